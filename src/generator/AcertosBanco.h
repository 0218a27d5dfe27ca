#pragma once

#include <QDate>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/Mensagem.h"
#include "core/TravaArquivo.h"
#include "db/ErroBanco.h"

namespace tceto {

class Conexao;
class ErroBanco;
class TDM;
class VisaoGeracao;

// The journal's former lock date could not be put back: the journal may stay open to changes
// of periods already sent, which the user must know before anything else happens.
class ErroTravaDiario : public std::runtime_error {
  public:
    explicit ErroTravaDiario(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

  private:
    QString mensagem_;
};

// Why a run stops when another run is in progress on the same database.
QString textoOutraGeracao();

// Whether this connection sees another connection marked by a run (see ReservaGeracao).
bool outraGeracaoVisivel(Conexao& conexao);

// Why a run stops when it finds the parameter row (CADCLI) held: another run's, when this
// connection sees one marked (see ReservaGeracao), else another user's change of the row, with the
// engine's text (`erro`).
QString textoParametrosPresos(Conexao& conexao, const ErroBanco& erro);

// How long putting the journal lock back waits for the parameter row another user is changing:
// far longer than a save waits (kEsperaTravaSegundos), since the journal stays open to changes
// of periods already sent until the lock is back. Tests shorten it.
inline constexpr std::chrono::milliseconds kEsperaRestauroTrava = std::chrono::seconds(60);
void defineEsperaRestauroTrava(std::chrono::milliseconds espera);

// How long a step of the run waits for the parameter row another user is changing: with a window
// that handles its events meanwhile, as long as the lock's restore (kEsperaRestauroTrava);
// without one, as long as a save waits.
std::chrono::milliseconds esperaParametros(const VisaoGeracao* visao);

// Runs `tentativa`, and again while it fails because another user holds the parameter row, for
// `espera` at most, the window handling its events meanwhile in a wait window (`legenda`) that
// says so. Returns the database's refusal that ended it, nothing once `tentativa` went through;
// any other exception is passed on.
std::optional<ErroBanco> aguardaParametros(VisaoGeracao* visao, const QString& legenda,
                                           std::chrono::milliseconds espera,
                                           const std::function<void()>& tentativa);

// The database for one run at a time, whichever workstation or server process each runs from.
// A run marks its connection with a session context variable, which the engine drops with the
// connection, also when the process dies, and reads the other connections' marks in the
// monitoring tables (which show a user the connections made with the same user name, all of them
// to the database's owner). Claiming takes two steps, so that two runs that start at the same
// instant never both go on: a run marks its connection as asking, then looks. A run in progress,
// or one asking from an older connection, keeps it: this one gives up. A younger connection
// asking is waited for, a moment at most, since it looks too and gives up. No other mark: the
// run goes on and marks its connection as running. Nothing else is written meanwhile.
//
// Beside the mark, and first, a run takes an exclusive lock of the operating system on a file of
// the exercise's data folder (see TravaArquivo), which every installation of the database reads:
// the monitoring tables show a user who is neither the owner nor an administrator only its own
// connections, so the mark alone cannot keep apart the runs of two database users. A data
// folder where that file cannot be opened throws, before anything is written.
class ReservaGeracao {
  public:
    explicit ReservaGeracao(TDM& dm);
    // Drops the mark (a connection already gone has dropped it).
    ~ReservaGeracao();
    ReservaGeracao(const ReservaGeracao&) = delete;
    ReservaGeracao& operator=(const ReservaGeracao&) = delete;

    // Whether the database is this run's; when not, another run keeps it and nothing was changed.
    bool obtida() const { return obtida_; }

  private:
    void libera() noexcept;

    TDM& dm_;
    std::unique_ptr<TravaArquivo> trava_;
    bool marcada_ = false;
    bool obtida_ = false;
};

// The lock file of the runs on this exercise's data folder (see ReservaGeracao).
QString arquivoTravaGeracao();

// Whether the lock date that a run lifted and noted may belong to a run of another database user
// still going on where nothing can tell: its connections are hidden from this user, and the
// lock file of the data folder is free (its run may be on a computer that does not share the
// folder's locks). Nothing may then restore the note nor run: the message says whose run it may
// be and what to do. `reserva`: the calling run's, which holds the lock file itself.
std::optional<Mensagem> geracaoIncertaDeOutroUsuario(TDM& dm,
                                                     const ReservaGeracao* reserva = nullptr);

// Runs `escrita` with the journal lock (CADCLI.TRAVADIARIO) lifted, and puts the former date back
// afterwards, also when `escrita` fails. Each change is committed on its own, and writes the lock
// alone, where it holds what the change expects: another user who saves the rest of the parameter
// row meanwhile is no obstacle, and a later lock that user set is kept, never moved back. A
// lifting that the database refuses is told in `visao` and the writing still runs, with nothing
// to put back. An error of `escrita` is passed on after the restore; a refused restore throws
// ErroTravaDiario, with the error of `escrita` if any.
//
// Another user's change of the parameter row is waited for: as long as a save waits before the
// lifting, up to kEsperaRestauroTrava before the restore, in a wait window of `visao` that says
// so. A row still held then leaves the journal unlocked, and the note (below) for the program's
// next start, which the message tells.
//
// Before the lock is lifted its date is noted in the data folder's TCETOPARAM.INI (see
// ParametrosGerador) with the connection and the user that lifted it, and the note goes once the
// date is back: a process killed in between leaves the note for restauraTravaInterrompida. A note
// that cannot be written stops everything before the lock is touched.
void comDiarioDestravado(TDM& dm, const std::function<void()>& escrita,
                         VisaoGeracao* visao = nullptr);

// Puts back the lock date that an interrupted run left noted (a later lock stays as it is) and
// drops the note. A note of a run in progress (its lock file held, see ReservaGeracao, or its
// connection still marked) is that run's: it stays, and the lock is left to that run; so does a
// note of geracaoIncertaDeOutroUsuario, whose message is returned. Otherwise returns the message
// that tells the user, when a date was put back or when the database refused it (the note then
// stays for the next attempt). Another user's change of the parameter row is waited for as the
// restore of comDiarioDestravado waits, in a wait window of `visao`; without one, as long as a
// save waits. Called when the program starts and when a run begins (`reserva`: the run's), once
// the database is the run's, before anything writes to the journal.
std::optional<Mensagem> restauraTravaInterrompida(TDM& dm, const ReservaGeracao* reserva = nullptr,
                                                  VisaoGeracao* visao = nullptr);

// The bank account code that the court's chart spells with 17 characters, rewritten in the
// court's chart, in the bank accounts' court code and in the journal, with the journal unlocked
// for the time of the updates. A statement that fails stops the rest and is passed on.
void ACERTA_ERRO(TDM& dm, VisaoGeracao* visao = nullptr);

// Moves the journal lock forward to `data` (the period's last day): a lock on that day or later
// stays as it is (with its time), an earlier one or none is replaced; nothing else of the row is
// written. Another user's change of the row is waited for as the restore of comDiarioDestravado
// waits. Returns false when the database refused the change, which `visao` tells.
bool TRAVA_DIARIO(TDM& dm, QDate data, VisaoGeracao* visao = nullptr);

}  // namespace tceto
