#pragma once

#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

#include "core/Mensagem.h"

class QAbstractButton;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QStackedWidget;
class QToolButton;

namespace tceto {

class FonteRelatorio;
class TDM;

// The commands of the main window, one button each.
enum class ComandoPrincipal {
    GeradorXml,
    LogDeErros,
    PublicacaoRgfRreo,
    OrgaoUnidadeReceitas,
    TipoUnidadeOrcamentaria,
    TipoContaBancaria,
    TipoFichaExtra,
    CadastroVinculo,
    VinculoTce,
    ReceitasDeducao,
    Sair,
};

// The main window: an MDI parent with the title band, the two command groups, the central panel
// and the status bar. Windows that come later plug into its commands; until then their buttons
// are there but disabled.
class TFrmPrincipalQuintarel : public QMainWindow {
    Q_OBJECT

  public:
    // `argumentos` are the program's command-line arguments, the program's name first.
    TFrmPrincipalQuintarel(TDM& dm, ApresentadorMensagens& apresentador,
                           const QStringList& argumentos, QWidget* pai = nullptr);
    ~TFrmPrincipalQuintarel() override;

    // ---- plugging windows in ----
    using FabricaModal = std::function<QDialog*(QWidget* dono)>;
    using FabricaFilha = std::function<QWidget*()>;
    // A register window that its command opens modally and frees when it is closed.
    void defineJanelaModal(ComandoPrincipal comando, FabricaModal fabrica);
    // The generator window, opened through ABRE by "Gerador XML".
    void defineGerador(FabricaFilha fabrica);
    // What "Log de Erros" does with the log it loaded: the preview, unless a test looks instead.
    using ExibeLog = std::function<void(const FonteRelatorio& log)>;
    void defineExibicaoLog(ExibeLog exibe);
    // What the first show does last, once connected: the first-run import of the link tables.
    void defineCargaInicial(std::function<void()> carga);
    // How "Sair" ends the program once the user agrees (the application quits by default).
    void defineEncerramento(std::function<void()> encerra);

    // While a generation run is in progress the commands that would replace the generator
    // window, or reload the problem log under it, and the register commands are disabled;
    // "Sair" and the window's close box are refused with the reason in the status bar.
    void defineExecucaoEmAndamento(bool emAndamento);
    bool execucaoEmAndamento() const { return execucaoEmAndamento_; }
    // The status bar's passing message (why a close was refused); empty when none.
    QString textoStatus() const;

    // Opens a window as the one maximised MDI child, closing the one that is open. Returns it.
    QWidget* ABRE(const FabricaFilha& fabrica);

    // ---- status ----
    void setExercicio(const QString& ano);
    void setCliente(const QString& nome);

    // ---- for the commands and for tests ----
    QAbstractButton* botao(ComandoPrincipal comando) const;
    QString textoVersao() const;
    QString textoExercicio() const;
    QString textoCliente() const;
    bool painelCentralVisivel() const;
    int larguraLaterais() const;
    QMdiArea* areaMdi() const { return mdi_; }

    // The first show: connects (the data module checks the client library first) and fills
    // the status panes. False when the connection failed: the user has been told and the
    // program must end.
    bool FormShow();
    void LogDeErros();
    void Sair();
    // Tells in the status bar why the program cannot end or the generator close yet.
    void avisaExecucaoEmAndamento();

  protected:
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    QToolButton* criaComando(ComandoPrincipal comando, const QString& legenda, QWidget* grupo);
    void abreModal(ComandoPrincipal comando);
    void protege(const std::function<void()>& acao);
    void atualizaPainelCentral();

    TDM& dm_;
    ApresentadorMensagens& apresentador_;
    QHash<ComandoPrincipal, QToolButton*> botoes_;
    QHash<ComandoPrincipal, FabricaModal> modais_;
    bool execucaoEmAndamento_ = false;
    FabricaFilha gerador_;
    ExibeLog exibeLog_;
    std::function<void()> cargaInicial_;
    std::function<void()> encerra_;
    QWidget* pLeft_ = nullptr;
    QWidget* pCenter_ = nullptr;
    QWidget* pRight_ = nullptr;
    QStackedWidget* centro_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QLabel* vrs_ = nullptr;
    QLabel* exerc_ = nullptr;
    QLabel* scliente_ = nullptr;
};

// The debug switch: the second argument after the program's name is exactly "design".
bool chaveDesign(const QStringList& argumentos);

// The main window's caption: the update date and version when the program's file is in the
// executable's folder, the design caption otherwise, and " (Debug)" under the debug switch.
QString legendaPrincipal(const QStringList& argumentos);

// The width each side panel gets so that a band of 1024 pixels stays in the middle; never less
// than nothing.
int larguraPaineisLaterais(int larguraJanela);

}  // namespace tceto
