#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerBalanceteDespesa.h"

using namespace tceto;

namespace {

// Entity 10. Links 003.001 and 004.001 share a court code, 002.001 has none, 005.001 another.
// Allocations of heading 3.3.90.30.01 (X): 1, 2 and 10 with initial amounts under the shared
// code (10 opened as extraordinary), 3 and 4 without (4 extraordinary) under the ordinary
// resource, 5 negative, 8 extra-budgetary, 9 of entity 20. Allocation 6 (heading 3.3.90.39) is
// first changed in June, 7 (heading 4.4.90.52) only in January. Commitments 10 and 11 lie at
// midnight on the exercise's first day and on the day after its last.
const QStringList kBalancete = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CAMARA', '22222222000122')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('001', '001', '001000000')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('002', '001', NULL)",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('003', '001', '003010000')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('004', '001', '003010000')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('005', '001', '004000000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, "
    "DOTAC, CREDITO) SELECT F, E, X, '02', '05', '01', '12', '361', '0030', '2005', '3', '3', "
    "'90', M, S, G, '001', D, C FROM (SELECT 1 F, 10 E, 'N' X, '30' M, '01' S, '003' G, "
    "12000 D, CAST(NULL AS VARCHAR(2)) C FROM RDB$DATABASE "
    "UNION ALL SELECT 2, 10, 'N', '30', '01', '004', 6000, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 3, 10, 'N', '30', '01', '001', 0, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 4, 10, 'N', '30', '01', '002', 0, 'EX' FROM RDB$DATABASE "
    "UNION ALL SELECT 5, 10, 'N', '30', '01', '005', -100, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 6, 10, 'N', '39', '00', '001', 0, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 8, 10, 'S', '30', '01', '001', 7000, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 9, 20, 'N', '30', '01', '001', 5000, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 10, 10, 'N', '30', '01', '003', 1000, 'EX' FROM RDB$DATABASE)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, "
    "DOTAC) VALUES (7, 10, 'N', '02', '05', '01', '12', '361', '0030', '2005', '4', '4', '90', "
    "'52', '00', '001', '001', 0)",
    // FICHA, DECRETO, DTLAN, NLANC, IE, VALOR
    "INSERT INTO DESALD VALUES (1, 'D', '2013-03-05', 1, 1, 1000)",
    "INSERT INTO DESALD VALUES (1, 'D', '2013-04-30', 2, 3, 500)",
    "INSERT INTO DESALD VALUES (2, 'D', '2013-03-10', 3, 2, -200)",
    "INSERT INTO DESALD VALUES (2, 'D', '2013-03-10', 4, 4, 300)",
    "INSERT INTO DESALD VALUES (1, 'D', '2013-03-10', 5, 1, -400)",
    "INSERT INTO DESALD VALUES (10, 'D', '2013-03-10', 6, 1, 50)",
    "INSERT INTO DESALD VALUES (3, 'D', '2013-03-15', 7, 1, 700)",
    "INSERT INTO DESALD VALUES (3, 'D', '2013-03-15', 8, 5, 100)",
    "INSERT INTO DESALD VALUES (3, 'D', '2013-03-15', 9, 2, 200)",
    "INSERT INTO DESALD VALUES (3, 'D', '2013-03-15', 10, 4, 300)",
    "INSERT INTO DESALD VALUES (4, 'D', '2013-03-15', 11, 1, -600)",
    "INSERT INTO DESALD VALUES (4, 'D', '2013-03-15', 12, 3, 1000)",
    "INSERT INTO DESALD VALUES (1, 'D', '2013-02-10', 13, 1, 999)",
    "INSERT INTO DESALD VALUES (6, 'D', '2013-06-01', 14, 2, 800)",
    "INSERT INTO DESALD VALUES (7, 'D', '2013-01-20', 15, 2, 250)",
    "INSERT INTO DESALD VALUES (5, 'D', '2013-03-01', 16, 2, 70)",
    "INSERT INTO DESALD VALUES (9, 'D', '2013-03-01', 17, 2, 5000)",
    // PKEMP, PKEMPA, NEMPG, DATAE, VADEM, TPEM, FICHA, VINGRUPO, VINCODIGO
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, TPEM, FICHA, VINGRUPO, VINCODIGO) "
    "SELECT P, A, P, D, V, T, F, G, '001' FROM (SELECT 1 P, CAST(NULL AS INTEGER) A, "
    "CAST('2013-03-10' AS TIMESTAMP) D, CAST(1500 AS NUMERIC(15,2)) V, 'OR' T, 1 F, '003' G "
    "FROM RDB$DATABASE "
    "UNION ALL SELECT 2, NULL, '2013-04-30 15:00', 500, 'OR', 2, '004' FROM RDB$DATABASE "
    // its own link's court code has no row of this classification
    "UNION ALL SELECT 3, NULL, '2013-03-12', 800, 'OR', 1, '005' FROM RDB$DATABASE "
    "UNION ALL SELECT 4, NULL, '2013-03-20', 900, 'OR', 3, '002' FROM RDB$DATABASE "
    // a reservation, its cancellation, and a row referring to it
    "UNION ALL SELECT 5, NULL, '2013-03-05', 1000, 'RD', 1, '003' FROM RDB$DATABASE "
    "UNION ALL SELECT 6, 5, '2013-03-25', -1000, 'RD', 1, '003' FROM RDB$DATABASE "
    "UNION ALL SELECT 7, 5, '2013-03-26', 50, 'OR', 1, '003' FROM RDB$DATABASE "
    "UNION ALL SELECT 8, NULL, '2013-12-31 10:00', 70, 'OR', 1, '003' FROM RDB$DATABASE "
    "UNION ALL SELECT 9, 1, '2013-04-02', -100, 'OR', 1, '003' FROM RDB$DATABASE "
    // the exercise's first instant, and the first instant after it
    "UNION ALL SELECT 10, NULL, '2013-01-01 00:00', 3, 'OR', 1, '003' FROM RDB$DATABASE "
    "UNION ALL SELECT 11, NULL, '2014-01-01 00:00', 40, 'OR', 1, '003' FROM RDB$DATABASE)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 1, '2013-03-15', 1000)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 1, '2013-04-30 18:00', 900)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 1, '2013-05-02', 500)",
    // liquidated at the first instant after the exercise
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 2, '2014-01-01 00:00', 77)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, DTLAN, VALOR) VALUES "
    "(1, 10, 1, 1, '2013-03-20', 600)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, DTLAN, VALOR) VALUES "
    "(2, 10, 4, 1, '2013-04-10', 900)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, DTLAN, VALOR) VALUES "
    "(3, 10, 1, 1, '2013-05-05', 400)",
    // paid within the exercise, committed after it
    "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, DTLAN, VALOR) VALUES "
    "(4, 10, 11, 1, '2013-12-31', 30)",
};

class BancoBalanceteDespesa : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kBalancete);
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    static QStringList gera(const char* periodo, const char* entidade) {
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        a.periodo(periodo, entidade);
        GerBalanceteDespesa g;
        EXPECT_TRUE(executaGerador(a.fw, g));
        EXPECT_TRUE(a.problemas().isEmpty());
        return a.registros("BalanceteDespesa");
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
};

TEST_F(BancoBalanceteDespesa, EachClassificationWithItsCreditsReductionsAndExecutionOfTheBimester) {
    const QString c = QStringLiteral("01234567000195|2|2013|02|0501|12|361|0030|2005|");
    const QStringList esperado = {
        // ordinary resource: the special and extraordinary credits; a link without court code
        // counts here
        c + "3390300100000000|001000000|0.00|0.00|0.00|0.00|0.00|0.00|700.00|100.00|200.00|"
            "300.00|400.00|600.00|0.00|0.00|0.00|0.00|900.00|900.00|900.00|0.00|0.00|0.00|"
            "2300.00|600.00",
        // two links of one court code and three allocations in one record; a negative change of
        // another source lowers its column; the extraordinary allocation with an initial amount
        // only moves the totals
        c + "3390300100000000|003010000|19000.00|0.00|1000.00|500.00|-200.00|300.00|0.00|0.00|"
            "0.00|0.00|0.00|400.00|1850.00|600.00|1583.33|1583.33|1900.00|1000.00|600.00|0.00|"
            "0.00|0.00|1850.00|600.00",
        // changed only before the period: written with nothing in it
        c + "4490520000000000|001000000|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
            "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
    };
    EXPECT_EQ(teste::AmbienteGerador::linhas(gera("02", "10")),
              teste::AmbienteGerador::linhas(esperado));
}

TEST_F(BancoBalanceteDespesa, PeriodsDecideTheRowsAndTheirAmounts) {
    // heading|resource|initial|supplementary by annulment|committed|liquidated|paid
    struct Caso {
        const char* periodo;
        const char* entidade;
        QStringList linhas;
    };
    const Caso casos[] = {
        // allocations without initial amount changed only later are not yet in the file; the
        // next exercise's January is not this one's
        {"01",
         "10",
         {"3390300100000000|003010000|19000.00|999.00|3.00|0.00|0.00",
          "4490520000000000|001000000|0.00|0.00|0.00|0.00|0.00"}},
        // an allocation without initial amount first changed in the bimester's last month
        {"03",
         "10",
         {"3390300100000000|001000000|0.00|0.00|0.00|0.00|0.00",
          "3390300100000000|003010000|19000.00|0.00|0.00|500.00|400.00",
          "3390390000000000|001000000|0.00|0.00|0.00|0.00|0.00",
          "4490520000000000|001000000|0.00|0.00|0.00|0.00|0.00"}},
        {"06",
         "10",
         {"3390300100000000|001000000|0.00|0.00|0.00|0.00|0.00",
          "3390300100000000|003010000|19000.00|0.00|70.00|0.00|30.00",
          "3390390000000000|001000000|0.00|0.00|0.00|0.00|0.00",
          "4490520000000000|001000000|0.00|0.00|0.00|0.00|0.00"}},
        // the exercise's last day counts whatever the hour, its first instant counts, the
        // first instant after it does not (a commitment's nor a liquidation's); a payment counts
        // by its own date
        {"07",
         "10",
         {"3390300100000000|001000000|0.00|0.00|900.00|900.00|900.00",
          "3390300100000000|003010000|19000.00|1999.00|1973.00|1500.00|1030.00",
          "3390390000000000|001000000|0.00|0.00|0.00|0.00|0.00",
          "4490520000000000|001000000|0.00|0.00|0.00|0.00|0.00"}},
        // the consolidated file reads the execution by another statement, under the same bounds
        {"08",
         "10",
         {"3390300100000000|001000000|0.00|0.00|900.00|900.00|900.00",
          "3390300100000000|003010000|19000.00|1999.00|1973.00|1500.00|1030.00",
          "3390390000000000|001000000|0.00|0.00|0.00|0.00|0.00",
          "4490520000000000|001000000|0.00|0.00|0.00|0.00|0.00",
          "3390300100000000|001000000|5000.00|0.00|0.00|0.00|0.00"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.periodo) + " " + caso.entidade);
        QStringList linhas;
        for (const QString& r : gera(caso.periodo, caso.entidade)) {
            const QStringList f = r.split(u'|');
            linhas << QStringList{f[9], f[10], f[11], f[13], f[27], f[28], f[29]}.join(u'|');
        }
        EXPECT_EQ(teste::AmbienteGerador::linhas(linhas),
                  teste::AmbienteGerador::linhas(caso.linhas));
    }
}

}  // namespace
