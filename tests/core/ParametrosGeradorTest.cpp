#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/ParametrosGerador.h"

using tceto::ParametrosGerador;

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

void gravaArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(ParametrosGerador, MissingFileGivesNoFolderAndNoEntity) {
    QTemporaryDir dir;
    const ParametrosGerador p(dir.path() + u'/');
    EXPECT_EQ(p.caminho(), "");
    EXPECT_EQ(p.unidade(), std::nullopt);
}

TEST(ParametrosGerador, WritesBothKeysIntoTheExistingFileOfAnyCase) {
    QTemporaryDir dir;
    gravaArquivo(dir.filePath(QStringLiteral("tcetoparam.ini")),
                 "[PCETO]\r\nCAMINHO=C:\\ANTIGA\r\nOUTRA=fica\r\n");
    // The data folder as the settings give it: Windows separators, any case.
    const QString pasta = dir.path() + QStringLiteral("\\");
    ParametrosGerador p(pasta);
    EXPECT_EQ(p.caminho(), "C:\\ANTIGA");
    ASSERT_TRUE(p.grava(QStringLiteral("D:\\SAIDA\\TCE\\"), 4));

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tcetoparam.ini"});
    const ParametrosGerador relido(pasta);
    EXPECT_EQ(relido.caminho(), "D:\\SAIDA\\TCE\\");
    EXPECT_EQ(relido.unidade(), 4);
    QFile f(relido.arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("OUTRA=fica\r\n"));
}

TEST(ParametrosGerador, EntityPositionNeedsAWholeNumber) {
    QTemporaryDir dir;
    const struct {
        const char* valor;
        std::optional<int> esperado;
    } casos[] = {
        {"0", 0},  {" 12 ", 12}, {"", std::nullopt}, {"x", std::nullopt}, {"1a", std::nullopt},
        {"-1", -1}};
    for (const auto& c : casos) {
        gravaArquivo(dir.filePath(QStringLiteral("TCETOPARAM.INI")),
                     QByteArray("[PCETO]\r\nUNIDADE=") + c.valor + "\r\n");
        EXPECT_EQ(ParametrosGerador(dir.path() + u'/').unidade(), c.esperado) << c.valor;
    }
}

TEST(ParametrosGerador, UnwritableFolderIsReported) {
    ParametrosGerador p(QStringLiteral("/nao/existe/"));
    EXPECT_FALSE(p.grava(QStringLiteral("C:\\X"), 0));
}
