#include <gtest/gtest.h>

#include <algorithm>

#include "generator/GerTeste.h"
#include "generator/GerTesteDm.h"
#include "generator/Registro.h"
#include "generator/files/GerPpaLoa.h"

using namespace tceto;

namespace {

// The client's own entity is 10; entity 20 has a CNPJ of its own. Two plan change laws, of which
// the one with the higher code was published first. Declarations of the 3rd bimester of 2013 (two
// RGF, one RREO), and others that differ only in bimester, exercise or type.
const QStringList kDados = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO PARAMORC (LEI, DTLEI, DTPUBLICACAO, PERCE) VALUES ('590/2012', '2012-12-21', "
    "'2012-12-24', 30)",
    "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL) VALUES (1, 'PPA', '498/2009', "
    "'2009-09-28', '2009-09-30')",
    "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL) VALUES (2, 'LDO', '576/2012', "
    "'2012-06-27', NULL)",
    "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL) VALUES (7, 'ALT', '605/2013', "
    "'2013-03-22', '2013-03-25')",
    "INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL) VALUES (5, 'ALT', '612/2013', "
    "'2013-04-02', '2013-04-05')",
    "INSERT INTO TCEAL_PUBL VALUES ('RGF', '3', '2013', '2013-07-30', "
    "'Diário Oficial dos Municípios - edição 812', 'Relatório publicado & afixado em 30/07/2013.')",
    "INSERT INTO TCEAL_PUBL VALUES ('RGF', '3', '2013', '2013-07-31', 'Mural', 'Segunda via.')",
    "INSERT INTO TCEAL_PUBL VALUES ('RREO', '3', '2013', '2013-07-29', 'Mural', 'RREO do 3º.')",
    "INSERT INTO TCEAL_PUBL VALUES ('RGF', '2', '2013', '2013-05-30', 'Mural', 'Outro bimestre.')",
    "INSERT INTO TCEAL_PUBL VALUES ('RGF', '3', '2012', '2012-07-30', 'Mural', 'Outro ano.')",
};

class PublicacoesForaDaExecucao : public ::testing::Test {
  protected:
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

TEST_F(PublicacoesForaDaExecucao, TheClientsLawsInOneRecordWhicheverEntityIsChosen) {
    for (const char* entidade : {"10", "20"}) {
        SCOPED_TRACE(entidade);
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        a.visao.linhas.clear();
        a.periodo("03", entidade);
        GerPpaLoa gerador;
        ASSERT_TRUE(executaGerador(a.fw, gerador));
        EXPECT_EQ(a.registros("PpaLoa"),
                  QStringList{"01234567000195|2013||498/2009|2009-09-28|2009-09-30|576/2012|"
                              "2012-06-27||590/2012|2012-12-21|2012-12-24|30|0|0|0|605/2013|"
                              "2013-03-25"});
        ASSERT_EQ(a.visao.linhas.size(), 1u);
        EXPECT_EQ(a.visao.linhas[0].arquivo, QStringLiteral("PPALOA.XML"));
        EXPECT_FALSE(a.arquivo(QStringLiteral("PpaLoa.xml")).isEmpty());
    }
}

TEST_F(PublicacoesForaDaExecucao, DeclarationsOfTheBimesterExerciseAndType) {
    teste::AmbienteGerador& a = *ambiente;
    const QString ok = QStringLiteral("01234567000195|3|2013");

    a.fw.iniciaExecucao(2);
    a.visao.linhas.clear();
    a.periodo("03", "20");
    GerDeclaracaoPublicacaoRGF rgf;
    ASSERT_TRUE(executaGerador(a.fw, rgf));
    // The text keeps its accents and its ampersand; the place is folded.
    EXPECT_EQ(a.linhas(a.registros("DeclaracaoPublicacaoRGF")),
              a.linhas({"Relatório publicado & afixado em 30/07/2013.|Diario Oficial dos "
                        "Municipios - edicao 812|2013-07-30|" +
                            ok,
                        "Segunda via.|Mural|2013-07-31|" + ok}));
    GerDeclaracaoPublicacaoRREO rreo;
    ASSERT_TRUE(executaGerador(a.fw, rreo));
    EXPECT_EQ(a.registros("DeclaracaoPublicacaoRREO"),
              QStringList{"RREO do 3º.|Mural|2013-07-29|" + ok});
    ASSERT_EQ(a.visao.linhas.size(), 2u);
    EXPECT_EQ(a.visao.linhas[0].arquivo, QStringLiteral("DECLARACAOPUBLICACAORGF.XML"));
    EXPECT_EQ(a.visao.linhas[1].arquivo, QStringLiteral("DeclaracaoPublicacaoRREO.XML"));
    EXPECT_FALSE(a.arquivo(QStringLiteral("DeclaracaoPublicacaoRGF.xml")).isEmpty());
    EXPECT_FALSE(a.arquivo(QStringLiteral("DeclaracaoPublicacaoRREO.xml")).isEmpty());

    a.fw.iniciaExecucao(1);
    a.periodo("04", "10");
    ASSERT_TRUE(executaGerador(a.fw, rreo));
    EXPECT_TRUE(a.registros("DeclaracaoPublicacaoRREO").isEmpty());
    EXPECT_EQ(a.visao.linhas.back().fechamento->estado, EstadoArquivo::SemRegistros);
}

// The register's rows come back in the order they were stored; the file lists them by date and
// place.
TEST_F(PublicacoesForaDaExecucao, DeclarationsKeepTheirOrderWhenARowIsWrittenAgain) {
    teste::AmbienteGerador& a = *ambiente;
    a.periodo("03", "10");
    GerDeclaracaoPublicacaoRGF rgf;
    a.confereOrdemAposReescrita(
        rgf, {"DELETE FROM TCEAL_PUBL WHERE TIPO = 'RGF' AND DATA = '2013-07-30'",
              kDados[kDados.size() - 5]});
}

// A declaration's text pasted from a word processor, which no formatting touches: its curly
// quotes and dash reach the file in their plain form, never as the code page's 80-9F bytes that
// the file's ISO-8859-1 declaration reads as control characters. Its accents stay.
TEST(PublicacoesForaDaExecucaoTexto, PastedQuotesAndDashesReachTheFileInPlainForm) {
    teste::AmbienteGerador a(false);
    a.executa(kDados.mid(0, 3));
    a.executa(
        {"INSERT INTO TCEAL_PUBL VALUES ('RGF', '3', '2013', '2013-07-30', 'Mural', "
         "'“Relatório” publicado – fim')"});
    a.periodo("03", "10");
    GerDeclaracaoPublicacaoRGF rgf;
    ASSERT_TRUE(executaGerador(a.fw, rgf));
    const QByteArray xml = a.arquivo(QStringLiteral("DeclaracaoPublicacaoRGF.xml"));
    EXPECT_TRUE(xml.contains("\r\n<Texto>\"Relat\xF3rio\" publicado - fim</Texto>\r\n"))
        << xml.data();
    EXPECT_FALSE(std::any_of(xml.begin(), xml.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 && static_cast<unsigned char>(c) <= 0x9F;
    }));
}

TEST(PublicacoesForaDaExecucaoErro, ASecondPlanLawRowFailsThePlanAndBudgetLawFile) {
    teste::AmbienteGerador a(false);
    a.executa(kDados);
    a.executa({"INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI) VALUES (9, 'PPA', '700/2013')"});
    a.periodo("03", "10");
    GerPpaLoa gerador;
    EXPECT_ANY_THROW(executaGerador(a.fw, gerador));
    EXPECT_TRUE(a.arquivo(QStringLiteral("PpaLoa.xml")).isEmpty());
}

// The seed's laws, and its two RGF and one RREO declarations of the 2nd bimester: files the
// user writes apart from the run, kept beside that period's run.
TEST(PublicacoesForaDaExecucaoGolden, SeedFilesMatchByteForByte) {
    teste::AmbienteGerador a(true);
    a.periodo("02", "2");
    RecursosGerador recursos;
    for (const char* nome : {"PPALOA", "DeclaracaoPublicacaoRGF", "DeclaracaoPublicacaoRREO"}) {
        const FuncaoGerador* gerador = registroPadrao().procura(QString::fromLatin1(nome));
        ASSERT_NE(gerador, nullptr) << nome;
        (*gerador)(a.fw, recursos);
    }
    for (const char* arquivo :
         {"PpaLoa.xml", "DeclaracaoPublicacaoRGF.xml", "DeclaracaoPublicacaoRREO.xml"}) {
        SCOPED_TRACE(arquivo);
        teste::confereArquivoGolden(
            QStringLiteral("02/fora-da-execucao/") + QString::fromLatin1(arquivo),
            a.arquivo(QString::fromLatin1(arquivo)));
    }
}

}  // namespace
