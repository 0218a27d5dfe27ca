/*
 * Checks the budget-revenue generator: revenue accounts by level with their estimates, followed by
 * deductions. The account rows come from GerContaReceita's own query, copied into a MemTable by
 * carregaContas. The court's deduction codes come from a RECEITAS_9_TO.XML file in a directory
 * that the generator gets from a function. The first test writes that file to a temporary
 * directory and runs each entity with its revenue body and unit set in the context. The second
 * test gives an empty directory, where entity 20 still succeeds and entity 10 throws.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "generator/GerTeste.h"
#include "generator/GerTesteDm.h"
#include "generator/Registro.h"
#include "generator/files/GerContaReceita.h"
#include "generator/files/GerLoaReceita.h"

using namespace tceto;

namespace {

// Entity 10 (kind 1, with deductions) and entity 20 (kind 2).
//
// Revenue codes: 1000 > 1100 > 1110 > 1112 > IPTU 1112.02, whose local breakdown 1112.02.01 carries
// both entities' items; ITBI 1112.08 without estimate; 1113 > ISS 1113.05, whose breakdown's item
// has a link without court code; 1300 > 1320, synthetic, estimated on its own code but with no
// analytic code below; 9000 > 9172.01.02, a court deduction code kept in the table with an
// estimate of its own.
const QStringList kDados = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (10, 'PREFEITURA', "
    "'01.234.567/0001-95', 1)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (20, 'CÂMARA', '22222222000122', 2)",
    "INSERT INTO VINCODIGO VALUES ('002', '001', 'MDE', 'V', '002000000')",
    "INSERT INTO VINCODIGO VALUES ('003', '001', 'LEGISLATIVO', 'V', '003000000')",
    "INSERT INTO VINCODIGO VALUES ('007', '001', 'SEM CÓDIGO', 'V', NULL)",
    "INSERT INTO RECTAB VALUES ('1000.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'RECEITAS CORRENTES', 1, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1100.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'RECEITA TRIBUTÁRIA', 2, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1110.00.00.00.00.00.00.00', '1100.00.00.00.00.00.00.00', "
    "'IMPOSTOS', 3, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1112.00.00.00.00.00.00.00', '1110.00.00.00.00.00.00.00', "
    "'PATRIMÔNIO', 4, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1112.02.00.00.00.00.00.00', '1112.00.00.00.00.00.00.00', "
    "'IPTU', 5, 'A', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1112.02.01.00.00.00.00.00', '1112.02.00.00.00.00.00.00', "
    "'IPTU CORRENTE', 6, 'A', 'S', 'N', NULL)",
    "INSERT INTO RECTAB VALUES ('1112.08.00.00.00.00.00.00', '1112.00.00.00.00.00.00.00', "
    "'ITBI', 5, 'A', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1113.00.00.00.00.00.00.00', '1110.00.00.00.00.00.00.00', "
    "'PRODUÇÃO', 4, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1113.05.00.00.00.00.00.00', '1113.00.00.00.00.00.00.00', "
    "'ISS', 5, 'A', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1113.05.01.00.00.00.00.00', '1113.05.00.00.00.00.00.00', "
    "'ISS PRÓPRIO', 6, 'A', 'S', 'N', NULL)",
    "INSERT INTO RECTAB VALUES ('1300.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'PATRIMONIAL', 2, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1320.00.00.00.00.00.00.00', '1300.00.00.00.00.00.00.00', "
    "'VALORES MOBILIÁRIOS', 3, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('9000.00.00.00.00.00.00.00', '9000.00.00.00.00.00.00.00', "
    "'DEDUÇÕES DA TABELA', 1, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('9172.01.02.00.00.00.00.00', '9000.00.00.00.00.00.00.00', "
    "'DEDUÇÃO DO FPM NA TABELA', 6, 'A', 'S', 'S', NULL)",
    // FICHA, CODRE, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, FICHA_EXTRA
    "INSERT INTO RECDIS VALUES (501, '1112.02.01.00.00.00.00.00', 10, '002', '001', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (502, '1113.05.01.00.00.00.00.00', 10, '007', '001', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (601, '1112.02.01.00.00.00.00.00', 20, '003', '001', 'N', NULL)",
    "INSERT INTO RECORC VALUES ('1112.02.01.00.00.00.00.00', 10, 1234.56)",
    "INSERT INTO RECORC VALUES ('1112.08.00.00.00.00.00.00', 10, 0.00)",
    "INSERT INTO RECORC VALUES ('1113.05.01.00.00.00.00.00', 10, 500.00)",
    "INSERT INTO RECORC VALUES ('1320.00.00.00.00.00.00.00', 10, 700.00)",
    "INSERT INTO RECORC VALUES ('9172.01.02.00.00.00.00.00', 10, 5.00)",
    "INSERT INTO RECORC VALUES ('1112.02.01.00.00.00.00.00', 20, 7000.00)",
    // CODRE_REF, FICHA (the item deducted from), CODRE, VALOR, COD_TCE
    "INSERT INTO RECORC_DEDUCOES VALUES ('9510.01.00.00.00.00.00.00', 501, "
    "'1112.02.01.00.00.00.00.00', -30.00, '9172.01.02.00.00.00')",
    "INSERT INTO RECORC_DEDUCOES VALUES ('9510.02.00.00.00.00.00.00', 502, "
    "'1113.05.01.00.00.00.00.00', -4.00, '9172013600000000')",
    "INSERT INTO RECORC_DEDUCOES VALUES ('9510.01.00.00.00.00.00.00', 601, "
    "'1112.02.01.00.00.00.00.00', -100.00, '9172010200000000')",
    "INSERT INTO RECORC_DEDUCOES VALUES ('9510.03.00.00.00.00.00.00', 502, "
    "'1113.05.01.00.00.00.00.00', -6.00, '9172.22.01.00.00.00')",
};

// The deduction codes as the revenue account file leaves them. Three levels name no length: the
// first code sums by its whole code, the others by the length of the code before them.
const QByteArray kContasDeducao =
    "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\r\n"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/>"
    "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"256\"/>"
    "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "<FIELD attrname=\"NIVEL\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "</FIELDS><PARAMS/></METADATA><ROWDATA>"
    "<ROW CODIGO=\"9172013600000000\" DESCRICAO=\"Desonera\xE7\xE3o do ICMS\" TIPO=\"A\" "
    "NIVEL=\"00\"/>"
    "<ROW CODIGO=\"9000000000000000\" DESCRICAO=\"Dedu\xE7\xF5"
    "es\" TIPO=\"S\" NIVEL=\"01\"/>"
    "<ROW CODIGO=\"9172010200000000\" DESCRICAO=\"FPM\" TIPO=\"A\" NIVEL=\"06\"/>"
    "<ROW CODIGO=\"9172220000000000\" DESCRICAO=\"ICMS\" TIPO=\"S\" NIVEL=\"05\"/>"
    "<ROW CODIGO=\"9172220100000000\" DESCRICAO=\"Cota do ICMS\" TIPO=\"A\" NIVEL=\"00\"/>"
    "<ROW CODIGO=\"9999999999999999\" DESCRICAO=\"Fora\" TIPO=\"A\" NIVEL=\"11\"/>"
    "</ROWDATA></DATAPACKET>";

// The six goal fields, each equal to the given value; every expected record repeats its estimate
// in all six.
QString metas(const char* valor) {
    QStringList m;
    for (int b = 0; b < 6; ++b) {
        m << QString::fromLatin1(valor);
    }
    return m.join(u'|');
}

// The revenue codes that count, as the revenue account file loads them.
void carregaContas(teste::AmbienteGerador& a, MemTable& contas) {
    const ConsultaGerador codigos = GerContaReceita::consultaContas();
    a.fw.dados().consultaGeral(codigos.sql, codigos.parametros);
    contas.create(a.fw.CdsGeral().fields());
    for (int r = 0; r < a.fw.CdsGeral().storedRowCount(); ++r) {
        contas.loadRow(a.fw.CdsGeral().storedRow(r));
    }
}

TEST(GerLoaReceita, AccountsByLevelWithTheEstimateAsEveryGoalThenTheDeductions) {
    teste::AmbienteGerador a(false);
    a.executa(kDados);
    QTemporaryDir tabdef;
    {
        QFile f(tabdef.filePath(QStringLiteral("RECEITAS_9_TO.XML")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kContasDeducao);
    }
    MemTable contas;

    // One case per entity, holding its revenue body, its unit and its records without the leading
    // CNPJ, year, body and unit. Descriptions are expected without accents, so RECEITA TRIBUTÁRIA
    // is written as RECEITA TRIBUTARIA.
    const struct {
        const char* entidade;
        const char* orgao;
        const char* unidade;
        QStringList registros;
    } casos[] = {
        {"10",
         "02",
         "0401",
         {
             "000000000|R|1000000000000000|2434.56|RECEITAS CORRENTES|S|1|" + metas("2434.56"),
             "000000000|R|1100000000000000|1734.56|RECEITA TRIBUTARIA|S|2|" + metas("1734.56"),
             "000000000|R|1110000000000000|1734.56|IMPOSTOS|S|3|" + metas("1734.56"),
             "000000000|R|1112000000000000|1234.56|PATRIMONIO|S|4|" + metas("1234.56"),
             "002000000|R|1112020000000000|1234.56|IPTU|A|5|" + metas("1234.56"),
             "000000000|R|1113000000000000|500.00|PRODUCAO|S|4|" + metas("500.00"),
             "001000000|R|1113050000000000|500.00|ISS|A|5|" + metas("500.00"),
             // written by the levels, with the deductions' sums in place of the estimate
             "000000000|R|9000000000000000|40.00|DEDUCOES DA TABELA|S|1|" + metas("40.00"),
             "001000000|R|9172010200000000|30.00|DEDUCAO DO FPM NA TABELA|A|6|" + metas("30.00"),
             // without a level: the first by its whole code, then by the code before it
             "001000000|D|9172013600000000|4.00|Desoneracao do ICMS|A|0|" + metas("4.00"),
             "000000000|D|9172220000000000|6.00|ICMS|S|5|" + metas("6.00"),
             "001000000|D|9172220100000000|6.00|Cota do ICMS|A|0|" + metas("6.00"),
         }},
        // The city hall's items come after the chamber's own when the resource is chosen.
        {"20",
         "01",
         "0101",
         {
             "000000000|R|1000000000000000|7000.00|RECEITAS CORRENTES|S|1|" + metas("7000.00"),
             "000000000|R|1100000000000000|7000.00|RECEITA TRIBUTARIA|S|2|" + metas("7000.00"),
             "000000000|R|1110000000000000|7000.00|IMPOSTOS|S|3|" + metas("7000.00"),
             "000000000|R|1112000000000000|7000.00|PATRIMONIO|S|4|" + metas("7000.00"),
             "003000000|R|1112020000000000|7000.00|IPTU|A|5|" + metas("7000.00"),
         }},
    };
    // Entity 10: the breakdown 1112.02.01 estimates 1234.56, which becomes IPTU's and 1112's
    // total. ISS estimates 500.00, so 1113 is 500.00, while 1110 and 1100 reach 1734.56. 1000 adds
    // 1320's 700.00 for 2434.56, though neither 1300 nor 1320 writes a line. ITBI's zero estimate
    // writes none. The deductions -30.00, -4.00 and -6.00 are written without sign and add up to
    // 9000's 40.00. 9172.01.02 shows 30.00 instead of its own 5.00. Link 007, which has no court
    // code, gives 001000000. Entity 20's -100.00 deduction writes no line.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entidade);
        a.fw.iniciaExecucao(1);
        a.periodo("00", c.entidade);
        // The revenue body and unit come from the context, not from the data. They follow the year
        // in every record, and the unit is also checked as idUnidadeOrcamentaria in the XML.
        a.contexto.orgaoReceita = QString::fromLatin1(c.orgao);
        a.contexto.unidadeReceita = QString::fromLatin1(c.unidade);
        // Reloaded for each case after the period and entity have been set.
        carregaContas(a, contas);

        // The directory is passed with a trailing slash, and the XML written above lies in it.
        ASSERT_TRUE(
            GerLoaReceita(contas, [&tabdef] { return tabdef.path() + u'/'; }).executa(a.fw));

        // The expected CNPJs, which are the digits of each entity's CGC.
        const QString cnpj = c.entidade == QLatin1String("10") ? QStringLiteral("01234567000195")
                                                               : QStringLiteral("22222222000122");
        const QString orgaoUnidade = QString::fromLatin1(c.orgao) + u'|' + c.unidade + u'|';
        QStringList esperados;
        // Taken by value so that each expected line can be edited before the prefix is added.
        for (QString r : c.registros) {
            // R: the revenue accounts' chart account, D: the deductions'.
            r.replace(QStringLiteral("|R|"), QStringLiteral("|52111000000000000|"))
                .replace(QStringLiteral("|D|"), QStringLiteral("|62131000000000000|"));
            // Each line becomes CNPJ|2013|body|unit| followed by the case's fields, as in
            // 01234567000195|2013|02|0401|000000000|52111000000000000|1000000000000000|...
            esperados << cnpj + "|2013|" + orgaoUnidade + r;
        }
        EXPECT_EQ(a.linhas(a.registros("LoaReceita")), a.linhas(esperados));
        EXPECT_TRUE(a.problemas().isEmpty());
        EXPECT_TRUE(a.arquivo(QStringLiteral("LoaReceita.xml"))
                        .contains("<idUnidadeOrcamentaria>" + QByteArray(c.unidade) +
                                  "</idUnidadeOrcamentaria>"));
    }
}

TEST(GerLoaReceita, WithoutTheDeductionCodesOnlyAnEntityThatCarriesDeductionsFails) {
    teste::AmbienteGerador a(false);
    a.executa(kDados);
    MemTable contas;
    carregaContas(a, contas);
    QTemporaryDir vazia;
    // Builds a new generator for each call, over accounts loaded once and a directory that holds
    // no RECEITAS_9_TO.XML.
    const auto gerador = [&] {
        return GerLoaReceita(contas, [&vazia] { return vazia.path() + u'/'; });
    };

    // Entity 20, of kind 2, runs without the deduction codes and still writes its file.
    a.periodo("00", "20");
    EXPECT_TRUE(gerador().executa(a.fw));
    EXPECT_FALSE(a.arquivo(QStringLiteral("LoaReceita.xml")).isEmpty());

    a.periodo("00", "10");
    // Entity 10, of kind 1, throws instead of returning false, and afterwards no LoaReceita.xml
    // content is found.
    EXPECT_ANY_THROW(gerador().executa(a.fw));
    EXPECT_TRUE(a.arquivo(QStringLiteral("LoaReceita.xml")).isEmpty());
}

}  // namespace
