#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/Mensagem.h"
#include "generator/Execucao.h"
#include "ui/run/RelatorioBandas.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tceto {

class AguardeVista;
class ModuloLayouts;
class TDM;

// The generator window: the user chooses the period, the entity and the output folder, and the
// run writes the court's file set, listing each file with its state and progress. Its own Cancel
// stops a run (or closes the window when none is in progress). While a run is in progress the
// choices and the run button stay disabled and the window refuses to close.
class TFrmGerador : public QWidget, public VisaoExecucao {
    Q_OBJECT

  public:
    TFrmGerador(TDM& dm, ModuloLayouts& layouts, ApresentadorMensagens& apresentador,
                const RegistroGeradores& registro = registroPadrao(), QWidget* pai = nullptr);
    ~TFrmGerador() override;

    // The folder dialog: returns the chosen folder, or an empty text when the user gives up.
    using SeletorPasta = std::function<QString(QWidget* dono, const QString& atual)>;
    void defineSeletorPasta(SeletorPasta seletor) { seletorPasta_ = std::move(seletor); }
    // Where the reports go: the preview by default, a file or a recorder in tests.
    using ExibeRelatorio =
        std::function<void(const DefinicaoRelatorio& definicao, const FonteRelatorio& fonte)>;
    void defineExibicaoRelatorio(ExibeRelatorio exibe) { exibeRelatorio_ = std::move(exibe); }
    // The "design" switch of the command line.
    void defineDesign(bool design) { execucao_.defineDesign(design); }

    bool emExecucao() const { return execucao_.emAndamento(); }

    // The window's own handlers: the show (lists, settings), the run, Cancel, the folder button.
    void FormShow();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void sbClick();

    // ---- for tests ----
    QComboBox* CbRef() const { return cbRef_; }
    QComboBox* CbEnt() const { return cbEnt_; }
    QLineEdit* EdtLocal() const { return edtLocal_; }
    QToolButton* sb() const { return sb_; }
    QTreeWidget* lstArqs() const { return lstArqs_; }
    QProgressBar* p3() const { return p3_; }
    QPushButton* botaoGerar() const { return btnGerar_; }
    QPushButton* botaoCancelar() const { return btnCancelar_; }
    QString titulo() const;
    // Why the window refused to close, shown beside the buttons; empty when it did not.
    QString aviso() const;
    // The clock that spaces the window's handling of its events.
    void defineRelogioEventos(IntervaloEventos::Relogio relogio) {
        intervaloEventos_ = IntervaloEventos(std::move(relogio));
    }

  signals:
    // A run has started (true) or ended (false): the main window's commands that would close or
    // replace this window, or reload the problem log, must wait for the end.
    void execucaoEmAndamento(bool emAndamento);

  protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // ---- the run's view ----
    void inicioGeracao() override;
    void fimGeracao() override;
    int adicionaArquivo(const QString& arquivo, const QString& tipo) override;
    void atualizaArquivo(int linha, const FechamentoArquivo& fechamento) override;
    void progressoArquivo(int linha, int feitos, int total) override;
    void progressoGeral(int feitos, int total) override;
    void processaEventos() override;
    void processaEventosDuranteInstrucao() override;
    void mostraMensagem(const Mensagem& mensagem) override;
    void imprimeLog(const MemTable& log) override;
    void imprimeInconsistencias(const std::vector<InconsistenciaVinculo>& linhas) override;
    void abreAguarde(const QString& legenda, std::optional<int> passos) override;
    void avancaAguarde(int feitos) override;
    void fechaAguarde() override;

  private:
    void montaTela();
    void habilitaEscolhas(bool habilita);
    void ajustaColunas();
    void preencheEntidades();
    void tiraBarra(QTreeWidgetItem* item);

    TDM& dm_;
    ApresentadorMensagens& apresentador_;
    Execucao execucao_;
    SeletorPasta seletorPasta_;
    ExibeRelatorio exibeRelatorio_;
    bool mostrada_ = false;
    IntervaloEventos intervaloEventos_;

    QLabel* pnTitulo_ = nullptr;
    QComboBox* cbRef_ = nullptr;
    QComboBox* cbEnt_ = nullptr;
    QLineEdit* edtLocal_ = nullptr;
    QToolButton* sb_ = nullptr;
    QTreeWidget* lstArqs_ = nullptr;
    QProgressBar* p3_ = nullptr;
    QPushButton* btnGerar_ = nullptr;
    QPushButton* btnCancelar_ = nullptr;
    QLabel* lblAviso_ = nullptr;
    std::unique_ptr<AguardeVista> aguarde_;
};

// Why a window cannot close or the program end while a run is in progress.
QString textoGeracaoEmAndamento();

// The status of a file the run left before it was written: cancelled, or ended by an error.
QString textoNaoGerado(bool cancelada);

// The state images of the file list, by the state's number (0, 1, 2 and 4).
QIcon iconeEstado(EstadoArquivo estado);

// Keeps an edit's text in upper case whatever fills it (typing, a dialog's choice, a value
// restored from the settings), the cursor staying where it was. The folder edit does so on
// Windows, whose file names ignore letter case; other systems keep the case.
void mantemMaiusculas(QLineEdit& edit);

}  // namespace tceto
