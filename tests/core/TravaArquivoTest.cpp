#include "core/TravaArquivo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using tceto::TravaArquivo;

namespace {

// Two takers in one process exclude each other as two processes do (a lock of the process would
// let the second in); the first one's end frees the file, which stays where it is.
TEST(TravaArquivo, OneHolderAtATimeAndFreeOnceItEnds) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("TRAVA.LCK"));
    auto primeira = std::make_unique<TravaArquivo>(arquivo);
    EXPECT_EQ(primeira->estado(), TravaArquivo::Estado::Obtida);
    EXPECT_EQ(TravaArquivo(arquivo).estado(), TravaArquivo::Estado::Ocupada);
    primeira.reset();
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(TravaArquivo(arquivo).estado(), TravaArquivo::Estado::Obtida);
}

// Someone removes the file, or copies it and renames the copy over it, while it is held: the path
// now names a file no one has locked, yet the holder keeps the lock until it ends.
TEST(TravaArquivo, AFileRemovedOrReplacedWhileHeldStaysTaken) {
    const struct {
        const char* caso;
        bool substitui;
    } casos[] = {{"removed", false}, {"replaced by a copy renamed over it", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString arquivo = pasta.filePath(QStringLiteral("TRAVA.LCK"));
        auto primeira = std::make_unique<TravaArquivo>(arquivo);
        ASSERT_EQ(primeira->estado(), TravaArquivo::Estado::Obtida);
        if (c.substitui) {
            const QString copia = pasta.filePath(QStringLiteral("TRAVA.TMP"));
            ASSERT_TRUE(QFile::copy(arquivo, copia));
            ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(),
                                  QFile::encodeName(arquivo).constData()),
                      0);
        } else {
            ASSERT_TRUE(QFile::remove(arquivo));
        }
        EXPECT_EQ(TravaArquivo(arquivo).estado(), TravaArquivo::Estado::Ocupada);
        primeira.reset();
        EXPECT_EQ(TravaArquivo(arquivo).estado(), TravaArquivo::Estado::Obtida);
    }
}

TEST(TravaArquivo, AFileThatCannotBeOpenedIsAFailureWithTheSystemsReason) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const TravaArquivo trava(pasta.filePath(QStringLiteral("nao-existe/TRAVA.LCK")));
    EXPECT_EQ(trava.estado(), TravaArquivo::Estado::Falha);
    EXPECT_FALSE(trava.erro().isEmpty());
}

}  // namespace
