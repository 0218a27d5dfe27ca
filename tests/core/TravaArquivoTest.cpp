#include "core/TravaArquivo.h"

#include "core/TravaArquivoGancho.h"

#include <gtest/gtest.h>

#include <QDir>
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

// The file is removed after the taker opened it and before it locked it, and another taker then
// creates the file again and locks it: the first one's lock falls on a file that no path names any
// more, and must not count. The first one reaches the file through a link from a folder of its own,
// so that the folder lock, which would otherwise stop the second taker, leaves the window open.
TEST(TravaArquivo, AFileSwappedBetweenItsOpeningAndItsLockIsLockedAgain) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("dados")));
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("atalho")));
    const QString arquivo = pasta.filePath(QStringLiteral("dados/TRAVA.LCK"));
    const QString atalho = pasta.filePath(QStringLiteral("atalho/TRAVA.LCK"));
    QFile criado(arquivo);
    ASSERT_TRUE(criado.open(QIODevice::WriteOnly));
    criado.close();
    ASSERT_TRUE(QFile::link(arquivo, atalho));

    static const QString* nomeDoArquivo = nullptr;
    static std::unique_ptr<TravaArquivo>* outra = nullptr;
    std::unique_ptr<TravaArquivo> segunda;
    nomeDoArquivo = &arquivo;
    outra = &segunda;
    tceto::ganchoTravaArquivoAberto = [] {
        tceto::ganchoTravaArquivoAberto = nullptr;
        ASSERT_TRUE(QFile::remove(*nomeDoArquivo));
        *outra = std::make_unique<TravaArquivo>(*nomeDoArquivo);
    };
    const TravaArquivo primeira(atalho);
    tceto::ganchoTravaArquivoAberto = nullptr;
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(segunda->estado(), TravaArquivo::Estado::Obtida);
    EXPECT_EQ(primeira.estado(), TravaArquivo::Estado::Ocupada);
}

TEST(TravaArquivo, AFileThatCannotBeOpenedIsAFailureWithTheSystemsReason) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const TravaArquivo trava(pasta.filePath(QStringLiteral("nao-existe/TRAVA.LCK")));
    EXPECT_EQ(trava.estado(), TravaArquivo::Estado::Falha);
    EXPECT_FALSE(trava.erro().isEmpty());
}

}  // namespace
