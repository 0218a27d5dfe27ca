#pragma once

#include <QString>

namespace tceto {

// The program's version as four numbers joined by points (a.b.c.d), shown in window captions.
QString VersaoExe();

}  // namespace tceto
