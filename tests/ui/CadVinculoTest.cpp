/*
 * Drives the subgroup register, the link register and the link list against the database, checking
 * what the windows show, which fields they open, which boxes they raise and which rows they write.
 * The court's tables are imported once per suite. Before each test the municipality's rows (TCE =
 * 'N') are deleted and reseeded, and the columns the municipality fills on links are cleared, so
 * no test sees another's writes. Boxes go to ap, whose caixas list is cleared before each checked
 * action and whose respostas queue answers confirmations. Grid state is read through vaiPara and
 * linhaAtual, table state through linhas.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "RegistroTeste.h"
#include "db/ImportaVinculoTce.h"
#include "ui/lookups/JanelaLocaliza.h"
#include "ui/lookups/ListaVinculo.h"
#include "ui/registers/CadSubGrupo.h"
#include "ui/registers/CadVinculo.h"

using namespace tceto;

// Lets gtest print a QString in a failed comparison as its text rather than as raw bytes.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

// The texts of the last box when the database refuses a save or a delete, shown after the box that
// explains the refusal.
const QString kGravar = QStringLiteral("Erro ao Gravar o Registro!!!");
const QString kExcluir = QStringLiteral("Erro ao Excluir o Registro!!!");

// The court's link tables as a first start leaves them (the import of the auxiliary tables has
// run), plus the municipality's own rows that each test starts from.
class CadVinculoTest : public test::RegistroTeste {
  protected:
    // Runs once for the whole suite: the court's tables must import successfully without a single
    // box, so every test starts with the court rows present.
    static void SetUpTestSuite() {
        RegistroTeste::SetUpTestSuite();
        TDM dm;
        dm.conecta();
        test::ApresentadorGravador ap;
        ASSERT_TRUE(importaVinculosTceSeVazio(dm, ap));
        ASSERT_TRUE(ap.caixas.isEmpty());
    }

    void SetUp() override {
        RegistroTeste::SetUp();
        // Links are deleted before subgroups, and subgroups before groups, since a subgroup still
        // used by a link is refused by FK_TCEAL_VINCULO_SUBGRUPO, as the deletion test shows. The
        // UPDATE clears the municipality's columns on court links too, so an account one test
        // saves on a court link is gone in the next.
        for (const char* sql : {
                 "DELETE FROM TCEAL_VINCULO WHERE TCE = 'N'",
                 "DELETE FROM TCEAL_SUBGRUPO WHERE TCE = 'N'",
                 "DELETE FROM TCEAL_GRUPO WHERE TCE = 'N'",
                 "UPDATE TCEAL_VINCULO SET TIPO = NULL, FINALIDADE = NULL, BALCO_TCE = NULL",
                 // A group and a subgroup that may not be broken down.
                 "INSERT INTO TCEAL_GRUPO VALUES ('0900', 'Grupo Próprio Fechado', 'N', 'N')",
                 "INSERT INTO TCEAL_SUBGRUPO VALUES ('0190', '90', 'Subgrupo Fechado', 'N', 'N')",
                 // A subgroup of the municipality's and a link that uses it.
                 "INSERT INTO TCEAL_SUBGRUPO VALUES ('0190', '10', 'Taxas Municipais', 'N', 'S')",
                 "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, FINALIDADE, "
                 "TIPO, TCE, BALCO_TCE) VALUES ('0190', '10', '001', 'Taxa de Lixo', 'Limpeza', "
                 "'3 - Municipal', 'N', '721110000000000')",
             }) {
            executa(sql);
        }
    }

    // Puts the grid on the row whose fields have these values.
    static void vaiPara(TFormBase& j, const QStringList& campos, const QStringList& valores) {
        // Walks the grid row by row, because dados() reflects only the current row, and stops at
        // the first row whose listed fields match. FAIL returns from this helper only, so the
        // caller goes on from the last row visited.
        const ModeloTabela& m = *j.modelo();
        for (int l = 0; l < m.rowCount(); ++l) {
            j.DBGrid1->setCurrentIndex(m.index(l, 0));
            bool igual = true;
            for (int i = 0; i < campos.size(); ++i) {
                igual = igual && j.dados()->value(campos[i]).toText() == valores[i];
            }
            if (igual) {
                return;
            }
        }
        FAIL() << "row not found: " << valores.join(u'|').toStdString();
    }
    // Reads what the grid displays, so derived columns come out as shown. The seeded link's
    // Vínculo column reads 019010001: its group 0190, subgroup 10 and breakdown 001 joined.
    static QStringList linhaAtual(const TFormBase& j) {
        QStringList r;
        const ModeloTabela& m = *j.modelo();
        const int l = j.DBGrid1->currentIndex().row();
        for (int c = 0; c < m.columnCount(); ++c) {
            r << m.index(l, c).data().toString();
        }
        return r;
    }
    static QStringList titulos(const TFormBase& j) {
        QStringList r;
        for (int c = 0; c < j.modelo()->columnCount(); ++c) {
            r << j.modelo()->headerData(c, Qt::Horizontal).toString();
        }
        return r;
    }
    // Clicks a lookup button; once the lookup is up, `escolhe` acts in it (choosing a row and
    // confirming, or cancelling).
    static void usaConsulta(QToolButton* botao,
                            const std::function<void(JanelaLocaliza&)>& escolhe) {
        // The lookup is modal, so click() blocks in its event loop. The zero-delay timer fires
        // inside that loop, finds the lookup as the active modal widget and lets escolhe close it,
        // which lets click() return. abriu stays false if no lookup was up.
        bool abriu = false;
        QTimer::singleShot(0, [&] {
            auto* l = qobject_cast<JanelaLocaliza*>(QApplication::activeModalWidget());
            // ASSERT here returns only from the timer's lambda, not from the test.
            ASSERT_NE(l, nullptr);
            abriu = true;
            escolhe(*l);
        });
        botao->click();
        EXPECT_TRUE(abriu);
    }
    // In a lookup, confirms the row whose first columns show `chave`.
    static void confirma(JanelaLocaliza& l, const QStringList& chave) {
        // Matches only as many leading columns as the key has, e.g. two for a group and subgroup.
        // With no match it cancels, so the modal loop still ends, and it records the failure
        // without aborting.
        const QAbstractItemModel* m = l.grade()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            bool igual = true;
            for (int c = 0; c < chave.size(); ++c) {
                igual = igual && m->index(r, c).data().toString() == chave[c];
            }
            if (igual) {
                l.grade()->setCurrentIndex(m->index(r, 0));
                l.BtnOk()->click();
                return;
            }
        }
        l.BtnCancel()->click();
        ADD_FAILURE() << "lookup row not found: " << chave.join(u'|').toStdString();
    }
};

}  // namespace

TEST_F(CadVinculoTest, BothRegistersShowTheirFieldsAndGridsInBrowseAndEditMode) {
    TFrmCadSubGrupo s(dm, ap);
    abre(s);
    EXPECT_EQ(s.PnTitulo->text(), QStringLiteral("   Cadastro de SubGrupo"));
    EXPECT_EQ(titulos(s), QStringList({"Grupo", "SubGrupo", "Descrição", "Desdobra"}));
    EXPECT_TRUE(s.pnlBtnIncluir->isVisible());
    EXPECT_TRUE(s.pnlBtnExcluir->isVisible());
    EXPECT_TRUE(s.pnlBtnSair->isVisible());
    // The first row is the court's subgroup 0010/00 from the suite's import.
    EXPECT_EQ(linhaAtual(s), QStringList({"0010", "00", "Recursos Ordinários - Livres", "N"}));
    EXPECT_EQ(s.DBEdit4->text(), QStringLiteral("Recursos Ordinários - Livres"));
    // The group lookup is usable only while editing: it is disabled here and enabled once
    // BtnIncluir starts a new row, which also puts the focus on the group field.
    EXPECT_FALSE(s.SpeedButton1->isEnabled());
    salvaImagem(s, QStringLiteral("cadsubgrupo-consulta.png"));
    s.BtnIncluir->click();
    EXPECT_TRUE(s.SpeedButton1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), s.DBEdit1);
    salvaImagem(s, QStringLiteral("cadsubgrupo-edicao.png"));
    s.BtnCancel->click();
    s.close();

    TFrmCadVinculo v(dm, ap);
    abre(v);
    EXPECT_EQ(v.PnTitulo->text(), QStringLiteral("   Cadastro de Vínculos do TCE-TO"));
    EXPECT_EQ(titulos(v), QStringList({"Vínculo", "Descrição", "Conta"}));
    // The Vínculo column joins group, subgroup and breakdown: 0010 + 00 + 000 gives 001000000. The
    // Conta column is empty because SetUp cleared BALCO_TCE.
    EXPECT_EQ(linhaAtual(v), QStringList({"001000000", "Recursos Ordinários", ""}));
    EXPECT_EQ(v.SpeedButton1->toolTip(), QStringLiteral("Consulta tabela de SubGrupo"));
    EXPECT_EQ(v.BtnConsTCE->toolTip(), QStringLiteral("Consulta tabela de Codigos Patrimoniais"));
    QStringList tipos;
    for (int i = 0; i < v.DBComboBox1->count(); ++i) {
        tipos << v.DBComboBox1->itemText(i);
    }
    EXPECT_EQ(tipos, QStringList({"1 - Federal", "2 - Estadual", "3 - Municipal"}));
    vaiPara(v, {"GRUPO", "SUBGRUPO", "DESDOBRO"}, {"0190", "10", "001"});
    EXPECT_EQ(linhaAtual(v), QStringList({"019010001", "Taxa de Lixo", "721110000000000"}));
    EXPECT_EQ(v.DBComboBox1->currentText(), QStringLiteral("3 - Municipal"));
    salvaImagem(v, QStringLiteral("cadvinculo-consulta.png"));
    v.BtnAlterar->click();
    // Enter and Down walk the fields in tab order; the buttons beside them are passed over.
    const QList<QWidget*> ordem = {v.DBEdit4, v.DBComboBox1, v.DBEdit5, v.EdBalcoTCE};
    EXPECT_EQ(QApplication::focusWidget(), ordem[0]);
    for (int i = 1; i < ordem.size(); ++i) {
        // i = 1 and i = 3 press Return and i = 2 presses Down, so both keys are shown to move
        // forward.
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Return : Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), ordem[i]) << i;
    }
    // Not from the account field, which keeps the keys.
    QTest::keyClick(v.EdBalcoTCE, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), v.EdBalcoTCE);
    // The key fields, open on a municipality link, also take Up to move back.
    v.DBEdit1->setFocus();
    QTest::keyClick(v.DBEdit1, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), v.DBEdit2);
    QTest::keyClick(v.DBEdit2, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), v.DBEdit3);
    QTest::keyClick(v.DBEdit3, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), v.DBEdit2);
    salvaImagem(v, QStringLiteral("cadvinculo-edicao.png"));
    v.BtnCancel->click();
    // Neither browsing nor editing raised a box.
    EXPECT_TRUE(ap.caixas.isEmpty());
}

TEST_F(CadVinculoTest, CourtRowsAreProtectedAndTheMunicipalitysOwnAreNot) {
    TFrmCadSubGrupo s(dm, ap);
    TFrmCadVinculo v(dm, ap);
    abre(s);
    abre(v);
    const QList<QWidget*> chaveVinculo = {v.DBEdit1, v.DBEdit2, v.SpeedButton1, v.DBEdit3,
                                          v.DBEdit4};
    const QList<QWidget*> abertosVinculo = {v.DBComboBox1, v.DBEdit5, v.EdBalcoTCE, v.BtnConsTCE};
    const QList<QWidget*> camposSubGrupo = {s.DBEdit1, s.SpeedButton1, s.DBEdit2, s.DBEdit4};
    struct Caso {
        TFormBase* janela;
        QStringList chave;  // GRUPO, SUBGRUPO[, DESDOBRO]
        QPushButton* acao;
        QString mensagem;  // empty: none
        bool edicao;
        QList<QWidget*> habilitados;
        QList<QWidget*> desabilitados;
        QWidget* foco;
    };
    const QString tceSubGrupo =
        QStringLiteral("Desdobro não pode ser alterado, pois foi definido pelo TCE-TO!!!");
    const QString tceVinculo = QStringLiteral(
        "Vínculo definido pelo TCE-TO!!!\rSó poderá ser alterado o Tipo, Finalidade e Conta do "
        "Plano de Contas!");
    // Case order matters: the second link case follows the edit of a court link and shows its key
    // fields enabled again. Court subgroups refuse change, and court rows refuse deletion, with
    // the window left in browse. A court link opens for change with its key fields disabled and
    // type, purpose, account and the account lookup enabled.
    const QList<Caso> casos = {
        {&s, {"0050", "10"}, s.BtnAlterar, tceSubGrupo, false, {}, camposSubGrupo, nullptr},
        {&s, {"0190", "10"}, s.BtnAlterar, {}, true, camposSubGrupo, {}, s.DBEdit1},
        {&s,
         {"0050", "10"},
         s.BtnExcluir,
         QStringLiteral("Exclusão não permitida!!!\rSubGrupo definido pelo TCE!!!"),
         false,
         {},
         camposSubGrupo,
         nullptr},
        {&v,
         {"0050", "10", "001"},
         v.BtnAlterar,
         tceVinculo,
         true,
         abertosVinculo,
         chaveVinculo,
         v.DBComboBox1},
        // The fields a court row closed open again with the next edit.
        {&v,
         {"0190", "10", "001"},
         v.BtnAlterar,
         {},
         true,
         chaveVinculo + abertosVinculo,
         {},
         v.DBEdit4},
        {&v,
         {"0050", "10", "001"},
         v.BtnExcluir,
         QStringLiteral("Exclusão não permitida!!!\rVínculo definido pelo TCE!!!"),
         false,
         {},
         chaveVinculo + abertosVinculo,
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.chave.join(u'|') + u' ' + c.acao->text()));
        // Two key fields for a subgroup and three for a link, taken from the front of the list.
        const QStringList campos =
            QStringList({"GRUPO", "SUBGRUPO", "DESDOBRO"}).mid(0, c.chave.size());
        abre(*c.janela);
        vaiPara(*c.janela, campos, c.chave);
        // Only the boxes raised by this click are checked.
        ap.caixas.clear();
        c.acao->click();
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(ap.caixas.isEmpty());
        } else {
            ASSERT_EQ(ap.caixas.size(), 1);
            EXPECT_EQ(ap.caixas[0].texto, c.mensagem);
            EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Erro"));
            EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Aviso);
        }
        EXPECT_EQ(c.janela->emEdicao(), c.edicao);
        for (QWidget* w : c.habilitados) {
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        }
        for (QWidget* w : c.desabilitados) {
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
        if (c.foco) {
            EXPECT_EQ(QApplication::focusWidget(), c.foco);
        }
        // Cancel ends any edit, so the next case starts in browse.
        c.janela->BtnCancel->click();
    }
    // What a court link may change is saved.
    vaiPara(v, {"GRUPO", "SUBGRUPO", "DESDOBRO"}, {"0050", "10", "001"});
    v.BtnAlterar->click();
    ap.caixas.clear();
    v.DBComboBox1->setCurrentIndex(0);
    v.DBEdit5->setText(QStringLiteral("Saúde da Família"));
    v.EdBalcoTCE->setText(QStringLiteral("721110100000000"));
    v.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_FALSE(v.emEdicao());
    // TCE stays 'S': saving the municipality's columns of a court link keeps it a court link.
    EXPECT_EQ(linhas("SELECT TIPO, FINALIDADE, BALCO_TCE, TCE FROM TCEAL_VINCULO "
                     "WHERE VINCULO_TCE = '005010001'"),
              QStringList({"1 - Federal|Saúde da Família|721110100000000|S"}));
    // The court subgroup of that link is still there exactly once, untouched by the save.
    EXPECT_EQ(
        linhas("SELECT COUNT(*) FROM TCEAL_SUBGRUPO WHERE GRUPO = '0050' AND SUBGRUPO = '10'"),
        QStringList({"1"}));
}

TEST_F(CadVinculoTest, RequiredFieldsAreCheckedInOrderEndingWithTheType) {
    TFrmCadSubGrupo s(dm, ap);
    TFrmCadVinculo v(dm, ap);
    abre(s);
    abre(v);
    struct Campo {
        QWidget* controle;
        std::function<void()> preenche;
        QString aviso;
    };
    const auto texto = [](QLineEdit* e, const char* t) {
        return [e, t] { e->setText(QString::fromUtf8(t)); };
    };
    // Each register lists its required fields in the order the save checks them. The link's type
    // combo comes last and is filled with its third item, '3 - Municipal'.
    const QList<QPair<TFormBase*, QList<Campo>>> registros = {
        {&s,
         {{s.DBEdit1, texto(s.DBEdit1, "0190"), "Campo \"Grupo\" não pode ser vazio!!!"},
          {s.DBEdit2, texto(s.DBEdit2, "20"), "Campo \"SubGrupo\" não pode ser vazio!!!"},
          {s.DBEdit4, texto(s.DBEdit4, "Multas"), "Campo \"Descrição\" não pode ser vazio!!!"}}},
        {&v,
         {{v.DBEdit1, texto(v.DBEdit1, "0190"), "Campo \"Grupo\" não pode ser vazio!!!"},
          {v.DBEdit2, texto(v.DBEdit2, "10"), "Campo \"SubGrupo\" não pode ser vazio!!!"},
          {v.DBEdit3, texto(v.DBEdit3, "002"), "Campo \"Desdobro\" não pode ser vazio!!!"},
          {v.DBEdit4, texto(v.DBEdit4, "Taxa de Água"),
           "Campo \"Descrição\" não pode ser vazio!!!"},
          {v.DBComboBox1, [&] { v.DBComboBox1->setCurrentIndex(2); },
           "Campo \"Tipo\" não pode ser vazio!!!"}}},
    };
    for (const auto& [janela, campos] : registros) {
        abre(*janela);
        janela->BtnIncluir->click();
        // The other fields are filled: blanks count as empty.
        if (janela == &v) {
            v.DBEdit5->setText(QStringLiteral("Saneamento"));
            v.EdBalcoTCE->setText(QStringLiteral("721110000000000"));
        }
        for (const Campo& c : campos) {
            // Only line edits are blanked with spaces; the combo is not a QLineEdit and is left as
            // the new row starts it.
            if (auto* e = qobject_cast<QLineEdit*>(c.controle)) {
                e->setText(QStringLiteral("  "));
            }
        }
        for (const Campo& c : campos) {
            SCOPED_TRACE(qPrintable(c.aviso));
            // Focus is first put on another field (the last one, or the first when the last is
            // being checked), so the focus check shows that the warning moves it to the empty
            // field.
            campos.last().controle == c.controle ? campos.first().controle->setFocus()
                                                 : campos.last().controle->setFocus();
            ap.caixas.clear();
            janela->BtnOk->click();
            ASSERT_EQ(ap.caixas.size(), 1);
            EXPECT_EQ(ap.caixas[0].texto, c.aviso);
            EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Aviso);
            EXPECT_EQ(QApplication::focusWidget(), c.controle);
            EXPECT_TRUE(janela->emEdicao());
            // Filling the field just reported lets the next click reach the next check.
            c.preenche();
        }
        janela->BtnCancel->click();
    }
    // RDB$DATABASE has a single row, so this reads both counts at once. 2|1 is what SetUp seeded,
    // two subgroups and one link, so nothing was written.
    EXPECT_EQ(linhas("SELECT (SELECT COUNT(*) FROM TCEAL_SUBGRUPO WHERE TCE = 'N'), "
                     "(SELECT COUNT(*) FROM TCEAL_VINCULO WHERE TCE = 'N') FROM "
                     "RDB$DATABASE"),
              QStringList({"2|1"}));
}

// The link's court code is its group, subgroup and breakdown joined: each takes the digits 0 to
// 9 only, all of its width. A quote or another script's digit typed is not taken; a code short of
// its width, or with anything but those digits put in it otherwise, is refused naming its field,
// and nothing is written.
TEST_F(CadVinculoTest, TheCodesTakeDigitsOnlyAndTheirFullWidth) {
    TFrmCadVinculo v(dm, ap);
    abre(v);
    v.BtnIncluir->click();
    v.DBEdit4->setText(QStringLiteral("Taxa de Água"));
    v.DBComboBox1->setCurrentIndex(2);
    // The key's fields as a valid new link has them.
    const auto codigoValido = [&v] {
        v.DBEdit1->setText(QStringLiteral("0190"));
        v.DBEdit2->setText(QStringLiteral("10"));
        v.DBEdit3->setText(QStringLiteral("099"));
    };
    v.DBEdit3->setFocus();
    // Typed one by one: the Arabic-Indic and the fullwidth three as a keyboard of theirs sends
    // them.
    for (const QChar tecla : QStringLiteral("9'\u0663\uFF139")) {
        QTest::sendKeyEvent(QTest::Click, v.DBEdit3, Qt::Key_unknown, QString(tecla),
                            Qt::NoModifier);
    }
    // Of the five characters typed, only the two ASCII nines remain; the quote and both other
    // scripts' threes are dropped.
    EXPECT_EQ(v.DBEdit3->text(), QStringLiteral("99"));
    struct Caso {
        QLineEdit* campo;
        const char* texto;
        const char* aviso;
    };
    // setText puts each text past the typing filter, so the width check at save must catch it.
    // '190' has 3 of 4 digits, '1 ' ends in a space, and '9'9' holds a quote.
    const Caso casos[] = {
        {v.DBEdit1, "190", "Campo \"Grupo\" deve ter 4 dígitos!!!"},
        {v.DBEdit2, "1 ", "Campo \"SubGrupo\" deve ter 2 dígitos!!!"},
        {v.DBEdit3, "99", "Campo \"Desdobro\" deve ter 3 dígitos!!!"},
        {v.DBEdit3, "9'9", "Campo \"Desdobro\" deve ter 3 dígitos!!!"},
        // digits of other scripts: Arabic-Indic three, fullwidth three
        {v.DBEdit2, "1\u0663", "Campo \"SubGrupo\" deve ter 2 dígitos!!!"},
        {v.DBEdit1, "019\uFF13", "Campo \"Grupo\" deve ter 4 dígitos!!!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        // All three key fields are reset first, so only the case's field is wrong.
        codigoValido();
        c.campo->setText(QString::fromUtf8(c.texto));
        // Focus is moved away so that the check below shows the warning returning it to the
        // refused field.
        v.DBEdit4->setFocus();
        ap.caixas.clear();
        v.BtnOk->click();
        ASSERT_EQ(ap.caixas.size(), 1);
        EXPECT_EQ(ap.caixas[0].texto, QString::fromUtf8(c.aviso));
        EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Aviso);
        EXPECT_EQ(QApplication::focusWidget(), c.campo);
        EXPECT_TRUE(v.emEdicao());
    }
    // The refusals leave no transaction open and write nothing.
    EXPECT_FALSE(transacaoAberta());
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM TCEAL_VINCULO WHERE DESCRICAO = 'Taxa de Água'"),
              QStringList({"0"}));

    codigoValido();
    ap.caixas.clear();
    v.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    // The saved court code is 0190 + 10 + 099.
    EXPECT_EQ(linhas("SELECT VINCULO_TCE FROM TCEAL_VINCULO WHERE DESCRICAO = 'Taxa de Água'"),
              QStringList({"019010099"}));
}

// The link list over the court's links: every description whole, though the window has four
// columns to share.
TEST_F(CadVinculoTest, TheLinkListShowsItsDescriptionsWhole) {
    TFrmListaVinculo l(dm, ap);
    abre(l);
    // An empty list means no cell's text is cut short.
    EXPECT_EQ(test::textosCortados(*l.grade()), QStringList());
    salvaImagem(l, QStringLiteral("lista-vinculo.png"));
    l.reject();
}

TEST_F(CadVinculoTest, NewRowsAreTheMunicipalitysAndANewLinkShowsItsCourtCodeAtOnce) {
    TFrmCadSubGrupo s(dm, ap);
    abre(s);
    s.BtnIncluir->click();
    s.DBEdit1->setText(QStringLiteral("0190"));
    s.DBEdit2->setText(QStringLiteral("20"));
    s.DBEdit4->setText(QStringLiteral("Multas e Juros"));
    s.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_FALSE(s.emEdicao());
    // The new subgroup is the municipality's (TCE 'N') and may be broken down (DESDOBRA 'S').
    EXPECT_EQ(linhas("SELECT DESCRICAO, TCE, DESDOBRA FROM TCEAL_SUBGRUPO WHERE "
                     "GRUPO = '0190' AND SUBGRUPO = '20'"),
              QStringList({"Multas e Juros|N|S"}));
    s.close();

    TFrmCadVinculo v(dm, ap);
    abre(v);
    const int antes = v.modelo()->rowCount();
    v.BtnIncluir->click();
    v.DBEdit1->setText(QStringLiteral("0190"));
    v.DBEdit2->setText(QStringLiteral("20"));
    v.DBEdit3->setText(QStringLiteral("001"));
    v.DBEdit4->setText(QStringLiteral("Multas de Trânsito"));
    v.DBComboBox1->setCurrentIndex(2);
    v.DBEdit5->setText(QStringLiteral("Sinalização"));
    v.EdBalcoTCE->setText(QStringLiteral("721110000000000"));
    v.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_FALSE(v.emEdicao());
    // The grid gains the new row and lands on it, showing its code 019020001 without being
    // reopened.
    EXPECT_EQ(v.modelo()->rowCount(), antes + 1);
    EXPECT_EQ(linhaAtual(v), QStringList({"019020001", "Multas de Trânsito", "721110000000000"}));
    EXPECT_EQ(linhas("SELECT VINCULO_TCE, TCE, TIPO, FINALIDADE FROM TCEAL_VINCULO "
                     "WHERE GRUPO = '0190' AND SUBGRUPO = '20'"),
              QStringList({"019020001|N|3 - Municipal|Sinalização"}));

    // The row as the database holds it is what the next change finds, also when the code moves.
    v.BtnAlterar->click();
    // Editing a municipality link starts on the description field.
    EXPECT_EQ(QApplication::focusWidget(), v.DBEdit4);
    v.DBEdit3->setText(QStringLiteral("002"));
    v.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    // Changing the breakdown to 002 moves the shown code to 019020002 at once.
    EXPECT_EQ(linhaAtual(v), QStringList({"019020002", "Multas de Trânsito", "721110000000000"}));
    // This second edit must find the row under its new key; the query then shows one row, 002,
    // with the new description.
    v.BtnAlterar->click();
    v.DBEdit4->setText(QStringLiteral("Multas de Trânsito e Estacionamento"));
    v.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_EQ(linhas("SELECT VINCULO_TCE, DESCRICAO FROM TCEAL_VINCULO WHERE "
                     "GRUPO = '0190' AND SUBGRUPO = '20'"),
              QStringList({"019020002|Multas de Trânsito e Estacionamento"}));

    // And the municipality's own link is deleted.
    ap.respostas = {RespostaMensagem::Sim};
    // The single answer queued, Sim, confirms the delete, and the question is the only box.
    v.BtnExcluir->click();
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].texto, QStringLiteral("Deseja realmente excluir o Registro?"));
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM TCEAL_VINCULO WHERE GRUPO = '0190' AND SUBGRUPO = '20'"),
              QStringList({"0"}));
}

TEST_F(CadVinculoTest, LookupButtonsRefuseWhatMayNotBeBrokenDownAndSetTheChoice) {
    TFrmCadSubGrupo s(dm, ap);
    TFrmCadVinculo v(dm, ap);
    abre(s);
    abre(v);
    struct Caso {
        TFormBase* janela;
        QToolButton* botao;
        QStringList escolha;  // empty: the lookup is cancelled
        QString aviso;        // empty: the choice is taken
        QList<QPair<QLineEdit*, QString>> campos;
    };
    const QString fechado = QStringLiteral("Não é Permitido Desdobrar este Grupo/Subgrupo!!!");
    // Subgroup window: the closed group 0900 and the court group 0010 are refused alike, a cancel
    // keeps the typed 01, and 0190 is taken without touching the typed subgroup 33. Link window:
    // 0190/90, 0050/50 and 0050/XX are refused, and 0190/10 fills both fields while keeping the
    // typed breakdown 003.
    const QList<Caso> casos = {
        {&s,
         s.SpeedButton1,
         {"0900"},
         "Não é permitido criar Subgrupo para este Grupo!!!",
         {{s.DBEdit1, "01"}}},
        {&s,
         s.SpeedButton1,
         {"0010"},
         "Não é permitido criar Subgrupo para este Grupo!!!",
         {{s.DBEdit1, "01"}}},
        {&s, s.SpeedButton1, {}, {}, {{s.DBEdit1, "01"}}},
        {&s, s.SpeedButton1, {"0190"}, {}, {{s.DBEdit1, "0190"}, {s.DBEdit2, "33"}}},
        {&v, v.SpeedButton1, {"0190", "90"}, fechado, {{v.DBEdit1, "01"}, {v.DBEdit2, "02"}}},
        {&v, v.SpeedButton1, {"0050", "50"}, fechado, {{v.DBEdit1, "01"}, {v.DBEdit2, "02"}}},
        {&v,
         v.SpeedButton1,
         {"0050", "XX"},
         "SubGrupo não Permitido!!!\rCrie um novo Subgrupo para o Grupo selecionado!!!",
         {{v.DBEdit1, "01"}, {v.DBEdit2, "02"}}},
        {&v,
         v.SpeedButton1,
         {"0190", "10"},
         {},
         {{v.DBEdit1, "0190"}, {v.DBEdit2, "10"}, {v.DBEdit3, "003"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.escolha.join(u'|')));
        c.janela->BtnIncluir->click();
        // What the user typed before opening the lookup.
        c.janela->findChild<QLineEdit*>(QStringLiteral("DBEdit1"))->setText(QStringLiteral("01"));
        c.janela->findChild<QLineEdit*>(QStringLiteral("DBEdit2"))
            ->setText(c.janela == &s ? QStringLiteral("33") : QStringLiteral("02"));
        if (c.janela == &v) {
            v.DBEdit3->setText(QStringLiteral("003"));
        }
        ap.caixas.clear();
        usaConsulta(c.botao, [&](JanelaLocaliza& l) {
            if (c.escolha.isEmpty()) {
                l.BtnCancel()->click();
            } else {
                confirma(l, c.escolha);
            }
        });
        // Every refused choice leaves the typed values (01, and 33 or 02) as they were.
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(ap.caixas.isEmpty());
        } else {
            ASSERT_EQ(ap.caixas.size(), 1);
            EXPECT_EQ(ap.caixas[0].texto, c.aviso);
            EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Atenção"));
            EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Aviso);
        }
        for (const auto& [campo, valor] : c.campos) {
            EXPECT_EQ(campo->text(), valor) << campo->objectName().toStdString();
        }
        // No choice ends the edit, whether taken, refused or cancelled.
        EXPECT_TRUE(c.janela->emEdicao());
        c.janela->BtnCancel->click();
    }

    // A chosen group and subgroup are saved with the link.
    abre(v);
    v.BtnIncluir->click();
    // Choosing 0190/10 in the lookup fills group and subgroup, so only breakdown, description and
    // type are typed. The saved code is 019010005, with no account.
    usaConsulta(v.SpeedButton1, [&](JanelaLocaliza& l) { confirma(l, {"0190", "10"}); });
    v.DBEdit3->setText(QStringLiteral("005"));
    v.DBEdit4->setText(QStringLiteral("Taxa de Iluminação"));
    v.DBComboBox1->setCurrentIndex(2);
    v.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_EQ(linhaAtual(v), QStringList({"019010005", "Taxa de Iluminação", ""}));

    // The account button offers the court's 7211 accounts, also on a court link.
    vaiPara(v, {"GRUPO", "SUBGRUPO", "DESDOBRO"}, {"0050", "10", "001"});
    v.BtnAlterar->click();
    ap.caixas.clear();
    QStringList oferecidas;
    // Every code the lookup offers is noted before choosing, so all of them can be checked to
    // start with 7211.
    usaConsulta(v.BtnConsTCE, [&](JanelaLocaliza& l) {
        const QAbstractItemModel* m = l.grade()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            oferecidas << m->index(r, 0).data().toString();
        }
        confirma(l, {"72111020000000000"});
    });
    EXPECT_FALSE(oferecidas.isEmpty());
    for (const QString& conta : oferecidas) {
        EXPECT_TRUE(conta.startsWith(QStringLiteral("7211"))) << conta.toStdString();
    }
    EXPECT_EQ(v.EdBalcoTCE->text(), QStringLiteral("72111020000000000"));
    // The window's focus, which it takes back when it is active again.
    EXPECT_EQ(v.focusWidget(), v.EdBalcoTCE);
    // Cancelling the account lookup leaves the chosen account in place.
    usaConsulta(v.BtnConsTCE, [](JanelaLocaliza& l) { l.BtnCancel()->click(); });
    EXPECT_EQ(v.EdBalcoTCE->text(), QStringLiteral("72111020000000000"));
    // Type index 1 is '2 - Estadual'; the save stores the account chosen in the lookup.
    v.DBComboBox1->setCurrentIndex(1);
    v.BtnOk->click();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_EQ(linhas("SELECT BALCO_TCE FROM TCEAL_VINCULO WHERE VINCULO_TCE = '005010001'"),
              QStringList({"72111020000000000"}));
}

TEST_F(CadVinculoTest, RowsTheDatabaseRefusesAreExplainedThenReported) {
    TFrmCadSubGrupo s(dm, ap);
    TFrmCadVinculo v(dm, ap);
    abre(s);
    abre(v);
    struct Caso {
        TFormBase* janela;
        std::function<void()> preenche;
        QString chave;  // what the key message must name
    };
    // Both keys already exist: 0050/10 from the court import and 0190/10/001 from SetUp.
    const QList<Caso> casos = {
        {&s,
         [&] {
             s.DBEdit1->setText(QStringLiteral("0050"));
             s.DBEdit2->setText(QStringLiteral("10"));
             s.DBEdit4->setText(QStringLiteral("Repetido"));
         },
         QStringLiteral("PK_TCEAL_SUBGRUPO")},
        {&v,
         [&] {
             v.DBEdit1->setText(QStringLiteral("0190"));
             v.DBEdit2->setText(QStringLiteral("10"));
             v.DBEdit3->setText(QStringLiteral("001"));
             v.DBEdit4->setText(QStringLiteral("Repetido"));
             v.DBComboBox1->setCurrentIndex(0);
         },
         QStringLiteral("PK_TCEAL_VINCULO")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.chave));
        abre(*c.janela);
        c.janela->BtnIncluir->click();
        c.preenche();
        ap.caixas.clear();
        c.janela->BtnOk->click();
        // Two boxes appear: the key violation explained, naming the constraint, then the generic
        // save error. The window stays in edit and no transaction is left open.
        ASSERT_EQ(ap.caixas.size(), 2);
        EXPECT_TRUE(ap.caixas[0].texto.startsWith(
            QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...")));
        EXPECT_TRUE(ap.caixas[0].texto.contains(c.chave));
        EXPECT_EQ(ap.caixas[1].texto, kGravar);
        EXPECT_EQ(ap.caixas[1].titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(c.janela->emEdicao());
        EXPECT_FALSE(transacaoAberta());
        c.janela->BtnCancel->click();
    }
    EXPECT_EQ(linhas("SELECT COUNT(*) FROM TCEAL_VINCULO WHERE DESCRICAO = "
                     "'Repetido'"),
              QStringList({"0"}));

    // A subgroup that a link uses stays.
    abre(s);
    vaiPara(s, {"GRUPO", "SUBGRUPO"}, {"0190", "10"});
    ap.caixas.clear();
    ap.respostas = {RespostaMensagem::Sim};
    s.BtnExcluir->click();
    // Three boxes appear: the delete question, the foreign-key explanation naming
    // FK_TCEAL_VINCULO_SUBGRUPO, then the generic delete error. The window returns to browse on
    // the same row.
    ASSERT_EQ(ap.caixas.size(), 3);
    EXPECT_TRUE(ap.caixas[1].texto.contains(QStringLiteral("Erro de chave estrangeira")));
    EXPECT_TRUE(ap.caixas[1].texto.contains(QStringLiteral("FK_TCEAL_VINCULO_SUBGRUPO")));
    EXPECT_EQ(ap.caixas[2].texto, kExcluir);
    EXPECT_FALSE(s.emEdicao());
    EXPECT_EQ(linhaAtual(s), QStringList({"0190", "10", "Taxas Municipais", "S"}));
    EXPECT_EQ(
        linhas("SELECT COUNT(*) FROM TCEAL_SUBGRUPO WHERE GRUPO = '0190' AND SUBGRUPO = '10'"),
        QStringList({"1"}));
    // One that no link uses goes.
    vaiPara(s, {"GRUPO", "SUBGRUPO"}, {"0190", "90"});
    ap.caixas.clear();
    ap.respostas = {RespostaMensagem::Sim};
    s.BtnExcluir->click();
    // Only the question is shown when the delete succeeds.
    EXPECT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(
        linhas("SELECT COUNT(*) FROM TCEAL_SUBGRUPO WHERE GRUPO = '0190' AND SUBGRUPO = '90'"),
        QStringList({"0"}));
}
