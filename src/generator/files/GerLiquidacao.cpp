#include "generator/files/GerLiquidacao.h"

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumExecucao.h"
#include "generator/files/GerComumPeriodo.h"

namespace tceto {
namespace {

// A liquidation whose creditor is missing is left out: the court could not name who is owed.
const QString kLiquidacoes = QStringLiteral(
    "SELECT C.EMPRESA, D.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
    "EXERCICIO, B.NEMPG AS NUMEMPENHO, "
    // The liquidated row's own year and month, as the document and payment files name it, also
    // for a reinforcement or a negative row: the court ties the files together by it.
    "EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO, EXTRACT(MONTH FROM B.DATAE) AS MESEMPENHO, "
    "A.NUMSUB AS NUMLIQUIDACAO, A.DATAE AS DATA, "
    "CASE WHEN A.VADEM < 0 THEN A.VADEM * -1 ELSE A.VADEM END AS VALOR, "
    "CASE WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL, "
    "CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS HISTORICO, "
    "'000' AS CODOPERACAO, B.NEMPG AS NUMPROCESSO, E.INSMF AS CODCREDOR, E.CODTIP, "
    "EXTRACT(MONTH FROM A.DATAE) AS MESREFERENCIA, "
    "EXTRACT(YEAR FROM A.DATAE) AS ANOREFERENCIA "
    "FROM VIEWLIQ A "
    "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
    "INNER JOIN DESDIS C ON B.FICHA = C.FICHA + 0 "
    "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
    "INNER JOIN DESFOR E ON E.CODIF = B.CODIF "
    "WHERE (C.EXTRA = 'N') AND (A.VADEM <> 0) ");

// The kinds of supporting document, read from the liquidation's document text; the first match
// wins, so an invoice stays an invoice whatever else its text says.
struct Documento {
    const char* padrao;  // case-sensitive, as the document kinds are typed in capitals
    const char* tipo;
    const char* numero;
    const char* valor;
};

// Without a document number of its own, a liquidation is named by its commitment and number.
constexpr const char* kNempgNumsub = "B.NEMPG||'.'||A.NUMSUB";

constexpr Documento kDocumentos[] = {
    {"%NOTA%", "'1'", "F.NOTA", "F.VALOR"},
    {"%RECIBO%", "'2'", kNempgNumsub, "A.VADEM"},
    {"%DIÁRIA%", "'3'", kNempgNumsub, "A.VADEM"},
    {"%FOLHA%", "'4'", kNempgNumsub, "A.VADEM"},
    {"%BILHETE%", "'5'", "COALESCE(E.NUMBILH, B.NEMPG||'.'||A.NUMSUB)",
     "COALESCE(E.VALORBILH, A.VADEM)"},
};
constexpr Documento kOutroDocumento = {nullptr, "'9'", kNempgNumsub, "A.VADEM"};

// One value chosen by the kind of document: CASE over the kinds in their order.
QString casoDocumento(const char* Documento::*parte) {
    QString caso = QStringLiteral("CASE");
    for (const Documento& d : kDocumentos) {
        caso += QStringLiteral(" WHEN A.DOC LIKE '") + QString::fromUtf8(d.padrao) +
                QStringLiteral("' THEN ") + QString::fromLatin1(d.*parte);
    }
    return caso + QStringLiteral(" ELSE ") + QString::fromLatin1(kOutroDocumento.*parte) +
           QStringLiteral(" END");
}

QString porDocumento(const char* Documento::*parte, const QString& nome) {
    return casoDocumento(parte) + QStringLiteral(" AS ") + nome + QStringLiteral(", ");
}

// The rows of a kind's own table join only the liquidations of that kind: the invoices an
// invoice, the tickets a ticket. A receipt with invoice rows, or an invoice with tickets, stays
// one document.
QString doTipo(const char* tipo) {
    return QStringLiteral(" AND ") + casoDocumento(&Documento::tipo) + QStringLiteral(" = ") +
           QString::fromLatin1(tipo) + QLatin1Char(' ');
}

// Only an invoice has an authorisation and a series. An invoice with several invoice rows, or a
// ticket with several tickets, gives one record for each.
const QString kComprovantes =
    QStringLiteral(
        "SELECT C.EMPRESA, D.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
        "EXERCICIO, B.NEMPG AS NUMEMPENHO, EXTRACT(MONTH FROM B.DATAE) AS MESEMPENHO, "
        "EXTRACT(YEAR FROM B.DATAE) AS ANOEMPENHO, EXTRACT(MONTH FROM A.DATAE) AS "
        "MESLIQUIDACAO, EXTRACT(YEAR FROM A.DATAE) AS ANOLIQUIDACAO, A.NUMSUB AS NUMLIQUIDACAO, ") +
    porDocumento(&Documento::tipo, QStringLiteral("TIPODOCUMENTO")) +
    porDocumento(&Documento::numero, QStringLiteral("NUMDOCUMENTO")) +
    porDocumento(&Documento::valor, QStringLiteral("VALOR")) +
    QStringLiteral(
        "CASE WHEN A.DOC LIKE '%NOTA%' THEN F.AUTORIZANF END AS AUTORIZACAONOTAFISCAL, "
        "CASE WHEN A.DOC LIKE '%NOTA%' THEN F.SERIE END AS MODELONOTAFISCAL, "
        "CAST(A.DATAE AS DATE) AS DATADOCUMENTO, "
        "CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS DESCRICAO, "
        "CASE WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL "
        "FROM VIEWLIQ A "
        "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
        "INNER JOIN DESDIS C ON B.FICHA = C.FICHA + 0 "
        "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
        "LEFT JOIN DESPESAD E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUB") +
    doTipo("'5'") +
    QStringLiteral("LEFT JOIN NOTA F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB") +
    doTipo("'1'") + QStringLiteral("WHERE C.EXTRA = 'N' AND A.VADEM > 0 ");

// Both statements reach the liquidations from the entity's allocations through their
// commitments: the allocation is never looked up from a commitment (its key is compared as an
// expression), which without index statistics made the engine read every entity's liquidations
// to keep one entity's.
// The liquidations of the period, by the liquidation's date. The view has no order of its own;
// `ordem` puts them by commitment and liquidation, as they were made, and ends in what tells two
// rows apart: a commitment number and a liquidation number repeat from year to year.
ConsultaGerador doPeriodo(const QString& consulta, const ContextoGeracao& contexto,
                          const char* ordem) {
    SqlMontado sql(consulta);
    FiltroPeriodo(contexto.periodo).noPeriodo(sql, QStringLiteral("A.DATAE"), true);
    sql << "ORDER BY " << ordem;
    return sql.consulta(true);
}

}  // namespace

const Layout& GerLiquidacao::layout() const {
    return *layoutDoDataset("Liquidacao");
}

std::vector<ConsultaGerador> GerLiquidacao::consultas(const ContextoGeracao& contexto) const {
    // Entity, commitment number, liquidation number, then the liquidation's key.
    return {doPeriodo(kLiquidacoes, contexto, "C.EMPRESA, B.NEMPG, A.NUMSUB, A.PKEMP")};
}

void GerLiquidacao::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    registro.setValue(QStringLiteral("numeroEmpenho"), empenhoDaLinha(linha));
    registro.setValue(
        QStringLiteral("numeroLiquidacao"),
        numeroLiquidacao(valorColuna(linha, "ANOREFERENCIA"), valorColuna(linha, "NUMLIQUIDACAO")));
    campoFormatado(registro, "data", linha, "DATA", u'D', 10);
    campoFormatado(registro, "valor", linha, "VALOR", u'V', 2);
    campoFormatado(registro, "sinal", linha, "SINAL", u'S', 1);
    campoFormatado(registro, "historico", linha, "HISTORICO", u'S', 255);
    campoFormatado(registro, "codigoOperacao", linha, "CODOPERACAO", u'S', 3);
    registro.setValue(QStringLiteral("numeroProcesso"),
                      numeroProcesso(valorColuna(linha, "NUMPROCESSO")));
    registro.setValue(QStringLiteral("idCredor"),
                      idCredor(textoColuna(linha, "CODTIP"), textoColuna(linha, "CODCREDOR")));
    campoFormatado(registro, "referenciaMes", linha, "MESREFERENCIA", u'S', 2);
    campoFormatado(registro, "referenciaAno", linha, "ANOREFERENCIA", u'S', 4);
}

const Layout& GerComprovanteLiquidacao::layout() const {
    return *layoutDoDataset("ComprovanteLiquidacao");
}

std::vector<ConsultaGerador> GerComprovanteLiquidacao::consultas(
    const ContextoGeracao& contexto) const {
    // Entity, commitment number, liquidation number, invoice and ticket numbers, then the
    // liquidation's key and every other field read from an invoice or a ticket row (neither
    // table has a key: two invoices of one liquidation may share a number).
    return {doPeriodo(kComprovantes, contexto,
                      "C.EMPRESA, B.NEMPG, A.NUMSUB, F.NOTA, E.NUMBILH, A.PKEMP, F.VALOR, "
                      "F.AUTORIZANF, F.SERIE, E.VALORBILH")};
}

// A document without value is no document to send.
bool GerComprovanteLiquidacao::registra(const MemTable& linha, FrameworkGerador& /*fw*/) {
    return valorColuna(linha, "VALOR").toDecimal().value_or(Decimal()) > Decimal();
}

void GerComprovanteLiquidacao::preenche(const MemTable& linha, MemTable& registro,
                                        FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    registro.setValue(QStringLiteral("numeroEmpenho"), empenhoDaLinha(linha));
    registro.setValue(QStringLiteral("numeroLiquidacao"), liquidacaoDaLinha(linha));
    const QString tipo = textoColuna(linha, "TIPODOCUMENTO");
    registro.setValue(QStringLiteral("tipoDocumento"), FormataCampo(u'I', tipo, 1));
    campoFormatado(registro, "numeroDocumento", linha, "NUMDOCUMENTO", u'S', 15);
    campoFormatado(registro, "sinal", linha, "SINAL", u'S', 1);
    campoFormatado(registro, "valor", linha, "VALOR", u'V', 2);
    campoFormatado(registro, "dataDocumento", linha, "DATADOCUMENTO", u'D', 10);
    campoFormatado(registro, "descricao", linha, "DESCRICAO", u'S', 255);
    if (tipo != QLatin1String("1")) {
        return;
    }
    const QString empenhoLiq = QStringLiteral(" (Empenho: ") + textoColuna(linha, "NUMEMPENHO") +
                               QStringLiteral(" - Liq: ") + textoColuna(linha, "NUMLIQUIDACAO") +
                               QLatin1Char(')');
    // Only an invoice has these; an invoice without them is still sent, and the user is told.
    struct DadoNota {
        const char* campo;
        const char* coluna;
        const char* problema;
        const char* correcao;
    };
    static constexpr DadoNota kDadosNota[] = {
        {"autorizacaoNotaFiscal", "AUTORIZACAONOTAFISCAL",
         "Autorização da Nota Fiscal não pode ser vazio",
         "Altere a liquidação e informe a Autorização na tela de Nota Fiscal!!!"},
        {"modeloNotaFiscal", "MODELONOTAFISCAL",
         "Número de Série da Nota Fiscal não pode ser vazio",
         "Altere a liquidação e informe o Número de Série na tela de Nota Fiscal!!!"},
    };
    for (const DadoNota& d : kDadosNota) {
        campoFormatado(registro, d.campo, linha, d.coluna, u'S', 15);
        if (textoColuna(linha, d.coluna).isEmpty()) {
            fw.LOG(TipoProblema::Indicativo, QString::fromUtf8(d.problema) + empenhoLiq,
                   QString::fromUtf8(d.correcao));
        }
    }
}

}  // namespace tceto
