#include "generator/files/GerEmpenho.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumExecucao.h"
#include "generator/files/GerComumPeriodo.h"

namespace tceto {
namespace {

// A reinforcement or an annulment names the commitment it changes, so the court can add it to
// that one; its own number still goes out as the process number. The organ, unit and functional
// codes kept on a commitment row win over its allocation's, which may have been reclassified
// since. Patterns are case-sensitive, as the procurement texts are typed in capitals. The
// entity's allocations lead to their commitments: the allocation is never looked up from a
// commitment (its key is compared as an expression), which without index statistics made the
// engine read every entity's commitments to keep one entity's.
const QString kEmpenhos = QStringLiteral(
    "SELECT B.EMPRESA, C.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
    "CASE WHEN A.REFORCO = 'S' OR A.VADEM < 0 THEN COALESCE(D.NEMPG, A.NEMPG) ELSE A.NEMPG END "
    "AS NUMEROEMPENHO, "
    "CASE WHEN A.REFORCO = 'S' OR A.VADEM < 0 THEN EXTRACT(YEAR FROM COALESCE(D.DATAE, A.DATAE)) "
    "ELSE EXTRACT(YEAR FROM A.DATAE) END AS ANOEMPENHO, "
    "CASE WHEN A.REFORCO = 'S' OR A.VADEM < 0 THEN EXTRACT(MONTH FROM COALESCE(D.DATAE, A.DATAE)) "
    "ELSE EXTRACT(MONTH FROM A.DATAE) END AS MESEMPENHO, "
    "CAST(A.DATAE AS DATE) AS DATA, "
    "CASE WHEN A.VADEM < 0 THEN A.VADEM * -1 ELSE A.VADEM END AS VALOR, "
    "CASE WHEN A.VADEM < 0 THEN '-' ELSE '+' END AS SINAL, "
    "COALESCE(SUBSTRING(A.CODLO_ANT FROM 1 FOR 2), B.PODER) AS CODORGAO, "
    "COALESCE(SUBSTRING(A.CODLO_ANT FROM 3 FOR 4), B.ORGAO||B.UNIDADE) AS CODUNDORCAMENTARIA, "
    "COALESCE(SUBSTRING(A.CFPRO_ANT FROM 1 FOR 2), B.FUNCAO) AS CODFUNCAO, "
    "COALESCE(SUBSTRING(A.CFPRO_ANT FROM 4 FOR 3), B.SUBFUNCAO) AS CODSUBFUNCAO, "
    "COALESCE(SUBSTRING(A.CFPRO_ANT FROM 8 FOR 4), B.PROGRAMA) AS CODPROGRAMA, "
    "COALESCE(SUBSTRING(A.CFPRO_ANT FROM 13 FOR 4), B.PROJATIV) AS CODPROJATIVIDADE, "
    "REPLACE(A.CATEC, '.', '') AS CODRUBRICA, "
    "COALESCE(E.VINCULO_TCE, '001000000') AS CODRECVINCULADO, "
    "F.INSMF AS CODCREDOR, F.CODTIP, "
    "CAST(SUBSTRING(A.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS HISTORICO, "
    "CASE "
    "WHEN A.LICIT IS NULL OR SUBSTRING(A.LICIT FROM 1 FOR 1) = '' THEN '01' "
    "WHEN A.LICIT LIKE '%DISPENSA%' THEN '01' "
    "WHEN A.LICIT LIKE '%INEX%' THEN '02' "
    "WHEN A.LICIT LIKE '%CONVITE%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '03' "
    "WHEN A.LICIT LIKE '%TOMADA%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '04' "
    "WHEN A.LICIT LIKE '%CONCORR%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '05' "
    "WHEN A.LICIT LIKE '%PREGÃO PRESENCIAL%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '07' "
    "WHEN A.LICIT LIKE '%PREGÃO ELETRÔNICO%' AND COALESCE(G.REGISTROPRECO, 'N') = 'N' THEN '08' "
    "WHEN A.LICIT LIKE '%PREGÃO PRESENCIAL%' AND G.REGISTROPRECO = 'S' THEN '09' "
    "WHEN A.LICIT LIKE '%PREGÃO ELETRÔNICO%' AND G.REGISTROPRECO = 'S' THEN '10' "
    "WHEN G.REGISTROPRECO = 'S' THEN '06' "
    "ELSE '99' END AS MODALLICITA, "
    "'000' AS CARACPECULIAR, A.NEMPG AS NUMPROCESSO, "
    "SUBSTRING(A.CONTRATO FROM 1 FOR 4)||H.ANO AS NUMCONTRATO, H.DTASSI AS DATACONTRATO, "
    "I.NUMCONV AS NUMCONVENIO, J.NUMERO AS NUMOBRA, "
    "CASE "
    "WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'GL' THEN 1 "
    "WHEN A.VADEM > 0 AND A.TPEM = 'GL' THEN 1 "
    "WHEN A.VADEM < 0 AND D.TPEM = 'GL' THEN 1 "
    "WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'ES' THEN 2 "
    "WHEN A.VADEM > 0 AND A.TPEM = 'ES' THEN 2 "
    "WHEN A.VADEM < 0 AND D.TPEM = 'ES' THEN 2 "
    "WHEN B.BALCO LIKE '3211%' AND A.TPEM_RESTO = 'OR' THEN 3 "
    "WHEN A.VADEM > 0 AND A.TPEM = 'OR' THEN 3 "
    "WHEN A.VADEM < 0 AND D.TPEM = 'OR' THEN 3 "
    "WHEN A.VADEM > 0 AND A.TPEM = 'AD' THEN 3 "
    "WHEN A.VADEM < 0 AND A.TPEM = 'DA' THEN 3 "
    "END AS TIPO "
    "FROM DESPES A "
    "INNER JOIN DESDIS B ON A.FICHA = B.FICHA + 0 "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
    "LEFT JOIN DESPES D ON D.PKEMP = A.PKEMPA "
    "LEFT JOIN VINCODIGO E ON E.VINGRUPO = A.VINGRUPO AND E.VINCODIGO = A.VINCODIGO "
    "INNER JOIN DESFOR F ON F.CODIF = A.CODIF "
    "LEFT JOIN CADLIC G ON G.NUMLIC = A.NUMLIC "
    "LEFT JOIN CONTRATOS H ON H.CODIGO = A.CONTRATO "
    "LEFT JOIN CADCONV I ON I.CONVENIO = A.CONVENIO "
    "LEFT JOIN CADOBRA J ON J.SEQUENCIAL = A.CODOBRA "
    "WHERE (B.EXTRA = 'N') AND A.TPEM NOT IN ('RD') AND (A.VADEM < 0 OR A.VADEM > 0) "
    "AND NOT EXISTS (SELECT Z.PKEMP FROM DESPES Z WHERE Z.PKEMP = A.PKEMPA AND Z.TPEM = 'RD') ");

const QString kContaEmpenho = QStringLiteral("62213010000000000");

// A number or code column that the court wants as digits, or an empty element when absent.
void numeroOpcional(const MemTable& linha, MemTable& registro, const char* coluna,
                    const char* campo) {
    const QString valor = textoColuna(linha, coluna);
    if (!valor.isEmpty()) {
        registro.setValue(QString::fromLatin1(campo), FormataCampo(u'I', valor, 15));
    }
}

}  // namespace

const Layout& GerEmpenho::layout() const {
    return *layoutDoDataset("Empenhos");
}

std::vector<ConsultaGerador> GerEmpenho::consultas(const ContextoGeracao& contexto) const {
    SqlMontado sql(kEmpenhos);
    FiltroPeriodo(contexto.periodo).noPeriodo(sql, QStringLiteral("A.DATAE"), true);
    // Year, commitment number, then the commitment row's key, which settles ties between
    // entities that share a number and between a commitment and its changes.
    sql << "ORDER BY EXTRACT(YEAR FROM A.DATAE), A.NEMPG, A.PKEMP";
    return {sql.consulta(true)};
}

void GerEmpenho::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    preencheClassificacao(registro, linha);
    registro.setValue(QStringLiteral("contaContabil"), FormataCampo(u'S', kContaEmpenho, 17));
    registro.setValue(
        QStringLiteral("idRubricaDespesa"),
        FormataCampo(u'S', textoColuna(linha, "CODRUBRICA") + QStringLiteral("000000000"), 16));
    campoFormatado(registro, "idRecursoVinculado", linha, "CODRECVINCULADO", u'S', 9);
    registro.setValue(QStringLiteral("idCredor"),
                      idCredor(textoColuna(linha, "CODTIP"), textoColuna(linha, "CODCREDOR")));
    registro.setValue(
        QStringLiteral("numeroEmpenho"),
        numeroEmpenho(valorColuna(linha, "ANOEMPENHO"), valorColuna(linha, "MESEMPENHO"),
                      valorColuna(linha, "NUMEROEMPENHO")));
    campoFormatado(registro, "data", linha, "DATA", u'D', 10);
    campoFormatado(registro, "valor", linha, "VALOR", u'V', 2);
    campoFormatado(registro, "sinal", linha, "SINAL", u'S', 1);
    campoFormatado(registro, "historico", linha, "HISTORICO", u'S', 255);
    registro.setValue(QStringLiteral("contraPartida"), FormataCampo(u'S', QString(), 9));
    campoFormatado(registro, "modalidadeLicitacao", linha, "MODALLICITA", u'S', 2);
    campoFormatado(registro, "caracteristicaPeculiar", linha, "CARACPECULIAR", u'S', 3);
    registro.setValue(QStringLiteral("numeroProcesso"),
                      numeroProcesso(valorColuna(linha, "NUMPROCESSO")));
    numeroOpcional(linha, registro, "NUMCONTRATO", "numeroContrato");
    campoFormatado(registro, "dataContrato", linha, "DATACONTRATO", u'D', 10);
    numeroOpcional(linha, registro, "NUMCONVENIO", "numeroConvenio");
    numeroOpcional(linha, registro, "NUMOBRA", "numeroObra");
    campoFormatado(registro, "tipo", linha, "TIPO", u'I', 1);
}

}  // namespace tceto
