/*
 * Runs the budget-structure generators (organs, units, functions, subfunctions, programmes,
 * actions) and the remittance-information generator against one database, filled once per suite
 * from three fixed lists of inserts. Each case starts an execution on the shared framework, sets
 * the period and entity, runs one generator, and compares the records of its dataset and the
 * problems raised with fixed lists. The environment lives for the whole suite, so anything it
 * gathers, such as the rows in visao.linhas, carries from one test to the next unless a test
 * clears it.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "generator/GerTeste.h"
#include "generator/files/GerClassificacao.h"
#include "generator/files/GerInfoRemessa.h"
#include "generator/files/GerOrgaoUnidade.h"

using namespace tceto;

namespace {

// Three entities: 10 (type 8, CNPJ punctuated and beginning with a zero), 20 (no type) and 30
// (no CNPJ). Power 03 has no row in the table of powers; unit 01/03/01 has no court identifier;
// function 99 has no row in its table; programme 0020 has neither objective nor target public.
const QStringList kCadastros = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODLO_TCE) VALUES "
    "(10, 'PREFEITURA DE SÃO JOÃO', '01.234.567/0001-95', 8, '010201')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODLO_TCE) VALUES "
    "(20, 'CÂMARA MUNICIPAL', '22222222000122', NULL, '020101')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO, CODLO_TCE) VALUES "
    "(30, 'CONSÓRCIO', '  ', 1, '010201')",
    "INSERT INTO TABPODER VALUES ('01', 'PODER EXECUTIVO')",
    "INSERT INTO TABPODER VALUES ('02', 'PODER LEGISLATIVO')",
    "INSERT INTO TABUNIDADE VALUES ('010201', 'FUNDO DE SAÚDE', 5, '01', '02', '01')",
    "INSERT INTO TABUNIDADE VALUES ('010301', 'SECRETARIA DE EDUCAÇÃO', NULL, '01', '03', '01')",
    "INSERT INTO TABUNIDADE VALUES ('020101', 'CÂMARA', 12, '02', '01', '01')",
    "INSERT INTO TABFUNCAO VALUES ('01', 'LEGISLATIVA')",
    "INSERT INTO TABFUNCAO VALUES ('04', 'ADMINISTRAÇÃO')",
    "INSERT INTO TABFUNCAO VALUES ('10', 'SAÚDE')",
    "INSERT INTO TABFUNCAO VALUES ('12', 'EDUCAÇÃO')",
    "INSERT INTO TABSUBFUNCAO VALUES ('031', 'AÇÃO LEGISLATIVA')",
    "INSERT INTO TABSUBFUNCAO VALUES ('122', 'ADMINISTRAÇÃO GERAL')",
    "INSERT INTO TABSUBFUNCAO VALUES ('301', 'ATENÇÃO BÁSICA')",
    "INSERT INTO TABSUBFUNCAO VALUES ('361', 'ENSINO FUNDAMENTAL')",
    "INSERT INTO TABPROGRAMA VALUES ('0001', 'GESTÃO', 'Manter a máquina', 'Servidores')",
    "INSERT INTO TABPROGRAMA VALUES ('0010', 'SAÚDE & VIDA', 'Atender \"todos\"', 'População')",
    "INSERT INTO TABPROGRAMA VALUES ('0020', 'EDUCAÇÃO', NULL, '')",
    "INSERT INTO TABPROGRAMA VALUES ('0030', 'OBRAS', 'Construir', 'Cidadãos')",
    "INSERT INTO TABPROJATIV VALUES ('1001', 'REFORMA DA SEDE', '01')",
    "INSERT INTO TABPROJATIV VALUES ('2001', 'MANUTENÇÃO DA SAÚDE', '01')",
    "INSERT INTO TABPROJATIV VALUES ('2002', 'MANUTENÇÃO DO ENSINO', '01')",
};

// Allocation records of the exercise (FICHA, entity, EXTRA, power, organ, unit, function,
// subfunction, programme, action).
const QStringList kAlocacoes = {
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV) VALUES (1, 10, 'N', '01', '02', '01', '10', '301', '0010', '2001')",
    // the same classification again: one record all the same
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV) VALUES (2, 10, 'N', '01', '02', '01', '10', '301', '0010', '2001')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV) VALUES (3, 10, 'N', '01', '03', '01', '12', '361', '0020', '2002')",
    // extra-budgetary: a classification, but no organ or unit
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV) VALUES (4, 10, 'S', '02', '01', '01', '04', '122', '0001', '1001')",
    // a power, a unit and a function that their tables lack
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV) VALUES (5, 10, 'N', '03', '09', '09', '99', '301', '0010', '2001')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV) VALUES (6, 20, 'N', '02', '01', '01', '01', '031', '0001', '2001')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, "
    "PROGRAMA, PROJATIV) VALUES (7, 20, 'N', '01', '02', '01', '10', '301', '0010', '2001')",
};

// The initial budget and the multi-year plan. Law 2 took effect on the exercise's first day
// (its actions count), law 3 a day later (they do not); launch type 'EX' never counts.
const QStringList kOrcamento = {
    "INSERT INTO DESORC (EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV) "
    "VALUES (10, '01', '02', '01', '10', '301', '0010', '2001')",
    "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, DTINIALT) VALUES (1, 'PPA', '2010-01-01')",
    "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, DTINIALT) VALUES (2, 'ALT', '2013-01-01')",
    "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, DTINIALT) VALUES (3, 'ALT', '2013-01-02')",
    "INSERT INTO PPA_PROGRAMA VALUES (1, '0020')",
    "INSERT INTO PPA_PROGRAMA VALUES (2, '0001')",
    "INSERT INTO PPA_PROGRAMA VALUES (4, '0030')",
    "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, "
    "SUBFUNCAO, PROJATIV, TIPO_LANC) VALUES (1, 1, 1, 10, '01', '03', '01', '12', '361', '2002', "
    "'NV')",
    "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, "
    "SUBFUNCAO, PROJATIV, TIPO_LANC) VALUES (2, 2, 2, 10, '02', '01', '01', '04', '122', '1001', "
    "'IN')",
    "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, "
    "SUBFUNCAO, PROJATIV, TIPO_LANC) VALUES (3, 4, 3, 10, '01', '03', '01', '01', '031', '2001', "
    "'IN')",
    "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, "
    "SUBFUNCAO, PROJATIV, TIPO_LANC) VALUES (4, 4, 1, 10, '01', '03', '01', '01', '031', '2001', "
    "'EX')",
    "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, "
    "SUBFUNCAO, PROJATIV, TIPO_LANC) VALUES (5, 4, 1, 20, '02', '01', '01', '01', '031', '2001', "
    "'NV')",
};

// Holds one environment for every test of the suite. Nothing here removes database rows between
// tests, so each test resets only what it reads.
class BancoOrcamento : public ::testing::Test {
  protected:
    // Builds the environment once and runs the register inserts, then the allocations, then the
    // budget and plan rows, so all three lists are in place before the first test.
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kCadastros);
        ambiente->executa(kAlocacoes);
        ambiente->executa(kOrcamento);
    }
    // Frees the environment and clears the pointer, so nothing after the suite can reach the freed
    // object.
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    // Null outside the suite; every test dereferences it, so it is valid only between
    // SetUpTestSuite and TearDownTestSuite.
    static inline teste::AmbienteGerador* ambiente = nullptr;
};

// Correction text expected after " / " in the impeditive problem for a unit that has no court
// identifier.
const QString kCorrecaoUnidade = QStringLiteral(
    "Entre no Módulo TCE-TO, clique no botão \"Tipo Unid.Orçam.\" e efetue o acerto.");
// Correction text expected after each indicative problem about a programme with an empty objective
// or an empty target public.
const QString kCorrecaoPrograma =
    QStringLiteral("Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - Programas.");

// One table-driven case: the generator's name as gerador() reads it, the period code, the chosen
// entity, and the exact records and problems expected.
struct CasoArquivo {
    const char* gerador;
    const char* periodo;
    const char* entidade;
    QStringList registros;
    QStringList problemas;
};

// Any name that matches none of the checks, "ProjAtiv" included, yields GerProjAtiv, so a misspelt
// name still runs a generator instead of failing.
std::unique_ptr<GeradorArquivo> gerador(const QString& nome) {
    if (nome == u"Orgao")
        return std::make_unique<GerOrgao>();
    if (nome == u"Unidade")
        return std::make_unique<GerUnidade>();
    if (nome == u"Funcao")
        return std::make_unique<GerFuncao>();
    if (nome == u"SubFuncao")
        return std::make_unique<GerSubFuncao>();
    if (nome == u"Programa")
        return std::make_unique<GerPrograma>();
    return std::make_unique<GerProjAtiv>();
}

TEST_F(BancoOrcamento, EachFileHoldsThePeriodsCodesWithTheirNamesAndProblems) {
    // Entity 10's CNPJ appears with its punctuation removed and its leading zero kept; the bar
    // closes the field, so records can be built by concatenation.
    const QString cnpj10 = QStringLiteral("01234567000195|");
    const QString cnpj20 = QStringLiteral("22222222000122|");
    // Orgao 00 trace: the budget row gives power 01, plan action 2 (law 2, in force on 1 January)
    // gives power 02, and organ 99 carries entity 10's name without accents. Actions 3 (law 3) and
    // 4 ('EX') add nothing. Orgao 03 trace: entity 10's allocations give powers 01, 02 and 03, but
    // FICHA 4 is extra-budgetary and power 03 has no row, which leaves 01. For Orgao 08, entity
    // 20's FICHA 6 and 7 add powers 02 and 01.
    const std::vector<CasoArquivo> casos = {
        // The initial budget: budget, plan actions in force on 1 January, and organ 99.
        {"Orgao",
         "00",
         "10",
         {cnpj10 + "0|2013|01|PODER EXECUTIVO", cnpj10 + "0|2013|02|PODER LEGISLATIVO",
          cnpj10 + "0|2013|99|PREFEITURA DE SAO JOAO"},
         {}},
        // Executed budget: budget allocations only, a power without its row left out.
        {"Orgao", "03", "10", {cnpj10 + "3|2013|01|PODER EXECUTIVO"}, {}},
        // Consolidated: every entity, each under its own CNPJ, no organ 99.
        {"Orgao",
         "08",
         "10",
         {cnpj10 + "8|2013|01|PODER EXECUTIVO", cnpj20 + "8|2013|01|PODER EXECUTIVO",
          cnpj20 + "8|2013|02|PODER LEGISLATIVO"},
         {}},
        {"Unidade",
         "00",
         "10",
         {cnpj10 + "0|2013|0201|01|FUNDO DE SAUDE|05|01234567000195",
          cnpj10 + "0|2013|0301|01|SECRETARIA DE EDUCACAO|00|01234567000195",
          cnpj10 + "0|2013|0101|02|CAMARA|12|01234567000195"},
         {"Impeditivo: Identificador da Unidade Orçamentária 010301 deverá ser informado!!! / " +
          kCorrecaoUnidade}},
        {"Unidade",
         "08",
         "10",
         {cnpj10 + "8|2013|0201|01|FUNDO DE SAUDE|05|01234567000195",
          cnpj10 + "8|2013|0301|01|SECRETARIA DE EDUCACAO|00|01234567000195",
          cnpj20 + "8|2013|0201|01|FUNDO DE SAUDE|05|22222222000122",
          cnpj20 + "8|2013|0101|02|CAMARA|12|22222222000122"},
         {"Impeditivo: Identificador da Unidade Orçamentária 010301 deverá ser informado!!! / " +
          kCorrecaoUnidade}},
        {"Funcao",
         "00",
         "10",
         {cnpj10 + "0|2013|04|ADMINISTRACAO", cnpj10 + "0|2013|10|SAUDE",
          cnpj10 + "0|2013|12|EDUCACAO"},
         {}},
        // Extra-budgetary allocations count here; a function without its row does not.
        {"Funcao",
         "03",
         "10",
         {cnpj10 + "3|2013|04|ADMINISTRACAO", cnpj10 + "3|2013|10|SAUDE",
          cnpj10 + "3|2013|12|EDUCACAO"},
         {}},
        {"Funcao",
         "08",
         "20",
         {cnpj10 + "8|2013|04|ADMINISTRACAO", cnpj10 + "8|2013|10|SAUDE",
          cnpj10 + "8|2013|12|EDUCACAO", cnpj20 + "8|2013|01|LEGISLATIVA",
          cnpj20 + "8|2013|10|SAUDE"},
         {}},
        {"SubFuncao",
         "03",
         "20",
         {cnpj20 + "3|2013|031|ACAO LEGISLATIVA", cnpj20 + "3|2013|301|ATENCAO BASICA"},
         {}},
        // The plan's programmes come through the plan's programme register.
        {"Programa",
         "00",
         "10",
         {cnpj10 + "0|2013|0001|GESTAO|Manter a maquina|Servidores",
          cnpj10 + "0|2013|0010|SAUDE E VIDA|Atender  todos |Populacao",
          cnpj10 + "0|2013|0020|EDUCACAO||"},
         {"Indicativo: Objetivo do Programa 0020 vazio!!! / " + kCorrecaoPrograma,
          "Indicativo: Público Alvo do Programa 0020 vazio!!! / " + kCorrecaoPrograma}},
        // The action's identifier follows the entity's type, whatever the action.
        {"ProjAtiv",
         "08",
         "10",
         {cnpj10 + "8|2013|1001|01|REFORMA DA SEDE", cnpj10 + "8|2013|2001|01|MANUTENCAO DA SAUDE",
          cnpj10 + "8|2013|2002|01|MANUTENCAO DO ENSINO",
          cnpj20 + "8|2013|2001|02|MANUTENCAO DA SAUDE"},
         {}},
        // In the initial budget an entity without budget still reports its plan's actions.
        {"ProjAtiv", "00", "20", {cnpj20 + "0|2013|2001|02|MANUTENCAO DA SAUDE"}, {}},
    };
    for (const CasoArquivo& caso : casos) {
        // Labels any failure with the case's generator, period and entity, since all cases share
        // one test body.
        SCOPED_TRACE(std::string(caso.gerador) + " " + caso.periodo + " " + caso.entidade);
        teste::AmbienteGerador& a = *ambiente;
        // Each case begins a new execution on the shared framework before it sets its period and
        // entity.
        a.fw.iniciaExecucao(1);
        a.periodo(caso.periodo, caso.entidade);
        auto g = gerador(QString::fromLatin1(caso.gerador));
        // An ASSERT inside the loop returns from the whole test, so a generator that fails also
        // stops every later case.
        ASSERT_TRUE(executaGerador(a.fw, *g));
        // Both sides pass through linhas, so produced and expected records get the same treatment
        // before they are compared.
        EXPECT_EQ(a.linhas(a.registros(g->layout().dataset)), a.linhas(caso.registros));
        EXPECT_EQ(a.linhas(a.problemas()), a.linhas(caso.problemas));
        // Apart from the dataset records, the file named by the layout must not be empty after the
        // run.
        EXPECT_FALSE(a.arquivo(QString::fromLatin1(g->layout().arquivo)).isEmpty());
    }
}

TEST_F(BancoOrcamento, ProgrammeWithoutBothTextsGivesOneProblemPerTextObjectiveFirst) {
    // Period 03 for entity 10 reaches programmes 0010 (FICHA 1, 2, 5), 0020 (FICHA 3) and 0001
    // (the extra-budgetary FICHA 4), hence the three records checked at the end. Only 0020 lacks
    // both texts.
    teste::AmbienteGerador& a = *ambiente;
    a.fw.iniciaExecucao(1);
    // visao.linhas keeps rows from earlier runs; clearing it first lets the size check below see
    // only this run's row.
    a.visao.linhas.clear();
    a.periodo("03", "10");
    GerPrograma g;
    ASSERT_TRUE(executaGerador(a.fw, g));
    EXPECT_EQ(
        a.problemas(),
        QStringList({"Indicativo: Objetivo do Programa 0020 vazio!!! / " + kCorrecaoPrograma,
                     "Indicativo: Público Alvo do Programa 0020 vazio!!! / " + kCorrecaoPrograma}));
    // The last problem is indicative: the file's row says so.
    ASSERT_EQ(a.visao.linhas.size(), 1u);
    // fechamento must be present, because the next two lines dereference it.
    ASSERT_TRUE(a.visao.linhas[0].fechamento);
    // Both problems are indicative, so the file closes as Indicativo and not as Sucesso.
    EXPECT_EQ(a.visao.linhas[0].fechamento->estado, EstadoArquivo::Indicativo);
    EXPECT_EQ(a.visao.linhas[0].fechamento->registros, 3);
}

// One record whatever the query gives; the dates follow the period.
TEST_F(BancoOrcamento, RemittanceInformationNamesTheChosenEntityAndThePeriod) {
    // One remittance case: period, chosen entity, the single record expected, and whether the
    // missing-CNPJ problem is expected.
    struct Caso {
        const char* periodo;
        const char* entidade;
        const char* registro;
        bool problema;
    };
    // The dates follow the period. 03 gives 2013-05-01 to 2013-06-30, 00 gives 2013-01-01 twice,
    // 07 and 08 give the whole year, and 01 runs from 1 January to 28 February. The last field is
    // the clock's date. Entity 30's CNPJ holds only spaces and entity 77 has no row, so both print
    // 0 and raise the impeditive problem.
    const Caso casos[] = {
        {"03", "10", "01234567000195|3|2013|2013-05-01|2013-06-30|2013-07-15", false},
        {"00", "10", "01234567000195|0|2013|2013-01-01|2013-01-01|2013-07-15", false},
        {"07", "20", "22222222000122|7|2013|2013-01-01|2013-12-31|2013-07-15", false},
        // the consolidated remittance still names the chosen entity only
        {"08", "20", "22222222000122|8|2013|2013-01-01|2013-12-31|2013-07-15", false},
        {"01", "30", "0|1|2013|2013-01-01|2013-02-28|2013-07-15", true},
        {"01", "77", "0|1|2013|2013-01-01|2013-02-28|2013-07-15", true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.periodo) + " " + caso.entidade);
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        // Cleared for each case, so the size check below finds exactly this case's row.
        a.visao.linhas.clear();
        a.periodo(caso.periodo, caso.entidade);
        // The generator takes a callable for the current date; a fixed 15 July 2013 makes the
        // record's last field predictable.
        GerInfoRemessa g([] { return QDate(2013, 7, 15); });
        ASSERT_TRUE(g.executa(a.fw));
        // Exactly one record appears under the dataset InfoRemessa, whatever the entity or period.
        EXPECT_EQ(a.registros("InfoRemessa"), QStringList{QString::fromLatin1(caso.registro)});
        const QStringList esperado =
            caso.problema
                ? QStringList{QStringLiteral(
                      "Impeditivo: O Campo CNPJ não foi encontrado!, Inválido!!! / Entre no "
                      "Módulo Contas, em \"Paramêtros\", \"Sistema\" acesse \"Informações da "
                      "Entidade\"> Clique em Alterar e Selecione o Campo \"Minha Entidade é\"!")}
                : QStringList{};
        EXPECT_EQ(a.problemas(), esperado);
        ASSERT_EQ(a.visao.linhas.size(), 1u);
        // The closing state follows the problem: Impeditivo when the CNPJ is missing, Sucesso
        // otherwise.
        EXPECT_EQ(a.visao.linhas.back().fechamento->estado,
                  caso.problema ? EstadoArquivo::Impeditivo : EstadoArquivo::Sucesso);
    }
}

}  // namespace
