#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tceto::test {

// The text of each page of a PDF file, as pdftotext lays it out.
inline QStringList paginasPdf(const QString& arquivo) {
    QProcess processo;
    processo.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    if (!processo.waitForFinished(30000) || processo.exitCode() != 0) {
        return {};
    }
    QStringList paginas = QString::fromUtf8(processo.readAllStandardOutput()).split(QChar('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) {
        paginas.removeLast();
    }
    return paginas;
}

// Keeps a copy of a file a test made under the build tree's test-artifacts folder, for a person to
// look at; nothing when the tests run outside ctest.
inline void guardaArtefato(const QString& arquivo, const QString& nome) {
    const QString build = qEnvironmentVariable("TCETO_BUILD_DIR");
    if (build.isEmpty()) {
        return;
    }
    const QString pasta = build + QStringLiteral("/test-artifacts");
    QDir().mkpath(pasta);
    QFile::remove(pasta + '/' + nome);
    QFile::copy(arquivo, pasta + '/' + nome);
}

}  // namespace tceto::test
