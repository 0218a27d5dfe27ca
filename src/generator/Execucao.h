#pragma once

#include <QString>
#include <exception>
#include <optional>
#include <vector>

#include "generator/ContextoGeracao.h"
#include "generator/FrameworkGerador.h"
#include "generator/Registro.h"
#include "generator/Verificacoes.h"
#include "generator/VisaoGeracao.h"

namespace tceto {

class MemTable;
class ModuloLayouts;
class TDM;

// The application's title, which captions the plain message boxes and the unhandled errors.
inline constexpr const char16_t* kTituloAplicacao = u"TCE-TO";

// The generators of a run read the data module's shared query table and problem log.
class DadosTDM : public DadosGeracao {
  public:
    explicit DadosTDM(TDM& dm) : dm_(dm) {}
    void consultaGeral(const QString& sql, const std::vector<Value>& parametros) override;
    MemTable& cdsGeral() override;
    MemTable& cdsLog() override;

  private:
    TDM& dm_;
};

// What the user chose in the generator window when the run was asked for.
struct PedidoExecucao {
    // The chosen reference period's text ("03 - BIMESTRE"); empty when none is chosen.
    QString referencia;
    // The chosen entity's code, taken from the entity list's item and never from its text;
    // empty when none is chosen.
    std::optional<qint64> entidade;
    // The chosen entity's position in the list, remembered for the next opening.
    int posicaoEntidade = -1;
    // The output folder as typed.
    QString pasta;
};

// How a run ended, for the window to follow up (focus, the folder dialog).
enum class FimExecucao {
    SemReferencia,     // no period chosen: focus the period list
    SemEntidade,       // no entity chosen: focus the entity list
    SemPasta,          // the folder edit is blank: focus it
    PastaInexistente,  // the folder does not exist: open the folder dialog
    Interrompida,      // a check stopped the run before anything was written
    Erro,              // an error ended it; its message has been shown
    Cancelada,
    Concluida,
};

// What the run needs of its window besides the file list and the bars.
class VisaoExecucao : public VisaoGeracao {
  public:
    // The run has started: the window's choices are locked until it ends, and the file list is
    // to be emptied.
    virtual void inicioGeracao() = 0;
    // The run's work is over and its choices may be unlocked: called once after inicioGeracao,
    // before the end or stop message, so that the user reads it with the window usable again.
    virtual void fimGeracao() {}
    // Opens the problem-log report (there were problems in the run).
    virtual void imprimeLog(const MemTable& log) = 0;
    // Opens the report of the commitments whose resource link disagrees with their allocation's.
    virtual void imprimeInconsistencias(const std::vector<InconsistenciaVinculo>& linhas) = 0;
};

// One generation run, without widgets: the checks, the database fix-ups, the period's generators
// in order, the problem log file, the end messages and the journal lock. It runs on the window
// system's thread and hands control back through the view after each record, so that cancel()
// can be called from a click while executa() is in progress.
class Execucao {
  public:
    Execucao(TDM& dm, ModuloLayouts& layouts, VisaoExecucao& visao,
             const RegistroGeradores& registro = registroPadrao());

    // The "design" switch of the command line: keep a copy of every layout table.
    void defineDesign(bool design, const QString& pasta = {});

    FimExecucao executa(const PedidoExecucao& pedido);

    // Stops the run: the generator in hand stops after its record, no further generator is
    // called. The run still ends through executa().
    void cancela();
    bool emAndamento() const { return emAndamento_; }

    // The state of the last run (period, entity, folder, revenue organ and unit).
    const ContextoGeracao& contexto() const { return contexto_; }

  private:
    FimExecucao executaEtapas(const PedidoExecucao& pedido);
    FimExecucao gera(FrameworkGerador& fw);
    // Stops with a message after the run has started: the choices first, then the message.
    FimExecucao interrompe(const Mensagem& mensagem);
    void encerraGeracao();
    void mostra(const Mensagem& mensagem);
    void mostraErro(const QString& texto);
    // For a lost connection: what the run leaves in the folder and in the journal at the step
    // it had reached, and what to do.
    QString situacaoAposQueda() const;

    TDM& dm_;
    ModuloLayouts& layouts_;
    VisaoExecucao& visao_;
    const RegistroGeradores& registro_;
    ContextoGeracao contexto_;
    bool emAndamento_ = false;
    bool iniciada_ = false;
    enum class Etapa { Verificacoes, Arquivos, Trava } etapa_ = Etapa::Verificacoes;
};

// What ends a run after its generators were called, besides an error one of them threw: the
// files the writer could not write (none written, or the names of those missing). Null when every
// file was written, and for a cancelled run, which writes no more files.
std::exception_ptr falhaDeGravacao(const FrameworkGerador& fw, const ContextoGeracao& contexto);
// The message a run ends with on a failure: a generator's error, a database error, or the one
// above. For a lost connection it says so, then `situacao` (what the run leaves written and
// what to do), then the engine's text.
Mensagem mensagemFalha(const std::exception_ptr& falha, const QString& situacao = {});

// The messages of a run's stops and ends.
Mensagem mensagemSemReferencia();
Mensagem mensagemSemEntidade();
Mensagem mensagemPastaNaoInformada();
Mensagem mensagemPastaInexistente();
Mensagem mensagemSemArquivoOrgaoUnidade();
Mensagem mensagemOrgaoUnidadeIncorreto();
Mensagem mensagemSemTabelaReceitas();
Mensagem mensagemSemExercicio();
// The database opened (as the settings write its path) holds another year than the settings'
// Ano: the text says which setting to correct, or which database to choose.
Mensagem mensagemExercicioDivergente(const QString& exercicio, const QString& anoConfiguracao,
                                     const QString& banco);
// The period folder cannot be created or written: the run stops before any generator.
Mensagem mensagemPastaSemGravacao(const QString& pasta, const QString& razao);
Mensagem mensagemOutraGeracao();
Mensagem mensagemSucesso();
Mensagem mensagemErrosIndicativos();
Mensagem mensagemErrosImpeditivos();
Mensagem mensagemCancelamento();

}  // namespace tceto
