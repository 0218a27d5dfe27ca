/*
 * Builds the organ and budget-unit records of the remittance from SQL text picked by period. For
 * the initial budget they come from the budget law and the plan's actions; for any other period
 * they come from the exercise's allocations. consultaDoPeriodo appends the ordering and chooses
 * the entity filter. Each preenche then turns one result row into one record. Each row's header
 * comes from the entity's CNPJ. In the unit file, a missing court identifier is logged as an
 * impeditive problem.
 */
#include "generator/files/GerOrgaoUnidade.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumSql.h"

namespace tceto {
namespace {

// The initial budget reads the budget law and the plan's actions; every other period reads the
// allocation records of the exercise, of which only the budget ones have an organ and a unit.
const QString kOrgaoOrcamento = QStringLiteral(
    "SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
    "EXERCICIO, A.PODER AS ORGAO, C.NOME AS NOME "
    "FROM DESORC A "
    "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
    "INNER JOIN TABPODER C ON C.PODER = A.PODER "
    "UNION "
    "SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
    "EXERCICIO, A.PODER AS ORGAO, C.NOME AS NOME "
    "FROM PPA_ACOES A "
    "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
    "INNER JOIN TABPODER C ON C.PODER = A.PODER "
    "INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI "
    "WHERE (A.TIPO_LANC = 'NV' or (A.TIPO_LANC = 'IN' AND D.DTINIALT <= "
    "'01.01.'||(SELECT CADCLI.MEXER FROM CADCLI))) "
    "UNION "
    "SELECT B.EMPRESA, B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
    "'99' AS ORGAO, B.NOME AS NOME "
    "FROM TABEMPRESA B");

// DISTINCT leaves one row per entity and power however many allocations they hold, and unlike the
// budget query there is no organ "99" row.
const QString kOrgaoExecucao = QStringLiteral(
    "SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
    "EXERCICIO, A.PODER AS ORGAO, C.NOME AS NOME "
    "FROM DESDIS A "
    "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
    "INNER JOIN TABPODER C ON C.PODER = A.PODER "
    "WHERE A.EXTRA = 'N'");

// Eight output columns, the count GerUnidade passes to consultaDoPeriodo, so a column added here
// must also raise that number. The unit code joins organ and unit, so organ "02" and unit "01"
// read as "0201".
const QString kColunasUnidade = QStringLiteral(
    "SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
    "EXERCICIO, A.PODER AS CODORGAO, A.ORGAO||A.UNIDADE AS CODUNDORCAMENTARIA, C.NOME AS NOME, "
    "B.CGC AS CNPJ, C.CODAUDESP AS IDENTIFICADOR ");

// The unit's name and court identifier come from TABUNIDADE matched on power, organ and unit
// together. The trailing space lets the next fragment be appended directly.
const QString kJuncaoUnidade = QStringLiteral(
    "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
    "INNER JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND "
    "C.UNIDADE = A.UNIDADE ");

// UNION drops a unit that is in both the budget law and the plan's actions. No self-named "99" row
// is added here.
const QString kUnidadeOrcamento =
    kColunasUnidade + QStringLiteral("FROM DESORC A ") + kJuncaoUnidade + QStringLiteral("UNION ") +
    kColunasUnidade + QStringLiteral("FROM PPA_ACOES A ") + kJuncaoUnidade +
    QStringLiteral(
        "INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI "
        "WHERE (A.TIPO_LANC = 'NV' or (A.TIPO_LANC = 'IN' AND D.DTINIALT <= "
        "'01.01.'||(SELECT CADCLI.MEXER FROM CADCLI)))");

const QString kUnidadeExecucao = kColunasUnidade + QStringLiteral("FROM DESDIS A ") +
                                 kJuncaoUnidade + QStringLiteral("WHERE A.EXTRA = 'N'");

// The initial budget is always the chosen entity's; the executed budget follows the run's
// filter, which the consolidated remittance switches off. By entity and then every other column
// (`colunas` of them), code before name.
ConsultaGerador consultaDoPeriodo(const ContextoGeracao& contexto, const QString& orcamento,
                                  const QString& execucao, int colunas) {
    // Built once and appended to whichever query is chosen.
    const QString ordem = porTodasAsColunas(colunas);
    if (contexto.periodo.orcamento()) {
        // The true third member forces the entity filter, whatever the run's setting.
        return {orcamento + ordem, {}, true};
    }
    return {execucao + ordem, {}, contexto.filtraEntidade};
}

}  // namespace

const Layout& GerOrgao::layout() const {
    return *layoutDoDataset("Orgao");
}

std::vector<ConsultaGerador> GerOrgao::consultas(const ContextoGeracao& contexto) const {
    return {consultaDoPeriodo(contexto, kOrgaoOrcamento, kOrgaoExecucao, 5)};
}

// Each row holds one organ of one entity. The organ "99" of the initial budget fits the two
// positions like any other.
void GerOrgao::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    campoFormatado(registro, "idOrgao", linha, "ORGAO", u'I', 2);
    campoFormatado(registro, "nome", linha, "NOME", u'S', 100);
}

const Layout& GerUnidade::layout() const {
    return *layoutDoDataset("Unidade");
}

std::vector<ConsultaGerador> GerUnidade::consultas(const ContextoGeracao& contexto) const {
    return {consultaDoPeriodo(contexto, kUnidadeOrcamento, kUnidadeExecucao, 8)};
}

void GerUnidade::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    const QString orgao = textoColuna(linha, "CODORGAO");
    const QString unidade = textoColuna(linha, "CODUNDORCAMENTARIA");
    // Read as a Value rather than as text so that both its number and its text can be used below.
    const Value& identificador = linha.value(QStringLiteral("IDENTIFICADOR"));

    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    registro.setValue(QStringLiteral("idUnidadeOrcamentaria"), FormataCampo(u'I', unidade, 4));
    registro.setValue(QStringLiteral("idOrgao"), FormataCampo(u'I', orgao, 2));
    campoFormatado(registro, "nome", linha, "NOME", u'S', 100);
    // A missing or non-numeric identifier becomes 0, which the zero padding to two digits writes
    // as "00"; 7 becomes "07".
    registro.setValue(QStringLiteral("identificador"),
                      FormataCampo(u'I',
                                   QStringLiteral("%1").arg(identificador.toInt64().value_or(0), 2,
                                                            10, QLatin1Char('0')),
                                   2));
    campoFormatado(registro, "cnpj", linha, "CNPJ", u'I', 14);

    // Tested on the column's text, not on the number written above. The log only marks the
    // problem, and the record has already been filled.
    if (identificador.toText().isEmpty()) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("Identificador da Unidade Orçamentária ") + orgao + unidade +
                   QStringLiteral(" deverá ser informado!!!"),
               QStringLiteral("Entre no Módulo TCE-TO, clique no botão \"Tipo Unid.Orçam.\" e "
                              "efetue o acerto."));
    }
}

}  // namespace tceto
