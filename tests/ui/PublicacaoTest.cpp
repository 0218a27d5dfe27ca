/*
 * Tests the register window for publication declarations (TFrmPublicacao) against a table reset
 * before each test to three known rows. The tests cover the listing, view and edit states and the
 * text panel. They also cover the warning for each empty required field, saving, a save refused
 * over another user's committed change, and how dates are typed. Each test builds the window on
 * the fixture's data module and recording presenter and opens it. It then drives the window
 * through its buttons and keys, and checks the recorded message boxes and the rows read back
 * through the fixture's second connection.
 */
#include "ui/registers/Publicacao.h"
#include "ui/registers/base/FormBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "RegistroTeste.h"

using namespace tceto;

namespace {

// Adds to the shared fixture a known set of declarations and a way to fill every required field
// with valid values.
class PublicacaoTest : public test::RegistroTeste {
  protected:
    // The base SetUp must run first: declaracoes writes through the second connection, which that
    // SetUp connects.
    void SetUp() override {
        RegistroTeste::SetUp();
        declaracoes();
    }

    // The declarations of these tests only, on this suite's own copy of the database.
    void declaracoes() {
        // The suite's rows stay in its own copy of the database, so rows saved by an earlier test
        // are removed here before the three rows are inserted again.
        executa("DELETE FROM TCEAL_PUBL");
        executa(
            "INSERT INTO TCEAL_PUBL VALUES ('RGF', '1', '2013', '2013-03-28', "
            "'Mural da Prefeitura', 'Publicado no mural')");
        executa(
            "INSERT INTO TCEAL_PUBL VALUES ('RREO', '1', '2013', '2013-03-29', "
            "'Diário Oficial', 'Edição 120')");
        // The third row has neither date nor text, so the empty date can be checked in the grid
        // and in the date edit.
        executa("INSERT INTO TCEAL_PUBL VALUES ('RGF', '6', '2012', NULL, 'Jornal Local', NULL)");
    }

    // The cells of every grid column, one "|"-joined string per row, read from the window's model.
    static QStringList grade(const TFrmPublicacao& j) { return RegistroTeste::grade(*j.modelo()); }
    // The values never match a seeded key: RREO with bimester 2 in 2013 is not among the three
    // rows, so a save of them is a new row. Tests then empty one field or change the bimester.
    static void preenche(TFrmPublicacao& j) {
        j.DBComboBox1->setCurrentIndex(j.DBComboBox1->findText(QStringLiteral("RREO")));
        j.DBEdit1->setText(QStringLiteral("2"));
        j.DBEdit2->setText(QStringLiteral("2013"));
        j.DBDateEdit1->defineData(QDate(2013, 5, 30));
        j.DBEdit3->setText(QStringLiteral("Diário Oficial"));
    }
};

}  // namespace

// The expected grid puts the 2012 row first and, within 2013 bimester 1, RREO before RGF.
TEST_F(PublicacaoTest, ListsByExerciseBimesterAndTypeDescendingWithTheTextOnlyInEditMode) {
    TFrmPublicacao j(dm, ap);
    abre(j);
    EXPECT_EQ(j.PnTitulo->text(), QStringLiteral("   Declaração de Publicação RGF/RREO"));
    EXPECT_TRUE(j.pnlBtnIncluir->isVisible());
    EXPECT_TRUE(j.pnlBtnExcluir->isVisible());
    EXPECT_EQ(j.modelo()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Dt. Publ."));
    // A declaration without date shows empty, in the grid and in the date edit.
    EXPECT_EQ(grade(j), QStringList({QStringLiteral("RGF|6|2012||Jornal Local"),
                                     QStringLiteral("RREO|1|2013|29/03/2013|Diário Oficial"),
                                     QStringLiteral("RGF|1|2013|28/03/2013|Mural da Prefeitura")}));
    // The first row is current when the window opens, and it is the one without a date, so the
    // date edit is empty and the type shows RGF.
    EXPECT_TRUE(j.DBDateEdit1->vazio());
    EXPECT_EQ(j.DBComboBox1->currentText(), QStringLiteral("RGF"));
    // Both text-panel buttons stay disabled outside edit mode.
    EXPECT_FALSE(j.btntexto->isEnabled());
    EXPECT_FALSE(j.btnpntexto->isEnabled());
    EXPECT_FALSE(j.pntexto->isVisible());
    salvaImagem(j, QStringLiteral("publicacao-consulta.png"));

    // Row 1 is the RREO declaration, whose date 2013-03-29 the edit shows as 29/03/2013.
    j.DBGrid1->setCurrentIndex(j.modelo()->index(1, 0));
    EXPECT_EQ(j.DBDateEdit1->text(), QStringLiteral("29/03/2013"));
    j.BtnAlterar->click();
    ASSERT_TRUE(j.emEdicao());
    EXPECT_EQ(QApplication::focusWidget(), j.DBComboBox1);
    EXPECT_TRUE(j.btntexto->isEnabled());
    EXPECT_TRUE(j.btnpntexto->isEnabled());
    salvaImagem(j, QStringLiteral("publicacao-edicao.png"));

    // The panel covers the window's buttons until it is closed.
    j.btntexto->click();
    // With the panel open, the include and confirm panels are hidden and the memo gets the focus
    // with the row's TEXTO.
    EXPECT_TRUE(j.pntexto->isVisible());
    EXPECT_FALSE(j.PnInc->isVisible());
    EXPECT_FALSE(j.PnConf->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), j.DBMemo1);
    EXPECT_EQ(j.DBMemo1->toPlainText(), QStringLiteral("Edição 120"));
    EXPECT_TRUE(j.DBMemo1->isEnabled());
    salvaImagem(j, QStringLiteral("publicacao-texto.png"));
    j.btnpntexto->click();
    EXPECT_FALSE(j.pntexto->isVisible());
    EXPECT_TRUE(j.PnInc->isVisible());
    EXPECT_TRUE(j.PnConf->isVisible());

    // Esc in the panel cancels the edit, and the panel goes with it: the window's buttons are
    // back and the window stays open.
    j.btntexto->click();
    // The Escape key is sent to the memo itself. The test expects it to cancel the edit rather
    // than only close the panel or the window.
    QTest::keyClick(j.DBMemo1, Qt::Key_Escape);
    EXPECT_FALSE(j.emEdicao());
    EXPECT_FALSE(j.pntexto->isVisible());
    EXPECT_TRUE(j.PnInc->isVisible());
    EXPECT_TRUE(j.PnConf->isVisible());
    EXPECT_TRUE(j.isVisible());
    EXPECT_FALSE(j.btntexto->isEnabled());
    EXPECT_FALSE(j.btnpntexto->isEnabled());

    // A new declaration starts with no type chosen.
    j.BtnIncluir->click();
    // The combo starts with no type selected, as index -1, rather than the first item.
    EXPECT_EQ(j.DBComboBox1->currentIndex(), -1);
    EXPECT_TRUE(j.btntexto->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), j.DBComboBox1);
    j.BtnCancel->click();
    EXPECT_FALSE(j.btntexto->isEnabled());
    // Cancel adds no row, and no message box was shown anywhere in this test.
    EXPECT_EQ(j.modelo()->rowCount(), 3);
    EXPECT_TRUE(ap.caixas.isEmpty());
}

// Each case fills every field, empties one, and confirms. It expects exactly one warning naming
// that field, the focus moved to that field, and the window still in edit mode.
TEST_F(PublicacaoTest, EachRequiredFieldEmptyStopsTheSaveWithItsWarningAndFocus) {
    TFrmPublicacao j(dm, ap);
    abre(j);
    struct Caso {
        QWidget* controle;
        std::function<void()> esvazia;
        QString aviso;
    };
    // A bimester of a single space counts as empty, the same as a cleared field.
    const QList<Caso> casos = {
        {j.DBComboBox1, [&] { j.DBComboBox1->setCurrentIndex(-1); },
         QStringLiteral("Campo \"Tipo\" não pode ser vazio!!!")},
        {j.DBEdit1, [&] { j.DBEdit1->setText(QStringLiteral(" ")); },
         QStringLiteral("Campo \"Bimestre\" não pode ser vazio!!!")},
        {j.DBEdit2, [&] { j.DBEdit2->clear(); },
         QStringLiteral("Campo \"Exercício\" não pode ser vazio!!!")},
        {j.DBDateEdit1, [&] { j.DBDateEdit1->clear(); },
         QStringLiteral("Campo \"Data Publicação\" não pode ser vazio!!!")},
        {j.DBEdit3, [&] { j.DBEdit3->clear(); },
         QStringLiteral("Campo \"Local de Publicação\" não pode ser vazio!!!")},
    };
    j.BtnIncluir->click();
    // All cases run inside one include, so the fields are filled again at the start of each case.
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.aviso));
        preenche(j);
        c.esvazia();
        // The focus is first put somewhere other than the field that should receive it, so the
        // later focus check proves the window moved it. For the place field itself, the focus
        // starts on the combo instead.
        j.DBEdit3->setFocus();
        if (c.controle == j.DBEdit3) {
            j.DBComboBox1->setFocus();
        }
        // Cleared so that the size check counts only this confirm's box.
        ap.caixas.clear();
        j.BtnOk->click();
        ASSERT_EQ(ap.caixas.size(), 1);
        EXPECT_EQ(ap.caixas[0].texto, c.aviso);
        EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Aviso);
        EXPECT_EQ(QApplication::focusWidget(), c.controle);
        EXPECT_TRUE(j.emEdicao());
    }
    j.BtnCancel->click();
    // Cancel after the refused saves leaves the three seeded rows only.
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM TCEAL_PUBL"), QStringList({QStringLiteral("3")}));
}

// A declaration saved without opening the text panel gets a NULL TEXTO, and the query below finds
// it only in that case.
TEST_F(PublicacaoTest, SavesADeclarationWithoutTextAndItsChosenDate) {
    TFrmPublicacao j(dm, ap);
    abre(j);
    j.BtnIncluir->click();
    preenche(j);
    j.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_FALSE(j.emEdicao());
    EXPECT_FALSE(j.btntexto->isEnabled());
    EXPECT_EQ(linhas("SELECT TIPO, BIMESTRE, EXERCICIO, DATA, LOCAL FROM TCEAL_PUBL WHERE "
                     "BIMESTRE = '2' AND TEXTO IS NULL"),
              QStringList({QStringLiteral("RREO|2|2013|30/05/2013|Diário Oficial")}));
    // Shown again as read back from the database.
    j.FormShow();
    EXPECT_TRUE(grade(j).contains(QStringLiteral("RREO|2|2013|30/05/2013|Diário Oficial")));
}

// Another user changes the declaration being edited, and commits, before Confirmar: the save
// is refused with the reason, their change stays, and Cancelar shows it. The user's own change is
// to the text (typed at its end in the text panel), the other user's to the text or the place.
TEST_F(PublicacaoTest, AnotherUsersChangeOfTheTextOrThePlaceRefusesTheSave) {
    // Each case gives the other user's committed statement and the LOCAL and TEXTO the row should
    // then hold.
    const struct {
        const char* outroUsuario;
        const char* local;
        const char* texto;
    } casos[] = {
        {"UPDATE TCEAL_PUBL SET TEXTO = 'Texto do outro usuário' WHERE TIPO = 'RGF' AND "
         "EXERCICIO = '2013'",
         "Mural da Prefeitura", "Texto do outro usuário"},
        {"UPDATE TCEAL_PUBL SET LOCAL = 'Site oficial' WHERE TIPO = 'RGF' AND EXERCICIO = '2013'",
         "Site oficial", "Publicado no mural"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outroUsuario);
        // The rows are reset for each case, so the second case starts from the seeded text and
        // place and not from the first case's result.
        declaracoes();
        ap.caixas.clear();
        TFrmPublicacao j(dm, ap);
        abre(j);
        // Row 2 of the listing is RGF bimester 1 of 2013, the row that both statements change.
        j.DBGrid1->setCurrentIndex(j.modelo()->index(2, 0));
        j.BtnAlterar->click();
        j.btntexto->click();
        ASSERT_EQ(j.DBMemo1->toPlainText(), QStringLiteral("Publicado no mural"));
        j.DBMemo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(j.DBMemo1, QStringLiteral(" em 28/03"));
        j.btnpntexto->click();
        // Committed on the second connection after the window read the row and before Confirmar.
        executa(c.outroUsuario);
        j.BtnOk->click();

        ASSERT_EQ(ap.caixas.size(), 1);
        EXPECT_TRUE(ap.caixas[0].texto.startsWith(
            QStringLiteral("Erro ao Gravar o Registro!!!\r\r") + textoAlteradoPorOutroUsuario()))
            << ap.caixas[0].texto.toStdString();
        EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(j.emEdicao());
        // For example, the second case expects "Site oficial|Publicado no mural".
        const QString deles = QString::fromUtf8(c.local) + u'|' + QString::fromUtf8(c.texto);
        EXPECT_EQ(linhas("SELECT LOCAL, TEXTO FROM TCEAL_PUBL WHERE TIPO = 'RGF' AND EXERCICIO = "
                         "'2013'"),
                  QStringList{deles});
        // Cancel reloads the row, so the window shows the other user's values.
        j.BtnCancel->click();
        EXPECT_FALSE(j.emEdicao());
        EXPECT_EQ(j.DBEdit3->text() + u'|' + j.DBMemo1->toPlainText(), deles);

        // Over what the database holds now, the same change is saved.
        j.BtnAlterar->click();
        j.btntexto->click();
        j.DBMemo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(j.DBMemo1, QStringLiteral(" em 28/03"));
        j.btnpntexto->click();
        j.BtnOk->click();
        // The box from the refused save was not cleared, so a size of 1 means this save showed no
        // box of its own.
        EXPECT_EQ(ap.caixas.size(), 1);
        EXPECT_FALSE(j.emEdicao());
        // For example, the first case now holds "Mural da Prefeitura|Texto do outro usuário em
        // 28/03".
        EXPECT_EQ(linhas("SELECT LOCAL, TEXTO FROM TCEAL_PUBL WHERE TIPO = 'RGF' AND EXERCICIO = "
                         "'2013'"),
                  QStringList{deles + QStringLiteral(" em 28/03")});
    }
}

// The date is typed, whole: into the empty field of a new declaration wherever the click puts
// the cursor, over a date selected whole, with or without its slashes. An impossible date is
// refused; an emptied field holds no date.
TEST_F(PublicacaoTest, TheDateIsTypedIntoAnEmptyOrAFilledField) {
    TFrmPublicacao j(dm, ap);
    abre(j);
    // Reads the saved date of the bimester-4 row as text: CAST gives the yyyy-mm-dd form, and
    // COALESCE shows 'nula' when the date is NULL.
    const auto data = [&] {
        return linhas(
            "SELECT COALESCE(CAST(DATA AS VARCHAR(10)), 'nula') FROM TCEAL_PUBL "
            "WHERE BIMESTRE = '4'");
    };
    j.BtnIncluir->click();
    preenche(j);
    // Bimester 4 keeps this row apart from the other declarations, so the date query finds only
    // it.
    j.DBEdit1->setText(QStringLiteral("4"));
    j.DBDateEdit1->clear();
    // The click lands in the middle of the empty field, yet the typed digits still make the whole
    // date.
    QTest::mouseClick(j.DBDateEdit1, Qt::LeftButton, {}, j.DBDateEdit1->rect().center());
    QTest::keyClicks(j.DBDateEdit1, QStringLiteral("15/09/2013"));
    EXPECT_EQ(j.DBDateEdit1->data(), QDate(2013, 9, 15));
    salvaImagem(j, QStringLiteral("publicacao-data-digitada.png"));
    j.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_EQ(data(), QStringList({QStringLiteral("2013-09-15")}));

    // Emptied, the field holds no date (no stand-in value), which this register requires: the
    // save is refused and the date written before stays.
    struct Caso {
        const char* digitado;
        const char* gravada;
        const char* aviso;
    };
    // The cases run in order on the same row. "01102013" without slashes gives 2013-10-01, and
    // "2/1/2014" is read day first as 2014-01-02. The empty case then expects 2014-01-02 to stay,
    // because the refused save writes nothing.
    const Caso casos[] = {
        {"01102013", "2013-10-01", nullptr},
        {"2/1/2014", "2014-01-02", nullptr},
        {"", "2014-01-02", "Campo \"Data Publicação\" não pode ser vazio!!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        j.BtnAlterar->click();
        j.DBDateEdit1->setFocus();
        // Ctrl+A selects the whole date and Delete removes it, so the typed text replaces the date
        // instead of editing it.
        QTest::keyClick(j.DBDateEdit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(j.DBDateEdit1, Qt::Key_Delete);
        QTest::keyClicks(j.DBDateEdit1, QString::fromLatin1(c.digitado));
        // The field holds no date exactly in the case that expects a warning.
        EXPECT_EQ(j.DBDateEdit1->data().isNull(), c.aviso != nullptr);
        ap.caixas.clear();
        j.BtnOk->click();
        if (c.aviso) {
            ASSERT_EQ(ap.caixas.size(), 1);
            EXPECT_EQ(ap.caixas[0].texto, QString::fromUtf8(c.aviso));
            EXPECT_TRUE(j.emEdicao());
            // The refused save leaves the window in edit mode, so Cancel is needed before the next
            // case's Alterar.
            j.BtnCancel->click();
        } else {
            EXPECT_TRUE(ap.caixas.isEmpty());
        }
        EXPECT_FALSE(j.emEdicao());
        EXPECT_EQ(data(), QStringList({QString::fromLatin1(c.gravada)}));
    }

    // Not a date: refused with the focus on the field, nothing written.
    ap.caixas.clear();
    j.BtnAlterar->click();
    j.DBDateEdit1->setFocus();
    // Here the selected date is typed over directly, with no Delete first.
    QTest::keyClick(j.DBDateEdit1, Qt::Key_A, Qt::ControlModifier);
    // 31/02/2013 is not a real date. The test expects a message other than the empty-field warning
    // and the focus back on the field.
    QTest::keyClicks(j.DBDateEdit1, QStringLiteral("31/02/2013"));
    j.BtnOk->click();
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].texto, QStringLiteral("Data inválida!!!"));
    EXPECT_EQ(QApplication::focusWidget(), j.DBDateEdit1);
    EXPECT_TRUE(j.emEdicao());
    EXPECT_EQ(data(), QStringList({QStringLiteral("2014-01-02")}));
    j.BtnCancel->click();
}
