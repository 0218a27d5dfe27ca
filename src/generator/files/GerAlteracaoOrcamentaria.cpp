#include "generator/files/GerAlteracaoOrcamentaria.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumExecucao.h"
#include "generator/files/GerComumPeriodo.h"

namespace tceto {
namespace {

// The court's kind of change: the first line that matches wins. The sign decides only the
// annulment lines and the reduction; a negative change of another source keeps its credit kind.
const QString kDecretos = QStringLiteral(
    "SELECT B.EMPRESA, C.CGC AS CODUNDGESTORA, B.VINGRUPO, B.VINCODIGO, B.PODER AS CODORGAO, "
    "B.ORGAO||B.UNIDADE AS CODUNDORCAMENTARIA, B.FUNCAO AS CODFUNCAO, "
    "B.SUBFUNCAO AS CODSUBFUNCAO, B.PROGRAMA AS CODPROGRAMA, B.PROJATIV AS CODPROJATIVIDADE, "
    "B.CATEGORIA||B.GRUPO||B.MODALIDADE||B.ELEMENTO||B.DESDOBRO||'000000000' AS CODRUBRICA, "
    "COALESCE(D.VINCULO_TCE, '001000000') AS CODRECVINCULADO, A.DECRETO AS NUMDOCUMENTO, "
    "A.DTLAN AS DATADOCUMENTO, A.DTLAN AS DATAALTERACAO, A.NLANC AS NUMALTERACAO, "
    "CASE WHEN B.CREDITO = 'EX' THEN '11' "
    "WHEN B.DOTAC > 0 AND A.IE IN (3, 5) THEN '01' "
    "WHEN B.DOTAC > 0 AND A.IE = 2 THEN '02' "
    "WHEN B.DOTAC > 0 AND A.VALOR > 0 AND A.IE = 1 THEN '03' "
    "WHEN B.DOTAC > 0 AND A.IE = 4 THEN '04' "
    "WHEN B.DOTAC = 0 AND A.IE IN (3, 5) THEN '05' "
    "WHEN B.DOTAC = 0 AND A.IE = 2 THEN '06' "
    "WHEN B.DOTAC = 0 AND A.VALOR > 0 AND A.IE = 1 THEN '07' "
    "WHEN B.DOTAC = 0 AND A.IE = 4 THEN '08' "
    "WHEN A.VALOR < 0 THEN '09' "
    "WHEN A.IE IN (8, 9) THEN '13' END AS TIPOALTERACAO, "
    "ABS(A.VALOR) AS VALORALTERACAO "
    "FROM DESALD A "
    "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
    "INNER JOIN TABEMPRESA C ON C.EMPRESA = B.EMPRESA "
    "LEFT JOIN VINCODIGO D ON D.VINGRUPO = B.VINGRUPO AND D.VINCODIGO = B.VINCODIGO "
    "INNER JOIN CADDECRETO E ON E.DECRETO = A.DECRETO "
    "WHERE (A.VALOR <> 0) ");

// The budget law itself authorises no change of its own: a decree under it brings no law.
const QString kLeisDecretos = QStringLiteral(
    "SELECT DISTINCT C.EMPRESA, D.CGC AS CODUNDGESTORA, A.LEI AS NUMLEIALTERACAO, "
    "COALESCE(CAST(A.DATAPUB AS DATE), CAST(A.DTLEI AS DATE)) AS DATAPUBLEIALTERACAO, "
    "'03' AS LEI "
    "FROM CADDECRETO A "
    "INNER JOIN DESALD B ON B.DECRETO = A.DECRETO "
    "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
    "INNER JOIN TABEMPRESA D ON D.EMPRESA = C.EMPRESA "
    "WHERE NOT EXISTS (SELECT Z.LEI FROM PARAMORC Z WHERE Z.LEI = A.LEI "
    "AND EXTRACT(YEAR FROM A.DTLEI) = EXTRACT(YEAR FROM Z.DTLEI)) ");

const QString kLeisPlano = QStringLiteral(
    "SELECT B.EMPRESA, B.CGC AS CODUNDGESTORA, A.LEI AS NUMLEIALTERACAO, "
    "A.DTPUBL AS DATAPUBLEIALTERACAO, '01' AS LEI "
    "FROM PPA_CADASTRO A "
    "INNER JOIN TABEMPRESA B ON B.EMPRESA = (SELECT CADCLI.EMPRESA FROM CADCLI) "
    "WHERE (A.MODULO = 'ALT') ");

}  // namespace

const Layout& GerDecretoAlteracaoOrcamentaria::layout() const {
    return *layoutDoDataset("AlteracaoDotacao");
}

std::vector<ConsultaGerador> GerDecretoAlteracaoOrcamentaria::consultas(
    const ContextoGeracao& contexto) const {
    SqlMontado sql(kDecretos);
    FiltroPeriodo(contexto.periodo).noPeriodo(sql, QStringLiteral("A.DTLAN"), true);
    // By entry number, then every column of the change row (the changes have no key: one
    // decree's entry may move several allocations).
    sql << "ORDER BY A.NLANC, A.FICHA, A.DTLAN, A.DECRETO, A.IE, A.VALOR";
    return {sql.consulta(contexto.filtraEntidade)};
}

void GerDecretoAlteracaoOrcamentaria::preenche(const MemTable& linha, MemTable& registro,
                                               FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    preencheClassificacao(registro, linha);
    campoFormatado(registro, "idRubricaDespesa", linha, "CODRUBRICA", u'S', 16);
    campoFormatado(registro, "idRecursoVinculado", linha, "CODRECVINCULADO", u'S', 9);
    // A missing link or a null court code is the ordinary resource; an empty code is a link
    // someone opened for the court and left unfinished.
    if (textoColuna(linha, "CODRECVINCULADO").isEmpty()) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("Vinculo ") + textoColuna(linha, "VINGRUPO") + u'.' +
                   textoColuna(linha, "VINCODIGO") +
                   QStringLiteral(" sem informação do vinculo do TCE-TO!!!"),
               QStringLiteral("Entre no Módulo TCE-TO, clique no botão \"Classif.Vinculo\" e "
                              "efetue o acerto."));
    }
    campoFormatado(registro, "numeroDocumento", linha, "NUMDOCUMENTO", u'S', 5);
    campoFormatado(registro, "dataDocumento", linha, "DATADOCUMENTO", u'D', 10);
    campoFormatado(registro, "dataAlteracao", linha, "DATAALTERACAO", u'D', 10);
    campoFormatado(registro, "numeroAlteracao", linha, "NUMALTERACAO", u'S', 5);
    campoFormatado(registro, "tipoAlteracao", linha, "TIPOALTERACAO", u'S', 5);
    campoFormatado(registro, "valorAlteracao", linha, "VALORALTERACAO", u'V', 2);
}

const Layout& GerAlteracoesLeis::layout() const {
    return *layoutDoDataset("AlteracoesLeis");
}

std::vector<ConsultaGerador> GerAlteracoesLeis::consultas(const ContextoGeracao& contexto) const {
    const FiltroPeriodo periodo(contexto.periodo);
    SqlMontado sql(kLeisDecretos);
    periodo.noPeriodo(sql, QStringLiteral("A.DTLAN"), true);
    sql << " UNION ALL " << kLeisPlano;
    periodo.noPeriodo(sql, QStringLiteral("A.DTINIALT"), true);
    // The decrees' laws first, as the court reads them, then by entity, law and date: every
    // field written (the CNPJ is the entity's), so that only equal records tie.
    sql << " ORDER BY 5 DESC, 1, 3, 4";
    return {sql.consulta(contexto.filtraEntidade)};
}

void GerAlteracoesLeis::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    campoFormatado(registro, "numeroLeiAlteracao", linha, "NUMLEIALTERACAO", u'S', 20);
    campoFormatado(registro, "dataPublicacaoLeiAlteracao", linha, "DATAPUBLEIALTERACAO", u'D', 10);
    campoFormatado(registro, "lei", linha, "LEI", u'S', 2);
    campoFormatado(registro, "percentualCreditoAdicional", linha, "LEI", u'S', 2);
}

}  // namespace tceto
