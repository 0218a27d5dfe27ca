#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/Ini.h"

namespace tceto {

// The generator's own settings, TCETOPARAM.INI in the exercise's data folder, section PCETO:
// the last output folder (CAMINHO) and the position of the last chosen entity in the entity
// list (UNIDADE), and the note of a journal lock date lifted by a run that has not yet put it
// back (TRAVADIARIOSUSPENSA), with the database connection and user of that run
// (TRAVADIARIOCONEXAO, TRAVADIARIOUSUARIO).
// A timestamp as the database holds it, to the ten-thousandth of a second:
// "yyyy-MM-dd HH:mm:ss.ffff", from the database's text of it ("yyyy-MM-dd HH:mm:ss" and fewer
// decimals are read too). Nothing when the text is no valid timestamp. Two of them compare as
// texts in the order of their instants.
std::optional<QString> instanteExato(const QString& texto);

class ParametrosGerador {
  public:
    // pastaDados: the data folder as PegaCaminho("D") gives it. The file is read at once.
    explicit ParametrosGerador(const QString& pastaDados);

    // The file's native path (an existing tcetoparam.ini in any case is the same file).
    const QString& arquivo() const { return ini_.path(); }

    // The last output folder; empty when missing.
    QString caminho() const;
    // UNIDADE as written.
    QString unidadeTexto() const;
    // The entity's position when UNIDADE holds a digit and reads as a whole number; nothing
    // otherwise.
    std::optional<int> unidade() const;

    // Writes both keys, keeping the rest of the file; false when the file cannot be written.
    [[nodiscard]] bool grava(const QString& caminho, int unidade);

    // The journal lock date that a run lifted and has not put back: a run that died in between
    // leaves it here, so that the next start or run can restore it. Given as instanteExato gives
    // it; nothing when there is no note or it cannot be read as a date.
    std::optional<QString> travaSuspensa() const;
    // The database connection (CURRENT_CONNECTION) of the run that wrote the note: while it is
    // still a run in progress, the note is that run's and not an interrupted one's. Nothing when
    // the note does not name one.
    std::optional<qint64> conexaoTravaSuspensa() const;
    // The database user of the run that wrote the note; empty when the note does not name one.
    QString usuarioTravaSuspensa() const;
    // Notes the date (in the database's own text of a timestamp, see instanteExato), the
    // connection and the user (written through a temporary file and renamed, so that a crash
    // leaves the old file or the new one); false when the file cannot be written.
    [[nodiscard]] bool anotaTravaSuspensa(const QString& trava,
                                          std::optional<qint64> conexao = std::nullopt,
                                          const QString& usuario = QString());
    // Drops the note; false when the file cannot be written.
    [[nodiscard]] bool removeTravaSuspensa();

  private:
    IniFile ini_;
};

}  // namespace tceto
