#include "generator/GerLiquidacao.h"

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/GerComum.h"
#include "generator/GerComumExecucao.h"
#include "generator/GerComumPeriodo.h"

namespace tceto {
namespace {

// A liquidation whose creditor is missing is left out: the court could not name who is owed.
const QString kLiquidacoes = QStringLiteral(
    "SELECT C.EMPRESA, D.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
    "EXERCICIO, B.NEMPG AS NUMEROEMPENHO, "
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
    "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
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
        "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
        "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
        "LEFT JOIN DESPESAD E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUB") +
    doTipo("'5'") +
    QStringLiteral("LEFT JOIN NOTA F ON F.PKEMP = A.PKEMP AND F.NUMSUB = A.NUMSUB") +
    doTipo("'1'") + QStringLiteral("WHERE C.EXTRA = 'N' AND A.VADEM > 0 ");

// The liquidations of the period, by the liquidation's date. The view has no order of its own;
// `ordem` puts them by commitment and liquidation, as they were made.
ConsultaGerador doPeriodo(const QString& consulta, const ContextoGeracao& contexto,
                          const char* ordem) {
    SqlMontado sql(consulta);
    FiltroPeriodo(contexto.periodo).noPeriodo(sql, QStringLiteral("A.DATAE"), true);
    sql << "ORDER BY " << ordem;
    return sql.consulta(true);
}

Value coluna(const MemTable& linha, const char* nome) {
    return linha.value(QString::fromLatin1(nome));
}

}  // namespace

const Layout& GerLiquidacao::layout() const {
    return *layoutDoDataset("Liquidacao");
}

std::vector<ConsultaGerador> GerLiquidacao::consultas(const ContextoGeracao& contexto) const {
    return {doPeriodo(kLiquidacoes, contexto, "C.EMPRESA, B.NEMPG, A.NUMSUB")};
}

void GerLiquidacao::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    registro.setValue(QStringLiteral("numeroEmpenho"),
                      numeroEmpenho(coluna(linha, "ANOEMPENHO"), coluna(linha, "MESEMPENHO"),
                                    coluna(linha, "NUMEROEMPENHO")));
    registro.setValue(
        QStringLiteral("numeroLiquidacao"),
        numeroLiquidacao(coluna(linha, "ANOREFERENCIA"), coluna(linha, "NUMLIQUIDACAO")));
    registro.setValue(QStringLiteral("data"), FormataCampo(u'D', textoColuna(linha, "DATA"), 10));
    registro.setValue(QStringLiteral("valor"), FormataCampo(u'V', textoColuna(linha, "VALOR"), 2));
    registro.setValue(QStringLiteral("sinal"), FormataCampo(u'S', textoColuna(linha, "SINAL"), 1));
    registro.setValue(QStringLiteral("historico"),
                      FormataCampo(u'S', textoColuna(linha, "HISTORICO"), 255));
    registro.setValue(QStringLiteral("codigoOperacao"),
                      FormataCampo(u'S', textoColuna(linha, "CODOPERACAO"), 3));
    registro.setValue(QStringLiteral("numeroProcesso"),
                      numeroProcesso(coluna(linha, "NUMPROCESSO")));
    registro.setValue(QStringLiteral("idCredor"),
                      idCredor(textoColuna(linha, "CODTIP"), textoColuna(linha, "CODCREDOR")));
    registro.setValue(QStringLiteral("referenciaMes"),
                      FormataCampo(u'S', textoColuna(linha, "MESREFERENCIA"), 2));
    registro.setValue(QStringLiteral("referenciaAno"),
                      FormataCampo(u'S', textoColuna(linha, "ANOREFERENCIA"), 4));
}

const Layout& GerComprovanteLiquidacao::layout() {
    return *layoutDoDataset("ComprovanteLiquidacao");
}

ConsultaGerador GerComprovanteLiquidacao::consulta(const ContextoGeracao& contexto) {
    return doPeriodo(kComprovantes, contexto, "C.EMPRESA, B.NEMPG, A.NUMSUB, F.NOTA, E.NUMBILH");
}

bool GerComprovanteLiquidacao::executa(FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const Layout& lay = layout();
    const QString arquivo = QString::fromLatin1(lay.arquivo);

    fw.CRIAR_ARQ(contexto.tipoArq, arquivo);
    MemTable& registro = fw.layouts().tabela(lay);
    reiniciaTabelaLayout(registro, lay);
    const ConsultaGerador c = consulta(contexto);
    fw.SQL(c.sql, c.parametros, c.filtrar);
    const CabecalhoArquivo cabecalho(contexto);
    MemTable& linha = fw.CdsGeral();
    for (linha.first(); !linha.eof(); linha.next()) {
        const Value valor = coluna(linha, "VALOR");
        if (valor.toDecimal().value_or(Decimal()) > Decimal()) {
            registro.append();
            cabecalho.preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
            const auto s = [&](const char* campo, const char* nome, int tamanho) {
                registro.setValue(QString::fromLatin1(campo),
                                  FormataCampo(u'S', textoColuna(linha, nome), tamanho));
            };
            registro.setValue(
                QStringLiteral("numeroEmpenho"),
                numeroEmpenho(coluna(linha, "ANOEMPENHO"), coluna(linha, "MESEMPENHO"),
                              coluna(linha, "NUMEMPENHO")));
            registro.setValue(
                QStringLiteral("numeroLiquidacao"),
                numeroLiquidacao(coluna(linha, "ANOLIQUIDACAO"), coluna(linha, "NUMLIQUIDACAO")));
            const QString tipo = textoColuna(linha, "TIPODOCUMENTO");
            registro.setValue(QStringLiteral("tipoDocumento"), FormataCampo(u'I', tipo, 1));
            s("numeroDocumento", "NUMDOCUMENTO", 15);
            s("sinal", "SINAL", 1);
            registro.setValue(QStringLiteral("valor"),
                              FormataCampo(u'V', textoColuna(linha, "VALOR"), 2));
            registro.setValue(QStringLiteral("dataDocumento"),
                              FormataCampo(u'D', textoColuna(linha, "DATADOCUMENTO"), 10));
            s("descricao", "DESCRICAO", 255);

            if (tipo == QLatin1String("1")) {
                const QString empenhoLiq = QStringLiteral(" (Empenho: ") +
                                           textoColuna(linha, "NUMEMPENHO") +
                                           QStringLiteral(" - Liq: ") +
                                           textoColuna(linha, "NUMLIQUIDACAO") + QLatin1Char(')');
                s("autorizacaoNotaFiscal", "AUTORIZACAONOTAFISCAL", 15);
                if (textoColuna(linha, "AUTORIZACAONOTAFISCAL").isEmpty()) {
                    fw.LOG(TipoProblema::Indicativo,
                           QStringLiteral("Autorização da Nota Fiscal não pode ser vazio") +
                               empenhoLiq,
                           QStringLiteral("Altere a liquidação e informe a Autorização na tela "
                                          "de Nota Fiscal!!!"));
                }
                s("modeloNotaFiscal", "MODELONOTAFISCAL", 15);
                if (textoColuna(linha, "MODELONOTAFISCAL").isEmpty()) {
                    fw.LOG(TipoProblema::Indicativo,
                           QStringLiteral("Número de Série da Nota Fiscal não pode ser vazio") +
                               empenhoLiq,
                           QStringLiteral("Altere a liquidação e informe o Número de Série na "
                                          "tela de Nota Fiscal!!!"));
                }
            }
            registro.post();
        }
        fw.avancaRegistro();
        if (fw.cancelado()) {
            return false;
        }
    }
    fw.Fecha_arq(contexto.tipoArq, arquivo, registro, registro.recordCount());
    return true;
}

}  // namespace tceto
