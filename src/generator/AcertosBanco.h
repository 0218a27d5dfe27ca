#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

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
void comDiarioDestravado(TDM& dm, const std::function<void()>& escrita);

// The bank account code that the court's chart spells with 17 characters, rewritten in the
// court's chart, in the bank accounts' court code and in the journal, with the journal unlocked
// for the time of the updates. A statement that fails stops the rest and is passed on.
void ACERTA_ERRO(TDM& dm);

// Moves the journal lock forward to `data` (the period's last day): a later lock stays, an
// earlier one or none is replaced. Days are compared, as the lock covers whole days. Returns
// false when the database refused the change (the data module told the user).
bool TRAVA_DIARIO(TDM& dm, QDate data);

}  // namespace tceto
