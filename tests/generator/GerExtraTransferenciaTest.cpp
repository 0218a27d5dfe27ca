/*
 * Checks two generators over one shared database. GerRecDespExtra writes extra-budgetary receipts
 * and payments, and GerTransferencia writes transfers between cash-book accounts. The fixture
 * loads the registers, extra registers, movement and transfers once, and SetUp selects the third
 * bimester of entity 10 before each test. Records and problems are read from the environment by
 * generator name and compared through L. The last test instead runs both generators through the
 * default registry on the seed database, first for entity 1 and then for entity 4.
 */
#include <gtest/gtest.h>

#include "core/Funcoes.h"
#include "generator/GerTeste.h"
#include "generator/GerTesteDm.h"
#include "generator/Registro.h"
#include "generator/files/GerExtraTransferencia.h"

using namespace tceto;

namespace {

// Entity 10 (CNPJ punctuated) and 20. Account 21881 is a credit-nature liability, 11311 a
// debit-nature asset. Bank account B1 carries a resource link, B2 none, CX is cash.
const QStringList kCadastros = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO CONPLA_TCE (BALCO, D_C) VALUES ('21881', 'C')",
    "INSERT INTO CONPLA_TCE (BALCO, D_C) VALUES ('11311', 'D')",
    "INSERT INTO VINCODIGO VALUES ('001', '001', 'ORDINÁRIOS', 'L', '001000000')",
    "INSERT INTO VINCODIGO VALUES ('007', '001', 'CONVÊNIO', 'V', NULL)",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, VINGRUPO, "
    "VINCODIGO) VALUES ('B1', 10, '1', '1234-5', '11120', '11111', '12345-6', '001', '001')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, VINGRUPO, "
    "VINCODIGO) VALUES ('B2', 10, '104', '12', '11121', '11112', NULL, '999', '999')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, VINGRUPO, "
    "VINCODIGO) VALUES ('CX', 10, NULL, NULL, '31110', '11110', NULL, '001', '001')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, VINGRUPO, "
    "VINCODIGO) VALUES ('B3', 20, '1', '1', '11120', '11111', NULL, '001', '001')",
};

// Extra registers 1 (classified 3), 2 (unclassified) and 3 (classified 1); allocation 103 has a
// link without a court code, 102 is a budget allocation, 104 belongs to entity 20.
const QStringList kExtras = {
    "INSERT INTO EXTRA (EMPRESA, EXTRA, BALCO_TCE, TIPO_TCE) VALUES (10, 1, '21881', 3)",
    "INSERT INTO EXTRA (EMPRESA, EXTRA, BALCO_TCE, TIPO_TCE) VALUES (10, 2, '11311', NULL)",
    "INSERT INTO EXTRA (EMPRESA, EXTRA, BALCO_TCE, TIPO_TCE) VALUES (10, 3, '21881', 1)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, FICHA_EXTRA) VALUES "
    "(100, 10, 'S', '001', '001', 1)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, FICHA_EXTRA) VALUES "
    "(101, 10, 'S', '001', '001', 2)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, FICHA_EXTRA) VALUES "
    "(102, 10, 'N', '001', '001', 1)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, FICHA_EXTRA) VALUES "
    "(103, 10, 'S', '007', '001', 3)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, FICHA_EXTRA) VALUES "
    "(104, 20, 'S', '001', '001', 1)",
    "INSERT INTO DESPES (PKEMP, FICHA) VALUES (1, 100)",
    "INSERT INTO DESPES (PKEMP, FICHA) VALUES (2, 101)",
    "INSERT INTO DESPES (PKEMP, FICHA) VALUES (3, 102)",
    "INSERT INTO DESPES (PKEMP, FICHA) VALUES (4, 103)",
    "INSERT INTO DESPES (PKEMP, FICHA) VALUES (5, 104)",
    "INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, FICHA_EXTRA) VALUES "
    "(200, 10, '001', '001', 'S', 1)",
    "INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, FICHA_EXTRA) VALUES "
    "(201, 10, '001', '001', 'S', 2)",
    "INSERT INTO RECDIS (FICHA, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, FICHA_EXTRA) VALUES "
    "(202, 10, '001', '001', 'N', NULL)",
};

// Builds one RATEIO_PAGAMENTO insert. The amount is passed as text so that a negative value marks
// a reversal, and TIPODOCFINAN is fixed at '1' in the template.
QString pagamento(int id, int empresa, int pkemp, const char* data, int numero, const char* valor,
                  const char* conta, const char* cheque) {
    return QStringLiteral(
               "INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, DTLAN, ORDPGSEQ, VALOR, CONTA, "
               "CHEQN, TIPODOCFINAN) VALUES (%1, %2, %3, '%4', %5, %6, '%7', '%8', '1')")
        .arg(id)
        .arg(empresa)
        .arg(pkemp)
        .arg(QString::fromLatin1(data))
        .arg(numero)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(conta), QString::fromLatin1(cheque));
}

// The third bimester: May and June.
const QStringList kMovimento = {
    // number 500 paid from two bank accounts on two days: one record, the first day's
    pagamento(1, 10, 1, "2013-05-03", 500, "100.00", "B1", "CH1"),
    pagamento(2, 10, 1, "2013-05-20", 500, "50.00", "B2", "CH2"),
    // a reversal on an unclassified register, twice: one record, one problem
    pagamento(3, 10, 2, "2013-06-10", 501, "-30.00", "B1", "CH3"),
    pagamento(4, 10, 2, "2013-06-12", 501, "-5.00", "B2", "CH3"),
    pagamento(5, 10, 3, "2013-05-05", 502, "10.00", "B1", "CH4"),
    pagamento(6, 10, 4, "2013-06-11", 503, "20.00", "B1", "CH5"),
    pagamento(7, 10, 1, "2013-07-01", 504, "10.00", "B1", "CH6"),
    pagamento(8, 20, 5, "2013-05-03", 505, "10.00", "B3", "CH7"),
    // a payment and its reversal in one group: nothing moved
    pagamento(9, 10, 1, "2013-05-07", 506, "40.00", "B1", "CH8"),
    pagamento(10, 10, 1, "2013-05-07", 506, "-40.00", "B1", "CH8"),
    "INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, CONTA) VALUES "
    "(500, 200, 75.00, '2013-05-15 10:30:00', 'B1')",
    "INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, CONTA) VALUES "
    "(600, 201, 12.00, '2013-06-01', 'B1')",
    "INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN, CONTA) VALUES "
    "(601, 202, 5.00, '2013-06-01', 'B1')",
};

// Cash-book groups 7, 8, 9 and 11 are transfers. Group 10 has no TRANSFERENCIA row, 9 falls in
// July and 11 uses entity 20's B3, so only groups 7 (two rows) and 8 give records.
const QStringList kTransferencias = {
    "INSERT INTO TRANSFERENCIA VALUES (7)",
    "INSERT INTO TRANSFERENCIA VALUES (8)",
    "INSERT INTO TRANSFERENCIA VALUES (9)",
    "INSERT INTO TRANSFERENCIA VALUES (11)",
    "INSERT INTO ORDCAI VALUES (7, 'B1', '2013-05-10', 0, 300.00, 'Aplicação')",
    "INSERT INTO ORDCAI VALUES (7, 'CX', '2013-05-10', 300.00, 0, NULL)",
    "INSERT INTO ORDCAI VALUES (8, 'B2', '2013-06-30', 80.00, 0, 'Resgate')",
    "INSERT INTO ORDCAI VALUES (9, 'B1', '2013-07-01', 1.00, 0, 'Fora do bimestre')",
    "INSERT INTO ORDCAI VALUES (10, 'B1', '2013-05-11', 5.00, 0, 'Sem transferência')",
    "INSERT INTO ORDCAI VALUES (11, 'B3', '2013-05-11', 5.00, 0, 'Da câmara')",
};

// Puts both sides of every comparison into the same line form.
std::string L(const QStringList& l) {
    return teste::AmbienteGerador::linhas(l);
}

// The environment is static and shared by every test of the suite, and the tests change it in
// place.
class ExtraTransferencia : public ::testing::Test {
  protected:
    // Rows go in after the registers they name: extras and allocations, then payments and
    // receipts, then transfers.
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kCadastros);
        ambiente->executa(kExtras);
        ambiente->executa(kMovimento);
        ambiente->executa(kTransferencias);
    }
    // Clearing the pointer means nothing after the suite can reach the freed environment.
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }
    // Runs before every test, so each generator gets the third bimester of entity 10 and
    // iniciaExecucao(1), whatever an earlier test left.
    void SetUp() override {
        ambiente->periodo("03", "10");
        ambiente->fw.iniciaExecucao(1);
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
};

// Number 500 sums 100.00 and 50.00 into 150.00, dated on the earlier day, 2013-05-03. Number 501's
// two reversals give 35.00. Number 506's payment and reversal net to 0.00 but still give a record.
// Numbers 502 (allocation 102 is not extra), 504 (July) and 505 (entity 20) give no record, and
// neither does receipt 601, whose RECDIS 202 is not extra.
TEST_F(ExtraTransferencia, ExtraBudgetaryRecordsSumEqualKeysAndReportMissingClassifications) {
    teste::AmbienteGerador& a = *ambiente;
    // GerRecDespExtra is run through its own executa, while GerTransferencia below goes through
    // executaGerador.
    ASSERT_TRUE(GerRecDespExtra().executa(a.fw));

    const QString cab = QStringLiteral("01234567000195|3|2013|");
    // The last field is the extra register's TIPO_TCE padded to two digits, and it is empty for
    // register 2. Number 503 comes from allocation 103, whose link 007/001 has no court code, so
    // it shows 000000000. Receipt 500 keeps its date without the time.
    EXPECT_EQ(L(a.registros("RecDespExtraOrcamentarias")),
              L({
                  cab + "001000000|0000000000500|21881|C|D|01|2013-05-03|150.00|03",
                  cab + "001000000|0000000000500|21881|C|R|02|2013-05-15|75.00|03",
                  cab + "001000000|0000000000501|11311|C|D|03|2013-06-10|35.00|",
                  cab + "000000000|0000000000503|21881|C|D|01|2013-06-11|20.00|01",
                  cab + "001000000|0000000000506|21881||D|03|2013-05-07|0.00|03",
                  cab + "001000000|0000000000600|11311|D|R|02|2013-06-01|12.00|",
              }));
    // This text is appended to each missing-classification problem.
    const QString correcao =
        QStringLiteral(" / Clique no botão \"Tipo Extra\" no Módulo Gerador e informe!!!");
    // Problems come one per number, not per row: 501 appears once although two rows use register
    // 2, and receipt 600 adds the second problem.
    EXPECT_EQ(
        L(a.problemas()),
        L({"Impeditivo: Classificação (TCE) da Ficha Extra não Informado (Empenho: 501)" + correcao,
           "Impeditivo: Classificação (TCE) da Ficha Extra não Informado (Receita: 600)" +
               correcao}));
    // Listed under the upper-case extension, written under the layout's.
    EXPECT_EQ(a.visao.linhas.back().arquivo, QStringLiteral("ReceitaDespesaExtraOrcamentaria.XML"));
    // The file is written with the lower-case extension, and its content holds the root element.
    EXPECT_TRUE(a.arquivo(QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml"))
                    .contains("<ReceitaDespesaExtraOrcamentaria>"));
}

// Transfer 7 gives one record for each of its two cash-book rows: CX, with an amount in the first
// value column, gives D, and B1, with an amount in the second, gives C.
TEST_F(ExtraTransferencia, TransfersGiveOneRecordPerCashBookRow) {
    teste::AmbienteGerador& a = *ambiente;
    GerTransferencia gerador;
    ASSERT_TRUE(executaGerador(a.fw, gerador));

    const QString cab = QStringLiteral("01234567000195|3|2013|");
    // CX has no bank or agency, so it shows 000 and 00000, and with no history it gets
    // TRANSFERENCIA BANCARIA. B1's agency 1234-5 keeps its digits as 12345, and its CONTA_XML
    // stands for the account. B2 has no CONTA_XML, so B2 itself is written, and its link 999/999
    // is absent from VINCODIGO, which gives 0.
    EXPECT_EQ(L(a.registros("Transferencias")),
              L({
                  cab + "001000000|11110|D|000|00000|CX|0000000000007|03|2013-05-10|300.00|"
                        "TRANSFERENCIA BANCARIA",
                  cab + "001000000|11111|C|001|12345|12345-6|0000000000007|03|2013-05-10|300.00|"
                        "Aplicacao",
                  cab + "0|11112|D|104|00012|B2|0000000000008|03|2013-06-30|80.00|Resgate",
              }));
    // The transfer run reports no problem on the same data that gives the extra-budgetary test
    // two.
    EXPECT_TRUE(a.problemas().isEmpty());
}

// Each case breaks one field of B2, expects the conversion error and an empty Transferencia.xml,
// then restores B2 before the next case.
TEST_F(ExtraTransferencia, ABankOrAgencyCodeWithoutANumberEndsTheFile) {
    teste::AmbienteGerador& a = *ambiente;
    const struct {
        const char* acerto;
        const char* erro;
    } casos[] = {
        {"UPDATE DESCON SET BANCO = 'X1' WHERE CONTA = 'B2'",
         "'X1' não é um número inteiro válido (Conta: B2)"},
        {"UPDATE DESCON SET AGENCIA = 'S/N' WHERE CONTA = 'B2'",
         "'S/N' não é um número inteiro válido (Conta: B2)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acerto);
        // The change stays in the shared database until the restoring update below.
        a.executa({QString::fromLatin1(c.acerto)});
        GerTransferencia gerador;
        // executaGerador must throw ErroConversao; reaching ADD_FAILURE means the run went on past
        // the bad value.
        try {
            executaGerador(a.fw, gerador);
            ADD_FAILURE() << "no stop";
        } catch (const ErroConversao& erro) {
            // The message quotes the bad value and names the account.
            EXPECT_EQ(QString::fromUtf8(erro.what()), QString::fromUtf8(c.erro));
        }
        EXPECT_TRUE(a.arquivo(QStringLiteral("Transferencia.xml")).isEmpty());
        // Restoring both columns makes the second case fail only on the agency and leaves B2 valid
        // for other tests.
        a.executa(
            {QStringLiteral("UPDATE DESCON SET BANCO = '104', AGENCIA = '12' WHERE "
                            "CONTA = 'B2'")});
    }
}

// The city hall's third bimester of the seed database, through the run's registry, has no
// problem; the SAAE's has one.
TEST(ExtraTransferenciaSeed, OnlyTheSaaesUnclassifiedExtraRegisterIsAProblem) {
    const struct {
        const char* gerador;
        const char* arquivo;
    } casos[] = {
        {"RecDespExtraOrcamentarias", "ReceitaDespesaExtraOrcamentaria.xml"},
        {"Transferencias", "Transferencia.xml"},
    };
    // This test uses its own environment on the seed database, built with true instead of the
    // fixture's false.
    teste::AmbienteGerador a(true);
    a.periodo("03", "1");
    // The file type label for bimester 03 is put on the context before the generators run.
    a.contexto.tipoArq = rotuloTipoArquivo(QStringLiteral("03"), true);
    RecursosGerador recursos;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.gerador);
        // Generators are found by name in the default registry and called with fw and one
        // RecursosGerador shared across both.
        const FuncaoGerador* gerador = registroPadrao().procura(QString::fromLatin1(c.gerador));
        ASSERT_NE(gerador, nullptr);
        (*gerador)(a.fw, recursos);
        // Each generator must write its own XML file.
        EXPECT_FALSE(a.arquivo(QString::fromLatin1(c.arquivo)).isEmpty());
    }
    // On failure, the problems are printed in L's form.
    EXPECT_TRUE(a.problemas().isEmpty()) << L(a.problemas());

    // The SAAE (entity 4) withholds on an extra register it never classified.
    a.periodo("03", "4");
    // Switching to entity 4 is followed by a new iniciaExecucao(1) before only the extra-budgetary
    // generator runs.
    a.fw.iniciaExecucao(1);
    ASSERT_TRUE(GerRecDespExtra().executa(a.fw));
    // Receipt 4001 is the only problem reported for entity 4.
    EXPECT_EQ(L(a.problemas()),
              L({"Impeditivo: Classificação (TCE) da Ficha Extra não Informado (Receita: 4001) / "
                 "Clique no botão \"Tipo Extra\" no Módulo Gerador e informe!!!"}));
}

}  // namespace
