#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "generator/GerTeste.h"
#include "generator/files/GerAlteracaoOrcamentaria.h"
#include "generator/files/GerBemAtivo.h"
#include "generator/files/GerExtraTransferencia.h"
#include "generator/files/GerLiquidacao.h"
#include "generator/files/GerPagamento.h"

using namespace tceto;

namespace {

// Pairs of records that the file's leading fields cannot tell apart, each pair stored in one
// order and then in the other. The engine hands tied rows over in an order of its own: on a large
// table the order in which they lie (and the plan), on a small one an order of their other
// columns, here set against the order the file must keep, that of the rows' keys.
constexpr int kPares = 4;

// The statements of pair `i` (1 to kPares) that store one of its rows.
using Linha = std::function<QStringList(int i)>;

struct Empate {
    const char* nome;
    std::function<std::unique_ptr<GeradorArquivo>()> gerador;
    QStringList cadastros;
    Linha primeiro;  // the row that comes first in the file
    Linha segundo;
    const char* campo;     // a field of the file that tells the two apart
    const char* noInicio;  // its value in the file's first record, pair 1's first
};

// A failed case is named, not dumped.
void PrintTo(const Empate& e, std::ostream* os) {
    *os << e.nome;
}

template <class G>
std::unique_ptr<GeradorArquivo> novo() {
    return std::make_unique<G>();
}

const QStringList kCadastros = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, VINGRUPO, VINCODIGO, "
    "DOTAC) VALUES (1, 10, 'N', '02', '05', '01', '001', '001', 1000)",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('001', '001', '001000000')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (1, '01', '12.345.678/0001-90')",
};

// A row of pair `i` (1 to kPares): statements with "%1" for the pair's number and "%2" for a
// number of the row's own.
Linha linha(int propria, const QStringList& sqls) {
    return [propria, sqls](int i) {
        QStringList r;
        for (QString s : sqls) {
            r << s.replace(QStringLiteral("%2"), QString::number(propria * 1000 + i))
                     .replace(QStringLiteral("%1"), QString::number(i));
        }
        return r;
    };
}

// Commitment 100 + i of 2013 and commitment 100 + i of 2012, still being paid: each number
// restarts every year. The older one has the higher key.
QString empenho(const char* data) {
    return QStringLiteral(
               "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
               "(%2, 100 + %1, '") +
           QString::fromLatin1(data) + QStringLiteral("', 5000, 'N', 1, 1)");
}

// Each of the two commitments liquidated once, as its liquidation 1, in March.
QStringList liquidado(const char* data) {
    return {empenho(data),
            "INSERT INTO DESLIQ VALUES (%2, 1, '2013-03-05', %2, 'Medição', 'RECIBO')"};
}

// The engine breaks a tie by comparing the rest of what it sorts as unsigned machine words: a
// negative amount after a positive one, a short text by its second letter before its first. Each
// pair below differs in one such column alone, so that only the file's own order puts the pair's
// rows the way the file must.

// A liquidation supported by an invoice, and its two invoice rows under one number, one amount
// and one series, their authorisations alone telling them apart.
QStringList liquidadoComNota() {
    return {empenho("2013-01-15"),
            "INSERT INTO DESLIQ VALUES (%2, 1, '2013-03-05', %2, 'Compra', 'NOTA FISCAL')",
            "INSERT INTO NOTA VALUES (%2, 1, '55', '19', '1', 100)"};
}
const QStringList kOutraAutorizacao = {
    "INSERT INTO NOTA VALUES (1000 + %1, 1, '55', '91', '1', 100)"};

// Two changes of one allocation in one entry of one decree, a reduction and an addition.
const QStringList kReducao = {
    "INSERT INTO CADDECRETO VALUES ('D%1', '20/2013', '2013-03-10', '2013-03-11', '2013-03-12')",
    "INSERT INTO DESALD VALUES (1, 'D%1', '2013-03-12', %1, 3, -5)"};
const QStringList kAdicao = {"INSERT INTO DESALD VALUES (1, 'D%1', '2013-03-12', %1, 3, 1)"};

// One payment order paying commitment 100 + i of 2012 and commitment 100 + i of 2013 at once,
// each on its liquidation 1 of March: the two records differ in the commitment's year and month,
// and in their amounts, by which the engine would otherwise settle the tie.
QStringList pago(const char* data, int valor) {
    return {
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, DATAE, TPEM, FICHA) VALUES (%2, NULL, "
        "100 + %1, '" +
            QString::fromLatin1(data) + "', 'OR', 1)",
        "INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (%2, 1, '2013-03-01', 500)",
        "INSERT INTO DESSUB VALUES (%2, 1, 1, NULL)",
        QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, EMPRESA, PKEMP, NUMSUB, NEMPG, "
                       "DTLAN, ORDPG, ORDPGSEQ, VALOR) VALUES (%2, 10, %2, 1, 100 + %1, "
                       "'2013-03-10', %1, %1, %3)")
            .replace(QStringLiteral("%3"), QString::number(valor))};
}

// An asset moved twice in one day, alike but for the ledger account each movement names.
const QStringList kSetor =
    kCadastros + QStringList{
                     "INSERT INTO PT_CADPATD VALUES (1, 10, '01', '02', '01')",
                     "INSERT INTO PT_CADPATS VALUES (1, 1, 'GARAGEM')",
                 };
QStringList movimento(const char* conta) {
    return {"INSERT INTO PT_MOVBEM VALUES (%1, 1, 'R', NULL, '2013-03-05', 300, 10, '" +
            QString::fromLatin1(conta) + "')"};
}

// One transfer's two debits of one account on one day, alike but for their descriptions.
const QStringList kConta =
    kCadastros +
    QStringList{
        "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, "
        "VINGRUPO, "
        "VINCODIGO) VALUES ('B1', 10, '1', '1234-5', '11120', '11111', '12345-6', '001', '001')",
    };
QStringList debito(const char* nome) {
    return {"INSERT INTO ORDCAI VALUES (%1, 'B1', '2013-03-05', 300, 0, '" +
            QString::fromLatin1(nome) + "')"};
}

const Empate kEmpates[] = {
    {"LiquidationsOfOneNumberInTwoYears", novo<GerLiquidacao>, kCadastros,
     linha(1, liquidado("2013-01-15")), linha(2, liquidado("2012-11-10")), "numeroEmpenho",
     "2013010000101"},
    {"DocumentsOfOneNumberInTwoYears", novo<GerComprovanteLiquidacao>, kCadastros,
     linha(1, liquidado("2013-01-15")), linha(2, liquidado("2012-11-10")), "numeroEmpenho",
     "2013010000101"},
    {"InvoicesOfOneNumber", novo<GerComprovanteLiquidacao>, kCadastros,
     linha(1, liquidadoComNota()), linha(2, kOutraAutorizacao), "autorizacaoNotaFiscal", "19"},
    {"ChangesOfOneEntry", novo<GerDecretoAlteracaoOrcamentaria>, kCadastros, linha(1, kReducao),
     linha(2, kAdicao), "valorAlteracao", "5.00"},
    {"PaymentsOfOneNumberInTwoYears", novo<GerPagamento>, kCadastros,
     linha(1, pago("2012-11-10", 100)), linha(2, pago("2013-01-15", 50)), "numeroEmpenho",
     "2012110000101"},
    {"MovementsOfOneAssetInADay", novo<GerBemAtivo>, kSetor,
     linha(1, QStringList{"INSERT INTO PT_CADPAT VALUES (%1, '103', '1%1', 'CAMINHONETE')"} +
                  movimento("12381010000000000")),
     linha(2, movimento("21381010000000000")), "contaContabil", "12381010000000000"},
    {"DebitsOfOneTransfer", novo<GerTransferencia>, kConta,
     linha(1, QStringList{"INSERT INTO TRANSFERENCIA VALUES (%1)"} + debito("AB")),
     linha(2, debito("BA")), "descricao", "AB"},
};

class Empates : public ::testing::TestWithParam<Empate> {
  protected:
    struct Arquivo {
        QByteArray bytes;
        int registros;
        QString primeiro;  // the case's field in the first record
    };

    // The file of the second bimester with each pair's rows stored in the given order.
    static Arquivo gera(const Linha& antes, const Linha& depois) {
        const Empate& e = GetParam();
        teste::AmbienteGerador a(false);
        a.executa(e.cadastros);
        for (int i = 1; i <= kPares; ++i) {
            a.executa(antes(i));
            a.executa(depois(i));
        }
        a.periodo("02", "10");
        const std::unique_ptr<GeradorArquivo> g = e.gerador();
        EXPECT_TRUE(executaGerador(a.fw, *g));
        const MemTable& t = a.layouts.tabela(g->layout());
        return {a.arquivo(QString::fromLatin1(g->layout().arquivo)), t.rowCount(),
                t.rowCount() > 0
                    ? t.valueAt(0, t.fieldIndexOrThrow(QString::fromLatin1(e.campo))).toText()
                    : QString()};
    }
};

TEST_P(Empates, TiedRecordsComeByTheirKeysWhicheverWayTheyAreStored) {
    const Empate& e = GetParam();
    const Arquivo assim = gera(e.primeiro, e.segundo);
    const Arquivo invertido = gera(e.segundo, e.primeiro);
    EXPECT_EQ(assim.registros, 2 * kPares);
    EXPECT_EQ(assim.primeiro.toStdString(), e.noInicio);
    EXPECT_EQ(invertido.bytes, assim.bytes);
}

INSTANTIATE_TEST_SUITE_P(Arquivos, Empates, ::testing::ValuesIn(kEmpates),
                         [](const ::testing::TestParamInfo<Empate>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
