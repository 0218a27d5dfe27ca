/*
 * Writes the expense records of the initial budget from one statement. The statement sums the
 * allocations of DESORC by entity and full classification, then spreads each sum over the months.
 * The database does all the arithmetic. preenche only formats the results: the exercise comes from
 * the generation's period, the ten codes go through kCodigos, and the thirteen amounts go through
 * kValores, each read as text and written with two decimals.
 */
#include "generator/files/GerLoaDespesa.h"

#include <array>

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"

namespace tceto {
namespace {

// The twelfths are computed by the database, whose division of an amount by a whole number keeps
// the amount's two decimals and drops the rest: the cents of December are exactly what the
// eleven other months leave.
const QString kConsulta = QStringLiteral(
    "SELECT A.EMPRESA, B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
    "A.PODER AS CODORGAO, A.ORGAO||A.UNIDADE AS CODUNDORCAMENTARIA, A.FUNCAO AS CODFUNCAO, "
    "A.SUBFUNCAO AS CODSUBFUNCAO, A.PROGRAMA AS CODPROGRAMA, A.PROJATIV AS CODPROJATIVIDADE, "
    "COALESCE(C.VINCULO_TCE,'001000000') AS CODRECVINCULADO, "
    "(REPLACE(A.CATEC,'.','')||'00000000') AS CODRUBRICA, "
    "CAST('52211010100000000' as VARCHAR(25)) AS CONTACONTABIL, "
    "CAST(SUM(A.DOTAC) AS NUMERIC(14,2)) AS DOTACAOINICIAL, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS JANEIRO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS FEVEREIRO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS MARCO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS ABRIL, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS MAIO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS JUNHO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS JULHO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS AGOSTO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS SETEMBRO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS OUTUBRO, "
    "CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) AS NOVEMBRO, "
    "(CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2))) + (CAST(SUM(A.DOTAC) AS NUMERIC(14,2)) - "
    "(CAST(SUM(A.DOTAC) / 12 AS NUMERIC(14,2)) * 12)) AS DEZEMBRO "
    "FROM DESORC A "
    "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
    "INNER JOIN VINCODIGO C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO "
    // By the whole grouping, entity and classification.
    "GROUP BY 1,2,3,4,5,6,7,8,9,10,11 ORDER BY 1,2,3,4,5,6,7,8,9,10,11");

// The classification codes in the layout's order, each an integer field of the given width. The
// heading is the allocation's category with its dots removed and eight zeros appended. The
// accounting account is the same constant on every row.
constexpr std::array<CampoDaColuna, 10> kCodigos{{
    {"idUnidadeGestora", u'I', 14, "CODUNDGESTORA"},
    {"idOrgao", u'I', 2, "CODORGAO"},
    {"idUnidadeOrcamentaria", u'I', 4, "CODUNDORCAMENTARIA"},
    {"idFuncao", u'I', 2, "CODFUNCAO"},
    {"idSubFuncao", u'I', 3, "CODSUBFUNCAO"},
    {"idPrograma", u'I', 4, "CODPROGRAMA"},
    {"idProjetoAtividade", u'I', 4, "CODPROJATIVIDADE"},
    {"idRecursoVinculado", u'I', 9, "CODRECVINCULADO"},
    {"idRubricaDespesa", u'I', 16, "CODRUBRICA"},
    {"contaContabil", u'I', 17, "CONTACONTABIL"},
}};

// The allocation, then its months in the layout's order.
constexpr std::array<std::array<const char*, 2>, 13> kValores{{
    {"dotacaoInicial", "DOTACAOINICIAL"},
    {"janeiro", "JANEIRO"},
    {"fevereiro", "FEVEREIRO"},
    {"marco", "MARCO"},
    {"abril", "ABRIL"},
    {"maio", "MAIO"},
    {"junho", "JUNHO"},
    {"julho", "JULHO"},
    {"agosto", "AGOSTO"},
    {"setembro", "SETEMBRO"},
    {"outubro", "OUTUBRO"},
    {"novembro", "NOVEMBRO"},
    {"dezembro", "DEZEMBRO"},
}};

}  // namespace

const Layout& GerLoaDespesa::layout() const {
    return *layoutDoDataset("LoaDespesa");
}

// One statement with no bound values and no period or entity filter, so every bimester sends the
// whole budget of every entity in DESORC.
std::vector<ConsultaGerador> GerLoaDespesa::consultas(const ContextoGeracao&) const {
    return {{kConsulta, {}, true}};
}

void GerLoaDespesa::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    // The exercise comes from the generation's period, not from the row's EXERCICIO column.
    registro.setValue(QStringLiteral("exercicio"),
                      FormataCampo(u'I', QString::number(fw.contexto().periodo.ano), 4));
    preencheCampos(registro, linha, kCodigos);
    // Amounts are copied exactly as the database computed them, so the months still add up. An
    // allocation of 100.00 gives 8.33 in each month from January to November, and 8.33 + (100.00 −
    // 99.96) = 8.37 in December.
    for (const auto& [campo, coluna] : kValores) {
        registro.setValue(QString::fromLatin1(campo),
                          FormataCampo(u'V', linha.asText(QString::fromLatin1(coluna)), 2));
    }
}

}  // namespace tceto
