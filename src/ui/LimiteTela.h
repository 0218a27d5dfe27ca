#pragma once

#include <QRect>

class QApplication;
class QWidget;

namespace tceto {

// The room a window may take: the available area of its screen (without task bars and panels),
// less the frame that the window manager draws around it.
QRect areaParaJanela(const QWidget& janela);

// Keeps every window of the application, Qt's own dialogs included, inside that room:
// as a window is shown, a size it cannot have there is reduced to the room (its lists and columns
// then scroll) and a window that would reach past an edge is moved inside. A window shown
// maximised or full screen is left to the window manager.
void mantemJanelasNaTela(QApplication& aplicacao);

}  // namespace tceto
