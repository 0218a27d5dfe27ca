#pragma once

class QCoreApplication;

namespace tceto {

// Loads Qt's own Brazilian Portuguese texts: the standard buttons, the folder, print and preview
// dialogs, the system's error reasons. A Windows installation carries them in "translations"
// beside the executable; elsewhere they are in Qt's own folder. False when none was found (the
// program then runs with Qt's English texts). The file types that those texts lack are given in
// Portuguese all the same.
bool instalaTraducoes(QCoreApplication& aplicacao);

// Qt's own dialogs write dates in the system's language for dates (the file dialogs' modification
// dates); a system left without one (no LANG, as on a server or in a container) would have them
// in English: they are then written in Brazilian Portuguese. To be called before the application
// object exists.
void usaDatasEmPortugues();

}  // namespace tceto
