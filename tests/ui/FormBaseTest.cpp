#include "ui/registers/base/FormBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <optional>

#include "RegistroTeste.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "ui/ApresentadorCaixas.h"
#include "ui/registers/base/Modos.h"

using namespace tceto;

namespace {

// A register over a table of the tests' own: no key, and a text, an integer, a DOUBLE, a
// TIMESTAMP, a TIME and a memo column.
class TFrmTeste : public TFormBase {
  public:
    TFrmTeste(TDM& dm, ApresentadorMensagens& apresentador, FamiliaRegistro familia,
              ModoAtualizacao modo = ModoAtualizacao::TodosCampos)
        : TFormBase(dm, apresentador, familia), Cds(conexaoDe(dm)) {
        defineTitulo(QStringLiteral("   Registro de Teste"));
        Cds.defineSql(QStringLiteral(
            "SELECT NOME, CODIGO, QTD, VALOR, MOMENTO, HORA, NOTA FROM TESTE_REGISTRO ORDER BY "
            "NOME"));
        Cds.defineModoAtualizacao(modo);
        if (familia == FamiliaRegistro::Tabela) {
            busca = new QLineEdit(this);
            edNome = new QLineEdit(this);
            edQtd = new QLineEdit(this);
            edValor = new QLineEdit(this);
            for (QLineEdit* e : {busca, edNome, edQtd, edValor}) {
                area()->addWidget(e);
            }
            vinculaCampo(edNome, QStringLiteral("NOME"));
            vinculaCampo(edQtd, QStringLiteral("QTD"));
            vinculaCampo(edValor, QStringLiteral("VALOR"));
            defineObrigatorio(edNome, QStringLiteral("Campo \"Nome\" não pode ser vazio!!!"));
        }
        defineDados(Cds, {{QStringLiteral("NOME"), QStringLiteral("Nome")},
                          {QStringLiteral("CODIGO"), QStringLiteral("Código")},
                          {QStringLiteral("QTD"), QStringLiteral("Qtd.")},
                          {QStringLiteral("VALOR"), QStringLiteral("Valor")},
                          {QStringLiteral("MOMENTO"), QStringLiteral("Momento")}});
        if (familia == FamiliaRegistro::Mapeamento) {
            defineColunaMapeamento(QStringLiteral("CODIGO"), QStringLiteral("Código (F2)"),
                                   QStringLiteral("Código"));
            defineSeletor(Qt::Key_F2, QStringLiteral("CODIGO"), [this]() -> std::optional<QString> {
                ++seletorAberto;
                return escolha;
            });
        }
        resize(640, 420);
    }

    ConsultaTabela Cds;
    QLineEdit* busca = nullptr;
    QLineEdit* edNome = nullptr;
    QLineEdit* edQtd = nullptr;
    QLineEdit* edValor = nullptr;
    int seletorAberto = 0;
    std::optional<QString> escolha;
};

class FormBaseTest : public test::RegistroTeste {
  protected:
    static void SetUpTestSuite() {
        RegistroTeste::SetUpTestSuite();
        TDM dm;
        dm.conecta();
        Comando(dm.conexaoAberta(),
                QStringLiteral("CREATE TABLE TESTE_REGISTRO (NOME VARCHAR(20), CODIGO "
                               "VARCHAR(10), QTD INTEGER, VALOR DOUBLE PRECISION, MOMENTO "
                               "TIMESTAMP, HORA TIME, NOTA BLOB SUB_TYPE TEXT)"))
            .executa();
    }

    void SetUp() override {
        RegistroTeste::SetUp();
        executa("DELETE FROM TESTE_REGISTRO");
    }
};

void editaCodigo(TFrmTeste& j, int linha, const QString& codigo) {
    ModeloTabela& m = *j.modelo();
    j.DBGrid1->setCurrentIndex(m.index(linha, m.colunaDoCampo(QStringLiteral("CODIGO"))));
    ASSERT_TRUE(m.setData(m.index(linha, m.colunaDoCampo(QStringLiteral("CODIGO"))), codigo));
}

}  // namespace

TEST_F(FormBaseTest, TableRegisterInBothModesWithEscAndEnter) {
    executa("INSERT INTO TESTE_REGISTRO (NOME, QTD) VALUES ('ANA', 1)");
    executa("INSERT INTO TESTE_REGISTRO (NOME, QTD) VALUES ('BIA', 2)");
    TFrmTeste j(dm, ap, FamiliaRegistro::Tabela);
    j.show();
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    EXPECT_TRUE(j.windowTitle().startsWith(QStringLiteral("TCE-TO (Vrs. ")));
    EXPECT_FALSE(j.pnlBtnLocalizar->isVisible());
    EXPECT_FALSE(j.pnlBtnImprimir->isVisible());
    EXPECT_TRUE(j.pnlBtnIncluir->isVisible());
    EXPECT_TRUE(j.pnlBtnSair->isVisible());
    ASSERT_EQ(j.modelo()->rowCount(), 2);
    EXPECT_EQ(j.edNome->text(), QStringLiteral("ANA"));
    EXPECT_FALSE(j.edNome->isEnabled());
    EXPECT_TRUE(j.DBGrid1->isEnabled());
    EXPECT_FALSE(j.BtnOk->isEnabled());
    j.DBGrid1->setCurrentIndex(j.modelo()->index(1, 0));
    EXPECT_EQ(j.edNome->text(), QStringLiteral("BIA"));
    salvaImagem(j, QStringLiteral("registro-consulta.png"));

    j.BtnAlterar->click();
    ASSERT_TRUE(j.emEdicao());
    EXPECT_TRUE(j.edNome->isEnabled());
    EXPECT_EQ(j.edNome->text(), QStringLiteral("BIA"));
    EXPECT_FALSE(j.DBGrid1->isEnabled());
    EXPECT_FALSE(j.BtnAlterar->isEnabled());
    EXPECT_TRUE(j.BtnOk->isEnabled());
    j.edNome->setText(QStringLiteral("BIANCA"));
    salvaImagem(j, QStringLiteral("registro-edicao.png"));

    // Enter presses no button: in a bound field it moves on, in another it does nothing.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> cliques;
    for (QPushButton* b : j.findChildren<QPushButton*>()) {
        cliques.emplace_back(b->objectName(),
                             std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
    }
    j.edNome->setFocus();
    QTest::keyClick(j.edNome, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), j.edQtd);
    QTest::keyClick(j.edQtd, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), j.edNome);
    j.busca->setFocus();
    QTest::keyClick(j.busca, Qt::Key_Enter);
    for (const auto& [nome, espiao] : cliques) {
        EXPECT_EQ(espiao->count(), 0) << qPrintable(nome);
    }
    EXPECT_TRUE(j.emEdicao());
    EXPECT_TRUE(j.isVisible());

    // Esc in edit mode cancels and the window stays; in browse mode it closes the window.
    QTest::keyClick(j.edNome, Qt::Key_Escape);
    EXPECT_FALSE(j.emEdicao());
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(j.edNome->text(), QStringLiteral("BIA"));
    EXPECT_EQ(j.Cds.changeCount(), 0);
    QTest::keyClick(j.DBGrid1, Qt::Key_Escape);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(j.result(), QDialog::Rejected);
    EXPECT_EQ(linhas("SELECT NOME FROM TESTE_REGISTRO ORDER BY NOME"),
              QStringList({QStringLiteral("ANA"), QStringLiteral("BIA")}));
    EXPECT_TRUE(ap.caixas.isEmpty());
}

TEST_F(FormBaseTest, TableRegisterInsertsRefusesPostsAndDeletes) {
    executa("INSERT INTO TESTE_REGISTRO (NOME, QTD) VALUES ('ANA', 1)");
    TFrmTeste j(dm, ap, FamiliaRegistro::Tabela);
    j.FormShow();

    // A required field left empty: its warning, the focus on it, nothing begun.
    j.show();
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    j.BtnIncluirClick();
    j.edQtd->setText(QStringLiteral("7"));
    j.BtnOkClick();
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].texto, QStringLiteral("Campo \"Nome\" não pode ser vazio!!!"));
    EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(QApplication::focusWidget(), j.edNome);
    EXPECT_FALSE(transacaoAberta());

    // A value the column cannot take: the post is refused with one message, edit mode stays,
    // and no transaction was begun.
    j.edNome->setText(QStringLiteral("ZECA"));
    j.edQtd->setText(QStringLiteral("sete"));
    j.BtnOkClick();
    EXPECT_EQ(ap.caixas.size(), 2);
    EXPECT_TRUE(j.emEdicao());
    EXPECT_FALSE(transacaoAberta());

    // The DOUBLE typed with a decimal comma is written as the number (and held as typed: the
    // delete below finds the row by the number).
    j.edQtd->setText(QStringLiteral("7"));
    j.edValor->setText(QStringLiteral("2,50"));
    j.BtnOkClick();
    EXPECT_EQ(ap.caixas.size(), 2);
    EXPECT_FALSE(j.emEdicao());
    EXPECT_FALSE(transacaoAberta());
    EXPECT_EQ(linhas("SELECT NOME, QTD, VALOR FROM TESTE_REGISTRO WHERE VALOR = 2.5"),
              QStringList(QStringLiteral("ZECA|7|2,5")));

    // Delete: No keeps the row; Yes (the default button) removes it.
    ASSERT_TRUE(j.Cds.locate(QStringLiteral("NOME"), Value("ZECA")));
    j.modelo()->atualiza();
    ap.respostas = {RespostaMensagem::Nao, RespostaMensagem::Sim};
    j.BtnExcluirClick();
    EXPECT_EQ(ap.caixas.last().botoes, BotoesMensagem::SimNaoPadraoSim);
    EXPECT_EQ(ap.caixas.last().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(j.modelo()->rowCount(), 2);
    j.BtnExcluirClick();
    EXPECT_EQ(j.modelo()->rowCount(), 1);
    EXPECT_FALSE(transacaoAberta());
    EXPECT_EQ(linhas("SELECT NOME FROM TESTE_REGISTRO"), QStringList(QStringLiteral("ANA")));

    // A row changed by someone else meanwhile cannot be deleted; the grid shows it again.
    executa("UPDATE TESTE_REGISTRO SET QTD = 9");
    ap.respostas = {RespostaMensagem::Sim};
    j.BtnExcluirClick();
    EXPECT_EQ(ap.caixas.last().texto,
              QStringLiteral("Erro ao Excluir o Registro!!!\r\r") + textoAlteradoPorOutroUsuario());
    EXPECT_EQ(j.modelo()->rowCount(), 1);
    EXPECT_EQ(j.Cds.changeCount(), 0);
    EXPECT_FALSE(transacaoAberta());
}

TEST_F(FormBaseTest, MappingSaveIsAllOrNothing) {
    executa("INSERT INTO TESTE_REGISTRO (NOME) VALUES ('ANA')");
    executa("INSERT INTO TESTE_REGISTRO (NOME, CODIGO, QTD) VALUES ('BIA', '1', 2)");
    executa("INSERT INTO TESTE_REGISTRO (NOME, CODIGO) VALUES ('DUDA', 'x')");
    executa("INSERT INTO TESTE_REGISTRO (NOME, CODIGO) VALUES ('DUDA', 'x')");
    TFrmTeste j(dm, ap, FamiliaRegistro::Mapeamento);
    j.FormShow();
    EXPECT_FALSE(j.pnlBtnIncluir->isVisibleTo(&j));
    EXPECT_FALSE(j.pnlBtnExcluir->isVisibleTo(&j));
    const int colCodigo = j.modelo()->colunaDoCampo(QStringLiteral("CODIGO"));
    EXPECT_EQ(j.modelo()->headerData(colCodigo, Qt::Horizontal).toString(),
              QStringLiteral("Código"));

    // F2 answers only in edit mode; a cancelled picker changes nothing.
    QTest::keyClick(j.DBGrid1, Qt::Key_F2);
    EXPECT_EQ(j.seletorAberto, 0);
    j.BtnAlterarClick();
    EXPECT_TRUE(j.DBGrid1->isEnabled());
    EXPECT_EQ(j.modelo()->headerData(colCodigo, Qt::Horizontal).toString(),
              QStringLiteral("Código (F2)"));
    QTest::keyClick(j.DBGrid1, Qt::Key_F2);
    EXPECT_EQ(j.seletorAberto, 1);
    EXPECT_EQ(j.Cds.asText(QStringLiteral("CODIGO")), QString());

    // Two rows changed, the second changed meanwhile by another user, who committed: nothing is
    // kept, the user is told why on every Confirmar and the changes stay on screen.
    j.escolha = QStringLiteral("917");
    QTest::keyClick(j.DBGrid1, Qt::Key_F2);
    editaCodigo(j, 1, QStringLiteral("2"));
    j.DBGrid1->setCurrentIndex(j.modelo()->index(0, colCodigo));
    EXPECT_EQ(j.Cds.changeCount(), 2);
    executa("UPDATE TESTE_REGISTRO SET QTD = 3 WHERE NOME = 'BIA'");
    const QString motivo = QStringLiteral("Erro ao Gravar\r\r") + textoAlteradoPorOutroUsuario() +
                           QStringLiteral(
                               "\rAs alterações continuam na tela; clique em "
                               "\"Cancelar\" para descartá-las e ver os valores atuais.");
    for (int vez = 1; vez <= 2; ++vez) {
        j.BtnOkClick();
        ASSERT_EQ(ap.caixas.size(), vez);
        EXPECT_EQ(ap.caixas.last().texto, motivo);
        EXPECT_EQ(ap.caixas.last().titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(j.emEdicao());
        EXPECT_EQ(j.Cds.changeCount(), 2);
        EXPECT_FALSE(transacaoAberta());
    }
    EXPECT_EQ(linhas("SELECT NOME, CODIGO FROM TESTE_REGISTRO WHERE NOME < 'C' ORDER BY NOME"),
              QStringList({QStringLiteral("ANA|"), QStringLiteral("BIA|1")}));
    ap.caixas.clear();

    // Cancelar shows what the database holds now, and the rows can be changed again.
    j.BtnCancelClick();
    EXPECT_EQ(grade(*j.modelo(),
                    {QStringLiteral("NOME"), QStringLiteral("CODIGO"), QStringLiteral("QTD")})
                  .mid(0, 2),
              QStringList({QStringLiteral("ANA||"), QStringLiteral("BIA|1|3")}));
    j.BtnAlterarClick();
    editaCodigo(j, 0, QStringLiteral("917"));
    editaCodigo(j, 1, QStringLiteral("2"));
    j.BtnOkClick();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_FALSE(j.emEdicao());
    EXPECT_EQ(linhas("SELECT NOME, CODIGO FROM TESTE_REGISTRO WHERE NOME < 'C' ORDER BY NOME"),
              QStringList({QStringLiteral("ANA|917"), QStringLiteral("BIA|2")}));
    EXPECT_EQ(j.modelo()->headerData(colCodigo, Qt::Horizontal).toString(),
              QStringLiteral("Código"));
    EXPECT_EQ(j.DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(linhas("SELECT CODIGO FROM TESTE_REGISTRO WHERE NOME = 'ANA'"),
              QStringList(QStringLiteral("917")));

    // A row that matches two rows of the table is not written.
    j.BtnAlterarClick();
    editaCodigo(j, 2, QStringLiteral("y"));
    j.BtnOkClick();
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].texto, QStringLiteral("Erro ao Gravar"));
    EXPECT_EQ(linhas("SELECT CODIGO FROM TESTE_REGISTRO WHERE NOME = 'DUDA'"),
              QStringList({QStringLiteral("x"), QStringLiteral("x")}));
    EXPECT_FALSE(transacaoAberta());
}

TEST_F(FormBaseTest, SavesARowWithAFullDoubleAndAFineTimestamp) {
    executa(
        "INSERT INTO TESTE_REGISTRO (NOME, VALOR, MOMENTO, NOTA) VALUES ('ANA', "
        "CAST(0.1 AS DOUBLE PRECISION) + CAST(0.2 AS DOUBLE PRECISION), "
        "'2013-05-06 10:11:12.3456', 'memo')");
    TFrmTeste j(dm, ap, FamiliaRegistro::Mapeamento);
    j.FormShow();
    j.BtnAlterarClick();
    editaCodigo(j, 0, QStringLiteral("917"));
    j.BtnOkClick();
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_FALSE(j.emEdicao());
    EXPECT_EQ(linhas("SELECT CODIGO, NOTA FROM TESTE_REGISTRO WHERE VALOR = "
                     "CAST(0.1 AS DOUBLE PRECISION) + CAST(0.2 AS DOUBLE PRECISION) "
                     "AND MOMENTO = '2013-05-06 10:11:12.3456'"),
              QStringList(QStringLiteral("917|memo")));
}

// The delete question belongs to the register: the box is its child, shown over it and centred
// on it; No leaves the row where it was.
TEST_F(FormBaseTest, TheDeleteQuestionIsOwnedByTheRegister) {
    executa("INSERT INTO TESTE_REGISTRO (NOME) VALUES ('ANA')");
    ApresentadorCaixas caixas;
    TFrmTeste j(dm, caixas, FamiliaRegistro::Tabela);
    j.move(40, 30);
    abre(j);
    QString texto;
    QWidget* dono = nullptr;
    QPoint centro;
    test::naProximaCaixa([&](QMessageBox& caixa) {
        texto = caixa.text();
        dono = caixa.parentWidget();
        centro = caixa.frameGeometry().center();
        salvaImagem(caixa, QStringLiteral("registro-pergunta-excluir.png"));
        caixa.reject();
    });
    j.BtnExcluir->click();
    EXPECT_EQ(texto, QStringLiteral("Deseja realmente excluir o Registro?"));
    EXPECT_EQ(dono, &j);
    EXPECT_LE((centro - j.frameGeometry().center()).manhattanLength(), 20);
    EXPECT_EQ(linhas("SELECT NOME FROM TESTE_REGISTRO"), QStringList({QStringLiteral("ANA")}));
}

// The box of a save that met another user's change, as the user sees it: one box, over the
// register, its whole text within the screen; the register's explanation of database errors says
// nothing more.
TEST_F(FormBaseTest, TheOneBoxOfAChangeByAnotherUserFitsTheScreen) {
    executa("INSERT INTO TESTE_REGISTRO (NOME, CODIGO, NOTA) VALUES ('ANA', '1', 'memo')");
    // Each box is shown on screen and closed; every one is counted.
    struct Caixas : ApresentadorMensagens {
        RespostaMensagem mostra(const Mensagem& m) override {
            mostradas << m.texto;
            test::naProximaCaixa([this](QMessageBox& caixa) {
                onde = caixa.frameGeometry();
                caixa.accept();
            });
            return tela.mostra(m);
        }
        ApresentadorCaixas tela;
        QStringList mostradas;
        QRect onde;
    } caixas;
    TFrmTeste j(dm, caixas, FamiliaRegistro::Mapeamento);
    j.defineTrataErro(true);
    abre(j);
    j.BtnAlterar->click();
    editaCodigo(j, 0, QStringLiteral("2"));
    executa("UPDATE TESTE_REGISTRO SET NOTA = 'outra'");
    j.BtnOk->click();
    ASSERT_EQ(caixas.mostradas.size(), 1) << qPrintable(caixas.mostradas.join(u'\n'));
    EXPECT_TRUE(caixas.mostradas[0].contains(textoAlteradoPorOutroUsuario()))
        << qPrintable(caixas.mostradas[0]);
    const QRect& onde = caixas.onde;
    EXPECT_TRUE(j.screen()->availableGeometry().contains(onde))
        << onde.x() << "," << onde.y() << " " << onde.width() << "x" << onde.height();
    EXPECT_EQ(j.Cds.changeCount(), 1);
}

// Another user changes, and commits, a column that no WHERE clause compares exactly (a DOUBLE, a
// TIMESTAMP, a TIME, a memo) of the row being edited: the save is refused with the reason and
// nothing is written; Cancelar reads their values, over which the same change is then saved.
TEST_F(FormBaseTest, AChangeByAnotherUserOfAnyColumnReadRefusesTheSave) {
    const struct {
        const char* campo;
        const char* outroUsuario;
    } casos[] = {
        {"VALOR", "UPDATE TESTE_REGISTRO SET VALOR = 2.5"},
        {"MOMENTO", "UPDATE TESTE_REGISTRO SET MOMENTO = '2013-05-06 10:11:13'"},
        {"HORA", "UPDATE TESTE_REGISTRO SET HORA = '09:00'"},
        {"NOTA", "UPDATE TESTE_REGISTRO SET NOTA = 'outra nota'"},
    };
    // The key-located mode locates a row of a table without a key as the other mode does.
    for (const ModoAtualizacao modo : {ModoAtualizacao::TodosCampos, ModoAtualizacao::SoChave}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.campo);
            SCOPED_TRACE(modo == ModoAtualizacao::SoChave ? "SoChave" : "TodosCampos");
            executa("DELETE FROM TESTE_REGISTRO");
            executa(
                "INSERT INTO TESTE_REGISTRO (NOME, CODIGO, VALOR, MOMENTO, HORA, NOTA) VALUES "
                "('ANA', '1', CAST(0.1 AS DOUBLE PRECISION) + CAST(0.2 AS DOUBLE PRECISION), "
                "'2013-05-06 10:11:12.3456', '08:30:00.1234', 'memo')");
            ap.caixas.clear();
            TFrmTeste j(dm, ap, FamiliaRegistro::Mapeamento, modo);
            j.FormShow();
            const QString campo = QString::fromLatin1(c.campo);
            const QString consulta =
                QStringLiteral("SELECT CODIGO, %1 FROM TESTE_REGISTRO").arg(campo);
            const QStringList lidos = linhas(consulta);
            const Value lido = j.Cds.value(campo);
            j.BtnAlterarClick();
            editaCodigo(j, 0, QStringLiteral("2"));
            executa(c.outroUsuario);
            const QStringList deles = linhas(consulta);
            ASSERT_NE(deles, lidos);

            j.BtnOkClick();
            ASSERT_EQ(ap.caixas.size(), 1);
            EXPECT_TRUE(ap.caixas[0].texto.contains(textoAlteradoPorOutroUsuario()))
                << qPrintable(ap.caixas[0].texto);
            EXPECT_TRUE(j.emEdicao());
            EXPECT_EQ(linhas(consulta), deles);
            EXPECT_FALSE(transacaoAberta());

            j.BtnCancelClick();
            EXPECT_NE(j.Cds.value(campo), lido);
            j.BtnAlterarClick();
            editaCodigo(j, 0, QStringLiteral("2"));
            j.BtnOkClick();
            EXPECT_EQ(ap.caixas.size(), 1);
            EXPECT_FALSE(j.emEdicao());
            EXPECT_EQ(linhas(consulta), QStringList(QStringLiteral("2") + deles.value(0).mid(1)));
        }
    }
}

// Another user writes between the save's reading of the row and its write. The row read is held
// until the save ends: a change of it is refused at once (it does not wait) and the save goes
// through over the values it read. A row added meanwhile that matches the row read is not held:
// the write then meets two rows, which it cannot tell apart, and writes neither.
TEST_F(FormBaseTest, BetweenTheSavesReadingAndItsWriteTheRowReadIsHeld) {
    const struct {
        const char* outroUsuario;
        const char* resultado;  // of the other user's statement
        const char* caixa;      // empty: the save went through
        QStringList linhas;
    } casos[] = {
        {"UPDATE TESTE_REGISTRO SET NOTA = 'outra'", "esperaria", "", {"2|memo"}},
        {"INSERT INTO TESTE_REGISTRO (NOME, CODIGO, NOTA) VALUES ('ANA', '1', 'memo')",
         "gravou",
         "Erro ao Gravar",
         {"1|memo", "1|memo"}},
    };
    struct Desliga {
        ~Desliga() {
            observaComandos({});
            entreComandos({});
        }
    } desliga;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outroUsuario);
        executa("DELETE FROM TESTE_REGISTRO");
        executa("INSERT INTO TESTE_REGISTRO (NOME, CODIGO, NOTA) VALUES ('ANA', '1', 'memo')");
        ap.caixas.clear();
        TFrmTeste j(dm, ap, FamiliaRegistro::Mapeamento);
        j.FormShow();
        j.BtnAlterarClick();
        editaCodigo(j, 0, QStringLiteral("2"));

        bool relida = false;
        std::optional<QString> outroUsuario;
        observaComandos([&](const ExecucaoComando& e) {
            relida = relida || (e.sql.startsWith(QStringLiteral("SELECT")) &&
                                e.sql.contains(QStringLiteral("FROM \"TESTE_REGISTRO\"")));
        });
        entreComandos([&] {
            if (!relida || outroUsuario) {
                return;
            }
            try {
                Transacao t = outra.iniciaTransacaoSemEspera();
                Comando(outra, QString::fromUtf8(c.outroUsuario), &t).executa(&t);
                t.commit();
                outroUsuario = QStringLiteral("gravou");
            } catch (const ErroBanco& erro) {
                outroUsuario = erro.conflitoDeTrava() ? QStringLiteral("esperaria") : erro.texto();
            }
        });
        j.BtnOkClick();
        observaComandos({});
        entreComandos({});
        EXPECT_EQ(outroUsuario.value_or(QString()).toStdString(), c.resultado);
        QStringList caixas;
        for (const Mensagem& m : ap.caixas) {
            caixas << m.texto;
        }
        EXPECT_EQ(caixas.join(u'\n').toStdString(), c.caixa);
        EXPECT_EQ(j.emEdicao(), !caixas.isEmpty());
        EXPECT_EQ(linhas("SELECT CODIGO, NOTA FROM TESTE_REGISTRO"), c.linhas);
        EXPECT_FALSE(transacaoAberta());
    }
}
