#include "principal/ExecutaTestes.h"

#include <gtest/gtest.h>

#include <strings.h>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace tceto::test {

namespace {

// Why a test skipped: the messages of its skips.
std::string motivoDoPulo(const ::testing::TestResult& resultado) {
    std::string motivo;
    for (int i = 0; i < resultado.total_part_count(); ++i) {
        const ::testing::TestPartResult& parte = resultado.GetTestPartResult(i);
        if (parte.skipped()) {
            motivo += (motivo.empty() ? "" : "; ") + std::string(parte.message());
        }
    }
    return motivo;
}

// CI must run every test: a skip there is a machine set up short of what the tests need, and the
// part the test covers would go untested without anyone seeing it.
int falhaPelosPulos(const ::testing::UnitTest& unidade) {
    std::cout << "Skipped tests fail under CI; each one and its reason:" << std::endl;
    for (int s = 0; s < unidade.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unidade.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& teste = *suite.GetTestInfo(t);
            if (teste.result()->Skipped()) {
                std::cout << "  " << suite.name() << '.' << teste.name() << ": "
                          << motivoDoPulo(*teste.result()) << std::endl;
            }
        }
    }
    return 1;
}

}  // namespace

int executaTestes() {
    const int resultado = RUN_ALL_TESTS();
    const ::testing::UnitTest& unidade = *::testing::UnitTest::GetInstance();
    if (resultado != 0 || unidade.skipped_test_count() == 0) {
        return resultado;
    }
    return emIntegracaoContinua() ? falhaPelosPulos(unidade) : kCodigoPulado;
}

bool emIntegracaoContinua() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::strcmp(ci, "0") != 0 &&
           strcasecmp(ci, "false") != 0;
}

}  // namespace tceto::test
