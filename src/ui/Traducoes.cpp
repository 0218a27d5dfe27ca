/*
 * Installs Qt's Brazilian Portuguese translations, plus a small translator for the file type names
 * that those translations lack. It also sets a Portuguese time locale in the environment when the
 * system names no language.
 */
#include "ui/Traducoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tceto {

namespace {

// Qt's own Portuguese texts lack the file types that its file and folder dialogs list.
class TiposDeArquivo : public QTranslator {
  public:
    using QTranslator::QTranslator;

    QString translate(const char* contexto, const char* texto, const char* /*desambiguacao*/,
                      int /*n*/) const override {
        // An empty result counts as no translation, so Qt goes on to the other installed
        // translators.
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) {
            return {};
        }
        static const QHash<QByteArray, QString> tipos = {
            {"Folder", QStringLiteral("Pasta")},
            {"File Folder", QStringLiteral("Pasta de arquivos")},
            {"Drive", QStringLiteral("Unidade")},
            {"File", QStringLiteral("Arquivo")},
            {"%1 File", QStringLiteral("Arquivo %1")},
            {"Alias", QStringLiteral("Atalho")},
            {"Shortcut", QStringLiteral("Atalho")},
            {"Unknown", QStringLiteral("Desconhecido")},
        };
        return tipos.value(QByteArray(texto));
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

bool instalaTraducoes(QCoreApplication& aplicacao) {
    // Qt searches the most recently installed translator first, so the qtbase file loaded below
    // takes precedence, and this one answers only for what that file leaves out.
    QCoreApplication::installTranslator(new TiposDeArquivo(&aplicacao));
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    const QStringList pastas = {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations")),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The folder beside the executable is tried before Qt's own. The first file that loads and
    // installs ends the search.
    for (const QString& pasta : pastas) {
        auto* tradutor = new QTranslator(&aplicacao);
        if (tradutor->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"), pasta) &&
            QCoreApplication::installTranslator(tradutor)) {
            return true;
        }
        // A translator that did not load is freed at once; false means neither folder had the
        // file.
        delete tradutor;
    }
    return false;
}

void usaDatasEmPortugues() {
    const auto semIdioma = [](const char* variavel) {
        const QByteArray valor = qgetenv(variavel);
        // Empty, C, C.something and POSIX all count as no language.
        return valor.isEmpty() || valor == "C" || valor.startsWith("C.") || valor == "POSIX";
    };
    // LC_TIME is set only when none of the three names a language; one that does is left as it is.
    if (semIdioma("LC_ALL") && semIdioma("LC_TIME") && semIdioma("LANG")) {
        qputenv("LC_TIME", "pt_BR.UTF-8");
    }
}

}  // namespace tceto
