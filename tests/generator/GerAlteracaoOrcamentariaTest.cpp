#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerAlteracaoOrcamentaria.h"

using namespace tceto;

namespace {

// Entity 10 is the client's own. Allocations, all of one classification: 1 with an initial
// amount, 2 without, 3 opened by an extraordinary credit, 4 with a negative initial amount and a
// link without row, 5 whose link has an empty court code, 6 of entity 20. Links: 004.001 has a
// court code, 002.001 a null one, 003.001 an empty one.
const QStringList kAlteracoes = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CAMARA', '22222222000122')",
    "INSERT INTO PARAMORC (LEI, DTLEI) VALUES ('100/2012', '2012-12-20')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('001', '001', '001000000')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('002', '001', NULL)",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('003', '001', '')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('004', '001', '003010000')",
    // FICHA, EMPRESA, EXTRA, PODER .. DESDOBRO, VINGRUPO, VINCODIGO, DOTAC, CREDITO
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, "
    "DOTAC, CREDITO) SELECT F, E, 'N', '02', '05', '01', '12', '361', '0030', '2005', '3', '3', "
    "'90', '30', '01', G, C, D, X FROM (SELECT 1 F, 10 E, '004' G, '001' C, 10000 D, "
    "CAST(NULL AS VARCHAR(2)) X FROM RDB$DATABASE "
    "UNION ALL SELECT 2, 10, '002', '001', 0, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 3, 10, '001', '001', 0, 'EX' FROM RDB$DATABASE "
    "UNION ALL SELECT 4, 10, '009', '009', -5, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 5, 10, '003', '001', 100, NULL FROM RDB$DATABASE "
    "UNION ALL SELECT 6, 20, '001', '001', 500, NULL FROM RDB$DATABASE)",
    // DECRETO, LEI, DTLEI, DATAPUB, DTLAN: 0101 under the budget law
    "INSERT INTO CADDECRETO VALUES ('0101', '100/2012', '2012-12-20', '2013-03-02', '2013-03-01')",
    "INSERT INTO CADDECRETO VALUES ('0102', '15/2013', '2013-03-10', NULL, '2013-03-12')",
    "INSERT INTO CADDECRETO VALUES ('0103', '15/2013', '2013-03-10', '2013-03-15', '2013-04-20')",
    "INSERT INTO CADDECRETO VALUES ('0104', '16/2013', '2013-02-01', '2013-02-02', '2013-02-05')",
    "INSERT INTO CADDECRETO VALUES "
    "('DECRETO-LONGO-999', '17/2013', '2013-12-01', '2013-12-02', '2013-12-31')",
    // FICHA, DECRETO, DTLAN, NLANC, IE, VALOR
    "INSERT INTO DESALD VALUES (1, '0102', '2013-03-12', 1, 3, 5000)",
    "INSERT INTO DESALD VALUES (1, '0102', '2013-03-12', 2, 2, -700)",
    "INSERT INTO DESALD VALUES (1, '0102', '2013-03-12', 3, 1, 800)",
    "INSERT INTO DESALD VALUES (1, '0102', '2013-03-12', 4, 4, 900)",
    "INSERT INTO DESALD VALUES (1, '0102', '2013-03-12', 5, 1, -2000)",
    "INSERT INTO DESALD VALUES (2, '0103', '2013-04-20', 6, 5, 5000)",
    "INSERT INTO DESALD VALUES (2, '0103', '2013-04-20', 7, 2, 100)",
    "INSERT INTO DESALD VALUES (2, '0103', '2013-04-20', 8, 1, 300)",
    "INSERT INTO DESALD VALUES (2, '0103', '2013-04-20', 9, 4, 400)",
    "INSERT INTO DESALD VALUES (3, '0103', '2013-04-20', 10, 3, 5000)",
    "INSERT INTO DESALD VALUES (1, '0103', '2013-04-20', 11, 8, 50)",
    "INSERT INTO DESALD VALUES (4, '0103', '2013-04-20', 12, 2, 60)",
    "INSERT INTO DESALD VALUES (5, '0103', '2013-04-20', 13, 1, 70)",
    // no registered decree; no amount
    "INSERT INTO DESALD VALUES (1, 'SEMDECRETO', '2013-03-12', 14, 1, 10)",
    "INSERT INTO DESALD VALUES (1, '0102', '2013-03-12', 15, 1, 0)",
    "INSERT INTO DESALD VALUES (6, '0102', '2013-03-12', 16, 2, 1000)",
    "INSERT INTO DESALD VALUES (1, '0104', '2013-02-05', 17, 2, 1234)",
    "INSERT INTO DESALD VALUES (1, 'DECRETO-LONGO-999', '2013-12-31', 18, 2, 99)",
    "INSERT INTO DESALD VALUES (1, '0101', '2013-04-30', 19, 1, 111)",
    "INSERT INTO DESALD VALUES (1, '0102', '2012-03-12', 20, 1, 5)",
    // CODLEI, MODULO, LEI, DTLEI, DTPUBL, DTINIALT
    "INSERT INTO PPA_CADASTRO VALUES (1, 'ALT', '20/2013', '2013-03-01', '2013-03-05', "
    "'2013-04-01')",
    "INSERT INTO PPA_CADASTRO VALUES (2, 'ALT', '21/2013', '2013-05-01', '2013-05-05', "
    "'2013-06-01')",
    "INSERT INTO PPA_CADASTRO VALUES (3, 'PPA', '22/2013', '2013-03-01', '2013-03-05', "
    "'2013-03-01')",
    "INSERT INTO PPA_CADASTRO VALUES (4, 'ALT', '23/2012', '2012-03-01', '2012-03-05', "
    "'2012-04-01')",
};

const QString kProblemaVinculo = QStringLiteral(
    "Impeditivo: Vinculo 003.001 sem informação do vinculo do TCE-TO!!! / Entre no Módulo "
    "TCE-TO, clique no botão \"Classif.Vinculo\" e efetue o acerto.");

class BancoAlteracoes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kAlteracoes);
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    static QStringList gera(GeradorArquivo& g, const char* periodo, const char* entidade) {
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        a.periodo(periodo, entidade);
        EXPECT_TRUE(executaGerador(a.fw, g));
        return a.registros(g.layout().dataset);
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
};

TEST_F(BancoAlteracoes, EachChangeOfTheBimesterWithTheCourtsKindOfCredit) {
    const QString c = QStringLiteral(
        "01234567000195|2|2013|02|0501|12|361|0030|2005|"
        "3390300100000000|");
    const QString marco = QStringLiteral("|0102|2013-03-12|2013-03-12|");
    const QString abril = QStringLiteral("|0103|2013-04-20|2013-04-20|");
    const QStringList esperado = {
        c + "003010000" + marco + "1|01|5000.00",
        // a negative change of another source than annulment keeps its credit kind
        c + "003010000" + marco + "2|02|700.00",
        c + "003010000" + marco + "3|03|800.00",
        c + "003010000" + marco + "4|04|900.00",
        c + "003010000" + marco + "5|09|2000.00",
        // no initial amount: special credits; a null court code is the ordinary resource
        c + "001000000" + abril + "6|05|5000.00",
        c + "001000000" + abril + "7|06|100.00",
        c + "001000000" + abril + "8|07|300.00",
        c + "001000000" + abril + "9|08|400.00",
        c + "001000000" + abril + "10|11|5000.00",
        c + "003010000" + abril + "11|13|50.00",
        // a negative initial amount matches no kind; a link without row is ordinary
        c + "001000000" + abril + "12||60.00",
        c + abril + "13|03|70.00",
        c + "003010000|0101|2013-04-30|2013-04-30|19|03|111.00",
    };
    GerDecretoAlteracaoOrcamentaria g;
    EXPECT_EQ(teste::AmbienteGerador::linhas(gera(g, "02", "10")),
              teste::AmbienteGerador::linhas(esperado));
    EXPECT_EQ(ambiente->problemas(), QStringList{kProblemaVinculo});
}

TEST_F(BancoAlteracoes, PeriodsAndEntitiesOfTheDecreeFile) {
    struct Caso {
        const char* periodo;
        const char* entidade;
        QStringList alteracoes;  // numeroAlteracao of each record
        int problemas;
    };
    const QStringList doAno = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                               "9", "10", "11", "12", "13", "17", "18", "19"};
    QStringList consolidado = doAno;
    consolidado.insert(13, QStringLiteral("16"));
    const Caso casos[] = {
        {"01", "10", {"17"}, 0},
        {"02", "20", {"16"}, 0},
        // the whole exercise, its last day included
        {"07", "10", doAno, 1},
        {"08", "20", consolidado, 1},
        {"06", "10", {"18"}, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.periodo) + " " + caso.entidade);
        GerDecretoAlteracaoOrcamentaria g;
        QStringList numeros;
        for (const QString& r : gera(g, caso.periodo, caso.entidade)) {
            numeros << r.section(u'|', 14, 14);
        }
        EXPECT_EQ(numeros, caso.alteracoes);
        EXPECT_EQ(ambiente->problemas().size(), caso.problemas);
    }
    // the fifth character of the decree is the last one the court takes
    GerDecretoAlteracaoOrcamentaria g;
    EXPECT_EQ(gera(g, "06", "10").value(0).section(u'|', 11, 11), QStringLiteral("DECRE"));
}

TEST_F(BancoAlteracoes, LawsOfTheDecreesAndOfThePlanChanges) {
    struct Caso {
        const char* periodo;
        const char* entidade;
        QStringList registros;
    };
    const QString e10 = QStringLiteral("01234567000195|");
    const QString e20 = QStringLiteral("22222222000122|");
    const Caso casos[] = {
        // the budget law's decree brings no law; one law under two publication dates; without a
        // publication date the law's date
        {"02",
         "10",
         {e10 + "2|2013|15/2013|2013-03-10|03|03", e10 + "2|2013|15/2013|2013-03-15|03|03",
          e10 + "2|2013|20/2013|2013-03-05|01|01"}},
        // the plan-change law belongs to the client's own entity only
        {"02", "20", {e20 + "2|2013|15/2013|2013-03-10|03|03"}},
        {"03", "10", {e10 + "3|2013|21/2013|2013-05-05|01|01"}},
        {"04", "10", {}},
        {"08",
         "20",
         {e10 + "8|2013|15/2013|2013-03-10|03|03", e10 + "8|2013|15/2013|2013-03-15|03|03",
          e10 + "8|2013|16/2013|2013-02-02|03|03", e10 + "8|2013|17/2013|2013-12-02|03|03",
          e20 + "8|2013|15/2013|2013-03-10|03|03", e10 + "8|2013|20/2013|2013-03-05|01|01",
          e10 + "8|2013|21/2013|2013-05-05|01|01"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.periodo) + " " + caso.entidade);
        GerAlteracoesLeis g;
        EXPECT_EQ(teste::AmbienteGerador::linhas(gera(g, caso.periodo, caso.entidade)),
                  teste::AmbienteGerador::linhas(caso.registros));
        EXPECT_TRUE(ambiente->problemas().isEmpty());
    }
}

}  // namespace
