/*
 * Checks the commitment records that GerEmpenho writes for entity 10 against a small database that
 * is built once per suite. SetUpTestSuite loads the registers and the commitment rows into one
 * shared environment. registros then runs the generator for a chosen bimester and returns the
 * records filed under the name Empenhos. The first test compares whole pipe-separated records for
 * the second bimester. The second test adds rows dated in May and reads back only the number,
 * modality and kind of each third-bimester record. Rows added by one test stay in the database,
 * and only their dates keep them out of the other test.
 */
#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerEmpenho.h"

using namespace tceto;

namespace {

// Entity 10: allocations 1 (budget), 2 (extra-budgetary) and 3 (budget, on an account of the
// 3211 group); entity 20: allocation 4. Resource link 001/001 has no row, 002/001 a row without
// court code. Creditors: a company, a person, a person with a short CPF, another type.
const QStringList kCadastros = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV, BALCO) VALUES (1, 10, 'N', '01', '02', '01', '10', '301', '0010', "
    "'2001', '331901')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV, BALCO) VALUES (2, 10, 'S', '01', '02', '01', '10', '301', '0010', "
    "'2001', '211101')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV, BALCO) VALUES (3, 10, 'N', '01', '03', '01', '12', '361', '0020', "
    "'2002', '321101')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV, BALCO) VALUES (4, 20, 'N', '02', '01', '01', '01', '031', '0001', "
    "'2001', '331901')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('003', '040', "
    "'003020000')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('002', '001', NULL)",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (1, '01', '12.345.678/0001-90')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (2, '02', '123.456.789-01')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (3, '02', '1234567')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (4, '03', '17.901.234/0001-02')",
    "INSERT INTO CADLIC (NUMLIC, REGISTROPRECO) VALUES (1, 'S')",
    "INSERT INTO CADLIC (NUMLIC, REGISTROPRECO) VALUES (2, 'N')",
    "INSERT INTO CADLIC (NUMLIC, REGISTROPRECO) VALUES (3, NULL)",
    "INSERT INTO CONTRATOS (CODIGO, ANO, DTASSI) VALUES ('0012', '2013', '2013-01-04')",
    "INSERT INTO CADCONV (CONVENIO, NUMCONV) VALUES (1, '001/2013')",
    "INSERT INTO CADOBRA (SEQUENCIAL, NUMERO) VALUES (1, '0001/2013')",
};

// The second bimester (March and April). Columns: PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO,
// TPEM, TPEM_RESTO, FICHA, CODLO_ANT, CFPRO_ANT, CATEC, VINGRUPO, VINCODIGO, CODIF, PRODU, LICIT,
// NUMLIC, CONTRATO, CONVENIO, CODOBRA.
const QStringList kEmpenhos = {
    // January's commitment 57, which rows of the bimester change
    "INSERT INTO DESPES VALUES (1, NULL, 57, '2013-01-20 10:30:00', 500, 'N', 'GL', NULL, 1, "
    "NULL, NULL, '3.3.90.30.00', '001', '001', 1, 'Material', NULL, NULL, NULL, NULL, NULL)",
    // its annulment in April and a reinforcement in March: number and month of 57
    "INSERT INTO DESPES VALUES (2, 1, 60, '2013-04-10', -200, 'N', 'GL', NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Anulação', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (3, 1, 61, '2013-03-05', 300, 'S', 'OR', NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Reforço', NULL, NULL, NULL, NULL, NULL)",
    // a reinforcement that refers to no commitment keeps its own number and month
    "INSERT INTO DESPES VALUES (4, NULL, 62, '2013-03-06', 10, 'S', 'OR', NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Reforço avulso', NULL, NULL, NULL, NULL, NULL)",
    // the classification kept on the row wins; every optional number present
    "INSERT INTO DESPES VALUES (12, NULL, 70, '2013-03-20 23:59:59', 1500, 'N', 'OR', NULL, 1, "
    "'020301', '04.122.0001.1001', '3.3.90.39.00', '002', '001', 2, 'Serviços & obras', "
    "'PREGÃO ELETRÔNICO Nº 1', 1, '0012', 1, 1)",
    "INSERT INTO DESPES VALUES (13, NULL, 71, '2013-04-30', 100, 'N', 'AD', NULL, 1, NULL, "
    "NULL, '3.3.90.30.99', '003', '040', 3, 'Adiantamento', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (14, NULL, 72, '2013-04-02', 50, 'N', 'DA', NULL, 1, NULL, NULL, "
    "'3.3.90.30.99', '001', '001', 4, 'Devolução', 'CONVITE 3', 1, NULL, NULL, NULL)",
    // left out: a reservation and the annulment that cancels it, a zero amount, an
    // extra-budgetary allocation, a creditor missing from the register, a row without kind, a
    // row of another year, and another entity's row
    "INSERT INTO DESPES VALUES (5, NULL, 63, '2013-03-10', 40, 'N', 'RD', NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Reserva', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (6, 5, 64, '2013-03-11', -40, 'N', 'OR', NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Cancela reserva', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (7, NULL, 65, '2013-03-12', 0, 'N', 'OR', NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Zero', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (8, NULL, 66, '2013-03-12', 9, 'N', 'OR', NULL, 2, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Extra', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (9, NULL, 67, '2013-03-12', 9, 'N', 'OR', NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 99, 'Sem credor', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (10, NULL, 68, '2013-03-12', 9, 'N', NULL, NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Sem tipo', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (11, NULL, 69, '2012-03-12', 9, 'N', 'OR', NULL, 1, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Outro ano', NULL, NULL, NULL, NULL, NULL)",
    "INSERT INTO DESPES VALUES (16, NULL, 1, '2013-03-01', 9, 'N', 'OR', NULL, 4, NULL, NULL, "
    "'3.3.90.30.00', '001', '001', 1, 'Câmara', NULL, NULL, NULL, NULL, NULL)",
};

// The environment is static and lives for the whole suite, so the inserts run once and every test
// reads from and adds to the same database.
class Empenho : public ::testing::Test {
  protected:
    // The registers go in first, then the commitment rows that name their allocations, links,
    // creditors, procurements, contract, agreement and work.
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kCadastros);
        ambiente->executa(kEmpenhos);
    }
    // Deleting the environment and clearing the pointer means nothing after the suite can reach
    // the freed object.
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    // Runs the file for entity 10 and gives its records.
    static QStringList registros(const char* periodo) {
        teste::AmbienteGerador& a = *ambiente;
        // The same environment serves every call, so each call starts the run and sets the
        // bimester and entity 10 again.
        a.fw.iniciaExecucao(1);
        a.periodo(periodo, "10");
        GerEmpenho g;
        // Success and an empty problem list are checked on every call. EXPECT rather than ASSERT
        // still returns the records when either check fails, so the comparison can show what came
        // out.
        EXPECT_TRUE(executaGerador(a.fw, g));
        EXPECT_TRUE(a.problemas().isEmpty());
        // Records are read back by the generator's name, not by the XML file name.
        return a.registros("Empenhos");
    }

    // Null outside the suite; only SetUpTestSuite sets it.
    static inline teste::AmbienteGerador* ambiente = nullptr;
};

// Only rows 2, 3, 4, 12, 13 and 14 give records. Row 1 is dated in January, and the rest are left
// out for the reasons the data's comments give. Rows 2 and 3 point at commitment 57, so they carry
// 57's number with January's month, 2013010000057, while their own NEMPG (60, 61) appears padded
// in a later field. Row 4 has no PKEMPA and gets 2013030000062 from its own number and date.
TEST_F(Empenho, RowsOfTheBimesterWithTheCommitmentTheyChangeAndTheirClassification) {
    // Entity 10's CNPJ without punctuation, the bimester without a leading zero, and the year.
    const QString inicio = QStringLiteral("01234567000195|2|2013|");
    // These fields are shared by the records of allocation 1. Row 12 keeps its own CODLO_ANT and
    // CFPRO_ANT, which split into 02|0301 and 04|122|0001|1001, so its record is written out in
    // full.
    const QString ficha1 = QStringLiteral("01|0201|10|301|0010|2001|62213010000000000|");
    // The -200 annulment shows as 200.00 with a - sign field. Accents drop and & becomes E in
    // descriptions. Dates lose their time. The creditor document keeps only digits, pads the short
    // CPF to 00001234567, and is empty for creditor 4, type 03. Row 14 (CONVITE, NUMLIC 1 with
    // REGISTROPRECO 'S') gets modality 06. Row 14's DA with no PKEMPA gets kind 0.
    const QStringList esperado = {
        inicio + ficha1 +
            "3390300000000000|001000000|12345678000190|2013010000057|2013-04-10|200.00|-|"
            "Anulacao||01|000|000000000000060|||||1",
        inicio + ficha1 +
            "3390300000000000|001000000|12345678000190|2013010000057|2013-03-05|300.00|+|"
            "Reforco||01|000|000000000000061|||||3",
        inicio + ficha1 +
            "3390300000000000|001000000|12345678000190|2013030000062|2013-03-06|10.00|+|"
            "Reforco avulso||01|000|000000000000062|||||3",
        inicio +
            "02|0301|04|122|0001|1001|62213010000000000|3390390000000000|001000000|"
            "12345678901|2013030000070|2013-03-20|1500.00|+|Servicos E obras||10|000|"
            "000000000000070|000000000122013|2013-01-04|000000000012013|000000000012013|3",
        inicio + ficha1 +
            "3390309900000000|003020000|00001234567|2013040000071|2013-04-30|100.00|+|"
            "Adiantamento||01|000|000000000000071|||||3",
        inicio + ficha1 +
            "3390309900000000|001000000||2013040000072|2013-04-02|50.00|+|Devolucao||06|000|"
            "000000000000072|||||0",
    };
    // Both lists go through the same linhas helper, so they are compared in one form.
    EXPECT_EQ(teste::AmbienteGerador::linhas(registros("02")),
              teste::AmbienteGerador::linhas(esperado));
}

// The procurement modality and the commitment kind: the first matching rule wins.
TEST_F(Empenho, ModalityAndKindFollowTheFirstMatchingRule) {
    // Each case becomes one inserted row, and the record it yields must show the given modality
    // and kind.
    struct Caso {
        int nempg;
        const char* tpem;
        const char* tpemResto;
        int ficha;
        int pkempa;  // 0: none
        const char* vadem;
        const char* licit;  // nullptr: null
        int numlic;         // 0: none
        const char* modalidade;
        const char* tipo;
    };
    // NEMPG also serves as PKEMP, so pkempa names an earlier case: 318 annuls advance 317, and 320
    // and 321 annul 315 and 316. Case 302's empty text and 301's NULL both give 01. NUMLIC 1, the
    // price-registration procurement, turns 03/07/08 into 06/09/10. Unknown text gives 99. In 314,
    // DISPENSA is matched before PREGÃO.
    const Caso casos[] = {
        {301, "OR", nullptr, 1, 0, "1", nullptr, 0, "01", "3"},
        {302, "OR", nullptr, 1, 0, "1", "", 0, "01", "3"},
        {303, "OR", nullptr, 1, 0, "1", "DISPENSA DE LICITAÇÃO", 0, "01", "3"},
        {304, "OR", nullptr, 1, 0, "1", "INEXIGIBILIDADE", 0, "02", "3"},
        {305, "OR", nullptr, 1, 0, "1", "CONVITE Nº 3", 2, "03", "3"},
        {306, "OR", nullptr, 1, 0, "1", "CONVITE Nº 3", 1, "06", "3"},
        {307, "OR", nullptr, 1, 0, "1", "TOMADA DE PREÇOS", 3, "04", "3"},
        {308, "OR", nullptr, 1, 0, "1", "CONCORRÊNCIA", 0, "05", "3"},
        {309, "OR", nullptr, 1, 0, "1", "PREGÃO PRESENCIAL", 2, "07", "3"},
        {310, "OR", nullptr, 1, 0, "1", "PREGÃO ELETRÔNICO", 0, "08", "3"},
        {311, "OR", nullptr, 1, 0, "1", "PREGÃO PRESENCIAL", 1, "09", "3"},
        {312, "OR", nullptr, 1, 0, "1", "PREGÃO ELETRÔNICO", 1, "10", "3"},
        {313, "OR", nullptr, 1, 0, "1", "Carta-convite", 0, "99", "3"},
        {314, "OR", nullptr, 1, 0, "1", "DISPENSA - PREGÃO ELETRÔNICO", 1, "01", "3"},
        {315, "GL", nullptr, 1, 0, "1", nullptr, 0, "01", "1"},
        {316, "ES", nullptr, 1, 0, "1", nullptr, 0, "01", "2"},
        {317, "AD", nullptr, 1, 0, "1", nullptr, 0, "01", "3"},
        {318, "DA", nullptr, 1, 317, "-1", nullptr, 0, "01", "3"},
        {319, "DA", nullptr, 1, 0, "1", nullptr, 0, "01", "0"},
        // an annulment takes the kind of the commitment it annuls
        {320, "OR", nullptr, 1, 315, "-1", nullptr, 0, "01", "1"},
        {321, "OR", nullptr, 1, 316, "-1", nullptr, 0, "01", "2"},
        // on an account of the 3211 group the second kind code counts, ahead of the row's own
        {322, "OR", "GL", 3, 0, "1", nullptr, 0, "01", "1"},
        {323, "OR", "ES", 3, 0, "1", nullptr, 0, "01", "2"},
        {324, "GL", "OR", 3, 0, "1", nullptr, 0, "01", "1"},
    };
    QStringList sqls;
    QStringList esperado;
    for (const Caso& c : casos) {
        // Text is quoted and becomes NULL only for nullptr, so case 302 stores '' rather than
        // NULL.
        const auto texto = [](const char* t) {
            return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("NULL");
        };
        // Zero marks a missing PKEMPA or NUMLIC and is written as NULL.
        const auto numero = [](int n) { return n ? QString::number(n) : QStringLiteral("NULL"); };
        // The first arg fills both %1 markers, giving PKEMP equal to NEMPG. The four-string arg
        // fills %2 to %5, FICHA fills %6, and the last pair fills %7 and %8. TPEM is quoted in the
        // template itself, while TPEM_RESTO goes through texto so it can be NULL. Every row is
        // dated 2013-05-15, inside the third bimester.
        sqls << QStringLiteral(
                    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, TPEM, "
                    "TPEM_RESTO, FICHA, CATEC, CODIF, LICIT, NUMLIC) VALUES (%1, %2, %1, "
                    "'2013-05-15', %3, 'N', '%4', %5, %6, '3.3.90.30.00', 1, %7, %8)")
                    .arg(c.nempg)
                    .arg(numero(c.pkempa), QString::fromLatin1(c.vadem),
                         QString::fromLatin1(c.tpem), texto(c.tpemResto))
                    .arg(c.ficha)
                    .arg(texto(c.licit), numero(c.numlic));
        // The expected lines use the same "number modality kind" form that is built from the
        // records below.
        esperado << QStringLiteral("%1 %2 %3")
                        .arg(c.nempg)
                        .arg(QString::fromLatin1(c.modalidade), QString::fromLatin1(c.tipo));
    }
    // These rows remain in the shared database after the test, and their May date keeps them out
    // of the second-bimester test.
    ambiente->executa(sqls);

    QStringList obtido;
    // After splitting, fields 19, 21 and 26 are the modality, the zero-padded commitment number
    // and the kind. toInt drops the padding, so 000000000000301 compares as 301.
    for (const QString& r : registros("03")) {
        const QStringList campos = r.split(u'|');
        obtido << QStringLiteral("%1 %2 %3").arg(campos[21].toInt()).arg(campos[19], campos[26]);
    }
    EXPECT_EQ(teste::AmbienteGerador::linhas(obtido), teste::AmbienteGerador::linhas(esperado));
}

}  // namespace
