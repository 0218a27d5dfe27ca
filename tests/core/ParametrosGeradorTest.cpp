/*
 * Tests ParametrosGerador, which takes a data folder and reads and writes the generator's settings
 * file inside it. Each test writes a file or calls grava or anotaTravaSuspensa, then builds a new
 * object on the same folder to read the result back from disk. It checks the output folder and
 * entity position through caminho and unidade, and the lock note through travaSuspensa,
 * conexaoTravaSuspensa and usuarioTravaSuspensa. It also covers a missing file, a file named in
 * another case, malformed numbers and timestamps, and an unwritable folder.
 */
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

// A failed ASSERT here returns only from this helper, not from the calling test.
void gravaArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(ParametrosGerador, MissingFileGivesNoFolderAndNoEntity) {
    QTemporaryDir dir;
    // With no settings file, caminho is empty and unidade has no value, rather than zero.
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

    // The write reused the lower-case file instead of creating a second one with another case.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"tcetoparam.ini"});
    const ParametrosGerador relido(pasta);
    EXPECT_EQ(relido.caminho(), "D:\\SAIDA\\TCE\\");
    EXPECT_EQ(relido.unidade(), 4);
    QFile f(relido.arquivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("OUTRA=fica\r\n"));
}

// Blanks are trimmed and negatives are accepted, but an empty or partly numeric value gives no
// position.
TEST(ParametrosGerador, EntityPositionNeedsAWholeNumber) {
    QTemporaryDir dir;
    const struct {
        const char* valor;
        std::optional<int> esperado;
    } casos[] = {
        {"0", 0},  {" 12 ", 12}, {"", std::nullopt}, {"x", std::nullopt}, {"1a", std::nullopt},
        {"-1", -1}};
    for (const auto& c : casos) {
        // Opening WriteOnly truncates, so each case sees only its own value.
        gravaArquivo(dir.filePath(QStringLiteral("TCETOPARAM.INI")),
                     QByteArray("[PCETO]\r\nUNIDADE=") + c.valor + "\r\n");
        EXPECT_EQ(ParametrosGerador(dir.path() + u'/').unidade(), c.esperado) << c.valor;
    }
}

TEST(ParametrosGerador, UnwritableFolderIsReported) {
    ParametrosGerador p(QStringLiteral("/nao/existe/"));
    EXPECT_FALSE(p.grava(QStringLiteral("C:\\X"), 0));
}

// The note keeps the database's whole timestamp; older notes (whole seconds) still read, and a
// text that is no timestamp is no note.
TEST(ParametrosGerador, ALockNoteReadsAsTheDatabasesExactTimestamp) {
    // Fractions are padded to four digits. A fifth digit, an impossible day or another date layout
    // is not read as a timestamp.
    const struct {
        const char* escrito;
        std::optional<QString> lido;
    } casos[] = {
        {"2013-02-28 13:14:15.6789", QStringLiteral("2013-02-28 13:14:15.6789")},
        {"2013-02-28 13:14:15.5", QStringLiteral("2013-02-28 13:14:15.5000")},
        {"2013-02-28 13:14:15", QStringLiteral("2013-02-28 13:14:15.0000")},
        {"2013-02-30 13:14:15", std::nullopt},
        {"2013-02-28 13:14:15.67891", std::nullopt},
        {"28/02/2013", std::nullopt},
    };
    QTemporaryDir dir;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        ASSERT_TRUE(
            ParametrosGerador(dir.path() + u'/')
                .anotaTravaSuspensa(QString::fromLatin1(c.escrito), 7, QStringLiteral("XQTZORV8")));
        // The connection and user are read back even when the timestamp is rejected.
        const ParametrosGerador p(dir.path() + u'/');
        EXPECT_EQ(p.travaSuspensa(), c.lido);
        EXPECT_EQ(p.conexaoTravaSuspensa(), 7);
        EXPECT_EQ(p.usuarioTravaSuspensa(), QStringLiteral("XQTZORV8"));
    }
}
