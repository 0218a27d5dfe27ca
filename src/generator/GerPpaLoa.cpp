/*
 * Fills the plan and budget laws file and the two publication declaration files in one common
 * shape: consultas lists the queries, and preenche fills one record from one row of their result.
 * GerPpaLoa reads every law in a single row built of sub-selects and copies its columns through
 * the kCamposLeis table. GerDeclaracaoPublicacao takes a type suffix that picks its layout,
 * filters the register rows and names two of its fields. The RGF and RREO classes only fix that
 * suffix and a list name.
 */
#include "generator/GerPpaLoa.h"

#include "core/Funcoes.h"

namespace tceto {
namespace {

// Single-row sub-selects: a second plan, guidelines or budget law row is an error of the
// database, not a choice between laws.
const QString kLeis = QStringLiteral(
    "SELECT (SELECT TABEMPRESA.CGC FROM TABEMPRESA WHERE TABEMPRESA.EMPRESA = A.EMPRESA) AS "
    "CODUNDGESTORA, "
    "(SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, "
    "(SELECT P.LEI FROM PPA_CADASTRO P WHERE P.MODULO = 'PPA') AS NUMLEIPPA, "
    "(SELECT P.DTLEI FROM PPA_CADASTRO P WHERE P.MODULO = 'PPA') AS DATALEIPPA, "
    "(SELECT P.DTPUBL FROM PPA_CADASTRO P WHERE P.MODULO = 'PPA') AS DATAPUBLEIPPA, "
    "(SELECT P.LEI FROM PPA_CADASTRO P WHERE P.MODULO = 'LDO') AS NUMLDO, "
    "(SELECT P.DTLEI FROM PPA_CADASTRO P WHERE P.MODULO = 'LDO') AS DATALDO, "
    "(SELECT P.DTPUBL FROM PPA_CADASTRO P WHERE P.MODULO = 'LDO') AS DATAPUBLDO, "
    "(SELECT PARAMORC.LEI FROM PARAMORC) AS NUMLOA, "
    "(SELECT PARAMORC.DTLEI FROM PARAMORC) AS DATALOA, "
    "(SELECT PARAMORC.DTPUBLICACAO FROM PARAMORC) AS DATAPUBLOA, "
    "(SELECT PARAMORC.PERCE FROM PARAMORC) AS PERCCREDITOADICIONAL, "
    "0 AS PERCOPCREDITOANTECIPACAO, 0 AS PERCOPCREDITOINTERNO, 0 AS PERCOPCREDITOEXTERNO, "
    "(SELECT FIRST 1 P.LEI FROM PPA_CADASTRO P WHERE P.MODULO = 'ALT' ORDER BY P.CODLEI DESC) "
    "AS NUMLEIALTERACAOPPA, "
    "(SELECT FIRST 1 P.DTPUBL FROM PPA_CADASTRO P WHERE P.MODULO = 'ALT' ORDER BY P.CODLEI "
    "DESC) AS DATAPUBLEIALTERACAOPPA "
    "FROM CADCLI A");

// One copied field: the layout element to set, the FormataCampo kind, the width, and the kLeis
// column it reads.
struct Campo {
    const char* campo;
    QChar tipo;
    int tamanho;
    const char* coluna;
};

// Sixteen entries; with Exercicio and Complementacao set apart in preenche they cover the eighteen
// fields of the PpaLoa layout. Dates use 'D' at ten characters and law numbers 'S' at twenty. The
// three credit-operation percentages read the literal zeros the query selects.
constexpr Campo kCamposLeis[] = {
    {"CodUndGestora", u'I', 14, "CODUNDGESTORA"},
    {"NumLeiPPA", u'S', 20, "NUMLEIPPA"},
    {"DataLeiPPA", u'D', 10, "DATALEIPPA"},
    {"DataPubLeiPPA", u'D', 10, "DATAPUBLEIPPA"},
    {"NumLDO", u'S', 20, "NUMLDO"},
    {"DataLDO", u'D', 10, "DATALDO"},
    {"DataPubLDO", u'D', 10, "DATAPUBLDO"},
    {"NumLOA", u'S', 20, "NUMLOA"},
    {"DataLOA", u'D', 10, "DATALOA"},
    {"DataPubLOA", u'D', 10, "DATAPUBLOA"},
    {"PercCreditoAdicional", u'S', 4, "PERCCREDITOADICIONAL"},
    {"PercOpCreditoAntecipacao", u'S', 4, "PERCOPCREDITOANTECIPACAO"},
    {"PercOpCreditoInterno", u'S', 4, "PERCOPCREDITOINTERNO"},
    {"PercOpCreditoExterno", u'S', 4, "PERCOPCREDITOEXTERNO"},
    {"NumLeiAlteracao", u'S', 20, "NUMLEIALTERACAOPPA"},
    {"DataPubLeiAlteracao", u'D', 10, "DATAPUBLEIALTERACAOPPA"},
};

// Reads a column by its Latin-1 name from the current row, as the coluna members and the
// register's column names are plain ASCII.
QString texto(const MemTable& linha, const char* coluna) {
    return linha.asText(QString::fromLatin1(coluna));
}

// Unlike the budget law file, the exercise goes as text.
QString exercicio(const ContextoGeracao& contexto) {
    // Uses the run's year, formatted as text with a width of four, for both the laws file and the
    // declarations.
    return FormataCampo(u'S', QString::number(contexto.periodo.ano), 4);
}

}  // namespace

const Layout& GerPpaLoa::layout() const {
    // Dereferenced without a check, so "PpaLoa" must stay a dataset name in the layouts table.
    return *layoutDoDataset("PpaLoa");
}

std::vector<ConsultaGerador> GerPpaLoa::consultas(const ContextoGeracao&) const {
    // One query and no parameters: every value sits in the single row that kLeis selects from
    // CADCLI.
    return {{kLeis, {}, false}};
}

void GerPpaLoa::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    registro.setValue(QStringLiteral("Exercicio"), exercicio(fw.contexto()));
    // Written empty at width 255: nothing in the query feeds it.
    registro.setValue(QStringLiteral("Complementacao"), FormataCampo(u'S', QString(), 255));
    // Each field is formatted to its own kind and width from its column.
    for (const Campo& c : kCamposLeis) {
        registro.setValue(QString::fromLatin1(c.campo),
                          FormataCampo(c.tipo, texto(linha, c.coluna), c.tamanho));
    }
}

// The layout is found by "DeclaracaoPublicacao" plus the suffix, so "RGF" finds
// DeclaracaoPublicacaoRGF. A suffix with no table entry leaves layout_ null, as layoutDoDataset
// returns nullptr.
GerDeclaracaoPublicacao::GerDeclaracaoPublicacao(const char* tipo, const char* nomeLista)
    : tipo_(QString::fromLatin1(tipo)),
      nomeLista_(QString::fromLatin1(nomeLista)),
      layout_(layoutDoDataset(QStringLiteral("DeclaracaoPublicacao") + tipo_)) {}

// The two bound values follow the order of the placeholders, bimestre first and type second. The
// exercise is matched against CADCLI.MEXER inside the query. Rows come ordered by date and then
// place.
std::vector<ConsultaGerador> GerDeclaracaoPublicacao::consultas(
    const ContextoGeracao& contexto) const {
    // The register keeps the bimester as one digit ("3" for "03").
    return {
        {QStringLiteral("select (select tabempresa.cgc from tabempresa where tabempresa.empresa "
                        "= (select cadcli.empresa from cadcli)) as cgc,a.* from tceal_publ a "
                        "where a.bimestre = ? and a.exercicio = (select cadcli.mexer from "
                        "cadcli) and a.tipo = ? order by a.data, a.local"),
         {Value(QString::number(contexto.periodo.bim.toInt())), Value(tipo_)},
         false}};
}

void GerDeclaracaoPublicacao::preenche(const MemTable& linha, MemTable& registro,
                                       FrameworkGerador& fw) {
    // The register's text goes in without FormataCampo, so only the layout's 31000 width bounds
    // it.
    registro.setValue(QStringLiteral("Texto"), texto(linha, "TEXTO"));
    // The suffix completes the element names, for example LocalDeclaracaoPublicacaoRREO, which
    // must match the fields the layout declares.
    registro.setValue(QStringLiteral("LocalDeclaracaoPublicacao") + tipo_,
                      FormataCampo(u'S', texto(linha, "LOCAL"), 255));
    registro.setValue(QStringLiteral("DataDeclaracaoPublicacao") + tipo_,
                      FormataCampo(u'D', texto(linha, "DATA"), 10));
    // CGC is the sub-select aliased cgc in the query, holding the entity's TABEMPRESA.CGC.
    registro.setValue(QStringLiteral("CodUndGestora"), FormataCampo(u'I', texto(linha, "CGC"), 14));
    // The bimester is written from the run's period at width one, not from the register's own
    // column.
    registro.setValue(QStringLiteral("Bimestre"), FormataCampo(u'I', fw.contexto().periodo.bim, 1));
    registro.setValue(QStringLiteral("Exercicio"), exercicio(fw.contexto()));
}

// Its list name differs from the layout's file name only in letter case.
GerDeclaracaoPublicacaoRGF::GerDeclaracaoPublicacaoRGF()
    : GerDeclaracaoPublicacao("RGF", "DECLARACAOPUBLICACAORGF.XML") {}

// Its list name spells the layout's file name with an upper-case extension.
GerDeclaracaoPublicacaoRREO::GerDeclaracaoPublicacaoRREO()
    : GerDeclaracaoPublicacao("RREO", "DeclaracaoPublicacaoRREO.XML") {}

}  // namespace tceto
