/*
 * Exercises the database layer against the shared temporary database from BancoTemporario. The
 * CamadaFirebird fixture recreates the VALORES table once per suite. It then gives each test a new
 * connection and an emptied table, and umTexto turns any SQL expression into the text the layer
 * renders for it. The plain TEST cases skip the fixture and use BancoTemporario directly for
 * textoReal, failed connections and library loading.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTimeZone>

#include "BancoTemporario.h"
#include "core/Funcoes.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "support/TestDatabase.h"

using namespace tceto;
using tceto::teste::BancoTemporario;

namespace {

class CamadaFirebird : public ::testing::Test {
  protected:
    // The UNIQUE constraint on CODIGO is what lets RefusedStatementsCarryTheServersFullText
    // provoke a duplicate-key refusal.
    static void SetUpTestSuite() {
        auto& b = BancoTemporario::instancia();
        // Made anew: a repeated run finds it made by the run before.
        b.executa(
            "RECREATE TABLE VALORES (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(300), "
            "CODIGO CHAR(6), VALOR NUMERIC(15,2), QTD INTEGER, DIA DATE, MOMENTO TIMESTAMP, "
            "MEMO BLOB SUB_TYPE TEXT, CONSTRAINT UQ_VALORES_CODIGO UNIQUE (CODIGO))");
    }

    // Emptying VALORES before each test lets every test reuse IDs from 1. Outside a transaction
    // the DELETE commits on its own, so connections opened later in the test see the empty table.
    void SetUp() override {
        conexao = BancoTemporario::instancia().conecta();
        Comando(*conexao, "DELETE FROM VALORES").executa();
    }

    // RDB$DATABASE always holds exactly one row, so the expression yields one row and one column.
    // A failed proximo is recorded by EXPECT_TRUE, but texto(0) is still read.
    QString umTexto(const QString& expressao) {
        Comando c(*conexao, "SELECT " + expressao + " FROM RDB$DATABASE");
        Cursor cur = c.abre();
        EXPECT_TRUE(cur.proximo());
        return cur.texto(0);
    }

    std::unique_ptr<Conexao> conexao;
};

// Every kind of column as the original program's datasets showed it, from one rendering path.
TEST_F(CamadaFirebird, RendersEachColumnTypeAsTheDatasetsDid) {
    // Each expected text is the rendering the layer must produce. For example, NUMERIC(15,2) 12.00
    // gives "12" and 12.50 gives "12,5" (trailing zeros dropped, decimal comma). A TIMESTAMP at
    // midnight shows only the date, a CHAR(5) keeps its padding, and NULL gives an empty text.
    const struct {
        const char* expressao;
        QString esperado;
    } casos[] = {
        {"CAST(42 AS INTEGER)", "42"},
        {"CAST(-7 AS SMALLINT)", "-7"},
        {"CAST(9007199254740993 AS BIGINT)", "9007199254740993"},
        {"CAST(NULL AS INTEGER)", ""},
        {"CAST(NULL AS VARCHAR(10))", ""},
        {"CAST('2013-02-28' AS DATE)", "28/02/2013"},
        {"CAST('2013-12-31 00:00:00' AS TIMESTAMP)", "31/12/2013"},
        {"CAST('2013-12-31 08:05:09' AS TIMESTAMP)", "31/12/2013 08:05:09"},
        {"CAST('08:05:09' AS TIME)", "08:05:09"},
        {"CAST(12.50 AS NUMERIC(15,2))", "12,5"},
        {"CAST(12.00 AS NUMERIC(15,2))", "12"},
        {"CAST(-0.05 AS NUMERIC(15,2))", "-0,05"},
        {"CAST(0 AS NUMERIC(15,2))", "0"},
        {"CAST(1234567890123.45 AS NUMERIC(15,2))", "1234567890123,45"},
        {"CAST(1.5 AS NUMERIC(4,1))", "1,5"},
        {"CAST(1000.00 AS NUMERIC(15,2)) / 12", "83,33"},
        {"CAST(0.1 AS DOUBLE PRECISION)", "0,1"},
        {"CAST(10 AS DOUBLE PRECISION) / 3", "3,33333333333333"},
        {"CAST(1234.5 AS DOUBLE PRECISION)", "1234,5"},
        {"CAST('ab' AS CHAR(5))", "ab   "},
        {"CAST('ação' AS VARCHAR(10))", "ação"},
        {"CAST('linha' AS BLOB SUB_TYPE TEXT)", "linha"},
        {"TRUE", "True"},
    };
    // Streaming the expression after the check names the case that failed.
    for (const auto& caso : casos) {
        EXPECT_EQ(umTexto(QString::fromUtf8(caso.expressao)), caso.esperado) << caso.expressao;
    }
}

// The cases pin where textoReal switches to an exponent. 0.0001 stays fixed while 0.00001 becomes
// "1E-5", and the 15-digit 123456789012345 stays while 1e15 becomes "1E15". Rounding to 15
// significant digits turns 0.1 + 0.2 into "0,3".
TEST(TextoReal, FifteenSignificantDigitsWithADecimalComma) {
    const struct {
        double valor;
        const char* esperado;
    } casos[] = {
        {0.0, "0"},         {-2.5, "-2,5"},
        {100.0, "100"},     {1.0 / 3, "0,333333333333333"},
        {0.0001, "0,0001"}, {0.00001, "1E-5"},
        {1.5e-7, "1,5E-7"}, {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},     {-1.25e20, "-1,25E20"},
        {0.1 + 0.2, "0,3"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(textoReal(caso.valor), QString::fromUtf8(caso.esperado)) << caso.valor;
    }
}

// A floating column reaches the court files through the amount format; the tiny values that the
// database renders with an exponent are amounts of zero, the huge ones are out of an amount's
// range.
TEST_F(CamadaFirebird, FloatingColumnsInExponentFormBecomeExactAmounts) {
    const struct {
        const char* expressao;
        const char* texto;
        const char* valor;  // nullptr: out of range
    } casos[] = {
        {"CAST(0.1 AS DOUBLE PRECISION) + CAST(0.2 AS DOUBLE PRECISION) - "
         "CAST(0.3 AS DOUBLE PRECISION)",
         "5,55111512312578E-17", "0.00"},
        {"CAST(-0.000075 AS DOUBLE PRECISION)", "-7,5E-5", "0.00"},
        {"CAST(1E15 AS DOUBLE PRECISION)", "1E15", nullptr},
    };
    for (const auto& caso : casos) {
        const QString texto = umTexto(QString::fromUtf8(caso.expressao));
        EXPECT_EQ(texto, QString::fromUtf8(caso.texto));
        // A case passes through the catch only when it expected no value and the ErroConversao
        // message mentions "fora da faixa". For example, "1E15" exceeds what a 2-decimal amount
        // can hold.
        try {
            // With format 'V' and 2 decimals, "5,55111512312578E-17" becomes "0.00", with a point
            // rather than the database's comma.
            EXPECT_EQ(FormataCampo(u'V', texto, 2), QString::fromUtf8(caso.valor))
                << caso.expressao;
        } catch (const ErroConversao& e) {
            EXPECT_EQ(caso.valor, nullptr) << e.what();
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("fora da faixa"))) << e.what();
        }
    }
}

// Values go to the server as bound parameters, whatever they hold, and come back unchanged.
TEST_F(CamadaFirebird, BoundParametersRoundTripEveryKindOfValue) {
    // Quote, semicolon, comment marker and accented letters survive only because the value is
    // bound, never spliced into the SQL text.
    const QString perigoso = QStringLiteral("O'Brien'); DELETE FROM VALORES; -- ç ã é ô");
    // At 40003 characters this text is far longer than VARCHAR(300), so it can go only into the
    // MEMO blob.
    const QString longo = QString(40000, u'x') + QStringLiteral("fim");
    Comando ins(*conexao,
                "INSERT INTO VALORES (ID, TEXTO, CODIGO, VALOR, QTD, DIA, MOMENTO, MEMO) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // QTD receives the text "10" and reads back as the integer 10. fromScaled(123456789012345, 2)
    // is 1234567890123.45, which needs all 15 digits of VALOR.
    ins.defineTodos({Value(qint32(1)), Value(perigoso), Value("A1"),
                     Value(Decimal::fromScaled(123456789012345, 2)), Value("10"),
                     Value(QDate(2013, 2, 28)), Value(QDate(2013, 12, 31), QTime(23, 59, 58)),
                     Value(longo)});
    // executa returns the number of rows the statement affected.
    EXPECT_EQ(ins.executa(), 1u);
    // The same statement again with other kinds and nulls: the message layout follows the values.
    ins.defineTodos({Value(qint64(2)), Value(), Value("B2"), Value(Decimal::fromScaled(5, 1)),
                     Value(qint32(7)), Value(), Value(), Value()});
    // Here ID is qint64 rather than qint32, and Value() binds nulls. fromScaled(5, 1) is 0.5,
    // later read back as fromScaled(50, 2).
    EXPECT_EQ(ins.executa(), 1u);

    Comando sel(*conexao,
                "SELECT TEXTO, CODIGO, VALOR, QTD, DIA, MOMENTO, MEMO, "
                "OCTET_LENGTH(TEXTO) FROM VALORES WHERE ID = ?");
    sel.define(0, Value(qint32(1)));
    Cursor c = sel.abre();
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c.texto(0), perigoso);
    // OCTET_LENGTH equal to the character count shows each accented letter took a single byte.
    EXPECT_EQ(c.inteiro(7), perigoso.size()) << "one byte per character: Windows-1252";
    // CHAR(6) pads "A1" with four spaces.
    EXPECT_EQ(c.texto(1), "A1    ");
    EXPECT_EQ(c.decimal(2), Decimal::fromScaled(123456789012345, 2));
    EXPECT_EQ(c.inteiro(3), 10);
    EXPECT_EQ(c.data(4), QDate(2013, 2, 28));
    // The same TIMESTAMP column renders with its time as text, but data() keeps only the date.
    EXPECT_EQ(c.texto(5), "31/12/2013 23:59:58");
    EXPECT_EQ(c.data(5), QDate(2013, 12, 31));
    // dataHora on a DATE column yields midnight in UTC.
    EXPECT_EQ(c.dataHora(4), QDateTime(QDate(2013, 2, 28), QTime(0, 0), QTimeZone::utc()));
    // Reading a text column as a date throws instead of parsing it.
    EXPECT_THROW(c.data(1), ErroBanco);
    EXPECT_EQ(c.texto(6), longo);
    EXPECT_FALSE(c.proximo());

    sel.define(0, Value(qint32(2)));
    // Assigning replaces the first cursor with a new run of the same prepared statement.
    c = sel.abre();
    ASSERT_TRUE(c.proximo());
    EXPECT_TRUE(c.nulo(0));
    EXPECT_EQ(c.valor(0), Value());
    // A null column read as a date gives std::nullopt, not an exception.
    EXPECT_EQ(c.data(4), std::nullopt);
    EXPECT_EQ(c.decimal(2), Decimal::fromScaled(50, 2));
    EXPECT_EQ(c.valor(3), Value(qint32(7)));
}

// Ten inserts of 0.10 must sum to exactly 1, which Decimal equality and the text "1" check. indice
// matches names regardless of case ("total" finds TOTAL) and returns -1 for unknown names. COUNT
// comes back as a qint64.
TEST_F(CamadaFirebird, ExactSumsAndTypedReadsByName) {
    Comando ins(*conexao, "INSERT INTO VALORES (ID, VALOR) VALUES (?, ?)");
    for (int i = 1; i <= 10; ++i) {
        ins.defineTodos({Value(qint32(i)), Value(Decimal::fromScaled(10, 2))});
        ins.executa();
    }
    Comando soma(*conexao, "SELECT SUM(VALOR) AS TOTAL, COUNT(*) AS N FROM VALORES");
    Cursor c = soma.abre();
    ASSERT_TRUE(c.proximo());
    const int total = c.indice(u"total");
    ASSERT_GE(total, 0);
    EXPECT_EQ(c.indice(u"NAO_HA"), -1);
    EXPECT_EQ(c.decimal(total), Decimal::fromScaled(1, 0));
    EXPECT_EQ(c.texto(total), "1");
    EXPECT_EQ(c.valor(c.indice(u"N")), Value(qint64(10)));
    EXPECT_THROW(c.data(total), ErroBanco);
}

// Statements given no transaction join the one the caller began; its rollback undoes them.
TEST_F(CamadaFirebird, StatementsJoinTheActiveTransactionAndRollbackUndoesThem) {
    EXPECT_FALSE(conexao->emTransacao());
    {
        Transacao t = conexao->iniciaTransacao();
        EXPECT_TRUE(conexao->emTransacao());
        Comando(*conexao, "INSERT INTO VALORES (ID) VALUES (1)").executa();
        // After rollback, both the Transacao and the connection report no active transaction.
        t.rollback();
        EXPECT_FALSE(t.ativa());
        EXPECT_FALSE(conexao->emTransacao());
    }
    {
        // This block ends with the transaction still active, so its destructor must undo the
        // insert of ID 2.
        Transacao t = conexao->iniciaTransacao();
        Comando(*conexao, "INSERT INTO VALORES (ID) VALUES (2)").executa();
        // Dropped while active: rolled back.
    }
    EXPECT_FALSE(conexao->emTransacao());
    {
        Transacao t = conexao->iniciaTransacao();
        // The transaction is passed explicitly here. A second commit on an ended transaction
        // throws.
        Comando(*conexao, "INSERT INTO VALORES (ID) VALUES (3)").executa(&t);
        t.commit();
        EXPECT_THROW(t.commit(), ErroBanco);
    }
    // Another connection sees only the committed row.
    auto outra = BancoTemporario::instancia().conecta();
    // LIST(ID) returning just "3" proves rows 1 and 2 were undone.
    Cursor c = Comando(*outra, "SELECT LIST(ID) FROM VALORES").abre();
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c.texto(0), "3");
}

// The insert and the fully read cursor each commit on their own, leaving no transaction open. The
// second connection therefore counts exactly the one inserted row.
TEST_F(CamadaFirebird, WithoutATransactionEachStatementCommitsOnItsOwn) {
    Comando(*conexao, "INSERT INTO VALORES (ID) VALUES (4)").executa();
    Cursor leitura = Comando(*conexao, "SELECT ID FROM VALORES").abre();
    while (leitura.proximo()) {
    }
    EXPECT_FALSE(conexao->emTransacao());
    auto outra = BancoTemporario::instancia().conecta();
    Cursor c = Comando(*outra, "SELECT COUNT(*) FROM VALORES").abre();
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c.inteiro(0), 1);
}

// Refusals reach the caller with the server's whole text, and leave no transaction behind.
TEST_F(CamadaFirebird, RefusedStatementsCarryTheServersFullText) {
    // This insert commits CODIGO 'X', so the next insert with the same code breaks
    // UQ_VALORES_CODIGO.
    Comando(*conexao, "INSERT INTO VALORES (ID, CODIGO) VALUES (1, 'X')").executa();
    try {
        Comando(*conexao, "INSERT INTO VALORES (ID, CODIGO) VALUES (2, 'X')").executa();
        FAIL() << "duplicate accepted";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains("UQ_VALORES_CODIGO")) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains("VALORES")) << e.texto().toStdString();
        // temCodigo checks the engine's error code, not only the message text.
        EXPECT_TRUE(e.temCodigo(isc_unique_key_violation));
    }
    EXPECT_FALSE(conexao->emTransacao());
    try {
        // Constructing the Comando alone must throw: the unknown column is refused when the
        // statement is prepared, before any execution.
        Comando(*conexao, "SELECT NAO_EXISTE FROM VALORES");
        FAIL() << "unknown column accepted";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().toUpper().contains("COLUMN UNKNOWN")) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains("NAO_EXISTE"));
    }
    // Defining parameter 0 on a statement that has no parameters throws.
    EXPECT_THROW(Comando(*conexao, "SELECT 1 FROM RDB$DATABASE").define(0, Value(1)), ErroBanco);
}

// Each refused connection must quote the server's text, must never contain the password, and must
// leave the Conexao unconnected so that beginning a transaction throws.
TEST(ConexaoFirebird, UnreachableDatabasesFailWithTheServersText) {
    auto& b = BancoTemporario::instancia();
    const struct {
        QString banco;
        const char* trecho;
    } casos[] = {
        {b.caminho() + "-nao-existe.fdb", "I/O error"},
        {QStringLiteral("127.0.0.1/1:/tmp/nada.fdb"), "127.0.0.1"},
    };
    for (const auto& caso : casos) {
        Conexao c(b.cliente());
        ParametrosConexao p = b.parametros();
        p.banco = caso.banco;
        try {
            c.conecta(p);
            ADD_FAILURE() << caso.banco.toStdString();
        } catch (const ErroBanco& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(caso.trecho)))
                << e.texto().toStdString();
            EXPECT_FALSE(e.texto().contains(p.senha));
        }
        EXPECT_FALSE(c.conectada());
        EXPECT_THROW(c.iniciaTransacao(), ErroBanco);
    }
}

// Another engine (another lock folder) holding the file: refused with the engine's text.
TEST(ConexaoFirebird, AFileOpenInAnotherEngineIsRefused) {
    auto& b = BancoTemporario::instancia();
    QProcess isql;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("FIREBIRD_LOCK", test::pastaTemporaria() + "/outro-motor");
    QDir().mkpath(env.value("FIREBIRD_LOCK"));
    isql.setProcessEnvironment(env);
    // isql-fb here is a separate process using its own user name.
    isql.start("isql-fb", {"-q", "-user", "OUTRO", b.caminho()});
    ASSERT_TRUE(isql.waitForStarted()) << "isql-fb not available";
    // Waiting up to 20 seconds for the query's output ensures isql holds the file open before
    // conecta tries it.
    isql.write("SELECT 'PRONTO' FROM RDB$DATABASE;\n");
    ASSERT_TRUE(isql.waitForReadyRead(20000));
    Conexao c(b.cliente());
    try {
        c.conecta(b.parametros());
        ADD_FAILURE() << "opened a file held by another engine";
    } catch (const ErroBanco& e) {
        EXPECT_FALSE(e.texto().isEmpty());
    }
    // Closing isql's input ends it, which releases the file for later tests.
    isql.closeWriteChannel();
    isql.waitForFinished(20000);
}

// carrega reports a library that cannot be loaded by returning nullptr and filling erro, rather
// than ending the process. A blank name is refused the same way.
TEST(ClienteFirebird, AMissingLibraryIsReportedNotFatal) {
    QString erro;
    EXPECT_EQ(ClienteFirebird::carrega("libnao-existe-fbclient.so.9", &erro), nullptr);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(ClienteFirebird::carrega("   ", &erro), nullptr);
}

}  // namespace
