#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "core/Mensagem.h"

namespace tceto {

// The state of a closed file; the value is the state image the file list shows for it.
enum class EstadoArquivo : int { Indicativo = 0, Sucesso = 1, SemRegistros = 2, Impeditivo = 4 };

// The file list's "Status" text of a state.
QString textoEstado(EstadoArquivo estado);

// What a closed file's row shows besides its name and kind.
struct FechamentoArquivo {
    int registros = 0;
    QString data;     // day of generation, dd/mm/yyyy
    QString tamanho;  // "2,000 Kb"
    EstadoArquivo estado = EstadoArquivo::Sucesso;

    bool operator==(const FechamentoArquivo&) const = default;
};

// Where a run shows its progress: the generator window's file list and bars in the program, a
// recorder in tests and headless runs. Called on the thread that runs the generation.
class VisaoGeracao {
  public:
    virtual ~VisaoGeracao() = default;
    // Appends a row for a file now being generated, with an empty status and no per-file bar
    // (it comes with the file's first progress), and keeps it in view. Returns the row's number.
    virtual int adicionaArquivo(const QString& arquivo, const QString& tipo) = 0;
    // Fills the row of a closed file; its per-file bar stays hidden from then on.
    virtual void atualizaArquivo(int linha, const FechamentoArquivo& fechamento) = 0;
    // Shows the per-file bar of a row with `feitos` of `total` parts done.
    virtual void progressoArquivo(int linha, int feitos, int total) = 0;
    // The overall bar: one part per file closed.
    virtual void progressoGeral(int feitos, int total) = 0;
    // Lets the window system handle pending events: repaints, and the Cancel button. Called after
    // every record: a window handles them at most every IntervaloEventos.
    virtual void processaEventos() = 0;
    // The same while a statement of the run lasts, inside a wait window too (the statement runs
    // on another thread meanwhile).
    virtual void processaEventosDuranteInstrucao() { processaEventos(); }
    virtual void mostraMensagem(const Mensagem& mensagem) = 0;

    // The wait window over long work inside a file (a statement that may take long, the journal
    // renumbering): its caption, carriage returns as line breaks, and in progress mode the
    // number of steps of its bar. One at a time; AguardeGeracao opens and closes it.
    virtual void abreAguarde(const QString& /*legenda*/, std::optional<int> /*passos*/) {}
    virtual void avancaAguarde(int /*feitos*/) {}
    virtual void fechaAguarde() {}

    // Whether a wait window is open: inside one the work paces the window's events itself.
    bool emEspera() const { return esperas_ > 0; }

  private:
    friend class AguardeGeracao;
    int esperas_ = 0;
};

// How often a window really handles its events while a run asks it to after every record and
// between the steps of long work: handling them costs more than a record (a system call at the
// least), and every few milliseconds is often enough for repaints and a prompt Cancel.
class IntervaloEventos {
  public:
    static constexpr qint64 kMs = 20;
    // Milliseconds on a monotonic clock: the system's, or in a test one it moves itself.
    using Relogio = std::function<qint64()>;

    IntervaloEventos() = default;
    explicit IntervaloEventos(Relogio relogio) : relogio_(std::move(relogio)) {}

    // Whether the window is due to handle its events; when it is, the interval starts again.
    bool devido() {
        const qint64 agora = relogio_ ? relogio_() : relogioSistema();
        if (ultimo_ && agora - *ultimo_ < kMs) {
            return false;
        }
        ultimo_ = agora;
        return true;
    }

  private:
    static qint64 relogioSistema() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    Relogio relogio_;
    std::optional<qint64> ultimo_;
};

// The wait window's caption over a statement that may take long.
QString legendaPodeDemorar();

// The wait window for the span of one piece of work: closed on every way out, errors included.
class AguardeGeracao {
  public:
    AguardeGeracao(VisaoGeracao& visao, const QString& legenda,
                   std::optional<int> passos = std::nullopt);
    ~AguardeGeracao();
    AguardeGeracao(const AguardeGeracao&) = delete;
    AguardeGeracao& operator=(const AguardeGeracao&) = delete;

    void avanca(int feitos) { visao_.avancaAguarde(feitos); }

  private:
    VisaoGeracao& visao_;
};

// Keeps everything a run shows, for tests and runs without a window.
class VisaoGeracaoMemoria : public VisaoGeracao {
  public:
    struct Linha {
        QString arquivo;
        QString tipo;
        std::optional<FechamentoArquivo> fechamento;  // empty while the file is open
        int feitos = 0;
        int total = 0;
        bool barraVisivel = false;
    };

    std::vector<Linha> linhas;
    int geralFeitos = 0;
    int geralTotal = 0;
    std::vector<Mensagem> mensagens;
    // The wait windows' captions in the order they opened, with " [n]" for a bar of n steps.
    std::vector<QString> aguardes;
    bool aguardeAberto = false;
    int eventosProcessados = 0;
    int eventosDuranteInstrucoes = 0;
    // Runs at every event pump, e.g. to press Cancel in the middle of a file.
    std::function<void()> aoProcessarEventos;

    int adicionaArquivo(const QString& arquivo, const QString& tipo) override;
    void atualizaArquivo(int linha, const FechamentoArquivo& fechamento) override;
    void progressoArquivo(int linha, int feitos, int total) override;
    void progressoGeral(int feitos, int total) override;
    void processaEventos() override;
    // Counted apart; the same function runs.
    void processaEventosDuranteInstrucao() override;
    void mostraMensagem(const Mensagem& mensagem) override;
    void abreAguarde(const QString& legenda, std::optional<int> passos) override;
    void fechaAguarde() override;
};

// A wait window's caption as a line of text: " [n]" follows for a bar of n steps.
QString textoAguarde(const QString& legenda, std::optional<int> passos);

}  // namespace tceto
