#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include "core/Mensagem.h"

namespace tceto {

class TDM;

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

// Runs `escrita` with the journal lock (CADCLI.TRAVADIARIO, through DM.CdsCliente) lifted, and
// puts the former date back afterwards, also when `escrita` fails. Each change is committed on
// its own. A lifting that the database refuses is told to the user by the data module and the
// writing still runs. An error of `escrita` is passed on after the restore; a refused restore
// throws ErroTravaDiario.
//
// Before the lock is lifted its date is noted in the data folder's TCETOPARAM.INI (see
// ParametrosGerador), and the note goes once the date is back: a process killed in between
// leaves the note for restauraTravaInterrompida. A note that cannot be written stops everything
// before the lock is touched.
void comDiarioDestravado(TDM& dm, const std::function<void()>& escrita);

// Puts back the lock date that an interrupted run left noted (a later lock stays as it is) and
// drops the note. Returns the message that tells the user, when a date was put back. Called when
// the program starts and when a run begins, before anything writes to the journal.
std::optional<Mensagem> restauraTravaInterrompida(TDM& dm);

// The bank account code that the court's chart spells with 17 characters, rewritten in the
// court's chart, in the bank accounts' court code and in the journal, with the journal unlocked
// for the time of the updates. A statement that fails stops the rest and is passed on.
void ACERTA_ERRO(TDM& dm);

// Moves the journal lock forward to `data` (the period's last day): a lock on that day or later
// stays as it is (with its time), an earlier one or none is replaced. Returns
// false when the database refused the change (the data module told the user).
bool TRAVA_DIARIO(TDM& dm, QDate data);

}  // namespace tceto
