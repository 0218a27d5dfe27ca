#include "generator/Layouts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace tceto {
namespace {

// One expected layout. The fields are in file order, because the comparison is a plain string
// match and any reordering fails it.
struct LayoutEsperado {
    const char* dataset;
    // The file name that the layout must report, and under which layoutDoArquivo must find it.
    const char* arquivo;
    const char* campos;  // element:width in file order; element:i for an integer field
};

// Transcribed from the court's field tables of each file, apart from the layout data, so that a
// field dropped, swapped, retyped or resized on either side shows up as a difference.
const LayoutEsperado kEsperados[] = {
    {"Orgao", "Orgao.xml", "idUnidadeGestora:14 bimestre:i exercicio:i idOrgao:2 nome:100"},
    {"Unidade", "UnidadeOrcamentaria.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idUnidadeOrcamentaria:4 idOrgao:2 "
     "nome:100 identificador:2 cnpj:14"},
    {"Funcao", "Funcao.xml", "idUnidadeGestora:14 bimestre:1 exercicio:4 idFuncao:2 nome:100"},
    {"SubFuncao", "SubFuncao.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idSubFuncao:3 nome:100"},
    {"Programa", "Programa.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idPrograma:4 nome:100 objetivo:255 "
     "publicoAlvo:255"},
    {"Projativ", "ProjetoAtividade.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idProjetoAtividade:4 "
     "identificador:2 nome:100"},
    {"RecursoVinculado", "RecursoVinculado.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idRecursoVinculado:9 nome:100 "
     "finalidade:255 tipo:1"},
    {"RubricaDespesa", "RubricaDespesa.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idRubricaDespesa:17 nome:255 "
     "tipoNivel:1 numeroNivel:2"},
    {"ContaReceita", "ContaReceitaOrcamentaria.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idContaReceitaOrcamentaria:16 "
     "nome:255 tipoNivel:1 numeroNivel:2"},
    {"Credor", "Credor.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idCredor:14 data:10 nome:100 "
     "inscricaoEstadual:15 inscricaoMunicipal:15 endereco:100 cidade:50 uf:2 cep:8 "
     "fone:10 fax:10 tipo:1 numeroRegistro:20"},
    {"ContaDisponibilidade", "ContaDisponibilidade.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "contaContabil:17 idRecursoVinculado:9 banco:5 agenciaBanco:5 "
     "numeroContaCorrente:20 tipo:1 classificacao:1"},
    {"BemAtivoImobilizado", "BemAtivoImobilizado.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "numeroRegistroBem:20 descricao:255 numeroEmpenho:20 data:10 valor:15 "
     "setor:255 numeroTombamento:20 contaContabil:20 estadoBem:2 "
     "alteracaoBemAtivoImobilizado:2 percentual:20"},
    {"Empenhos", "Empenho.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "idFuncao:2 idSubFuncao:3 idPrograma:4 idProjetoAtividade:4 contaContabil:20 "
     "idRubricaDespesa:17 idRecursoVinculado:9 idCredor:14 numeroEmpenho:13 data:10 "
     "valor:20 sinal:1 historico:255 contraPartida:9 modalidadeLicitacao:2 "
     "caracteristicaPeculiar:3 numeroProcesso:15 numeroContrato:15 dataContrato:10 "
     "numeroConvenio:15 numeroObra:15 tipo:1"},
    {"Liquidacao", "Liquidacao.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:i numeroEmpenho:13 "
     "numeroLiquidacao:13 data:10 valor:20 sinal:1 historico:255 codigoOperacao:3 "
     "numeroProcesso:15 idCredor:14 referenciaMes:7 referenciaAno:7"},
    {"ComprovanteLiquidacao", "ComprovanteLiquidacao.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 numeroEmpenho:13 "
     "numeroLiquidacao:13 tipoDocumento:1 numeroDocumento:15 sinal:10 valor:15 "
     "dataDocumento:10 descricao:255 autorizacaoNotaFiscal:15 modeloNotaFiscal:15"},
    {"Pagamento", "Pagamento.xml",
     "idUnidadeGestora:14 exercicio:4 bimestre:i numeroEmpenho:13 "
     "numeroPagamento:13 numeroLiquidacao:13 data:10 valor:17 sinal:1 historico:255 "
     "codigoOperacao:3 numeroProcesso:15"},
    {"DepositoPagamento", "DepositoPagamento.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idRecursoVinculado:20 "
     "contaContabil:17 numeroEmpenho:13 numeroPagamento:13 numeroRegistro:13 "
     "data:10 valor:17 sinal:1 sinalLancamento:1"},
    {"PagamentoFinanceiro", "PagamentoFinanceiro.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idRecursoVinculado:20 "
     "numeroEmpenho:13 numeroPagamento:13 numeroRegistro:13 data:10 "
     "contaContabil:17 sinal:1 valor:17 numeroCheque:10"},
    {"AlteracaoDotacao", "DecretoAlteracaoOrcamentaria.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "idFuncao:2 idSubFuncao:3 idPrograma:4 idProjetoAtividade:4 "
     "idRubricaDespesa:17 idRecursoVinculado:9 numeroDocumento:5 dataDocumento:10 "
     "dataAlteracao:10 numeroAlteracao:5 tipoAlteracao:2 valorAlteracao:20"},
    {"AlteracoesLeis", "AlteracaoLei.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 numeroLeiAlteracao:20 "
     "dataPublicacaoLeiAlteracao:10 lei:2 percentualCreditoAdicional:10"},
    {"BalanceteDespesa", "BalanceteDespesa.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "idFuncao:2 idSubFuncao:3 idPrograma:4 idProjetoAtividade:4 "
     "idRubricaDespesa:17 idRecursoVinculado:9 dotacaoInicial:15 "
     "atualizacaoMonetaria:15 creditoSuplementarReducaoDotacao:15 "
     "creditoSuplementarSuperavitFinanceiro:15 "
     "creditoSuplementarExcessoArrecadacao:15 creditoSuplementarOperacaoCredito:15 "
     "creditoEspecialReducaoDotacao:15 creditoEspecialSuperavitFinanceiro:15 "
     "creditoEspecialExcessoArrecadacao:15 creditoEspecialOperacaoCredito:15 "
     "creditoExtraordinario:15 reducaoDotacaoOrcamentaria:15 "
     "suplementaRecursoVinculado:15 reducaoRecursoVinculado:15 "
     "cronogramaDesenvolvimentoMensal1:15 cronogramaDesenvolvimentoMensal2:15 "
     "valorEmpenhado:15 valorLiquidado:15 valorPago:15 valorLimitadoLrf:15 "
     "valorRecomposicaoDotacaoLrf:15 valorPrevistoRealizadoTerminoExercicioLrf:15 "
     "aumentoMovimentoOrcamentoQdd:15 reducaoMovimentoOrcamentoQdd:15"},
    {"BalanceteReceita", "BalanceteReceita.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "contaContabil:17 idContaReceitaOrcamentaria:20 idRecursoVinculado:9 "
     "valorReceitaOrcadaInicial:15 valorReceitaOrcadaAtualizada:15 "
     "metaArrecadacaoBimestral:15 valorReceitaRealizadaBimestral:20 "
     "valorReceitaRealizadaAcumulada:20 descricao:255 tipoNivelConta:1 "
     "numeroNivelConta:i caracteristicaPeculiar:3"},
    {"Receita", "Receita.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "contaContabil:17 idContaReceitaOrcamentaria:20 idCredor:14 "
     "realizadaJaneiro:15 realizadaFevereiro:15 realizadaMarco:15 realizadaAbril:15 "
     "realizadaMaio:15 realizadaJunho:15 realizadaJulho:15 realizadaAgosto:15 "
     "realizadaSetembro:15 realizadaOutubro:15 realizadaNovembro:15 "
     "realizadaDezembro:15 caracteristicaPeculiar:3"},
    {"BalanceteVerificacao", "BalanceteVerificacao.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "contaContabil:17 saldoAnteriorContaDevedora:15 saldoAnteriorContaCredora:15 "
     "movimentoContaDevedora:15 movimentoContaCredora:15 saldoAtualContaDevedora:15 "
     "saldoAtualContaCredora:15 descricao:255 escrituracao:1 "
     "indicadorSuperavitFinanceiro:1 numeroNivelConta:2 sistemaContabil:1 "
     "tipoBalancete:1"},
    {"MovimentoContabil", "MovimentoContabil.xml",
     "idUnidadeGestora:14 bimestre:1 exercicio:4 numeroRegistro:13 "
     "numeroLancamento:13 contaContabil:17 identificador:1 dataLancamento:10 "
     "valor:20 historico:255"},
    {"RecDespExtraOrcamentarias", "ReceitaDespesaExtraOrcamentaria.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idRecursoVinculado:17 "
     "numeroExtraOrcamentario:13 contaContabil:17 debitoCredito:1 despesaReceita:1 "
     "tipoMovimentacao:2 data:10 valor:15 classificacao:2"},
    {"Transferencias", "Transferencia.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 idRecursoVinculado:10 "
     "contaContabil:17 debitoCredito:1 banco:5 agenciaBanco:5 "
     "numeroContaCorrente:20 numeroRegistro:13 tipoTransferencia:2 data:10 valor:15 "
     "descricao:255"},
    {"LeisOrcamentarias", "LeiOrcamentaria.xml",
     "idUnidadeGestora:14 exercicio:4 complementacao:255 numeroLeiPpa:20 "
     "dataLeiPpa:10 numeroLdo:20 dataLdo:10 dataPublicacaoLdo:10 numeroLoa:20 "
     "dataLoa:10 dataPublicacaoLoa:10 percentualCreditoAdicional:4 "
     "percentualCreditoAntecipacao:4 percentualCreditoInterno:4 "
     "percentualCreditoExterno:4 numeroLeiAlteracaoPpa:20 "
     "dataPublicacaoLeiAlteracaoPpa:20 dataPublicacaoLeiPpa:10"},
    {"PPA", "Ppa.xml",
     "idUnidadeGestora:14 exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "idPrograma:4 idProjetoAtividade:4 metaFisica1Ano:15 metaFisica2Ano:15 "
     "metaFisica3Ano:15 metaFisica4Ano:15 metaFisicaTotal:15 metaFinanceira1Ano:15 "
     "metaFinanceira2Ano:15 metaFinanceira3Ano:15 metaFinanceira4Ano:15 "
     "metaFinanceiraTotal:15 unidadeMedida:10"},
    {"LoaReceita", "LoaReceita.xml",
     "idUnidadeGestora:14 exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 "
     "idRecursoVinculado:9 contaContabil:17 idContaReceitaOrcamentaria:18 "
     "valorReceitaOrcada:17 descricao:255 tipoNivelConta:1 numeroNivelConta:i "
     "metaArrecadacao1Bimestre:15 metaArrecadacao2Bimestre:15 "
     "metaArrecadacao3Bimestre:15 metaArrecadacao4Bimestre:15 "
     "metaArrecadacao5Bimestre:15 metaArrecadacao6Bimestre:15"},
    {"LoaDespesa", "LoaDespesa.xml",
     "idUnidadeGestora:14 exercicio:4 idOrgao:2 idUnidadeOrcamentaria:4 idFuncao:2 "
     "idSubFuncao:3 idPrograma:4 idProjetoAtividade:4 idRecursoVinculado:9 "
     "idRubricaDespesa:17 contaContabil:20 dotacaoInicial:15 janeiro:15 "
     "fevereiro:15 marco:15 abril:15 maio:15 junho:15 julho:15 agosto:15 "
     "setembro:15 outubro:15 novembro:15 dezembro:15"},
    {"MetasFiscaisAnexoI", "MetaFiscalAnexoI.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 metaReceitaAnual:15 "
     "receitaPrimaria:15 metaDespesaAnual:15 despesaPrimaria:15 "
     "resultadoPrimario:15 resultadoNominal:15 dividaPublicaConsolidada:15 "
     "dividaConsolidadaLiquida:15"},
    {"PpaLoa", "PpaLoa.xml",
     "CodUndGestora:14 Exercicio:4 Complementacao:255 NumLeiPPA:20 DataLeiPPA:10 "
     "DataPubLeiPPA:10 NumLDO:20 DataLDO:10 DataPubLDO:10 NumLOA:20 DataLOA:10 "
     "DataPubLOA:10 PercCreditoAdicional:4 PercOpCreditoAntecipacao:4 "
     "PercOpCreditoInterno:4 PercOpCreditoExterno:4 NumLeiAlteracao:20 "
     "DataPubLeiAlteracao:20"},
    {"DeclaracaoPublicacaoRGF", "DeclaracaoPublicacaoRGF.xml",
     "Texto:31000 LocalDeclaracaoPublicacaoRGF:255 DataDeclaracaoPublicacaoRGF:10 "
     "CodUndGestora:14 Bimestre:i Exercicio:4"},
    {"DeclaracaoPublicacaoRREO", "DeclaracaoPublicacaoRREO.xml",
     "Texto:31000 LocalDeclaracaoPublicacaoRREO:255 DataDeclaracaoPublicacaoRREO:10 "
     "CodUndGestora:14 Bimestre:i Exercicio:4"},
    {"InfoRemessa", "InfoRemessa.xml",
     "idUnidadeGestora:14 bimestre:i exercicio:4 dataInicio:10 dataFim:10 "
     "dataGeracao:10"},
};

// Renders a layout in the same form as LayoutEsperado::campos, using rotulo (the XML element)
// rather than nome. For example, a text field idOrgao of width 2 followed by an integer bimestre
// gives "idOrgao:2 bimestre:i". A layout with no fields gives "".
std::string descreve(const Layout& layout) {
    std::string texto;
    for (const CampoLayout& campo : layout.campos) {
        // The space goes only between entries, so the string never has a leading or trailing blank
        // that would break the match.
        if (!texto.empty())
            texto += ' ';
        texto += campo.rotulo;
        texto += ':';
        // Integer fields print "i" whatever their tamanho, so their width is not compared here;
        // KindsAndWidthsKeepTheGeneralRules requires it to be 0.
        texto += campo.tipo == TipoCampoLayout::Inteiro ? std::string("i")
                                                        : std::to_string(campo.tamanho);
    }
    return texto;
}

// Builds "dataset.nome", for example "Orgao.exercicio", for failure messages and the expected sets
// below. It uses nome, not rotulo, so a field whose two names differ is reported under its nome.
std::string nomeCompleto(const Layout& layout, const CampoLayout& campo) {
    return std::string(layout.dataset) + "." + campo.nome;
}

// Pairs each expected entry with the library layout of the same dataset and compares the file name
// and the full field string.
TEST(Layouts, MatchTheCourtsFieldTables) {
    // ASSERT stops the test when the counts differ, so a layout added to the library without an
    // entry here fails before the loop runs.
    ASSERT_EQ(todosLayouts().size(), std::size(kEsperados));
    for (const LayoutEsperado& esperado : kEsperados) {
        // Tags every failure inside this iteration with the dataset, since the loop body has no
        // other way to say which entry failed.
        SCOPED_TRACE(esperado.dataset);
        const Layout* layout = layoutDoDataset(esperado.dataset);
        // A missing dataset aborts the test here, before the dereference below.
        ASSERT_NE(layout, nullptr);
        EXPECT_STREQ(layout->arquivo, esperado.arquivo);
        // One string comparison catches a dropped, reordered, renamed, retyped or resized field
        // all at once.
        EXPECT_EQ(descreve(*layout), esperado.campos);
    }
}

// Within each layout, both nome and rotulo must be non-empty and unique. Across all layouts, the
// list of fields whose nome differs from rotulo must be exactly the single entry below, so adding
// or removing such a difference fails.
TEST(Layouts, FieldNamesAreUniqueAndEqualTheirElementsButOne) {
    std::vector<std::string> nomesDiferentes;
    for (const Layout& layout : todosLayouts()) {
        // The sets are rebuilt for each layout, so the same name in two different layouts is
        // allowed.
        std::set<std::string> nomes;
        std::set<std::string> rotulos;
        for (const CampoLayout& campo : layout.campos) {
            EXPECT_GT(std::strlen(campo.nome), 0u) << layout.dataset;
            EXPECT_GT(std::strlen(campo.rotulo), 0u) << nomeCompleto(layout, campo);
            // insert().second is false when the name was already in the set, which marks a
            // duplicate within this layout.
            EXPECT_TRUE(nomes.insert(campo.nome).second)
                << "repeated " << nomeCompleto(layout, campo);
            EXPECT_TRUE(rotulos.insert(campo.rotulo).second)
                << "repeated element " << layout.dataset << "." << campo.rotulo;
            // strcmp is case-sensitive, so a difference only in letter case would also be listed.
            if (std::strcmp(campo.nome, campo.rotulo) != 0)
                nomesDiferentes.push_back(nomeCompleto(layout, campo) + " as " + campo.rotulo);
        }
    }
    // The entry is written "dataset.nome as rotulo"; the odd nome is taken as the library spells
    // it.
    EXPECT_EQ(nomesDiferentes, std::vector<std::string>{
                                   "LoaReceita.ididUnidadeOrcamentaria as idUnidadeOrcamentaria"});
}

// The court's general rules, stated once for all files: 23 integer fields (bimestre in 17 files
// and six others by name), and text of 1 to 255 characters except the two declaration texts.
TEST(Layouts, KindsAndWidthsKeepTheGeneralRules) {
    // Counts integer fields named exactly "bimestre". strcmp is case-sensitive, so the "Bimestre"
    // fields of the two declaration layouts fall into outrosInteiros instead, as the expected set
    // below shows.
    int bimestresInteiros = 0;
    std::set<std::string> outrosInteiros;
    std::set<std::string> textosLargos;
    for (const Layout& layout : todosLayouts()) {
        for (const CampoLayout& campo : layout.campos) {
            // Every integer field must carry width 0. It is then sorted by name, and the
            // text-width rules are skipped for it.
            if (campo.tipo == TipoCampoLayout::Inteiro) {
                EXPECT_EQ(campo.tamanho, 0) << nomeCompleto(layout, campo);
                if (std::strcmp(campo.nome, "bimestre") == 0)
                    ++bimestresInteiros;
                else
                    outrosInteiros.insert(nomeCompleto(layout, campo));
                // Skips the width checks below, which apply to text fields only.
                continue;
            }
            // A text field of width 0 would accept no characters, so every text field must be at
            // least 1 wide.
            EXPECT_GE(campo.tamanho, 1) << nomeCompleto(layout, campo);
            // Wide fields are recorded with their width, so a new wide field or a change to the
            // two declared widths makes the set comparison fail.
            if (campo.tamanho > 255)
                textosLargos.insert(nomeCompleto(layout, campo) + ":" +
                                    std::to_string(campo.tamanho));
        }
    }
    // Together with the six names below, this gives the 23 integer fields the comment above
    // states.
    EXPECT_EQ(bimestresInteiros, 17);
    EXPECT_EQ(outrosInteiros, (std::set<std::string>{
                                  "Orgao.exercicio",
                                  "Liquidacao.exercicio",
                                  "BalanceteReceita.numeroNivelConta",
                                  "LoaReceita.numeroNivelConta",
                                  "DeclaracaoPublicacaoRGF.Bimestre",
                                  "DeclaracaoPublicacaoRREO.Bimestre",
                              }));
    EXPECT_EQ(textosLargos, (std::set<std::string>{"DeclaracaoPublicacaoRGF.Texto:31000",
                                                   "DeclaracaoPublicacaoRREO.Texto:31000"}));
}

// Round trip: each layout's dataset and file name must find that same entry by address. A lookup
// returns one pointer, so two layouts sharing a dataset or file name cannot both pass.
TEST(Layouts, EveryLayoutIsFoundByItsDatasetAndByItsFile) {
    for (const Layout& layout : todosLayouts()) {
        EXPECT_EQ(layoutDoDataset(layout.dataset), &layout) << layout.dataset;
        EXPECT_EQ(layoutDoArquivo(layout.arquivo), &layout) << layout.arquivo;
    }
}

// File lookup matches the whole name, extension included, regardless of letter case, but does not
// match a dataset name, a name without an extension or a name with an extra suffix. Dataset lookup
// does not fall back to file names.
TEST(Layouts, LookupByFileNameIgnoresCaseButNotTheName) {
    struct Caso {
        const char* arquivo;
        const char* dataset;  // nullptr: no layout
    };
    // Mixed-case spellings must all resolve to the layout of the expected dataset.
    const Caso casos[] = {
        // The names under which some generators open their files.
        {"PPALOA.XML", "PpaLoa"},
        {"DECLARACAOPUBLICACAORGF.XML", "DeclaracaoPublicacaoRGF"},
        {"DeclaracaoPublicacaoRREO.XML", "DeclaracaoPublicacaoRREO"},
        {"BalanceteVerificacao.XML", "BalanceteVerificacao"},
        {"ReceitaDespesaExtraOrcamentaria.XML", "RecDespExtraOrcamentarias"},
        // A file named after its records, not after its dataset.
        {"Empenho.xml", "Empenhos"},
        {"Empenhos.xml", nullptr},
        {"Orgao", nullptr},
        {"Orgao.xml.bak", nullptr},
        {"", nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        const Layout* layout = layoutDoArquivo(caso.arquivo);
        // A null expectation means the lookup must fail, and the loop moves on without
        // dereferencing.
        if (caso.dataset == nullptr) {
            EXPECT_EQ(layout, nullptr);
            continue;
        }
        ASSERT_NE(layout, nullptr);
        EXPECT_STREQ(layout->dataset, caso.dataset);
    }
    // "Empenho" is the stem of Empenho.xml, not the dataset key "Empenhos", so this lookup must
    // fail.
    EXPECT_EQ(layoutDoDataset("Empenho"), nullptr);
    // layoutDoDataset also takes a UTF-16 literal. Here the dataset key and the file name reach
    // the same layout even though the two names differ.
    EXPECT_EQ(layoutDoDataset(u"Projativ"), layoutDoArquivo("ProjetoAtividade.xml"));
}

}  // namespace
}  // namespace tceto
