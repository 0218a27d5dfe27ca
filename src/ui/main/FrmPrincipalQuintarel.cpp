/*
 * Builds and runs the program's main window: a title band with the exit button, a command bar in
 * groups, a central stack that switches between a plain panel and an MDI area, and a status bar
 * with a scrolling text and the version, year and client panes. criaComando records each command's
 * button in botoes_ and sends each click through protege. The generator and the register commands
 * stay disabled until defineGerador or defineJanelaModal gives them a factory. FormShow connects
 * to the database and reads the year and the client, and defineExecucaoEmAndamento locks the
 * commands, the exit and the window's closing while a run is in progress. atualizaPainelCentral
 * picks the stack's page whenever MDI children are activated or destroyed.
 */
#include "ui/main/FrmPrincipalQuintarel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "core/Caminhos.h"
#include "core/Versao.h"
#include "data/Pacote.h"
#include "data/Value.h"
#include "db/TDM.h"
#include "ui/AguardeVista.h"
#include "ui/run/Gerador.h"
#include "ui/run/RelLog.h"
#include "ui/run/RelatorioBandas.h"

namespace tceto {

namespace {

// Also the object name that the style sheet's #FrmPrincipalQuintarel selector matches, and the
// caption when no program file is found.
const QString kLegendaProjeto = QStringLiteral("FrmPrincipalQuintarel");
// Read from the executable's folder by LogDeErros.
const QString kArquivoLog = QStringLiteral("LOG_TCEAL.XML");
// The width left to the central band; the two side panels share whatever width remains.
constexpr int kFaixaCentral = 1024;

// The log's field names, taken from the data module's own definition, are passed to lePacote.
QStringList camposLog() {
    QStringList nomes;
    for (const FieldDef& campo : TDM::camposCdsLog()) {
        nomes << campo.name;
    }
    return nomes;
}

// The status bar's scrolling text.
class Letreiro : public QWidget {
  public:
    Letreiro(const QString& texto, QWidget* pai) : QWidget(pai), texto_(texto) {
        setObjectName(QStringLiteral("RzMarqueeStatus1"));
        QFont fonte(QStringLiteral("Verdana"));
        fonte.setPixelSize(11);
        setFont(fonte);
        // The whole text fits while it stands still, before it scrolls.
        setFixedWidth(std::max(159, fontMetrics().horizontalAdvance(texto_) + 8));
        // The text starts in full view and then scrolls to the left.
        deslocamento_ = width();
        auto* relogio = new QTimer(this);
        connect(relogio, &QTimer::timeout, this, [this] {
            const int largura = fontMetrics().horizontalAdvance(texto_);
            // One pixel per 50 ms tick, wrapping at the text width plus the widget width. With
            // text 200 wide and the widget 208 wide, the offset starts at 208 (text at x 0),
            // reaches 407 (x -199) and wraps to 0 (x 208), so the text comes in again from the
            // right.
            deslocamento_ = (deslocamento_ + 1) % (largura + width());
            update();
        });
        relogio->start(50);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter pintor(this);
        // x = width - offset puts the text's left edge at the widget's right edge when the offset
        // is 0.
        pintor.drawText(rect().translated(width() - deslocamento_, 0),
                        Qt::AlignLeft | Qt::AlignVCenter, texto_);
    }

  private:
    QString texto_;
    int deslocamento_ = 0;
};

QWidget* painel(const QString& nome, QWidget* pai) {
    auto* p = new QWidget(pai);
    p->setObjectName(nome);
    return p;
}

QLabel* painelStatus(const QString& nome, int largura, QWidget* pai) {
    auto* rotulo = new QLabel(pai);
    rotulo->setObjectName(nome);
    // Fixed widths; the constructor then relaxes the client pane.
    rotulo->setFixedWidth(largura);
    return rotulo;
}

// The program's own file, beside which the settings live: its Windows name in any letter case,
// or its name on this platform.
QString arquivoDoPrograma() {
    // The Windows name is tried first; when neither file exists the result is empty, and the
    // caption keeps the project name.
    for (const QString& nome : {QStringLiteral("Quintarel.EXE"), QStringLiteral("Quintarel")}) {
        const QString caminho = caminhoNativo(pastaExecutavel() + nome);
        if (QFileInfo(caminho).isFile()) {
            return caminho;
        }
    }
    return {};
}

}  // namespace

bool chaveDesign(const QStringList& argumentos) {
    // The program's name comes first: the switch is the second argument after it.
    return argumentos.value(2) == QStringLiteral("design");
}

// The project name when the program file is missing, otherwise a text with the file's modification
// time and the version; " (Debug)" is added in either case in design mode.
QString legendaPrincipal(const QStringList& argumentos) {
    QString legenda = kLegendaProjeto;
    if (const QString arquivo = arquivoDoPrograma(); !arquivo.isEmpty()) {
        // Whole seconds: the time disappears from the text only at midnight exactly.
        QDateTime alterado = QFileInfo(arquivo).lastModified();
        const QTime hora = alterado.time();
        alterado.setTime(QTime(hora.hour(), hora.minute(), hora.second()));
        legenda = QStringLiteral("ZORV 8.0 - MÓDULO TCE-TO - Atualizado dia ") +
                  textoDataHora(alterado) + QStringLiteral(" - Versão: ") + VersaoExe();
    }
    if (chaveDesign(argumentos)) {
        legenda += QStringLiteral(" (Debug)");
    }
    return legenda;
}

int larguraPaineisLaterais(int larguraJanela) {
    // Width 1280 gives (1280 - 1024) / 2 = 128; width 1025 gives 0.5, which lround takes to 1;
    // width 800 gives -112, clamped to 0.
    const long lado = std::lround((larguraJanela - kFaixaCentral) / 2.0);
    return static_cast<int>(std::max(0L, lado));
}

TFrmPrincipalQuintarel::TFrmPrincipalQuintarel(TDM& dm, ApresentadorMensagens& apresentador,
                                               const QStringList& argumentos, QWidget* pai)
    : QMainWindow(pai), dm_(dm), apresentador_(apresentador) {
    setObjectName(kLegendaProjeto);
    // The program's dates are written day first everywhere; Qt's own widgets follow suit.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    setFont(fonte);
    // The selectors match the object names set below, so renaming a widget drops its style.
    setStyleSheet(QStringLiteral(
        "#FrmPrincipalQuintarel, #PLeft, #PCenter, #PRight { background: #ECE9D8; }"
        "#RzPanel1 { background: black; }"
        "#Image7 { color: white; font-size: 22px; font-weight: bold; padding-left: 16px; }"
        "#SpeedButton1 { color: white; font-family: Tahoma; font-size: 12px; font-weight: bold;"
        "  border: none; }"
        "#RzGroupBar1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #007F7F,"
        "  stop:1 black); }"
        "#RzGroupBar1 QLabel { color: black; font-family: Tahoma; font-size: 11px;"
        "  font-weight: bold; background: #4C9F9F; padding: 3px; }"
        "#RzGroupBar1 QToolButton { color: white; font-family: 'Segoe UI'; font-size: 12px;"
        "  border: none; text-align: left; }"
        "#RzGroupBar1 QToolButton:hover { background: rgba(255, 255, 255, 40); }"
        "#RzGroupBar1 QToolButton:disabled { color: #8FB8B8; }"
        "#SpublRgfRreo { font-family: Tahoma; font-size: 13px; }"));

    auto* central = new QWidget(this);
    auto* vertical = new QVBoxLayout(central);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);

    QWidget* titulo = painel(QStringLiteral("RzPanel1"), central);
    // A plain QWidget paints a style-sheet background only with this attribute set.
    titulo->setAttribute(Qt::WA_StyledBackground);
    titulo->setFixedHeight(71);
    auto* faixa = new QHBoxLayout(titulo);
    faixa->setContentsMargins(0, 0, 4, 0);
    auto* banner = new QLabel(QStringLiteral("TCE-TO  ·  Prestação de Contas"), titulo);
    banner->setObjectName(QStringLiteral("Image7"));
    faixa->addWidget(banner, 1);
    // Created through criaComando, so it is in botoes_ and, like the log button, starts enabled.
    QToolButton* sair = criaComando(ComandoPrincipal::Sair, QStringLiteral("Sair"), titulo);
    sair->setObjectName(QStringLiteral("SpeedButton1"));
    sair->setFixedSize(43, 60);
    faixa->addWidget(sair, 0, Qt::AlignRight | Qt::AlignTop);
    vertical->addWidget(titulo);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    QWidget* barra = painel(QStringLiteral("RzGroupBar1"), central);
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setFixedWidth(151);
    auto* grupos = new QVBoxLayout(barra);
    grupos->setContentsMargins(3, 5, 3, 5);
    grupos->setSpacing(2);
    const auto grupo = [&](const QString& nome, const QString& legenda) {
        auto* rotulo = new QLabel(legenda, barra);
        rotulo->setObjectName(nome);
        grupos->addWidget(rotulo);
    };
    // Each button is recorded in botoes_ under its command, which the enabling code later looks
    // up.
    const auto comando = [&](ComandoPrincipal c, const QString& nome, const QString& legenda) {
        QToolButton* b = criaComando(c, legenda, barra);
        b->setObjectName(nome);
        b->setFixedSize(145, 40);
        grupos->addWidget(b);
    };
    grupo(QStringLiteral("RzGroup1"), QStringLiteral("Geração"));
    comando(ComandoPrincipal::GeradorXml, QStringLiteral("SpeedButton3"),
            QStringLiteral("Gerador XML"));
    comando(ComandoPrincipal::LogDeErros, QStringLiteral("SpeedButton7"),
            QStringLiteral("Log de Erros"));
    comando(ComandoPrincipal::PublicacaoRgfRreo, QStringLiteral("SpeedButton9"),
            QStringLiteral("Publ. RGF/RREO"));
    grupos->addSpacing(8);
    grupo(QStringLiteral("RzGroup2"), QStringLiteral("Parâmetros"));
    comando(ComandoPrincipal::OrgaoUnidadeReceitas, QStringLiteral("spOrgao"),
            QStringLiteral("Org/Unid. Receitas"));
    comando(ComandoPrincipal::TipoUnidadeOrcamentaria, QStringLiteral("spUnidadeOrc"),
            QStringLiteral("Tipo Unid.Orçam."));
    comando(ComandoPrincipal::TipoContaBancaria, QStringLiteral("spContas"),
            QStringLiteral("Tipo Conta Banc."));
    comando(ComandoPrincipal::TipoFichaExtra, QStringLiteral("spExtra"),
            QStringLiteral("Tipo Ficha Extra"));
    comando(ComandoPrincipal::CadastroVinculo, QStringLiteral("spCadVinculo"),
            QStringLiteral("Cad. Vinculo"));
    comando(ComandoPrincipal::VinculoTce, QStringLiteral("spVinculoTCE"),
            QStringLiteral("Vinculo TCE/TO"));
    comando(ComandoPrincipal::ReceitasDeducao, QStringLiteral("spDeducao"),
            QStringLiteral("Receitas Deduç."));
    grupos->addStretch(1);
    corpo->addWidget(barra);

    pLeft_ = painel(QStringLiteral("PLeft"), central);
    pRight_ = painel(QStringLiteral("PRight"), central);
    pCenter_ = painel(QStringLiteral("PCenter"), central);
    for (QWidget* p : {pLeft_, pRight_, pCenter_}) {
        p->setAttribute(Qt::WA_StyledBackground);
    }
    // Starting width only; resizeEvent replaces it with the computed side width.
    pLeft_->setFixedWidth(9);
    pRight_->setFixedWidth(9);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("AreaMdi"));
    // The stack shows pCenter_ while no MDI child is visible, and mdi_ otherwise.
    centro_ = new QStackedWidget(central);
    centro_->addWidget(pCenter_);
    centro_->addWidget(mdi_);
    corpo->addWidget(pLeft_);
    corpo->addWidget(centro_, 1);
    corpo->addWidget(pRight_);
    vertical->addLayout(corpo, 1);
    setCentralWidget(central);
    connect(mdi_, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow*) { atualizaPainelCentral(); });

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("RzStatusBar1"));
    status->setSizeGripEnabled(false);
    status->setFixedHeight(19);
    status->addWidget(
        new Letreiro(QStringLiteral("Tribunal de Contas do Estado do Tocantins"), status));
    vrs_ = painelStatus(QStringLiteral("VRS"), 121, status);
    exerc_ = painelStatus(QStringLiteral("Exerc"), 89, status);
    scliente_ = painelStatus(QStringLiteral("Scliente"), 456, status);
    // On a screen too narrow for every pane (800 pixels) the client's pane gives up its spare
    // width rather than leave the window.
    scliente_->setMinimumWidth(0);
    scliente_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (QLabel* pane : {vrs_, exerc_, scliente_}) {
        status->addWidget(pane);
    }

    setWindowTitle(legendaPrincipal(argumentos));
    vrs_->setText(QStringLiteral("Vrs: ") + VersaoExe());

    // Defaults for showing the log and ending the program; defineExibicaoLog and
    // defineEncerramento replace them.
    exibeLog_ = [this](const FonteRelatorio& log) { imprimeRelLog(log, this); };
    encerra_ = [] { QCoreApplication::quit(); };
}

TFrmPrincipalQuintarel::~TFrmPrincipalQuintarel() {
    // The children's destroyed signals would reach this window after its own members are gone
    // (the program ends with the generator open): free them while the window is still whole.
    const auto filhas = mdi_->subWindowList();
    for (QMdiSubWindow* sub : filhas) {
        // Disconnected first, so that the destroyed handler set in ABRE does not call
        // atualizaPainelCentral during the delete.
        disconnect(sub, nullptr, this, nullptr);
        delete sub;
    }
}

QToolButton* TFrmPrincipalQuintarel::criaComando(ComandoPrincipal comando, const QString& legenda,
                                                 QWidget* grupo) {
    auto* b = new QToolButton(grupo);
    b->setText(legenda);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setCursor(Qt::PointingHandCursor);
    // A second button for the same command would replace the entry in the map.
    botoes_.insert(comando, b);
    switch (comando) {
        case ComandoPrincipal::LogDeErros:
            connect(b, &QToolButton::clicked, this, [this] { protege([this] { LogDeErros(); }); });
            break;
        case ComandoPrincipal::Sair:
            connect(b, &QToolButton::clicked, this, [this] { protege([this] { Sair(); }); });
            break;
        case ComandoPrincipal::GeradorXml:
            // Stays disabled until defineGerador gives a non-empty factory; the click checks
            // gerador_ again before opening.
            b->setEnabled(false);
            connect(b, &QToolButton::clicked, this, [this] {
                protege([this] {
                    if (gerador_) {
                        ABRE(gerador_);
                    }
                });
            });
            break;
        default:
            b->setEnabled(false);
            connect(b, &QToolButton::clicked, this,
                    [this, comando] { protege([this, comando] { abreModal(comando); }); });
            break;
    }
    return b;
}

void TFrmPrincipalQuintarel::protege(const std::function<void()>& acao) {
    // An error that escapes a command is reported like any unhandled error, and the program
    // carries on: Qt's event loop must never see an exception.
    try {
        // Only std::exception is caught and shown with the caption "TCE-TO".
        acao();
    } catch (const std::exception& erro) {
        apresentador_.mostra(
            mensagemErro(QString::fromUtf8(erro.what()), QStringLiteral("TCE-TO")));
    }
}

// The factory is stored even when empty, so defineExecucaoEmAndamento later keeps that button
// disabled as well.
void TFrmPrincipalQuintarel::defineJanelaModal(ComandoPrincipal comando, FabricaModal fabrica) {
    if (QToolButton* b = botoes_.value(comando)) {
        b->setEnabled(fabrica && !execucaoEmAndamento_);
    }
    modais_.insert(comando, std::move(fabrica));
}

void TFrmPrincipalQuintarel::defineGerador(FabricaFilha fabrica) {
    // The constructor always creates the GeradorXml button, so the lookup finds it.
    botoes_.value(ComandoPrincipal::GeradorXml)->setEnabled(static_cast<bool>(fabrica));
    gerador_ = std::move(fabrica);
}

void TFrmPrincipalQuintarel::defineExibicaoLog(ExibeLog exibe) {
    exibeLog_ = std::move(exibe);
}
void TFrmPrincipalQuintarel::defineCargaInicial(std::function<void()> carga) {
    cargaInicial_ = std::move(carga);
}
void TFrmPrincipalQuintarel::defineEncerramento(std::function<void()> encerra) {
    encerra_ = std::move(encerra);
}

// Without a factory, or with a factory that returns null, nothing opens; the dialog belongs to the
// unique_ptr and is freed after exec returns.
void TFrmPrincipalQuintarel::abreModal(ComandoPrincipal comando) {
    const FabricaModal fabrica = modais_.value(comando);
    if (!fabrica) {
        return;
    }
    std::unique_ptr<QDialog> janela(fabrica(this));
    if (janela) {
        janela->exec();
    }
}

// Only one child is kept: a visible current child is closed and deleted before the new one is
// built. The wait view shows until return, and the returned value is the inner widget, not its
// subwindow.
QWidget* TFrmPrincipalQuintarel::ABRE(const FabricaFilha& fabrica) {
    AguardeVista aguarde;
    aguarde->mostra();
    if (QMdiSubWindow* atual = mdi_->currentSubWindow(); atual && atual->isVisible()) {
        QPointer<QMdiSubWindow> aberta(atual);
        aberta->close();
        // Deleted at once rather than at a later event; if close already destroyed it, the
        // QPointer is null, and deleting null does nothing.
        delete aberta.data();
    }
    setUpdatesEnabled(false);
    struct Libera {
        QWidget* janela;
        ~Libera() { janela->setUpdatesEnabled(true); }
    } libera{this};
    QWidget* janela = fabrica();
    QMdiSubWindow* sub = mdi_->addSubWindow(janela);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // When the child is closed, its deletion brings back the plain center panel if no other child
    // is shown.
    connect(sub, &QObject::destroyed, this, [this] { atualizaPainelCentral(); });
    centro_->setCurrentWidget(mdi_);
    sub->showMaximized();
    return janela;
}

void TFrmPrincipalQuintarel::atualizaPainelCentral() {
    const QList<QMdiSubWindow*> filhas = mdi_->subWindowList();
    // Both tests are needed: the MDI area is chosen only if at least one child is both visible and
    // not marked hidden.
    const bool algumaVisivel = std::any_of(filhas.begin(), filhas.end(), [](QMdiSubWindow* s) {
        return s->isVisible() && !s->testAttribute(Qt::WA_WState_Hidden);
    });
    centro_->setCurrentWidget(algumaVisivel ? static_cast<QWidget*>(mdi_) : pCenter_);
}

// Returns false on a failed connection, after the specific message and then the message flagged
// encerraPrograma. After a connection it returns true even when reading the parameters fails,
// because protege has already reported that failure.
bool TFrmPrincipalQuintarel::FormShow() {
    const Mensagem falhaConexao = [] {
        Mensagem m = mensagemErro(
            QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!"));
        m.encerraPrograma = true;
        return m;
    }();
    try {
        dm_.conecta();
    } catch (const ErroBibliotecaCliente& erro) {
        apresentador_.mostra(erro.mensagem());
        apresentador_.mostra(falhaConexao);
        return false;
    } catch (const ErroBanco& erro) {
        // What to mend before the next start: the file and the setting, as the data module told.
        apresentador_.mostra(mensagemErro(erro.texto()));
        apresentador_.mostra(falhaConexao);
        return false;
    } catch (const std::exception&) {
        apresentador_.mostra(falhaConexao);
        return false;
    }
    // A failure from here on is reported as an error of the show, which then ends: the first-run
    // import never runs on a database whose parameter row could not be read.
    protege([this] {
        dm_.CdsAux.fecha();
        dm_.CdsAux.defineSql(QStringLiteral("select clnt1,mexer from cadcli"));
        dm_.CdsAux.abre();
        // Without a row the fields read as empty texts, so the year pane still says "Ex: ".
        setExercicio(dm_.CdsAux.asText(QStringLiteral("MEXER")));
        setCliente(dm_.CdsAux.asText(QStringLiteral("CLNT1")));
        // Runs only after the parameters were read without an error, since it comes later in the
        // same protected block.
        if (cargaInicial_) {
            cargaInicial_();
        }
    });
    return true;
}

void TFrmPrincipalQuintarel::LogDeErros() {
    const QString arquivo = caminhoNativo(pastaExecutavel() + kArquivoLog);
    if (!QFileInfo(arquivo).isFile()) {
        apresentador_.mostra(mensagemInformacao(QStringLiteral("Não há registros de Log!"),
                                                QStringLiteral("Atenção")));
        return;
    }
    // The packet read from the file replaces dm_.CdsLog, and the display is given a source over
    // it.
    dm_.CdsLog = lePacote(arquivo, camposLog());
    if (exibeLog_) {
        exibeLog_(FonteTabelaMemoria(dm_.CdsLog));
    }
}

// During a run this only warns. With a visible child it closes that child and stops there; only
// with no child shown does it ask whether to end, and encerra_ runs on Yes.
void TFrmPrincipalQuintarel::Sair() {
    if (execucaoEmAndamento_) {
        avisaExecucaoEmAndamento();
        return;
    }
    if (QMdiSubWindow* atual = mdi_->currentSubWindow(); atual && atual->isVisible()) {
        QPointer<QMdiSubWindow> aberta(atual);
        aberta->close();
        delete aberta.data();
        atualizaPainelCentral();
        return;
    }
    Mensagem pergunta{QStringLiteral("Deseja Finalizar o Módulo TCE-TO?"),
                      QStringLiteral("Atenção"), IconeMensagem::Nenhum};
    pergunta.botoes = BotoesMensagem::SimNao;
    if (apresentador_.mostra(pergunta) == RespostaMensagem::Sim && encerra_) {
        encerra_();
    }
}

void TFrmPrincipalQuintarel::setExercicio(const QString& ano) {
    exerc_->setText(QStringLiteral("Ex: ") + ano);
}
void TFrmPrincipalQuintarel::setCliente(const QString& nome) {
    scliente_->setText(nome);
}

QAbstractButton* TFrmPrincipalQuintarel::botao(ComandoPrincipal comando) const {
    return botoes_.value(comando);
}
QString TFrmPrincipalQuintarel::textoVersao() const {
    return vrs_->text();
}
QString TFrmPrincipalQuintarel::textoExercicio() const {
    return exerc_->text();
}
QString TFrmPrincipalQuintarel::textoCliente() const {
    return scliente_->text();
}
bool TFrmPrincipalQuintarel::painelCentralVisivel() const {
    return centro_->currentWidget() == pCenter_;
}
int TFrmPrincipalQuintarel::larguraLaterais() const {
    return pLeft_->width();
}

void TFrmPrincipalQuintarel::defineExecucaoEmAndamento(bool emAndamento) {
    execucaoEmAndamento_ = emAndamento;
    // "Sair" stays enabled: a click on it explains why the program cannot end yet.
    for (ComandoPrincipal comando : {ComandoPrincipal::GeradorXml, ComandoPrincipal::LogDeErros}) {
        if (QAbstractButton* b = botao(comando)) {
            // The generator is enabled again only if it has a factory.
            b->setEnabled(!emAndamento && (comando != ComandoPrincipal::GeradorXml || gerador_));
        }
    }
    // The registers save in the transaction slot that a run's journal renumbering also uses.
    for (auto it = modais_.cbegin(); it != modais_.cend(); ++it) {
        if (QAbstractButton* b = botao(it.key())) {
            b->setEnabled(!emAndamento && it.value());
        }
    }
    if (!emAndamento) {
        // The end of a run removes the warning that avisaExecucaoEmAndamento left in the status
        // bar.
        statusBar()->clearMessage();
    }
}

void TFrmPrincipalQuintarel::avisaExecucaoEmAndamento() {
    statusBar()->showMessage(textoGeracaoEmAndamento());
}

QString TFrmPrincipalQuintarel::textoStatus() const {
    return statusBar()->currentMessage();
}

void TFrmPrincipalQuintarel::closeEvent(QCloseEvent* evento) {
    // Closing under a run would free the generator window while its run still pumps events.
    if (execucaoEmAndamento_) {
        avisaExecucaoEmAndamento();
        evento->ignore();
        return;
    }
    QMainWindow::closeEvent(evento);
}

void TFrmPrincipalQuintarel::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    // frameGeometry includes the window frame, so the sides are split from the outer width: an
    // outer width of 1280 gives 128 pixels to each side.
    const int lado = larguraPaineisLaterais(frameGeometry().width());
    pLeft_->setFixedWidth(lado);
    pRight_->setFixedWidth(lado);
}

}  // namespace tceto
