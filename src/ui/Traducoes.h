#pragma once

class QCoreApplication;

namespace tceto {

// Loads Qt's own Brazilian Portuguese texts: the standard buttons, the folder, print and preview
// dialogs, the system's error reasons. A Windows installation carries them in "translations"
// beside the executable; elsewhere they are in Qt's own folder. False when none was found (the
// program then runs with Qt's English texts).
bool instalaTraducoes(QCoreApplication& aplicacao);

}  // namespace tceto
