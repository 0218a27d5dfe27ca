#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "BancoTemporario.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"

using namespace tceto;
using tceto::teste::BancoTemporario;

namespace {

// Statements made slow on purpose: ESPERA_SINAL runs until another connection has committed a
// row in SINAL; CONTA_ATE counts to its limit.
class DuranteComandos : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        auto& b = BancoTemporario::instancia();
        b.executa("CREATE TABLE SINAL (ID INTEGER NOT NULL PRIMARY KEY)");
        b.executa("CREATE TABLE SAIDA_SINAL (N INTEGER)");
        b.executa(
            "CREATE PROCEDURE ESPERA_SINAL RETURNS (N INTEGER) AS BEGIN N = 0; "
            "WHILE (NOT EXISTS (SELECT 1 FROM SINAL)) DO N = N + 1; SUSPEND; END");
        b.executa(
            "CREATE PROCEDURE CONTA_ATE (LIMITE INTEGER) RETURNS (N INTEGER) AS BEGIN N = 0; "
            "WHILE (N < LIMITE) DO N = N + 1; SUSPEND; END");
    }

    void SetUp() override {
        conexao = BancoTemporario::instancia().conecta();
        outra = BancoTemporario::instancia().conecta();
        Comando(*outra, "DELETE FROM SINAL").executa();
        Comando(*outra, "DELETE FROM SAIDA_SINAL").executa();
    }

    void TearDown() override { duranteComandos({}); }

    void sinaliza() { Comando(*outra, "INSERT INTO SINAL (ID) VALUES (1)").executa(); }

    static qint64 um(Conexao& c, const QString& sql) {
        Comando comando(c, sql);
        Cursor cursor = comando.abre();
        return cursor.proximo() ? cursor.inteiro(0).value_or(-1) : -1;
    }

    // Runs a statement to its end, every row fetched.
    static void executa(Conexao& c, const QString& sql) {
        Comando comando(c, sql);
        if (comando.colunas().empty()) {
            comando.executa();
            return;
        }
        Cursor cursor = comando.abre();
        while (cursor.proximo()) {
        }
    }

    std::unique_ptr<Conexao> conexao;
    std::unique_ptr<Conexao> outra;
};

// The caller handles its events while the statement runs, on its own thread and never inside
// itself: a statement run from an event, slow as it may be, waits without handling events.
TEST_F(DuranteComandos, ALongStatementLetsTheCallerHandleEventsUntilItEnds) {
    const std::thread::id chamador = std::this_thread::get_id();
    int eventos = 0;
    int profundidade = 0;
    int maiorProfundidade = 0;
    bool outraThread = false;
    duranteComandos([&] {
        ++profundidade;
        maiorProfundidade = std::max(maiorProfundidade, profundidade);
        outraThread = outraThread || std::this_thread::get_id() != chamador;
        if (++eventos == 1) {
            EXPECT_EQ(um(*outra, "SELECT MAX(N) FROM CONTA_ATE(3000000)"), 3000000);
        }
        if (eventos == 3) {
            sinaliza();
        }
        --profundidade;
    });
    Comando espera(*conexao, "SELECT N FROM ESPERA_SINAL");
    Cursor cursor = espera.abre();
    ASSERT_TRUE(cursor.proximo());
    EXPECT_GT(cursor.inteiro(0), 0);
    EXPECT_FALSE(cursor.proximo());
    EXPECT_GE(eventos, 3);
    EXPECT_EQ(maiorProfundidade, 1);
    EXPECT_FALSE(outraThread);

    // Without the function every call is made here, and no event is handled.
    duranteComandos({});
    const int antes = eventos;
    EXPECT_EQ(um(*conexao, "SELECT MAX(N) FROM CONTA_ATE(3000000)"), 3000000);
    EXPECT_EQ(eventos, antes);
}

// A Cancel interrupts a plain read, and only one outside a span that must reach its end: the
// read then fails as interrupted, anything else goes on to its end. The connection is usable
// afterwards either way.
TEST_F(DuranteComandos, ACancelInterruptsOnlyAReadThatMayBeInterrupted) {
    const struct {
        const char* nome;
        const char* sql;
        bool ateOFim;
        bool interrompida;
    } casos[] = {
        {"a read", "SELECT N FROM ESPERA_SINAL", false, true},
        {"a read that must reach its end", "SELECT N FROM ESPERA_SINAL", true, false},
        {"a write", "INSERT INTO SAIDA_SINAL (N) SELECT N FROM ESPERA_SINAL", false, false},
        {"a block",
         "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN FOR SELECT N FROM ESPERA_SINAL "
         "INTO :N DO SUSPEND; END",
         false, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Comando(*outra, "DELETE FROM SINAL").executa();
        int eventos = 0;
        duranteComandos([&] {
            if (++eventos == 1) {
                interrompeLeitura();
            }
            // What is not interrupted ends once signalled; an interruption that never comes
            // fails the case instead of holding the test.
            if (eventos == (caso.interrompida ? 1000 : 3)) {
                sinaliza();
            }
        });
        std::optional<SemInterrupcao> ateOFim;
        if (caso.ateOFim) {
            ateOFim.emplace();
            EXPECT_FALSE(leiturasInterrompiveis());
        }
        try {
            executa(*conexao, QString::fromLatin1(caso.sql));
            EXPECT_FALSE(caso.interrompida) << "the read went on to its end";
        } catch (const ComandoInterrompido& erro) {
            EXPECT_TRUE(caso.interrompida) << erro.texto().toStdString();
            EXPECT_TRUE(erro.temCodigo(isc_cancelled));
            EXPECT_LT(eventos, 1000);
        }
        ateOFim.reset();
        EXPECT_TRUE(leiturasInterrompiveis());
        duranteComandos({});
        EXPECT_EQ(um(*conexao, "SELECT 1 FROM RDB$DATABASE"), 1);
    }
    EXPECT_EQ(um(*conexao, "SELECT COUNT(*) FROM SAIDA_SINAL"), 1);
}

// A Cancel clicked as the read ends, after the engine has finished it, stops nothing: the engine
// has nothing to cancel any more, the read gives its row, and the next statement is not the one
// to fail instead.
TEST_F(DuranteComandos, ACancelAfterTheEngineEndedTheReadStopsNothing) {
    const qint64 anexo = um(*conexao, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    int eventos = 0;
    duranteComandos([&] {
        if (++eventos != 2) {
            return;
        }
        sinaliza();
        // The engine is done with the statement before the click comes.
        Comando ativas(*outra,
                       "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ? AND "
                       "MON$STATE = 1");
        ativas.define(0, Value(anexo));
        for (;;) {
            Cursor c = ativas.abre();
            if (c.proximo() && c.inteiro(0) == 0) {
                break;
            }
        }
        interrompeLeitura();
    });
    Comando espera(*conexao, "SELECT N FROM ESPERA_SINAL");
    Cursor cursor = espera.abre();
    ASSERT_TRUE(cursor.proximo());
    EXPECT_GT(cursor.inteiro(0), 0);
    EXPECT_EQ(eventos, 2);
    // The next statement on the connection, with the read's cursor still open.
    EXPECT_EQ(um(*conexao, "SELECT MAX(N) FROM CONTA_ATE(3000000)"), 3000000);
    EXPECT_FALSE(cursor.proximo());
    EXPECT_EQ(um(*conexao, "SELECT COUNT(*) FROM SINAL"), 1);
}

// A Cancel handled while no statement is in the engine, as in the pass of events just before a
// statement or between the records of a file, stops the next read that may be interrupted before
// it runs: a click queued during the work before a long read is handled right before it starts.
// A write or a span that must reach its end is not stopped, and the end of the span of statements
// forgets the Cancel.
TEST_F(DuranteComandos, ACancelBetweenStatementsStopsTheNextRead) {
    const struct {
        const char* nome;
        const char* sql;
        bool ateOFim;
        bool interrompida;
    } casos[] = {
        {"a read", "SELECT N FROM ESPERA_SINAL", false, true},
        {"a read that must reach its end", "SELECT N FROM ESPERA_SINAL", true, false},
        {"a write", "INSERT INTO SAIDA_SINAL (N) SELECT N FROM ESPERA_SINAL", false, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Comando(*outra, "DELETE FROM SINAL").executa();
        int eventos = 0;
        duranteComandos([&] {
            // An interruption that never comes fails the case instead of holding the test.
            if (++eventos == (caso.interrompida ? 1000 : 3)) {
                sinaliza();
            }
        });
        // The click, handled with no statement in the engine.
        interrompeLeitura();
        std::optional<SemInterrupcao> ateOFim;
        if (caso.ateOFim) {
            ateOFim.emplace();
        }
        try {
            executa(*conexao, QString::fromLatin1(caso.sql));
            EXPECT_FALSE(caso.interrompida) << "the read went on to its end";
        } catch (const ComandoInterrompido& erro) {
            EXPECT_TRUE(caso.interrompida) << erro.texto().toStdString();
            EXPECT_LT(eventos, 1000);
        }
        ateOFim.reset();
        duranteComandos({});
        EXPECT_EQ(um(*conexao, "SELECT 1 FROM RDB$DATABASE"), 1);
    }
    // A Cancel left over from an ended span stops nothing in the next one.
    duranteComandos([] {});
    interrompeLeitura();
    duranteComandos({});
    duranteComandos([] {});
    EXPECT_EQ(um(*conexao, "SELECT MAX(N) FROM CONTA_ATE(300000)"), 300000);
}

// The engine's errors made on the connection's thread reach the caller as they do when the call
// is made on its own thread: the same type, text and codes.
TEST_F(DuranteComandos, ErrorsOnTheConnectionsThreadReachTheCallerUnchanged) {
    Comando(*outra, "INSERT INTO SINAL (ID) VALUES (7)").executa();
    const auto recusa = [this]() -> std::optional<ErroBanco> {
        try {
            Comando(*conexao, "INSERT INTO SINAL (ID) VALUES (7)").executa();
        } catch (const ComandoInterrompido&) {
            ADD_FAILURE() << "a refusal taken for an interruption";
        } catch (const ErroBanco& erro) {
            return erro;
        }
        return std::nullopt;
    };
    const std::optional<ErroBanco> aqui = recusa();
    ASSERT_TRUE(aqui);
    int eventos = 0;
    duranteComandos([&] { ++eventos; });
    const std::optional<ErroBanco> naThread = recusa();
    ASSERT_TRUE(naThread);
    EXPECT_EQ(naThread->texto(), aqui->texto());
    EXPECT_EQ(naThread->codigos(), aqui->codigos());
    EXPECT_TRUE(naThread->temCodigo(isc_unique_key_violation));
    EXPECT_FALSE(conexao->emTransacao());

    // The connection lost in the middle of a long read: the read fails with the engine's
    // reason, and so does every later statement on it.
    Comando(*outra, "DELETE FROM SINAL").executa();
    const qint64 anexo = um(*conexao, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    eventos = 0;
    duranteComandos([&] {
        if (++eventos == 1) {
            Comando corta(*outra, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?");
            corta.define(0, Value(anexo));
            corta.executa();
        }
    });
    try {
        um(*conexao, "SELECT N FROM ESPERA_SINAL");
        ADD_FAILURE() << "the read went on without its connection";
    } catch (const ComandoInterrompido& erro) {
        ADD_FAILURE() << "a lost connection taken for an interruption: "
                      << erro.texto().toStdString();
    } catch (const ErroBanco& erro) {
        EXPECT_TRUE(erro.temCodigo(isc_att_shutdown)) << erro.texto().toStdString();
    }
    EXPECT_THROW(um(*conexao, "SELECT 1 FROM RDB$DATABASE"), ErroBanco);
}

}  // namespace
