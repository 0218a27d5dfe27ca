/*
 * Tests for the window that lists every entity with its default budget unit code and unit name,
 * and lets the user pick or type a code that is saved only on OK. SetUp seeds one unit, an
 * allocation for it, an entity without a code and an entity whose code matches no unit. The
 * helpers find a grid row by the entity number in column 0, and read cells or colours through that
 * row. They drive the F2 lookup with a zero-delay timer that acts on the modal dialog. They read
 * stored codes straight from TABEMPRESA, so on-screen state and saved state are checked
 * separately.
 */
#include "ui/registers/EntidadeCODLO.h"
#include "ui/registers/base/FormBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "RegistroTeste.h"
#include "ui/ModeloTabela.h"
#include "ui/lookups/LocOrgaoUnidade.h"

using namespace tceto;

namespace {

// The success box text; a save with nothing pending shows it too, so tests compare against it more
// than once.
const QString kSucesso = QStringLiteral("Alteração Salva Com Sucesso!");

class EntidadeCODLOTest : public test::RegistroTeste {
  protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        // A unit of a three-character organ, with an allocation so that the lookup offers it;
        // an entity without a code and one whose code names no unit.
        executa("DELETE FROM DESORC WHERE EMPRESA = 2 AND ORGAO = '001'");
        // The deletes run before the inserts so each test starts from the same rows whatever an
        // earlier run left in these tables.
        executa("DELETE FROM TABUNIDADE WHERE CODLO = '0100101'");
        executa("DELETE FROM TABEMPRESA WHERE EMPRESA IN (30, 31)");
        executa(
            "INSERT INTO TABUNIDADE (CODLO, NOME, PODER, ORGAO, UNIDADE) "
            "VALUES ('0100101', 'GABINETE DA PRESIDÊNCIA', '01', '001', '01')");
        executa(
            "INSERT INTO DESORC (EMPRESA, PODER, ORGAO, UNIDADE, DOTAC) "
            "VALUES (2, '01', '001', '01', 10)");
        executa("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (30, 'CONSÓRCIO SEM UNIDADE')");
        // '9999999' matches no TABUNIDADE row seeded here, so this entity shows a code with an
        // empty unit name and no missing-code colour.
        executa(
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CODLO_TCE) "
            "VALUES (31, 'INSTITUTO DE PREVIDÊNCIA', '9999999')");
    }

    // ASSERT_TRUE inside a void helper ends only the helper, so a test that calls it keeps running
    // after a failed activation.
    void abre(TFEntidadeCODLO& j) {
        j.show();
        j.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    }
    // COALESCE turns a null into '<null>' so a null stays distinct from any stored text; value(0)
    // gives an empty string when the entity has no row. The temporary byte array lives until
    // linhas returns, because it ends with the full expression.
    QString codigo(int empresa) {
        const QStringList r =
            linhas(QStringLiteral(
                       "SELECT COALESCE(CODLO_TCE, '<null>') FROM TABEMPRESA WHERE EMPRESA = %1")
                       .arg(empresa)
                       .toUtf8()
                       .constData());
        return r.value(0);
    }
    // Scans the model top to bottom, comparing the shown text of column 0 with the number as text,
    // so entity 30 matches the cell "30"; it returns -1 when no row matches.
    static int linha(const TFEntidadeCODLO& j, int empresa) {
        const ModeloTabela& m = *j.modelo();
        for (int l = 0; l < m.rowCount(); ++l) {
            if (m.index(l, 0).data().toString() == QString::number(empresa)) {
                return l;
            }
        }
        return -1;
    }
    // Calls linha once per column, so the list holds one string per model column in display order.
    static QStringList celulas(const TFEntidadeCODLO& j, int empresa) {
        const ModeloTabela& m = *j.modelo();
        QStringList r;
        for (int c = 0; c < m.columnCount(); ++c) {
            r << m.index(linha(j, empresa), c).data().toString();
        }
        return r;
    }
    // Column 2, the default, is the code column whose header reads "Unidade [F2]"; the current
    // index also marks the row that is painted as selected.
    static void vaiPara(TFEntidadeCODLO& j, int empresa, int coluna = 2) {
        j.DBGrid1->setCurrentIndex(j.modelo()->index(linha(j, empresa), coluna));
    }
    // F2 in the grid, choosing organ and unit in the lookup (or cancelling it when empty).
    static void escolhe(TFEntidadeCODLO& j, const QString& orgao, const QString& unidade) {
        // The timer is armed before F2 is pressed, so it fires inside the event loop the lookup
        // runs and finds it as the active modal widget. Columns 0 and 1 of the lookup grid are
        // matched against organ and unit. An empty organ rejects the lookup to test cancelling.
        QTimer::singleShot(0, &j, [orgao, unidade] {
            auto* l = qobject_cast<TFrmLocOrgaoUnidade*>(QApplication::activeModalWidget());
            ASSERT_NE(l, nullptr);
            if (orgao.isEmpty()) {
                l->reject();
                return;
            }
            const QAbstractItemModel* m = l->grade()->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                if (m->index(r, 0).data().toString() == orgao &&
                    m->index(r, 1).data().toString() == unidade) {
                    l->grade()->setCurrentIndex(m->index(r, 0));
                    l->BtnOk()->click();
                    return;
                }
            }
            // Rejecting after the failure closes the lookup, so the test is not left waiting on
            // it.
            ADD_FAILURE() << "unidade ausente";
            l->reject();
        });
        QTest::keyClick(j.DBGrid1, Qt::Key_F2);
        // The offscreen platform gives the activation back only when asked.
        j.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&j));
    }
    // Colours are read by model row, so a caller passes the entity number, not a row index.
    static QColor fundo(TFEntidadeCODLO& j, int empresa, int coluna) {
        return test::corDaCelula(*j.DBGrid1, linha(j, empresa), coluna);
    }
};

}  // namespace

// Entity 30 shows empty code and name because its code is null. Entity 31 shows its code but no
// name because no unit has that code.
TEST_F(EntidadeCODLOTest, ListsEveryEntityWithItsUnitAndSavesAPickOverANull) {
    TFEntidadeCODLO j(dm, ap);
    abre(j);
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Unidades Orçamentárias padrão por Entidade"));
    EXPECT_EQ(j.PnTitulo->text(), QStringLiteral("  Unidades Orçamentárias padrão por Entidade"));
    EXPECT_EQ(j.modelo()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Unidade [F2]"));
    EXPECT_TRUE(j.modelo()->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().underline());
    EXPECT_EQ(celulas(j, 2), (QStringList{"2", "CÂMARA MUNICIPAL DE CAPIM DOURADO", "010101",
                                          "CÂMARA MUNICIPAL"}));
    EXPECT_EQ(celulas(j, 30), (QStringList{"30", "CONSÓRCIO SEM UNIDADE", "", ""}));
    EXPECT_EQ(celulas(j, 31), (QStringList{"31", "INSTITUTO DE PREVIDÊNCIA", "9999999", ""}));
    salvaImagem(j, QStringLiteral("entidade-codlo-consulta.png"));

    vaiPara(j, 30, 0);
    escolhe(j, QStringLiteral("01"), QStringLiteral("00101"));
    EXPECT_EQ(celulas(j, 30),
              (QStringList{"30", "CONSÓRCIO SEM UNIDADE", "0100101", "GABINETE DA PRESIDÊNCIA"}));
    // The pick only changes the window; the database still holds null until OK.
    EXPECT_EQ(codigo(30), QStringLiteral("<null>"));
    // A code typed into another row, cut to seven characters, with its editor open.
    vaiPara(j, 31);
    // Typing on a cell without an editor opens one that takes the focus, so the rest of the text
    // goes to the editor. "1" plus "2345678" is eight characters, and only "1234567" is kept.
    QTest::keyClick(j.DBGrid1, Qt::Key_1);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    ASSERT_NE(QApplication::focusWidget(), j.DBGrid1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2345678"));
    salvaImagem(j, QStringLiteral("entidade-codlo-edicao.png"));
    // Moving to another row closes the editor and commits its text to the row.
    vaiPara(j, 2);
    EXPECT_EQ(celulas(j, 31)[2], QStringLiteral("1234567"));

    j.btnOK->click();
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].texto, kSucesso);
    EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("TCE-TO"));
    EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Nenhum);
    EXPECT_EQ(codigo(30), QStringLiteral("0100101"));
    EXPECT_EQ(codigo(31), QStringLiteral("1234567"));
    // After a successful save nothing is left pending, and no transaction stays open on the data
    // module or the connection.
    EXPECT_EQ(j.cdsEntidade.changeCount(), 0);
    EXPECT_FALSE(dm.TransacaoEntidade.ativa());
    EXPECT_FALSE(dm.Conexao.emTransacao());
    EXPECT_TRUE(j.isVisible());

    // Again without a change: the same success, nothing written.
    j.btnOK->click();
    // A second OK with no pending change still reports success, and nothing is written.
    ASSERT_EQ(ap.caixas.size(), 2);
    EXPECT_EQ(ap.caixas[1].texto, kSucesso);
}

TEST_F(EntidadeCODLOTest, AnotherUsersChangeFailsTheWholeSaveAndKeepsTheChangesPending) {
    TFEntidadeCODLO j(dm, ap);
    abre(j);
    vaiPara(j, 30);
    escolhe(j, QStringLiteral("01"), QStringLiteral("00101"));
    vaiPara(j, 31);
    escolhe(j, QStringLiteral("01"), QStringLiteral("00101"));
    executa("UPDATE TABEMPRESA SET CODLO_TCE = '020201' WHERE EMPRESA = 31");

    j.btnOK->click();
    ASSERT_EQ(ap.caixas.size(), 1);
    // Why, and how to see the other user's values: this window reads them as it opens.
    EXPECT_EQ(ap.caixas[0].texto,
              QStringLiteral("Erro ao Gravar\r\r") + textoAlteradoPorOutroUsuario() +
                  QStringLiteral("\rAs alterações continuam na tela; clique em \"Voltar\" e "
                                 "abra a janela de novo para ver os valores atuais."));
    EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Erro);
    // Neither row reached the database; both stay pending in the window.
    EXPECT_EQ(codigo(30), QStringLiteral("<null>"));
    // Entity 30 is still null although only 31 met the other user's change, so the save writes
    // every row or none.
    EXPECT_EQ(codigo(31), QStringLiteral("020201"));
    EXPECT_EQ(j.cdsEntidade.changeCount(), 2);
    EXPECT_EQ(celulas(j, 30)[2], QStringLiteral("0100101"));
    EXPECT_FALSE(dm.Conexao.emTransacao());

    // With the other user's change undone the same changes save.
    executa("UPDATE TABEMPRESA SET CODLO_TCE = '9999999' WHERE EMPRESA = 31");
    j.btnOK->click();
    ASSERT_EQ(ap.caixas.size(), 2);
    EXPECT_EQ(ap.caixas[1].texto, kSucesso);
    EXPECT_EQ(codigo(30), QStringLiteral("0100101"));
    EXPECT_EQ(codigo(31), QStringLiteral("0100101"));
}

TEST_F(EntidadeCODLOTest, VoltarAndACancelledLookupLeaveTheDatabaseUnchanged) {
    TFEntidadeCODLO j(dm, ap);
    abre(j);
    vaiPara(j, 2);
    // A cancelled lookup leaves both the cell and the change count as they were.
    escolhe(j, {}, {});
    EXPECT_EQ(celulas(j, 2)[2], QStringLiteral("010101"));
    EXPECT_EQ(j.cdsEntidade.changeCount(), 0);
    escolhe(j, QStringLiteral("01"), QStringLiteral("00101"));
    EXPECT_EQ(j.cdsEntidade.changeCount(), 1);
    // Rows are neither deleted nor added from the grid.
    QTest::keyClick(j.DBGrid1, Qt::Key_Delete);
    QTest::keyClick(j.DBGrid1, Qt::Key_Insert);
    // Delete and Insert leave the model with as many rows as the dataset, and entity 2 is still
    // listed.
    EXPECT_EQ(j.modelo()->rowCount(), j.cdsEntidade.rowCount());
    EXPECT_NE(linha(j, 2), -1);

    // Esc closes the window as Rejected with a change still pending: nothing is written and no box
    // appears.
    QTest::keyClick(j.DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(j.result(), QDialog::Rejected);
    EXPECT_EQ(codigo(2), QStringLiteral("010101"));
    EXPECT_TRUE(ap.caixas.isEmpty());
}

TEST_F(EntidadeCODLOTest, PaintsAlternateRowsAMissingCodeAndTheSelectedRow) {
    TFEntidadeCODLO j(dm, ap);
    abre(j);
    const QColor impar(0xDA, 0xDA, 0xC5);
    const QColor par(0xF9, 0xF9, 0xF7);
    const QColor semCodigo(0xFF, 0x80, 0x80);
    const QColor selecionada(0xFF, 0xB6, 0x6C);
    const QColor selecionadaSemCodigo(0xFF, 0x00, 0x00);
    vaiPara(j, 2);
    // Even model rows take the first colour and odd rows the second, counting from row 0 of the
    // model.
    const auto corDaLinha = [&](int empresa) { return linha(j, empresa) % 2 == 0 ? impar : par; };
    struct Caso {
        int empresa;
        int coluna;
        QColor esperada;
    };
    // Only the code cell of entity 30, whose code is missing, takes the missing-code colour.
    // Entity 31's unmatched code keeps the row colour, so only an absent code is flagged.
    const Caso casos[] = {
        {2, 1, selecionada},     {2, 2, selecionada},     {1, 1, corDaLinha(1)},
        {3, 3, corDaLinha(3)},   {30, 1, corDaLinha(30)}, {30, 2, semCodigo},
        {31, 2, corDaLinha(31)},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(fundo(j, c.empresa, c.coluna), c.esperada) << c.empresa << " " << c.coluna;
    }
    EXPECT_NE(corDaLinha(1), corDaLinha(2));
    // Selecting the row without a code turns every checked cell pure red, not the plain selected
    // colour.
    vaiPara(j, 30, 0);
    // Every cell of the row (the entity number, on the right of its cell, is left out).
    for (int coluna = 1; coluna < 4; ++coluna) {
        EXPECT_EQ(fundo(j, 30, coluna), selecionadaSemCodigo) << coluna;
    }
}

// "&OK" by its shortcut (Alt+O) while a code is still being typed in its cell: the cell's text
// is saved, as a click on the button, which takes the focus from the cell, saves it.
TEST_F(EntidadeCODLOTest, OkByItsShortcutSavesTheCellBeingTyped) {
    TFEntidadeCODLO j(dm, ap);
    abre(j);
    vaiPara(j, 30);
    // Opening the editor directly on the code cell puts a line edit in focus, so the keys below
    // reach it.
    j.DBGrid1->edit(j.DBGrid1->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("0100101"));
    QTest::keyClick(editor, Qt::Key_O, Qt::AltModifier);
    // A shortcut clicks its button a moment later.
    for (int i = 0; i < 100 && ap.caixas.isEmpty(); ++i) {
        QTest::qWait(10);
    }
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].texto, kSucesso);
    EXPECT_EQ(codigo(30), QStringLiteral("0100101"));
}

// Names are shown whole while the window has room for them; both descriptions share what the
// codes leave.
TEST_F(EntidadeCODLOTest, EntityAndUnitNamesAreShownWhole) {
    // The code is set before the window opens, so the unit name is loaded with the rest of the
    // grid.
    executa("UPDATE TABEMPRESA SET CODLO_TCE = '0100101' WHERE EMPRESA = 30");
    TFEntidadeCODLO j(dm, ap);
    abre(j);
    EXPECT_EQ(test::textosCortados(*j.DBGrid1), QStringList());
    EXPECT_EQ(celulas(j, 30)[3], QStringLiteral("GABINETE DA PRESIDÊNCIA"));
    int largura = 0;
    for (int c = 0; c < j.modelo()->columnCount(); ++c) {
        largura += j.DBGrid1->columnWidth(c);
    }
    // The column widths add up exactly to the viewport width, so the columns fill the grid with no
    // gap and no horizontal overflow.
    EXPECT_EQ(largura, j.DBGrid1->viewport()->width());
    salvaImagem(j, QStringLiteral("entidade-codlo-larguras.png"));
}
