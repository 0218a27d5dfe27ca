#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "support/TestDatabase.h"

using namespace tceto;

namespace {

// The server the test started: stopped with TERM, then KILL after a bounded wait.
struct ServidorFirebird {
    QProcess processo;
    ~ServidorFirebird() {
        if (processo.state() == QProcess::NotRunning) {
            return;
        }
        processo.terminate();
        if (!processo.waitForFinished(15000)) {
            processo.kill();
            processo.waitForFinished(5000);
        }
    }
};

// Sockets listening on port 3050, as "address:port" in the kernel's hex notation.
QStringList escutasNaPorta3050() {
    QStringList escutas;
    for (const char* tabela : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f(QString::fromLatin1(tabela));
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (const QByteArray& linha : f.readAll().split('\n')) {
            const QList<QByteArray> campos = linha.simplified().split(' ');
            if (campos.size() > 3 && campos[1].endsWith(":0BEA") && campos[3] == "0A") {
                escutas << QString::fromLatin1(campos[1]);
            }
        }
    }
    return escutas;
}

// The same connection code against a Firebird server on the loopback address: "host:path" and
// "inet://host/path", the server's own checks of the credentials.
TEST(ServidorFirebird, ConnectsThroughALoopbackServer) {
    // Test programs of several build trees may run at once: one server at a time on this port.
    QLockFile vez(QDir::tempPath() + QStringLiteral("/tceto-servidor-firebird-3050.lock"));
    ASSERT_TRUE(vez.tryLock(900000)) << "another run kept the server test's lock";
    const QString pasta = test::pastaTemporaria() + QStringLiteral("/servidor");
    const QString usuario = QStringLiteral("TESTE_SERVIDOR");
    const QString senha = QString::number(QRandomGenerator::system()->generate64(), 16);

    QProcess preparo;
    preparo.start(QStringLiteral("bash"),
                  {QStringLiteral(TCETO_SOURCE_DIR "/tests/db/server/prepara-servidor"), pasta,
                   usuario, senha});
    ASSERT_TRUE(preparo.waitForFinished(900000));
    const QString saida = QString::fromLocal8Bit(preparo.readAllStandardOutput()).trimmed();
    // A machine that cannot run a server skips the test (which fails it under CI).
    if (preparo.exitCode() == 77) {
        GTEST_SKIP() << "server mode not tested: " << saida.toStdString();
    }
    ASSERT_EQ(preparo.exitCode(), 0)
        << saida.toStdString() << preparo.readAllStandardError().toStdString();
    if (!escutasNaPorta3050().isEmpty()) {
        GTEST_SKIP() << "server mode not tested: port 3050 is taken by another program";
    }

    ServidorFirebird servidor;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), pasta + QStringLiteral("/root"));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), pasta + QStringLiteral("/lock"));
    servidor.processo.setProcessEnvironment(env);
    servidor.processo.setProcessChannelMode(QProcess::MergedChannels);
    servidor.processo.start(QStringLiteral("/usr/sbin/firebird"), QStringList());
    ASSERT_TRUE(servidor.processo.waitForStarted());

    test::garanteFirebirdLock();
    QString erro;
    auto cliente = ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao(), &erro);
    ASSERT_TRUE(cliente) << erro.toStdString();
    const QString banco = pasta + QStringLiteral("/servidor.fdb");
    const ParametrosConexao parametros{QStringLiteral("localhost:") + banco, usuario, senha, {}};

    Conexao conexao(cliente);
    QString ultimoErro;
    for (int tentativa = 0; tentativa < 100 && !conexao.conectada(); ++tentativa) {
        try {
            conexao.conecta(parametros);
        } catch (const ErroBanco& e) {
            ultimoErro = e.texto();
            ASSERT_EQ(servidor.processo.state(), QProcess::Running)
                << servidor.processo.readAll().toStdString();
            QThread::msleep(200);
        }
    }
    ASSERT_TRUE(conexao.conectada()) << ultimoErro.toStdString();
    for (const QString& escuta : escutasNaPorta3050()) {
        EXPECT_EQ(escuta, QStringLiteral("0100007F:0BEA")) << "listening beyond the loopback";
    }

    Comando(conexao, QStringLiteral("CREATE TABLE T (ID INTEGER, NOME VARCHAR(20))")).executa();
    {
        Transacao t = conexao.iniciaTransacao();
        Comando ins(conexao, QStringLiteral("INSERT INTO T VALUES (?, ?)"));
        ins.defineTodos({Value(qint32(1)), Value(QStringLiteral("São João"))});
        ins.executa();
        t.commit();
    }
    ParametrosConexao inet = parametros;
    inet.banco = QStringLiteral("inet://localhost/") + banco;
    Conexao outra(cliente);
    outra.conecta(inet);
    Cursor c = Comando(outra, QStringLiteral("SELECT NOME, CURRENT_USER FROM T")).abre();
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c.texto(0), QStringLiteral("São João"));
    EXPECT_EQ(c.texto(1).trimmed(), usuario);

    ParametrosConexao errada = parametros;
    errada.senha = QStringLiteral("senha-errada-123");
    Conexao recusada(cliente);
    try {
        recusada.conecta(errada);
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("password"))) << e.texto().toStdString();
        EXPECT_FALSE(e.texto().contains(errada.senha));
    }
    EXPECT_FALSE(recusada.conectada());
}

}  // namespace
