#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "core/Ini.h"
#include "core/ParametrosGerador.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "support/LinhaPresa.h"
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

// A private server on 127.0.0.1 for one test, its security database holding one user, and the
// machine's turn at port 3050 held meanwhile. After `inicia` the test may have been skipped or
// failed: the caller checks.
struct ServidorPrivado {
    QLockFile vez{QDir::tempPath() + QStringLiteral("/tceto-servidor-firebird-3050.lock")};
    QString pasta;
    ServidorFirebird servidor;

    // `outros`: further users of the security database, name then password.
    void inicia(const QString& usuario, const QString& senha, const QStringList& outros = {}) {
        // Test programs of several build trees may run at once: one server at a time on this
        // port.
        ASSERT_TRUE(vez.tryLock(900000)) << "another run kept the server test's lock";
        pasta = test::pastaTemporaria() + QStringLiteral("/servidor");
        QProcess preparo;
        preparo.start(
            QStringLiteral("bash"),
            QStringList{QStringLiteral(TCETO_SOURCE_DIR "/tests/db/server/prepara-servidor"), pasta,
                        usuario, senha} +
                outros);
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), pasta + QStringLiteral("/root"));
        env.insert(QStringLiteral("FIREBIRD_LOCK"), pasta + QStringLiteral("/lock"));
        servidor.processo.setProcessEnvironment(env);
        servidor.processo.setProcessChannelMode(QProcess::MergedChannels);
        servidor.processo.start(QStringLiteral("/usr/sbin/firebird"), QStringList());
        ASSERT_TRUE(servidor.processo.waitForStarted());
    }

    // Connects, waiting for the server to listen.
    void conecta(Conexao& conexao, const ParametrosConexao& parametros) {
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
    }
};

bool parou() {
    return ::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure();
}

QString senhaAleatoria() {
    return QString::number(QRandomGenerator::system()->generate64(), 16);
}

// The same connection code against a Firebird server on the loopback address: "host:path" and
// "inet://host/path", the server's own checks of the credentials.
TEST(ServidorFirebird, ConnectsThroughALoopbackServer) {
    const QString usuario = QStringLiteral("TESTE_SERVIDOR");
    const QString senha = senhaAleatoria();
    ServidorPrivado s;
    s.inicia(usuario, senha);
    if (parou()) {
        return;
    }
    test::garanteFirebirdLock();
    QString erro;
    auto cliente = ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao(), &erro);
    ASSERT_TRUE(cliente) << erro.toStdString();
    const QString banco = s.pasta + QStringLiteral("/servidor.fdb");
    const ParametrosConexao parametros{QStringLiteral("localhost:") + banco, usuario, senha, {}};

    Conexao conexao(cliente);
    s.conecta(conexao, parametros);
    if (parou()) {
        return;
    }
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

// ---- two runs on one database under the server ----

// One program folder (ZORV.INI and TCETO.INI, where the executable would be) of a workstation
// whose database is on the server and whose data folder is the shared one in `dados`.
void escreveProgramaServidor(const QString& pasta, const QString& demo, const QString& usuario,
                             const QString& senha) {
    QDir().mkpath(pasta);
    QFile zorv(pasta + QStringLiteral("/ZORV.INI"));
    ASSERT_TRUE(zorv.open(QIODevice::WriteOnly | QIODevice::Truncate));
    zorv.write(QStringLiteral("[ZORV]\r\nAno=2013\r\nServidor=127.0.0.1\r\nSO_Servidor=LINUX\r\n"
                              "Caminho_Base_Dados=%1/\r\nDiretorio_Servidor=%1/\r\n"
                              "TERMINAL_SERVICES=N\r\n")
                   .arg(demo)
                   .toUtf8());
    zorv.close();
    QFile tceto(pasta + QStringLiteral("/TCETO.INI"));
    QFile::remove(tceto.fileName());
    ASSERT_TRUE(tceto.open(QIODevice::WriteOnly));
    ASSERT_TRUE(tceto.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    tceto.write(QStringLiteral("[CONEXAO]\r\nUSUARIO=%1\r\nSENHA=%2\r\nPAPEL=RoleName\r\n")
                    .arg(usuario, senha)
                    .toUtf8());
}

struct Pedido {
    QString periodo;
    int entidade;
};

// What a run tells, without its timings: the messages, the file rows, the report's lines.
QStringList semTempos(const QString& saida) {
    QStringList linhas;
    for (const QString& linha : saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        static const char* const kTempos[] = {
            "aguarde: ", "trecho: ", "laco: ", "eventos: ", "preparo: ", "reserva: "};
        if (std::none_of(std::begin(kTempos), std::end(kTempos),
                         [&](const char* p) { return linha.startsWith(QLatin1String(p)); })) {
            linhas << linha;
        }
    }
    return linhas;
}

// One run of the test tool from a program folder, its output folder of its own.
struct RunFerramenta {
    QProcess processo;
    QElapsedTimer relogio;
    qint64 duracaoMs = -1;
    QString saida;

    // `extras`: further arguments of the tool.
    void inicia(const QString& ferramenta, const QString& programa, const Pedido& pedido,
                const QString& pastaSaida, const QStringList& extras = {}) {
        QDir(pastaSaida).removeRecursively();
        QDir().mkpath(pastaSaida);
        processo.setProcessChannelMode(QProcess::MergedChannels);
        relogio.start();
        processo.start(ferramenta,
                       QStringList{QStringLiteral("--dir"), programa, QStringLiteral("--periodo"),
                                   pedido.periodo, QStringLiteral("--entidade"),
                                   QString::number(pedido.entidade), QStringLiteral("--saida"),
                                   pastaSaida, QStringLiteral("--responder-sim")} +
                           extras);
    }
    // Waits for the end; false when it did not come.
    bool espera() { return esperaTodos(this, 1); }

    // Waits until the run prints a line that starts with `inicio`, keeping what it printed; false
    // when it ended first.
    bool esperaLinha(const QByteArray& inicio) {
        QElapsedTimer limite;
        limite.start();
        while (!limite.hasExpired(900000)) {
            lido += processo.readAll();
            if (lido.startsWith(inicio) || lido.contains('\n' + inicio)) {
                return true;
            }
            if (processo.state() == QProcess::NotRunning) {
                return false;
            }
            processo.waitForReadyRead(50);
        }
        return false;
    }
    QByteArray lido;

    // Waits for the runs' ends, each timed when it comes; false when one did not come.
    static bool esperaTodos(RunFerramenta* runs, int quantos) {
        QElapsedTimer limite;
        limite.start();
        for (int faltam = quantos; faltam > 0 && !limite.hasExpired(900000);) {
            faltam = 0;
            for (int i = 0; i < quantos; ++i) {
                RunFerramenta& r = runs[i];
                if (r.duracaoMs >= 0) {
                    continue;
                }
                if (r.processo.state() == QProcess::NotRunning || r.processo.waitForFinished(5)) {
                    r.duracaoMs = r.relogio.elapsed();
                    r.saida = QString::fromUtf8(r.lido + r.processo.readAll());
                } else {
                    ++faltam;
                }
            }
        }
        bool todos = true;
        for (int i = 0; i < quantos; ++i) {
            if (runs[i].duracaoMs < 0) {
                runs[i].processo.kill();
                runs[i].processo.waitForFinished(5000);
                todos = false;
            }
        }
        return todos;
    }
};

// The period's last day, the lock a run of it leaves.
QString fimDoPeriodo(const QString& periodo) {
    static const std::map<QString, QString> kFim = {
        {QStringLiteral("01"), QStringLiteral("2013-02-28")},
        {QStringLiteral("02"), QStringLiteral("2013-04-30")},
        {QStringLiteral("03"), QStringLiteral("2013-06-30")},
        {QStringLiteral("04"), QStringLiteral("2013-08-31")},
        {QStringLiteral("05"), QStringLiteral("2013-10-31")},
        {QStringLiteral("06"), QStringLiteral("2013-12-31")},
        {QStringLiteral("07"), QStringLiteral("2013-12-31")},
    };
    return kFim.at(periodo);
}

QString um(Conexao& conexao, const QString& sql) {
    Cursor c = Comando(conexao, sql).abre();
    return c.proximo() ? c.texto(0) : QString();
}

// The run's "reserva: FIRST LAST" line: when it held the database, on the machine's monotonic
// clock; nothing when it never set its mark.
std::optional<std::pair<qint64, qint64>> reserva(const QString& saida) {
    for (const QString& linha : saida.split(QLatin1Char('\n'))) {
        if (linha.startsWith(QLatin1String("reserva: "))) {
            const QStringList partes = linha.mid(9).split(QLatin1Char(' '));
            if (partes.size() == 2) {
                return std::make_pair(partes[0].toLongLong(), partes[1].toLongLong());
            }
        }
    }
    return std::nullopt;
}

// Two workstations on one database under a private server: the seed database (or a copy of
// TCETO_SERVIDOR_BANCO), the data folder they share, the program folders of the first (as the
// database's user), of the second as the same user and as another one, who is neither the owner
// nor an administrator and so sees no connection of the first; and the test's own connection, as
// the first user. After `prepara` the test may have been skipped or failed: the caller checks.
struct DuasEstacoes {
    const QString ferramenta =
        qEnvironmentVariable("TCETO_BUILD_DIR") + QStringLiteral("/tests/tools/gerador_teste");
    const QString usuario = QStringLiteral("XQTZORV8");
    const QString senha = senhaAleatoria();
    const QString outroUsuario = QStringLiteral("TESTE_OUTRA_ESTACAO");
    const QString outraSenha = senhaAleatoria();
    ServidorPrivado s;
    test::InstalacaoTeste inst;
    QString raiz;
    // The first workstation, the second as the same user, and as the other one.
    QString programas[3];
    std::shared_ptr<ClienteFirebird> cliente;
    std::optional<Conexao> conexao;

    void prepara() {
        if (!QFileInfo(ferramenta).isExecutable()) {
            GTEST_SKIP() << "the run tool is not built beside the tests: "
                         << ferramenta.toStdString();
        }
        s.inicia(usuario, senha, {outroUsuario, outraSenha});
        if (parou()) {
            return;
        }
        inst = test::criaInstalacaoTeste(true);
        const QString bancoGrande = qEnvironmentVariable("TCETO_SERVIDOR_BANCO");
        if (!bancoGrande.isEmpty()) {
            QFile::remove(inst.banco);
            ASSERT_TRUE(QFile::copy(bancoGrande, inst.banco));
            QFile(inst.banco).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        const QString demo = QFileInfo(inst.pastaDados).absolutePath();
        raiz = test::pastaTemporaria() + QStringLiteral("/duas-estacoes");
        programas[0] = raiz + QStringLiteral("/estacao-a");
        programas[1] = raiz + QStringLiteral("/estacao-b");
        programas[2] = raiz + QStringLiteral("/estacao-b-outro-usuario");
        for (int i = 0; i < 3; ++i) {
            escreveProgramaServidor(programas[i], demo, i < 2 ? usuario : outroUsuario,
                                    i < 2 ? senha : outraSenha);
            if (parou()) {
                return;
            }
        }
        test::garanteFirebirdLock();
        QString erro;
        cliente = ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao(), &erro);
        ASSERT_TRUE(cliente) << erro.toStdString();
        conexao.emplace(cliente);
        s.conecta(*conexao, {banco(), usuario, senha, {}});
    }

    // As prepara, with a connection of the other database user's too, for that user's changes.
    void preparaComOutroUsuario() {
        prepara();
        if (parou()) {
            return;
        }
        outra.emplace(cliente);
        s.conecta(*outra, {banco(), outroUsuario, outraSenha, {}});
    }

    QString banco() const { return QStringLiteral("127.0.0.1:") + inst.banco; }

    std::optional<Conexao> outra;
};

// The journal's lock as a date.
QString travaDoDiario(Conexao& conexao) {
    return um(conexao, QStringLiteral("SELECT CAST(CAST(TRAVADIARIO AS DATE) AS VARCHAR(10)) FROM "
                                      "CADCLI"));
}

// Whether every entry of the journal has one number and no number is two entries': the rows of an
// entry (class, date, event and key, as the numbering groups them) are all numbered alike or all
// left without a number, and the rows of a number are one entry's.
bool diarioInteiro(Conexao& conexao) {
    const QString tipo = QStringLiteral(
        "CASE WHEN A.IE < 4 THEN '1' WHEN A.IE < 32 THEN '2' WHEN A.IE >= 32 THEN '3' ELSE '0' "
        "END");
    return um(conexao,
              QStringLiteral(
                  "SELECT (SELECT COUNT(*) FROM (SELECT 1 AS X FROM CONDIA_TCE A INNER JOIN "
                  "CONPLA_TCE P ON P.BALCO = A.BALCO GROUP BY %1, A.DATAE, A.EVENTO, A.CHAVE "
                  "HAVING COUNT(DISTINCT A.SEQ_SAGRES) > 1 OR (COUNT(A.SEQ_SAGRES) > 0 AND "
                  "COUNT(A.SEQ_SAGRES) < COUNT(*)))) + (SELECT COUNT(*) FROM (SELECT 1 AS X "
                  "FROM (SELECT DISTINCT %1 AS TIPO, A.DATAE, A.EVENTO, A.CHAVE, A.SEQ_SAGRES "
                  "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO WHERE "
                  "A.SEQ_SAGRES IS NOT NULL) GROUP BY SEQ_SAGRES HAVING COUNT(*) > 1)) FROM "
                  "RDB$DATABASE")
                  .arg(tipo)) == QLatin1String("0");
}

// Two workstations (two program folders sharing the data folder) start runs on one database
// under a server, the second once the first holds the database: one run goes on and ends as it
// would alone; the other stops at once with its message and changes nothing (no folder, no
// settings, no lock date, no number); afterwards every entry of the journal has one number and the
// lock is the finishing run's. Every other trial the second workstation connects as another
// database user, who is neither the owner nor an administrator and so sees no connection of the
// first. A first run that ended before the second began leaves two runs in turn: both go on, and
// the trial is counted apart.
//
// A first run that ended before the second claimed the database is counted apart, and a test
// whose trials never met fails.
//
// TCETO_SERVIDOR_TENTATIVAS=N runs N trials, the second starts spread over 0 to 5 s after the
// first run's first wait window, and
// TCETO_SERVIDOR_BANCO=FILE runs them on a copy of FILE (a large database, whose runs last long
// enough for the later starts) instead of the seed database.
TEST(ServidorFirebird, OfTwoRunsOnOneDatabaseOneGoesOnAndTheOtherStopsAtOnce) {
    DuasEstacoes e;
    e.prepara();
    if (parou()) {
        return;
    }
    const QString& ferramenta = e.ferramenta;
    const test::InstalacaoTeste& inst = e.inst;
    const QString& raiz = e.raiz;
    const QString(&programas)[3] = e.programas;
    Conexao& conexao = *e.conexao;

    struct Tentativa {
        Pedido primeiro;
        Pedido segundo;
        // After the first run's first wait window.
        int atrasoMs;
    };
    std::vector<Tentativa> tentativas = {
        {{QStringLiteral("03"), 1}, {QStringLiteral("03"), 1}, 0},
        {{QStringLiteral("07"), 1}, {QStringLiteral("03"), 2}, 0},
        {{QStringLiteral("03"), 1}, {QStringLiteral("05"), 1}, 0},
        {{QStringLiteral("03"), 1}, {QStringLiteral("07"), 2}, 0},
    };
    const int pedidas = qEnvironmentVariableIntValue("TCETO_SERVIDOR_TENTATIVAS");
    if (pedidas > 0) {
        const Pedido pedidos[] = {{QStringLiteral("03"), 1},
                                  {QStringLiteral("07"), 1},
                                  {QStringLiteral("05"), 2},
                                  {QStringLiteral("03"), 2},
                                  {QStringLiteral("07"), 2}};
        tentativas.clear();
        for (int i = 0; i < pedidas; ++i) {
            const int atraso = pedidas > 1 ? i * 5000 / (pedidas - 1) : 0;
            // A later start needs a first run still going: the year-end remittance, the longest.
            const Pedido& primeiro = atraso < 1000 ? pedidos[i % 5] : pedidos[1 + 3 * (i % 2)];
            tentativas.push_back({primeiro, pedidos[(i * 3 + 1) % 5], atraso});
        }
    }

    // Each request alone, for what a run that goes on must tell; the first also imports the
    // court's links, which two first runs would both try.
    std::map<QString, QStringList> sozinho;
    for (const Tentativa& t : tentativas) {
        for (const Pedido& p : {t.primeiro, t.segundo}) {
            const QString chave = p.periodo + QLatin1Char('/') + QString::number(p.entidade);
            if (sozinho.count(chave)) {
                continue;
            }
            RunFerramenta run;
            run.inicia(ferramenta, programas[0], p, raiz + QStringLiteral("/saida-sozinho"));
            ASSERT_TRUE(run.espera());
            ASSERT_EQ(run.processo.exitCode(), 0) << run.saida.toStdString();
            sozinho[chave] = semTempos(run.saida);
        }
    }

    const QString kOutra = QStringLiteral(
        "Geração Interrompida!!!: Outra geração está em andamento nesta base de dados.");
    qint64 maiorParada = 0;
    int numero = 0;
    int emSequencia = 0;
    int juntasPorUsuario[2] = {0, 0};
    for (const Tentativa& t : tentativas) {
        ++numero;
        const bool outro = numero % 2 == 0;
        const std::string rotulo = QStringLiteral("trial %1: %2/%3 then %4/%5 %6 ms later, %7")
                                       .arg(numero)
                                       .arg(t.primeiro.periodo)
                                       .arg(t.primeiro.entidade)
                                       .arg(t.segundo.periodo)
                                       .arg(t.segundo.entidade)
                                       .arg(t.atrasoMs)
                                       .arg(outro ? QStringLiteral("second run as another user")
                                                  : QStringLiteral("both runs as one user"))
                                       .toStdString();
        SCOPED_TRACE(rotulo);
        Comando(conexao, QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'")).executa();
        const QString parametros = inst.pastaDados + QStringLiteral("/TCETOPARAM.INI");
        QFile::remove(parametros);
        for (const QString& programa : programas) {
            QFile::remove(programa + QStringLiteral("/LOG_TCEAL.XML"));
        }

        RunFerramenta runs[2];
        const QString saidas[2] = {raiz + QStringLiteral("/saida-a"),
                                   raiz + QStringLiteral("/saida-b")};
        runs[0].inicia(ferramenta, programas[0], t.primeiro, saidas[0]);
        // The second run starts while the first holds the database: its wait windows open inside
        // the run.
        ASSERT_TRUE(runs[0].esperaLinha("aguarde: ")) << runs[0].lido.toStdString();
        QThread::msleep(t.atrasoMs);
        runs[1].inicia(ferramenta, programas[outro ? 2 : 1], t.segundo, saidas[1]);
        ASSERT_TRUE(RunFerramenta::esperaTodos(runs, 2));

        const auto reservas = std::make_pair(reserva(runs[0].saida), reserva(runs[1].saida));
        if (runs[0].processo.exitCode() == 0 && runs[1].processo.exitCode() == 0 &&
            reservas.first && reservas.second &&
            (reservas.first->second < reservas.second->first ||
             reservas.second->second < reservas.first->first)) {
            // Both held the database, one after the other: not two runs at once.
            ++emSequencia;
            std::cout << rotulo << ": the runs did not meet, the first ended (" << runs[0].duracaoMs
                      << " ms) before the second began; counted apart" << std::endl;
            continue;
        }
        ++juntasPorUsuario[outro ? 1 : 0];

        const int vencedor = runs[0].processo.exitCode() == 0 ? 0 : 1;
        const int parado = 1 - vencedor;
        const Pedido& pedido = vencedor == 0 ? t.primeiro : t.segundo;
        EXPECT_EQ(runs[vencedor].processo.exitCode(), 0) << runs[vencedor].saida.toStdString();
        EXPECT_EQ(semTempos(runs[vencedor].saida),
                  sozinho[pedido.periodo + QLatin1Char('/') + QString::number(pedido.entidade)]);
        EXPECT_EQ(runs[parado].processo.exitCode(), 1);
        EXPECT_EQ(semTempos(runs[parado].saida), QStringList{kOutra})
            << runs[parado].saida.toStdString();
        maiorParada = std::max(maiorParada, runs[parado].duracaoMs);
        std::cout << rotulo << ": run " << (vencedor == 0 ? "1" : "2") << " went on ("
                  << runs[vencedor].duracaoMs << " ms), run " << (parado == 0 ? "1" : "2")
                  << " stopped after " << runs[parado].duracaoMs << " ms" << std::endl;

        // The stopped run wrote nothing: no period folder, no problem log, and the settings
        // are the finishing run's.
        EXPECT_TRUE(QDir(saidas[parado]).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(programas[parado] + QStringLiteral("/LOG_TCEAL.XML")));
        EXPECT_EQ(IniFile(parametros).readString(u"PCETO", u"CAMINHO"), saidas[vencedor]);
        EXPECT_EQ(travaDoDiario(conexao), fimDoPeriodo(pedido.periodo));
        EXPECT_TRUE(diarioInteiro(conexao));
        EXPECT_FALSE(ParametrosGerador(inst.pastaDados + QLatin1Char('/')).travaSuspensa());
    }
    // A trial whose runs did not meet tested nothing of two runs at once.
    EXPECT_GT(juntasPorUsuario[0] + juntasPorUsuario[1], 0) << "no trial had two runs at once";
    std::cout << tentativas.size() << " trials: " << juntasPorUsuario[0]
              << " of runs that met as one user, " << juntasPorUsuario[1] << " as two users, "
              << emSequencia
              << " of runs one after the other (counted apart); the longest stop took "
              << maiorParada << " ms" << std::endl;
}

// Once a run has numbered the journal, another workstation's user changes the parameter row from a
// process of its own: saves another column at once; holds the row until the run waits to advance
// the lock, then lets it go; or holds it to set a later lock, saved once the run waits. Each time
// the run ends as it does alone, the lock is exact (the period's end, or the later one; never left
// empty), the other user's column stays as that user left it, and every entry of the journal has
// one number.
TEST(ServidorFirebird, AnotherUsersChangeOfTheParameterRowDuringARunLeavesTheLockExact) {
    DuasEstacoes e;
    e.preparaComOutroUsuario();
    if (parou()) {
        return;
    }
    Conexao& conexao = *e.conexao;
    Conexao& outra = *e.outra;
    const Pedido pedido{QStringLiteral("07"), 1};
    const QString saida = e.raiz + QStringLiteral("/saida-a");
    RunFerramenta sozinho;
    sozinho.inicia(e.ferramenta, e.programas[0], pedido, saida);
    ASSERT_TRUE(sozinho.espera());
    ASSERT_EQ(sozinho.processo.exitCode(), 0) << sozinho.saida.toStdString();
    const QString nome = um(conexao, QStringLiteral("SELECT CLNT1 FROM CADCLI"));
    const QString outroNome = QStringLiteral("Prefeitura salva por outra estação");

    enum class Fim { Salva, DesfazQuandoEspera, SalvaQuandoEspera };
    const struct {
        const char* caso;
        QString sql;
        Value valor;
        Fim fim;
        QString trava;
        QString nome;
    } casos[] = {
        {"another column saved", QStringLiteral("UPDATE CADCLI SET CLNT1 = ?"), Value(outroNome),
         Fim::Salva, fimDoPeriodo(pedido.periodo), outroNome},
        {"the row held until the run waits for it, then let go",
         QStringLiteral("UPDATE CADCLI SET CLNT1 = ?"), Value(outroNome), Fim::DesfazQuandoEspera,
         fimDoPeriodo(pedido.periodo), nome},
        {"a later lock saved while the run waits for the row",
         QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = CAST(? AS TIMESTAMP)"),
         Value(QStringLiteral("2014-01-31")), Fim::SalvaQuandoEspera, QStringLiteral("2014-01-31"),
         nome},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Comando volta(conexao, QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = CAST(? AS "
                                              "TIMESTAMP), CLNT1 = ?"));
        volta.defineTodos({Value(QStringLiteral("2013-02-28")), Value(nome)});
        volta.executa();

        RunFerramenta run;
        run.inicia(e.ferramenta, e.programas[0], pedido, saida);
        // Once the journal is numbered and its lock put back: a row held while the numbering
        // reads the parameters stops the numbering (and the run) with its own message.
        ASSERT_TRUE(run.esperaLinha("MovimentoContabil.xml | ")) << run.lido.toStdString();
        {
            Transacao transacao = outra.iniciaTransacao();
            Comando mudanca(outra, c.sql);
            mudanca.defineTodos({c.valor});
            mudanca.executa(&transacao);
            if (c.fim != Fim::Salva) {
                // The end's advance of the lock meets the row held.
                ASSERT_TRUE(run.esperaLinha(
                    QStringLiteral("aguarde: Aguarde Parâmetros em uso por outro usuário:")
                        .toUtf8()))
                    << run.lido.toStdString();
            }
            if (c.fim == Fim::DesfazQuandoEspera) {
                transacao.rollback();
            } else {
                transacao.commit();
            }
        }
        ASSERT_TRUE(run.espera());
        EXPECT_EQ(run.processo.exitCode(), 0) << run.saida.toStdString();
        EXPECT_EQ(semTempos(run.saida).join(QLatin1Char('\n')).toStdString(),
                  semTempos(sozinho.saida).join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(travaDoDiario(conexao), c.trava);
        EXPECT_EQ(um(conexao, QStringLiteral("SELECT CLNT1 FROM CADCLI")), c.nome);
        EXPECT_TRUE(diarioInteiro(conexao));
        EXPECT_FALSE(ParametrosGerador(e.inst.pastaDados + QLatin1Char('/')).travaSuspensa());
    }
}

// Another workstation's user, from a process of its own under the server, works while a 7th
// remittance numbers the journal in batches, once the first is committed (the run held there until
// the change is made): moves a row of every entry a second earlier, or changes its key, and
// commits; or changes the parameter row, which the run holds between its batches, and saves the
// change or gives it up while the run waits for the row. A run over moved rows stops or says the
// lock was not advanced, and leaves the lock date as it was; the next 7th remittance gives every
// entry one number and no number to two entries. A run over the parameter row's change waits for
// it and ends as it does alone, the lock exact.
TEST(ServidorFirebird, AnotherUsersChangesDuringTheNumberingLeaveTheJournalWholeAndTheLockExact) {
    DuasEstacoes e;
    e.preparaComOutroUsuario();
    if (parou()) {
        return;
    }
    Conexao& conexao = *e.conexao;
    Conexao& outra = *e.outra;
    const QString banco = e.banco();
    const Pedido pedido{QStringLiteral("07"), 1};
    const QString saida = e.raiz + QStringLiteral("/saida-a");
    // The seed's year in batches of 100 rows, the run held after the first.
    const QStringList emLotes = {QStringLiteral("--lote-diario"), QStringLiteral("100"),
                                 QStringLiteral("--pausa-apos-lote"), QStringLiteral("1")};
    const auto limpa = [&] {
        for (const char* sql :
             {"UPDATE CADCLI SET TRAVADIARIO = NULL", "UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL",
              "UPDATE CADCLI SET TRAVADIARIO = '2013-02-28', CLNT1 = 'Prefeitura'"}) {
            Comando(conexao, QString::fromLatin1(sql)).executa();
        }
    };
    limpa();
    RunFerramenta sozinho;
    sozinho.inicia(e.ferramenta, e.programas[0], pedido, saida,
                   {QStringLiteral("--lote-diario"), QStringLiteral("100")});
    ASSERT_TRUE(sozinho.espera());
    ASSERT_EQ(sozinho.processo.exitCode(), 0) << sozinho.saida.toStdString();
    ASSERT_TRUE(sozinho.saida.contains(QStringLiteral("aguarde: avanço ")))
        << "the year took one batch: " << sozinho.saida.toStdString();

    // One row of every entry of the year, moved within it.
    const QString umaDeCada = QStringLiteral(
        " WHERE SEQUENCIA IN (SELECT MIN(SEQUENCIA) FROM CONDIA_TCE WHERE DATAE >= '2013-01-02' "
        "AND DATAE < '2014-01-01' GROUP BY IE, DATAE, EVENTO, CHAVE)");
    const struct {
        const char* caso;
        QString sql;
        // Whether the row changed is the parameter row, which the other user holds until the run
        // waits for it, then saves or lets go.
        bool parametros;
        bool salva;
    } casos[] = {
        {"a row of every entry moved a second earlier",
         QStringLiteral("UPDATE CONDIA_TCE SET DATAE = DATEADD(-1 SECOND TO DATAE)") + umaDeCada,
         false, true},
        {"the key of a row of every entry changed",
         QStringLiteral("UPDATE CONDIA_TCE SET CHAVE = 'X' || SUBSTRING(COALESCE(CHAVE, '') "
                        "FROM 1 FOR 19)") +
             umaDeCada,
         false, true},
        {"the parameter row saved while the run waits for it",
         QStringLiteral("UPDATE CADCLI SET CLNT1 = 'Prefeitura salva por outra estação'"), true,
         true},
        {"the parameter row let go while the run waits for it",
         QStringLiteral("UPDATE CADCLI SET CLNT1 = 'Prefeitura salva por outra estação'"), true,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        limpa();
        RunFerramenta run;
        run.inicia(e.ferramenta, e.programas[0], pedido, saida, emLotes);
        ASSERT_TRUE(run.esperaLinha("aguarde: avanço ")) << run.lido.toStdString();
        if (!c.parametros) {
            Transacao transacao = outra.iniciaTransacao();
            Comando(outra, c.sql, &transacao).executa(&transacao);
            transacao.commit();
            run.processo.write("\n");
            ASSERT_TRUE(run.espera());
            // Stopped by a row it missed, or told of a row numbered already, without the lock.
            EXPECT_TRUE(run.saida.contains(QStringLiteral("alterado"))) << run.saida.toStdString();
            EXPECT_EQ(travaDoDiario(conexao), QStringLiteral("2013-02-28"));
            EXPECT_FALSE(ParametrosGerador(e.inst.pastaDados + QLatin1Char('/')).travaSuspensa());
            RunFerramenta proxima;
            proxima.inicia(e.ferramenta, e.programas[0], pedido, saida);
            ASSERT_TRUE(proxima.espera());
            EXPECT_EQ(proxima.processo.exitCode(), 0) << proxima.saida.toStdString();
            EXPECT_EQ(travaDoDiario(conexao), fimDoPeriodo(pedido.periodo));
            EXPECT_TRUE(diarioInteiro(conexao));
            continue;
        }
        // The run holds the parameter row while it is held after its batch: the other user's
        // change waits for it, on a connection of its own (the run's database user's, whose
        // statements the test's connection sees), until the run lets it go before its next batch.
        std::optional<test::LinhaPresa> outroUsuario;
        QString recusa;
        std::atomic<bool> recusada{false};
        std::thread mudanca([&] {
            try {
                outroUsuario.emplace(e.cliente, ParametrosConexao{banco, e.usuario, e.senha, {}},
                                     c.sql);
            } catch (const std::exception& erro) {
                recusa = QString::fromUtf8(erro.what());
                recusada = true;
            }
        });
        bool esperando = false;
        QElapsedTimer limite;
        limite.start();
        while (!esperando && !recusada && !limite.hasExpired(60000)) {
            Transacao olhar = conexao.iniciaTransacao();
            Comando espera(conexao,
                           QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 "
                                          "AND MON$SQL_TEXT CONTAINING 'UPDATE CADCLI' AND "
                                          "MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                           &olhar);
            Cursor cursor = espera.abre(&olhar);
            esperando = cursor.proximo() && cursor.inteiro(0).value_or(0) > 0;
            cursor.fecha();
            olhar.rollback();
        }
        run.processo.write("\n");
        const bool aguardou = run.esperaLinha(
            QStringLiteral("aguarde: Aguarde Parâmetros em uso por outro usuário: numerando")
                .toUtf8());
        mudanca.join();
        ASSERT_TRUE(esperando) << "the other user's change never waited for the run's hold: "
                               << recusa.toStdString();
        ASSERT_TRUE(aguardou) << run.lido.toStdString();
        ASSERT_TRUE(outroUsuario.has_value());
        if (c.salva) {
            outroUsuario->confirma();
        }
        outroUsuario.reset();
        ASSERT_TRUE(run.espera());
        EXPECT_EQ(run.processo.exitCode(), 0) << run.saida.toStdString();
        EXPECT_EQ(semTempos(run.saida).join(QLatin1Char('\n')).toStdString(),
                  semTempos(sozinho.saida).join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(travaDoDiario(conexao), fimDoPeriodo(pedido.periodo));
        EXPECT_EQ(um(conexao, QStringLiteral("SELECT CLNT1 FROM CADCLI")),
                  c.salva ? QStringLiteral("Prefeitura salva por outra estação")
                          : QStringLiteral("Prefeitura"));
        EXPECT_TRUE(diarioInteiro(conexao));
        EXPECT_FALSE(ParametrosGerador(e.inst.pastaDados + QLatin1Char('/')).travaSuspensa());
    }
}

}  // namespace
