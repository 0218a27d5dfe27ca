#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "generator/GerContaReceita.h"
#include "generator/GerTeste.h"
#include "generator/Registro.h"

using namespace tceto;

namespace {

// The reference files of the seed database (links, headings, revenue accounts) for the city hall
// (entity 1), byte for byte. Set TCETO_GRAVA_GOLDEN=1 to rewrite the expected files from what the
// generators write now; then read every changed file before committing it.
const QString kPastaGolden = QStringLiteral(TCETO_TEST_DATA_DIR "/golden/");

void confere(const QString& esperado, const QByteArray& obtido) {
    if (qEnvironmentVariableIsSet("TCETO_GRAVA_GOLDEN")) {
        QDir().mkpath(QFileInfo(esperado).path());
        QFile f(esperado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obtido);
        return;
    }
    QFile f(esperado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << esperado.toStdString();
    EXPECT_EQ(f.readAll(), obtido) << esperado.toStdString();
}

class GoldenCadastros : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenCadastros, SeedCityHallFilesMatchByteForByte) {
    teste::AmbienteGerador a(true);
    a.periodo(GetParam(), "1");
    // The court's revenue table is read beside the deduction file this run writes, so both live
    // in a folder of the test's own.
    QTemporaryDir tabdef;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TCETO_SOURCE_DIR "/db/tabdef/TCETO_RECEITAS_2013.XML"),
                            tabdef.filePath(QStringLiteral("TCETO_RECEITAS_2013.XML"))));

    RecursosGerador recursos;
    for (const char* nome : {"RecursoVinculado", "RubricaDespesa"}) {
        const FuncaoGerador* gerador = registroPadrao().procura(QString::fromLatin1(nome));
        ASSERT_NE(gerador, nullptr) << nome;
        (*gerador)(a.fw, recursos);
    }
    ASSERT_TRUE(registroPadrao().contem(QStringLiteral("ContaReceita")));
    ASSERT_TRUE(
        GerContaReceita(carregaContasReceita(a.fw, recursos), tabdef.path() + u'/').executa(a.fw));

    for (const char* arquivo :
         {"RecursoVinculado.xml", "RubricaDespesa.xml", "ContaReceitaOrcamentaria.xml"}) {
        SCOPED_TRACE(arquivo);
        confere(
            kPastaGolden + QString::fromLatin1(GetParam()) + u'/' + QString::fromLatin1(arquivo),
            a.arquivo(QString::fromLatin1(arquivo)));
    }
}

INSTANTIATE_TEST_SUITE_P(Periodos, GoldenCadastros, ::testing::Values("00", "03"));

}  // namespace
