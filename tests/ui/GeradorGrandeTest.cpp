#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>

#include "core/Caminhos.h"
#include "db/Comando.h"
#include "db/TDM.h"
#include "generator/FrameworkLayouts.h"
#include "support/TestDatabase.h"
#include "ui/AguardeVista.h"
#include "ui/run/Gerador.h"
#include "ui/run/RelLog.h"

using namespace tceto;

namespace {

// Large enough for a run of a few seconds: some twelve thousand journal rows.
constexpr const char* kFator = "0.01";

// The large data set, made once per test process.
const QString& bancoGrande() {
    static const QString banco = [] {
        const QString arquivo = test::pastaTemporaria() + QStringLiteral("/grande.fdb");
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        make.start(QStringLiteral("bash"), {QStringLiteral(TCETO_SOURCE_DIR "/db/make-large"),
                                            QString::fromLatin1(kFator), arquivo});
        if (!make.waitForFinished(600000) || make.exitCode() != 0) {
            throw std::runtime_error("db/make-large failed: " + make.readAll().toStdString());
        }
        return arquivo;
    }();
    return banco;
}

class Respostas : public ApresentadorMensagens {
  public:
    RespostaMensagem mostra(const Mensagem& m) override {
        textos << m.titulo + QStringLiteral(": ") + m.texto;
        return m.botoes == BotoesMensagem::SimNao ? RespostaMensagem::Sim : RespostaMensagem::Ok;
    }
    QStringList textos;
};

// The gaps between the event loop's turns while the window runs: a timer that fires at every
// turn notes the time since the one before. Apart, the longest stretch outside the wait windows,
// which tell the user that a statement may take long: from a turn or a window's close to a turn
// or a window's opening.
class Tiques {
  public:
    explicit Tiques(std::function<void()> aCada = {}) : aCada_(std::move(aCada)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 agora = relogio_.nsecsElapsed();
            maiorMs = std::max(maiorMs, double(agora - ultimo_) / 1e6);
            anotaFora();
            ultimo_ = agora;
            if (aCada_) {
                aCada_();
            }
        });
        relogio_.start();
        timer_.start();
    }

    void aguardeAberto(bool aberto) {
        if (aberto) {
            anotaFora();
        } else {
            foraDesde_ = relogio_.nsecsElapsed();
        }
        aberto_ = aberto;
    }

    double maiorMs = 0;
    double maiorForaMs = 0;

  private:
    void anotaFora() {
        if (!aberto_) {
            const qint64 agora = relogio_.nsecsElapsed();
            maiorForaMs =
                std::max(maiorForaMs, double(agora - std::max(ultimo_, foraDesde_)) / 1e6);
        }
    }

    std::function<void()> aCada_;
    QTimer timer_;
    QElapsedTimer relogio_;
    qint64 ultimo_ = 0;
    qint64 foraDesde_ = 0;
    bool aberto_ = false;
};

// The generator window, telling the ticks when its wait windows open and close.
class JanelaMedida : public TFrmGerador {
  public:
    using TFrmGerador::TFrmGerador;
    Tiques* tiques = nullptr;

  protected:
    void abreAguarde(const QString& legenda, std::optional<int> passos) override {
        if (tiques) {
            tiques->aguardeAberto(true);
        }
        TFrmGerador::abreAguarde(legenda, passos);
    }
    void fechaAguarde() override {
        TFrmGerador::fechaAguarde();
        if (tiques) {
            tiques->aguardeAberto(false);
        }
    }
};

// A third bimester over the large data set through the generator window: the window handles
// its events all along (the figure the benchmark prints is the one to watch; the bound here only
// catches work that holds the window for seconds), and a Cancel clicked while the journal is
// renumbered stops the numbering after the batch in hand: part of the period keeps no number,
// but no entry is numbered in part.
TEST(GeradorGrande, KeepsHandlingEventsThroughARunAndStopsTheNumberingOnACancel) {
    test::InstalacaoTeste inst = test::criaInstalacaoTeste(true);
    ASSERT_TRUE(QFile::remove(inst.banco));
    ASSERT_TRUE(QFile::copy(bancoGrande(), inst.banco));
    QFile(inst.banco).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    definePastaExecutavel(inst.raiz);
    QTemporaryDir saida;
    TDM dm;
    dm.conecta();
    const auto um = [&dm](const QString& sql) {
        Comando c(dm.conexaoAberta(), sql);
        Cursor cursor = c.abre();
        return cursor.proximo() ? cursor.inteiro(0).value_or(-1) : -1;
    };
    const qint64 entidade = um(QStringLiteral("SELECT EMPRESA FROM CADCLI"));

    Respostas respostas;
    ModuloLayouts layouts;
    JanelaMedida janela(dm, layouts, respostas);
    // The problem report a large set always has would open its preview and wait for the user.
    int relatorios = 0;
    janela.defineExibicaoRelatorio(
        [&relatorios](const DefinicaoRelatorio&, const FonteRelatorio&) { ++relatorios; });
    janela.show();
    janela.EdtLocal()->setText(saida.path());
    janela.CbRef()->setCurrentIndex(3);
    const int linhaEntidade = janela.CbEnt()->findData(QVariant::fromValue(entidade));
    ASSERT_GE(linhaEntidade, 0);
    janela.CbEnt()->setCurrentIndex(linhaEntidade);

    {
        Tiques tiques;
        janela.tiques = &tiques;
        janela.botaoGerar()->click();
        janela.tiques = nullptr;
        std::cout << "[ figura   ] maior intervalo sem eventos: " << tiques.maiorMs
                  << " ms; fora das janelas de espera: " << tiques.maiorForaMs << " ms"
                  << std::endl;
        ASSERT_FALSE(respostas.textos.isEmpty());
        EXPECT_TRUE(respostas.textos.last().contains(QStringLiteral("Arquivos gerados")))
            << respostas.textos.last().toStdString();
        EXPECT_LT(tiques.maiorForaMs, 2000.0);
    }

    const QString numerados = QStringLiteral(
        "SELECT COUNT(*) FROM CONDIA_TCE WHERE DATAE >= '2013-05-01' AND DATAE < '2013-07-01' "
        "AND SEQ_SAGRES IS NOT NULL");
    const int numeradosNaGeracao = um(numerados);
    ASSERT_GT(numeradosNaGeracao, 1000);

    int posicaoNoCancelamento = -1;
    QElapsedTimer desdeOCancelamento;
    Tiques tiques([&] {
        TfrmAguardeVista* aguarde = frmAguardeVista();
        QProgressBar* barra = aguarde ? aguarde->findChild<QProgressBar*>() : nullptr;
        if (posicaoNoCancelamento < 0 && barra && aguarde->modoProgresso() &&
            barra->value() >= 500) {
            posicaoNoCancelamento = barra->value();
            desdeOCancelamento.start();
            janela.botaoCancelar()->click();
        }
    });
    respostas.textos.clear();
    janela.botaoGerar()->click();
    ASSERT_GE(posicaoNoCancelamento, 500) << "the renumbering never showed its bar";
    std::cout << "[ figura   ] do cancelamento ao fim da geração: "
              << double(desdeOCancelamento.nsecsElapsed()) / 1e6 << " ms" << std::endl;
    EXPECT_EQ(respostas.textos, QStringList{QStringLiteral("Atenção: Geração dos Arquivos!")});
    EXPECT_LT(posicaoNoCancelamento, numeradosNaGeracao) << "the cancel came after the numbering";
    // The clearing emptied the period; the numbering stopped short of its last row, at the end
    // of an entry.
    EXPECT_GE(um(numerados), posicaoNoCancelamento);
    EXPECT_LT(um(numerados), numeradosNaGeracao);
    EXPECT_EQ(
        um(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT 1 AS X FROM CONDIA_TCE A JOIN CONPLA_TCE P ON P.BALCO "
            "= A.BALCO WHERE A.DATAE >= '2013-05-01' AND A.DATAE < '2013-07-01' GROUP BY "
            "CASE WHEN A.IE < 4 THEN 1 WHEN A.IE < 32 THEN 2 WHEN A.IE >= 32 THEN 3 END, "
            "A.DATAE, A.EVENTO, A.CHAVE HAVING COUNT(A.SEQ_SAGRES) > 0 AND "
            "COUNT(A.SEQ_SAGRES) < COUNT(*))")),
        0);
    EXPECT_FALSE(QFile::exists(saida.filePath(QStringLiteral("BIM032013/MovimentoContabil.xml"))));
    EXPECT_TRUE(janela.botaoGerar()->isEnabled());
    definePastaExecutavel(QString());
}

}  // namespace
