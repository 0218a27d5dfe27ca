/*
 * Checks that the fixed-asset generator turns each of the exercise's movements of an asset into
 * one record, prefixed with the entity's CNPJ in digits, the period's last digit and the year. It
 * also checks that units lacking power or organ are reported as blocking problems. One
 * environment, loaded once with the fixture, is shared by the suite. Each pass of the test
 * restarts the execution, clears the view's lines and picks a period before running the generator
 * and comparing records, problems and the file's closing state.
 */
#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerBemAtivo.h"

using namespace tceto;

namespace {

// Entity 10 holds three units: a complete one, one without power and one without organ; entity
// 20 one complete unit. Asset 1 was bought on commitment 15 of February (its first link by link
// code, though linked last), asset 2 on a commitment of 2012, asset 3 on none.
const QStringList kPatrimonio = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO PT_CADPATD VALUES (1, 10, '01', '02', '01')",
    "INSERT INTO PT_CADPATD VALUES (2, 10, NULL, '03', '01')",
    "INSERT INTO PT_CADPATD VALUES (3, 10, '01', NULL, '01')",
    "INSERT INTO PT_CADPATD VALUES (4, 20, '02', '01', '01')",
    "INSERT INTO PT_CADPATS VALUES (1, 1, 'GARAGEM')",
    "INSERT INTO PT_CADPATS VALUES (2, 2, 'ESCOLA SÃO JOÃO')",
    "INSERT INTO PT_CADPATS VALUES (3, 3, 'ALMOXARIFADO')",
    "INSERT INTO PT_CADPATS VALUES (4, 4, 'PLENÁRIO')",
    "INSERT INTO PT_CADPAT VALUES (1, '103', '000012', 'CAMINHONETE 4X4')",
    "INSERT INTO PT_CADPAT VALUES (2, '101', '000310', 'CARTEIRAS ESCOLARES')",
    "INSERT INTO PT_CADPAT VALUES (3, '104', '000077', 'ROÇADEIRA')",
    "INSERT INTO PT_CADPAT VALUES (4, '102', '000233', 'MICROCOMPUTADOR')",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM) VALUES (100, 15, '2013-02-10', 1)",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM) VALUES (101, 99, '2013-03-01', 1)",
    "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM) VALUES (102, 7, '2012-11-05', 1)",
    "INSERT INTO PT_CADPAT_EMPEN VALUES (9, 1, 101)",
    "INSERT INTO PT_CADPAT_EMPEN VALUES (5, 1, 100)",
    "INSERT INTO PT_CADPAT_EMPEN VALUES (6, 2, 102)",
    // asset, sector, kind, depreciation, date, value, percentage, account
    "INSERT INTO PT_MOVBEM VALUES (1, 1, 'A', NULL, '2013-03-01', 1234.5, NULL, "
    "'12311050000000000')",
    "INSERT INTO PT_MOVBEM VALUES (1, 1, 'R', NULL, '2013-06-30', 300, 12.125, "
    "'12311050000000000')",
    "INSERT INTO PT_MOVBEM VALUES (1, 1, 'R', 'S', '2013-12-31', 100, 10, '12381010000000000')",
    "INSERT INTO PT_MOVBEM VALUES (2, 2, 'B', 'S', '2013-07-01', 850, NULL, "
    "'12311030000000000')",
    "INSERT INTO PT_MOVBEM VALUES (3, 3, 'A', NULL, '2013-01-01', 99.99, NULL, "
    "'12311040000000000')",
    // a change of sector and movements of other years are not reported
    "INSERT INTO PT_MOVBEM VALUES (3, 3, 'T', NULL, '2013-05-05', 0, NULL, NULL)",
    "INSERT INTO PT_MOVBEM VALUES (3, 3, 'A', NULL, '2012-12-31', 1, NULL, NULL)",
    "INSERT INTO PT_MOVBEM VALUES (3, 3, 'B', NULL, '2014-01-01', 1, NULL, NULL)",
    "INSERT INTO PT_MOVBEM VALUES (4, 4, 'A', NULL, '2013-12-31', 4900, NULL, "
    "'12311040000000000')",
};

// Correction hint that follows " / " in both expected problems.
const QString kCorrecao = QStringLiteral("CORRIJA NO MÓDULO PATRIMONIO, TABELAS, UNIDADES");

class BemAtivo : public ::testing::Test {
  protected:
    // Builds the shared environment and runs the fixture's inserts once for the whole suite, so
    // any change a test makes to the database is seen by later tests.
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kPatrimonio);
    }
    // Nulls the pointer after deleting it so nothing reaches a freed environment.
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
};

TEST_F(BemAtivo, OneRecordPerMovementOfTheYearWithTheCourtsKindAndTheUnitsProblems) {
    const QString e10 = QStringLiteral("01234567000195|");
    // Expected rows in movement-date order. Asset codes are the group and number padded to 15
    // digits, as '103' and '000012' giving 000000103000012. Names lose their accents, and values
    // get two decimals, 12.125 becoming 12.13. The 2013 commitment reads 2013020000015, while
    // asset 2's 2012 commitment and asset 3's lack of one both give 0. In this data kinds become
    // 01 for 'A', 06 for 'R', 02 for 'R' with depreciation and 11 for 'B' with depreciation.
    const QStringList entidade10 = {
        "01||000000104000077|ROCADEIRA|0|2013-01-01|99.99|ALMOXARIFADO|000000104000077|"
        "12311040000000000|2|01|0.00",
        "01|0201|000000103000012|CAMINHONETE 4X4|2013020000015|2013-03-01|1234.50|GARAGEM|"
        "000000103000012|12311050000000000|2|01|0.00",
        "01|0201|000000103000012|CAMINHONETE 4X4|2013020000015|2013-06-30|300.00|GARAGEM|"
        "000000103000012|12311050000000000|2|06|12.13",
        "|0301|000000101000310|CARTEIRAS ESCOLARES|0|2013-07-01|850.00|ESCOLA SAO JOAO|"
        "000000101000310|12311030000000000|2|11|0.00",
        "01|0201|000000103000012|CAMINHONETE 4X4|2013020000015|2013-12-31|100.00|GARAGEM|"
        "000000103000012|12381010000000000|2|02|10.00",
    };
    // Unit 3 lacks its organ and unit 2 its power; both gaps are blocking.
    const QStringList problemas = {
        "Impeditivo: CAMPO ORGÃO/UNIDADE DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: 3) / " +
            kCorrecao,
        "Impeditivo: CAMPO PODER DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: 2) / " +
            kCorrecao,
    };
    struct Caso {
        const char* periodo;
        bool comEntidade20;
    };
    // Period 07 reports entity 10 alone; period 08 also adds entity 20's unit under that entity's
    // own CNPJ.
    for (const Caso caso : {Caso{"07", false}, Caso{"08", true}}) {
        SCOPED_TRACE(caso.periodo);
        teste::AmbienteGerador& a = *ambiente;
        // Restarting the execution and clearing the view make the size check below count only this
        // pass's file.
        a.fw.iniciaExecucao(1);
        a.visao.linhas.clear();
        a.periodo(caso.periodo, "10");
        // "07" gives "7|2013|".
        const QString cabecalho = QString::fromLatin1(caso.periodo).right(1) + "|2013|";
        QStringList esperado;
        for (const QString& r : entidade10) {
            esperado << e10 + cabecalho + r;
        }
        if (caso.comEntidade20) {
            esperado << "22222222000122|" + cabecalho +
                            "02|0101|000000102000233|MICROCOMPUTADOR|0|2013-12-31|4900.00|"
                            "PLENARIO|000000102000233|12311040000000000|2|01|0.00";
        }
        GerBemAtivo g;
        ASSERT_TRUE(executaGerador(a.fw, g));
        EXPECT_EQ(a.linhas(a.registros("BemAtivoImobilizado")), a.linhas(esperado));
        EXPECT_EQ(a.linhas(a.problemas()), a.linhas(problemas));
        // The run leaves one view line, and its closing state is blocking because of the two
        // problems.
        ASSERT_EQ(a.visao.linhas.size(), 1u);
        EXPECT_EQ(a.visao.linhas[0].fechamento->estado, EstadoArquivo::Impeditivo);
    }
}

}  // namespace
