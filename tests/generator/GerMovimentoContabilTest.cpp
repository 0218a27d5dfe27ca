#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "core/Caminhos.h"
#include "core/ParametrosGerador.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "generator/AcertosBanco.h"
#include "generator/GerTesteDm.h"
#include "generator/Registro.h"
#include "generator/files/GerMovimentoContabil.h"
#include "support/LinhaPresa.h"

using namespace tceto;

namespace {

// Two entities and a small chart: 111 and 211 patrimonial, 521 budget, 711 control; 999 has no
// row in the chart.
const QStringList kCadastros = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (1, 'PREFEITURA', '01.612.345/0001-69')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (2, 'CÂMARA', '25098765000137')",
    "INSERT INTO CONPLA_TCE (BALCO, GRUPO) VALUES ('111', 'P')",
    "INSERT INTO CONPLA_TCE (BALCO, GRUPO) VALUES ('211', 'P')",
    "INSERT INTO CONPLA_TCE (BALCO, GRUPO) VALUES ('521', 'O')",
    "INSERT INTO CONPLA_TCE (BALCO, GRUPO) VALUES ('711', 'C')",
};

QString linhaDiario(int seq, int ug, const char* data, int ie, const char* evento,
                    const char* chave, const char* conta, const char* debito, const char* credito,
                    const char* numero = "NULL") {
    const auto texto = [](const char* t) {
        return t ? QStringLiteral("'%1'").arg(QString::fromLatin1(t)) : QStringLiteral("NULL");
    };
    return QStringLiteral(
               "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, "
               "CREDI, DISCRI, SEQ_SAGRES) VALUES (%1, %2, '%3', %4, %5, %6, '%7', %8, %9, "
               "'Histórico %1', %10)")
        .arg(seq)
        .arg(ug)
        .arg(QString::fromLatin1(data))
        .arg(ie)
        .arg(texto(evento), texto(chave), QString::fromLatin1(conta), QString::fromLatin1(debito),
             QString::fromLatin1(credito), QString::fromLatin1(numero));
}

// The third bimester (May and June) with its neighbours.
const QStringList kDiario = {
    linhaDiario(1, 1, "2013-05-10", 10, "EMP", "K1", "521", "100", "0"),
    linhaDiario(2, 1, "2013-05-10", 10, "EMP", "K1", "711", "0", "100"),
    // no key: both share one entry, numbered before the keyed one of the same day
    linhaDiario(3, 1, "2013-05-10", 10, "EMP", nullptr, "111", "50", "0"),
    linhaDiario(4, 1, "2013-05-10", 10, "EMP", nullptr, "211", "0", "50"),
    linhaDiario(5, 2, "2013-06-01", 10, "EMP", "K9", "111", "10", "0"),
    // an opening-class row at the end of the last day: numbered first, and in the period
    linhaDiario(6, 1, "2013-06-30 23:30:00", 2, "ABERTURA", "X", "111", "5", "0"),
    // above the file's kind bound: numbered, not written
    linhaDiario(7, 1, "2013-05-20", 31, "ZZ", "K", "111", "7", "0"),
    // an account outside the chart: its earlier number is lost and none is given
    linhaDiario(8, 1, "2013-05-21", 12, "LIQ", "K2", "999", "9", "0", "77"),
    linhaDiario(9, 1, "2013-05-22", 13, "PAG", "K3", "111", "20", "20"),
    linhaDiario(10, 1, "2013-05-23", 13, "PAG", "K4", "111", "0", "0"),
    linhaDiario(11, 1, "2013-04-30", 10, "EMP", "K5", "111", "1", "0", "5"),
    linhaDiario(12, 1, "2013-07-01", 10, "EMP", "K6", "111", "1", "0"),
    linhaDiario(13, 1, "2013-12-31", 33, "ENCERRA", "O", "521", "1", "0"),
};

std::string L(const QStringList& l) {
    return teste::AmbienteDm::linhas(l);
}

// Whether the lock date lifted is noted for a later start to put back.
bool travaAnotada() {
    return ParametrosGerador(PegaCaminho(QStringLiteral("D"))).travaSuspensa().has_value();
}

// The wait for a parameter row that another user is changing, in the middle of the numbering.
const QString kAguardeNumeracao =
    QStringLiteral("Aguarde Parâmetros em uso por outro usuário: numerando o diário...");

class MovimentoContabil : public ::testing::Test {
  protected:
    void SetUp() override {
        a.sql(kCadastros);
        a.sql(kDiario);
    }

    bool gera(const char* bim, const char* entidade, int lote = 2) {
        a.periodo(bim, entidade);
        return GerMovimentoContabil(a.dm, lote, forma).executa(a.fw);
    }

    // The third bimester's run, stopped because another run has the journal.
    void esperaOutraGeracao() {
        try {
            gera("03", "1");
            FAIL() << "the renumbering ran beside another";
        } catch (const ErroBanco& erro) {
            EXPECT_EQ(erro.texto(),
                      QStringLiteral("Outra geração está em andamento nesta base de dados."));
        }
    }

    // "SEQUENCIA=SEQ_SAGRES" of the journal rows, in row order.
    std::string numeros(int linhas = -1) {
        return a
            .coluna(QStringLiteral("SELECT SEQUENCIA || '=' || COALESCE(SEQ_SAGRES, '-') FROM "
                                   "CONDIA_TCE ORDER BY SEQUENCIA"))
            .mid(0, linhas)
            .join(u' ')
            .toStdString();
    }

    // The journal as its entries now stand, each entry its class, instant, event and key:
    // "entries with more than one number, numbers in more than one entry, rows without one".
    std::string inteireza() {
        const QString entradas = QStringLiteral(
            "(SELECT DISTINCT IIF(IE < 4, 1, IIF(IE < 32, 2, 3)) AS TIPO, DATAE, EVENTO, CHAVE, "
            "SEQ_SAGRES FROM CONDIA_TCE WHERE SEQ_SAGRES IS NOT NULL)");
        return L(a.coluna(
            QStringLiteral(
                "SELECT (SELECT COUNT(*) FROM (SELECT 1 AS X FROM %1 GROUP BY TIPO, DATAE, "
                "EVENTO, CHAVE HAVING COUNT(*) > 1)) || ' ' || (SELECT COUNT(*) FROM "
                "(SELECT 1 AS X FROM %1 GROUP BY SEQ_SAGRES HAVING COUNT(*) > 1)) || ' ' || "
                "(SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQ_SAGRES IS NULL) FROM "
                "RDB$DATABASE")
                .arg(entradas)));
    }

    teste::AmbienteDm a{false};
    GravacaoNumeros forma = kGravacaoNumeros;
};

// Every way of writing the numbers back gives the same journal: the tests of what reaches the
// database run with each.
class MovimentoContabilFormas : public MovimentoContabil,
                                public ::testing::WithParamInterface<GravacaoNumeros> {
  protected:
    void SetUp() override {
        forma = GetParam();
        MovimentoContabil::SetUp();
    }
};

// Small batches, each closed where an entry ends.
TEST_P(MovimentoContabilFormas,
       NumbersEachEntryOnceInClassDateEventKeyOrderAndWritesTheEntityRows) {
    ASSERT_TRUE(gera("03", "1"));

    EXPECT_EQ(numeros(), "1=3 2=3 3=2 4=2 5=7 6=1 7=4 8=- 9=5 10=6 11=5 12=- 13=-");
    const QString cab = QStringLiteral("01612345000169|3|2013|");
    EXPECT_EQ(L(a.registros("MovimentoContabil")),
              L({
                  // outside the chart: no number, written as the formatter gives an empty one
                  cab + "0000000000008|0|999|D|2013-05-21|9.00|Historico 8",
                  cab + "0000000000006|0000000000001|111|D|2013-06-30|5.00|Historico 6",
                  cab + "0000000000003|0000000000002|111|D|2013-05-10|50.00|Historico 3",
                  cab + "0000000000004|0000000000002|211|C|2013-05-10|50.00|Historico 4",
                  cab + "0000000000001|0000000000003|521|D|2013-05-10|100.00|Historico 1",
                  cab + "0000000000002|0000000000003|711|C|2013-05-10|100.00|Historico 2",
                  cab + "0000000000009|0000000000005|111|D|2013-05-22|20.00|Historico 9",
                  cab + "0000000000009|0000000000005|111|C|2013-05-22|20.00|Historico 9",
              }));
    EXPECT_TRUE(a.problemas().isEmpty()) << teste::AmbienteDm::linhas(a.problemas());
    ASSERT_EQ(a.visao.linhas.size(), 1u);
    EXPECT_EQ(a.visao.linhas[0].arquivo, QStringLiteral("MovimentoContabil.xml"));
    EXPECT_FALSE(a.arquivo(QStringLiteral("MovimentoContabil.xml")).isEmpty());

    // Run again: every row of the period takes a new, higher number.
    ASSERT_TRUE(gera("03", "0"));
    EXPECT_EQ(numeros(), "1=10 2=10 3=9 4=9 5=14 6=8 7=11 8=- 9=12 10=13 11=5 12=- 13=-");
    // Entity 0 writes every entity's rows.
    EXPECT_EQ(a.registros("MovimentoContabil").size(), 9);
}

TEST_P(MovimentoContabilFormas,
       SeventhRemittanceKeepsEarlierNumbersAndNumbersClosingEntriesAfterThem) {
    a.sql({QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 40 WHERE SEQUENCIA IN (1, 2)"),
           QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 41 WHERE SEQUENCIA = 13"),
           QStringLiteral("ALTER SEQUENCE GEN_CONPLA_SAGRES_ID RESTART WITH 41"),
           linhaDiario(14, 1, "2013-12-31", 34, "ENCERRA", "R", "211", "0", "3")});
    ASSERT_TRUE(gera("07", "1"));

    EXPECT_EQ(numeros(),
              "1=40 2=40 3=43 4=43 5=47 6=42 7=44 8=77 9=45 10=46 11=5 12=48 13=49 14=50");
    // The year's rows of kinds up to 34; the closing entries last.
    QStringList numerosNoArquivo;
    for (const QString& r : a.registros("MovimentoContabil")) {
        numerosNoArquivo << r.section(u'|', 3, 4);
    }
    EXPECT_EQ(L(numerosNoArquivo), L({"0000000000011|0000000000005", "0000000000001|0000000000040",
                                      "0000000000002|0000000000040", "0000000000006|0000000000042",
                                      "0000000000003|0000000000043", "0000000000004|0000000000043",
                                      "0000000000007|0000000000044", "0000000000009|0000000000045",
                                      "0000000000009|0000000000045", "0000000000012|0000000000048",
                                      "0000000000013|0000000000049", "0000000000014|0000000000050",
                                      "0000000000008|0000000000077"}));
}

TEST_F(MovimentoContabil, RenumbersUnderALiftedLockAndRestoresItAlsoAfterAnError) {
    // The schema's trigger refuses changes to journal rows up to the lock date.
    a.sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-12-31'"));
    ASSERT_TRUE(gera("03", "1"));
    EXPECT_EQ(numeros(4), "1=3 2=3 3=2 4=2");
    EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))), "31/12/2013");

    a.sql(QStringLiteral("DROP SEQUENCE GEN_CONPLA_SAGRES_ID"));
    EXPECT_THROW(gera("03", "1"), ErroBanco);
    EXPECT_FALSE(a.dm.Conexao.emTransacao());
    EXPECT_FALSE(a.existe(QStringLiteral("MovimentoContabil.xml")));
    EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))), "31/12/2013");
}

// A number the database refuses ends the renumbering as an error: its batch rolled back, the
// lock date restored, no file. The batches before it keep their numbers.
TEST_P(MovimentoContabilFormas, ARefusedNumberEndsTheRenumberingWithItsBatchRolledBack) {
    a.sql({QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-12-31'"),
           QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"),
           QStringLiteral("CREATE TRIGGER T_RECUSA FOR CONDIA_TCE BEFORE UPDATE AS BEGIN "
                          "IF (NEW.SEQUENCIA = 5 AND NEW.SEQ_SAGRES IS NOT NULL) THEN "
                          "EXCEPTION E_RECUSA; END")});
    // Batches of two rows or more, whole entries in the order their rows lie: (1, 2) and (3, 4)
    // are written with their numbers, (5, 6) is refused.
    try {
        gera("03", "1");
        FAIL() << "the refused number did not end the renumbering";
    } catch (const std::exception& erro) {
        EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(QStringLiteral("recusado")))
            << erro.what();
    }
    EXPECT_EQ(numeros(7), "1=3 2=3 3=2 4=2 5=- 6=- 7=-");
    EXPECT_FALSE(a.dm.Conexao.emTransacao());
    EXPECT_FALSE(a.existe(QStringLiteral("MovimentoContabil.xml")));
    EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))), "31/12/2013");
}

// Two runs on one database: while another connection renumbers (the journal's lock lifted, the
// journal held), a second renumbering stops at once with a clear message and changes nothing;
// once the journal is free, the renumbering runs.
TEST_F(MovimentoContabil, ASecondRunOnTheSameDatabaseStopsAtOnceAndChangesNothing) {
    const std::string antes = numeros();
    const QStringList gerador =
        a.coluna(QStringLiteral("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE"));

    TDM outra;
    outra.conecta();
    {
        // A run marks its connection (see ReservaGeracao).
        Comando marca(outra.conexaoAberta(),
                      QStringLiteral("SELECT RDB$SET_CONTEXT(?, ?, ?) FROM RDB$DATABASE"));
        marca.defineTodos({Value("USER_SESSION"), Value("TCETO_GERACAO"), Value("G")});
        Cursor cursor = marca.abre();
        ASSERT_TRUE(cursor.proximo());
    }
    Transacao outraRun = outra.conexaoAberta().iniciaTransacao();
    {
        Comando posse(outra.conexaoAberta(), QStringLiteral("SELECT EMPRESA FROM CADCLI WITH LOCK"),
                      &outraRun);
        Cursor cursor = posse.abre(&outraRun);
        while (cursor.proximo()) {
        }
    }
    esperaOutraGeracao();
    // At once: another run's hold is not waited for as another user's change is.
    EXPECT_EQ(std::find(a.visao.aguardes.begin(), a.visao.aguardes.end(), kAguardeNumeracao),
              a.visao.aguardes.end());
    EXPECT_EQ(numeros(), antes);
    EXPECT_EQ(a.coluna(QStringLiteral("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM RDB$DATABASE")),
              gerador);
    EXPECT_FALSE(a.existe(QStringLiteral("MovimentoContabil.xml")));

    outraRun.rollback();
    ASSERT_TRUE(gera("03", "1"));
    EXPECT_EQ(numeros(4), "1=3 2=3 3=2 4=2");
}

// While the entries are numbered, another connection finds the journal held whenever the window
// handles its events; and each batch's transaction sees the engine free to clean up row versions
// of the batches before it: no transaction begun before them is kept open through the
// renumbering (one would leave every old version to the first read after it).
TEST_F(MovimentoContabil, TheJournalStaysHeldWithoutKeepingOldRowVersionsAlive) {
    a.sql({QStringLiteral("CREATE TABLE LOTE_VISTO (TRANSACAO BIGINT, MAIS_ANTIGA BIGINT)"),
           QStringLiteral("CREATE TRIGGER T_LOTE FOR CONDIA_TCE AFTER UPDATE AS BEGIN "
                          "IF (NEW.SEQ_SAGRES IS NOT NULL) THEN "
                          "INSERT INTO LOTE_VISTO SELECT CURRENT_TRANSACTION, MON$OLDEST_SNAPSHOT "
                          "FROM MON$DATABASE; END")});
    TDM outra;
    outra.conecta();
    int turnos = 0;
    int recusas = 0;
    a.visao.aoProcessarEventos = [&] {
        // The numbering's own wait window shows its progress.
        if (!a.visao.aguardeAberto || !a.visao.aguardes.back().endsWith(u']')) {
            return;
        }
        ++turnos;
        Transacao segunda = outra.conexaoAberta().iniciaTransacaoSemEspera();
        try {
            Comando trava(outra.conexaoAberta(),
                          QStringLiteral("SELECT EMPRESA FROM CADCLI WITH LOCK"), &segunda);
            Cursor cursor = trava.abre(&segunda);
            while (cursor.proximo()) {
            }
        } catch (const ErroBanco& erro) {
            recusas += erro.conflitoDeTrava() ? 1 : 0;
        }
        segunda.rollback();
    };
    ASSERT_TRUE(gera("03", "1"));
    EXPECT_EQ(numeros(7), "1=3 2=3 3=2 4=2 5=7 6=1 7=4");
    EXPECT_GT(turnos, 0);
    EXPECT_EQ(recusas, turnos);
    // Five batches of whole entries, in the order their rows lie: (1, 2), (3, 4), (5, 6),
    // (7, 9), (10); the last one sees the first one's transaction as cleanable.
    EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT COUNT(DISTINCT TRANSACAO) FROM LOTE_VISTO"))), "5");
    EXPECT_EQ(
        L(a.coluna(QStringLiteral("SELECT IIF(MAX(MAIS_ANTIGA) > MIN(TRANSACAO), 'livre', 'presa') "
                                  "FROM LOTE_VISTO"))),
        "livre");
}

// A number taken from the sequence by anyone else while this run holds the journal (another run
// that got in between two batches) stops the renumbering before its next batch: the batches
// written keep their numbers, the lock date comes back, no file. The hold's renewal sees it also
// when the next batch takes no number of its own (an entry that already has one).
TEST_F(MovimentoContabil, NumbersTakenByAnotherRunMeanwhileStopTheRenumbering) {
    const struct {
        const char* nome;
        const char* bim;
        QStringList diario;
        int linhaDoOutro;
        const char* depois;
    } casos[] = {
        // Batches of two or more in the order the rows lie: (1, 2) is written, then the sequence
        // has moved.
        {"the next batch takes a number", "03", {}, 1, "1=3 2=3 3=- 4=- 5=- 6=- 7=-"},
        // (31, 32) is written; the next batch is row 34, whose entry has number 60 in row 33.
        {"the next batch takes none",
         "07",
         {QStringLiteral("DELETE FROM CONDIA_TCE"),
          linhaDiario(31, 1, "2013-05-10", 10, "EMP", "K1", "521", "1", "0"),
          linhaDiario(32, 1, "2013-05-10", 10, "EMP", "K1", "711", "0", "1"),
          linhaDiario(33, 1, "2013-05-11", 10, "EMP", "K2", "521", "1", "0", "60"),
          linhaDiario(34, 1, "2013-05-11", 10, "EMP", "K2", "711", "0", "1")},
         32,
         "31=9 32=9 33=60 34=-"},
    };
    a.sql({QStringLiteral("CREATE TABLE OUTRA_LINHA (SEQUENCIA BIGINT)"),
           QStringLiteral("CREATE TRIGGER T_OUTRA FOR CONDIA_TCE AFTER UPDATE AS "
                          "DECLARE N BIGINT; BEGIN "
                          "IF (NEW.SEQ_SAGRES IS NOT NULL AND "
                          "EXISTS (SELECT 1 FROM OUTRA_LINHA O WHERE O.SEQUENCIA = NEW.SEQUENCIA)) "
                          "THEN N = GEN_ID(GEN_CONPLA_SAGRES_ID, 1); END")});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        a.sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL"));
        a.sql(c.diario);
        a.sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-12-31'"));
        a.sql(QStringLiteral("DELETE FROM OUTRA_LINHA"));
        a.sql(QStringLiteral("INSERT INTO OUTRA_LINHA VALUES (%1)").arg(c.linhaDoOutro));
        a.periodo(c.bim, "1");
        try {
            GerMovimentoContabil(a.dm, 2, forma).executa(a.fw);
            ADD_FAILURE() << "the renumbering ran beside another";
        } catch (const ErroBanco& erro) {
            EXPECT_EQ(erro.texto(),
                      QStringLiteral("Outra geração está em andamento nesta base de dados."));
        }
        EXPECT_EQ(numeros(c.diario.isEmpty() ? 7 : -1), c.depois);
        EXPECT_FALSE(a.dm.Conexao.emTransacao());
        EXPECT_FALSE(a.existe(QStringLiteral("MovimentoContabil.xml")));
        EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))), "31/12/2013");
    }
}

// Another run takes a number between the hold that found the sequence where this run left it and
// the reservation of the period's numbers: the reservation is not this run's alone, and the
// numbering stops before its first batch is written, the journal as it was.
TEST_F(MovimentoContabil, ANumberTakenJustBeforeTheReservationStopsTheRenumbering) {
    const std::string antes = numeros();
    std::optional<test::LinhaPresa> outraGeracao;
    observaComandos([&](const ExecucaoComando& c) {
        if (!outraGeracao && c.sql.contains(u"GEN_ID(GEN_CONPLA_SAGRES_ID, CAST(")) {
            outraGeracao.emplace(a.dm.Conexao.clienteCompartilhado(), a.dm.config().parametros(),
                                 QStringLiteral("EXECUTE BLOCK AS DECLARE N BIGINT; BEGIN "
                                                "N = GEN_ID(GEN_CONPLA_SAGRES_ID, 1); END"));
        }
    });
    try {
        gera("03", "1");
        ADD_FAILURE() << "the renumbering took numbers beside another run";
    } catch (const ErroBanco& erro) {
        EXPECT_EQ(erro.texto(),
                  QStringLiteral("Outra geração está em andamento nesta base de dados."));
    }
    observaComandos({});
    outraGeracao.reset();
    EXPECT_EQ(numeros(), antes);
    EXPECT_FALSE(a.dm.Conexao.emTransacao());
}

// The database orders 'EMP' and 'EMP  ' as one value, so the rows of one entry come mixed: by
// system first, then whatever the storage gives. One entry, one number, whatever blanks trail,
// whichever way the numbers are written.
TEST_P(MovimentoContabilFormas, KeysThatDifferOnlyByTrailingBlanksAreOneEntry) {
    a.sql({QStringLiteral("DELETE FROM CONDIA_TCE"),
           linhaDiario(21, 1, "2013-05-10", 10, "EMPENHO ", "K ", "521", "1", "0"),
           linhaDiario(22, 1, "2013-05-10", 10, "EMPENHO", "K", "111", "1", "0"),
           linhaDiario(23, 1, "2013-05-10", 10, "EMPENHO  ", "K", "711", "0", "1"),
           linhaDiario(24, 2, "2013-05-10", 10, "EMPENHO", "K  ", "211", "0", "1"),
           linhaDiario(25, 1, "2013-05-10", 10, "EMPENHO", "K", "521", "0", "1"),
           linhaDiario(26, 1, "2013-05-10", 10, "EMPENHO", " K", "521", "0", "1")});
    ASSERT_TRUE(gera("03", "0", 2));
    // A leading blank is part of the value (and orders first).
    EXPECT_EQ(numeros(), "21=2 22=2 23=2 24=2 25=2 26=1");
}

// The renumbering's steps show their wait windows, in the order the window shows them.
TEST_F(MovimentoContabil, RenumberingShowsItsWaitWindowsInOrder) {
    ASSERT_TRUE(gera("03", "1"));
    EXPECT_EQ(
        L(QStringList(a.visao.aguardes.begin(), a.visao.aguardes.end())),
        L({"Aguarde Preparando Movimento...", "Aguarde Salvando Registros... [9]",
           "Aguarde Salvando Registros...", "Aguarde Pode Demorar!", "Aguarde Pode Demorar!"}));
    EXPECT_FALSE(a.visao.aguardeAberto);
}

// A Cancel while the entries are numbered stops the numbering once the batch in hand is written:
// the batches written keep their numbers, each entry whole, the rest of the period has none,
// nothing is counted for the run (which then leaves the lock where it was), no file is written;
// the lock date lifted comes back. The next run numbers the period.
TEST_P(MovimentoContabilFormas, ACancelDuringTheNumberingStopsItAfterTheBatchInHand) {
    a.sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-12-31 10:00'"));
    a.visao.aoProcessarEventos = [this] {
        if (a.visao.aguardeAberto && a.visao.aguardes.back().endsWith(u']')) {
            a.fw.contexto().cancelado = true;
        }
    };
    EXPECT_FALSE(gera("03", "1"));
    a.visao.aoProcessarEventos = {};
    // Batches of two rows or more, whole entries in the order their rows lie: (1, 2) was the
    // first, with the number the numbering's order gives it.
    EXPECT_EQ(numeros(), "1=3 2=3 3=- 4=- 5=- 6=- 7=- 8=- 9=- 10=- 11=5 12=- 13=-");
    EXPECT_FALSE(a.contexto.semNumeroNoDiario);
    EXPECT_EQ(L(QStringList(a.visao.aguardes.begin(), a.visao.aguardes.end())),
              L({"Aguarde Preparando Movimento...", "Aguarde Salvando Registros... [9]"}));
    EXPECT_FALSE(a.existe(QStringLiteral("MovimentoContabil.xml")));
    EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))), "31/12/2013 10:00:00");
    EXPECT_FALSE(travaAnotada());
    EXPECT_FALSE(a.dm.Conexao.emTransacao());
    EXPECT_FALSE(a.visao.aguardeAberto);

    // The numbers the first run took for the entries it left unwritten stay unused.
    a.fw.contexto().cancelado = false;
    ASSERT_TRUE(gera("03", "1"));
    EXPECT_EQ(numeros(), "1=10 2=10 3=9 4=9 5=14 6=8 7=11 8=- 9=12 10=13 11=5 12=- 13=-");
    EXPECT_EQ(a.contexto.semNumeroNoDiario, 0);
}

// A cancel seen once the rows to number are read, too late to interrupt their read, stops the
// numbering before its first batch: the clearing is undone, the lock comes back and nothing is
// counted for the run; the next run numbers the period as if none had come before.
TEST_P(MovimentoContabilFormas, ACancelBeforeTheFirstBatchLeavesTheJournalAsItWas) {
    a.sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-12-31'"));
    const std::string antes = numeros();
    observaComandos([this](const ExecucaoComando& c) {
        if (c.sql.startsWith(QLatin1String("SELECT A.SEQUENCIA,"))) {
            a.fw.contexto().cancelado = true;
        }
    });
    const bool gerou = gera("03", "1");
    observaComandos({});
    EXPECT_FALSE(gerou);
    EXPECT_EQ(numeros(), antes);
    EXPECT_FALSE(a.contexto.semNumeroNoDiario);
    EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))), "31/12/2013");
    EXPECT_FALSE(a.dm.Conexao.emTransacao());
    EXPECT_FALSE(a.existe(QStringLiteral("MovimentoContabil.xml")));
    EXPECT_EQ(L(QStringList(a.visao.aguardes.begin(), a.visao.aguardes.end())),
              L({"Aguarde Preparando Movimento..."}));
    EXPECT_FALSE(a.visao.aguardeAberto);

    a.fw.contexto().cancelado = false;
    ASSERT_TRUE(gera("03", "1"));
    EXPECT_EQ(numeros(), "1=3 2=3 3=2 4=2 5=7 6=1 7=4 8=- 9=5 10=6 11=5 12=- 13=-");
}

// Entries that cross the batch size, in a 7th remittance whose numbering stops after its first
// batch: by a refused write in the next batch, or by a Cancel. The first batch ends where the
// entry across the batch size ends, so the stop leaves no entry numbered in part; and the next
// run leaves one number per entry and no row without one.
TEST_P(MovimentoContabilFormas, AStoppedNumberingLeavesOneNumberPerEntryAfterTheNextRun) {
    // Entry, how many numbers it has, how many rows without one.
    const auto entradas = [this] {
        return L(a.coluna(
            QStringLiteral("SELECT CHAVE || ' ' || COUNT(DISTINCT SEQ_SAGRES) || ' ' || "
                           "(COUNT(*) - COUNT(SEQ_SAGRES)) FROM CONDIA_TCE GROUP BY CHAVE")));
    };
    const struct {
        const char* nome;
        std::function<void()> prepara;
        std::function<void()> depois;
        const char* erro;  // what the stopped run fails with; none: it ends
        const char* parada;
    } casos[] = {
        {"a refused write after the first batch",
         [this] {
             // The first transaction that writes a number is noted; a write of any other is
             // refused.
             a.sql({QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado'"),
                    QStringLiteral("CREATE SEQUENCE PRIMEIRO_LOTE"),
                    QStringLiteral(
                        "CREATE TRIGGER T_RECUSA FOR CONDIA_TCE BEFORE UPDATE AS "
                        "DECLARE N BIGINT; BEGIN IF (NEW.SEQ_SAGRES IS NOT NULL) THEN BEGIN "
                        "IF (GEN_ID(PRIMEIRO_LOTE, 0) = 0) THEN "
                        "N = GEN_ID(PRIMEIRO_LOTE, CURRENT_TRANSACTION); "
                        "IF (GEN_ID(PRIMEIRO_LOTE, 0) <> CURRENT_TRANSACTION) THEN "
                        "EXCEPTION E_RECUSA; END END")});
         },
         [this] {
             a.sql({QStringLiteral("DROP TRIGGER T_RECUSA"),
                    QStringLiteral("DROP SEQUENCE PRIMEIRO_LOTE")});
         },
         "recusado", "A 1 0\nB 1 0\nC 0 10"},
        {"a cancel after the first batch",
         [this] {
             a.visao.aoProcessarEventos = [this] {
                 if (a.visao.aguardeAberto && a.visao.aguardes.back().endsWith(u']')) {
                     a.fw.contexto().cancelado = true;
                 }
             };
         },
         [this] {
             a.visao.aoProcessarEventos = {};
             a.fw.contexto().cancelado = false;
         },
         nullptr, "A 1 0\nB 1 0\nC 0 10"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Entry A of 1000 rows, B of 3500 and C of 10: the first batch mark falls inside B, which
        // goes whole into the first batch, larger than one block of the engine's form.
        a.sql({QStringLiteral("DELETE FROM CONDIA_TCE"),
               QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 4510) DO BEGIN "
                   "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, "
                   "DEBIT, CREDI) VALUES (1000 + :I, 1, '2013-05-15', 10, 'EMP', "
                   "IIF(:I < 1000, 'A', IIF(:I < 4500, 'B', 'C')), IIF(BIN_AND(:I, 1) = 0, "
                   "'521', '711'), 1, 1); I = I + 1; END END")});
        c.prepara();
        a.periodo("07", "1");
        try {
            EXPECT_FALSE(GerMovimentoContabil(a.dm, kLoteRenumeracao, forma).executa(a.fw));
            EXPECT_EQ(c.erro, nullptr) << "the stopped run ended";
        } catch (const std::exception& erro) {
            ASSERT_NE(c.erro, nullptr) << erro.what();
            EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(QString::fromLatin1(c.erro)))
                << erro.what();
        }
        c.depois();
        EXPECT_EQ(entradas(), c.parada);
        ASSERT_TRUE(gera("07", "1", kLoteRenumeracao));
        EXPECT_EQ(entradas(), "A 1 0\nB 1 0\nC 1 0");
        EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT COUNT(DISTINCT SEQ_SAGRES) FROM CONDIA_TCE"))),
                  "3");
    }
}

// A journal that an earlier stop left split, some rows of an entry numbered and the rest not: the
// rest takes the entry's number, the keys compared as the database compares them (trailing
// blanks ignored, an absent key or event matching an absent one, two kinds of one class alike), and
// the sequence gives no number for it.
TEST_P(MovimentoContabilFormas, AnEntryNumberedInPartKeepsItsNumberForTheRest) {
    a.sql({QStringLiteral("DELETE FROM CONDIA_TCE"),
           linhaDiario(41, 1, "2013-05-10", 10, "EMP", "K1", "521", "1", "0", "648"),
           linhaDiario(42, 1, "2013-05-10", 10, "EMP  ", "K1", "711", "0", "1"),
           linhaDiario(43, 2, "2013-05-10", 10, "EMP", "K1 ", "111", "1", "0"),
           linhaDiario(44, 1, "2013-05-10", 10, "EMP", "K2", "111", "1", "0"),
           linhaDiario(45, 1, "2013-05-10", 10, "EMP", "K2", "211", "0", "1"),
           linhaDiario(46, 1, "2013-05-10", 11, "EMP", nullptr, "521", "1", "0", "650"),
           linhaDiario(47, 1, "2013-05-10", 12, "EMP", nullptr, "711", "0", "1"),
           linhaDiario(48, 1, "2013-05-10", 10, nullptr, "K3", "521", "1", "0", "660"),
           linhaDiario(49, 1, "2013-05-10", 10, nullptr, "K3", "711", "0", "1"),
           QStringLiteral("ALTER SEQUENCE GEN_CONPLA_SAGRES_ID RESTART WITH 700")});
    ASSERT_TRUE(gera("07", "0"));
    EXPECT_EQ(numeros(), "41=648 42=648 43=648 44=701 45=701 46=650 47=650 48=660 49=660");
}

// Another user deletes rows still to be numbered, and once the engine has cleaned them up adds
// rows of its own, between two batches: the rows added were never read and are never numbered
// (the engine may give them the storage of the rows deleted), the rows missing end the run as an
// error, and the next 7th remittance numbers the journal whole.
TEST_P(MovimentoContabilFormas, RowsDeletedAndAddedByAnotherUserMeanwhileAreNeverNumbered) {
    // 100 entries of two rows, numbered in SEQUENCIA order; the last ten go in the last batch.
    a.sql({QStringLiteral("DELETE FROM CONDIA_TCE"),
           QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
                          "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, "
                          "DEBIT, CREDI) VALUES (1000 + :I, 1, '2013-05-15', 10, 'EMP', "
                          "'K' || LPAD(:I / 2, 3, '0'), IIF(BIN_AND(:I, 1) = 0, '521', '711'), 1, "
                          "1); I = I + 1; END END")});
    TDM outra;
    outra.conecta();
    const auto outroUsuario = [&](const QString& sql) {
        Comando(outra.conexaoAberta(), sql).executa();
    };
    int fronteira = 0;
    a.visao.aoProcessarEventos = [&] {
        if (!a.visao.aguardeAberto || !a.visao.aguardes.back().endsWith(u']')) {
            return;
        }
        ++fronteira;
        if (fronteira == 1) {
            outroUsuario(QStringLiteral("DELETE FROM CONDIA_TCE WHERE SEQUENCIA >= 1180"));
        } else if (fronteira == 2) {
            // Reading the table lets the engine clean up the deleted rows.
            Comando leitura(outra.conexaoAberta(),
                            QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE"));
            Cursor cursor = leitura.abre();
            while (cursor.proximo()) {
            }
            outroUsuario(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20) DO BEGIN "
                "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, "
                "CREDI) VALUES (5000 + :I, 1, '2013-12-20', 10, 'NOVA', 'N' || :I, '521', 1, 1); "
                "I = I + 1; END END"));
        }
    };
    a.periodo("07", "1");
    try {
        GerMovimentoContabil(a.dm, 20, forma).executa(a.fw);
        ADD_FAILURE() << "rows deleted meanwhile did not end the renumbering";
    } catch (const std::exception& erro) {
        EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(u"alterado por outro usuário"))
            << erro.what();
    }
    a.visao.aoProcessarEventos = {};
    ASSERT_GE(fronteira, 2);
    EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT COUNT(SEQ_SAGRES) FROM CONDIA_TCE WHERE "
                                        "SEQUENCIA >= 5000"))),
              "0");
    EXPECT_FALSE(a.existe(QStringLiteral("MovimentoContabil.xml")));

    ASSERT_TRUE(gera("07", "1", 20));
    // Entries with more than one number, rows without one, entries, numbers.
    EXPECT_EQ(L(a.coluna(QStringLiteral(
                  "SELECT SUM(IIF(N > 1, 1, 0)) || ' ' || SUM(SEM) || ' ' || COUNT(*) || ' ' || "
                  "(SELECT COUNT(DISTINCT SEQ_SAGRES) FROM CONDIA_TCE) FROM (SELECT CHAVE, "
                  "COUNT(DISTINCT SEQ_SAGRES) AS N, COUNT(*) - COUNT(SEQ_SAGRES) AS SEM FROM "
                  "CONDIA_TCE GROUP BY CHAVE)"))),
              "0 0 110 110");
}

// Another user changes rows of the 7th remittance's year while its entries are numbered, and
// commits between two batches. A row changed before its batch is written (moved a second earlier,
// given another key, deleted and added anew under its SEQUENCIA) is missed: the run stops as for
// a row deleted. One changed after its batch leaves its number in two entries: the run ends, and
// says so. Either way the lock date comes back as it was, and the next 7th remittance leaves one
// number per entry and no number in two.
TEST_P(MovimentoContabilFormas, RowsChangedByAnotherUserMeanwhileNeverLeaveANumberInTwoEntries) {
    const struct {
        const char* nome;
        int fronteira;  // the batch after which the other user commits
        QStringList mudanca;
        const char* mudadas;   // the rows changed before their batch
        const char* dividida;  // how the journal stands after a run that ends
    } casos[] = {
        {"rows still to number moved a second earlier",
         1,
         {QStringLiteral("UPDATE CONDIA_TCE SET DATAE = DATEADD(-1 SECOND TO DATAE) WHERE "
                         "SEQUENCIA >= 1100 AND MOD(SEQUENCIA, 2) = 0")},
         "SEQUENCIA >= 1100",
         nullptr},
        {"keys of rows still to number changed",
         1,
         {QStringLiteral("UPDATE CONDIA_TCE SET CHAVE = CHAVE || 'X' WHERE SEQUENCIA >= 1100 AND "
                         "MOD(SEQUENCIA, 2) = 1")},
         "SEQUENCIA >= 1100",
         nullptr},
        {"rows still to number deleted and added anew under their SEQUENCIA",
         1,
         {QStringLiteral("DELETE FROM CONDIA_TCE WHERE SEQUENCIA >= 1150"),
          QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, "
                         "DEBIT, CREDI) SELECT 1150 + R.I, 1, '2013-05-15', 10, 'EMP', 'N' || "
                         "(R.I / 2), IIF(BIN_AND(R.I, 1) = 0, '521', '711'), 1, 1 FROM (SELECT "
                         "SEQUENCIA - 1000 AS I FROM CONDIA_TCE WHERE SEQUENCIA < 1050) R")},
         "SEQUENCIA >= 1150",
         nullptr},
        {"rows still to number given another class",
         1,
         {QStringLiteral("UPDATE CONDIA_TCE SET IE = 2 WHERE SEQUENCIA >= 1100 AND "
                         "MOD(SEQUENCIA, 2) = 0")},
         "SEQUENCIA >= 1100",
         nullptr},
        {"events of rows still to number changed",
         1,
         {QStringLiteral("UPDATE CONDIA_TCE SET EVENTO = 'LIQ' WHERE SEQUENCIA >= 1100 AND "
                         "MOD(SEQUENCIA, 2) = 1")},
         "SEQUENCIA >= 1100",
         nullptr},
        // Still one entry (the entity is no part of its key), but no longer the row that was read.
        {"rows still to number moved to another entity",
         1,
         {QStringLiteral("UPDATE CONDIA_TCE SET UG = 2 WHERE SEQUENCIA >= 1100 AND "
                         "MOD(SEQUENCIA, 2) = 0")},
         "SEQUENCIA >= 1100",
         nullptr},
        // Rows 1000 and 1002 keep the numbers of entries K000 and K001 in entry K090.
        {"rows numbered already moved into an entry still to number",
         3,
         {QStringLiteral("UPDATE CONDIA_TCE SET CHAVE = 'K090' WHERE SEQUENCIA IN (1000, 1002)")},
         nullptr,
         "1 2 0"},
    };
    TDM outra;
    outra.conecta();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // 100 entries of two rows, numbered in SEQUENCIA order in batches of 20 rows.
        a.sql({QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL"),
               QStringLiteral("DELETE FROM CONDIA_TCE"),
               QStringLiteral(
                   "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
                   "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, "
                   "DEBIT, CREDI) VALUES (1000 + :I, 1, '2013-05-15', 10, 'EMP', "
                   "'K' || LPAD(:I / 2, 3, '0'), IIF(BIN_AND(:I, 1) = 0, '521', '711'), 1, "
                   "1); I = I + 1; END END"),
               QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-12-31 10:00'")});
        int fronteira = 0;
        a.visao.aoProcessarEventos = [&] {
            if (a.visao.aguardeAberto && a.visao.aguardes.back().endsWith(u']') &&
                ++fronteira == c.fronteira) {
                // Rows up to the lock date: the other user may change them while it is lifted.
                Transacao t = outra.conexaoAberta().iniciaTransacao();
                for (const QString& sql : c.mudanca) {
                    Comando(outra.conexaoAberta(), sql, &t).executa(&t);
                }
                t.commit();
            }
        };
        a.periodo("07", "1");
        try {
            const bool gerou = GerMovimentoContabil(a.dm, 20, forma).executa(a.fw);
            EXPECT_NE(c.dividida, nullptr) << "the run ended over rows changed meanwhile";
            EXPECT_TRUE(gerou);
            // The run tells of the entries it left with another entry's number.
            EXPECT_TRUE(a.problemas().join(u'\n').contains(QStringLiteral(
                "3 lançamento(s) do diário do período foram alterados por outro usuário")))
                << teste::AmbienteDm::linhas(a.problemas());
        } catch (const std::exception& erro) {
            EXPECT_EQ(c.dividida, nullptr) << erro.what();
            EXPECT_TRUE(QString::fromUtf8(erro.what()).contains(u"alterado por outro usuário"))
                << erro.what();
        }
        a.visao.aoProcessarEventos = {};
        ASSERT_GE(fronteira, c.fronteira);
        if (c.dividida) {
            EXPECT_EQ(inteireza(), c.dividida);
        } else {
            // Each batch whole or not at all: no number in two entries, none of the rows changed
            // numbered.
            EXPECT_EQ(inteireza().substr(0, 4), "0 0 ");
            EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT COUNT(SEQ_SAGRES) FROM CONDIA_TCE WHERE ") +
                                 QString::fromLatin1(c.mudadas))),
                      "0");
        }
        EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))),
                  "31/12/2013 10:00:00");
        EXPECT_FALSE(a.dm.Conexao.emTransacao());

        ASSERT_TRUE(gera("07", "1", 20));
        EXPECT_EQ(inteireza(), "0 0 0");
    }
}

// What another user's change of rows already numbered leaves, as a 7th remittance finds it: an
// entry with two numbers that no other entry has, and a number that two entries have, each entry
// with one number. Either counts, every row of such an entry numbered or not, and the 7th
// remittance numbers those entries anew, one number each.
TEST_F(MovimentoContabil, EntriesWithTwoNumbersOrSharingOneAreCountedAndNumberedAnew) {
    const struct {
        const char* nome;
        QStringList numeros;
        qint64 divididas;
    } casos[] = {
        {"an entry with two numbers of its own",
         {QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 40 WHERE SEQUENCIA = 1"),
          QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 41 WHERE SEQUENCIA = 2")},
         1},
        {"two entries with one number",
         {QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 40 WHERE SEQUENCIA IN (1, 2, 5)")},
         2},
        {"every entry its own number", {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        a.sql({QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE SEQUENCIA <> 8"),
               QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = SEQUENCIA + 100 WHERE "
                              "SEQUENCIA IN (3, 4, 6, 7, 9, 10, 11)"),
               QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = 103 WHERE SEQUENCIA = 4"),
               QStringLiteral("ALTER SEQUENCE GEN_CONPLA_SAGRES_ID RESTART WITH 200")});
        a.sql(c.numeros);
        a.periodo("07", "1");
        EXPECT_EQ(entradasDivididas(a.dm, a.contexto.periodo), c.divididas);
        ASSERT_TRUE(gera("07", "1"));
        EXPECT_EQ(inteireza(), "0 0 0");
        // The entries numbered apart keep no number of before.
        EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE WHERE SEQ_SAGRES IN "
                                            "(40, 41)"))),
                  "0");
        EXPECT_EQ(entradasDivididas(a.dm, a.contexto.periodo), 0);
    }
}

// Rows apart by less than a millisecond are two entries for the database, in a bimester as in a
// 7th remittance, where an entry numbered in part keeps its number only for its own rows.
TEST_F(MovimentoContabil, TimesApartByLessThanAMillisecondAreTwoEntries) {
    const struct {
        const char* bim;
        const char* depois;
    } casos[] = {
        {"03", "51=701 52=701 53=702 54=702 55=703 56=704 57=703"},
        {"07", "51=701 52=701 53=702 54=702 55=648 56=703 57=648"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.bim);
        a.sql({QStringLiteral("DELETE FROM CONDIA_TCE"),
               linhaDiario(51, 1, "2013-05-10 10:00:00.0001", 10, "EMP", "K1", "521", "1", "0"),
               linhaDiario(52, 1, "2013-05-10 10:00:00.0001", 10, "EMP", "K1", "711", "0", "1"),
               linhaDiario(53, 1, "2013-05-10 10:00:00.0005", 10, "EMP", "K1", "521", "1", "0"),
               linhaDiario(54, 1, "2013-05-10 10:00:00.0005", 10, "EMP", "K1", "711", "0", "1"),
               linhaDiario(55, 1, "2013-05-10 10:00:01.0001", 10, "EMP", "K2", "521", "1", "0",
                           "648"),
               linhaDiario(56, 1, "2013-05-10 10:00:01.0005", 10, "EMP", "K2", "711", "0", "1"),
               linhaDiario(57, 1, "2013-05-10 10:00:01.0001", 10, "EMP", "K2", "711", "0", "1"),
               QStringLiteral("ALTER SEQUENCE GEN_CONPLA_SAGRES_ID RESTART WITH 700")});
        ASSERT_TRUE(gera(c.bim, "0"));
        EXPECT_EQ(numeros(), c.depois);
    }
}

// A row that another user is changing stops the journal's writes after the wait every write
// has: the user reads that reason in Portuguese, and the engine's text after it.
TEST_F(MovimentoContabil, ARowHeldByAnotherUserIsTheReasonGivenForAStoppedWrite) {
    a.sql(
        QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, GRUPO) VALUES ('111110210000000000', 'P')"));
    const struct {
        const char* nome;
        const char* outroUsuario;
        std::function<void()> escreve;
        const char* acao;
    } casos[] = {
        // Row 8 has a number to clear; the clearing is rolled back with the run.
        {"the clearing", "UPDATE CONDIA_TCE SET DISCRI = 'em uso' WHERE SEQUENCIA = 8",
         [this] { gera("03", "1"); }, "O número de lançamento não pôde ser gravado no diário"},
        {"the numbering", "UPDATE CONDIA_TCE SET DISCRI = 'em uso' WHERE SEQUENCIA = 1",
         [this] { gera("03", "1"); }, "O número de lançamento não pôde ser gravado no diário"},
        {"the bank code", "UPDATE CONPLA_TCE SET GRUPO = 'O' WHERE BALCO = '111110210000000000'",
         [this] { ACERTA_ERRO(a.dm); },
         "O código da conta bancária 111110210000000000 não pôde ser corrigido para "
         "11111021000000000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const test::LinhaPresa presa(a.dm.Conexao.clienteCompartilhado(),
                                     a.dm.config().parametros(),
                                     QString::fromLatin1(c.outroUsuario));
        try {
            c.escreve();
            ADD_FAILURE() << "the write went through a row another user holds";
        } catch (const ErroBanco& erro) {
            const QString inicio =
                QString::fromUtf8(c.acao) +
                QStringLiteral(
                    ": um registro está sendo alterado por outro usuário. Tente "
                    "novamente quando ele concluir a alteração.\r\rMensagem do banco "
                    "de dados:\r");
            EXPECT_TRUE(erro.texto().startsWith(inicio)) << erro.what();
            // The engine's own text follows, as it came.
            EXPECT_GT(erro.texto().size(), inicio.size() + 10) << erro.what();
            EXPECT_TRUE(erro.conflitoDeTrava());
        }
        EXPECT_FALSE(a.dm.Conexao.emTransacao());
    }
}

// Why a numbering stops on a parameter row that another user is changing.
const QString kParametrosEmUso = QStringLiteral(
    "A numeração do diário foi interrompida: o registro de parâmetros da base de dados (CADCLI) "
    "está sendo alterado por outro usuário. Tente novamente quando ele concluir a "
    "alteração.\r\rMensagem do banco de dados:\r");
const QString kAguardeRestauro =
    QStringLiteral("Aguarde Parâmetros em uso por outro usuário: restaurando a trava do diário...");

// Another user changes the parameter row (which holds the journal lock) in the middle of a 7th
// remittance's numbering, and no other run is there: the numbering waits for the row as the lock's
// restore waits for it, in a wait window that says so, and goes on once that user saves or gives
// up the change; the journal is numbered whole and the lock comes back. A row still held at the end
// of that wait stops the numbering naming the change; the restore's wait then ends alike, the
// journal left unlocked until the program's next start, and the message says so too.
TEST_F(MovimentoContabil, AParameterRowHeldByAnotherUserDuringTheNumberingIsWaitedFor) {
    struct Restaura {
        ~Restaura() {
            defineEsperaRestauroTrava(kEsperaRestauroTrava);
            observaComandos({});
        }
    } restaura;
    enum class Fim { Salva, Desiste, Segura, Cancela };
    const struct {
        const char* nome;
        Fim fim;
    } casos[] = {
        {"saved during the wait", Fim::Salva},
        {"given up during the wait", Fim::Desiste},
        {"held to the end of the wait", Fim::Segura},
        {"cancelled during the wait, given up in the restore's", Fim::Cancela},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        a.sql({QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL, BLOQMSG = NULL"),
               QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE SEQUENCIA <> 8"),
               QStringLiteral("ALTER SEQUENCE GEN_CONPLA_SAGRES_ID RESTART WITH 100"),
               QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-12-31 10:00'")});
        // Held to its end: a wait short enough for a test.
        defineEsperaRestauroTrava(c.fim == Fim::Segura || c.fim == Fim::Cancela
                                      ? std::chrono::milliseconds(300)
                                      : kEsperaRestauroTrava);
        std::optional<test::LinhaPresa> outroUsuario;
        // The other user's change comes between two batches, once the run has let the row go
        // and before it holds it again.
        int posses = 0;
        observaComandos([&](const ExecucaoComando& comando) {
            if (comando.sql.endsWith(u"FROM CADCLI WITH LOCK") && ++posses == 2) {
                outroUsuario.emplace(a.dm.Conexao.clienteCompartilhado(),
                                     a.dm.config().parametros(),
                                     QStringLiteral("UPDATE CADCLI SET BLOQMSG = 'em uso'"));
            }
        });
        a.visao.aguardes.clear();
        a.visao.aoProcessarEventos = [&] {
            if (c.fim == Fim::Segura || !outroUsuario || !a.visao.aguardeAberto) {
                return;
            }
            if (c.fim == Fim::Cancela) {
                // The Cancel ends the numbering's wait (else the short wait runs out, with an
                // error); the row is let go only once the lock's restore waits for it.
                if (a.visao.aguardes.back() == kAguardeNumeracao) {
                    a.fw.contexto().cancelado = true;
                } else if (a.visao.aguardes.back() == kAguardeRestauro) {
                    outroUsuario.reset();
                }
                return;
            }
            if (a.visao.aguardes.back() != kAguardeNumeracao) {
                return;
            }
            if (c.fim == Fim::Salva) {
                outroUsuario->confirma();
            }
            outroUsuario.reset();
        };
        a.periodo("07", "1");
        QString erro;
        try {
            EXPECT_EQ(GerMovimentoContabil(a.dm, 2).executa(a.fw), c.fim != Fim::Cancela);
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        a.visao.aoProcessarEventos = {};
        observaComandos({});
        a.fw.contexto().cancelado = false;
        EXPECT_GE(posses, 2);
        EXPECT_NE(std::find(a.visao.aguardes.begin(), a.visao.aguardes.end(), kAguardeNumeracao),
                  a.visao.aguardes.end());
        EXPECT_FALSE(a.dm.Conexao.emTransacao());
        if (c.fim == Fim::Cancela) {
            // Stopped after its first batch: the lock back exactly, nothing else waited for.
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
            EXPECT_FALSE(outroUsuario.has_value());
            EXPECT_FALSE(travaAnotada());
            EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))),
                      "31/12/2013 10:00:00");
            EXPECT_FALSE(a.existe(QStringLiteral("MovimentoContabil.xml")));
            continue;
        }
        if (c.fim != Fim::Segura) {
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
            EXPECT_EQ(inteireza(), "0 0 0");
            EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT COALESCE(BLOQMSG, '-') FROM CADCLI"))),
                      c.fim == Fim::Salva ? "em uso" : "-");
            EXPECT_FALSE(travaAnotada());
            EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))),
                      "31/12/2013 10:00:00");
            continue;
        }
        EXPECT_TRUE(erro.startsWith(kParametrosEmUso)) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral(
            "\r\rA data de travamento do diário (31/12/2013 10:00:00) não pôde ser restaurada: o "
            "registro de parâmetros da base de dados (CADCLI) continua sendo alterado por outro "
            "usuário. O diário fica destravado até o próximo início do programa, que restaura a "
            "data.")))
            << erro.toStdString();
        outroUsuario.reset();
        EXPECT_TRUE(travaAnotada());
        EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))), "");
        // The program's next start puts it back.
        EXPECT_TRUE(restauraTravaInterrompida(a.dm).has_value());
        EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))),
                  "31/12/2013 10:00:00");
        EXPECT_FALSE(travaAnotada());
    }
}

// The parameter row held from before the numbering: the lock cannot be lifted (the data module
// tells the user) and stays where it was, so there is nothing to wait for to put it back; the
// run stops naming the change.
TEST_F(MovimentoContabil, AParameterRowHeldBeforeTheNumberingLeavesTheLockWhereItWas) {
    struct Restaura {
        ~Restaura() { defineEsperaRestauroTrava(kEsperaRestauroTrava); }
    } restaura;
    // The numbering's wait for the row, short enough for a test.
    defineEsperaRestauroTrava(std::chrono::milliseconds(300));
    a.sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-12-31 10:00'"));
    {
        const test::LinhaPresa outroUsuario(a.dm.Conexao.clienteCompartilhado(),
                                            a.dm.config().parametros(),
                                            QStringLiteral("UPDATE CADCLI SET BLOQMSG = 'em uso'"));
        try {
            gera("07", "1");
            ADD_FAILURE() << "the numbering went on under a held parameter row";
        } catch (const std::exception& erro) {
            EXPECT_TRUE(QString::fromUtf8(erro.what()).startsWith(kParametrosEmUso)) << erro.what();
        }
    }
    EXPECT_EQ(std::find(a.visao.aguardes.begin(), a.visao.aguardes.end(), kAguardeRestauro),
              a.visao.aguardes.end());
    EXPECT_FALSE(travaAnotada());
    EXPECT_EQ(L(a.coluna(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"))), "31/12/2013 10:00:00");
    EXPECT_EQ(numeros(), "1=- 2=- 3=- 4=- 5=- 6=- 7=- 8=77 9=- 10=- 11=5 12=- 13=-");
}

INSTANTIATE_TEST_SUITE_P(Formas, MovimentoContabilFormas,
                         ::testing::Values(GravacaoNumeros::Motor, GravacaoNumeros::PorLinha),
                         [](const ::testing::TestParamInfo<GravacaoNumeros>& info) {
                             return info.param == GravacaoNumeros::Motor ? "Motor" : "PorLinha";
                         });

}  // namespace

// The renumbering leaves an old version behind every row it wrote. They must be gone by the end
// of the wait windows (the engine's collector cleans them once no transaction can see them, and
// the count under "Pode Demorar!" reads every row of the file after the numbering's commits): the
// file's own query, where the window shows nothing, must not remove versions and write their
// pages again. A bimester numbered, then sent again (its rows cleared and written anew).
TEST_F(MovimentoContabil, TheRenumberingsOldRowVersionsAreGoneBeforeTheFilesQuery) {
    a.sql(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 4000) DO BEGIN "
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI, "
        "DISCRI) VALUES (100 + :I, 1 + MOD(:I / 2, 2), DATEADD(MOD(:I / 2, 61) DAY TO "
        "DATE '2013-05-01'), 10, 'EMP', 'L' || (:I / 2), IIF(MOD(:I, 2) = 0, '521', '711'), "
        "IIF(MOD(:I, 2) = 0, 10, 0), IIF(MOD(:I, 2) = 0, 0, 10), 'Histórico longo de um "
        "lançamento do diário'); I = I + 1; END END"));
    // Row versions removed in the database so far, by any attachment or the engine's collector.
    const auto limpeza = [this] {
        const QStringList v = a.coluna(
            QStringLiteral("SELECT R.MON$RECORD_PURGES + R.MON$RECORD_EXPUNGES FROM MON$DATABASE D "
                           "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = D.MON$STAT_ID"));
        return v.value(0).toLongLong();
    };
    for (int vez = 0; vez < 2; ++vez) {
        a.periodo("03", "1");
        GerMovimentoContabil gerador(a.dm, 500, forma);
        const auto antes = limpeza();
        gerador.inicia(a.fw);
        ASSERT_FALSE(a.visao.aguardeAberto);
        const auto renumerado = limpeza();

        const ConsultaGerador q = gerador.consultas(a.contexto).at(0);
        const ConsultaGerador doArquivo = consultaDaEntidade(q.sql, q.parametros, "1");
        Comando consulta(a.dm.conexaoAberta(), doArquivo.sql);
        consulta.defineTodos(doArquivo.parametros);
        Cursor cursor = consulta.abre();
        int linhas = 0;
        while (cursor.proximo()) {
            ++linhas;
        }
        cursor.fecha();
        EXPECT_GT(linhas, 2000);
        const auto lido = limpeza();
        if (vez == 1) {
            EXPECT_GT(renumerado - antes, 2000) << "no old version was left";
        }
        EXPECT_EQ(lido - renumerado, 0) << "old versions removed in the file's query";
    }
}
