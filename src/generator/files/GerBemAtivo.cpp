#include "generator/files/GerBemAtivo.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumExecucao.h"

namespace tceto {
namespace {

// An asset may have been bought on several commitments; the court takes its first link. The
// movement kinds map to the court's kinds of change: acquisition, depreciation, revaluation,
// write-off. Other kinds (changes of sector) are not reported.
const QString kMovimentos = QStringLiteral(
    "SELECT D.EMPRESA_DES AS EMPRESA, T.CGC AS CODUNDGESTORA, D.CODIGO_DES, "
    "D.PODER_DES AS CODORGAO, (D.ORGAO_DES||D.UNIDADE_DES) AS CODUNDORCAMENTARIA, "
    "(P.CODIGO_GRU_PAT||P.CHAPA_PAT) AS NUMERO, P.DISCR_PAT, R.NEMPG AS NUMEMPENHO, "
    "EXTRACT(MONTH FROM R.DATAE) AS MESEMPENHO, EXTRACT(YEAR FROM R.DATAE) AS ANOEMPENHO, "
    "M.DATA_MOV, S.NOSET_SET, M.CODIGO_CPL_MOV, CAST(2 AS INTEIRO) AS ESTADOBEM, M.VALOR_MOV, "
    "M.PERCENTUAL_MOV, "
    "CASE WHEN M.TIPO_MOV = 'A' THEN '01' "
    "WHEN M.TIPO_MOV = 'R' AND COALESCE(M.DEPRECIACAO_MOV, 'N') = 'S' THEN '02' "
    "WHEN M.TIPO_MOV = 'R' THEN '06' "
    "WHEN M.TIPO_MOV = 'B' THEN '11' END AS TIPOMOV "
    "FROM PT_MOVBEM M "
    "INNER JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
    "INNER JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV "
    "INNER JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
    "INNER JOIN TABEMPRESA T ON T.EMPRESA = D.EMPRESA_DES "
    "LEFT JOIN DESPES R ON R.PKEMP = (SELECT FIRST 1 E.PKEMP_PTE FROM PT_CADPAT_EMPEN E "
    "WHERE E.CODIGO_PAT_PTE = P.CODIGO_PAT ORDER BY E.CODIGO_PTE) "
    "WHERE M.TIPO_MOV IN ('A', 'B', 'R') AND M.DATA_MOV >= ? AND M.DATA_MOV < ? "
    // Entity, day, group and plate, kind, then the asset's key and every other column of the
    // movement (movements have no key: an asset may move twice in a day, even alike).
    "ORDER BY D.EMPRESA_DES, M.DATA_MOV, P.CODIGO_GRU_PAT, P.CHAPA_PAT, M.TIPO_MOV, "
    "P.CODIGO_PAT, M.CODIGO_SET_MOV, M.DEPRECIACAO_MOV, M.VALOR_MOV, M.PERCENTUAL_MOV, "
    "M.CODIGO_CPL_MOV");

const QString kCorrecao = QStringLiteral("CORRIJA NO MÓDULO PATRIMONIO, TABELAS, UNIDADES");

}  // namespace

const Layout& GerBemAtivo::layout() const {
    return *layoutDoDataset("BemAtivoImobilizado");
}

void GerBemAtivo::inicia(FrameworkGerador& fw) {
    cabecalho_.emplace(fw.contexto());
}

std::vector<ConsultaGerador> GerBemAtivo::consultas(const ContextoGeracao& contexto) const {
    // The whole last day counts: compared as "before the day after".
    return {{kMovimentos,
             {Value(contexto.periodo.inicio), Value(contexto.periodo.fim.addDays(1))},
             contexto.filtraEntidade}};
}

void GerBemAtivo::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    const QString unidade = textoColuna(linha, "CODIGO_DES");
    const QString orgao = textoColuna(linha, "CODORGAO");
    const QString unidadeOrcamentaria = textoColuna(linha, "CODUNDORCAMENTARIA");
    if (orgao.isEmpty()) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("CAMPO PODER DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: ") +
                   unidade + QLatin1Char(')'),
               kCorrecao);
    }
    if (unidadeOrcamentaria.isEmpty()) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral(
                   "CAMPO ORGÃO/UNIDADE DA UNIDADE DO PATRIMONIO NÃO INFORMADO (UNIDADE: ") +
                   unidade + QLatin1Char(')'),
               kCorrecao);
    }

    cabecalho_->preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    const Value numero(FormataCampo(u'I', textoColuna(linha, "NUMERO"), 15));
    // Only a commitment of the exercise is known to the court; an older purchase is sent as "0".
    const ContextoGeracao& contexto = fw.contexto();
    const Value& anoEmpenho = valorColuna(linha, "ANOEMPENHO");
    const QString empenho = anoEmpenho.toText() == QString::number(contexto.periodo.ano)
                                ? numeroEmpenho(anoEmpenho, valorColuna(linha, "MESEMPENHO"),
                                                valorColuna(linha, "NUMEMPENHO"))
                                : FormataCampo(u'S', QStringLiteral("0"), 13);

    registro.setValue(QStringLiteral("idOrgao"), FormataCampo(u'S', orgao, 2));
    registro.setValue(QStringLiteral("idUnidadeOrcamentaria"),
                      FormataCampo(u'S', unidadeOrcamentaria, 4));
    registro.setValue(QStringLiteral("numeroRegistroBem"), numero);
    campoFormatado(registro, "descricao", linha, "DISCR_PAT", u'S', 255);
    registro.setValue(QStringLiteral("numeroEmpenho"), Value(empenho));
    campoFormatado(registro, "data", linha, "DATA_MOV", u'D', 10);
    campoFormatado(registro, "valor", linha, "VALOR_MOV", u'V', 15);
    campoFormatado(registro, "setor", linha, "NOSET_SET", u'S', 255);
    registro.setValue(QStringLiteral("numeroTombamento"), numero);
    campoFormatado(registro, "contaContabil", linha, "CODIGO_CPL_MOV", u'S', 17);
    campoFormatado(registro, "estadoBem", linha, "ESTADOBEM", u'S', 2);
    campoFormatado(registro, "alteracaoBemAtivoImobilizado", linha, "TIPOMOV", u'S', 2);
    campoFormatado(registro, "percentual", linha, "PERCENTUAL_MOV", u'V', 15);
}

}  // namespace tceto
