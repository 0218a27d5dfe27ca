#pragma once

#include <QString>
#include <QStringList>

// Fresh accounting databases and mini installations for tests, built from the scripts in db/ with
// the embedded engine (no server). Everything lives in one temporary folder per test process,
// removed when the process ends.
namespace tceto::test {

// The configured connection of a real installation; tests connect with it.
inline constexpr const char* kUsuario = "XQTZORV8";
inline constexpr const char* kSenha = "wuxt";
inline constexpr const char* kPapel = "RoleName";

// Path of a new database file that no other caller shares: the schema alone, or the schema with
// the 2013 seed. The first call of each kind runs isql; later calls copy that pristine file.
// Throws std::runtime_error when the database cannot be built.
QString criaBancoTeste(bool comDados);

// A complete local installation in a new folder: ZORV.INI (exercise 2013) and TCETO.INI in
// `raiz`, the database and the exercise's data files in `pastaDados`, the auxiliary tables in
// `pastaTabdef`. All paths use "/" and have no trailing separator.
struct InstalacaoTeste {
    QString raiz;
    QString zorvIni;
    QString tcetoIni;
    QString pastaDados;
    QString pastaTabdef;
    QString banco;
};
InstalacaoTeste criaInstalacaoTeste(bool comDados);

// Runs SQL through isql on a database (embedded) and returns the non-empty output lines, trimmed,
// without column headings. Meant for checking what a test wrote, independently of the code under
// test. Throws std::runtime_error when isql fails.
QStringList consultaIsql(const QString& banco, const QString& sql);

// The process's temporary folder (created on first use).
QString pastaTemporaria();

// Sets FIREBIRD_LOCK to a writable folder when it is unset; the embedded engine reads it once,
// before its first attachment. Called by the functions above and at start-up of any test program
// that links this file.
void garanteFirebirdLock();

}  // namespace tceto::test
