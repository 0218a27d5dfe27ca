/*
 * Lets Google Test consume its flags, then runs and reports the selected tests.
 */
#include <gtest/gtest.h>

#include "principal/ExecutaTestes.h"

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    return tceto::test::executaTestes();
}
