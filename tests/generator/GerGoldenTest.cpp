#include <gtest/gtest.h>

#include <QDate>

#include "generator/GerInfoRemessa.h"
#include "generator/GerTeste.h"
#include "generator/Golden.h"
#include "generator/Registro.h"

using namespace tceto;

namespace {

// The files of the city hall (entity 1) of the seed database, byte for byte: the initial budget
// and the third bimester.

const char* const kGeradores[] = {"Orgao",     "Unidade",  "Funcao",
                                  "SubFuncao", "Programa", "ProjAtiv"};
const char* const kArquivos[] = {
    "Orgao.xml",    "UnidadeOrcamentaria.xml", "Funcao.xml",     "SubFuncao.xml",
    "Programa.xml", "ProjetoAtividade.xml",    "InfoRemessa.xml"};

class GoldenRelacionais : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenRelacionais, SeedCityHallFilesMatchByteForByte) {
    teste::AmbienteGerador a(true);
    a.periodo(GetParam(), "1");
    RecursosGerador recursos;
    // Through the run's registry, as a run calls them.
    for (const char* nome : kGeradores) {
        const FuncaoGerador* gerador = registroPadrao().procura(QString::fromLatin1(nome));
        ASSERT_NE(gerador, nullptr) << nome;
        (*gerador)(a.fw, recursos);
    }
    ASSERT_TRUE(registroPadrao().contem(QStringLiteral("InfoRemessa")));
    GerInfoRemessa([] { return QDate(2013, 7, 15); }).executa(a.fw);

    for (const char* arquivo : kArquivos) {
        SCOPED_TRACE(arquivo);
        teste::confereArquivoGolden(
            QString::fromLatin1(GetParam()) + u'/' + QString::fromLatin1(arquivo),
            a.arquivo(QString::fromLatin1(arquivo)));
    }
}

INSTANTIATE_TEST_SUITE_P(Periodos, GoldenRelacionais, ::testing::Values("00", "03"));

}  // namespace
