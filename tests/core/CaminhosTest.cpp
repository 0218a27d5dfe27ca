/*
 * Checks how the installation's path codes resolve from a ZORV.INI placed in a temporary
 * executable folder, and where that settings file is read from. Before each test the fixture
 * points the executable folder at one temporary folder and APPDATA at another, and it clears the
 * executable folder afterwards. Each zorvIni call replaces the file, so every PegaCaminho call in
 * a loop sees only that case's keys. The terminal-mode tests check that LocalIni turns to a
 * per-user copy under APPDATA. The last test checks how backslash paths map onto the disk without
 * regard to case.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/Caminhos.h"
#include "core/Ini.h"

using namespace tceto;

// Lets gtest show a QString in a failure message as its text.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

// An ASSERT inside this helper ends only the helper, so the calling test carries on after a failed
// open.
void gravaArquivo(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

// Keeps an environment variable as it was before the test.
class VariavelGuardada {
  public:
    // The variable is read at construction, so a fixture member captures it before SetUp changes
    // it. A variable that was unset is unset again on destruction, rather than left empty.
    explicit VariavelGuardada(const char* nome)
        : nome_(nome), existia_(qEnvironmentVariableIsSet(nome)), valor_(qgetenv(nome)) {}
    ~VariavelGuardada() {
        if (existia_) {
            qputenv(nome_, valor_);
        } else {
            qunsetenv(nome_);
        }
    }

  private:
    const char* nome_;
    bool existia_;
    QByteArray valor_;
};

class Instalacao : public ::testing::Test {
  protected:
    // Both temporary folders must exist before anything is written. The per-user copy of the
    // settings is placed under APPDATA, as pastaCopia spells out.
    void SetUp() override {
        ASSERT_TRUE(exe_.isValid() && usuario_.isValid());
        definePastaExecutavel(exe_.path());
        qputenv("APPDATA", usuario_.path().toLocal8Bit());
    }
    // Clearing the folder keeps one test's executable folder from reaching the next test.
    void TearDown() override { definePastaExecutavel({}); }

    // The executable folder's settings file, section ZORV, in the name case given.
    void zorvIni(const QByteArray& chaves, const QString& nome = QStringLiteral("ZORV.INI")) {
        gravaArquivo(exe_.filePath(nome), "[ZORV]\r\n" + chaves);
    }
    // The place where terminal mode is expected to copy the settings: APPDATA plus
    // Damroske/ZORV_8.
    QString pastaCopia() const { return usuario_.path() + QStringLiteral("/Damroske/ZORV_8/"); }

    // These are declared before the temporary folders, so they are built before SetUp runs and
    // destroyed after the folders. APPDATA and XDG_CONFIG_HOME are restored when the fixture ends.
    VariavelGuardada appData_{"APPDATA"};
    VariavelGuardada xdg_{"XDG_CONFIG_HOME"};
    QTemporaryDir exe_;
    QTemporaryDir usuario_;
};

// Remote layout with a Linux server. Diretorio_Servidor_TABDEF holds only blanks, and the TD cases
// expect the folder built from the server name, \\srv\ZORV_8\TABDEF\, in its place.
const QByteArray kRemotoLinux =
    "Servidor=srv\r\nCaminho_Base_Dados=/dados/zorv_8/\r\nAno=2013\r\nSO_Servidor=LINUX\r\n"
    "Diretorio_Servidor=\\\\srv\\zorv_8\\CIDADES\\\r\nDiretorio_Servidor_TABDEF=  \r\n";
// Remote layout with every optional key. Caminho_Base_Fotos ends in a blank, which the BF case
// expects to be trimmed away.
const QByteArray kRemotoOutros =
    "Servidor=srv\r\nServidorFOTOS=fot\r\nCaminho_Base_Fotos=D:\\Fotos\\BASE.fdb \r\n"
    "Diretorio_Servidor_FOTOS=\\\\f\\fotos\\\r\nDiretorio_Servidor_TABDEF=\\\\t\\tab\r\n"
    "ServidorTABDEF=tsrv\r\nCaminho_Base_Dados_TABDEF=E:\\tab\\\r\n";
const QByteArray kLocal = "Caminho_Base_Dados=C:\\Zorv_8\\cidades\\X\\\r\nAno=2013\r\n";

}  // namespace

TEST_F(Instalacao, PegaCaminhoResolvesEveryLayoutAndCode) {
    const QByteArray remotoWindows =
        "Servidor=srv\r\nCaminho_Base_Dados=/dados/zorv_8/\r\nAno=2013\r\n";
    const QByteArray fotosPasta =
        "Servidor=srv\r\nServidorFOTOS=fot\r\nCaminho_Base_Fotos=D:\\Fotos\\\r\n";
    const QByteArray localSemRaiz = "Caminho_Base_Dados=C:\\Sistema\\\r\nAno=2013\r\n";
    // Year arithmetic in the expected values, with Ano=2013: DA gives ARQ2012, DA3 gives ARQ2010,
    // DS2 gives ARQ2015 and B4AXYZ gives ARQ2009. Adding K drops the srv: prefix (BK), and an
    // unknown code such as XYZ gives an empty text.
    const struct {
        QByteArray chaves;
        const char* codigo;
        const char* esperado;
    } casos[] = {
        // Remote layout, server on Linux: 'B' keeps the server's separator and no root rule.
        {kRemotoLinux, "B", "srv:/dados/zorv_8/ARQ2013/"},
        {kRemotoLinux, "b", "srv:/dados/zorv_8/ARQ2013/"},
        {kRemotoLinux, "D", "\\\\srv\\zorv_8\\CIDADES\\ARQ2013\\"},
        {kRemotoLinux, "TD", "\\\\srv\\ZORV_8\\TABDEF\\"},
        {kRemotoLinux, "td", "\\\\srv\\ZORV_8\\TABDEF\\"},
        {kRemotoLinux, "DA", "\\\\srv\\zorv_8\\CIDADES\\ARQ2012\\"},
        {kRemotoLinux, "DA3", "\\\\srv\\zorv_8\\CIDADES\\ARQ2010\\"},
        {kRemotoLinux, "DS2", "\\\\srv\\zorv_8\\CIDADES\\ARQ2015\\"},
        {kRemotoLinux, "BA", "srv:/dados/zorv_8/ARQ2012/"},
        {kRemotoLinux, "BS", "srv:/dados/zorv_8/ARQ2014/"},
        {kRemotoLinux, "B3A", "srv:/dados/zorv_8/ARQ2010/"},
        {kRemotoLinux, "B4AXYZ", "srv:/dados/zorv_8/ARQ2009/"},
        {kRemotoLinux, "TB", "srv:/dados/ZORV_8/TABDEF/"},
        {kRemotoLinux, "BK", "/dados/zorv_8/ARQ2013/"},
        {kRemotoLinux, "BKA", "/dados/zorv_8/ARQ2012/"},
        {kRemotoLinux, "BKT", "/dados/zorv_8/ARQ2013/TEMP/"},
        {kRemotoLinux, "AP", "\\\\srv\\zorv_8\\CIDADES\\"},
        {kRemotoLinux, "EXE", "\\\\srv\\ZORV_8\\"},
        {kRemotoLinux, "DF", "\\\\srv\\zorv_8\\CIDADES\\FOTOS\\"},
        {kRemotoLinux, "BF", ":FOTOS/ZORVFOTOS.FDB"},
        {kRemotoLinux, "XYZ", ""},
        // Remote layout, server on Windows (SO_Servidor missing).
        {remotoWindows, "B", "srv:/dados/zorv_8/ARQ2013\\"},
        {kRemotoOutros, "BF", "fot:D:\\Fotos\\BASE.fdb"},
        {kRemotoOutros, "BKF", "D:\\Fotos\\BASE.fdb"},
        {kRemotoOutros, "DF", "\\\\f\\fotos\\FOTOS\\"},
        {kRemotoOutros, "TD", "\\\\t\\tab\\TABDEF\\"},
        {kRemotoOutros, "TB", "tsrv:E:\\tab\\TABDEF\\"},
        {fotosPasta, "BF", "fot:D:\\Fotos\\FOTOS\\ZORVFOTOS.FDB"},
        // Local layout.
        {kLocal, "B", "C:\\Zorv_8\\cidades\\X\\ARQ2013\\"},
        {kLocal, "d", "C:\\Zorv_8\\cidades\\X\\ARQ2013\\"},
        {kLocal, "BK", "C:\\Zorv_8\\cidades\\X\\ARQ2013\\"},
        {kLocal, "TD", "C:\\ZORV_8\\TABDEF\\"},
        {kLocal, "DA", "C:\\Zorv_8\\cidades\\X\\ARQ2012\\"},
        {kLocal, "BA2", "C:\\Zorv_8\\cidades\\X\\ARQ2011\\"},
        {kLocal, "B2A", "C:\\Zorv_8\\cidades\\X\\ARQ2011\\"},
        {kLocal, "AP", "C:\\Zorv_8\\cidades\\X\\"},
        {kLocal, "EXE", "C:\\ZORV_8\\"},
        {kLocal, "DS", "C:\\ZORV_8\\TABDEF\\"},
        {kLocal, "QQ", "C:\\ZORV_8\\TABDEF\\"},
        {localSemRaiz, "TD", "C:\\Sistema\\TABDEF\\"},
        {localSemRaiz, "EXE", "C:\\Sistema\\"},
        // No settings at all: the relative folder of the defaults.
        {"", "B", "ARQ\\"},
        {"", "TD", "\\TABDEF\\"},
    };
    // zorvIni rewrites the file on each pass, so these expectations hold only if PegaCaminho reads
    // the settings anew on every call.
    for (const auto& c : casos) {
        zorvIni(c.chaves);
        EXPECT_EQ(PegaCaminho(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.esperado))
            << c.codigo << " with\n"
            << c.chaves.toStdString();
    }
}

TEST_F(Instalacao, SettingsFileNameIgnoresCase) {
    // A lower-case file name must still be found, and arquivoZorvIni must report the name as it
    // stands on disk.
    zorvIni(kLocal, QStringLiteral("zorv.ini"));
    EXPECT_EQ(PegaCaminho(QStringLiteral("TD")), "C:\\ZORV_8\\TABDEF\\");
    EXPECT_EQ(QFileInfo(arquivoZorvIni()).fileName(), "zorv.ini");
}

TEST_F(Instalacao, YearArithmeticOnANonNumberIsAnError) {
    // An error comes only where a code asks for year arithmetic. Ano=abc fails for DA, and BAx
    // fails even with a numeric year. Plain D needs no number at all, and with no
    // Caminho_Base_Dados it gives the relative ARQ2013\.
    zorvIni("Ano=abc\r\n");
    EXPECT_THROW(PegaCaminho(QStringLiteral("DA")), ErroCaminho);
    zorvIni("Ano=2013\r\n");
    EXPECT_THROW(PegaCaminho(QStringLiteral("BAx")), ErroCaminho);
    EXPECT_EQ(PegaCaminho(QStringLiteral("D")), "ARQ2013\\");  // no arithmetic, no error
}

TEST_F(Instalacao, CreatingCodesMakeTheLastLevelOrFail) {
    QTemporaryDir raiz;
    const QString cbd = raiz.path() + u'/';
    // The year folder exists only in lower case. The DE result still spells ARQ2013 in the
    // returned text, while EXPORTA is made inside arq2013, and a second call finds it already
    // there.
    ASSERT_TRUE(QDir(raiz.path()).mkdir(QStringLiteral("arq2013")));  // other case on disk
    zorvIni("Caminho_Base_Dados=" + cbd.toLocal8Bit() + "\r\nAno=2013\r\n");

    EXPECT_EQ(PegaCaminho(QStringLiteral("DE")), cbd + "ARQ2013\\EXPORTA\\");
    EXPECT_TRUE(QFileInfo(raiz.filePath(QStringLiteral("arq2013/EXPORTA"))).isDir());
    EXPECT_EQ(PegaCaminho(QStringLiteral("DE")), cbd + "ARQ2013\\EXPORTA\\");  // already there
    EXPECT_EQ(PegaCaminho(QStringLiteral("RTM")), cbd + "RTM\\");
    EXPECT_TRUE(QFileInfo(raiz.filePath(QStringLiteral("RTM"))).isDir());

    // With Ano=2099 there is no ARQ2099 folder. TPD needs TEMP inside that folder, so it must fail
    // with a message naming the full path, rather than making both levels.
    zorvIni("Caminho_Base_Dados=" + cbd.toLocal8Bit() + "\r\nAno=2099\r\n");
    try {
        PegaCaminho(QStringLiteral("TPD"));
        FAIL() << "no error";
    } catch (const ErroCaminho& e) {
        EXPECT_EQ(e.message(), "Não é possível criar o diretório: " + cbd + "ARQ2099\\TEMP\\");
    }

    // Remote layout: the server-side text is returned, the client-side folder is created.
    zorvIni(
        "Servidor=srv\r\nCaminho_Base_Dados=/srv/base/\r\nSO_Servidor=LINUX\r\n"
        "Diretorio_Servidor=" +
        cbd.toLocal8Bit() + "\r\nAno=2013\r\n");
    // Remote layout: the returned text is the server's /srv/base path, while the folder is made on
    // this side under Diretorio_Servidor.
    EXPECT_EQ(PegaCaminho(QStringLiteral("BKAB")), "/srv/base/ARQ2013/BCK/");
    EXPECT_TRUE(QFileInfo(raiz.filePath(QStringLiteral("arq2013/BCK"))).isDir());
}

TEST_F(Instalacao, TerminalModeNeedsAnUpperCaseS) {
    // Only an upper-case S switches terminal mode on. With a lower-case s, no per-user copy may
    // appear.
    zorvIni("TERMINAL_SERVICES=s\r\n");
    EXPECT_EQ(LocalIni(QStringLiteral("ZORV.INI")), exe_.path() + u'/');
    EXPECT_FALSE(QFileInfo::exists(pastaCopia()));
}

TEST_F(Instalacao, TerminalModeReadsAPerUserCopyMadeOnce) {
    // Blanks around the S are allowed. The first LocalIni call makes the copy, and later reads use
    // that copy.
    zorvIni("TERMINAL_SERVICES=  S  \r\nCaminho_Base_Dados=C:\\A\\\r\nAno=2013\r\n");
    EXPECT_EQ(LocalIni(QStringLiteral("ZORV.INI")), pastaCopia());
    EXPECT_TRUE(QFileInfo(pastaCopia() + "ZORV.INI").isFile());
    EXPECT_EQ(PegaCaminho(QStringLiteral("D")), "C:\\A\\ARQ2013\\");

    // Later changes to the shared file do not reach the copy, except the switch itself.
    zorvIni("TERMINAL_SERVICES=S\r\nCaminho_Base_Dados=C:\\B\\\r\nAno=2014\r\n");
    EXPECT_EQ(PegaCaminho(QStringLiteral("D")), "C:\\A\\ARQ2013\\");
    zorvIni("TERMINAL_SERVICES=N\r\nCaminho_Base_Dados=C:\\B\\\r\nAno=2014\r\n");
    EXPECT_EQ(PegaCaminho(QStringLiteral("D")), "C:\\B\\ARQ2014\\");
}

TEST_F(Instalacao, TerminalModeFallsBackToTheExecutableFolder) {
    zorvIni("TERMINAL_SERVICES=S\r\n");
    // APPDATA names a file, so the per-user folder cannot be made.
    const QString arquivo = usuario_.filePath(QStringLiteral("arquivo"));
    // APPDATA is pointed at a plain file, so the Damroske folder cannot be created inside it, and
    // LocalIni must fall back to the executable folder.
    gravaArquivo(arquivo, "x");
    qputenv("APPDATA", arquivo.toLocal8Bit());
    EXPECT_EQ(LocalIni(QStringLiteral("ZORV.INI")), exe_.path() + u'/');
    // A file that the executable folder lacks cannot be copied either.
    qputenv("APPDATA", usuario_.path().toLocal8Bit());
    // OUTRO.INI is absent from the executable folder, so there is nothing to copy and the same
    // fallback applies.
    EXPECT_EQ(LocalIni(QStringLiteral("OUTRO.INI")), exe_.path() + u'/');
}

TEST_F(Instalacao, PerUserFolderFollowsAppDataElseXdg) {
    // The per-user folder follows the separator style of APPDATA: backslashes for a Windows-style
    // value, slashes otherwise.
    qputenv("APPDATA", "C:\\Users\\ana\\AppData\\Roaming");
    EXPECT_EQ(pastaDoUsuario(), "C:\\Users\\ana\\AppData\\Roaming\\Damroske\\ZORV_8\\");
    qputenv("APPDATA", "/home/ana/appdata");
    EXPECT_EQ(pastaDoUsuario(), "/home/ana/appdata/Damroske/ZORV_8/");
#ifndef Q_OS_WIN
    // Outside Windows, a blank APPDATA counts as unset, so XDG_CONFIG_HOME supplies the base.
    qputenv("APPDATA", "   ");
    qputenv("XDG_CONFIG_HOME", usuario_.path().toLocal8Bit());
    EXPECT_EQ(pastaDoUsuario(), pastaCopia());
    zorvIni("TERMINAL_SERVICES=S\r\n");
    EXPECT_EQ(LocalIni(QStringLiteral("ZORV.INI")), pastaCopia());
#endif
}

TEST(CaminhoNativo, FindsExistingPartsWithoutRegardToCase) {
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir(raiz.path()).mkpath(QStringLiteral("TabDef")));
    gravaArquivo(raiz.filePath(QStringLiteral("TabDef/tceto_receitas_2013.xml")), "x");
    const QString base = raiz.path();
#ifndef Q_OS_WIN
    // Outside Windows, each existing part is matched on disk without regard to case and takes the
    // disk's spelling, and backslashes become slashes.
    EXPECT_EQ(caminhoNativo(base + "\\TABDEF\\TCETO_RECEITAS_2013.XML"),
              base + "/TabDef/tceto_receitas_2013.xml");
    EXPECT_EQ(caminhoNativo(base + "\\tabdef\\"), base + "/TabDef/");
    // What does not exist in any case keeps the name given, to be created.
    EXPECT_EQ(caminhoNativo(base + "\\TABDEF\\NOVA\\X.XML"), base + "/TabDef/NOVA/X.XML");
    // A relative path only has its separators turned.
    EXPECT_EQ(caminhoNativo(QStringLiteral("ARQ\\ZORV.FDB")), "ARQ/ZORV.FDB");
#endif
    // Paths with a server prefix pass through caminhoBaseDados unchanged. Anything else gets the
    // same mapping as caminhoNativo.
    EXPECT_EQ(caminhoBaseDados(QStringLiteral("srv:/dados/ARQ2013/ZORV2013.FDB")),
              "srv:/dados/ARQ2013/ZORV2013.FDB");
    EXPECT_EQ(caminhoBaseDados(QStringLiteral("srv:C:\\dados\\ZORV2013.FDB")),
              "srv:C:\\dados\\ZORV2013.FDB");
    EXPECT_EQ(caminhoBaseDados(base + "\\tabdef\\"), caminhoNativo(base + "\\tabdef\\"));
}
