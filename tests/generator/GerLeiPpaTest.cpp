#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/GerTesteDm.h"
#include "generator/Registro.h"
#include "generator/files/GerLeiPpa.h"

using namespace tceto;

namespace {

// The client is entity 10. The guidelines law lacks its date; of the two plan-change laws the
// later one (code 4, in force on the exercise's first day) lacks its publication; the budget
// law lacks its publication, which is not required.
const QStringList kLeis = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO PARAMORC VALUES ('590/2012', '2012-12-21', NULL, 30)",
    "INSERT INTO PPA_CADASTRO VALUES (1, 'PPA', '498/2009', '2009-09-28', '2009-09-30', "
    "'2010-01-01')",
    "INSERT INTO PPA_CADASTRO VALUES (2, 'LDO', '576/2012', NULL, '2012-06-29', NULL)",
    "INSERT INTO PPA_CADASTRO VALUES (3, 'ALT', '579/2012', '2012-12-18', '2012-12-20', "
    "'2012-12-31')",
    "INSERT INTO PPA_CADASTRO VALUES (4, 'ALT', '605/2013', '2012-12-28', NULL, '2013-01-01')",
};

QString acao(int codigo, int programa, int lei, int empresa, const char* orgao, const char* unidade,
             const char* projativ, const char* tipo, const char* metas) {
    return QStringLiteral(
               "INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, ORGAO, UNIDADE, "
               "PROJATIV, TIPO_LANC, META1, META2, META3, META4, ANO1, ANO2, ANO3, ANO4) VALUES "
               "(%1, %2, %3, %4, '02', '%5', '%6', '%7', '%8', %9)")
        .arg(codigo)
        .arg(programa)
        .arg(lei)
        .arg(empresa)
        .arg(QString::fromLatin1(orgao), QString::fromLatin1(unidade),
             QString::fromLatin1(projativ), QString::fromLatin1(tipo), QString::fromLatin1(metas));
}

// Physical goals META1-META4, then financial goals ANO1-ANO4.
const QStringList kPlano = {
    "INSERT INTO PPA_PROGRAMA VALUES (1, '0020')",
    "INSERT INTO PPA_PROGRAMA VALUES (2, '0030')",
    "INSERT INTO TABPROJATIV VALUES ('2001', 'SAÚDE', '0501')",
    "INSERT INTO TABPROJATIV VALUES ('2002', 'ENSINO', '0602')",
    "INSERT INTO TABPROJATIV VALUES ('1001', 'CRECHE', '0701')",
    // two actions of one programme, unit and project: one record
    acao(1, 1, 1, 10, "05", "01", "2001", "NV", "1, 2, 3, 4, 100, 200, 300, 400"),
    acao(2, 1, 1, 10, "05", "01", "2001", "NV", "1, 0, 0, 0, 10, 0, 0, 0"),
    // money without a goal in year 2; a negative amount and empty goals do not count
    acao(3, 2, 1, 10, "06", "02", "2002", "NV", "0, 0, NULL, 0, 0, 1000, -5, NULL"),
    // included by a change in force before the exercise; not by one in force on its first day
    acao(4, 2, 3, 10, "07", "01", "1001", "IN", "0, 0, 0, 1, 0, 0, 0, 50"),
    acao(5, 2, 4, 10, "08", "01", "1001", "IN", "1, 1, 1, 1, 1, 1, 1, 1"),
    acao(6, 2, 1, 20, "07", "01", "1001", "NV", "1, 1, 1, 1, 1, 1, 1, 1"),
    acao(7, 2, 1, 10, "07", "01", "9999", "NV", "1, 1, 1, 1, 1, 1, 1, 1"),
    acao(8, 2, 1, 10, "09", "01", "1001", "EX", "1, 1, 1, 1, 1, 1, 1, 1"),
    // changes of action 1: the first in force before the exercise, the second not
    "INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, META4, ANO4) VALUES (1, 3, 1, 50)",
    "INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, META4, ANO4) VALUES (1, 4, 7, 999)",
    // a change in force of action 5, which is not: no record
    "INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, META1, ANO1) VALUES (5, 3, 2, 20)",
};

std::string L(const QStringList& l) {
    return teste::AmbienteGerador::linhas(l);
}

const QString kCorrecaoPpa = QStringLiteral(
    "Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Lei do PPA\"> Preencha os Campo "
    "Necessários!");
const QString kCorrecaoLdo = QStringLiteral(
    "Entre no Módulo PPA/LDO, em \"Programas LDO\" acesse \"Lei LDO\"> Preencha os Campo "
    "Necessários!");
const QString kCorrecaoAlteracao = QStringLiteral(
    "Entre no Módulo PPA/LDO, em \"Alterações\" acesse \"Cad. Lei\"> Preencha os Campo "
    "Necessários!");

QString problemaData(const char* campo, const QString& correcao) {
    return QStringLiteral("Impeditivo: O Campo ") + QString::fromUtf8(campo) +
           QStringLiteral(" não foi preenchido corretamente!, Inválido!!! / ") + correcao;
}

class LeiPpa : public ::testing::Test {
  protected:
    void SetUp() override {
        a.executa(kLeis);
        a.executa(kPlano);
        a.periodo("00", "10");
        a.contexto.tipoArq = QStringLiteral("Relacional");
    }

    template <class G>
    void gera() {
        a.fw.iniciaExecucao(1);
        G gerador;
        ASSERT_TRUE(executaGerador(a.fw, gerador));
    }

    teste::AmbienteGerador a{false};
};

TEST_F(LeiPpa, LawsGoToTheClientsEntityOnlyWithTheirMissingDatesReported) {
    gera<GerLeisOrcamentarias>();
    EXPECT_EQ(L(a.registros("LeisOrcamentarias")),
              L({"01234567000195|2013||498/2009|2009-09-28|576/2012||2012-06-29|590/2012|"
                 "2012-12-21||0030|0000|0000|0000|605/2013||2009-09-30"}));
    EXPECT_EQ(L(a.problemas()),
              L({problemaData("Data LDO", kCorrecaoLdo),
                 problemaData("Data de Publicação da Alteração do PPA", kCorrecaoAlteracao)}));

    a.periodo("00", "20");
    gera<GerLeisOrcamentarias>();
    EXPECT_TRUE(a.registros("LeisOrcamentarias").isEmpty());
    EXPECT_TRUE(a.problemas().isEmpty());
}

TEST_F(LeiPpa, EveryRequiredLawDateMissingIsReportedInOrder) {
    a.executa({QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO IN ('PPA', 'LDO', 'ALT')"),
               QStringLiteral("UPDATE PARAMORC SET DTLEI = NULL")});
    gera<GerLeisOrcamentarias>();
    EXPECT_EQ(L(a.registros("LeisOrcamentarias")),
              L({"01234567000195|2013|||||||590/2012|||0030|0000|0000|0000|||"}));
    EXPECT_EQ(L(a.problemas()),
              L({problemaData("Data Lei PPA", kCorrecaoPpa), problemaData("Data LDO", kCorrecaoLdo),
                 problemaData("Data de Publicação LDO", kCorrecaoLdo),
                 problemaData("Data LOA",
                              QStringLiteral("Entre no Módulo Orçamento, em \"Parâmetros\" acesse "
                                             "\"Orçamentário\"> Preencha os Campo Necessários!")),
                 problemaData("Data de Publicação da Alteração do PPA", kCorrecaoAlteracao),
                 problemaData("Data de Publicação da Lei PPA", kCorrecaoPpa)}));
}

TEST_F(LeiPpa, PlanActionsInForceWithTheirGoalsTotalsAndYearsWithoutPhysicalGoals) {
    gera<GerPPA>();
    const QString cab = QStringLiteral("01234567000195|2013|02|");
    EXPECT_EQ(L(a.registros("PPA")),
              L({cab + "0501|0020|2001|2.00|2.00|3.00|5.00|12.00|110.00|200.00|300.00|450.00|"
                       "1060.00|01",
                 cab + "0602|0030|2002|0.00|0.00|0.00|0.00|0.00|0.00|1000.00|-5.00|0.00|995.00|01",
                 cab + "0701|0030|1001|0.00|0.00|0.00|1.00|1.00|0.00|0.00|0.00|50.00|50.00|01"}));
    EXPECT_EQ(L(a.problemas()),
              L({"Impeditivo: Programa: 0030 ProjetoAtiv: 2002 - Se o Campo \"Meta\" para o Ano "
                 "2 for Igual a Zero ou Vázio, Não poderá haver Valor no Campo \"Valor\" para o "
                 "ano 2!, Inválido!!! / Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse "
                 "\"Programas\"> Preencha os Campo Necessários!"}));
}

// A change counts for the action whose key it shares part by part; an action without its unit
// shares no key with anything, not even with itself.
TEST_F(LeiPpa, AChangeOfAnActionWithoutItsUnitAddsNothing) {
    a.executa({QStringLiteral("DELETE FROM PPA_ACOES"), QStringLiteral("DELETE FROM PPA_ACAOALT"),
               QStringLiteral("INSERT INTO PPA_ACOES (CODACAO, CODPROG, CODLEI, EMPRESA, PODER, "
                              "ORGAO, UNIDADE, PROJATIV, TIPO_LANC, META1, ANO1) VALUES "
                              "(9, 1, 1, 10, '02', '05', NULL, '2001', 'NV', 1, 10)"),
               QStringLiteral("INSERT INTO PPA_ACAOALT (CODACAO, CODLEI, META1, ANO1) "
                              "VALUES (9, 3, 5, 50)")});
    gera<GerPPA>();
    EXPECT_EQ(L(a.registros("PPA")),
              L({"01234567000195|2013|02|0|0020|2001|1.00|0.00|0.00|0.00|1.00|10.00|0.00|0.00|"
                 "0.00|10.00|01"}));
}

// The city hall's initial budget of the seed database, through the run's registry, has no
// problem; the SAAE (entity 4) reports its plan action without a physical goal.
TEST(LeiPpaSeed, OnlyTheSaaesPlanActionIsAProblem) {
    teste::AmbienteGerador a(true);
    RecursosGerador recursos;
    for (const char* entidade : {"1", "4"}) {
        a.periodo("00", entidade);
        a.contexto.tipoArq = QStringLiteral("Relacional");
        a.fw.iniciaExecucao(2);
        for (const char* nome : {"LeisOrcamentarias", "PPA"}) {
            const FuncaoGerador* gerador = registroPadrao().procura(QString::fromLatin1(nome));
            ASSERT_NE(gerador, nullptr) << nome;
            (*gerador)(a.fw, recursos);
        }
        if (QLatin1String(entidade) == QLatin1String("1")) {
            EXPECT_TRUE(a.problemas().isEmpty()) << L(a.problemas());
        } else {
            EXPECT_EQ(a.problemas().size(), 1) << L(a.problemas());
            EXPECT_TRUE(a.problemas().value(0).startsWith(
                QStringLiteral("Impeditivo: Programa: 0070 ProjetoAtiv: 2014 - Se o Campo "
                               "\"Meta\" para o Ano 2 ")));
        }
    }
}

}  // namespace
