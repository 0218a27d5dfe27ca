/*
 * Tests the main window: its caption from the program file and arguments, the side panels around a
 * central band, the status bar, which command buttons are enabled, the generator child window with
 * the Sair flow, and the error log. Each test builds a TDM and an ApresentadorGravador; the window
 * shows its message boxes through that presenter, whose caixas list collects every box and whose
 * respostas list supplies the answers in order. PastaPrograma points the program folder at a
 * temporary folder, so the files a test creates there are the ones the window finds.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

#include "ApresentadorGravador.h"
#include "core/Caminhos.h"
#include "core/Versao.h"
#include "data/Pacote.h"
#include "db/TDM.h"
#include "ui/AguardeVista.h"
#include "ui/main/FrmPrincipalQuintarel.h"
#include "ui/run/RelatorioBandas.h"

using namespace tceto;

namespace {

// Points the executable's folder at a fresh temporary folder for one test.
class PastaPrograma {
  public:
    // Every PastaPrograma sets the program folder on construction, so two alive at once would
    // leave only the newer one in effect.
    PastaPrograma() { definePastaExecutavel(pasta_.path()); }
    // Clears the program folder so later tests do not read files from a temporary folder that is
    // about to be deleted.
    ~PastaPrograma() { definePastaExecutavel({}); }
    QString arquivo(const QString& nome) const { return pasta_.filePath(nome); }
    // Creates an empty file; the default invalid QDateTime leaves its modification time as the
    // system sets it. A failed ASSERT here returns only from this helper, not from the test.
    void cria(const QString& nome, const QDateTime& alterado = {}) const {
        QFile f(arquivo(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (alterado.isValid()) {
            ASSERT_TRUE(f.setFileTime(alterado, QFileDevice::FileModificationTime));
        }
    }

  private:
    QTemporaryDir pasta_;
};

// Program name alone, so no debug switch is present.
const QStringList kArgs = {QStringLiteral("Quintarel")};

}  // namespace

TEST(FrmPrincipal, CaptionTellsUpdateDateVersionAndDebugSwitch) {
    const QString versao = VersaoExe();
    const QString prefixo = QStringLiteral("ZORV 8.0 - MÓDULO TCE-TO - Atualizado dia ");
    {
        PastaPrograma pasta;
        // With no program file in the folder, the caption falls back to the bare form name.
        EXPECT_EQ(legendaPrincipal(kArgs), QStringLiteral("FrmPrincipalQuintarel"));
        EXPECT_EQ(legendaPrincipal({"Quintarel", "x", "design"}),
                  QStringLiteral("FrmPrincipalQuintarel (Debug)"));
        // Only the exact lower-case word, and only as the second argument.
        EXPECT_EQ(legendaPrincipal({"Quintarel", "x", "Design"}),
                  QStringLiteral("FrmPrincipalQuintarel"));
        EXPECT_EQ(legendaPrincipal({"Quintarel", "design"}),
                  QStringLiteral("FrmPrincipalQuintarel"));
    }
    {
        PastaPrograma pasta;
        // A file named quintarel.exe gives the prefix plus its modification time as dd/MM/yyyy
        // hh:mm:ss, then the version.
        pasta.cria(QStringLiteral("quintarel.exe"), QDateTime(QDate(2013, 3, 5), QTime(14, 7, 9)));
        EXPECT_EQ(legendaPrincipal(kArgs),
                  prefixo + QStringLiteral("05/03/2013 14:07:09 - Versão: ") + versao);
        EXPECT_EQ(legendaPrincipal({"Quintarel", "x", "design"}),
                  prefixo + QStringLiteral("05/03/2013 14:07:09 - Versão: ") + versao +
                      QStringLiteral(" (Debug)"));
    }
    {
        PastaPrograma pasta;
        // A file named just Quintarel is found too; at midnight the time part is dropped, so the
        // caption reads "31/12/2014" with no "00:00:00".
        pasta.cria(QStringLiteral("Quintarel"), QDateTime(QDate(2014, 12, 31), QTime(0, 0)));
        EXPECT_EQ(legendaPrincipal(kArgs),
                  prefixo + QStringLiteral("31/12/2014 - Versão: ") + versao);
    }
}

TEST(FrmPrincipal, SidePanelsKeepACentralBandOf1024Pixels) {
    // Each panel takes half of the width beyond 1024, rounded up: 1920 gives 896/2 = 448, 1025
    // gives 1/2 rounded to 1, and 1027 gives 3/2 rounded to 2. Widths of 1024 or less leave no
    // room, so the result is 0.
    const std::pair<int, int> casos[] = {{1920, 448}, {1025, 1}, {1027, 2},
                                         {1024, 0},   {1023, 0}, {800, 0}};
    for (const auto& [janela, lado] : casos) {
        EXPECT_EQ(larguraPaineisLaterais(janela), lado) << janela;
    }
    test::ApresentadorGravador apresentador;
    TDM dm;
    TFrmPrincipalQuintarel janela(dm, apresentador, kArgs);
    janela.resize(1600, 900);
    janela.show();
    // The panels follow the frame width, which includes the window decorations, not the client
    // width.
    EXPECT_EQ(janela.larguraLaterais(), larguraPaineisLaterais(janela.frameGeometry().width()));
    EXPECT_EQ(janela.textoVersao(), QStringLiteral("Vrs: ") + VersaoExe());
}

// The status bar's first panel shows its whole text before the text scrolls away.
TEST(FrmPrincipal, TheCourtsNameFitsItsStatusPanel) {
    test::ApresentadorGravador apresentador;
    TDM dm;
    TFrmPrincipalQuintarel janela(dm, apresentador, kArgs);
    janela.resize(1280, 720);
    janela.show();
    // The status panel is looked up by object name, so renaming it breaks this test.
    auto* letreiro = janela.findChild<QWidget*>(QStringLiteral("RzMarqueeStatus1"));
    ASSERT_NE(letreiro, nullptr);
    EXPECT_GE(letreiro->width(), letreiro->fontMetrics().horizontalAdvance(
                                     QStringLiteral("Tribunal de Contas do Estado do Tocantins")));
    // The screenshot goes to TCETO_BUILD_DIR, or to the current folder when that variable is
    // unset.
    const QString pasta = qEnvironmentVariable("TCETO_BUILD_DIR", QDir::currentPath());
    EXPECT_TRUE(janela.statusBar()->grab().save(pasta + QStringLiteral("/principal-status.png")));
}

TEST(FrmPrincipal, CommandsWithoutTheirWindowStayDisabled) {
    test::ApresentadorGravador apresentador;
    TDM dm;
    TFrmPrincipalQuintarel janela(dm, apresentador, kArgs);
    const std::pair<ComandoPrincipal, const char*> comandos[] = {
        {ComandoPrincipal::GeradorXml, "Gerador XML"},
        {ComandoPrincipal::LogDeErros, "Log de Erros"},
        {ComandoPrincipal::PublicacaoRgfRreo, "Publ. RGF/RREO"},
        {ComandoPrincipal::OrgaoUnidadeReceitas, "Org/Unid. Receitas"},
        {ComandoPrincipal::TipoUnidadeOrcamentaria, "Tipo Unid.Orçam."},
        {ComandoPrincipal::TipoContaBancaria, "Tipo Conta Banc."},
        {ComandoPrincipal::TipoFichaExtra, "Tipo Ficha Extra"},
        {ComandoPrincipal::CadastroVinculo, "Cad. Vinculo"},
        {ComandoPrincipal::VinculoTce, "Vinculo TCE/TO"},
        {ComandoPrincipal::ReceitasDeducao, "Receitas Deduç."},
        {ComandoPrincipal::Sair, "Sair"}};
    for (const auto& [comando, legenda] : comandos) {
        QAbstractButton* b = janela.botao(comando);
        ASSERT_NE(b, nullptr) << legenda;
        EXPECT_EQ(b->text(), QString::fromUtf8(legenda));
        // Only Log de Erros and Sair work without a registered window; every other command waits
        // for defineJanelaModal.
        const bool sempre =
            comando == ComandoPrincipal::LogDeErros || comando == ComandoPrincipal::Sair;
        EXPECT_EQ(b->isEnabled(), sempre) << legenda;
    }

    // A plugged-in register window is created, shown modally and freed.
    QPointer<QDialog> aberta;
    // The zero-delay timer rejects the dialog once its modal loop starts, so click() returns. A
    // null QPointer afterwards shows the window deleted the dialog after it closed.
    janela.defineJanelaModal(ComandoPrincipal::TipoContaBancaria, [&](QWidget* dono) {
        auto* dialogo = new QDialog(dono);
        QTimer::singleShot(0, dialogo, &QDialog::reject);
        aberta = dialogo;
        return dialogo;
    });
    QAbstractButton* contas = janela.botao(ComandoPrincipal::TipoContaBancaria);
    ASSERT_TRUE(contas->isEnabled());
    contas->click();
    EXPECT_TRUE(aberta.isNull());
    EXPECT_TRUE(apresentador.caixas.isEmpty());

    // During a run no register can be opened (they share the run's transaction slot); those
    // without a window stay disabled afterwards.
    janela.defineExecucaoEmAndamento(true);
    EXPECT_FALSE(contas->isEnabled());
    // A factory registered during a run does not enable its button until the run ends.
    janela.defineJanelaModal(ComandoPrincipal::VinculoTce,
                             [](QWidget* dono) { return new QDialog(dono); });
    EXPECT_FALSE(janela.botao(ComandoPrincipal::VinculoTce)->isEnabled());
    janela.defineExecucaoEmAndamento(false);
    EXPECT_TRUE(contas->isEnabled());
    EXPECT_TRUE(janela.botao(ComandoPrincipal::VinculoTce)->isEnabled());
    // Ending the run re-enables only commands that have a window; ReceitasDeducao never got one.
    EXPECT_FALSE(janela.botao(ComandoPrincipal::ReceitasDeducao)->isEnabled());

    // An error while a window opens is reported, not thrown into the event loop.
    janela.defineJanelaModal(ComandoPrincipal::TipoFichaExtra, [](QWidget*) -> QDialog* {
        throw std::runtime_error("Tabela EXTRA não encontrada");
    });
    janela.botao(ComandoPrincipal::TipoFichaExtra)->click();
    ASSERT_EQ(apresentador.caixas.size(), 1);
    EXPECT_EQ(apresentador.caixas[0], mensagemErro(QStringLiteral("Tabela EXTRA não encontrada"),
                                                   QStringLiteral("TCE-TO")));
}

TEST(FrmPrincipal, GeneratorIsTheOnlyChildAndSairClosesItBeforeAsking) {
    test::ApresentadorGravador apresentador;
    TDM dm;
    TFrmPrincipalQuintarel janela(dm, apresentador, kArgs);
    int encerrou = 0;
    // Counts calls to the shutdown callback, which runs only after a Sim answer.
    janela.defineEncerramento([&] { ++encerrou; });
    QList<QPointer<QWidget>> criadas;
    janela.defineGerador([&] {
        // The wait window is up while the generator window is being built.
        EXPECT_NE(frmAguardeVista(), nullptr);
        auto* w = new QWidget;
        criadas.append(w);
        return w;
    });
    janela.show();
    ASSERT_TRUE(janela.painelCentralVisivel());

    // The second click builds a fresh generator and frees the first, so exactly one maximised MDI
    // subwindow remains. The central panel hides while it is open, and the wait window is gone
    // afterwards.
    janela.botao(ComandoPrincipal::GeradorXml)->click();
    janela.botao(ComandoPrincipal::GeradorXml)->click();
    ASSERT_EQ(criadas.size(), 2);
    EXPECT_TRUE(criadas[0].isNull());
    ASSERT_FALSE(criadas[1].isNull());
    ASSERT_EQ(janela.areaMdi()->subWindowList().size(), 1);
    EXPECT_TRUE(janela.areaMdi()->subWindowList().first()->isMaximized());
    EXPECT_FALSE(janela.painelCentralVisivel());
    EXPECT_EQ(frmAguardeVista(), nullptr);

    const Mensagem pergunta{QStringLiteral("Deseja Finalizar o Módulo TCE-TO?"),
                            QStringLiteral("Atenção"), IconeMensagem::Nenhum, DonoMensagem::Nenhum,
                            BotoesMensagem::SimNao};
    // With the generator open, Sair only closes it and restores the central panel, asking nothing.
    janela.botao(ComandoPrincipal::Sair)->click();
    EXPECT_TRUE(criadas[1].isNull());
    EXPECT_TRUE(apresentador.caixas.isEmpty());
    EXPECT_TRUE(janela.painelCentralVisivel());

    // Answers are consumed in order: Nao keeps the program running, then Sim calls the shutdown
    // callback once.
    apresentador.respostas = {RespostaMensagem::Nao, RespostaMensagem::Sim};
    janela.botao(ComandoPrincipal::Sair)->click();
    EXPECT_EQ(encerrou, 0);
    janela.botao(ComandoPrincipal::Sair)->click();
    EXPECT_EQ(encerrou, 1);
    EXPECT_EQ(apresentador.caixas, (QList{pergunta, pergunta}));
}

TEST(FrmPrincipal, LogDeErrosReloadsTheFileBesideTheProgramOrSaysThereIsNone) {
    PastaPrograma pasta;
    test::ApresentadorGravador apresentador;
    TDM dm;
    TFrmPrincipalQuintarel janela(dm, apresentador, kArgs);
    QStringList impressos;
    janela.defineExibicaoLog([&](const FonteRelatorio& log) {
        for (qsizetype r = 0; r < log.registros(); ++r) {
            impressos << log.valor(r, QStringLiteral("ARQUIVO")) + '|' +
                             log.valor(r, QStringLiteral("TIPOERRO")) + '|' +
                             log.valor(r, QStringLiteral("PROBLEMA")) + '|' +
                             log.valor(r, QStringLiteral("CORRECAO"));
        }
    });

    // With no log file beside the program, an information box reports that there is nothing to
    // show.
    janela.botao(ComandoPrincipal::LogDeErros)->click();
    const Mensagem semLog =
        mensagemInformacao(QStringLiteral("Não há registros de Log!"), QStringLiteral("Atenção"));
    EXPECT_EQ(apresentador.caixas, QList{semLog});
    EXPECT_TRUE(impressos.isEmpty());

    // Values are set by position, so the first four fields of camposCdsLog must be ARQUIVO,
    // TIPOERRO, PROBLEMA and CORRECAO, as the printed strings expect.
    MemTable log(TDM::camposCdsLog());
    for (const QStringList& linha :
         {QStringList{"Orgao.xml", "Indicativo", "Órgão sem nome", "Preencha o nome"},
          QStringList{"Empenho.xml", "Impeditivo", "Ficha 12 sem vínculo", "Vincule"}}) {
        log.append();
        for (int i = 0; i < linha.size(); ++i) {
            log.setValue(i, linha[i]);
        }
        log.post();
    }
    // The window reads the log from log_tceal.xml in the program folder.
    gravaPacote(log, pasta.arquivo(QStringLiteral("log_tceal.xml")));
    janela.botao(ComandoPrincipal::LogDeErros)->click();
    EXPECT_EQ(impressos, (QStringList{"Orgao.xml|Indicativo|Órgão sem nome|Preencha o nome",
                                      "Empenho.xml|Impeditivo|Ficha 12 sem vínculo|Vincule"}));
    // The data module keeps the log it loaded.
    EXPECT_EQ(dm.CdsLog.rowCount(), 2);
    // A successful load adds no box, so the count stays at the earlier single "no log" message.
    EXPECT_EQ(apresentador.caixas.size(), 1);

    // A damaged file is reported and the program goes on.
    QFile danificado(pasta.arquivo(QStringLiteral("log_tceal.xml")));
    ASSERT_TRUE(danificado.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Truncated XML that cannot be parsed as a packet.
    danificado.write("<DATAPACKET><METADATA>");
    danificado.close();
    janela.botao(ComandoPrincipal::LogDeErros)->click();
    ASSERT_EQ(apresentador.caixas.size(), 2);
    EXPECT_EQ(apresentador.caixas[1].titulo, QStringLiteral("TCE-TO"));
    // The parse failure surfaces as an error-icon box, and the click returns normally.
    EXPECT_EQ(apresentador.caixas[1].icone, IconeMensagem::Erro);
}
