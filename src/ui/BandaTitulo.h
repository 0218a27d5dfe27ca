#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace tceto {

// The title band across the top of the register, lookup and generator windows: bold white text
// on the teal gradient, 29 pixels high, named PnTitulo. `familia` is a font family for its text
// (empty: the window's own), `borda` the width of an outset border (0: none) and `corTexto` the
// text's colour.
QLabel* criaBandaTitulo(QWidget* pai, const QString& familia = {}, int borda = 0,
                        const QString& corTexto = QStringLiteral("white"));

}  // namespace tceto
