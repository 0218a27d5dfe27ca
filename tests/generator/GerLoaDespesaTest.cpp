/*
 * Checks the budget-expenditure generator against allocation rows of two entities. Entity 10's
 * rows are grouped into one record per classification, and each record's total is split into
 * twelve monthly fields. A second test deletes one row, inserts it again and reruns the generator.
 */
#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/GerTesteDm.h"
#include "generator/Registro.h"
#include "generator/files/GerLoaDespesa.h"

using namespace tceto;

namespace {

// Entity 10's allocations: 1000.00 and 1200.00 under two headings of one action; two records of
// another action that share every code (100.00 and 0.11); one whose link has no court code; one
// whose link row is missing. Entity 20 has an allocation of its own.
const QStringList kDados = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO VINCODIGO VALUES ('001', '001', 'PRÓPRIOS', 'L', '001000000')",
    "INSERT INTO VINCODIGO VALUES ('002', '001', 'MDE', 'V', '002000000')",
    "INSERT INTO VINCODIGO VALUES ('007', '001', 'CONVÊNIO', 'V', NULL)",
    // EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, VINGRUPO, VINCODIGO,
    // CATEC, DOTAC
    "INSERT INTO DESORC VALUES (10, '02', '03', '01', '04', '122', '0002', '2003', '001', '001', "
    "'3.1.90.11.00', 1000.00)",
    "INSERT INTO DESORC VALUES (10, '02', '03', '01', '04', '122', '0002', '2003', '001', '001', "
    "'3.3.90.39.00', 1200.00)",
    "INSERT INTO DESORC VALUES (10, '02', '05', '01', '12', '361', '0030', '2006', '002', '001', "
    "'3.3.90.30.00', 100.00)",
    "INSERT INTO DESORC VALUES (10, '02', '05', '01', '12', '361', '0030', '2006', '002', '001', "
    "'3.3.90.30.00', 0.11)",
    "INSERT INTO DESORC VALUES (10, '02', '07', '01', '15', '452', '0040', '1011', '007', '001', "
    "'4.4.90.51.00', 50000.00)",
    "INSERT INTO DESORC VALUES (10, '02', '08', '01', '08', '244', '0010', '2012', '009', '001', "
    "'3.3.90.32.00', 999.00)",
    "INSERT INTO DESORC VALUES (20, '01', '01', '01', '01', '031', '0001', '2001', '001', '001', "
    "'3.1.90.11.00', 720000.00)",
};

// Eleven equal months, then a December that takes the remainder. For 1000.00, 1000.00/12 cut to
// cents is 83.33, and 1000.00 − 11 × 83.33 = 83.37. For 50000.00, the month is 4166.66, not
// 4166.67, so cents are cut rather than rounded, and December is 4166.74.
QString meses(const char* onze, const char* dezembro) {
    QStringList m;
    for (int i = 0; i < 11; ++i) {
        m << QString::fromLatin1(onze);
    }
    return m.join(u'|') + u'|' + QString::fromLatin1(dezembro);
}

TEST(GerLoaDespesa, OneRecordPerClassificationWithTheTwelfthsAddingUpToTheAllocation) {
    teste::AmbienteGerador a(false);
    a.executa(kDados);
    a.periodo("00", "10");
    GerLoaDespesa gerador;
    ASSERT_TRUE(executaGerador(a.fw, gerador));

    const QString c = QStringLiteral("01234567000195|2013|02|");
    // The two rows of action 2006 that share every code add up to 100.11. Link 007, which has no
    // court code, comes out as 001000000. The row of group 009, which has no VINCODIGO row, writes
    // nothing, and entity 20 is left out. The element 3.1.90.11.00 is written as 3190110000000000.
    EXPECT_EQ(
        a.linhas(a.registros("LoaDespesa")),
        a.linhas({
            c + "0301|04|122|0002|2003|001000000|3190110000000000|52211010100000000|1000.00|" +
                meses("83.33", "83.37"),
            c + "0301|04|122|0002|2003|001000000|3390390000000000|52211010100000000|1200.00|" +
                meses("100.00", "100.00"),
            c + "0501|12|361|0030|2006|002000000|3390300000000000|52211010100000000|100.11|" +
                meses("8.34", "8.37"),
            c + "0701|15|452|0040|1011|001000000|4490510000000000|52211010100000000|50000.00|" +
                meses("4166.66", "4166.74"),
        }));
    EXPECT_TRUE(a.problemas().isEmpty());
    EXPECT_FALSE(a.arquivo(QStringLiteral("LoaDespesa.xml")).isEmpty());
}

TEST(GerLoaDespesa, RecordsKeepTheirOrderWhenARowIsWrittenAgain) {
    teste::AmbienteGerador a(false);
    a.executa(kDados);
    a.periodo("00", "10");
    GerLoaDespesa gerador;
    // kDados[6] is the 1000.00 row deleted by the first statement, so the same row is written
    // again and the records must keep their former order.
    a.confereOrdemAposReescrita(
        gerador, {"DELETE FROM DESORC WHERE EMPRESA = 10 AND CATEC = '3.1.90.11.00'", kDados[6]});
}

}  // namespace
