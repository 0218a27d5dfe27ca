#include "generator/Layouts.h"

#include <QString>

#include "core/Win1252.h"

// The court fixes, per file, each element's kind and width. The same element often has a
// different width or kind from one file to the next (contaContabil holds 17 characters in most
// files and 20 in others; bimestre is an integer in some files and a one-character text in
// others). Each layout below keeps its own file's values: a width only caps what the generator
// puts in the field, and both kinds of bimestre write the same digit.

namespace tceto {
namespace {

// Name and label are the same, so the element the file shows is the field's own name. The width is
// the cap on what the generator puts in the field.
constexpr CampoLayout texto(const char* nome, int tamanho) {
    return {nome, nome, TipoCampoLayout::Texto, tamanho};
}

// Width 0, as no width is given. Used for the bimestre of most files, the exercicio of Orgao and
// Liquidacao, and numeroNivelConta in BalanceteReceita and LoaReceita.
constexpr CampoLayout inteiro(const char* nome) {
    return {nome, nome, TipoCampoLayout::Inteiro, 0};
}

// Organs and budget units. exercicio is an integer in Orgao but text in the unit file.
constexpr CampoLayout kOrgao[] = {
    texto("idUnidadeGestora", 14), inteiro("bimestre"), inteiro("exercicio"),
    texto("idOrgao", 2),           texto("nome", 100),
};

// Written to UnidadeOrcamentaria.xml, so its records are named UnidadeOrcamentaria.
constexpr CampoLayout kUnidade[] = {
    texto("idUnidadeGestora", 14),     inteiro("bimestre"), texto("exercicio", 4),
    texto("idUnidadeOrcamentaria", 4), texto("idOrgao", 2), texto("nome", 100),
    texto("identificador", 2),         texto("cnpj", 14),
};

// Functional and programme classification.
constexpr CampoLayout kFuncao[] = {
    texto("idUnidadeGestora", 14), texto("bimestre", 1), texto("exercicio", 4),
    texto("idFuncao", 2),          texto("nome", 100),
};

// Same five-field shape as Funcao, except that the code is three characters against Funcao's two.
constexpr CampoLayout kSubFuncao[] = {
    texto("idUnidadeGestora", 14), texto("bimestre", 1), texto("exercicio", 4),
    texto("idSubFuncao", 3),       texto("nome", 100),
};

// Seven text fields; objetivo and publicoAlvo each allow 255 characters against the 100 of nome.
constexpr CampoLayout kPrograma[] = {
    texto("idUnidadeGestora", 14), texto("bimestre", 1), texto("exercicio", 4),
    texto("idPrograma", 4),        texto("nome", 100),   texto("objetivo", 255),
    texto("publicoAlvo", 255),
};

// The dataset is spelled Projativ (its generator is ProjAtiv); the file is ProjetoAtividade.xml.
constexpr CampoLayout kProjativ[] = {
    texto("idUnidadeGestora", 14),  texto("bimestre", 1),      texto("exercicio", 4),
    texto("idProjetoAtividade", 4), texto("identificador", 2), texto("nome", 100),
};

// The nine-character code is the width LoaReceita uses for idRecursoVinculado and its run of nine
// zeros. Other files give the same element other widths: 20 in DepositoPagamento and
// PagamentoFinanceiro, 17 in ReceitaDespesaExtraOrcamentaria and 10 in Transferencia.
constexpr CampoLayout kRecursoVinculado[] = {
    texto("idUnidadeGestora", 14),
    texto("bimestre", 1),
    texto("exercicio", 4),
    texto("idRecursoVinculado", 9),
    texto("nome", 100),
    texto("finalidade", 255),
    texto("tipo", 1),
};

// idRubricaDespesa is one character wider than the 16 digits of a heading code.
constexpr CampoLayout kRubricaDespesa[] = {
    texto("idUnidadeGestora", 14), texto("bimestre", 1), texto("exercicio", 4),
    texto("idRubricaDespesa", 17), texto("nome", 255),   texto("tipoNivel", 1),
    texto("numeroNivel", 2),
};

// idContaReceitaOrcamentaria is 16 wide here, the width the revenue generators format account
// codes to. The same code fits the 20 of Receita and BalanceteReceita and the 18 of LoaReceita.
constexpr CampoLayout kContaReceita[] = {
    texto("idUnidadeGestora", 14),
    texto("bimestre", 1),
    texto("exercicio", 4),
    texto("idContaReceitaOrcamentaria", 16),
    texto("nome", 255),
    texto("tipoNivel", 1),
    texto("numeroNivel", 2),
};

// Sixteen text fields, bimestre included. idCredor is 14 wide, the width Receita also declares for
// the creditor that GerReceita writes empty.
constexpr CampoLayout kCredor[] = {
    texto("idUnidadeGestora", 14),
    texto("bimestre", 1),
    texto("exercicio", 4),
    texto("idCredor", 14),
    texto("data", 10),
    texto("nome", 100),
    texto("inscricaoEstadual", 15),
    texto("inscricaoMunicipal", 15),
    texto("endereco", 100),
    texto("cidade", 50),
    texto("uf", 2),
    texto("cep", 8),
    texto("fone", 10),
    texto("fax", 10),
    texto("tipo", 1),
    texto("numeroRegistro", 20),
};

// bimestre is an integer while exercicio stays text. The bank, branch and account number are 5, 5
// and 20 characters, as they are in Transferencia.
constexpr CampoLayout kContaDisponibilidade[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("contaContabil", 17),
    texto("idRecursoVinculado", 9),
    texto("banco", 5),
    texto("agenciaBanco", 5),
    texto("numeroContaCorrente", 20),
    texto("tipo", 1),
    texto("classificacao", 1),
};

// Every field is text, bimestre and valor included. contaContabil is one of the twenty-character
// ones, as it is in Empenho and LoaDespesa.
constexpr CampoLayout kBemAtivoImobilizado[] = {
    texto("idUnidadeGestora", 14),
    texto("bimestre", 1),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("numeroRegistroBem", 20),
    texto("descricao", 255),
    texto("numeroEmpenho", 20),
    texto("data", 10),
    texto("valor", 15),
    texto("setor", 255),
    texto("numeroTombamento", 20),
    texto("contaContabil", 20),
    texto("estadoBem", 2),
    texto("alteracaoBemAtivoImobilizado", 2),
    texto("percentual", 20),
};

// Written to Empenho.xml, so its records are named Empenho.
constexpr CampoLayout kEmpenhos[] = {
    texto("idUnidadeGestora", 14),
    texto("bimestre", 1),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("idFuncao", 2),
    texto("idSubFuncao", 3),
    texto("idPrograma", 4),
    texto("idProjetoAtividade", 4),
    texto("contaContabil", 20),
    texto("idRubricaDespesa", 17),
    texto("idRecursoVinculado", 9),
    texto("idCredor", 14),
    texto("numeroEmpenho", 13),
    texto("data", 10),
    texto("valor", 20),
    texto("sinal", 1),
    texto("historico", 255),
    texto("contraPartida", 9),
    texto("modalidadeLicitacao", 2),
    texto("caracteristicaPeculiar", 3),
    texto("numeroProcesso", 15),
    texto("numeroContrato", 15),
    texto("dataContrato", 10),
    texto("numeroConvenio", 15),
    texto("numeroObra", 15),
    texto("tipo", 1),
};

// exercicio is an integer here, unlike every other budget execution file.
constexpr CampoLayout kLiquidacao[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    inteiro("exercicio"),
    texto("numeroEmpenho", 13),
    texto("numeroLiquidacao", 13),
    texto("data", 10),
    texto("valor", 20),
    texto("sinal", 1),
    texto("historico", 255),
    texto("codigoOperacao", 3),
    texto("numeroProcesso", 15),
    texto("idCredor", 14),
    texto("referenciaMes", 7),
    texto("referenciaAno", 7),
};

// sinal is ten characters wide though it only ever holds "+".
constexpr CampoLayout kComprovanteLiquidacao[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("numeroEmpenho", 13),
    texto("numeroLiquidacao", 13),
    texto("tipoDocumento", 1),
    texto("numeroDocumento", 15),
    texto("sinal", 10),
    texto("valor", 15),
    texto("dataDocumento", 10),
    texto("descricao", 255),
    texto("autorizacaoNotaFiscal", 15),
    texto("modeloNotaFiscal", 15),
};

// The only layout in which exercicio comes before bimestre; the court's order is kept.
constexpr CampoLayout kPagamento[] = {
    texto("idUnidadeGestora", 14),
    texto("exercicio", 4),
    inteiro("bimestre"),
    texto("numeroEmpenho", 13),
    texto("numeroPagamento", 13),
    texto("numeroLiquidacao", 13),
    texto("data", 10),
    texto("valor", 17),
    texto("sinal", 1),
    texto("historico", 255),
    texto("codigoOperacao", 3),
    texto("numeroProcesso", 15),
};

// Never filled: the file is always written without records, but its layout is the court's.
constexpr CampoLayout kDepositoPagamento[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idRecursoVinculado", 20),
    texto("contaContabil", 17),
    texto("numeroEmpenho", 13),
    texto("numeroPagamento", 13),
    texto("numeroRegistro", 13),
    texto("data", 10),
    texto("valor", 17),
    texto("sinal", 1),
    texto("sinalLancamento", 1),
};

// numeroCheque keeps ten characters of a cheque number formatted to twenty.
constexpr CampoLayout kPagamentoFinanceiro[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idRecursoVinculado", 20),
    texto("numeroEmpenho", 13),
    texto("numeroPagamento", 13),
    texto("numeroRegistro", 13),
    texto("data", 10),
    texto("contaContabil", 17),
    texto("sinal", 1),
    texto("valor", 17),
    texto("numeroCheque", 10),
};

// Written to DecretoAlteracaoOrcamentaria.xml. tipoAlteracao keeps two characters of a code
// formatted to five.
constexpr CampoLayout kAlteracaoDotacao[] = {
    texto("idUnidadeGestora", 14),
    texto("bimestre", 1),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("idFuncao", 2),
    texto("idSubFuncao", 3),
    texto("idPrograma", 4),
    texto("idProjetoAtividade", 4),
    texto("idRubricaDespesa", 17),
    texto("idRecursoVinculado", 9),
    texto("numeroDocumento", 5),
    texto("dataDocumento", 10),
    texto("dataAlteracao", 10),
    texto("numeroAlteracao", 5),
    texto("tipoAlteracao", 2),
    texto("valorAlteracao", 20),
};

// Written to AlteracaoLei.xml.
constexpr CampoLayout kAlteracoesLeis[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("numeroLeiAlteracao", 20),
    texto("dataPublicacaoLeiAlteracao", 10),
    texto("lei", 2),
    texto("percentualCreditoAdicional", 10),
};

// Eleven identifying fields, from idUnidadeGestora to idRecursoVinculado, followed by twenty-four
// amounts of 15 characters each. The amounts cover the initial allocation, its credits and
// reductions, the monthly schedule, the committed, liquidated and paid totals, and the LRF and QDD
// movements.
constexpr CampoLayout kBalanceteDespesa[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("idFuncao", 2),
    texto("idSubFuncao", 3),
    texto("idPrograma", 4),
    texto("idProjetoAtividade", 4),
    texto("idRubricaDespesa", 17),
    texto("idRecursoVinculado", 9),
    texto("dotacaoInicial", 15),
    texto("atualizacaoMonetaria", 15),
    texto("creditoSuplementarReducaoDotacao", 15),
    texto("creditoSuplementarSuperavitFinanceiro", 15),
    texto("creditoSuplementarExcessoArrecadacao", 15),
    texto("creditoSuplementarOperacaoCredito", 15),
    texto("creditoEspecialReducaoDotacao", 15),
    texto("creditoEspecialSuperavitFinanceiro", 15),
    texto("creditoEspecialExcessoArrecadacao", 15),
    texto("creditoEspecialOperacaoCredito", 15),
    texto("creditoExtraordinario", 15),
    texto("reducaoDotacaoOrcamentaria", 15),
    texto("suplementaRecursoVinculado", 15),
    texto("reducaoRecursoVinculado", 15),
    texto("cronogramaDesenvolvimentoMensal1", 15),
    texto("cronogramaDesenvolvimentoMensal2", 15),
    texto("valorEmpenhado", 15),
    texto("valorLiquidado", 15),
    texto("valorPago", 15),
    texto("valorLimitadoLrf", 15),
    texto("valorRecomposicaoDotacaoLrf", 15),
    texto("valorPrevistoRealizadoTerminoExercicioLrf", 15),
    texto("aumentoMovimentoOrcamentoQdd", 15),
    texto("reducaoMovimentoOrcamentoQdd", 15),
};

// numeroNivelConta is an integer here (levels 1 to 10) but two characters of text in the ledger
// trial balance.
constexpr CampoLayout kBalanceteReceita[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("contaContabil", 17),
    texto("idContaReceitaOrcamentaria", 20),
    texto("idRecursoVinculado", 9),
    texto("valorReceitaOrcadaInicial", 15),
    texto("valorReceitaOrcadaAtualizada", 15),
    texto("metaArrecadacaoBimestral", 15),
    texto("valorReceitaRealizadaBimestral", 20),
    texto("valorReceitaRealizadaAcumulada", 20),
    texto("descricao", 255),
    texto("tipoNivelConta", 1),
    inteiro("numeroNivelConta"),
    texto("caracteristicaPeculiar", 3),
};

// The writer's filter on this file names the twelve month fields, so their names must stay as
// they are.
constexpr CampoLayout kReceita[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("contaContabil", 17),
    texto("idContaReceitaOrcamentaria", 20),
    texto("idCredor", 14),
    texto("realizadaJaneiro", 15),
    texto("realizadaFevereiro", 15),
    texto("realizadaMarco", 15),
    texto("realizadaAbril", 15),
    texto("realizadaMaio", 15),
    texto("realizadaJunho", 15),
    texto("realizadaJulho", 15),
    texto("realizadaAgosto", 15),
    texto("realizadaSetembro", 15),
    texto("realizadaOutubro", 15),
    texto("realizadaNovembro", 15),
    texto("realizadaDezembro", 15),
    texto("caracteristicaPeculiar", 3),
};

// Eighteen fields: three debit and credit pairs of 15 characters for the previous balance, the
// movement and the current balance. Five one- or two-character codes follow the description.
// numeroNivelConta is text here, as the BalanceteReceita comment notes.
constexpr CampoLayout kBalanceteVerificacao[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("contaContabil", 17),
    texto("saldoAnteriorContaDevedora", 15),
    texto("saldoAnteriorContaCredora", 15),
    texto("movimentoContaDevedora", 15),
    texto("movimentoContaCredora", 15),
    texto("saldoAtualContaDevedora", 15),
    texto("saldoAtualContaCredora", 15),
    texto("descricao", 255),
    texto("escrituracao", 1),
    texto("indicadorSuperavitFinanceiro", 1),
    texto("numeroNivelConta", 2),
    texto("sistemaContabil", 1),
    texto("tipoBalancete", 1),
};

// Every field is text, bimestre included.
constexpr CampoLayout kMovimentoContabil[] = {
    texto("idUnidadeGestora", 14), texto("bimestre", 1),          texto("exercicio", 4),
    texto("numeroRegistro", 13),   texto("numeroLancamento", 13), texto("contaContabil", 17),
    texto("identificador", 1),     texto("dataLancamento", 10),   texto("valor", 20),
    texto("historico", 255),
};

// Written to ReceitaDespesaExtraOrcamentaria.xml.
constexpr CampoLayout kRecDespExtraOrcamentarias[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idRecursoVinculado", 17),
    texto("numeroExtraOrcamentario", 13),
    texto("contaContabil", 17),
    texto("debitoCredito", 1),
    texto("despesaReceita", 1),
    texto("tipoMovimentacao", 2),
    texto("data", 10),
    texto("valor", 15),
    texto("classificacao", 2),
};

// Written to Transferencia.xml.
constexpr CampoLayout kTransferencias[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("idRecursoVinculado", 10),
    texto("contaContabil", 17),
    texto("debitoCredito", 1),
    texto("banco", 5),
    texto("agenciaBanco", 5),
    texto("numeroContaCorrente", 20),
    texto("numeroRegistro", 13),
    texto("tipoTransferencia", 2),
    texto("data", 10),
    texto("valor", 15),
    texto("descricao", 255),
};

// The initial budget's files (LeiOrcamentaria, Ppa, LoaReceita, LoaDespesa) carry no bimestre.
// dataPublicacaoLeiAlteracaoPpa is twenty characters wide for a ten-character date.
constexpr CampoLayout kLeisOrcamentarias[] = {
    texto("idUnidadeGestora", 14),
    texto("exercicio", 4),
    texto("complementacao", 255),
    texto("numeroLeiPpa", 20),
    texto("dataLeiPpa", 10),
    texto("numeroLdo", 20),
    texto("dataLdo", 10),
    texto("dataPublicacaoLdo", 10),
    texto("numeroLoa", 20),
    texto("dataLoa", 10),
    texto("dataPublicacaoLoa", 10),
    texto("percentualCreditoAdicional", 4),
    texto("percentualCreditoAntecipacao", 4),
    texto("percentualCreditoInterno", 4),
    texto("percentualCreditoExterno", 4),
    texto("numeroLeiAlteracaoPpa", 20),
    texto("dataPublicacaoLeiAlteracaoPpa", 20),
    texto("dataPublicacaoLeiPpa", 10),
};

// Written to Ppa.xml.
constexpr CampoLayout kPPA[] = {
    texto("idUnidadeGestora", 14),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("idPrograma", 4),
    texto("idProjetoAtividade", 4),
    texto("metaFisica1Ano", 15),
    texto("metaFisica2Ano", 15),
    texto("metaFisica3Ano", 15),
    texto("metaFisica4Ano", 15),
    texto("metaFisicaTotal", 15),
    texto("metaFinanceira1Ano", 15),
    texto("metaFinanceira2Ano", 15),
    texto("metaFinanceira3Ano", 15),
    texto("metaFinanceira4Ano", 15),
    texto("metaFinanceiraTotal", 15),
    texto("unidadeMedida", 10),
};

// The one field whose name differs from its element: the field is named ididUnidadeOrcamentaria
// and labelled idUnidadeOrcamentaria, and the label is what the file shows. Code that sets the
// field must use the name, code that writes it the label.
constexpr CampoLayout kLoaReceita[] = {
    texto("idUnidadeGestora", 14),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    {"ididUnidadeOrcamentaria", "idUnidadeOrcamentaria", TipoCampoLayout::Texto, 4},
    texto("idRecursoVinculado", 9),
    texto("contaContabil", 17),
    texto("idContaReceitaOrcamentaria", 18),
    texto("valorReceitaOrcada", 17),
    texto("descricao", 255),
    texto("tipoNivelConta", 1),
    inteiro("numeroNivelConta"),
    texto("metaArrecadacao1Bimestre", 15),
    texto("metaArrecadacao2Bimestre", 15),
    texto("metaArrecadacao3Bimestre", 15),
    texto("metaArrecadacao4Bimestre", 15),
    texto("metaArrecadacao5Bimestre", 15),
    texto("metaArrecadacao6Bimestre", 15),
};

// Twenty-four fields and no bimestre. The twelve month fields carry the plain month names, unlike
// Receita's realizada names. contaContabil is twenty characters wide, as in Empenho.
constexpr CampoLayout kLoaDespesa[] = {
    texto("idUnidadeGestora", 14),
    texto("exercicio", 4),
    texto("idOrgao", 2),
    texto("idUnidadeOrcamentaria", 4),
    texto("idFuncao", 2),
    texto("idSubFuncao", 3),
    texto("idPrograma", 4),
    texto("idProjetoAtividade", 4),
    texto("idRecursoVinculado", 9),
    texto("idRubricaDespesa", 17),
    texto("contaContabil", 20),
    texto("dotacaoInicial", 15),
    texto("janeiro", 15),
    texto("fevereiro", 15),
    texto("marco", 15),
    texto("abril", 15),
    texto("maio", 15),
    texto("junho", 15),
    texto("julho", 15),
    texto("agosto", 15),
    texto("setembro", 15),
    texto("outubro", 15),
    texto("novembro", 15),
    texto("dezembro", 15),
};

// Written to MetaFiscalAnexoI.xml (singular, unlike the dataset).
constexpr CampoLayout kMetasFiscaisAnexoI[] = {
    texto("idUnidadeGestora", 14),
    inteiro("bimestre"),
    texto("exercicio", 4),
    texto("metaReceitaAnual", 15),
    texto("receitaPrimaria", 15),
    texto("metaDespesaAnual", 15),
    texto("despesaPrimaria", 15),
    texto("resultadoPrimario", 15),
    texto("resultadoNominal", 15),
    texto("dividaPublicaConsolidada", 15),
    texto("dividaConsolidadaLiquida", 15),
};

// The same laws as LeiOrcamentaria under element names of their own, capitalised; every field
// is text, the percentages included.
constexpr CampoLayout kPpaLoa[] = {
    texto("CodUndGestora", 14),
    texto("Exercicio", 4),
    texto("Complementacao", 255),
    texto("NumLeiPPA", 20),
    texto("DataLeiPPA", 10),
    texto("DataPubLeiPPA", 10),
    texto("NumLDO", 20),
    texto("DataLDO", 10),
    texto("DataPubLDO", 10),
    texto("NumLOA", 20),
    texto("DataLOA", 10),
    texto("DataPubLOA", 10),
    texto("PercCreditoAdicional", 4),
    texto("PercOpCreditoAntecipacao", 4),
    texto("PercOpCreditoInterno", 4),
    texto("PercOpCreditoExterno", 4),
    texto("NumLeiAlteracao", 20),
    texto("DataPubLeiAlteracao", 20),
};

// The publication declarations carry the register's whole text, hence a field far wider than
// any other. Texto comes first.
constexpr CampoLayout kDeclaracaoPublicacaoRGF[] = {
    texto("Texto", 31000),
    texto("LocalDeclaracaoPublicacaoRGF", 255),
    texto("DataDeclaracaoPublicacaoRGF", 10),
    texto("CodUndGestora", 14),
    inteiro("Bimestre"),
    texto("Exercicio", 4),
};

// Same six fields as the RGF layout with the RREO suffix. GerDeclaracaoPublicacao builds the
// dataset name and the Local and Data field names by appending its suffix, so both suffixes must
// match these names exactly.
constexpr CampoLayout kDeclaracaoPublicacaoRREO[] = {
    texto("Texto", 31000),
    texto("LocalDeclaracaoPublicacaoRREO", 255),
    texto("DataDeclaracaoPublicacaoRREO", 10),
    texto("CodUndGestora", 14),
    inteiro("Bimestre"),
    texto("Exercicio", 4),
};

// Six fields: the entity, bimestre as an integer, the exercise, and three ten-character dates.
constexpr CampoLayout kInfoRemessa[] = {
    texto("idUnidadeGestora", 14), inteiro("bimestre"),  texto("exercicio", 4),
    texto("dataInicio", 10),       texto("dataFim", 10), texto("dataGeracao", 10),
};

constexpr Layout kLayouts[] = {
    {"Orgao", "Orgao.xml", kOrgao},
    {"Unidade", "UnidadeOrcamentaria.xml", kUnidade},
    {"Funcao", "Funcao.xml", kFuncao},
    {"SubFuncao", "SubFuncao.xml", kSubFuncao},
    {"Programa", "Programa.xml", kPrograma},
    {"Projativ", "ProjetoAtividade.xml", kProjativ},
    {"RecursoVinculado", "RecursoVinculado.xml", kRecursoVinculado},
    {"RubricaDespesa", "RubricaDespesa.xml", kRubricaDespesa},
    {"ContaReceita", "ContaReceitaOrcamentaria.xml", kContaReceita},
    {"Credor", "Credor.xml", kCredor},
    {"ContaDisponibilidade", "ContaDisponibilidade.xml", kContaDisponibilidade},
    {"BemAtivoImobilizado", "BemAtivoImobilizado.xml", kBemAtivoImobilizado},
    {"Empenhos", "Empenho.xml", kEmpenhos},
    {"Liquidacao", "Liquidacao.xml", kLiquidacao},
    {"ComprovanteLiquidacao", "ComprovanteLiquidacao.xml", kComprovanteLiquidacao},
    {"Pagamento", "Pagamento.xml", kPagamento},
    {"DepositoPagamento", "DepositoPagamento.xml", kDepositoPagamento},
    {"PagamentoFinanceiro", "PagamentoFinanceiro.xml", kPagamentoFinanceiro},
    {"AlteracaoDotacao", "DecretoAlteracaoOrcamentaria.xml", kAlteracaoDotacao},
    {"AlteracoesLeis", "AlteracaoLei.xml", kAlteracoesLeis},
    {"BalanceteDespesa", "BalanceteDespesa.xml", kBalanceteDespesa},
    {"BalanceteReceita", "BalanceteReceita.xml", kBalanceteReceita},
    {"Receita", "Receita.xml", kReceita},
    {"BalanceteVerificacao", "BalanceteVerificacao.xml", kBalanceteVerificacao},
    {"MovimentoContabil", "MovimentoContabil.xml", kMovimentoContabil},
    {"RecDespExtraOrcamentarias", "ReceitaDespesaExtraOrcamentaria.xml",
     kRecDespExtraOrcamentarias},
    {"Transferencias", "Transferencia.xml", kTransferencias},
    {"LeisOrcamentarias", "LeiOrcamentaria.xml", kLeisOrcamentarias},
    {"PPA", "Ppa.xml", kPPA},
    {"LoaReceita", "LoaReceita.xml", kLoaReceita},
    {"LoaDespesa", "LoaDespesa.xml", kLoaDespesa},
    {"MetasFiscaisAnexoI", "MetaFiscalAnexoI.xml", kMetasFiscaisAnexoI},
    {"PpaLoa", "PpaLoa.xml", kPpaLoa},
    {"DeclaracaoPublicacaoRGF", "DeclaracaoPublicacaoRGF.xml", kDeclaracaoPublicacaoRGF},
    {"DeclaracaoPublicacaoRREO", "DeclaracaoPublicacaoRREO.xml", kDeclaracaoPublicacaoRREO},
    {"InfoRemessa", "InfoRemessa.xml", kInfoRemessa},
};

}  // namespace

std::span<const Layout> todosLayouts() {
    // A view over the static table, valid for the whole program and listing the layouts in the
    // order kLayouts declares them.
    return kLayouts;
}

// Compares with QAnyStringView::compare, which is case-sensitive by default, so "Receita" finds
// the Receita layout but "receita" finds none. The layout() methods dereference the result at
// once, so each name they pass must be spelled as in kLayouts.
const Layout* layoutDoDataset(QAnyStringView dataset) {
    // A linear scan of thirty-six entries in table order, stopping at the first equal name.
    for (const Layout& layout : kLayouts) {
        if (QAnyStringView::compare(dataset, QLatin1StringView(layout.dataset)) == 0)
            return &layout;
    }
    // No entry matched; callers that dereference without a check must never reach this with their
    // name.
    return nullptr;
}

// File names are compared after maiusculasAscii on both sides. Thus "receita.xml" and
// "RECEITA.XML" both find the Receita layout, and "DECLARACAOPUBLICACAORGF.XML" finds the RGF
// declaration layout.
const Layout* layoutDoArquivo(QAnyStringView arquivo) {
    // The searched name is converted once, before the loop, rather than on every comparison.
    const QString procurado = maiusculasAscii(arquivo.toString());
    // Each table file name is converted at comparison time, and the first equal one wins.
    for (const Layout& layout : kLayouts) {
        if (maiusculasAscii(QString::fromLatin1(layout.arquivo)) == procurado)
            return &layout;
    }
    // No layout carries that file name in any letter case.
    return nullptr;
}

}  // namespace tceto
