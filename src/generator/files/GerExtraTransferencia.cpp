/*
 * Builds two bimester files from cash and ledger movements: extra-budgetary payments and receipts,
 * and bank transfers. For the first, consulta unions grouped payment rows with grouped receipt
 * rows. inicia must run first, since escreve dereferences cabecalho_ and looks up posicoes_.
 * escreve then either appends a record for a new key or adds the row's amount to the record
 * already written for that key. preenche copies its key fields from chave_, which only escreve
 * assigns, so it relies on escreve having set chave_ for the same row. The transfer file maps each
 * movement row to one record.
 */
#include "generator/files/GerExtraTransferencia.h"

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumExecucao.h"
#include "generator/files/GerComumPeriodo.h"

namespace tceto {
namespace {

// The direction follows the sum's sign against the account's nature; a group that sums to zero
// has none.
QString colunasExtra(const char* empresa, const char* data, const char* numero, const char* soma,
                     const char* despesaReceita, const char* movimentoPositivo) {
    // The sum expression appears five times as %4. For example, a sum of -50 on an account whose
    // nature is 'C' gives direction 'D', VALOR 50 and kind '03'; a positive sum gets the caller's
    // kind ('01' for payments, '02' for receipts).
    const QString s = QString::fromLatin1(soma);
    return QStringLiteral(
               "SELECT %1 AS EMPRESA, D.CGC AS CODUNDGESTORA, "
               "COALESCE(V.VINCULO_TCE, 0) AS VINCULO, %2 AS DATA, "
               "(SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
               "%3 AS NUMERODAEXTRAORCAMENTARIA, E.BALCO_TCE AS CODCONTABALANCETE, "
               "CASE WHEN %4 > 0 AND F.D_C = 'D' THEN 'D' "
               "WHEN %4 < 0 AND F.D_C = 'D' THEN 'C' "
               "WHEN %4 > 0 AND F.D_C = 'C' THEN 'C' "
               "WHEN %4 < 0 AND F.D_C = 'C' THEN 'D' END AS IDENTIFICADORDC, "
               "ABS(%4) AS VALOR, '%5' AS IDENTIFICADORDR, "
               "CASE WHEN %4 > 0 THEN '%6' ELSE '03' END AS TIPOMOVIMENTACAO, "
               "'0' || E.TIPO_TCE AS CLASSIFICACAO ")
        .arg(QString::fromLatin1(empresa), QString::fromLatin1(data), QString::fromLatin1(numero),
             s, QString::fromLatin1(despesaReceita), QString::fromLatin1(movimentoPositivo));
}

// Both halves of the union share this join, so each must alias its data row as A and its
// allocation row as C. Being inner joins, these drop any row whose allocation has no matching link
// code.
const QString kJuncaoExtra = QStringLiteral(
    "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
    "INNER JOIN EXTRA E ON E.EXTRA = C.FICHA_EXTRA "
    "INNER JOIN CONPLA_TCE F ON F.BALCO = E.BALCO_TCE "
    "INNER JOIN DESCON G ON G.CONTA = A.CONTA "
    "INNER JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO "
    "WHERE C.EXTRA = 'S' ");

// The columns after the account's nature are not selected: one number paid from two bank
// accounts, by two cheques or on two days gives two rows, which the file sums into one record.
QString grupoExtra(const char* empresa, const char* numero, const char* cheque) {
    // The grouping must list every non-aggregated column that colunasExtra selects, using the same
    // expressions. %1, %2 and %3 take the entity, number and cheque columns of each half.
    return QStringLiteral(
               "GROUP BY %1, D.CGC, COALESCE(V.VINCULO_TCE, 0), A.DTLAN, %2, "
               "E.BALCO_TCE, E.TIPO_TCE, F.D_C, "
               "CASE WHEN G.BALCO LIKE '3111%' THEN '00000' ELSE G.BANCO END, "
               "CASE WHEN G.BALCO LIKE '3111%' THEN '00000' ELSE G.AGENCIA END, "
               "%3, COALESCE(G.CONTA_XML, G.CONTA), "
               "CASE WHEN A.TIPODOCFINAN = '2' THEN '2' ELSE '1' END ")
        .arg(QString::fromLatin1(empresa), QString::fromLatin1(numero),
             QString::fromLatin1(cheque));
}

// Payments reach their allocation through the commitment, since the apportionment row carries only
// the commitment key.
const QString kPagamentosExtra =
    colunasExtra("A.EMPRESA", "A.DTLAN", "A.ORDPGSEQ", "SUM(A.VALOR)", "D", "01") +
    QStringLiteral(
        "FROM RATEIO_PAGAMENTO A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS C ON C.FICHA = B.FICHA ") +
    kJuncaoExtra;

// Receipts take the entity from the allocation row C rather than from A.
const QString kRecebimentosExtra =
    colunasExtra("C.EMPRESA", "CAST(A.DTLAN AS DATE)", "A.NLANC", "SUM(A.VAREC)", "R", "02") +
    QStringLiteral("FROM RECEIT A INNER JOIN RECDIS C ON C.FICHA = A.FICHA ") + kJuncaoExtra;

// These names follow the order of the fields in chave_, one for one. preenche indexes this array
// by chave_'s positions, so the two must keep the same length and order.
const char* const kChaveExtra[] = {
    "idUnidadeGestora",        "bimestre",      "exercicio",     "idRecursoVinculado",
    "numeroExtraOrcamentario", "contaContabil", "debitoCredito", "despesaReceita",
    "tipoMovimentacao",
};

// Each movement row is one side of a transfer: a debit when DEBIT is positive, otherwise a credit
// carrying CREDI. Cash accounts get zeroed bank and agency codes. A missing link code gives link
// 0. The WHERE clause is appended by consultas.
const QString kTransferencia = QStringLiteral(
    "SELECT C.EMPRESA, O.NTRANSF AS NUMEROREGISTRO, E.CGC AS UNIDADEGESTORA, "
    "COALESCE(V.VINCULO_TCE, 0) AS VINCULO, C.BALCO_TCE, "
    "CASE WHEN O.DEBIT > 0 THEN 'D' ELSE 'C' END AS DEBITOCREDITO, "
    "CASE WHEN O.DEBIT > 0 THEN O.DEBIT ELSE O.CREDI END AS VALOR, "
    "CASE WHEN C.BALCO LIKE '3111%' THEN '000' ELSE C.BANCO END AS NUMEROBANCO, "
    "CASE WHEN C.BALCO LIKE '3111%' THEN '00000' ELSE C.AGENCIA END AS AGENCIABANCO, "
    "COALESCE(C.CONTA_XML, C.CONTA) AS NUMCONTACORRENTE, O.DTLAN AS DATA, "
    "CASE WHEN COALESCE(O.NOME, '') = '' THEN 'TRANSFERENCIA BANCARIA' ELSE O.NOME END "
    "AS DESCRICAO, '03' AS TIPO "
    "FROM ORDCAI O INNER JOIN TRANSFERENCIA T ON T.NTRANSF = O.NTRANSF "
    "INNER JOIN DESCON C ON C.CONTA = O.CONTA "
    "INNER JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA "
    "LEFT JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO ");

}  // namespace

const Layout& GerRecDespExtra::layout() const {
    return *layoutDoDataset("RecDespExtraOrcamentarias");
}

QString GerRecDespExtra::nomeLista() const {
    return QStringLiteral("ReceitaDespesaExtraOrcamentaria.XML");
}

ConsultaGerador GerRecDespExtra::consulta(const ContextoGeracao& contexto) {
    const FiltroPeriodo periodo(contexto.periodo);
    // The period filter is applied to each half on its own, because each half ends in its own
    // GROUP BY.
    SqlMontado sql(kPagamentosExtra);
    periodo.noPeriodo(sql, QStringLiteral("A.DTLAN"), true);
    // UNION ALL keeps equal rows from the two halves; escreve merges them later. The ORDER BY uses
    // positions because of the union: 6 is the number, 10 the D/R flag (so payments 'D' come
    // before receipts 'R'), and 4 the date.
    sql << grupoExtra("A.EMPRESA", "A.ORDPGSEQ", "A.CHEQN") << "UNION ALL " << kRecebimentosExtra;
    periodo.noPeriodo(sql, QStringLiteral("A.DTLAN"), true);
    // Within one number: payments before receipts, then by day, so that a summed record keeps
    // the first day's date; then account, side and kind, entity, link and classification, which
    // the record takes from its first row, and the amount, which settles the rest (rows alike but
    // for it are summed into one record, whatever their order).
    sql << grupoExtra("C.EMPRESA", "A.NLANC", "A.CHEQUE")
        << "ORDER BY 6, 10, 4, 7, 8, 11, 2, 1, 3, 12, 9";
    return sql.consulta(true);
}

void GerRecDespExtra::inicia(FrameworkGerador& fw) {
    // Recreated for every run. The positions must be cleared so that a key from an earlier table
    // cannot point into this one.
    cabecalho_.emplace(fw.contexto());
    posicoes_.clear();
}

std::vector<ConsultaGerador> GerRecDespExtra::consultas(const ContextoGeracao& contexto) const {
    return {consulta(contexto)};
}

void GerRecDespExtra::escreve(const MemTable& linha, MemTable& tabela, FrameworkGerador& fw) {
    // The bimester and year are the same for every row of a run. In practice, then, the key is
    // made of the unit, link, number, account, direction, D/R flag and kind, all compared after
    // formatting.
    chave_ = QStringList{
        FormataCampo(u'I', textoColuna(linha, "CODUNDGESTORA"), 14),
        cabecalho_->bimestre,
        FormataCampo(u'S', QString::number(fw.contexto().periodo.ano), 4),
        FormataCampo(u'I', textoColuna(linha, "VINCULO"), 9),
        FormataCampo(u'I', textoColuna(linha, "NUMERODAEXTRAORCAMENTARIA"), 13),
        FormataCampo(u'S', textoColuna(linha, "CODCONTABALANCETE"), 17),
        FormataCampo(u'S', textoColuna(linha, "IDENTIFICADORDC"), 1),
        FormataCampo(u'S', textoColuna(linha, "IDENTIFICADORDR"), 1),
        FormataCampo(u'S', textoColuna(linha, "TIPOMOVIMENTACAO"), 2),
    };
    // The separator keeps the fields "AB","C" from matching "A","BC".
    const QString chaveUnica = chave_.join(QChar(0x1f));
    const auto achado = posicoes_.constFind(chaveUnica);
    if (achado == posicoes_.cend()) {
        // The new record is the last one, and records are only ever appended, so its position
        // stays valid.
        GeradorArquivo::escreve(linha, tabela, fw);
        posicoes_.insert(chaveUnica, tabela.recordCount() - 1);
        return;
    }
    // A missing amount counts as zero. For example, a record holding 100.00 that meets a row of
    // 25.50 becomes 125.50. Its date and classification stay those of its first row.
    const Decimal valor = linha.asDecimal(QStringLiteral("VALOR")).value_or(Decimal());
    tabela.moveTo(*achado);
    tabela.edit();
    const Decimal anterior =
        Decimal::fromText(tabela.asText(QStringLiteral("valor"))).value_or(Decimal());
    tabela.setValue(QStringLiteral("valor"), FormataCampo(u'V', (anterior + valor).toText(), 15));
    tabela.post();
}

void GerRecDespExtra::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    // Fills the key fields from chave_, which escreve has just computed for this row.
    for (int i = 0; i < chave_.size(); ++i) {
        registro.setValue(QString::fromLatin1(kChaveExtra[i]), Value(chave_[i]));
    }
    campoFormatado(registro, "data", linha, "DATA", u'D', 10);
    const Decimal valor = linha.asDecimal(QStringLiteral("VALOR")).value_or(Decimal());
    registro.setValue(QStringLiteral("valor"), FormataCampo(u'V', valor.toText(), 15));
    const QString classificacao = textoColuna(linha, "CLASSIFICACAO");
    if (!classificacao.isEmpty()) {
        registro.setValue(QStringLiteral("classificacao"), FormataCampo(u'S', classificacao, 2));
    } else {
        // The message names the number as a commitment for payments and as a receipt otherwise.
        const bool despesa = textoColuna(linha, "IDENTIFICADORDR") == QLatin1String("D");
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("Classificação (TCE) da Ficha Extra não Informado (") +
                   (despesa ? QStringLiteral("Empenho: ") : QStringLiteral("Receita: ")) +
                   textoColuna(linha, "NUMERODAEXTRAORCAMENTARIA") + QStringLiteral(")"),
               QStringLiteral("Clique no botão \"Tipo Extra\" no Módulo Gerador e informe!!!"));
    }
}

const Layout& GerTransferencia::layout() const {
    return *layoutDoDataset("Transferencias");
}

std::vector<ConsultaGerador> GerTransferencia::consultas(const ContextoGeracao& contexto) const {
    SqlMontado sql(kTransferencia);
    // Positions count from kTransferencia: 2 is the transfer number and 10 the account number.
    // Under 6 DESC, 'D' sorts before 'C'.
    sql << "WHERE "
        << FiltroPeriodo(contexto.periodo).condicaoNoPeriodo(QStringLiteral("O.DTLAN"), false)
        // Each transfer's debit before its credit, by bank account, then every other column of
        // the movement row (the movements have no key).
        << " ORDER BY 2, 6 DESC, 10, O.CONTA, O.DTLAN, O.DEBIT, O.CREDI, O.NOME";
    return {sql.consulta(true)};
}

void GerTransferencia::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "UNIDADEGESTORA"));
    campoFormatado(registro, "idRecursoVinculado", linha, "VINCULO", u'S', 9);
    campoFormatado(registro, "contaContabil", linha, "BALCO_TCE", u'S', 17);
    campoFormatado(registro, "debitoCredito", linha, "DEBITOCREDITO", u'S', 1);
    const QString conta = textoColuna(linha, "NUMCONTACORRENTE");
    // The account number is passed along with the bank and agency codes, so their conversion can
    // take it into account.
    registro.setValue(QStringLiteral("banco"),
                      codigoBanco(textoColuna(linha, "NUMEROBANCO"), conta));
    registro.setValue(QStringLiteral("agenciaBanco"),
                      codigoAgencia(textoColuna(linha, "AGENCIABANCO"), conta));
    campoFormatado(registro, "numeroContaCorrente", linha, "NUMCONTACORRENTE", u'S', 20);
    campoFormatado(registro, "numeroRegistro", linha, "NUMEROREGISTRO", u'I', 13);
    campoFormatado(registro, "tipoTransferencia", linha, "TIPO", u'S', 2);
    campoFormatado(registro, "data", linha, "DATA", u'D', 10);
    campoFormatado(registro, "valor", linha, "VALOR", u'V', 2);
    campoFormatado(registro, "descricao", linha, "DESCRICAO", u'S', 255);
}

}  // namespace tceto
