/*
 * Checks the liquidation and liquidation-voucher generators against a small database built once
 * for the whole suite. SetUpTestSuite fills one shared AmbienteGerador. Each test first calls
 * inicia, which restarts the run, clears the view's lines and event callback, and sets the period
 * with entity 10. The test then runs a generator through executaGerador and reads back the
 * records, the logged problems, the view's lines and the written file. The environment outlives
 * each test, so anything a test switches on, such as the cancel flag, must be switched off before
 * the test ends.
 */
#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerLiquidacao.h"

using namespace tceto;

namespace {

// Entity 10: allocations 1 (budget) and 2 (extra-budgetary); entity 20: allocation 3.
// Commitment 123 of January; 130, a reinforcement of it dated in February; 131 of a creditor
// missing from the register; 132 of the extra-budgetary allocation; 135 of a creditor of another
// type; 150 of May, whose liquidations carry every kind of document.
const QStringList kCadastros = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 10, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (2, 10, 'S')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (3, 20, 'N')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (1, '01', '12.345.678/0001-90')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (2, '02', '123.456.789-01')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (4, '03', '17.901.234/0001-02')",
    // PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
    "(1, NULL, 123, '2013-01-15', 5000, 'N', 1, 1)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
    "(2, 1, 130, '2013-02-10', 1000, 'S', 1, 2)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
    "(3, NULL, 131, '2013-03-01', 100, 'N', 1, 99)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
    "(4, NULL, 132, '2013-03-01', 100, 'N', 2, 1)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
    "(5, NULL, 135, '2013-02-20', 100, 'N', 1, 4)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
    "(6, NULL, 1, '2013-03-01', 100, 'N', 3, 1)",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
    "(7, NULL, 150, '2013-05-01', 1000, 'N', 1, 4)",
};

// PKEMP, NUMSUB, DATAE, VADEM, PRODU, DOC
const QStringList kLiquidacoes = {
    // the second bimester
    "INSERT INTO DESLIQ VALUES (1, 2, '2013-03-05 09:15:00', 800, 'Primeira medição', 'NOTA "
    "FISCAL')",
    "INSERT INTO NOTA VALUES (1, 2, '4471', 'AUT123', 'A1', 500)",
    "INSERT INTO DESLIQ VALUES (1, 3, '2013-04-20', -800, 'Anulação', 'NOTA FISCAL')",
    "INSERT INTO DESLIQ VALUES (2, 1, '2013-03-10', 1000, 'Reforço', 'RECIBO')",
    "INSERT INTO DESLIQ VALUES (3, 1, '2013-03-11', 10, 'Diária', 'DIÁRIA')",
    "INSERT INTO DESLIQ VALUES (4, 1, '2013-03-11', 10, 'Extra', 'RECIBO')",
    "INSERT INTO DESLIQ VALUES (5, 1, '2013-04-30 23:59:59', 5, 'Serviço', 'RECIBO')",
    "INSERT INTO DESLIQ VALUES (6, 1, '2013-03-20', 9, 'Câmara', 'RECIBO')",
    "INSERT INTO DESLIQ VALUES (1, 4, '2013-07-01', 1, 'Julho', 'RECIBO')",
    "INSERT INTO DESLIQ VALUES (1, 5, '2012-03-01', 1, 'Outro ano', 'RECIBO')",
    "INSERT INTO DESLIQ VALUES (1, 6, '2013-03-02', 0, 'Zero', 'RECIBO')",
    // the third bimester: kinds of document
    "INSERT INTO DESLIQ VALUES (7, 1, '2013-05-02', 20, 'Nota sem nota', 'NOTA FISCAL')",
    "INSERT INTO DESLIQ VALUES (7, 2, '2013-05-03', 30, 'Folha', 'FOLHA DE PAGAMENTO')",
    "INSERT INTO DESLIQ VALUES (7, 3, '2013-05-04', 40, 'Passagens', 'BILHETE AÉREO')",
    "INSERT INTO DESPESAD VALUES (7, 3, '957002', 25)",
    "INSERT INTO DESPESAD VALUES (7, 3, '957001', 15)",
    "INSERT INTO DESLIQ VALUES (7, 4, '2013-05-05', 50, 'Passagem', 'BILHETE')",
    "INSERT INTO DESLIQ VALUES (7, 5, '2013-05-06', 60, 'Minúsculas', 'diária')",
    "INSERT INTO DESLIQ VALUES (7, 6, '2013-05-07', 70, 'Nota e recibo', 'RECIBO E NOTA')",
    "INSERT INTO NOTA VALUES (7, 6, '88', 'AUT88', 'S1', 70)",
    "INSERT INTO DESLIQ VALUES (7, 7, '2013-06-08', 80, 'Duas notas', 'NOTA FISCAL')",
    "INSERT INTO NOTA VALUES (7, 7, '92', 'AUT92', 'B', 35)",
    "INSERT INTO NOTA VALUES (7, 7, '91', NULL, '', 45)",
    "INSERT INTO DESLIQ VALUES (7, 8, '2013-06-09', 90, 'Nota zerada', 'NOTA FISCAL')",
    "INSERT INTO NOTA VALUES (7, 8, '93', 'AUT93', 'C', 0)",
    "INSERT INTO DESLIQ VALUES (7, 9, '2013-06-10', 100, 'Sem acento', 'DIARIA')",
    // the rows of the other kind's table are not the document's
    "INSERT INTO DESLIQ VALUES (7, 10, '2013-06-11', 11, 'Recibo com notas', 'RECIBO')",
    "INSERT INTO NOTA VALUES (7, 10, '94', 'AUT94', 'S', 5)",
    "INSERT INTO NOTA VALUES (7, 10, '95', 'AUT95', 'S', 6)",
    "INSERT INTO DESLIQ VALUES (7, 11, '2013-06-12', 12, 'Nota com bilhetes', 'NOTA E BILHETE')",
    "INSERT INTO NOTA VALUES (7, 11, '96', 'AUT96', 'S2', 12)",
    "INSERT INTO DESPESAD VALUES (7, 11, '957003', 6)",
    "INSERT INTO DESPESAD VALUES (7, 11, '957004', 6)",
};

// Prefix of every expected record: entity 10's CGC from TABEMPRESA with its dots, slash and dash
// dropped, then the separator.
const QString kEntidade = QStringLiteral("01234567000195|");

class Liquidacao : public ::testing::Test {
  protected:
    // Inserts the registers and liquidations once for all tests. The tests only run generators
    // over these rows, so they share them instead of rebuilding the database each time.
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kCadastros);
        ambiente->executa(kLiquidacoes);
    }
    // Clears the pointer after deleting, so nothing is left pointing at the freed environment.
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    // Resets what an earlier test could leave behind. The run starts again, and the view's lines
    // are cleared so that linhas[0] is the file of the generator about to run. The event callback
    // is dropped so that an earlier cancel hook cannot fire. The period is passed first, and the
    // entity is always 10.
    static teste::AmbienteGerador& inicia(const char* periodo) {
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        a.visao.linhas.clear();
        a.visao.aoProcessarEventos = nullptr;
        a.periodo(periodo, "10");
        return a;
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
};

// A liquidation of a reinforcement is named by its own commitment row's year, month and number in
// both files, as the payments name it.
TEST_F(Liquidacao, BothFilesNameTheSameLiquidationAndTheCommitmentEachWay) {
    // Period 02 takes the liquidations dated in March and April, including 2013-04-30 23:59:59.
    // Left out are entity 20's commitment, commitment 132 of the extra-budgetary allocation, and
    // the liquidations of July, of 2012 and of value zero. Commitment 131, whose creditor is not
    // in DESFOR, is missing here but appears among the vouchers below.
    teste::AmbienteGerador& a = inicia("02");
    GerLiquidacao liquidacao;
    ASSERT_TRUE(executaGerador(a.fw, liquidacao));
    // After the CNPJ come the period's number and the year. Each line then names the commitment as
    // year, month and seven-digit number (2013010000123) and the liquidation as year and
    // nine-digit sub-number (2013000000002).
    const QString inicio = kEntidade + "2|2013|";
    // The -800 annulment is written as 800.00 with sign -. Accents are dropped from the text, and
    // the creditor of type 03 leaves the document field empty. The month of the liquidation's date
    // ends each line.
    EXPECT_EQ(a.linhas(a.registros("Liquidacao")),
              a.linhas({
                  inicio + "2013010000123|2013000000002|2013-03-05|800.00|+|Primeira medicao|000|"
                           "000000000000123|12345678000190|3|2013",
                  inicio + "2013010000123|2013000000003|2013-04-20|800.00|-|Anulacao|000|"
                           "000000000000123|12345678000190|4|2013",
                  inicio + "2013020000130|2013000000001|2013-03-10|1000.00|+|Reforco|000|"
                           "000000000000130|12345678901|3|2013",
                  inicio + "2013020000135|2013000000001|2013-04-30|5.00|+|Servico|000|"
                           "000000000000135||4|2013",
              }));

    // In the same period, an invoice-kind row with a NOTA row takes the invoice's number, its
    // value (500.00, not 800.00), its authorization and its series. Receipts (kind 2) and per
    // diems (kind 3) are numbered commitment.sub-number, as in 130.1. The annulment has no invoice
    // row, so it writes no voucher.
    GerComprovanteLiquidacao comprovante;
    ASSERT_TRUE(executaGerador(a.fw, comprovante));
    EXPECT_EQ(a.linhas(a.registros("ComprovanteLiquidacao")),
              a.linhas({
                  inicio + "2013010000123|2013000000002|1|4471|+|500.00|2013-03-05|"
                           "Primeira medicao|AUT123|A1",
                  inicio + "2013020000130|2013000000001|2|130.1|+|1000.00|2013-03-10|Reforco||",
                  inicio + "2013030000131|2013000000001|3|131.1|+|10.00|2013-03-11|Diaria||",
                  inicio + "2013020000135|2013000000001|2|135.1|+|5.00|2013-04-30|Servico||",
              }));
    EXPECT_TRUE(a.problemas().isEmpty());
}

TEST_F(Liquidacao, DocumentKindFollowsTheFirstMatchingPatternAndInvoicesWithoutDataAreLogged) {
    // Period 03 takes commitment 150's liquidations of May and June. The commitment is dated
    // 2013-05-01, so its key is 2013050000150.
    teste::AmbienteGerador& a = inicia("03");
    GerComprovanteLiquidacao comprovante;
    ASSERT_TRUE(executaGerador(a.fw, comprovante));
    const QString inicio = kEntidade + "3|2013|2013050000150|20130000000";
    // Texts containing NOTA give kind 1, even RECIBO E NOTA and NOTA E BILHETE. FOLHA gives kind
    // 4. Ticket texts give kind 5, with one line per DESPESAD row carrying its number and value,
    // or commitment.sub-number when there are no rows. Lower-case diária and unaccented DIARIA
    // fall to kind 9. Invoices and tickets are listed by number rather than by insertion order, so
    // 91 precedes 92.
    EXPECT_EQ(a.linhas(a.registros("ComprovanteLiquidacao")),
              a.linhas({
                  // a kind of invoice without an invoice row has no value: no record
                  inicio + "02|4|150.2|+|30.00|2013-05-03|Folha||",
                  inicio + "03|5|957001|+|15.00|2013-05-04|Passagens||",
                  inicio + "03|5|957002|+|25.00|2013-05-04|Passagens||",
                  inicio + "04|5|150.4|+|50.00|2013-05-05|Passagem||",
                  inicio + "05|9|150.5|+|60.00|2013-05-06|Minusculas||",
                  inicio + "06|1|88|+|70.00|2013-05-07|Nota e recibo|AUT88|S1",
                  inicio + "07|1|91|+|45.00|2013-06-08|Duas notas||",
                  inicio + "07|1|92|+|35.00|2013-06-08|Duas notas|AUT92|B",
                  // nor an invoice of value 0
                  inicio + "09|9|150.9|+|100.00|2013-06-10|Sem acento||",
                  // a receipt with invoice rows and an invoice with tickets: once each
                  inicio + "10|2|150.10|+|11.00|2013-06-11|Recibo com notas||",
                  inicio + "11|1|96|+|12.00|2013-06-12|Nota com bilhetes|AUT96|S2",
              }));
    // Only invoice 91, with a NULL authorization and an empty series, is logged, once per empty
    // field and in this order. The invoice-kind row without an invoice row writes nothing and logs
    // nothing.
    EXPECT_EQ(a.linhas(a.problemas()),
              a.linhas({
                  "Indicativo: Autorização da Nota Fiscal não pode ser vazio (Empenho: 150 - Liq: "
                  "7) / Altere a liquidação e informe a Autorização na tela de Nota Fiscal!!!",
                  "Indicativo: Número de Série da Nota Fiscal não pode ser vazio (Empenho: 150 - "
                  "Liq: 7) / Altere a liquidação e informe o Número de Série na tela de Nota "
                  "Fiscal!!!",
              }));
    // inicia cleared the view, so this single line is the voucher file. It closes as Indicativo,
    // the level of both logged problems, with the 11 records listed above.
    ASSERT_EQ(a.visao.linhas.size(), 1u);
    EXPECT_EQ(a.visao.linhas[0].fechamento->estado, EstadoArquivo::Indicativo);
    EXPECT_EQ(a.visao.linhas[0].fechamento->registros, 11);
}

// The first row of the third bimester writes no record; a cancel there still stops the file.
TEST_F(Liquidacao, CancelAfterARowWithoutRecordWritesNoFile) {
    teste::AmbienteGerador& a = inicia("03");
    // Cancels as soon as the view's first line reports a total. The emptiness check keeps
    // linhas[0] from being read before the file has a line.
    a.visao.aoProcessarEventos = [&a] {
        if (!a.visao.linhas.empty() && a.visao.linhas[0].total > 0) {
            a.contexto.cancelado = true;
        }
    };
    GerComprovanteLiquidacao comprovante;
    EXPECT_FALSE(executaGerador(a.fw, comprovante));
    // Switched off at once because the environment is shared; left on, the later tests would start
    // cancelled.
    a.contexto.cancelado = false;
    EXPECT_EQ(a.registros("ComprovanteLiquidacao"), QStringList());
    EXPECT_TRUE(a.arquivo(QStringLiteral("ComprovanteLiquidacao.xml")).isEmpty());
    // The cancelled file never gets a closing on its view line.
    EXPECT_FALSE(a.visao.linhas[0].fechamento);
}

}  // namespace
