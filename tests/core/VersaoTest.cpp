/*
 * Checks that VersaoExe returns four numbers joined by points.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/Versao.h"

TEST(VersaoExe, IsFourNumbersJoinedByPoints) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(tceto::VersaoExe())
                    .hasMatch());
}
