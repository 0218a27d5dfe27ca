#include <gtest/gtest.h>

#include "generator/GerTesteDm.h"
#include "generator/Registro.h"

using namespace tceto;

namespace {

// The balance and revenue files of the seed database, byte for byte, for the city hall
// (entity 1) in the third bimester, written through the run's registry after the revenue
// account file, as a run writes them.
TEST(GoldenBalancetes, SeedCityHallBalanceAndRevenueFiles) {
    teste::AmbienteDm a(true);
    a.periodo("03", "1");
    // The city hall's revenue unit, 020401.
    a.contexto.orgaoReceita = QStringLiteral("02");
    a.contexto.unidadeReceita = QStringLiteral("0401");
    RecursosGerador recursos{&a.dm};
    for (const char* nome :
         {"ContaReceita", "BalanceteVerificacao", "BalanceteReceita", "Receita"}) {
        const FuncaoGerador* gerador = registroPadrao().procura(QString::fromLatin1(nome));
        ASSERT_NE(gerador, nullptr) << nome;
        (*gerador)(a.fw, recursos);
    }
    EXPECT_TRUE(a.problemas().isEmpty()) << teste::AmbienteDm::linhas(a.problemas());
    for (const char* arquivo :
         {"BalanceteVerificacao.xml", "BalanceteReceita.xml", "Receita.xml"}) {
        teste::confereArquivoGolden(QStringLiteral("03/") + QString::fromLatin1(arquivo),
                                    a.arquivo(QString::fromLatin1(arquivo)));
    }
}

}  // namespace
