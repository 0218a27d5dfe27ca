#include "generator/files/GerPagamento.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumExecucao.h"
#include "generator/files/GerComumPeriodo.h"

namespace tceto {
namespace {

// Columns and joins shared by the payments and the reversals. The liquidation is the one the
// sub-commitment names; a distribution row without sub-commitment is still a payment.
const QString kColunasPagamento = QStringLiteral(
    "SELECT A.EMPRESA, E.CGC AS CODUNDGESTORA, A.NEMPG AS NUMEMPENHO, "
    "EXTRACT(MONTH FROM D.DATAE) AS MESEMPENHO, EXTRACT(YEAR FROM D.DATAE) AS ANOEMPENHO, "
    "EXTRACT(YEAR FROM H.DATAE) AS ANOLIQUIDACAO, COALESCE(B.NUMLIQ, H.NUMSUB) AS NUMLIQUIDACAO, "
    "EXTRACT(YEAR FROM A.DTLAN) AS ANOPAGAMENTO, ");

const QString kColunasFinais = QStringLiteral(
    "A.DTLAN AS DATA, %1 AS SINAL, '000' AS CODOPERACAO, A.NEMPG AS NUMPROCESSO, "
    "(SELECT CAST(SUBSTRING(ORDPAG.PRODU FROM 1 FOR 255) AS VARCHAR(255)) FROM ORDPAG "
    "WHERE ORDPAG.ORDPG = A.ORDPG AND ORDPAG.EMPRESA = A.EMPRESA) AS HISTORICO, "
    "%2 AS VALOR, A.ORDPG "
    "FROM RATEIO_PAGAMENTO A "
    "LEFT JOIN DESSUB B ON B.PKEMP = A.PKEMP AND B.NUMSUB = A.NUMSUB "
    "LEFT JOIN VIEWLIQ H ON H.PKEMP = B.PKEMP AND H.NUMSUB = B.NUMLIQ "
    "INNER JOIN DESPES D ON D.PKEMP = A.PKEMP "
    "INNER JOIN TABEMPRESA E ON E.EMPRESA = A.EMPRESA "
    "INNER JOIN DESDIS F ON F.FICHA = D.FICHA "
    "WHERE (F.EXTRA = 'N') ");

const QString kGrupoPagamento = QStringLiteral(
    "GROUP BY A.EMPRESA, A.NEMPG, COALESCE(B.NUMLIQ, H.NUMSUB), EXTRACT(YEAR FROM A.DTLAN), "
    "A.ORDPGSEQ, A.DTLAN, E.CGC, EXTRACT(MONTH FROM D.DATAE), EXTRACT(YEAR FROM H.DATAE), "
    "EXTRACT(YEAR FROM D.DATAE), A.ORDPG");

// A reversal is sent under the sequence number of the order it reverses. The return of an
// advance ('DA') points to the advance's commitment, any other reversal to the sub-commitment
// it reverses. Either may be an item of several orders: the lowest number is taken, where a
// plain lookup would stop the whole run. Order numbers repeat from entity to entity: the order
// is the reversal's entity's.
const QString kOrdemEstornada = QStringLiteral(
    "CASE WHEN D.TPEM = 'DA' THEN "
    "(SELECT MIN(Z.ORDPGSEQ) FROM ORDPAG Z "
    "INNER JOIN SUBORD Y ON Y.ORDPG = Z.ORDPG AND Z.EMPRESA = A.EMPRESA "
    "INNER JOIN DESSUB W ON W.PKEMP = Y.PKEMP AND W.NUMSUB = Y.NUMSUB "
    "INNER JOIN DESPES X ON X.PKEMP = W.PKEMP WHERE X.PKEMP = D.PKEMPA) "
    "ELSE (SELECT MIN(Z.ORDPGSEQ) FROM ORDPAG Z "
    "INNER JOIN SUBORD Y ON Y.ORDPG = Z.ORDPG AND Z.EMPRESA = A.EMPRESA "
    "INNER JOIN DESSUB W ON W.PKEMP = Y.PKEMP AND W.NUMSUB = Y.NUMSUB "
    "WHERE W.PKEMP = D.PKEMP AND W.NUMSUB = B.NUMSUBA) END AS NUMPAGAMENTO, ");

// The bank side reads the liquidation from the sub-commitment and, failing that, from the
// commitment the row refers to; that commitment may have several liquidations, and joining them
// all would repeat the amount once per liquidation.
const QString kFinanceiro = QStringLiteral(
    "SELECT T.EMPRESA, T.CODUNDGESTORA, T.NUMEMPENHO, T.MESEMPENHO, T.ANOEMPENHO, T.DATA, "
    "T.NUMLIQUIDACAO, T.NUMPAGAMENTO, T.CODCONTABALANCETE, T.NUMCHEQUE, T.TIPOPAGAMENTO, "
    "CASE WHEN SUM(T.VALOR) >= 0 THEN '+' ELSE '-' END AS SINAL, ABS(SUM(T.VALOR)) AS VALOR "
    "FROM (SELECT A.EMPRESA, B.CGC AS CODUNDGESTORA, A.NEMPG AS NUMEMPENHO, "
    "EXTRACT(MONTH FROM C.DATAE) AS MESEMPENHO, EXTRACT(YEAR FROM C.DATAE) AS ANOEMPENHO, "
    "C.DATAE AS DATA, "
    "COALESCE(F.NUMLIQ, (SELECT MIN(H.NUMSUB) FROM VIEWLIQ H WHERE H.PKEMP = C.PKEMPA)) "
    "AS NUMLIQUIDACAO, "
    "A.ORDPGSEQ AS NUMPAGAMENTO, D.BALCO_TCE AS CODCONTABALANCETE, D.BANCO, D.AGENCIA, "
    "COALESCE(D.CONTA_XML, D.CONTA) AS CONTAXML, "
    "CASE WHEN D.BALCO LIKE '3111' THEN 'CAIXA' ELSE COALESCE(A.CHEQN, '0000000000') END "
    "AS NUMCHEQUE, "
    "CASE WHEN A.TIPODOCFINAN = '2' THEN '2' ELSE '1' END AS TIPOPAGAMENTO, A.VALOR, A.ORDPG "
    "FROM RATEIO_PAGAMENTO A "
    "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
    "INNER JOIN DESPES C ON C.PKEMP = A.PKEMP "
    "INNER JOIN DESCON D ON D.CONTA = A.CONTA "
    "INNER JOIN DESDIS E ON E.FICHA = C.FICHA "
    "INNER JOIN DESSUB F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB "
    // A payment without cheque number (an automatic debit) is a payment all the same.
    "WHERE (E.EXTRA = 'N') AND COALESCE(A.CHEQN, '') NOT LIKE 'DESCON%' ");

const QString kGrupoFinanceiro = QStringLiteral(
    ") T GROUP BY T.EMPRESA, T.CODUNDGESTORA, T.NUMEMPENHO, T.MESEMPENHO, T.ANOEMPENHO, T.DATA, "
    "T.NUMPAGAMENTO, T.CODCONTABALANCETE, T.BANCO, T.AGENCIA, T.CONTAXML, T.NUMCHEQUE, "
    "T.NUMLIQUIDACAO, T.TIPOPAGAMENTO "
    // Entity, payment, commitment and liquidation numbers, account, cheque and kind, then the
    // rest of the grouping: the commitment's date (which holds its year and month) and the bank.
    "ORDER BY T.EMPRESA, T.NUMPAGAMENTO, T.NUMEMPENHO, T.NUMLIQUIDACAO, T.CODCONTABALANCETE, "
    "T.NUMCHEQUE, T.TIPOPAGAMENTO, T.DATA, T.BANCO, T.AGENCIA, T.CONTAXML, MIN(T.ORDPG)");

// A number the bank side writes in thirteen digits, without year.
QString trezeDigitos(const MemTable& linha, const char* nome) {
    return FormataCampo(u'S', comZeros(inteiroDe(valorColuna(linha, nome)), 13), 13);
}

void campo(MemTable& registro, const char* nome, const QString& valor) {
    registro.setValue(QString::fromLatin1(nome), Value(valor));
}

}  // namespace

const Layout& GerPagamento::layout() const {
    return *layoutDoDataset("Pagamento");
}

std::vector<ConsultaGerador> GerPagamento::consultas(const ContextoGeracao& contexto) const {
    const FiltroPeriodo periodo(contexto.periodo);
    SqlMontado sql;
    sql << kColunasPagamento << "A.ORDPGSEQ AS NUMPAGAMENTO, "
        << kColunasFinais.arg(QStringLiteral("'+'"), QStringLiteral("SUM(A.VALOR)"));
    periodo.noPeriodoPeloIndice(sql, QStringLiteral("A.DTLAN"));
    sql << "AND A.VALOR > 0 " << kGrupoPagamento << " UNION ALL " << kColunasPagamento
        << kOrdemEstornada
        << kColunasFinais.arg(QStringLiteral("'-'"), QStringLiteral("SUM(A.VALOR) * -1"));
    periodo.noPeriodoPeloIndice(sql, QStringLiteral("A.DTLAN"));
    sql << "AND A.VALOR < 0 " << kGrupoPagamento
        << ", D.TPEM, B.NUMSUBA, D.PKEMPA, D.PKEMP "
           // Date, entity, payment, commitment and liquidation numbers, sign, the order's own
           // number, then the rest of the grouping: the commitment's year and month and the
           // liquidation's year (a number repeats from year to year) and the amount (a reversal
           // groups by the row it reverses, which the file does not name)
           "ORDER BY 10, 1, 9, 3, 7, 11, 16, 5, 4, 6, 15";
    return {sql.consulta(true)};
}

void GerPagamento::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    campo(registro, "numeroEmpenho", empenhoDaLinha(linha));
    campo(registro, "numeroPagamento",
          FormataCampo(u'S',
                       textoColuna(linha, "ANOPAGAMENTO") +
                           comZeros(inteiroDe(valorColuna(linha, "NUMPAGAMENTO")), 9),
                       13));
    // Without a liquidation row the year is empty and the number is nine zeros.
    campo(registro, "numeroLiquidacao", liquidacaoDaLinha(linha));
    campoFormatado(registro, "data", linha, "DATA", u'D', 10);
    campoFormatado(registro, "valor", linha, "VALOR", u'V', 2);
    campoFormatado(registro, "sinal", linha, "SINAL", u'S', 1);
    campoFormatado(registro, "historico", linha, "HISTORICO", u'S', 255);
    campoFormatado(registro, "codigoOperacao", linha, "CODOPERACAO", u'S', 3);
    campo(registro, "numeroProcesso", numeroProcesso(valorColuna(linha, "NUMPROCESSO")));
}

const Layout& GerDepositoPagamento::layout() const {
    return *layoutDoDataset("DepositoPagamento");
}

const Layout& GerPagamentoFinanceiro::layout() const {
    return *layoutDoDataset("PagamentoFinanceiro");
}

std::vector<ConsultaGerador> GerPagamentoFinanceiro::consultas(
    const ContextoGeracao& contexto) const {
    SqlMontado sql;
    sql << kFinanceiro;
    FiltroPeriodo(contexto.periodo).noPeriodoPeloIndice(sql, QStringLiteral("A.DTLAN"));
    sql << kGrupoFinanceiro;
    return {sql.consulta(true)};
}

void GerPagamentoFinanceiro::preenche(const MemTable& linha, MemTable& registro,
                                      FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    // The court's resource field carries the document kind here.
    campoFormatado(registro, "idRecursoVinculado", linha, "TIPOPAGAMENTO", u'S', 1);
    campo(registro, "numeroEmpenho", empenhoDaLinha(linha));
    campo(registro, "numeroPagamento", trezeDigitos(linha, "NUMPAGAMENTO"));
    campo(registro, "numeroRegistro", trezeDigitos(linha, "NUMLIQUIDACAO"));
    campoFormatado(registro, "data", linha, "DATA", u'D', 10);
    campoFormatado(registro, "contaContabil", linha, "CODCONTABALANCETE", u'S', 17);
    campoFormatado(registro, "sinal", linha, "SINAL", u'S', 1);
    campoFormatado(registro, "valor", linha, "VALOR", u'V', 2);
    const QString cheque = textoColuna(linha, "NUMCHEQUE");
    campo(registro, "numeroCheque",
          cheque.isEmpty() ? QStringLiteral("0000000000") : FormataCampo(u'S', cheque, 20));
}

}  // namespace tceto
