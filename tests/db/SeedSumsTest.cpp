#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "support/TestDatabase.h"

using namespace tceto;

// The sums that the court files and the checks before a run take from the seeded database: they
// only come out right when the seed's execution, revenue and journal agree with each other. The
// checks look at the three entities of the base seed; extensions add entities of their own.
namespace {

class SeedSums : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { banco = new QString(test::criaBancoTeste(true)); }
    static void TearDownTestSuite() {
        delete banco;
        banco = nullptr;
    }

    // The single value that a query returns.
    static QString valor(const QString& sql) {
        const QStringList linhas = test::consultaIsql(*banco, sql + QLatin1Char(';'));
        return linhas.size() == 1 ? linhas.first() : linhas.join(QLatin1Char('\n'));
    }

    static QString* banco;
};

QString* SeedSums::banco = nullptr;

TEST_F(SeedSums, SingleRowTablesHoldOneRowAndThePlanOneLawOfEachKind) {
    // The generators read these through single-row subqueries.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CADCLI")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PARAMORC")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PPA_CADASTRO WHERE MODULO = 'PPA'")),
              QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM PPA_CADASTRO WHERE MODULO = 'LDO'")),
              QStringLiteral("1"));
}

TEST_F(SeedSums, EveryJournalEntryBalancesAndSoDoesEachEntity) {
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT UG FROM CONDIA_TCE WHERE UG IN (1, 2, 3) "
                  "GROUP BY UG, DATAE, EVENTO, CHAVE HAVING SUM(DEBIT) <> SUM(CREDI))")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM (SELECT UG FROM CONDIA_TCE WHERE UG IN "
                                   "(1, 2, 3) GROUP BY UG HAVING SUM(DEBIT) <> SUM(CREDI))")),
              QStringLiteral("0"));

    // Each entity has opening balances, ordinary entries and both kinds of closing entry, and the
    // closings leave no balance in the budget, income or expense accounts.
    for (const char* ie : {"IE <= 1", "IE BETWEEN 4 AND 30", "IE = 33", "IE = 34"}) {
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT UG) FROM CONDIA_TCE WHERE UG IN "
                                       "(1, 2, 3) AND ") +
                        QString::fromLatin1(ie)),
                  QStringLiteral("3"))
            << ie;
    }
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT COUNT(*) FROM (SELECT UG FROM CONDIA_TCE WHERE UG IN (1, 2, 3) AND "
                  "(BALCO STARTING '52' OR BALCO STARTING '62' OR BALCO STARTING '3' OR BALCO "
                  "STARTING '4') GROUP BY UG, BALCO HAVING SUM(DEBIT) <> SUM(CREDI))")),
              QStringLiteral("0"));
}

TEST_F(SeedSums, CommitmentsNetOfAnnulmentsMatchTheJournalsUsedCredit) {
    // Budget commitments less annulments and returns; reservations and whatever refers to them
    // are left out, as the commitment and expense balance files leave them out.
    const struct {
        int empresa;
        const char* liquido;
    } casos[] = {{1, "5084200.00"}, {2, "913330.00"}, {3, "861500.00"}};
    for (const auto& c : casos) {
        const QString empresa = QString::number(c.empresa);
        EXPECT_EQ(valor(QStringLiteral(
                            "SELECT SUM(P.VADEM) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA "
                            "WHERE D.EXTRA = 'N' AND D.EMPRESA = %1 AND P.TPEM <> 'RD' AND NOT "
                            "EXISTS (SELECT 1 FROM DESPES R WHERE R.PKEMP = P.PKEMPA AND R.TPEM = "
                            "'RD')")
                            .arg(empresa)),
                  QString::fromLatin1(c.liquido))
            << c.empresa;
        // Liquidations and payments only move the used credit between its own accounts.
        EXPECT_EQ(valor(QStringLiteral("SELECT SUM(CREDI) - SUM(DEBIT) FROM CONDIA_TCE WHERE UG = "
                                       "%1 AND BALCO STARTING '62213' AND IE < 32")
                            .arg(empresa)),
                  QString::fromLatin1(c.liquido))
            << c.empresa;
    }
}

TEST_F(SeedSums, NoCommitmentIsPaidBeyondItsLiquidationsNorLiquidatedBeyondItsAmount) {
    // A commitment counts with the reinforcements, annulments and returns that refer to it.
    EXPECT_EQ(
        valor(QStringLiteral(
            "SELECT COUNT(*) FROM (SELECT COALESCE(P.PKEMPA, P.PKEMP) AS RAIZ, SUM(P.VADEM) AS "
            "EMPENHADO, COALESCE(SUM((SELECT SUM(L.VADEM) FROM DESLIQ L WHERE L.PKEMP = "
            "P.PKEMP)), 0) AS LIQUIDADO, COALESCE(SUM((SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO "
            "R WHERE R.PKEMP = P.PKEMP)), 0) AS PAGO FROM DESPES P JOIN DESDIS D ON D.FICHA = "
            "P.FICHA WHERE D.EXTRA = 'N' AND D.EMPRESA IN (1, 2, 3) GROUP BY 1) X WHERE X.PAGO > "
            "X.LIQUIDADO OR X.LIQUIDADO > X.EMPENHADO")),
        QStringLiteral("0"));
    // The seed does pay: the comparison above is not true of empty tables only.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(VALOR) FROM RATEIO_PAGAMENTO R JOIN DESPES P ON "
                                   "P.PKEMP = R.PKEMP JOIN DESDIS D ON D.FICHA = P.FICHA WHERE "
                                   "D.EXTRA = 'N' AND D.EMPRESA IN (1, 2, 3)")),
              QStringLiteral("6847230.00"));
}

TEST_F(SeedSums, RevenueAndCommittedExpenseAgreeWithTheJournalInEveryBimester) {
    // The sums of the checks before a run, for each entity and bimester: the accounts module's
    // revenue and its commitments of the counted kinds against the journal.
    const QString bimestre =
        QStringLiteral("EXTRACT(MONTH FROM %1) IN (2 * B.N - 1, 2 * B.N) AND %2 = E.EMPRESA");
    const QString receitas =
        QStringLiteral(
            "(SELECT COALESCE(SUM(VAREC), 0) FROM RECEIT JOIN RECDIS ON RECDIS.FICHA = "
            "RECEIT.FICHA WHERE EXTRA = 'N' AND ") +
        bimestre.arg(QStringLiteral("RECEIT.DTLAN"), QStringLiteral("RECDIS.EMPRESA")) +
        QLatin1Char(')');
    const QString receitasDiario =
        QStringLiteral(
            "(SELECT COALESCE(SUM(CREDI) - SUM(DEBIT), 0) FROM CONDIA_TCE WHERE "
            "(BALCO LIKE '6212%' OR BALCO LIKE '6213%') AND IE NOT IN (32, 33, 34) AND ") +
        bimestre.arg(QStringLiteral("DATAE"), QStringLiteral("UG")) + QLatin1Char(')');
    const QString empenhos =
        QStringLiteral(
            "(SELECT COALESCE(SUM(DESPES.VADEM), 0) FROM DESPES JOIN DESDIS ON "
            "DESDIS.FICHA = DESPES.FICHA WHERE EXTRA = 'N' AND TPEM IN ('OR', 'GL', "
            "'ES', 'AD') AND VADEM > 0 AND ") +
        bimestre.arg(QStringLiteral("DESPES.DATAE"), QStringLiteral("DESDIS.EMPRESA")) +
        QLatin1Char(')');
    const QString empenhosDiario =
        QStringLiteral(
            "(SELECT COALESCE(SUM(DEBIT) - SUM(CREDI), 0) FROM CONDIA_TCE WHERE BALCO "
            "LIKE '52292%' AND IE NOT IN (32, 33, 34) AND ") +
        bimestre.arg(QStringLiteral("DATAE"), QStringLiteral("UG")) + QLatin1Char(')');
    const QString bimestres = QStringLiteral(
        "(SELECT 1 AS N FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE UNION ALL SELECT 3 "
        "FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 FROM "
        "RDB$DATABASE UNION ALL SELECT 6 FROM RDB$DATABASE) B");

    EXPECT_EQ(
        valor(QStringLiteral("SELECT LIST(E.EMPRESA || '/' || B.N) FROM TABEMPRESA E CROSS "
                             "JOIN %1 WHERE E.EMPRESA IN (1, 2, 3) AND (%2 <> %3 OR %4 <> %5)")
                  .arg(bimestres, receitas, receitasDiario, empenhos, empenhosDiario)),
        QStringLiteral("<null>"));
    // Something to compare: the city hall collects and commits in every bimester.
    EXPECT_EQ(
        valor(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > 0 AND %3 > 0")
                .arg(bimestres,
                     QString(receitas).replace(QStringLiteral("E.EMPRESA"), QStringLiteral("1")),
                     QString(empenhos).replace(QStringLiteral("E.EMPRESA"), QStringLiteral("1")))),
        QStringLiteral("6"));
}

}  // namespace
