/*
 * Builds test databases and installations by running the db/ shell scripts through bash, keeping
 * every file in one temporary folder per process. A pristine database of each kind is built once,
 * and each caller gets a copy. An installation is made by make-demo from such a copy. mutexBancos
 * serialises the template cache and the shared name counter. FIREBIRD_LOCK is set at static
 * initialisation and again before each use of the engine.
 */
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace tceto::test {
namespace {

const QString kPastaDb = QStringLiteral(TCETO_SOURCE_DIR "/db");

std::mutex mutexBancos;

QTemporaryDir& dirProcesso() {
    // Created on the first call and removed with the process. If creation failed, every later call
    // throws again, because the static is never rebuilt.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tceto-test-XXXXXX"));
    if (!dir.isValid()) {
        throw std::runtime_error("cannot create a temporary folder for test databases");
    }
    return dir;
}

void executa(const QStringList& argumentos) {
    QProcess processo;
    // Merging the channels puts both the script's stdout and its stderr into the error message.
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QStringLiteral("bash"), argumentos);
    // The timeout is 300000 ms, five minutes, for scripts that build whole databases.
    if (!processo.waitForFinished(300000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0) {
        throw std::runtime_error(
            QStringLiteral("bash %1 failed: %2")
                .arg(argumentos.join(QLatin1Char(' ')), QString::fromLocal8Bit(processo.readAll()))
                .toStdString());
    }
}

// The pristine file of each kind, built once; callers get copies so that no test sees another's
// writes.
QString modelo(bool comDados) {
    // Slot 0 holds the schema-only file and slot 1 the seeded one; an empty path means not yet
    // built. If executa throws, the path stays empty, so the next call tries to build again.
    static QString modelos[2];
    QString& caminho = modelos[comDados ? 1 : 0];
    if (caminho.isEmpty()) {
        const QString alvo =
            dirProcesso().path() +
            (comDados ? QStringLiteral("/modelo-seed.fdb") : QStringLiteral("/modelo-schema.fdb"));
        QStringList argumentos{kPastaDb + QStringLiteral("/create-db")};
        if (comDados) {
            argumentos << QStringLiteral("--seed");
        }
        argumentos << alvo;
        executa(argumentos);
        caminho = alvo;
    }
    return caminho;
}

QString novoNome(const QString& prefixo) {
    // One counter for every prefix: after "banco-1" the next installation is "instalacao-2". It is
    // called only under mutexBancos, so two callers never get the same name.
    static int contador = 0;
    return dirProcesso().path() + QLatin1Char('/') + prefixo + QString::number(++contador);
}

// Initialising this constant calls garanteFirebirdLock during static initialisation, before main
// and before any attachment.
const bool lockDefinido = (garanteFirebirdLock(), true);

}  // namespace

void garanteFirebirdLock() {
    // An existing value is kept; only its folder is made sure to exist.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString pasta = QDir::tempPath() + QStringLiteral("/tceto-firebird-lock");
        QDir().mkpath(pasta);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(pasta));
    } else {
        QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));
    }
}

QString pastaTemporaria() {
    std::lock_guard trava(mutexBancos);
    return dirProcesso().path();
}

QString criaBancoTeste(bool comDados) {
    (void)lockDefinido;
    garanteFirebirdLock();
    // Holding the lock across the template build and the copy stops two threads from building the
    // same template twice.
    std::lock_guard trava(mutexBancos);
    const QString origem = modelo(comDados);
    const QString destino = novoNome(QStringLiteral("banco-")) + QStringLiteral(".fdb");
    if (!QFile::copy(origem, destino)) {
        throw std::runtime_error(
            QStringLiteral("cannot copy %1 to %2").arg(origem, destino).toStdString());
    }
    return destino;
}

QStringList consultaIsql(const QString& banco, const QString& sql) {
    garanteFirebirdLock();
    QProcess processo;
    processo.start(
        QStringLiteral("isql-fb"),
        {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"),
         QStringLiteral("UTF8"), QStringLiteral("-user"), QString::fromLatin1(kUsuario), banco});
    // Headings off leaves only data lines in the output. With -bail, the first SQL error ends isql
    // with a nonzero exit, which is then thrown.
    processo.write("SET HEADING OFF;\n");
    processo.write(sql.toUtf8());
    processo.write("\n");
    processo.closeWriteChannel();
    if (!processo.waitForFinished(300000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0) {
        throw std::runtime_error(
            QStringLiteral("isql failed on %1: %2")
                .arg(sql, QString::fromLocal8Bit(processo.readAllStandardError()))
                .toStdString());
    }
    QStringList linhas;
    for (const QString& linha :
         QString::fromUtf8(processo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // Blank lines are dropped and the others trimmed, so "   42  " comes back as "42".
        if (!linha.trimmed().isEmpty()) {
            linhas << linha.trimmed();
        }
    }
    return linhas;
}

InstalacaoTeste criaInstalacaoTeste(bool comDados) {
    const QString banco = criaBancoTeste(comDados);
    QString raiz;
    {
        // Only the name is taken under the lock; make-demo runs outside it, so installations can
        // be built concurrently.
        std::lock_guard trava(mutexBancos);
        raiz = novoNome(QStringLiteral("instalacao-"));
    }
    executa({kPastaDb + QStringLiteral("/make-demo"), raiz, QStringLiteral("--db"), banco});
    // The database copy was only input to make-demo. The installation's database path is set
    // below, inside pastaDados.
    QFile::remove(banco);

    InstalacaoTeste instalacao;
    instalacao.raiz = raiz;
    instalacao.zorvIni = raiz + QStringLiteral("/ZORV.INI");
    instalacao.tcetoIni = raiz + QStringLiteral("/TCETO.INI");
    instalacao.pastaDados = raiz + QStringLiteral("/ZORV_8/CIDADES/DEMO/ARQ2013");
    instalacao.pastaTabdef = raiz + QStringLiteral("/ZORV_8/TABDEF");
    instalacao.banco = instalacao.pastaDados + QStringLiteral("/ZORV2013.FDB");
    return instalacao;
}

}  // namespace tceto::test
