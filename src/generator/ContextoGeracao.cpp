/*
 * Picks the default folder for the design switch's layout copies, by operating system.
 */
#include "generator/ContextoGeracao.h"

#include <QDir>

namespace tceto {

QString pastaDepuracaoPadrao() {
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Temp\\TO\\");
#else
    return QDir(QDir::tempPath()).filePath(QStringLiteral("TO")) + QLatin1Char('/');
#endif
}

}  // namespace tceto
