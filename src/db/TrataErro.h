#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/Mensagem.h"

namespace tceto {

class ErroBanco;
struct ConfigConexao;

// The maintenance lock columns of the parameter row, as the lock check reads them.
struct BloqueioBanco {
    QString bloqueado;  // BLOQBANCO: "S" when locked
    QString usuario;    // BLOQNOME
    QString mensagem;   // BLOQMSG
};

// Reads the lock columns on a connection of its own; an empty result means the check failed.
using ConsultaBloqueio = std::function<std::optional<BloqueioBanco>()>;

// A line feed and the piece of the message from the 1-based position up to and including the
// next double quote (or to the end): the constraint name that the database quotes.
QString ExtraiTrecho(const QString& mensagem, qsizetype posicao);

// The message boxes that explain a database error to the user, in the order they must be shown.
// There is always at least one. The lock check runs only when the message speaks of a locked
// database.
QList<Mensagem> TrataErro(const QString& mensagem, const ConsultaBloqueio& consultaBloqueio);

// The lock check as the program runs it: a connection of its own, opened from the settings
// (never the main connection, which may be the one in trouble), reads the first row's lock
// columns and is closed again. Any failure on the way makes the check fail.
std::optional<BloqueioBanco> consultaBloqueioBanco();

// The text of a failed connection to the exercise's database as the settings describe it: in
// Portuguese, what kept it from opening, the file and what to check, then the engine's own text
// as it came (the support reads that one).
QString textoFalhaConexao(const ErroBanco& erro, const ConfigConexao& config);

// Shows the boxes for a database error, one after another, checking the lock when needed.
void TrataErro(const QString& mensagem, ApresentadorMensagens& apresentador);

}  // namespace tceto
