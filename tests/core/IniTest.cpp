/*
 * Tests IniFile, which reads and writes settings files the way Windows profile functions do.
 * Reading tests build an IniFile from bytes with fromBytes and query readString, hasKey and
 * hasSection. Writing tests take one of two paths. writeString changes a file on disk, which is
 * then compared byte for byte. setString followed by toBytes works in memory and is parsed again
 * with fromBytes. Together they pin down name matching without case, trimming and quote removal,
 * which occurrence of a key wins, and that an edit keeps untouched lines, their line endings and
 * the file's encoding.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/Ini.h"

using tceto::IniFile;

// Lets gtest print QString values as text in failure messages.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void; if the open fails, readAll gives an empty array and the comparison that follows fails.
QByteArray leBytes(const QString& caminho) {
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A failed ASSERT here returns only from this helper, not from the calling test.
void gravaBytes(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The same section appears as [zorv] and [ZORV], and Ano appears in it three times with different
// case, so the cases can tell which occurrence wins; Solta comes before any header, and the
// trailing blanks and CRLF endings exercise trimming.
const QByteArray kZorv =
    "Solta=fora de secao\r\n"
    "[Outra]\r\n"
    "Ano=1999\r\n"
    "[zorv]\r\n"
    "  ano  =   2013  \r\n"
    "Caminho_Base_Dados=C:\\Zorv_8\\cidades\\X\\\r\n"
    "Servidor=\r\n"
    "Formula=a=b=c\r\n"
    "ANO=2014\r\n"
    "Nome=S\xC3O JO\xC3O\r\n"
    "Aspas = \"C:\\Zorv 8\\\" \r\n"
    "Apostrofos='x'\r\n"
    "Meia=\"x\r\n"
    "[ZORV]\r\n"
    "DLL=fbclient.dll\r\n"
    "Ano=2015\r\n";

}  // namespace

TEST(IniFile, ReadsWithWindowsProfileRules) {
    const IniFile ini = IniFile::fromBytes(kZorv);
    struct Caso {
        const char* secao;
        const char* chave;
        const char* esperado;
    };
    // The default "<padrão>" marks a key that was not found, as distinct from Servidor, which is
    // present with an empty value and must read as "".
    const Caso casos[] = {
        {"ZORV", "Ano", "2013"},  // names without case, blanks trimmed, first occurrence wins
        {"ZoRv", "ANO", "2013"},
        {"Outra", "ano", "1999"},
        {"ZORV", "Caminho_Base_Dados", "C:\\Zorv_8\\cidades\\X\\"},  // backslashes stay
        {"ZORV", "Servidor", ""},
        {"ZORV", "Formula", "a=b=c"},       // the key ends at the first "="
        {"ZORV", "Nome", "SÃO JOÃO"},       // Windows-1252
        {"ZORV", "Aspas", "C:\\Zorv 8\\"},  // enclosing quotes are dropped
        {"ZORV", "Apostrofos", "x"},
        {"ZORV", "Meia", "\"x"},
        {"ZORV", "DLL", "fbclient.dll"},  // a repeated section adds its keys
        {"ZORV", "Solta", "<padrão>"},    // keys before any section belong to none
        {"ZORV", "Falta", "<padrão>"},
        {"Nenhuma", "Ano", "<padrão>"},
    };
    // Streaming the section and key into the failure message names the case that failed.
    for (const Caso& c : casos) {
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave),
                                 QStringLiteral("<padrão>")),
                  QString::fromUtf8(c.esperado))
            << c.secao << "/" << c.chave;
    }
    // hasKey is true for a key with an empty value and matches names without case, like
    // readString.
    EXPECT_TRUE(ini.hasKey(u"zorv", u"servidor"));
    EXPECT_FALSE(ini.hasKey(u"ZORV", u"Falta"));
    EXPECT_TRUE(ini.hasSection(u"outra"));
}

TEST(IniFile, MissingFileGivesDefaults) {
    // No file at the path is not an error: every read falls back to the default and no section
    // exists.
    const IniFile ini(QStringLiteral("/nao/existe/ZORV.INI"));
    EXPECT_EQ(ini.readString(u"ZORV", u"SO_Servidor", QStringLiteral("WINDOWS")), "WINDOWS");
    EXPECT_FALSE(ini.hasSection(u"ZORV"));
}

TEST(IniFile, WritingAKeyKeepsTheRestOfTheFile) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("TCETOPARAM.INI"));
    // The fixture mixes CRLF and a bare LF ending, puts a blank line before the next section, ends
    // without a line break and holds a code-page byte, so the expected bytes show which of these
    // an edit keeps.
    const QByteArray original =
        "; comentario\r\n"
        "[PCETO]\r\n"
        "caminho = C:\\SAIDA\\ANTIGA\r\n"
        "Outra=1\n"
        "\r\n"
        "[DEPOIS]\r\n"
        "X=\xE9";
    gravaBytes(caminho, original);

    IniFile ini(caminho);
    // Section and key match without case, so this replaces the existing "caminho" line.
    ASSERT_TRUE(ini.writeString(u"pceto", u"CAMINHO", QStringLiteral("D:\\NOVA\\PASTA\\")));
    ASSERT_TRUE(ini.writeString(u"PCETO", u"UNIDADE", QStringLiteral("3")));
    ASSERT_TRUE(ini.writeString(u"DEPOIS", u"Y", QStringLiteral("ação")));
    ASSERT_TRUE(ini.writeString(u"NOVA", u"K", QStringLiteral("v")));

    // The existing key keeps its spelling and loses the blanks around "=". UNIDADE goes after the
    // last key of its section, before the blank line. The unterminated last line gains a CRLF
    // before Y is appended, and the unknown section NOVA is added at the end.
    EXPECT_EQ(leBytes(caminho), QByteArray("; comentario\r\n"
                                           "[PCETO]\r\n"
                                           "caminho=D:\\NOVA\\PASTA\\\r\n"
                                           "Outra=1\n"
                                           "UNIDADE=3\r\n"
                                           "\r\n"
                                           "[DEPOIS]\r\n"
                                           "X=\xE9\r\n"
                                           "Y=a\xE7\xE3o\r\n"
                                           "[NOVA]\r\n"
                                           "K=v\r\n"));

    // Reading the file back from disk checks that the appended value was written in the file's
    // code page.
    const IniFile relido(caminho);
    EXPECT_EQ(relido.readString(u"PCETO", u"CAMINHO"), "D:\\NOVA\\PASTA\\");
    EXPECT_EQ(relido.readString(u"DEPOIS", u"X"), "é");
    EXPECT_EQ(relido.readString(u"DEPOIS", u"Y"), "ação");
}

TEST(IniFile, ALineBreakInAValueCannotAddKeys) {
    IniFile ini = IniFile::fromBytes("[PCETO]\r\n");
    // setString changes only the in-memory copy; toBytes serializes it without touching disk.
    ini.setString(u"PCETO", u"CAMINHO", QStringLiteral("C:\\X\r\n[ZORV]\r\nServidor=invasor"));
    const IniFile relido = IniFile::fromBytes(ini.toBytes());
    EXPECT_FALSE(relido.hasSection(u"ZORV"));
    // Each CR and each LF became a space, so the value stayed on its one line and no [ZORV]
    // section was created.
    EXPECT_EQ(relido.readString(u"PCETO", u"CAMINHO"), "C:\\X  [ZORV]  Servidor=invasor");
}

TEST(IniFile, AWrittenValueReadsBackAsWritten) {
    // Reading trims blanks and drops enclosing quotes, so values that begin or end with quotes or
    // blanks only round-trip if the writer stores them in a form the reader turns back into the
    // same text.
    for (const char* valor : {"''", "\"a\"", "'a'", "\"\"", "\"", "'", "\"a'", " lead", "trail ",
                              " \"q\" ", "C:\\Zorv 8\\", "\t", "", "a\"b\"c",
                              // Outside the code page, and code-page bytes that read as UTF-8.
                              "C:\\\xE6\x97\xA5\xE6\x9C\xAC\\", "\xC3\x83\xC2\xA9"}) {
        // A fresh object each pass keeps earlier values out of the result.
        IniFile ini = IniFile::fromBytes("[PCETO]\r\n");
        ini.setString(u"PCETO", u"CAMINHO", QString::fromUtf8(valor));
        EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).readString(u"PCETO", u"CAMINHO"),
                  QString::fromUtf8(valor))
            << valor << " written as " << ini.toBytes().toStdString();
    }
}

TEST(IniFile, WriteFailureIsReported) {
    IniFile semPasta(QStringLiteral("/nao/existe/TCETOPARAM.INI"));
    EXPECT_FALSE(semPasta.writeString(u"PCETO", u"CAMINHO", QStringLiteral("x")));
    // An IniFile made with fromBytes is also reported as a failed write.
    IniFile naMemoria = IniFile::fromBytes({});
    EXPECT_FALSE(naMemoria.writeString(u"PCETO", u"CAMINHO", QStringLiteral("x")));
}

// Settings saved by a Linux editor are UTF-8; those of the product's own tools are Windows-1252.
// Each is read in its own encoding and keeps it when a key is written.
TEST(IniFile, ReadsUtf8AndWindows1252AndKeepsTheEncoding) {
    // In each case the new key is written in the encoding the file was read in, the byte-order
    // mark is kept, the existing LF endings stay, and only the appended line uses CRLF.
    const struct {
        const char* nome;
        QByteArray bytes;
        QByteArray depois;
    } casos[] = {
        {"utf-8", "[ZORV]\nCaminho_Base_Dados=/dados/dir com espa\xC3\xA7o/\n",
         "[ZORV]\nCaminho_Base_Dados=/dados/dir com espa\xC3\xA7o/\nNome=S\xC3\x83O\r\n"},
        {"utf-8 with BOM", "\xEF\xBB\xBF[ZORV]\nCaminho_Base_Dados=/dados/dir com espa\xC3\xA7o/\n",
         "\xEF\xBB\xBF[ZORV]\nCaminho_Base_Dados=/dados/dir com "
         "espa\xC3\xA7o/\nNome=S\xC3\x83O\r\n"},
        {"windows-1252", "[ZORV]\nCaminho_Base_Dados=/dados/dir com espa\xE7o/\n",
         "[ZORV]\nCaminho_Base_Dados=/dados/dir com espa\xE7o/\nNome=S\xC3O\r\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        IniFile ini = IniFile::fromBytes(c.bytes);
        EXPECT_EQ(ini.readString(u"zorv", u"CAMINHO_BASE_DADOS"), "/dados/dir com espaço/");
        ini.setString(u"ZORV", u"Nome", QStringLiteral("SÃO"));
        EXPECT_EQ(ini.toBytes(), c.depois);
    }
    // A mark before bytes that are not UTF-8 is written back as it was read.
    const QByteArray marcaSemUtf8(
        "\xEF\xBB\xBF\x9F"
        "0\r\n[ZORV]\r\nNome=S\xC3O\r\n");
    // A byte-order mark followed by bytes that are not valid UTF-8 leads to a code-page read, and
    // toBytes reproduces the input exactly, mark included.
    IniFile marcada = IniFile::fromBytes(marcaSemUtf8);
    EXPECT_EQ(marcada.readString(u"ZORV", u"Nome"), QStringLiteral("SÃO"));
    EXPECT_EQ(marcada.toBytes(), marcaSemUtf8);
    // So is a mark that begins a later line of a UTF-8 file.
    const QByteArray marcaNoMeio("[ZORV]\r\n\xEF\xBB\xBF\r\nNome=S\xC3\x83O\r\n");
    EXPECT_EQ(IniFile::fromBytes(marcaNoMeio).toBytes(), marcaNoMeio);
    // A file of plain ASCII is written in the code page once it gains an accent.
    IniFile ascii = IniFile::fromBytes("[PCETO]\r\n");
    // Plain ASCII gives no sign of UTF-8, so the accented value is written as a single code-page
    // byte.
    ascii.setString(u"PCETO", u"CAMINHO", QStringLiteral("C:\\SAÍDA\\"));
    EXPECT_EQ(ascii.toBytes(), QByteArray("[PCETO]\r\nCAMINHO=C:\\SA\xCD"
                                          "DA\\\r\n"));
}
