/*
 * Checks the two payment files of entity 10 for bimester 02 of 2013. GerPagamento gives one record
 * per order, commitment, liquidation and day; GerPagamentoFinanceiro, the bank side, nets each
 * group and counts each payment once. One environment per suite is filled from kPagamentos, and
 * both tests go through gera. gera fixes the period and entity, runs the generator, requires that
 * no problem is raised and returns the dataset's records. The rows are built so that dates just
 * outside the bimester, another year, an extra-budgetary record and entity 20 must all be dropped.
 */
#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerPagamento.h"

using namespace tceto;

namespace {

// Entity 10, bimester 02 of 2013. Commitments: 1 ordinary (liquidation 2 on 5 March), 2 an
// advance paid in February, 3 the return of its balance ('DA'), 4 paid in two orders on the same
// sub-commitment, 5 a reinforcement of 4 (which has two liquidations), 6 on an extra-budgetary
// record, 7 of entity 20, 8 with cheques of every kind and without liquidation.
const QStringList kPagamentos = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CAMARA', '22222222000122')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 10, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (2, 10, 'S')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (3, 20, 'N')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE) VALUES "
    "('100-1', 10, '001', '1234', '111119', '11111190200000000')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BALCO_TCE) VALUES "
    "('CX', 10, '3111', '11111110100000000')",
    "INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BALCO_TCE) VALUES "
    "('200-1', 20, '111119', '11111190200000000')",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES "
    "(1, NULL, 123, '2013-01-15', 'OR', 1)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES "
    "(2, NULL, 124, '2013-02-01', 'AD', 1)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES "
    "(3, 2, 130, '2013-03-20', 'DA', 1)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES "
    "(4, NULL, 140, '2013-01-10', 'GL', 1)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES "
    "(5, 4, 141, '2013-03-02', 'GL', 1)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES "
    "(6, NULL, 150, '2013-03-01', 'OR', 2)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES "
    "(7, NULL, 160, '2013-03-01', 'OR', 3)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES "
    "(8, NULL, 170, '2013-02-10', 'OR', 1)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (1, 2, '2013-03-05 14:30', 1000)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (2, 1, '2013-02-01', 2000)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 1, '2013-01-20', 100)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 2, '2013-02-20', 100)",
    "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (5, 1, '2013-03-03', 100)",
    // PKEMP, NUMSUB, the liquidation paid, the sub-commitment a reversal reverses
    "INSERT INTO DESSUB VALUES (1, 2, 2, NULL)",
    "INSERT INTO DESSUB VALUES (1, 3, 2, 2)",
    "INSERT INTO DESSUB VALUES (2, 1, 1, NULL)",
    "INSERT INTO DESSUB VALUES (3, 1, NULL, NULL)",
    "INSERT INTO DESSUB VALUES (4, 1, 1, NULL)",
    "INSERT INTO DESSUB VALUES (4, 5, 1, 1)",
    "INSERT INTO DESSUB VALUES (5, 1, 1, NULL)",
    "INSERT INTO DESSUB VALUES (5, 2, NULL, NULL)",
    "INSERT INTO DESSUB VALUES (6, 1, NULL, NULL)",
    "INSERT INTO DESSUB VALUES (7, 1, NULL, NULL)",
    "INSERT INTO DESSUB VALUES (8, 1, NULL, NULL)",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES "
    "(500, 45, 10, 'Pagamento da NF 77 - Papelaria Ação Ltda')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (600, 46, 10, 'Adiantamento')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (700, 50, 10, 'Parcela 1')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (710, 51, 10, 'Parcela 2')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (720, 52, 10, 'Reforço')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (800, 60, 10, 'Diversos')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (810, 61, 10, 'Estorno')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (900, 70, 10, 'Extra')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (910, 1, 20, 'Camara')",
    // the chamber's orders under numbers the city hall also uses, with lower sequence numbers
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (960, 80, 10, 'Ordem 960')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (950, 80, 10, 'Ordem 950')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (600, 2, 20, 'Camara 600')",
    "INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, PRODU) VALUES (700, 3, 20, 'Camara 700')",
    "INSERT INTO SUBORD VALUES (500, 1, 2)",
    "INSERT INTO SUBORD VALUES (600, 2, 1)",
    "INSERT INTO SUBORD VALUES (700, 4, 1)",
    "INSERT INTO SUBORD VALUES (710, 4, 1)",
    "INSERT INTO SUBORD VALUES (720, 5, 1)",
    "INSERT INTO SUBORD VALUES (720, 5, 2)",
    "INSERT INTO SUBORD VALUES (800, 8, 1)",
    "INSERT INTO SUBORD VALUES (810, 8, 1)",
    // ID, EMPRESA, PKEMP, NUMSUB, NEMPG, DTLAN, ORDPG, ORDPGSEQ, VALOR, CONTA, CHEQN, TIPODOCFINAN
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(1, 10, 1, 2, 123, '2013-03-10', 500, 45, 600, '100-1', '000123', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(2, 10, 1, 2, 123, '2013-03-10', 500, 45, 400, '100-1', '000123', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(3, 10, 1, 3, 123, '2013-04-20', 500, 45, -300, '100-1', '000123', '1')",
    // another bimester, another year
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(4, 10, 1, 2, 123, '2013-02-28', 500, 45, 77, '100-1', '000123', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(5, 10, 1, 2, 123, '2012-03-10', 500, 45, 66, '100-1', '000123', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(6, 10, 2, 1, 124, '2013-02-01', 600, 46, 2000, '100-1', '000124', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(7, 10, 3, 1, 130, '2013-03-25', 600, 0, -150, '100-1', '000130', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(8, 10, 4, 5, 140, '2013-04-02', 710, 51, -50, '100-1', '000140', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(9, 10, 5, 1, 141, '2013-03-04', 720, 52, 100, '100-1', '000200', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(10, 10, 5, 2, 141, '2013-03-04', 720, 52, 80, '100-1', '000201', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(11, 10, 8, 1, 170, '2013-04-10', 800, 60, 30, 'CX', 'CX0001', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(12, 10, 8, 1, 170, '2013-04-10', 800, 60, 11, '100-1', 'DESCONTO INSS', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(13, 10, 8, 1, 170, '2013-04-10', 800, 60, 20, '100-1', NULL, '2')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(14, 10, 8, 1, 170, '2013-04-10', 800, 60, 5, '100-1', '', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(15, 10, 8, 1, 170, '2013-04-10', 800, 60, 7, '100-1', 'ABCDEFGHIJKL', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(16, 10, 8, 1, 170, '2013-04-10', 800, 60, 0, '100-1', '000300', '1')",
    // no sub-commitment row, on the bimester's last day
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(17, 10, 8, 9, 170, '2013-04-30', 800, 60, 12, '100-1', '000400', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(18, 10, 8, 1, 170, '2013-04-12', 810, 61, -15, '100-1', '000500', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(19, 10, 6, 1, 150, '2013-03-15', 900, 70, 99, '100-1', '000600', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(20, 20, 7, 1, 160, '2013-03-15', 910, 1, 88, '200-1', '000700', '1')",
    // two orders under one sequence number on one day, the higher order stored first: only the
    // order's number tells them apart
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(21, 10, 1, 2, 123, '2013-03-26', 960, 80, 2, '100-1', '000800', '1')",
    "INSERT INTO RATEIO_PAGAMENTO VALUES "
    "(22, 10, 1, 2, 123, '2013-03-26', 950, 80, 1, '100-1', '000800', '1')",
};

// Shares one environment across the suite, filled once in SetUpTestSuite, so both tests see the
// same rows.
class BancoPagamentos : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kPagamentos);
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    // Every call uses period 02 and entity 10. EXPECT instead of ASSERT lets the helper still
    // return the records after a failed run, so the caller's comparison shows what was produced.
    static QStringList gera(GeradorArquivo& g) {
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        a.periodo("02", "10");
        EXPECT_TRUE(executaGerador(a.fw, g));
        EXPECT_TRUE(a.problemas().isEmpty());
        return a.registros(g.layout().dataset);
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
};

TEST_F(BancoPagamentos, PaymentsAndReversalsOfTheBimesterOnePerOrderCommitmentLiquidationAndDay) {
    // Record prefix: CNPJ digits, year, then the bimester written as 2.
    const QString c = QStringLiteral("01234567000195|2013|2|");
    // Order 500's description with its accent removed (Ação becomes Acao), framed by the sign and
    // the 000 field that follows.
    const QString nf = QStringLiteral("|Pagamento da NF 77 - Papelaria Acao Ltda|000|");
    // Commitment 123, dated 2013-01-15, gives 2013010000123 (year, month, NEMPG in seven digits).
    // Sequence 45 gives 2013000000045 and liquidation 2 gives 2013000000002; NEMPG in fifteen
    // digits closes the line. Rows 1 and 2 (600 and 400, same order, sub-commitment and day) sum
    // to 1000.00. Row 3's -300 is on sub-commitment 3, which reverses 2, so it prints 300.00 with
    // '-' under liquidation 2. Rows 4, 5 and 6 fall outside the bimester.
    const QStringList esperado = {
        // the reinforcement's sub-commitment without liquidation, then the one with
        c + "2013030000141|2013000000052|000000000|2013-03-04|80.00|+|Reforco|000|000000000000141",
        c + "2013030000141|2013000000052|2013000000001|2013-03-04|100.00|+|Reforco|000|"
            "000000000000141",
        // two parts of one order summed; the liquidation's year from its timestamp
        c + "2013010000123|2013000000045|2013000000002|2013-03-10|1000.00|+" + nf +
            "000000000000123",
        // the return of an advance: the order of the advance's commitment
        c + "2013030000130|2013000000046|000000000|2013-03-25|150.00|-|Adiantamento|000|"
            "000000000000130",
        c + "2013010000123|2013000000080|2013000000002|2013-03-26|1.00|+|Ordem 950|000|"
            "000000000000123",
        c + "2013010000123|2013000000080|2013000000002|2013-03-26|2.00|+|Ordem 960|000|"
            "000000000000123",
        // the reversed sub-commitment is an item of two orders: the lower number
        c + "2013010000140|2013000000050|2013000000001|2013-04-02|50.00|-|Parcela 2|000|"
            "000000000000140",
        // every cheque kind and the withholding, the zero amount left out
        c + "2013020000170|2013000000060|000000000|2013-04-10|73.00|+|Diversos|000|"
            "000000000000170",
        // no order found for the reversal
        c + "2013020000170|2013000000000|000000000|2013-04-12|15.00|-|Estorno|000|"
            "000000000000170",
        c + "2013010000123|2013000000045|2013000000002|2013-04-20|300.00|-" + nf +
            "000000000000123",
        // no sub-commitment row; the bimester's last day counts
        c + "2013020000170|2013000000060|000000000|2013-04-30|12.00|+|Diversos|000|"
            "000000000000170",
    };
    // Row 7 (commitment 3, 'DA') shows advance commitment 2's order sequence 46, not its own 0.
    // Row 8 reverses commitment 4's sub-commitment 1, which orders 700 and 710 both hold, so it
    // shows sequence 50 with order 710's text. Rows 11 to 16 sum to 73.00. Row 18's sub-commitment
    // reverses none, so its order prints as zeros. Rows 21 and 22 share sequence 80 but stay apart
    // by order number.
    GerPagamento g;
    EXPECT_EQ(teste::AmbienteGerador::linhas(gera(g)), teste::AmbienteGerador::linhas(esperado));
}

TEST_F(BancoPagamentos, BankSideNetsEachGroupAndCountsEachPaymentOnce) {
    // The bank-side prefix puts the bimester before the year, the reverse of the payment file.
    const QString f = QStringLiteral("01234567000195|2|2013|");
    // Account 100-1's BALCO_TCE, placed between the commitment's date and the sign.
    const QString banco = QStringLiteral("|11111190200000000|");
    // Each line holds the document type, the commitment code, the order sequence in thirteen
    // digits, the commitment's own date, the account's BALCO_TCE, the sign, the amount and the
    // cheque. Rows 1, 2 and 3 (600 + 400 - 300, sequence 45, cheque 000123) net to +700.00. Rows
    // 21 and 22 net to 3.00 under sequence 80, though the payment file keeps them apart. Each row
    // keeps its own sequence here: row 7 shows 0, row 8 shows 51 and row 18 shows 61.
    const QStringList esperado = {
        f + "1|2013030000130|0000000000000|0000000000001|2013-03-20" + banco + "-|150.00|000130",
        // payment and reversal of one group netted; the commitment's date
        f + "1|2013010000123|0000000000045|0000000000002|2013-01-15" + banco + "+|700.00|000123",
        f + "1|2013010000140|0000000000051|0000000000001|2013-01-10" + banco + "-|50.00|000140",
        // the commitment referred to has two liquidations: the amount is still counted once
        f + "1|2013030000141|0000000000052|0000000000001|2013-03-02" + banco + "+|100.00|000200",
        f + "1|2013030000141|0000000000052|0000000000001|2013-03-02" + banco + "+|80.00|000201",
        f + "1|2013020000170|0000000000060|0000000000000|2013-02-10|11111110100000000|+|30.00|"
            "CAIXA",
        f + "1|2013020000170|0000000000060|0000000000000|2013-02-10" + banco + "+|5.00|0000000000",
        // no cheque number: an automatic debit, still paid
        f + "2|2013020000170|0000000000060|0000000000000|2013-02-10" + banco + "+|20.00|0000000000",
        f + "1|2013020000170|0000000000060|0000000000000|2013-02-10" + banco + "+|0.00|000300",
        f + "1|2013020000170|0000000000060|0000000000000|2013-02-10" + banco + "+|7.00|ABCDEFGHIJ",
        f + "1|2013020000170|0000000000061|0000000000000|2013-02-10" + banco + "-|15.00|000500",
        f + "1|2013010000123|0000000000080|0000000000002|2013-01-15" + banco + "+|3.00|000800",
    };
    // Commitment 8 traces: the CX account prints its own BALCO_TCE and CAIXA, and the empty and
    // NULL cheques print ten zeros. 'ABCDEFGHIJKL' is cut to ten characters, and the zero amount
    // keeps its line, unlike in the payment file. The 11.00 under 'DESCONTO INSS' and row 17,
    // which has no sub-commitment row, get no line at all.
    GerPagamentoFinanceiro g;
    EXPECT_EQ(teste::AmbienteGerador::linhas(gera(g)), teste::AmbienteGerador::linhas(esperado));
}

}  // namespace
