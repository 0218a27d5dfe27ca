#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/Value.h"
#include "db/ErroBanco.h"
#include "db/EstadoComando.h"
#include "db/Trabalhador.h"

// Where the statements' engine calls run, and what the calling thread does meanwhile: the
// observers called before every statement, the window's events between and during statements,
// and the Cancel that interrupts a read.

namespace tceto {

// One execution of a statement, as a tool that follows a process's database work sees it (the
// benchmark records a run's statements to replay them). `leitura` is a plain SELECT: it reads
// and changes nothing (a SELECT that locks its rows or takes a sequence's next number, or an
// EXECUTE BLOCK, is not one).
struct ExecucaoComando {
    const QString& sql;
    const std::vector<Value>& parametros;
    bool leitura;
};
using ObservadorComandos = std::function<void(const ExecucaoComando&)>;

// Calls the observer before every statement of the process runs; an empty function stops it.
// The observer must not run statements itself.
void observaComandos(ObservadorComandos observador);

// Calls the function before every statement of the process runs, ahead of the observer, so that
// a window can handle its events between any two statements of long work; an empty function
// stops it. A statement run from inside the function does not call it again.
void entreComandos(std::function<void()> funcao);

// While the function is set, the engine calls of every statement (its execution and each row's
// fetch) run on a thread of their connection, and the calling thread calls the function while it
// waits, once the statement has lasted a moment (20 ms) and as often from then on, so that a window
// handles its events through a long statement too; an empty function (the default) makes every
// call on the calling thread. Statements stay synchronous: what a call throws is thrown to its
// caller. A statement run from inside this function or the one between statements waits without
// calling either again.
void duranteComandos(std::function<void()> funcao);

// Interrupts the statement whose call the caller is now waiting for (from inside the function
// above), when it is a plain read begun outside a span of SemInterrupcao: the engine stops it,
// and its caller receives ComandoInterrompido. Otherwise nothing happens.
void interrompeLeitura();

// For its span no statement is interrupted: work that must reach its end once begun.
class SemInterrupcao {
  public:
    SemInterrupcao();
    ~SemInterrupcao();
    SemInterrupcao(const SemInterrupcao&) = delete;
    SemInterrupcao& operator=(const SemInterrupcao&) = delete;
};
// Whether a read running now could be interrupted (no SemInterrupcao is alive).
bool leiturasInterrompiveis();

// For the statements and cursors of this layer.
namespace detalhe {

using Relogio = std::chrono::steady_clock;

// A statement that lasts lets the window handle its events this often, as between records.
inline constexpr std::chrono::milliseconds kIntervaloEventos{20};
// How long the caller sleeps at most while a call runs before it looks whether events are due.
inline constexpr std::chrono::milliseconds kPassoEspera{10};

// Before every statement: the function between statements, then the observer.
void anunciaComando(EstadoComando& e, const std::vector<Value>& parametros);

// Counts a statement about to run that may change what a read sees (anything but a plain read),
// on any connection. Refuses it (ErroBanco) while a read holds rows fetched ahead, unless it comes
// from the window's events: the rows were read before it and would not show what it changes.
void contaEscrita(EstadoComando& e);
// The statements counted so far: a read's rows are not fetched ahead once one has run since it
// began, as its caller may be changing the rows it reads as it goes.
std::uint64_t escritasDoProcesso();
// A cursor begins (true) or ends (false) holding rows fetched ahead that it has not handed out,
// or a batch being fetched.
void retemLinhasAdiante(bool retem);

// Whether the engine calls made now go to the connection's thread (during a span of statements,
// outside the window's events).
bool naThreadDaConexao();

// Stops the read about to be made when a Cancel was handled while nothing was in the engine.
void atendeCancelamentoPendente(EstadoComando& e);

// The connection's thread, made when first needed and free for a call: a batch it fetches with
// no one waiting is collected first.
std::shared_ptr<TrabalhadorConexao> trabalhadorLivre(EstadoConexao& conexao);

// Waits for the call handed to the connection's thread by a statement begun at `inicio` (`e`;
// nullptr for a call of the connection's own), handling events meanwhile once the statement has
// lasted kIntervaloEventos and as often from then on. What the call threw is thrown here, and a
// failure of the events before it.
void aguardaChamada(EstadoConexao& conexao, EstadoComando* e, Relogio::time_point inicio,
                    const std::shared_ptr<TrabalhadorConexao>& trabalhador);

// Whether a Cancel was handled in this span of statements. A cancellation that follows is the
// Cancel's, whichever call it comes with: a server may act on it in a fetch the client had asked
// for ahead, and the call that meets it is then a later one, whose own wait saw no Cancel.
bool canceladoNoPeriodo();

// How many times a Cancel was handled in this span of statements. A batch fetched while it
// grew stops its read even when the engine refused the Cancel: the fetch had just ended, and
// the click would otherwise be lost to every batch whose end it meets.
std::uint64_t cancelamentosNoPeriodo();

// What a read stopped by a Cancel before the engine could act on it throws.
ComandoInterrompido leituraCancelada();

// Makes one engine call of a statement begun at `inicio`. While a function is set for the span of
// statements, the call runs on its connection's thread and this thread handles events meanwhile
// (aguardaChamada).
template <typename F>
void chamaMotor(EstadoComando& e, Relogio::time_point inicio, F& chamada) {
    if (!naThreadDaConexao()) {
        chamada();
        return;
    }
    atendeCancelamentoPendente(e);
    // Held here: an event may close the connection while its thread is still in the call.
    const std::shared_ptr<TrabalhadorConexao> trabalhador = trabalhadorLivre(*e.conexao);
    trabalhador->inicia(chamada);
    aguardaChamada(*e.conexao, &e, inicio, trabalhador);
}

// For tests: a function called as one more pass of events once a statement's call has ended on
// the connection's thread, before its caller takes the result, where a click handled as the
// engine ends the call lands; an empty function (the default) stops it.
void aoFimDaChamada(std::function<void()> funcao);

}  // namespace detalhe

}  // namespace tceto
