#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "generator/GerContaReceita.h"
#include "generator/GerGoldenArquivo.h"
#include "generator/Golden.h"
#include "generator/GerTeste.h"
#include "generator/Registro.h"

using namespace tceto;

namespace {

// The reference files (links, headings, revenue accounts), the creditors and the bank accounts of
// the seed database for the city hall (entity 1), byte for byte.

// The file a generator of `a` wrote against data/golden/<period>/<file>.
void confere(const QString& periodo, const char* arquivo, teste::AmbienteGerador& a) {
    const QByteArray obtido = a.arquivo(QString::fromLatin1(arquivo));
    ASSERT_FALSE(obtido.isEmpty()) << arquivo;
    teste::confereArquivoGolden(periodo + u'/' + QString::fromLatin1(arquivo), obtido);
}

class GoldenCadastros : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenCadastros, SeedCityHallFilesMatchByteForByte) {
    teste::confereGolden("RecursoVinculado", "RecursoVinculado.xml", GetParam(), "1");
    teste::confereGolden("RubricaDespesa", "RubricaDespesa.xml", GetParam(), "1");

    teste::AmbienteGerador a(true);
    a.periodo(GetParam(), "1");
    // The court's revenue table is read beside the deduction file this run writes, so both live
    // in a folder of the test's own.
    QTemporaryDir tabdef;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TCETO_SOURCE_DIR "/db/tabdef/TCETO_RECEITAS_2013.XML"),
                            tabdef.filePath(QStringLiteral("TCETO_RECEITAS_2013.XML"))));
    ASSERT_TRUE(registroPadrao().contem(QStringLiteral("ContaReceita")));
    RecursosGerador recursos;
    ASSERT_TRUE(
        GerContaReceita(carregaContasReceita(a.fw, recursos), tabdef.path() + u'/').executa(a.fw));
    confere(QString::fromLatin1(GetParam()), "ContaReceitaOrcamentaria.xml", a);
}

INSTANTIATE_TEST_SUITE_P(Periodos, GoldenCadastros, ::testing::Values("00", "03"));

class GoldenCredorConta : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenCredorConta, SeedCityHallFilesMatchByteForByte) {
    teste::confereGolden("Credor", "Credor.xml", GetParam(), "1");

    // The bank accounts are reported under the revenue unit the run reads for the city hall.
    teste::AmbienteGerador a(true);
    a.periodo(GetParam(), "1");
    a.contexto.orgaoReceita = QStringLiteral("02");
    a.contexto.unidadeReceita = QStringLiteral("0401");
    const FuncaoGerador* gerador = registroPadrao().procura(QStringLiteral("ContaDisponibilidade"));
    ASSERT_NE(gerador, nullptr);
    RecursosGerador recursos;
    (*gerador)(a.fw, recursos);
    confere(QString::fromLatin1(GetParam()), "ContaDisponibilidade.xml", a);
}

INSTANTIATE_TEST_SUITE_P(Periodos, GoldenCredorConta, ::testing::Values("03", "07"));

}  // namespace
