/*
 * Writes the budget-law record and the publication-declaration records. The laws come from the
 * shared budget-law query and are mapped column by column through a field table. The declarations
 * come from the publication register, filtered by bimester and by type. The base class takes the
 * type and list name from its two subclasses, RGF and RREO.
 */
#include "generator/files/GerPpaLoa.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerLeiPpa.h"

namespace tceto {
namespace {

// Each entry gives an output element, a format kind, a width and a source column, and
// preencheCampos applies them in that order. The law-change elements read the plan-change columns.
constexpr CampoDaColuna kCamposLeis[] = {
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

// Unlike the budget law file, the exercise goes as text.
QString exercicio(const ContextoGeracao& contexto) {
    return FormataCampo(u'S', QString::number(contexto.periodo.ano), 4);
}

}  // namespace

const Layout& GerPpaLoa::layout() const {
    return *layoutDoDataset("PpaLoa");
}

std::vector<ConsultaGerador> GerPpaLoa::consultas(const ContextoGeracao&) const {
    // The budget law file's query; the laws are the client's whichever entity is chosen.
    return {{consultaLeisOrcamentarias(), {}, false}};
}

// Complementacao is always written as an empty text of width 255.
void GerPpaLoa::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    registro.setValue(QStringLiteral("Exercicio"), exercicio(fw.contexto()));
    registro.setValue(QStringLiteral("Complementacao"), FormataCampo(u'S', QString(), 255));
    preencheCampos(registro, linha, kCamposLeis);
}

// The layout is looked up once here, by name plus type, for example "DeclaracaoPublicacaoRGF".
// layout() dereferences the stored pointer.
GerDeclaracaoPublicacao::GerDeclaracaoPublicacao(const char* tipo, const char* nomeLista)
    : tipo_(QString::fromLatin1(tipo)),
      nomeLista_(QString::fromLatin1(nomeLista)),
      layout_(layoutDoDataset(QStringLiteral("DeclaracaoPublicacao") + tipo_)) {}

// The values bind to the two placeholders in order: the bimester, then the type. The exercise
// comes from the parameter row, while preenche writes the context's year.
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
    registro.setValue(QStringLiteral("Texto"), textoColuna(linha, "TEXTO"));
    // The place and date element names end with the type, for example
    // "LocalDeclaracaoPublicacaoRREO".
    registro.setValue(QStringLiteral("LocalDeclaracaoPublicacao") + tipo_,
                      FormataCampo(u'S', textoColuna(linha, "LOCAL"), 255));
    registro.setValue(QStringLiteral("DataDeclaracaoPublicacao") + tipo_,
                      FormataCampo(u'D', textoColuna(linha, "DATA"), 10));
    registro.setValue(QStringLiteral("CodUndGestora"),
                      FormataCampo(u'I', textoColuna(linha, "CGC"), 14));
    // The bimester comes from the run's period, not from the register row, in one position.
    registro.setValue(QStringLiteral("Bimestre"), FormataCampo(u'I', fw.contexto().periodo.bim, 1));
    registro.setValue(QStringLiteral("Exercicio"), exercicio(fw.contexto()));
}

GerDeclaracaoPublicacaoRGF::GerDeclaracaoPublicacaoRGF()
    : GerDeclaracaoPublicacao("RGF", "DECLARACAOPUBLICACAORGF.XML") {}

GerDeclaracaoPublicacaoRREO::GerDeclaracaoPublicacaoRREO()
    : GerDeclaracaoPublicacao("RREO", "DeclaracaoPublicacaoRREO.XML") {}

}  // namespace tceto
