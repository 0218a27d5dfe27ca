#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "BancoTemporario.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"

using namespace tceto;
using tceto::teste::anexoDe;
using tceto::teste::BancoTemporario;
using tceto::teste::transacoesAbertas;

namespace {

// The statements a Cancel meets, and whether it stops them: only a plain read outside a span that
// must reach its end is stopped; a write, a block, or a read within such a span goes on.
struct CasoCancelamento {
    const char* nome;
    const char* sql;
    bool ateOFim;
    bool interrompida;
};
constexpr CasoCancelamento kCasosCancelamento[] = {
    {"a read", "SELECT N FROM ESPERA_SINAL", false, true},
    {"a read that must reach its end", "SELECT N FROM ESPERA_SINAL", true, false},
    {"a write", "INSERT INTO SAIDA_SINAL (N) SELECT N FROM ESPERA_SINAL", false, false},
    {"a block",
     "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN FOR SELECT N FROM ESPERA_SINAL "
     "INTO :N DO SUSPEND; END",
     false, false},
};

// Statements made slow on purpose: ESPERA_SINAL runs until another connection has committed a
// row in SINAL, SERIE_E_ESPERA after its first rows; CONTA_ATE counts to its limit.
class DuranteComandos : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Once per process: a repeated run finds the database as the first left it.
        static bool criado = false;
        if (std::exchange(criado, true)) {
            return;
        }
        auto& b = BancoTemporario::instancia();
        b.executa("CREATE TABLE SINAL (ID INTEGER NOT NULL PRIMARY KEY)");
        b.executa("CREATE TABLE SAIDA_SINAL (N INTEGER)");
        b.executa(
            "CREATE PROCEDURE ESPERA_SINAL RETURNS (N INTEGER) AS BEGIN N = 0; "
            "WHILE (NOT EXISTS (SELECT 1 FROM SINAL)) DO N = N + 1; SUSPEND; END");
        b.executa(
            "CREATE PROCEDURE SERIE_E_ESPERA (LIMITE INTEGER) RETURNS (N INTEGER) AS BEGIN N = 0; "
            "WHILE (N < LIMITE) DO BEGIN N = N + 1; SUSPEND; END "
            "WHILE (NOT EXISTS (SELECT 1 FROM SINAL)) DO N = N + 1; SUSPEND; END");
        b.executa(
            "CREATE PROCEDURE CONTA_ATE (LIMITE INTEGER) RETURNS (N INTEGER) AS BEGIN N = 0; "
            "WHILE (N < LIMITE) DO N = N + 1; SUSPEND; END");
        b.executa(
            "CREATE PROCEDURE SERIE (LIMITE INTEGER) RETURNS (N INTEGER) AS BEGIN N = 0; "
            "WHILE (N < LIMITE) DO BEGIN N = N + 1; SUSPEND; END END");
        // Rows that each take a while, the last one produced noted in the session.
        b.executa(
            "CREATE PROCEDURE LENTA (LIMITE INTEGER) RETURNS (N INTEGER) AS DECLARE I INTEGER; "
            "DECLARE X INTEGER; BEGIN N = 0; WHILE (N < LIMITE) DO BEGIN N = N + 1; "
            "X = RDB$SET_CONTEXT('USER_SESSION', 'PRODUZIDAS', N); I = 0; "
            "WHILE (I < 100000) DO I = I + 1; SUSPEND; END END");
        // Rows of every kind a file reads, some texts repeated from the row before, some nulls,
        // more of them than one batch fetched ahead holds.
        b.executa(
            "CREATE TABLE LINHAS (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(40), "
            "FIXO CHAR(6), VALOR NUMERIC(15,2), DIA DATE, NOTA BLOB SUB_TYPE TEXT)");
        b.executa(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 2000) DO BEGIN I = I + 1; "
            "INSERT INTO LINHAS VALUES (:I, IIF(MOD(:I, 7) = 0, NULL, 'grupo ' || (:I / 3)), "
            "IIF(MOD(:I, 5) = 0, NULL, 'f' || MOD(:I, 4)), :I * 1.25 - 700, "
            "DATEADD(:I DAY TO DATE '2013-01-01'), IIF(MOD(:I, 3) = 0, NULL, "
            "'nota ' || :I)); END END");
        // A transaction's start, commit or rollback made slow or refused on purpose, once the
        // connection marks it: ESPERA waits for the signal (once), RECUSA refuses the commit.
        b.executa("CREATE EXCEPTION RECUSADA 'Fechamento recusado pela regra de teste'");
        for (const char* evento : {"START", "COMMIT", "ROLLBACK"}) {
            b.executa(QStringLiteral(
                          "CREATE TRIGGER ESPERA_%1 ON TRANSACTION %1 AS DECLARE N INTEGER = 0; "
                          "BEGIN IF (RDB$GET_CONTEXT('USER_SESSION', 'ESPERA') = '%1') THEN "
                          "BEGIN N = RDB$SET_CONTEXT('USER_SESSION', 'ESPERA', NULL); "
                          "WHILE (N < 3000000 AND NOT EXISTS (SELECT 1 FROM SINAL)) DO N = N + 1; "
                          "END IF (RDB$GET_CONTEXT('USER_SESSION', 'RECUSA') = '%1') THEN "
                          "EXCEPTION RECUSADA; END")
                          .arg(QLatin1String(evento)));
        }
        b.executa("CREATE TABLE MUDA (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
        b.executa(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 1500) DO BEGIN I = I + 1; "
            "INSERT INTO MUDA VALUES (:I, 0); END END");
    }

    void SetUp() override {
        conexao = BancoTemporario::instancia().conecta();
        outra = BancoTemporario::instancia().conecta();
        Comando(*outra, "DELETE FROM SINAL").executa();
        Comando(*outra, "DELETE FROM SAIDA_SINAL").executa();
    }

    void TearDown() override {
        duranteComandos({});
        detalhe::aoFimDaChamada({});
    }

    void sinaliza() { Comando(*outra, "INSERT INTO SINAL (ID) VALUES (1)").executa(); }

    // Sets (or with a null value clears) a mark the transaction triggers read.
    void marca(const char* nome, const Value& valor) {
        Comando c(*conexao, "SELECT RDB$SET_CONTEXT('USER_SESSION', ?, ?) FROM RDB$DATABASE");
        c.define(0, Value(nome));
        c.define(1, valor);
        executa(c);
    }

    static void executa(Comando& comando) {
        Cursor cursor = comando.abre();
        while (cursor.proximo()) {
        }
    }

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

    // Runs a case's statement to its end or its interruption, within a span that must reach its
    // end where the case says so, and checks which of the two it met; the span of statements then
    // ends, and the connection is usable.
    void executaCaso(const CasoCancelamento& caso, const int& eventos) {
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

    // Every row of a statement as the caller sees it: each column's text, whether it repeats the
    // row before, and the failure that ended the read ("" when it reached its end).
    struct Leitura {
        std::vector<QString> linhas;
        QString falha;
        std::vector<std::intptr_t> codigos;
        bool operator==(const Leitura&) const = default;
    };
    static Leitura le(Conexao& c, const QString& sql, bool emSequencia = false) {
        Leitura r;
        Comando comando(c, sql);
        Cursor cursor = comando.abre();
        if (emSequencia) {
            cursor.leEmSequencia();
        }
        try {
            while (cursor.proximo()) {
                QString linha;
                for (int i = 0; i < cursor.quantidadeColunas(); ++i) {
                    linha +=
                        cursor.texto(i) + QLatin1String(cursor.textoComoAnterior(i) ? "=|" : "|");
                }
                r.linhas.push_back(linha);
            }
        } catch (const ErroBanco& erro) {
            r.falha = erro.texto();
            r.codigos = erro.codigos();
        }
        return r;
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
    for (const CasoCancelamento& caso : kCasosCancelamento) {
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
        executaCaso(caso, eventos);
    }
    EXPECT_EQ(um(*conexao, "SELECT COUNT(*) FROM SAIDA_SINAL"), 1);
}

// A Cancel clicked as the read ends, after the engine has finished it, stops nothing: the engine
// has nothing to cancel any more, the read gives its row, and the next statement is not the one
// to fail instead.
TEST_F(DuranteComandos, ACancelAfterTheEngineEndedTheReadStopsNothing) {
    duranteComandos([] {});
    Comando comando(*conexao, "SELECT MAX(N) FROM CONTA_ATE(300000)");
    Cursor cursor = comando.abre();
    // The click, handled as the engine has just ended the row's fetch.
    bool clicou = false;
    detalhe::aoFimDaChamada([&] {
        if (!std::exchange(clicou, true)) {
            interrompeLeitura();
        }
    });
    ASSERT_TRUE(cursor.proximo());
    EXPECT_EQ(cursor.inteiro(0), 300000);
    EXPECT_TRUE(clicou);
    // The next statement on the connection, with the read's cursor still open.
    EXPECT_EQ(um(*conexao, "SELECT MAX(N) FROM CONTA_ATE(3000)"), 3000);
    EXPECT_FALSE(cursor.proximo());
}

// A Cancel handled in the pass of events that comes at once as a later fetch of a read begun a
// while ago is handed over, before the connection's thread has reached the engine (which then
// refuses it, having nothing to stop), is sent again at the next pass: the fetch is stopped, not
// left to run to its end.
TEST_F(DuranteComandos, ACancelTheEngineRefusedBeforeTheCallReachedItIsSentAgain) {
    duranteComandos([] {});
    Comando comando(*conexao, "SELECT MAX(N) FROM ESPERA_SINAL");
    Cursor cursor = comando.abre();
    duranteComandos({});
    // The read and the last pass of events are long past when its fetch is handed over.
    EXPECT_EQ(um(*outra, "SELECT MAX(N) FROM CONTA_ATE(3000000)"), 3000000);
    int eventos = 0;
    // As the run does: every pass after the click stops the read in the engine.
    duranteComandos([&] {
        ++eventos;
        interrompeLeitura();
        // An interruption that never comes fails the test instead of holding it.
        if (eventos == 1000) {
            sinaliza();
        }
    });
    EXPECT_THROW(cursor.proximo(), ComandoInterrompido);
    EXPECT_LT(eventos, 1000);
}

// A Cancel clicked as a batch's fetch ends comes too late for the engine, which hands the batch
// over whole; the read stops at the batch's first row all the same, or a click that met the end
// of every batch would never stop it.
TEST_F(DuranteComandos, ACancelAsABatchsFetchEndsStopsTheReadAtItsNextRow) {
    duranteComandos([] {});
    Comando comando(*conexao, "SELECT N FROM SERIE(100000)");
    Cursor cursor = comando.abre();
    ASSERT_TRUE(cursor.proximo());
    bool clicou = false;
    detalhe::aoFimDaChamada([&] {
        if (!std::exchange(clicou, true)) {
            interrompeLeitura();
        }
    });
    qint64 lidas = 0;
    EXPECT_THROW(
        while (cursor.proximo()) { ++lidas; }, ComandoInterrompido);
    EXPECT_TRUE(clicou);
    EXPECT_EQ(lidas, 0);
    detalhe::aoFimDaChamada({});
    cursor.fecha();
    duranteComandos({});
    EXPECT_EQ(um(*conexao, "SELECT 1 FROM RDB$DATABASE"), 1);
}

// A Cancel clicked as a call ends may come back from the engine only with a later call: a server
// acts on it in the fetch the client had already asked for. The read stops as cancelled all the
// same, not as failed, whether the cancellation comes with a row fetched alone or with a batch.
TEST_F(DuranteComandos, ACancellationThatComesWithALaterFetchStopsTheReadAsCancelled) {
    const struct {
        const char* nome;
        int linhasAntes;  // the rows before the one that waits for the signal
        bool emSequencia;
    } casos[] = {
        {"the first row", 0, false},
        {"a batch", 2000, false},
        {"a batch fetched meanwhile", 2000, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The engine cancels what it runs once the click has come: here the later fetch, held
        // at the row that waits for the signal.
        bool clicou = false;
        int tentativas = 0;
        duranteComandos([&] {
            if (!clicou) {
                return;
            }
            StatusFb status(conexao->cliente());
            try {
                conexao->anexo()->cancelOperation(&status, fb_cancel_raise);
            } catch (const ErroBanco&) {
                // The fetch is not in the engine yet.
            }
            // A read that was never cancelled fails the case instead of holding the test.
            if (++tentativas == 1000) {
                sinaliza();
            }
        });
        // In a transaction begun before: the statement's opening is its first call.
        Transacao transacao = conexao->iniciaTransacao();
        Comando comando(*conexao, "SELECT N FROM SERIE_E_ESPERA(?)");
        comando.define(0, Value(caso.linhasAntes));
        // The click, handled as the engine has just ended the statement's opening: it stops
        // nothing there.
        detalhe::aoFimDaChamada([&] {
            if (!std::exchange(clicou, true)) {
                interrompeLeitura();
            }
        });
        Cursor cursor = comando.abre();
        ASSERT_TRUE(clicou);
        detalhe::aoFimDaChamada({});
        if (caso.emSequencia) {
            cursor.leEmSequencia();
        }
        int lidas = 0;
        try {
            while (cursor.proximo()) {
                ++lidas;
            }
            ADD_FAILURE() << "the read went on to its end";
        } catch (const ComandoInterrompido& erro) {
            EXPECT_TRUE(erro.temCodigo(isc_cancelled)) << erro.texto().toStdString();
        } catch (const ErroBanco& erro) {
            ADD_FAILURE() << "a Cancel taken for a failure: " << erro.texto().toStdString();
        }
        EXPECT_LE(lidas, caso.linhasAntes);
        EXPECT_LT(tentativas, 1000);
        cursor.fecha();
        transacao.rollback();
        duranteComandos({});
        Comando(*outra, "DELETE FROM SINAL").executa();
        EXPECT_EQ(um(*conexao, "SELECT 1 FROM RDB$DATABASE"), 1);
    }
}

// A Cancel handled while no statement is in the engine, as in the pass of events just before a
// statement or between the records of a file, stops the next read that may be interrupted before
// it runs: a click queued during the work before a long read is handled right before it starts.
// A write or a span that must reach its end is not stopped, and the end of the span of statements
// forgets the Cancel.
TEST_F(DuranteComandos, ACancelBetweenStatementsStopsTheNextRead) {
    for (const CasoCancelamento& caso : kCasosCancelamento) {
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
        executaCaso(caso, eventos);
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

// While the calls run on the connection's thread the rows are fetched ahead in batches, the next
// one meanwhile for a caller that reads them all at once: the caller sees the same rows, values
// and blobs as when every call is made on its own thread, and an error of the engine when it
// asks for the row that raised it, with the same text and codes.
TEST_F(DuranteComandos, RowsFetchedAheadAreTheRowsAndErrorsOfAFetchEach) {
    const struct {
        const char* sql;
        size_t linhas;  // the rows read before the end or the failure
        bool falha;
    } casos[] = {
        {"SELECT ID, TEXTO, FIXO, VALOR, DIA, NOTA FROM LINHAS ORDER BY ID", 2000, false},
        // Division by zero at the first row of the first batch, and then inside a later one.
        {"SELECT N, 1 / (N - 2) FROM SERIE(2000)", 1, true},
        {"SELECT N, 1 / (N - 700) FROM SERIE(2000)", 699, true},
        {"SELECT N, CAST(IIF(N = 1300, 'x', '1') AS INTEGER) FROM SERIE(2000)", 1299, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        const Leitura aqui = le(*conexao, QString::fromLatin1(caso.sql));
        EXPECT_EQ(aqui.linhas.size(), caso.linhas);
        EXPECT_EQ(aqui.falha.isEmpty(), !caso.falha);
        duranteComandos([] {});
        for (const bool emSequencia : {false, true}) {
            SCOPED_TRACE(emSequencia ? "the next batch fetched meanwhile" : "batch by batch");
            EXPECT_EQ(le(*conexao, QString::fromLatin1(caso.sql), emSequencia), aqui);
        }
        duranteComandos({});
    }

    // A statement closed halfway drops what was fetched ahead; run again, it starts over.
    duranteComandos([] {});
    for (const bool emSequencia : {false, true}) {
        SCOPED_TRACE(emSequencia ? "the next batch fetched meanwhile" : "batch by batch");
        Comando comando(*conexao, "SELECT ID, NOTA FROM LINHAS ORDER BY ID");
        Cursor cursor = comando.abre();
        if (emSequencia) {
            cursor.leEmSequencia();
        }
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(cursor.proximo());
        }
        cursor.fecha();
        EXPECT_FALSE(cursor.proximo());
        {
            // Dropped as the next batch may be being fetched.
            Cursor outro = comando.abre();
            outro.leEmSequencia();
            ASSERT_TRUE(outro.proximo());
            ASSERT_TRUE(outro.proximo());
        }
        cursor = comando.abre();
        ASSERT_TRUE(cursor.proximo());
        EXPECT_EQ(cursor.inteiro(0), 1);
        EXPECT_EQ(cursor.texto(1), u"nota 1");
    }
}

// No row is fetched ahead where that would change what the caller sees or what the database
// holds: a read whose rows the caller changes as it goes, a block that writes per row it returns.
TEST_F(DuranteComandos, NothingIsFetchedAheadWhereTheRowsChangeAsTheyAreRead) {
    duranteComandos([] {});
    // Each row of MUDA is changed just before it is read: by an UPDATE, or by a block that
    // returns a row (a SELECT to the engine).
    for (const char* sql : {"UPDATE MUDA SET V = 1 WHERE ID = ?",
                            "EXECUTE BLOCK (I INTEGER = ?) RETURNS (N INTEGER) AS BEGIN "
                            "UPDATE MUDA SET V = 1 WHERE ID = :I; N = ROW_COUNT; SUSPEND; END"}) {
        SCOPED_TRACE(sql);
        Transacao transacao = conexao->iniciaTransacao();
        Comando muda(*conexao, sql);
        Comando leMuda(*conexao, "SELECT ID, V FROM MUDA");
        Cursor cursor = leMuda.abre();
        int lidas = 0;
        int mudadas = 0;
        while (cursor.proximo()) {
            ++lidas;
            mudadas += cursor.inteiro(1) == 1 ? 1 : 0;
            muda.define(0, Value(*cursor.inteiro(0) + 1));
            executa(muda);
        }
        EXPECT_EQ(lidas, 1500);
        EXPECT_EQ(mudadas, 1499);
        transacao.rollback();
    }

    Transacao transacao = conexao->iniciaTransacao();
    // Each row the block returns has written one row, and no more are written than were read.
    Comando bloco(*conexao,
                  "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN N = 0; WHILE (N < 1500) DO BEGIN "
                  "N = N + 1; INSERT INTO SAIDA_SINAL (N) VALUES (:N); SUSPEND; END END");
    Cursor cursor = bloco.abre();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(cursor.proximo());
        EXPECT_EQ(um(*conexao, "SELECT COUNT(*) FROM SAIDA_SINAL"), i);
    }
    cursor.fecha();
    transacao.rollback();
}

// A write made while a read holds rows fetched ahead would not show in them: it is refused before
// it runs, and the read goes on with its rows. A write from the window's events, other work that
// the read does not follow, is made.
TEST_F(DuranteComandos, AWriteWhileAReadHoldsRowsFetchedAheadIsRefused) {
    duranteComandos([] {});
    for (const bool emSequencia : {false, true}) {
        SCOPED_TRACE(emSequencia ? "the next batch fetched meanwhile" : "batch by batch");
        Transacao transacao = conexao->iniciaTransacao();
        Comando muda(*conexao, "UPDATE MUDA SET V = 1 WHERE ID > ?");
        muda.define(0, Value(0));
        Comando leMuda(*conexao, "SELECT ID, V FROM MUDA ORDER BY ID");
        Cursor cursor = leMuda.abre();
        if (emSequencia) {
            cursor.leEmSequencia();
        }
        // Before the second row no row is fetched ahead.
        ASSERT_TRUE(cursor.proximo());
        ASSERT_TRUE(cursor.proximo());
        EXPECT_THROW(muda.executa(), ErroBanco);
        bool gravou = false;
        detalhe::aoFimDaChamada([&] {
            if (!std::exchange(gravou, true)) {
                Comando(*outra, "INSERT INTO SAIDA_SINAL (N) VALUES (1)").executa();
            }
        });
        int lidas = 2;
        int mudadas = 0;
        while (cursor.proximo()) {
            ++lidas;
            mudadas += cursor.inteiro(1) == 1 ? 1 : 0;
        }
        detalhe::aoFimDaChamada({});
        EXPECT_TRUE(gravou);
        EXPECT_EQ(lidas, 1500);
        EXPECT_EQ(mudadas, 0);
        // The read at its end holds nothing: the write is made.
        EXPECT_EQ(muda.executa(), 1500u);
        transacao.rollback();
        EXPECT_EQ(um(*outra, "SELECT COUNT(*) FROM SAIDA_SINAL"), 1);
        Comando(*outra, "DELETE FROM SAIDA_SINAL").executa();
    }
}

// A batch fetched ahead lasts no longer than the time between two passes of the window's events,
// however few rows that leaves it: a caller that takes only the first rows of a slow read does
// not wait for hundreds more.
TEST_F(DuranteComandos, ABatchFetchedAheadEndsInTheTimeOfAPassOfEvents) {
    duranteComandos([] {});
    Comando comando(*conexao, "SELECT N FROM LENTA(2000)");
    Cursor cursor = comando.abre();
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(cursor.proximo());
        EXPECT_EQ(cursor.inteiro(0), i);
    }
    const qint64 produzidas =
        um(*conexao, "SELECT RDB$GET_CONTEXT('USER_SESSION', 'PRODUZIDAS') FROM RDB$DATABASE");
    EXPECT_GE(produzidas, 3);
    EXPECT_LT(produzidas, 100);
}

// An event that fails while the caller waits for a batch fetched meanwhile reaches the caller, and
// the batch is kept: a caller that reads on gets every row, none skipped.
TEST_F(DuranteComandos, AFailingEventKeepsTheBatchItsWaitReceived) {
    duranteComandos([] {});
    Comando comando(*conexao, "SELECT ID FROM LINHAS ORDER BY ID");
    Cursor cursor = comando.abre();
    cursor.leEmSequencia();
    ASSERT_TRUE(cursor.proximo());
    ASSERT_TRUE(cursor.proximo());
    // From the second row on the next batch is fetched meanwhile: the next wait is for one.
    int falhas = 0;
    detalhe::aoFimDaChamada([&] {
        if (falhas++ == 0) {
            throw ErroBanco(QStringLiteral("falha no evento"));
        }
    });
    std::vector<qint64> ids{1, 2};
    for (;;) {
        try {
            if (!cursor.proximo()) {
                break;
            }
            ids.push_back(*cursor.inteiro(0));
        } catch (const ErroBanco& erro) {
            EXPECT_EQ(erro.texto(), u"falha no evento");
            ASSERT_EQ(falhas, 1);
        }
    }
    EXPECT_GE(falhas, 1);
    std::vector<qint64> todos(2000);
    std::iota(todos.begin(), todos.end(), 1);
    EXPECT_EQ(ids, todos);
}

// A read closed while its next batch is being fetched collects that batch as it closes: the
// read's buffers go with it, and the connection's next statements find its thread free.
TEST_F(DuranteComandos, AReadClosedWhileItsNextBatchIsFetchedLeavesTheConnectionWhole) {
    // In a transaction begun before: the read's close has no commit of its own to make, whose
    // call would find the batch first.
    Transacao transacao = conexao->iniciaTransacao();
    duranteComandos([] {});
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        {
            Comando comando(*conexao, "SELECT N FROM LENTA(2000)");
            Cursor cursor = comando.abre();
            cursor.leEmSequencia();
            ASSERT_TRUE(cursor.proximo());
            ASSERT_TRUE(cursor.proximo());
        }
        EXPECT_EQ(um(*conexao, "SELECT MAX(N) FROM CONTA_ATE(3000)"), 3000);
    }
}

// A Cancel stops a read whose rows are fetched ahead: handled while the engine fetches a batch,
// or between two rows handed out from one, the read fails as interrupted at once.
TEST_F(DuranteComandos, ACancelStopsAReadFetchedAhead) {
    for (const auto& [entreLinhas, emSequencia] :
         {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(entreLinhas ? "between rows" : "during a batch");
        SCOPED_TRACE(emSequencia ? "the next batch fetched meanwhile" : "batch by batch");
        bool cancelado = !entreLinhas;
        int eventos = 0;
        // As the run does: every pass of events after the click stops the read in the engine.
        duranteComandos([&] {
            ++eventos;
            if (cancelado) {
                interrompeLeitura();
            }
        });
        Comando comando(*conexao, "SELECT N FROM SERIE(2000000000)");
        Cursor cursor;
        qint64 lidas = 0;
        try {
            // A click handled while the read's transaction begins stops it before it opens.
            cursor = comando.abre();
            if (emSequencia) {
                cursor.leEmSequencia();
            }
            // An interruption that never comes fails the case instead of holding the test.
            while (eventos < 1000 && cursor.proximo()) {
                if (entreLinhas && ++lidas == 3) {
                    // The click, handled between two rows of a batch.
                    cancelado = true;
                    interrompeLeitura();
                }
            }
            ADD_FAILURE() << "the read went on";
        } catch (const ComandoInterrompido& erro) {
            EXPECT_TRUE(erro.temCodigo(isc_cancelled)) << erro.texto().toStdString();
            EXPECT_LT(eventos, 1000);
            if (entreLinhas) {
                EXPECT_EQ(lidas, 3);
            }
        }
        cursor.fecha();
        duranteComandos({});
        EXPECT_EQ(um(*conexao, "SELECT 1 FROM RDB$DATABASE"), 1);
    }
}

// A transaction's start, commit and rollback that last let the caller handle its events as a
// statement's calls do, and a Cancel clicked meanwhile stops none of them: the transaction
// begins, the commit keeps what was written, the rollback undoes it.
TEST_F(DuranteComandos, ATransactionsStartAndEndHandleEventsAndIgnoreACancel) {
    const struct {
        const char* evento;
        bool commit;
        qint64 gravadas;
    } casos[] = {{"START", true, 1}, {"COMMIT", true, 1}, {"ROLLBACK", false, 0}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.evento);
        Comando(*outra, "DELETE FROM SINAL").executa();
        Comando(*outra, "DELETE FROM SAIDA_SINAL").executa();
        int eventos = 0;
        const auto lenta = [&](const std::function<void()>& chamada) {
            eventos = 0;
            duranteComandos([&] {
                if (++eventos == 1) {
                    interrompeLeitura();
                }
                if (eventos == 3) {
                    sinaliza();
                }
            });
            chamada();
            duranteComandos({});
            EXPECT_GE(eventos, 3);
        };
        const bool noInicio = QLatin1String(caso.evento) == QLatin1String("START");
        if (noInicio) {
            marca("ESPERA", Value(caso.evento));
        }
        Transacao t;
        if (noInicio) {
            lenta([&] { t = conexao->iniciaTransacao(); });
        } else {
            t = conexao->iniciaTransacao();
        }
        ASSERT_TRUE(t.ativa());
        Comando(*conexao, "INSERT INTO SAIDA_SINAL (N) VALUES (1)").executa();
        if (noInicio) {
            t.commit();
        } else {
            marca("ESPERA", Value(caso.evento));
            lenta([&] { caso.commit ? t.commit() : t.rollback(); });
        }
        EXPECT_FALSE(t.ativa());
        EXPECT_FALSE(conexao->emTransacao());
        EXPECT_EQ(um(*outra, "SELECT COUNT(*) FROM SAIDA_SINAL"), caso.gravadas);
        EXPECT_EQ(um(*conexao, "SELECT COUNT(*) FROM SAIDA_SINAL"), caso.gravadas);
    }
}

// A commit the database refuses reaches the caller with the same text and codes whether it was
// made here or, lasting, on the connection's thread, and leaves the transaction to the caller's
// rollback.
TEST_F(DuranteComandos, ARefusedCommitReachesTheCallerAndLeavesItsRollback) {
    const auto recusa = [this](bool lenta) -> std::optional<ErroBanco> {
        Transacao t = conexao->iniciaTransacao();
        Comando(*conexao, "INSERT INTO SAIDA_SINAL (N) VALUES (1)").executa();
        marca("RECUSA", Value("COMMIT"));
        int eventos = 0;
        if (lenta) {
            Comando(*outra, "DELETE FROM SINAL").executa();
            marca("ESPERA", Value("COMMIT"));
            duranteComandos([&] {
                if (++eventos == 3) {
                    sinaliza();
                }
            });
        }
        std::optional<ErroBanco> recusado;
        try {
            t.commit();
            ADD_FAILURE() << "the commit was made";
        } catch (const ComandoInterrompido& erro) {
            ADD_FAILURE() << "a refusal taken for an interruption: " << erro.texto().toStdString();
        } catch (const ErroBanco& erro) {
            recusado = erro;
        }
        EXPECT_GE(eventos, lenta ? 3 : 0);
        EXPECT_TRUE(t.ativa());
        EXPECT_TRUE(conexao->emTransacao());
        marca("RECUSA", Value());
        t.rollback();
        duranteComandos({});
        EXPECT_FALSE(t.ativa());
        EXPECT_FALSE(conexao->emTransacao());
        EXPECT_EQ(um(*conexao, "SELECT COUNT(*) FROM SAIDA_SINAL"), 0);
        return recusado;
    };
    const std::optional<ErroBanco> aqui = recusa(false);
    ASSERT_TRUE(aqui);
    EXPECT_TRUE(aqui->texto().contains(u"Fechamento recusado")) << aqui->texto().toStdString();
    const std::optional<ErroBanco> naThread = recusa(true);
    ASSERT_TRUE(naThread);
    EXPECT_EQ(naThread->texto(), aqui->texto());
    EXPECT_EQ(naThread->codigos(), aqui->codigos());
}

// An event that fails while a transaction begins or commits reaches the caller and leaves no
// transaction open in the engine: one begun meanwhile is rolled back, a commit is made all the
// same.
TEST_F(DuranteComandos, AFailingEventDuringATransactionsStartOrCommitLeavesNoneOpen) {
    const qint64 anexo = anexoDe(*conexao);
    const struct {
        const char* evento;
        qint64 gravadas;
    } casos[] = {{"START", 0}, {"COMMIT", 1}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.evento);
        Comando(*outra, "DELETE FROM SINAL").executa();
        Comando(*outra, "DELETE FROM SAIDA_SINAL").executa();
        const bool noInicio = QLatin1String(caso.evento) == QLatin1String("START");
        Transacao t;
        if (!noInicio) {
            t = conexao->iniciaTransacao();
            Comando(*conexao, "INSERT INTO SAIDA_SINAL (N) VALUES (1)").executa();
        }
        marca("ESPERA", Value(caso.evento));
        int eventos = 0;
        duranteComandos([&] {
            if (++eventos == 3) {
                sinaliza();
                throw ErroBanco(QStringLiteral("falha no evento"));
            }
        });
        try {
            if (noInicio) {
                t = conexao->iniciaTransacao();
            } else {
                t.commit();
            }
            ADD_FAILURE() << "the event's failure was lost";
        } catch (const ErroBanco& erro) {
            EXPECT_EQ(erro.texto(), u"falha no evento");
        }
        duranteComandos({});
        EXPECT_FALSE(t.ativa());
        EXPECT_FALSE(conexao->emTransacao());
        EXPECT_EQ(transacoesAbertas(*outra, anexo), 0);
        EXPECT_EQ(um(*outra, "SELECT COUNT(*) FROM SAIDA_SINAL"), caso.gravadas);
    }
}

}  // namespace
