/*
 * Statements run while an observer is installed are written as lines to an in-memory buffer by
 * `gravaConsulta`, then read back with `leConsulta` and one read is replayed. The observer is set
 * by `observaComandos` and removed by passing it an empty function, so only statements between
 * those two calls are recorded. The record must keep each statement's SQL, its read flag and its
 * parameters with their kinds.
 */
#include <gtest/gtest.h>

#include <QBuffer>

#include "BancoTemporario.h"
#include "RegistroConsultas.h"
#include "db/Comando.h"

using namespace tceto;
using tceto::teste::BancoTemporario;

namespace {

// The benchmark records a run's statements and replays its reads: the observer must see every
// statement with the values it ran with, tell reads from changes, and the record must give the
// same values back, of the same kinds.
TEST(ObservadorComandos, RecordedStatementsReplayWithTheirValuesAndKinds) {
    auto& banco = BancoTemporario::instancia();
    banco.executa(
        "RECREATE TABLE OBSERVADA (ID INTEGER NOT NULL PRIMARY KEY, TEXTO VARCHAR(40), "
        "VALOR NUMERIC(15,2), GRANDE BIGINT, DIA DATE, MOMENTO TIMESTAMP)");
    auto conexao = banco.conecta();
    const std::vector<Value> valores = {
        Value(qint32(1)),
        Value(QStringLiteral("ação \"aspas\"\nlinha")),
        Value(Decimal::fromScaled(-12345, 2)),
        Value(qint64(9000000000)),
        Value(QDate(2013, 2, 28)),
        Value(QDate(2013, 12, 31), QTime(23, 59, 58, 125)),
    };

    // Prepared before anyone observes: its kind must still be known when it runs observed.
    Comando trava(*conexao, "SELECT ID FROM OBSERVADA WITH LOCK");
    QBuffer registro;
    registro.open(QIODevice::ReadWrite);
    std::vector<bool> leituras;
    // Each observed execution appends its read flag and one record line; the two stay in step, one
    // per statement.
    observaComandos([&](const ExecucaoComando& c) {
        leituras.push_back(c.leitura);
        bench::gravaConsulta(
            registro, {QStringLiteral("Arquivo.xml"), 1.5, false, c.leitura, c.sql, c.parametros});
    });
    Comando ins(*conexao,
                "INSERT INTO OBSERVADA (ID, TEXTO, VALOR, GRANDE, DIA, MOMENTO) "
                "VALUES (?, ?, ?, ?, ?, ?)");
    ins.defineTodos(valores);
    ins.executa();
    Comando sel(*conexao,
                "SELECT COUNT(*) FROM OBSERVADA WHERE ID = ? AND TEXTO = ? AND VALOR = ? AND "
                "GRANDE = ? AND DIA = ? AND MOMENTO = ? AND ? IS NULL");
    // The select has seven placeholders and only six values, so the seventh runs unbound and is
    // recorded as a null parameter.
    sel.defineTodos(valores);
    sel.abre().fecha();
    trava.abre().fecha();
    Comando numero(*conexao, "SELECT GEN_ID(RDB$BACKUP_HISTORY, 0) FROM RDB$DATABASE");
    numero.abre().fecha();
    // The empty function stops observation, so the next statement leaves no record and exactly
    // four entries remain.
    observaComandos({});
    Comando(*conexao, "SELECT 1 FROM RDB$DATABASE").abre().fecha();
    // Expected order: insert is a change, select a read, the locking select and the generator call
    // both count as changes.
    EXPECT_EQ(leituras, (std::vector<bool>{false, true, false, false}));

    // Writing left the position at the end, so reading must start from zero.
    registro.seek(0);
    std::vector<bench::ConsultaRegistrada> lidas;
    while (!registro.atEnd()) {
        std::optional<bench::ConsultaRegistrada> c = bench::leConsulta(registro.readLine());
        ASSERT_TRUE(c);
        lidas.push_back(std::move(*c));
    }
    ASSERT_EQ(lidas.size(), 4u);
    EXPECT_EQ(lidas[0].trecho, QStringLiteral("Arquivo.xml"));
    EXPECT_EQ(lidas[0].ms, 1.5);
    EXPECT_EQ(lidas[0].sql, ins.sql());
    EXPECT_FALSE(lidas[0].leitura);
    ASSERT_EQ(lidas[1].parametros.size(), valores.size() + 1);
    for (size_t i = 0; i < valores.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lidas[1].parametros[i].kind(), valores[i].kind());
        EXPECT_EQ(lidas[1].parametros[i], valores[i]);
    }
    EXPECT_TRUE(lidas[1].parametros.back().isNull());

    // Replaying the recorded read with its decoded parameters must find the inserted row.
    Comando replay(*conexao, lidas[1].sql);
    replay.defineTodos(lidas[1].parametros);
    Cursor c = replay.abre();
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c.inteiro(0), 1) << "the replayed read finds the row the values describe";

    EXPECT_FALSE(bench::leConsulta("não é um registro"));
}

}  // namespace
