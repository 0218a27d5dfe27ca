#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>

#include "generator/GerInfoRemessa.h"
#include "generator/GerTeste.h"
#include "generator/Registro.h"

using namespace tceto;

namespace {

// The files of the city hall (entity 1) of the seed database, byte for byte: the initial budget
// and the third bimester. Set TCETO_GRAVA_GOLDEN=1 to rewrite the expected files from what the
// generators write now; then read every changed file before committing it.
const QString kPastaGolden = QStringLiteral(TCETO_TEST_DATA_DIR "/golden/");

const char* const kGeradores[] = {"Orgao",     "Unidade",  "Funcao",
                                  "SubFuncao", "Programa", "ProjAtiv"};
const char* const kArquivos[] = {
    "Orgao.xml",    "UnidadeOrcamentaria.xml", "Funcao.xml",     "SubFuncao.xml",
    "Programa.xml", "ProjetoAtividade.xml",    "InfoRemessa.xml"};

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
        confere(
            kPastaGolden + QString::fromLatin1(GetParam()) + u'/' + QString::fromLatin1(arquivo),
            a.arquivo(QString::fromLatin1(arquivo)));
    }
}

INSTANTIATE_TEST_SUITE_P(Periodos, GoldenRelacionais, ::testing::Values("00", "03"));

}  // namespace
