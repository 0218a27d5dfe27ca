#pragma once

#include "ui/run/RelatorioBandas.h"

class QWidget;

namespace tceto {

// The report of a generation run's problem log: one page per output file, the problems grouped by
// their type within it.
DefinicaoRelatorio definicaoRelLog();

// Opens the preview of the problem log, from which it is printed or saved.
void imprimeRelLog(const FonteRelatorio& log, QWidget* dono);

}  // namespace tceto
