/*
 * Tests NivelRubrica and the RecursoVinculado and RubricaDespesa generators. The generator tests
 * run against a real embedded database. The suite fixture creates one unseeded database, loads
 * kDados into it once, and shares it across its tests. Each test sets a period and entity, then
 * runs a generator through executaGerador. It compares the records the generator wrote and the
 * problems it logged, each list joined into one text.
 */
#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerRecursoRubrica.h"

using namespace tceto;

namespace {

// The level is the two-digit position of the last nonzero segment. For example, in
// "3.3.90.30.01.02.00.00.00" the sixth segment is the last nonzero one, so the level is "06". A
// short or cut code gives "09", and an all-zero code gives an empty level.
TEST(NivelRubrica, IsTheLastSegmentThatIsNotZero) {
    const struct {
        const char* codigo;
        const char* nivel;
    } casos[] = {
        {"3.0.00.00.00.00.00.00.00", "01"},
        {"3.1.00.00.00.00.00.00.00", "02"},
        {"3.1.90.00.00.00.00.00.00", "03"},
        {"3.3.90.39.00.00.00.00.00", "04"},
        {"3.3.90.30.01.00.00.00.00", "05"},
        {"3.3.90.30.01.02.00.00.00", "06"},
        {"3.3.90.30.01.00.05.00.00", "07"},
        {"3.3.90.30.01.00.00.07.00", "08"},
        {"3.1.90.30.01.00.00.00.01", "09"},
        // a zero inside does not end the code; only what follows the last value counts
        {"0.1.00.00.00.00.00.00.00", "02"},
        {"3.0.90.00.00.00.00.00.00", "03"},
        // a short code's missing or cut segment is not zero
        {"3.1.90.00", "09"},
        {"3.1.90.00.00.00.00.00.0", "09"},
        {"", "09"},
        {"0.0.00.00.00.00.00.00.00", ""},
    };
    for (const auto& c : casos) {
        // Streaming the code makes a failing case name its input.
        EXPECT_EQ(NivelRubrica(QString::fromLatin1(c.codigo)), QString::fromLatin1(c.nivel))
            << c.codigo;
    }
}

// Entity 10 has a punctuated CNPJ, entity 20 another. Link 0020.00.000 lacks purpose and type,
// 0030.00.000 has a purpose of blanks. The table keeps each link's court code as its key.
const QStringList kDados = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO TCEAL_SUBGRUPO (GRUPO, SUBGRUPO) VALUES ('0010', '00')",
    "INSERT INTO TCEAL_SUBGRUPO (GRUPO, SUBGRUPO) VALUES ('0020', '00')",
    "INSERT INTO TCEAL_SUBGRUPO (GRUPO, SUBGRUPO) VALUES ('0030', '00')",
    "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, FINALIDADE, TIPO, "
    "VINCULO_TCE) VALUES ('0010', '00', '000', 'Recursos Ordinários', 'Livre aplicação', "
    "'3 - Municipal', '001000000')",
    "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, FINALIDADE, TIPO, "
    "VINCULO_TCE) VALUES ('0010', '00', '001', 'Recursos Ordinários', 'Livre aplicação', "
    "'3 - Municipal', '001000000')",
    "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, VINCULO_TCE) "
    "VALUES ('0020', '00', '000', 'MDE', '002000000')",
    "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, FINALIDADE, TIPO, "
    "VINCULO_TCE) VALUES ('0030', '00', '000', 'FUNDEB', '   ', '1 - Federal', '003000000')",
    "INSERT INTO TABCATEC_SUB VALUES ('3.3.90.39.00.00.00.00.00', 'OUTROS SERVIÇOS', 'S', 'S')",
    "INSERT INTO TABCATEC_SUB VALUES ('3.3.90.30.26.00.00.00.00', 'MATERIAL ELÉTRICO', 'A', 'N')",
    "INSERT INTO TABCATEC_SUB VALUES ('0.3.90.30.01.00.00.00.01', 'COMBUSTÍVEIS', 'A', 'S')",
};

class BancoRecursoRubrica : public ::testing::Test {
  protected:
    // The database is created and seeded once per suite, so a test that changes rows must leave
    // the data its siblings expect.
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kDados);
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }
    static inline teste::AmbienteGerador* ambiente = nullptr;
};

// The correction text follows every logged link problem, after " / ".
const QString kCorrecao = QStringLiteral("Clique no botão Cadatro de Vinculos e efetue o acerto.");

TEST_F(BancoRecursoRubrica, LinksAndHeadingsAreTheWholeTableInEveryPeriod) {
    const struct {
        const char* periodo;
        const char* entidade;
        const char* cnpj;
    } casos[] = {{"00", "10", "01234567000195"},
                 {"03", "20", "22222222000122"},
                 {"08", "10", "01234567000195"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.periodo) + " " + c.entidade);
        teste::AmbienteGerador& a = *ambiente;
        // Each generator starts its own execution. The test relies on this: the rubric run at 121
        // must log no problems, even though the link run logged three.
        a.fw.iniciaExecucao(2);
        a.periodo(c.periodo, c.entidade);
        // Each record starts with the CNPJ digits, the period's second character and the year. For
        // example, entity 20 in period "03" gives "22222222000122|3|2013|", and the punctuated
        // CNPJ of entity 10 appears as digits only.
        const QString inicio = QString::fromLatin1(c.cnpj) + u'|' + c.periodo[1] + "|2013|";

        GerRecursoVinculado vinculo;
        ASSERT_TRUE(executaGerador(a.fw, vinculo));
        // The synthetic heading comes first. The second 0010 link shares court code 001000000 but
        // is written as 001000001, with its desdobro in the last digits. A missing type gives 0, a
        // missing purpose gives an empty field, and a purpose of blanks is kept as is.
        EXPECT_EQ(a.linhas(a.registros("RecursoVinculado")),
                  a.linhas({
                      inicio + "000000000|Fonte Sintetica do TCE/TO|RECUROS AO MUNICPIO|1",
                      inicio + "001000000|Recursos Ordinarios|Livre aplicacao|3",
                      inicio + "001000001|Recursos Ordinarios|Livre aplicacao|3",
                      inicio + "002000000|MDE||0",
                      inicio + "003000000|FUNDEB|   |1",
                  }));
        // A purpose of blanks counts as empty, just like a missing one. Only the missing type is
        // impeditive.
        EXPECT_EQ(
            a.linhas(a.problemas()),
            a.linhas({
                "Indicativo: Finalidade do Vinculo do TCE-TO (002000000) vazio!!! / " + kCorrecao,
                "Impeditivo: Tipo do Vinculo do TCE-TO (002000000) não pode ser vazio!!! / " +
                    kCorrecao,
                "Indicativo: Finalidade do Vinculo do TCE-TO (003000000) vazio!!! / " + kCorrecao,
            }));

        a.fw.iniciaExecucao(1);
        GerRubricaDespesa rubrica;
        ASSERT_TRUE(executaGerador(a.fw, rubrica));
        // The 3.3.90.30.26 heading, marked 'N' in the last column, is left out. Codes lose their
        // dots and are sorted, so "0390…" comes before "3390…".
        EXPECT_EQ(a.linhas(a.registros("RubricaDespesa")),
                  a.linhas({
                      inicio + "0390300100000001|COMBUSTIVEIS|A|09",
                      inicio + "3390390000000000|OUTROS SERVICOS|S|04",
                  }));
        EXPECT_TRUE(a.problemas().isEmpty());
    }
}

// The database gives a row written again a new place; the file lists the headings by code.
TEST_F(BancoRecursoRubrica, HeadingsKeepTheirOrderWhenARowIsWrittenAgain) {
    teste::AmbienteGerador& a = *ambiente;
    a.periodo("03", "10");
    GerRubricaDespesa rubrica;
    a.confereOrdemAposReescrita(
        rubrica, {"DELETE FROM TABCATEC_SUB WHERE CATECSUB = '3.3.90.39.00.00.00.00.00'",
                  kDados[kDados.size() - 3]});
}

TEST_F(BancoRecursoRubrica, WithoutCourtLinksTheSyntheticLinkIsWrittenAlone) {
    // This test uses its own database holding only the client and entity 10, with no links at all.
    teste::AmbienteGerador a(false);
    a.executa({kDados.mid(0, 2)});
    a.periodo("01", "10");
    GerRecursoVinculado vinculo;
    ASSERT_TRUE(executaGerador(a.fw, vinculo));
    EXPECT_EQ(a.registros("RecursoVinculado"),
              QStringList{"01234567000195|1|2013|000000000|Fonte Sintetica do TCE/TO|"
                          "RECUROS AO MUNICPIO|1"});
    EXPECT_TRUE(a.problemas().isEmpty());
}

}  // namespace
