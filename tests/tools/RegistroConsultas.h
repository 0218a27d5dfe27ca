#pragma once

#include <QIODevice>
#include <QString>
#include <optional>
#include <vector>

#include "data/Value.h"

namespace tceto::bench {

// One statement a run issued, as the benchmark replays it: the stretch of the run it belongs to
// (a file's name, or the run's start before the first file and its end after the last), whether
// it is one of the journal renumbering's statements, whether it only reads, and its text and
// bound values, and when the run issued it (ms from the record's start, to find where a run's
// time goes).
struct ConsultaRegistrada {
    QString trecho;
    double ms = 0;
    bool renumeracao = false;
    bool leitura = false;
    QString sql;
    std::vector<Value> parametros;
};

// One statement a line (JSON), each value with its kind, so that the replay binds the same
// types as the run did.
void gravaConsulta(QIODevice& saida, const ConsultaRegistrada& consulta);
// nullopt for a line that is not one written by gravaConsulta.
std::optional<ConsultaRegistrada> leConsulta(const QByteArray& linha);

}  // namespace tceto::bench
