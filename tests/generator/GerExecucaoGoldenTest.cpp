#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/GerTesteDm.h"
#include "generator/Registro.h"

using namespace tceto;

namespace {

// The budget execution files of the seed database, byte for byte, as the run's registry writes
// them for the city hall (entity 1): the first bimester, the second, rich in reinforcements,
// annulments and kinds of document, and the consolidated remittance for the fixed assets of
// every entity.
struct Caso {
    const char* periodo;
    const char* gerador;
    const char* arquivo;
};

constexpr Caso kCasos[] = {
    // The first bimester holds the seed's only return of an advance ('DA') and its reversal: the
    // liquidation, its document and its payments must name it alike.
    {"01", "Liquidacao", "Liquidacao.xml"},
    {"01", "ComprovanteLiquidacao", "ComprovanteLiquidacao.xml"},
    {"01", "Pagamento", "Pagamento.xml"},
    {"01", "PagamentoFinanceiro", "PagamentoFinanceiro.xml"},
    {"02", "Empenhos", "Empenho.xml"},
    {"02", "Liquidacao", "Liquidacao.xml"},
    {"02", "ComprovanteLiquidacao", "ComprovanteLiquidacao.xml"},
    {"08", "BemAtivoImobilizado", "BemAtivoImobilizado.xml"},
};

class GoldenExecucao : public ::testing::TestWithParam<Caso> {};

TEST_P(GoldenExecucao, SeedCityHallFileMatchesByteForByte) {
    const Caso& caso = GetParam();
    teste::AmbienteGerador a(true);
    a.periodo(caso.periodo, "1");
    RecursosGerador recursos;
    const FuncaoGerador* gerador = registroPadrao().procura(QString::fromLatin1(caso.gerador));
    ASSERT_NE(gerador, nullptr);
    (*gerador)(a.fw, recursos);

    teste::confereArquivoGolden(
        QString::fromLatin1(caso.periodo) + u'/' + QString::fromLatin1(caso.arquivo),
        a.arquivo(QString::fromLatin1(caso.arquivo)));
}

INSTANTIATE_TEST_SUITE_P(Arquivos, GoldenExecucao, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return std::string(info.param.gerador) + info.param.periodo;
                         });

}  // namespace
