#include "principal/ExecutaTestes.h"

#include <gtest/gtest.h>

#include <strings.h>
#include <cstdlib>
#include <cstring>

namespace tceto::test {

int executaTestes() {
    const int resultado = RUN_ALL_TESTS();
    if (resultado == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
        return kCodigoPulado;
    }
    return resultado;
}

bool emIntegracaoContinua() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::strcmp(ci, "0") != 0 &&
           strcasecmp(ci, "false") != 0;
}

}  // namespace tceto::test
