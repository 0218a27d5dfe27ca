/*
 * Tests the window that relates deduction revenue codes to the court's codes (TFrmReceitaDed). The
 * tests cover which deductions it lists, the grid's titles and keyboard moves in edit mode, the
 * judging and colouring of missing or unlisted court codes, and working without the court's table
 * file. They also cover choosing a code through F2, and Confirmar writing only changed rows and
 * refusing a row another user changed. Revenue codes and items are added once for the whole suite.
 * Each test then starts from the same ten deductions, of which the listing expects seven.
 */
#include "ui/registers/ReceitaDed.h"
#include "ui/registers/base/FormBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "RegistroTeste.h"
#include "core/Versao.h"
#include "db/Comando.h"
#include "ui/lookups/ListaReceitaDeducao.h"

using namespace tceto;

namespace {

// The seed's deductions and, beside them, one of a revenue code with two items and a dotted
// court code, one with a synthetic 917 code, one with a 911 code, one of a revenue code that is
// not valid, one of a code with only an extra-budgetary item and one beginning 9520.
class ReceitaDedTest : public test::RegistroTeste {
  protected:
    // A static hook has no fixture members, so it opens its own data module on the suite's new
    // installation. The rows it commits last for every test of the suite.
    static void SetUpTestSuite() {
        RegistroTeste::SetUpTestSuite();
        TDM dm;
        for (const char* sql : {
                 "INSERT INTO RECTAB VALUES ('1722.01.13.00.00.00.00.00', "
                 "'1722.01.00.00.00.00.00.00', 'COTA-PARTE DO IPI EXPORTACAO', 6, 'A', 'S', 'S', "
                 "NULL)",
                 "INSERT INTO RECTAB VALUES ('1724.09.00.00.00.00.00.00', "
                 "'1724.00.00.00.00.00.00.00', 'CODIGO INVALIDO', 6, 'A', 'N', 'S', NULL)",
                 "INSERT INTO RECTAB VALUES ('1722.01.99.00.00.00.00.00', "
                 "'1722.01.00.00.00.00.00.00', 'SO EXTRAORCAMENTARIA', 6, 'A', 'S', 'S', NULL)",
                 "INSERT INTO RECDIS VALUES (5901, '1722.01.13.00.00.00.00.00', 1, '001', '001', "
                 "'N', NULL)",
                 "INSERT INTO RECDIS VALUES (5902, '1722.01.13.00.00.00.00.00', 2, '001', '001', "
                 "'N', NULL)",
                 "INSERT INTO RECDIS VALUES (5903, '1724.09.00.00.00.00.00.00', 1, '001', '001', "
                 "'N', NULL)",
                 "INSERT INTO RECDIS VALUES (5904, '1722.01.99.00.00.00.00.00', 1, '001', '001', "
                 "'S', NULL)",
             }) {
            Comando(dm.conexaoAberta(), QString::fromUtf8(sql)).executa();
        }
    }

    // Resets the deductions before each test, so codes written by one test never reach the next.
    void SetUp() override {
        RegistroTeste::SetUp();
        // Every test starts from the same court codes.
        executa("DELETE FROM RECORC_DEDUCOES");
        for (const char* valores : {
                 "('9510.01.00.00.00.00.00.00', 508, '1721.01.02.01.00.00.00.00', -800000, "
                 "'9172010201000000')",
                 "('9510.02.00.00.00.00.00.00', 509, '1721.01.05.00.00.00.00.00', -2400, "
                 "'9172010500000000')",
                 "('9510.03.00.00.00.00.00.00', 512, '1722.01.01.00.00.00.00.00', -240000, "
                 "'9172.22.01.00.00.00')",
                 "('9510.04.00.00.00.00.00.00', 513, '1722.01.02.00.00.00.00.00', -18000, NULL)",
                 "('9510.05.00.00.00.00.00.00', 5901, '1722.01.13.00.00.00.00.00', -100, "
                 "'9172.22.04.00.00.00.00')",
                 "('9510.06.00.00.00.00.00.00', 509, '1721.01.05.00.00.00.00.00', -100, "
                 "'9172010200000000')",
                 "('9510.07.00.00.00.00.00.00', 512, '1722.01.01.00.00.00.00.00', -100, "
                 "'9112020000000000')",
                 "('9510.08.00.00.00.00.00.00', 5903, '1724.09.00.00.00.00.00.00', -100, "
                 "'9172010500000000')",
                 "('9510.09.00.00.00.00.00.00', 5904, '1722.01.99.00.00.00.00.00', -100, NULL)",
                 "('9520.01.00.00.00.00.00.00', 508, '1721.01.02.01.00.00.00.00', -100, NULL)",
             }) {
            // Each tuple is appended to the same INSERT prefix, giving one statement per
            // deduction.
            executa(QByteArray("INSERT INTO RECORC_DEDUCOES VALUES ").append(valores).constData());
        }
    }

    // The grid row of a deduction.
    static int linha(const TFrmReceitaDed& j, const char* codreRef) {
        // A linear search on the window's dataset by CODRE_REF. When no row matches, the failure
        // is recorded and row 0 is returned, so the test goes on.
        const int campo = j.CdsRec.fieldIndex(QStringLiteral("CODRE_REF"));
        for (int l = 0; l < j.CdsRec.rowCount(); ++l) {
            if (j.CdsRec.valueAt(l, campo).toText() == QLatin1String(codreRef)) {
                return l;
            }
        }
        ADD_FAILURE() << "no row " << codreRef;
        return 0;
    }
    static int colunaCodigo(const TFrmReceitaDed& j) {
        // The model column that shows the COD_TCE field.
        return j.modelo()->colunaDoCampo(QStringLiteral("COD_TCE"));
    }
    static QColor cor(TFrmReceitaDed& j, int l, int coluna) {
        return test::corDaCelula(*j.DBGrid1, l, coluna);
    }
    // The court code stored for a deduction, read through the second connection. The reference is
    // put into the SQL text as given.
    QStringList codigoTce(const char* codreRef) {
        return linhas(QStringLiteral("SELECT COD_TCE FROM RECORC_DEDUCOES WHERE CODRE_REF = '%1'")
                          .arg(QLatin1String(codreRef))
                          .toUtf8()
                          .constData());
    }
};

// The codes of the rule's table and whether each is pending with the court's table read.
struct CasoCodigo {
    const char* codigo;
    bool pendente;
};
// Empty or blank codes are always pending. Among the rest, only the undotted 16-digit code and its
// dotted form with points between the digits count as listed.
const CasoCodigo kCasos[] = {
    {"", true},
    {"  ", true},
    {"9172010201000000", false},
    {"9172.01.02.01.00.00.00", false},    // points between the digits
    {"9172.01.02.01.00.00.00.00", true},  // two digits too many
    {"9172010200000000", true},           // synthetic
    {"9112020000000000", true},           // analytic, but not a deduction of transfers
    {"9172.22.01.00.00.00", true},        // digits short of a code
    {"917", true},
};

}  // namespace

TEST_F(ReceitaDedTest, ListsEachDeductionOfAValidBudgetedRevenueCodeOnce) {
    TFrmReceitaDed j(dm, ap);
    abre(j);
    // The title carries the running version from VersaoExe().
    EXPECT_EQ(j.windowTitle(), QStringLiteral("TCE-TO (Vrs. ") + VersaoExe() + u')');
    EXPECT_EQ(j.PnTitulo->text(), QStringLiteral("   Relacionamento das Receitas de Dedução"));
    // The include and delete panels are hidden: the window only edits the rows it lists.
    EXPECT_FALSE(j.pnlBtnIncluir->isVisible());
    EXPECT_FALSE(j.pnlBtnExcluir->isVisible());
    QStringList titulos;
    for (int c = 0; c < j.modelo()->columnCount(); ++c) {
        titulos << j.modelo()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titulos, QStringList({"Receita", "Descrição", "Tipo", "Nível", "Código TCE"}));

    QStringList chaves;
    // Columns 0 and 1 of the dataset form each key. Items 509 and 512 appear twice under different
    // CODRE_REF, so the key is the pair, not the item.
    for (int l = 0; l < j.CdsRec.rowCount(); ++l) {
        chaves << j.CdsRec.valueAt(l, 0).toText() + u'|' + j.CdsRec.valueAt(l, 1).toText();
    }
    // Sorted so the check ignores the grid's order.
    chaves.sort();
    // Left out are 9510.08 (a revenue code whose fourth RECTAB value is 'N'), 9510.09 (an item
    // with 'S' on RECDIS), and 9520.01, the only code beginning 9520.
    EXPECT_EQ(chaves,
              QStringList({"9510.01.00.00.00.00.00.00|508", "9510.02.00.00.00.00.00.00|509",
                           "9510.03.00.00.00.00.00.00|512", "9510.04.00.00.00.00.00.00|513",
                           "9510.05.00.00.00.00.00.00|5901", "9510.06.00.00.00.00.00.00|509",
                           "9510.07.00.00.00.00.00.00|512"}));
    const QStringList celulas = grade(*j.modelo());
    // The grid row is looked up by the dataset row, so the model and the dataset are taken to
    // share the same row order.
    EXPECT_EQ(celulas[linha(j, "9510.05.00.00.00.00.00.00")],
              QStringLiteral("1722.01.13.00.00.00.00.00|COTA-PARTE DO IPI EXPORTACAO|A|6|"
                             "9172.22.04.00.00.00.00"));
    // A NULL court code leaves the last cell empty.
    EXPECT_EQ(celulas[linha(j, "9510.04.00.00.00.00.00.00")],
              QStringLiteral("1722.01.02.00.00.00.00.00|COTA-PARTE DO IPVA|A|6|"));
    salvaImagem(j, QStringLiteral("receitaded-consulta.png"));

    // In edit mode the code column's title gains "(F2)", and the current cell moves to that
    // column.
    j.BtnAlterar->click();
    ASSERT_TRUE(j.emEdicao());
    EXPECT_EQ(j.modelo()->headerData(colunaCodigo(j), Qt::Horizontal).toString(),
              QStringLiteral("Código TCE (F2)"));
    EXPECT_EQ(j.DBGrid1->currentIndex().column(), colunaCodigo(j));
    salvaImagem(j, QStringLiteral("receitaded-edicao.png"));
    // Moving down keeps the court code's column; from the last row no row is added.
    QTest::keyClick(j.DBGrid1, Qt::Key_Down);
    EXPECT_EQ(j.DBGrid1->currentIndex(), j.modelo()->index(1, colunaCodigo(j)));
    // Row 6 is the last of the seven rows. The Down key there adds no row and leaves the cell in
    // place.
    j.DBGrid1->setCurrentIndex(j.modelo()->index(6, colunaCodigo(j)));
    QTest::keyClick(j.DBGrid1, Qt::Key_Down);
    EXPECT_EQ(j.modelo()->rowCount(), 7);
    EXPECT_EQ(j.DBGrid1->currentIndex(), j.modelo()->index(6, colunaCodigo(j)));
    j.BtnCancel->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
}

TEST_F(ReceitaDedTest, PaintsAMissingOrUnlistedCourtCodeInRed) {
    TFrmReceitaDed j(dm, ap);
    abre(j);
    // The verdict for each sample code with the court's table read.
    for (const CasoCodigo& c : kCasos) {
        EXPECT_EQ(j.codigoPendente(QString::fromLatin1(c.codigo)), c.pendente) << c.codigo;
    }

    // The grid as painted: an empty code's cell light red, its whole row red when selected; a
    // listed code's row in the shared colours.
    const int semCodigo = linha(j, "9510.04.00.00.00.00.00.00");
    const int listado = linha(j, "9510.01.00.00.00.00.00.00");
    const int nome = j.modelo()->colunaDoCampo(QStringLiteral("NOMRE"));
    // The ordinary row colour alternates with the row's parity, so the expected value depends on
    // where the empty-code row falls.
    const QColor linhaComum =
        semCodigo % 2 == 0 ? QColor(0xEF, 0xEF, 0xE6) : QColor(0xF7, 0xF7, 0xEF);
    // The listed row is selected first, so the empty-code row is painted as unselected.
    j.DBGrid1->setCurrentIndex(j.modelo()->index(listado, 0));
    EXPECT_EQ(cor(j, semCodigo, colunaCodigo(j)), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(cor(j, semCodigo, nome), linhaComum);
    EXPECT_EQ(cor(j, listado, colunaCodigo(j)), QColor(0xF7, 0xDE, 0x9C));
    // Selecting the empty-code row paints the whole row, name column included, in one colour. The
    // listed row then falls back to its parity colour.
    j.DBGrid1->setCurrentIndex(j.modelo()->index(semCodigo, 0));
    EXPECT_EQ(cor(j, semCodigo, colunaCodigo(j)), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(cor(j, semCodigo, nome), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(cor(j, listado, colunaCodigo(j)),
              listado % 2 == 0 ? QColor(0xEF, 0xEF, 0xE6) : QColor(0xF7, 0xF7, 0xEF));
}

TEST_F(ReceitaDedTest, WithoutTheCourtTableTellsOnceAndTheCodesCanStillBeSet) {
    // The court's table file is moved aside before the window is built, so loading it fails. It is
    // put back when this object is destroyed at the end of the test.
    test::ArquivoTrocado troca(inst->pastaTabdef + QStringLiteral("/TCETO_RECEITAS_2013.XML"));
    TFrmReceitaDed j(dm, ap);
    abre(j);
    // Exactly one error box, naming the missing file, is shown when the window opens.
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(ap.caixas[0].texto.contains(QStringLiteral("TCETO_RECEITAS_2013.XML")))
        << ap.caixas[0].texto.toStdString();
    EXPECT_FALSE(j.emEdicao());
    EXPECT_EQ(j.modelo()->rowCount(), 7);
    // No code can be judged: only the empty ones are marked.
    for (const CasoCodigo& c : kCasos) {
        EXPECT_EQ(j.codigoPendente(QString::fromLatin1(c.codigo)),
                  QString::fromLatin1(c.codigo).trimmed().isEmpty())
            << c.codigo;
    }

    ASSERT_TRUE(j.BtnAlterar->isEnabled());
    j.BtnAlterar->click();
    EXPECT_TRUE(j.emEdicao());
    const int l = linha(j, "9510.04.00.00.00.00.00.00");
    // The code is set through the model directly, bypassing the F2 list that would need the table.
    ASSERT_TRUE(j.modelo()->setData(j.modelo()->index(l, colunaCodigo(j)),
                                    QStringLiteral("9172.22.02.00.00.00.00.00")));
    j.BtnOk->click();
    EXPECT_FALSE(j.emEdicao());
    // Still only the box from opening: the save showed none. The dotted code is stored as given.
    EXPECT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(codigoTce("9510.04.00.00.00.00.00.00"),
              QStringList({QStringLiteral("9172.22.02.00.00.00.00.00")}));
}

TEST_F(ReceitaDedTest, F2SetsTheChosenCodeAndConfirmarWritesItOverANull) {
    TFrmReceitaDed j(dm, ap);
    abre(j);
    j.BtnAlterar->click();
    const int l = linha(j, "9510.04.00.00.00.00.00.00");
    j.DBGrid1->setCurrentIndex(j.modelo()->index(l, colunaCodigo(j)));
    QString rotulo;
    bool escolheu = false;
    // The zero-delay timer fires inside the modal loop that F2 starts. It finds the visible lookup
    // list among the top-level windows, records its label, selects the row with the wanted code
    // and clicks Ok. escolheu proves the list was found and handled.
    QTimer::singleShot(0, &j, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* lista = qobject_cast<TFrmListaReceitaDeducao*>(w);
            if (!lista || !lista->isVisible()) {
                continue;
            }
            rotulo = lista->lblReceita()->text();
            const QAbstractItemModel* m = lista->grade()->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                if (m->index(r, 0).data().toString() == QLatin1String("9172220200000000")) {
                    lista->grade()->setCurrentIndex(m->index(r, 0));
                }
            }
            escolheu = true;
            lista->BtnOk()->click();
        }
    });
    QTest::keyClick(j.DBGrid1, Qt::Key_F2);
    ASSERT_TRUE(escolheu);
    // The label names the deduction's revenue code and description as "code - name".
    EXPECT_EQ(rotulo, QStringLiteral("1722.01.02.00.00.00.00.00 - COTA-PARTE DO IPVA"));
    // The chosen code reaches the cell in its undotted 16-digit form, and it is no longer pending.
    EXPECT_EQ(j.modelo()->index(l, colunaCodigo(j)).data().toString(),
              QStringLiteral("9172220200000000"));
    EXPECT_FALSE(j.codigoPendente(QStringLiteral("9172220200000000")));

    j.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_FALSE(j.emEdicao());
    EXPECT_EQ(codigoTce("9510.04.00.00.00.00.00.00"),
              QStringList({QStringLiteral("9172220200000000")}));
}

TEST_F(ReceitaDedTest, ConfirmarWritesNothingUnchangedAndNeverOverAnotherUsersCode) {
    TFrmReceitaDed j(dm, ap);
    abre(j);
    // Another user sets a code after the window read them: an untouched row is not written, so
    // nothing fails and the other user's code stays.
    executa(
        "UPDATE RECORC_DEDUCOES SET COD_TCE = '9172013600000000' WHERE CODRE_REF = "
        "'9510.01.00.00.00.00.00.00'");
    // Confirming with no cell changed writes nothing, so the other user's change causes no error.
    j.BtnAlterar->click();
    j.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_FALSE(j.emEdicao());
    // Leaving edit mode removes "(F2)" from the title and returns the grid to whole-row selection.
    EXPECT_EQ(j.modelo()->headerData(colunaCodigo(j), Qt::Horizontal).toString(),
              QStringLiteral("Código TCE"));
    EXPECT_EQ(j.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(codigoTce("9510.01.00.00.00.00.00.00"),
              QStringList({QStringLiteral("9172013600000000")}));

    // The same row changed here: the code read no longer locates it.
    j.BtnAlterar->click();
    const int l = linha(j, "9510.01.00.00.00.00.00.00");
    ASSERT_TRUE(j.modelo()->setData(j.modelo()->index(l, colunaCodigo(j)),
                                    QStringLiteral("9172010202000000")));
    j.BtnOk->click();
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_TRUE(ap.caixas[0].texto.startsWith(QStringLiteral("Erro ao Gravar\r\r") +
                                              textoAlteradoPorOutroUsuario()))
        << ap.caixas[0].texto.toStdString();
    EXPECT_TRUE(j.emEdicao());
    // The other user's code stays, and the window remains in edit mode until Cancel.
    EXPECT_EQ(codigoTce("9510.01.00.00.00.00.00.00"),
              QStringList({QStringLiteral("9172013600000000")}));
    j.BtnCancel->click();
}
