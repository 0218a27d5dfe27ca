#include "ui/Traducoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tceto {

bool instalaTraducoes(QCoreApplication& aplicacao) {
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    const QStringList pastas = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& pasta : pastas) {
        auto* tradutor = new QTranslator(&aplicacao);
        if (tradutor->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"), pasta) &&
            QCoreApplication::installTranslator(tradutor)) {
            return true;
        }
        delete tradutor;
    }
    return false;
}

}  // namespace tceto
