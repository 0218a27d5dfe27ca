/*
 * Runs the revenue account and revenue generators on the seed data for period 03 of entity 4, and
 * checks that deduction receipt 2403 is a blocking problem while the revenue file still keeps its
 * deduction account record.
 */
#include <gtest/gtest.h>

#include "generator/GerTesteDm.h"
#include "generator/Registro.h"

using namespace tceto;

namespace {

// The water service books a refund on a deduction item without the item it deducts from.
TEST(ReceitaSaae, SeedWaterServiceRefundWithoutTheDeductedItemIsAProblem) {
    teste::AmbienteDm a(true);
    a.periodo("03", "4");
    RecursosGerador recursos{&a.dm};
    // The two generators share `recursos` and run in this order, so the revenue file can use the
    // accounts the account file loads.
    for (const char* nome : {"ContaReceita", "Receita"}) {
        (*registroPadrao().procura(QString::fromLatin1(nome)))(a.fw, recursos);
    }
    EXPECT_EQ(a.problemas(),
              QStringList{QStringLiteral(
                  "Impeditivo: Lançamento da Receita de Dedução com Problema, Nº Lanc. 2403, sem "
                  "informação de Retenção da Ficha de Receita!!! / Entre no Módulo Contas, clique "
                  "no botão \"Receitas/Lançamento\" e efetue o acerto.")});
    // Only this one record is checked; on failure, every record is printed.
    EXPECT_TRUE(a.registros("Receita").contains(
        QStringLiteral("0|3|2013|||62120000000000000|1122900000000000||0.00|0.00|0.00|0.00|"
                       "2950.00|3120.00|0.00|0.00|0.00|0.00|0.00|0.00|000")))
        << teste::AmbienteDm::linhas(a.registros("Receita"));
}

}  // namespace
