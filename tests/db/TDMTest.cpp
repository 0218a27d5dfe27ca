#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <thread>

#include "core/Caminhos.h"
#include "core/Ini.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "support/LinhaPresa.h"
#include "support/TestDatabase.h"

using namespace tceto;

namespace {

// A local installation (settings beside a stand-in executable folder, seeded database) shared by
// the tests of this file; each test works on rows of its own.
class DataModule : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        instalacao = new test::InstalacaoTeste(test::criaInstalacaoTeste(true));
    }
    static void TearDownTestSuite() {
        definePastaExecutavel(QString());
        delete instalacao;
        instalacao = nullptr;
    }
    void SetUp() override { definePastaExecutavel(instalacao->raiz); }

    // Another attachment to the same database (the embedded engine is exclusive to this
    // process): runs the statements, separated by ";", in one transaction and returns the first
    // column of the rows of the last one.
    QStringList outraConexao(const QString& sql) {
        dm.conecta();
        Conexao c(dm.Conexao.clienteCompartilhado());
        c.conecta(dm.config().parametros());
        Transacao t = c.iniciaTransacao();
        QStringList linhas;
        for (const QString& texto : sql.split(u';', Qt::SkipEmptyParts)) {
            Comando cmd(c, texto, &t);
            linhas.clear();
            if (cmd.colunas().empty()) {
                cmd.executa(&t);
                continue;
            }
            Cursor cur = cmd.abre(&t);
            while (cur.proximo()) {
                linhas << cur.texto(0);
            }
        }
        t.commit();
        return linhas;
    }

    static inline test::InstalacaoTeste* instalacao = nullptr;
    TDM dm;
};

TEST_F(DataModule, ConnectsToTheExerciseDatabaseNamedByTheSettings) {
    EXPECT_FALSE(dm.conectado());
    dm.CdsCliente.abre();  // the chain connects by itself
    EXPECT_TRUE(dm.conectado());
    EXPECT_EQ(caminhoNativo(dm.config().banco), caminhoNativo(instalacao->banco));
    EXPECT_EQ(dm.config().biblioteca, ClienteFirebird::bibliotecaPadrao());
    ASSERT_EQ(dm.CdsCliente.recordCount(), 1);
    EXPECT_EQ(dm.CdsCliente.asText("MEXER"), "2013");
    EXPECT_EQ(dm.CdsCliente.field(dm.CdsCliente.fieldIndex("CLNT1")).size, 100);
}

TEST_F(DataModule, AMissingClientLibraryGivesTheBeforeConnectMessage) {
    const QString ini = instalacao->zorvIni;
    QFile::copy(ini, ini + ".orig");
    IniFile zorv(ini);
    ASSERT_TRUE(zorv.writeString(u"ZORV", u"DLL", "libfbclient-ausente.so"));
    const auto mensagem = dm.antesDeConectar();
    try {
        dm.conecta();
        ADD_FAILURE() << "connected without a client library";
    } catch (const ErroBibliotecaCliente& e) {
        EXPECT_EQ(e.mensagem(), *mensagem);
    }
    QFile::remove(ini);
    QFile::rename(ini + ".orig", ini);
    ASSERT_TRUE(mensagem);
    EXPECT_EQ(mensagem->titulo, "Erro na Base de Dados");
    EXPECT_EQ(mensagem->icone, IconeMensagem::Erro);
    EXPECT_TRUE(mensagem->encerraPrograma);
    EXPECT_EQ(mensagem->texto.toStdString(),
              "Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
              "encontrado (libfbclient-ausente.so) !!! \r\rSOLUÇÃO:\rFaça atualização do sistema "
              "utilizando o atualizador automático e marque a opção \"Biblioteca para Conexão "
              "Nova\" .\r\rO Sistema será finalizado.");
    EXPECT_FALSE(dm.conectado());
    // With the settings restored the same module connects.
    EXPECT_FALSE(dm.antesDeConectar());
    dm.conecta();
    EXPECT_TRUE(dm.conectado());
}

// Query results land typed in the in-memory table; its changes go back as key-only statements
// that touch only the changed columns.
TEST_F(DataModule, ChainsLoadTypedRowsAndApplyInsertsUpdatesAndDeletes) {
    dm.CdsGeral.defineSql("SELECT A.* FROM TCEAL_GRUPO A WHERE A.GRUPO STARTING WITH ?");
    dm.CdsGeral.defineParametros({Value("Z")});
    dm.CdsGeral.abre();
    EXPECT_EQ(dm.CdsGeral.recordCount(), 0);
    EXPECT_EQ(dm.CdsGeral.field(0).name, "GRUPO");
    EXPECT_EQ(dm.CdsGeral.field(0).size, 4);
    for (const char* grupo : {"Z1", "Z2", "Z3"}) {
        dm.CdsGeral.append();
        dm.CdsGeral.setValue("GRUPO", Value(grupo));
        dm.CdsGeral.setValue("DESCRICAO", Value(QStringLiteral("Descrição ") + grupo));
        dm.CdsGeral.setValue("TCE", Value("S"));
        dm.CdsGeral.post();
    }
    EXPECT_EQ(dm.CdsGeral.aplicaAlteracoes(), 0);
    EXPECT_EQ(dm.CdsGeral.changeCount(), 0);

    dm.CdsGeral.abre();
    ASSERT_TRUE(dm.CdsGeral.locate("GRUPO", Value("Z2")));
    dm.CdsGeral.edit();
    dm.CdsGeral.setValue("TCE", Value("N"));
    dm.CdsGeral.post();
    ASSERT_TRUE(dm.CdsGeral.locate("GRUPO", Value("Z3")));
    dm.CdsGeral.deleteRecord();
    // Someone else changes another column of Z2 meanwhile: the update must not overwrite it.
    outraConexao("UPDATE TCEAL_GRUPO SET DESCRICAO = 'outra' WHERE GRUPO = 'Z2'");
    EXPECT_EQ(dm.CdsGeral.aplicaAlteracoes(), 0);

    EXPECT_EQ(outraConexao("SELECT GRUPO || ':' || DESCRICAO || ':' || TCE FROM TCEAL_GRUPO "
                           "WHERE GRUPO STARTING WITH 'Z' ORDER BY GRUPO"),
              QStringList({"Z1:Descrição Z1:S", "Z2:outra:N"}));

    // Re-reading one record brings what the database holds now.
    outraConexao("UPDATE TCEAL_GRUPO SET DESCRICAO = 'nova' WHERE GRUPO = 'Z1'");
    ASSERT_TRUE(dm.CdsGeral.locate("GRUPO", Value("Z1")));
    EXPECT_TRUE(dm.CdsGeral.releRegistro());
    EXPECT_EQ(dm.CdsGeral.asText("DESCRICAO"), "nova");
    outraConexao("DELETE FROM TCEAL_GRUPO WHERE GRUPO = 'Z1'");
    EXPECT_FALSE(dm.CdsGeral.releRegistro());
}

// A refused change is reported through the module's error handler; a refused deletion of the
// parameter row comes back, a refused modification keeps its values pending.
TEST_F(DataModule, RefusedChangesOfTheParameterRowAreReconciled) {
    outraConexao("CREATE EXCEPTION E_TESTE 'linha protegida'");
    Comando(dm.Conexao,
            "CREATE TRIGGER CADCLI_TESTE FOR CADCLI BEFORE UPDATE OR DELETE AS "
            "BEGIN IF (DELETING OR NEW.CLNT1 = 'RECUSADO') THEN EXCEPTION E_TESTE; END")
        .executa();
    QStringList erros;
    dm.defineTratamentoErro([&](const QString& erro) { erros << erro; });
    dm.CdsCliente.abre();
    const QString nome = dm.CdsCliente.asText("CLNT1");

    dm.CdsCliente.edit();
    dm.CdsCliente.setValue("CLNT1", Value("RECUSADO"));
    dm.CdsCliente.post();
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 1);
    EXPECT_EQ(dm.CdsCliente.changeCount(), 1);
    EXPECT_EQ(dm.CdsCliente.asText("CLNT1"), "RECUSADO");
    dm.CdsCliente.cancelUpdates();

    dm.CdsCliente.deleteRecord();
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 1);
    EXPECT_EQ(dm.CdsCliente.recordCount(), 1);
    EXPECT_EQ(dm.CdsCliente.changeCount(), 0);
    EXPECT_EQ(dm.CdsCliente.asText("CLNT1"), nome);

    ASSERT_EQ(erros.size(), 2);
    for (const QString& erro : erros) {
        EXPECT_TRUE(erro.contains("E_TESTE")) << erro.toStdString();
        EXPECT_TRUE(erro.contains("linha protegida")) << erro.toStdString();
    }
    EXPECT_FALSE(dm.Conexao.emTransacao());
    dm.desconecta();
    dm.conecta();
    outraConexao("DROP TRIGGER CADCLI_TESTE");
    outraConexao("DROP EXCEPTION E_TESTE");
}

// Lifting and restoring the journal lock through the parameter row, as the run does. The row has
// no key: it is found by every value read, so a row changed meanwhile is not overwritten.
TEST_F(DataModule, LiftsAndRestoresTheJournalLockThroughTheParameterRow) {
    dm.CdsCliente.abre();
    const Value trava = dm.CdsCliente.value("TRAVADIARIO");
    dm.CdsCliente.edit();
    dm.CdsCliente.setNull("TRAVADIARIO");
    dm.CdsCliente.post();
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 0);
    EXPECT_EQ(outraConexao("SELECT COALESCE(CAST(TRAVADIARIO AS VARCHAR(30)), 'nulo') FROM CADCLI"),
              QStringList{"nulo"});

    dm.CdsCliente.fecha();
    dm.CdsCliente.abre();
    dm.CdsCliente.edit();
    dm.CdsCliente.setValue("TRAVADIARIO", Value(QDate(2013, 4, 30), QTime(0, 0)));
    dm.CdsCliente.post();
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 0);
    EXPECT_EQ(outraConexao("SELECT CAST(TRAVADIARIO AS DATE) FROM CADCLI"),
              QStringList{"30/04/2013"});

    dm.CdsCliente.fecha();
    dm.CdsCliente.abre();
    dm.CdsCliente.edit();
    dm.CdsCliente.setValue("TRAVADIARIO", trava);
    dm.CdsCliente.post();
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 0);

    QStringList erros;
    dm.defineTratamentoErro([&](const QString& erro) { erros << erro; });
    dm.CdsCliente.edit();
    dm.CdsCliente.setValue("TRAVADIARIO", Value(QDate(2013, 6, 30), QTime(0, 0)));
    dm.CdsCliente.post();
    outraConexao("UPDATE CADCLI SET BLOQMSG = 'mudou'");
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 1);
    EXPECT_EQ(erros, QStringList{"Registro não encontrado ou alterado por outro usuário."});
    EXPECT_EQ(outraConexao("SELECT COUNT(*) FROM CADCLI WHERE TRAVADIARIO = '2013-06-30'"),
              QStringList{"0"});
}

// A change must reach exactly the row that was read. Located by fields that are no key, the
// matching rows are counted first: with two rows alike the change is refused before anything is
// written (it would change both, and a save that is not all or nothing keeps what went through).
// Located by the key, the statement's own count of rows tells: a row removed meanwhile refuses
// the change instead of passing as saved.
TEST_F(DataModule, AChangeThatWouldReachNoRowOrSeveralIsRefused) {
    outraConexao(
        "INSERT INTO TCEAL_GRUPO (GRUPO, DESCRICAO, TCE) VALUES ('V1', 'dupla', 'S');"
        "INSERT INTO TCEAL_GRUPO (GRUPO, DESCRICAO, TCE) VALUES ('V2', 'dupla', 'S');"
        "INSERT INTO TCEAL_GRUPO (GRUPO, DESCRICAO, TCE) VALUES ('U1', 'uma', 'S');"
        "INSERT INTO TCEAL_GRUPO (GRUPO, DESCRICAO, TCE) VALUES ('U2', 'outra', 'S')");
    QStringList erros;
    dm.CdsGeral.defineReconciliacao([&](const Change&, const QString& erro) {
        erros << erro;
        return ReconcileAction::Keep;
    });
    const struct {
        const char* prefixo;
        QStringList chave;      // empty: the primary key
        const char* removidas;  // by another user after the read
    } casos[] = {
        {"V", {"DESCRICAO"}, nullptr},
        {"U", {}, "DELETE FROM TCEAL_GRUPO WHERE GRUPO STARTING WITH 'U'"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.prefixo);
        const QString prefixo = QString::fromLatin1(c.prefixo);
        const QString linhas = QStringLiteral(
                                   "SELECT GRUPO || ':' || TCE FROM TCEAL_GRUPO WHERE GRUPO "
                                   "STARTING WITH '%1' ORDER BY GRUPO")
                                   .arg(prefixo);
        const QStringList antes = outraConexao(linhas);
        dm.CdsGeral.defineSql("SELECT A.* FROM TCEAL_GRUPO A WHERE A.GRUPO STARTING WITH ?");
        dm.CdsGeral.defineParametros({Value(prefixo)});
        dm.CdsGeral.defineCamposChave(c.chave);
        dm.CdsGeral.abre();
        ASSERT_EQ(dm.CdsGeral.recordCount(), 2);
        if (c.removidas) {
            outraConexao(QString::fromLatin1(c.removidas));
        }
        erros.clear();
        dm.CdsGeral.edit();
        dm.CdsGeral.setValue("TCE", Value("N"));
        dm.CdsGeral.post();
        EXPECT_EQ(dm.CdsGeral.aplicaAlteracoes(), 1);
        dm.CdsGeral.cancelUpdates();
        dm.CdsGeral.deleteRecord();
        EXPECT_EQ(dm.CdsGeral.aplicaAlteracoes(), 1);
        EXPECT_EQ(erros, QStringList(2, "Registro não encontrado ou alterado por outro usuário."));
        EXPECT_EQ(outraConexao(linhas), c.removidas ? QStringList() : antes);
    }
}

// Another user's change of the row, not yet committed: the write waits for it, then is refused
// with a reason the user can act on, whether it runs in the shared slot or in a transaction of its
// own; the other user's change is untouched. The write is seen waiting on the row, and the row is
// still held when the write gives up: the wait ran out, the row never came free.
TEST_F(DataModule, AWriteOnARowAnotherUserHoldsGivesUpWithAReason) {
    dm.conecta();
    dm.CdsCliente.abre();
    const QString nome = dm.CdsCliente.asText("CLNT1");
    QStringList erros;
    dm.defineTratamentoErro([&](const QString& erro) { erros << erro; });
    qint64 conexao = 0;
    {
        Cursor c =
            Comando(dm.Conexao, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                .abre();
        ASSERT_TRUE(c.proximo());
        conexao = c.inteiro(0).value_or(0);
    }
    Conexao vigia(dm.Conexao.clienteCompartilhado());
    vigia.conecta(dm.config().parametros());
    // Whether the row is held now: a write of it that does not wait meets the hold.
    const auto presa = [&vigia] {
        try {
            Transacao t = vigia.iniciaTransacaoSemEspera();
            Comando(vigia, QStringLiteral("UPDATE CADCLI SET BLOQMSG = BLOQMSG"), &t).executa(&t);
            t.rollback();
            return false;
        } catch (const ErroBanco& erro) {
            return erro.conflitoDeTrava();
        }
    };
    // Applies the change while another thread watches the monitoring tables for it waiting.
    const auto aplica = [&](int& falhas) {
        std::atomic<bool> fim{false};
        bool vistaEsperando = false;
        std::thread observa([&] {
            Conexao monitor(dm.Conexao.clienteCompartilhado());
            monitor.conecta(dm.config().parametros());
            // The write waits at its locking read of the row, or at the update itself.
            Comando esperando(monitor, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE "
                                                      "MON$ATTACHMENT_ID = ? AND MON$STATE = 1 AND "
                                                      "(MON$SQL_TEXT CONTAINING 'UPDATE' OR "
                                                      "MON$SQL_TEXT CONTAINING 'WITH LOCK')"));
            esperando.defineTodos({Value(conexao)});
            while (!fim && !vistaEsperando) {
                Transacao t = monitor.iniciaTransacaoInterna();
                Cursor c = esperando.abre(&t);
                vistaEsperando = c.proximo() && c.inteiro(0).value_or(0) > 0;
            }
        });
        falhas = dm.CdsCliente.aplicaAlteracoes();
        fim = true;
        observa.join();
        return vistaEsperando;
    };
    {
        const test::LinhaPresa outroUsuario(
            dm.Conexao.clienteCompartilhado(), dm.config().parametros(),
            "UPDATE CADCLI SET BLOQMSG = 'em uso'", std::chrono::seconds(300));
        dm.CdsCliente.edit();
        dm.CdsCliente.setValue("CLNT1", Value("OUTRO NOME"));
        dm.CdsCliente.post();
        int falhas = 0;
        EXPECT_TRUE(aplica(falhas));
        EXPECT_EQ(falhas, 1);
        EXPECT_TRUE(presa());
        EXPECT_EQ(dm.CdsCliente.changeCount(), 1);
        EXPECT_FALSE(dm.Conexao.emTransacao());

        ASSERT_TRUE(dm.Transacao.iniciaSeInativa());
        EXPECT_TRUE(aplica(falhas));
        EXPECT_EQ(falhas, 1);
        EXPECT_TRUE(presa());
        EXPECT_TRUE(dm.Transacao.ativa());
        dm.Transacao.rollback();
    }
    EXPECT_FALSE(presa());
    EXPECT_EQ(erros, QStringList(2, ConsultaTabela::textoRegistroEmUso()));
    EXPECT_EQ(outraConexao("SELECT CLNT1 FROM CADCLI WHERE BLOQMSG IS DISTINCT FROM 'em uso'"),
              QStringList{nome});
    // Once the other user is done the same change goes through.
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 0);
    EXPECT_EQ(outraConexao("SELECT CLNT1 FROM CADCLI"), QStringList{"OUTRO NOME"});
    dm.CdsCliente.edit();
    dm.CdsCliente.setValue("CLNT1", Value(nome));
    dm.CdsCliente.post();
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 0);
}

// The shared slot: begun only when the connection has no transaction, statements and applied
// changes run in it, and it is always emptied by its end.
TEST_F(DataModule, TheTransactionSlotGovernsWhatTheChainsWrite) {
    EXPECT_TRUE(dm.Transacao.iniciaSeInativa());
    EXPECT_FALSE(dm.Transacao.iniciaSeInativa());
    EXPECT_FALSE(dm.TransacaoEntidade.iniciaSeInativa());
    EXPECT_TRUE(dm.Conexao.emTransacao());
    dm.qrAux1.defineSql("INSERT INTO TCEAL_GRUPO (GRUPO, DESCRICAO) VALUES (?, ?)");
    dm.qrAux1.defineParametros({Value("Y1"), Value("desfeito")});
    EXPECT_EQ(dm.qrAux1.executa(), 1u);
    dm.Transacao.rollback();
    EXPECT_FALSE(dm.Transacao.ativa());
    EXPECT_FALSE(dm.Conexao.emTransacao());

    EXPECT_TRUE(dm.Transacao.iniciaSeInativa());
    dm.qrAux1.defineParametros({Value("Y2"), Value("gravado")});
    dm.qrAux1.executa();
    // A refused statement inside the slot leaves it usable; the caller ends it.
    EXPECT_THROW(dm.qrAux1.executa(), ErroBanco);
    EXPECT_TRUE(dm.Transacao.ativa());
    dm.Transacao.commit();
    EXPECT_FALSE(dm.Transacao.ativa());
    dm.Transacao.commit();  // an empty slot has nothing to end

    dm.QrAtualiza.defineSql("SELECT GRUPO FROM TCEAL_GRUPO WHERE GRUPO STARTING WITH 'Y'");
    dm.QrAtualiza.abre();
    ASSERT_FALSE(dm.QrAtualiza.eof());
    EXPECT_EQ(dm.QrAtualiza.texto("GRUPO"), "Y2");
    dm.QrAtualiza.proximo();
    EXPECT_TRUE(dm.QrAtualiza.eof());
}

}  // namespace

namespace {

void escreve(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

// What the before-connect step takes from the two settings files.
TEST(ConfigConexao, ReadsTheLibraryTheDatabaseAndTheAccountFromTheSettings) {
    const QString raiz = test::pastaTemporaria() + QStringLiteral("/config");
    QDir().mkpath(raiz);
    definePastaExecutavel(raiz);
    const struct {
        QByteArray zorv;
        QByteArray tceto;
        QString biblioteca;
        QString banco;
        QString usuario;
        QString senha;
        QString papel;
        // The path as the user's texts show it, and whether the client library would read a
        // local path as a server's.
        QString escrito;
        bool lidoComoServidor;
    } casos[] = {
        {"[ZORV]\r\nAno=2013\r\nCaminho_Base_Dados=/dados/X/\r\nDLL=   \r\n",
         "[CONEXAO]\r\nUSUARIO=U1\r\nSENHA=s e g\r\nPAPEL=P1\r\n",
         ClienteFirebird::bibliotecaPadrao(), "/dados/X/ARQ2013/ZORV2013.FDB", "U1", "s e g", "P1",
         "/dados/X/ARQ2013/ZORV2013.FDB", false},
        // A server's path has a colon of its own.
        {"[zorv]\r\nano=2014\r\nServidor=srv\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/d/\r\n"
         "DLL=/opt/fb/libfbclient.so\r\n",
         "", "/opt/fb/libfbclient.so", "srv:/d/ARQ2014/ZORV2014.FDB", "", "", "",
         "srv:/d/ARQ2014/ZORV2014.FDB", false},
        {"[ZORV]\r\nCaminho_Base_Dados=/dados/X/\r\n", "[CONEXAO]\r\nUSUARIO=U2\r\n",
         ClienteFirebird::bibliotecaPadrao(), "/dados/X/ARQ/ZORV.FDB", "U2", "", "",
         "/dados/X/ARQ/ZORV.FDB", false},
#ifndef Q_OS_WIN
        // A Windows folder copied to another system: the drive reads as a server.
        {"[ZORV]\r\nAno=2013\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADES\\X\\\r\n", "",
         ClienteFirebird::bibliotecaPadrao(), "C:/ZORV_8/CIDADES/X/ARQ2013/ZORV2013.FDB", "", "",
         "", "C:\\ZORV_8\\CIDADES\\X\\ARQ2013\\ZORV2013.FDB", true},
#endif
    };
    for (const auto& caso : casos) {
        escreve(raiz + QStringLiteral("/ZORV.INI"), caso.zorv);
        QFile::remove(raiz + QStringLiteral("/TCETO.INI"));
        if (!caso.tceto.isEmpty()) {
            escreve(raiz + QStringLiteral("/tceto.ini"), caso.tceto);
        }
        const ConfigConexao c = leConfigConexao();
        EXPECT_EQ(c.biblioteca, caso.biblioteca) << caso.zorv.toStdString();
        EXPECT_EQ(c.banco, caso.banco) << caso.zorv.toStdString();
        EXPECT_EQ(c.usuario, caso.usuario);
        EXPECT_EQ(c.senha, caso.senha);
        EXPECT_EQ(c.papel, caso.papel);
        EXPECT_EQ(c.bancoEscrito, caso.escrito);
        EXPECT_EQ(c.caminhoLocalLidoComoServidor(), caso.lidoComoServidor);
        QFile::remove(raiz + QStringLiteral("/tceto.ini"));
    }
    definePastaExecutavel(QString());
}

// The demo installation's TCETO.INI holds the database credentials: only its owner may read it,
// also after make-demo runs again over a file that others could read.
TEST(ConfigConexao, TheDemoWritesTheCredentialsReadableByTheOwnerOnly) {
    const test::InstalacaoTeste inst = test::criaInstalacaoTeste(false);
    const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto outros = QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                        QFileDevice::WriteOther;
    EXPECT_EQ(QFile(inst.tcetoIni).permissions() & (soDono | outros), soDono);

    ASSERT_TRUE(QFile(inst.tcetoIni)
                    .setPermissions(soDono | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString banco = inst.raiz + QStringLiteral("/copia.fdb");
    ASSERT_TRUE(QFile::copy(inst.banco, banco));
    QProcess demo;
    demo.start(QStringLiteral("bash"), {QStringLiteral(TCETO_SOURCE_DIR "/db/make-demo"), inst.raiz,
                                        QStringLiteral("--db"), banco});
    ASSERT_TRUE(demo.waitForFinished(120000));
    ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    EXPECT_EQ(QFile(inst.tcetoIni).permissions() & (soDono | outros), soDono);
}

}  // namespace
