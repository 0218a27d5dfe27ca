#include "core/TravaArquivo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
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

TEST(TravaArquivo, AFileThatCannotBeOpenedIsAFailureWithTheSystemsReason) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const TravaArquivo trava(pasta.filePath(QStringLiteral("nao-existe/TRAVA.LCK")));
    EXPECT_EQ(trava.estado(), TravaArquivo::Estado::Falha);
    EXPECT_FALSE(trava.erro().isEmpty());
}

}  // namespace
