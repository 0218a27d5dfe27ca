/*
 * Checks Decimal, a fixed-point number held as a 64-bit count of units with a scale of up to 18
 * decimals. The tests cover reading it from text with a comma or a point, rounding it by mode,
 * writing it back as text, and arithmetic that throws instead of wrapping.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Decimal.h"

using namespace tceto;
using R = Decimal::Rounding;

namespace {

// On text that does not parse, the failure is recorded and a default Decimal is returned, so the
// rest of the test's checks still run.
Decimal D(const char* texto) {
    auto d = Decimal::fromText(QString::fromUtf8(texto));
    if (!d) {
        ADD_FAILURE() << "not a number: " << texto;
        return {};
    }
    return *d;
}

}  // namespace

TEST(Decimal, ReadsTextExactly) {
    struct Caso {
        const char* texto;
        qint64 units;
        int scale;
    };
    // The scale is the number of digits after the separator, kept with trailing zeros up to 18, so
    // 1,50 is 150 at scale 2. A bare trailing separator gives scale 0, and blanks around the
    // number are dropped.
    const Caso casos[] = {
        {"-1234,5678", -12345678, 4},
        {"1234.5", 12345, 1},
        {"  +7 ", 7, 0},
        {",5", 5, 1},
        {"5,", 5, 0},
        {"1,50", 150, 2},
        {"007", 7, 0},
        {"-0", 0, 0},
        {"0,000000000000000001", 1, 18},
        // Trailing zeros past 18 decimals do not change the value.
        {"1,10000000000000000000000", 1100000000000000000LL, 18},
        {"9223372036854775807", std::numeric_limits<qint64>::max(), 0},
        {"-9223372036854775808", std::numeric_limits<qint64>::min(), 0},
        {"0,1", 1, 1},
    };
    for (const auto& c : casos) {
        const auto d = Decimal::fromText(QString::fromUtf8(c.texto));
        ASSERT_TRUE(d.has_value()) << c.texto;
        EXPECT_EQ(d->units(), c.units) << c.texto;
        EXPECT_EQ(d->scale(), c.scale) << c.texto;
    }
}

TEST(Decimal, RejectsWhatIsNotAnExactNumber) {
    // Grouped thousands, an exponent that was not asked for, one past qint64's maximum and a
    // nonzero 19th decimal are all refused rather than rounded.
    for (const char* texto : {"", " ", "-", ",", "1.234,5", "1,234,5", "1e5", "12a", "- 5", "1 000",
                              "--1", "0x10", "9223372036854775808", "0,0000000000000000001",
                              "99999999999999999999999999999999999999999"}) {
        EXPECT_FALSE(Decimal::fromText(QString::fromUtf8(texto)).has_value()) << texto;
    }
}

TEST(Decimal, ExponentFormOnlyWhenAskedAndExact) {
    // With Notation::Exponent the result is rounded to 18 decimals, halves to even. 15E-19 is 1,5
    // units of the 18th decimal and becomes 2, while 5E-19 becomes 0. 1E19 is past qint64 and is
    // refused.
    const struct {
        const char* texto;
        const char* valor;  // toText(), or nullptr when refused
    } casos[] = {
        {"1.5E7", "15000000"},
        {"1,5e+7", "15000000"},
        {" -2.5E-3 ", "-0,0025"},
        {"1E0", "1"},
        {"0E-99999", "0"},
        {"9.223372036854775807E18", "9223372036854775807"},
        {"1E19", nullptr},
        {"1E-18", "0,000000000000000001"},
        {"5E-19", "0"},  // a half rounds to the even zero
        {"15E-19", "0,000000000000000002"},
        {"1E-99999", "0"},
        {"1.00000000000000000000000000000001E5", nullptr},
        {"E5", nullptr},
        {"1E", nullptr},
        {"1E+", nullptr},
        {"1E5.1", nullptr},
        {"1E5E5", nullptr},
    };
    for (const auto& c : casos) {
        const auto d = Decimal::fromText(QString::fromUtf8(c.texto), Decimal::Notation::Exponent);
        EXPECT_EQ(d ? d->toText() : QString(), QString::fromUtf8(c.valor ? c.valor : ""))
            << c.texto;
        EXPECT_EQ(d.has_value(), c.valor != nullptr) << c.texto;
    }
}

TEST(Decimal, RescaleRoundsByMode) {
    struct Caso {
        const char* valor;
        int scale;
        R mode;
        const char* esperado;
    };
    // toFixed uses a point by default. HalfEven sends 2,345 down to 2,34 (4 is even) and 2,355 up
    // to 2,36. A result of zero loses its sign, so -0,004 prints 0.00.
    const Caso casos[] = {
        {"2,345", 2, R::HalfEven, "2.34"},
        {"2,355", 2, R::HalfEven, "2.36"},
        {"-2,345", 2, R::HalfEven, "-2.34"},
        {"2,3451", 2, R::HalfEven, "2.35"},
        {"2,345", 2, R::HalfAwayFromZero, "2.35"},
        {"-2,345", 2, R::HalfAwayFromZero, "-2.35"},
        {"2,3449", 2, R::HalfAwayFromZero, "2.34"},
        {"2,349", 2, R::Truncate, "2.34"},
        {"-2,349", 2, R::Truncate, "-2.34"},
        {"-0,004", 2, R::HalfAwayFromZero, "0.00"},
        {"0,5", 0, R::HalfEven, "0"},
        {"1,5", 0, R::HalfEven, "2"},
        {"9,99999", 2, R::HalfAwayFromZero, "10.00"},
        {"1,5", 4, R::HalfEven, "1.5000"},
    };
    for (const auto& c : casos) {
        const Decimal r = D(c.valor).rescaled(c.scale, c.mode);
        EXPECT_EQ(r.scale(), c.scale) << c.valor;
        EXPECT_EQ(r.toFixed(c.scale), QString::fromUtf8(c.esperado)) << c.valor;
    }
}

TEST(Decimal, WritesText) {
    // toText uses a comma and drops trailing zeros, down to a bare 0. toFixed pads or rounds to
    // the given count, so 1,005 becomes 1.01.
    EXPECT_EQ(D("12,50").toText(), QStringLiteral("12,5"));
    EXPECT_EQ(D("-3,000").toText(), QStringLiteral("-3"));
    EXPECT_EQ(D("0,00").toText(), QStringLiteral("0"));
    EXPECT_EQ(D("-0,05").toText(), QStringLiteral("-0,05"));
    EXPECT_EQ(D("1,5").toFixed(3, u','), QStringLiteral("1,500"));
    EXPECT_EQ(D("1,005").toFixed(2), QStringLiteral("1.01"));
    EXPECT_EQ(D("123").toFixed(0), QStringLiteral("123"));
    EXPECT_EQ(Decimal::fromScaled(std::numeric_limits<qint64>::min(), 18).toFixed(18),
              QStringLiteral("-9.223372036854775808"));
}

TEST(Decimal, ArithmeticAndComparisonAcrossScales) {
    EXPECT_EQ(D("1,5") + D("0,25"), D("1,75"));
    // A sum takes the larger of its operands' scales.
    EXPECT_EQ((D("1,5") + D("0,25")).scale(), 2);
    EXPECT_EQ(D("1") - D("0,001"), D("0,999"));
    EXPECT_EQ(D("1,50"), D("1,5"));
    EXPECT_LT(D("-2"), D("-1,999"));
    EXPECT_GT(D("0,1"), D("0,09999"));
    EXPECT_EQ(-D("2,5"), D("-2,5"));
    EXPECT_EQ(D("-2,5").abs(), D("2,5"));
    EXPECT_EQ(D("1,25") * D("-0,4"), D("-0,5"));
    // Comparison must not overflow when one side cannot be brought to the other's scale.
    EXPECT_LT(Decimal::fromScaled(1, 18),
              Decimal::fromScaled(std::numeric_limits<qint64>::max(), 0));
    EXPECT_TRUE(D("-0").isZero());
    EXPECT_TRUE(D("-0,1").isNegative());
}

TEST(Decimal, OverflowIsReportedNeverWrapped) {
    const Decimal maior = Decimal::fromScaled(std::numeric_limits<qint64>::max(), 0);
    const Decimal menor = Decimal::fromScaled(std::numeric_limits<qint64>::min(), 0);
    // Adding 0,1 to maior needs maior at scale 1, which is ten times qint64's maximum. 10 at scale
    // 18 is 10^19 units, past the maximum of about 9.22E18, while 9 at scale 18 still fits.
    EXPECT_THROW(maior + D("1"), DecimalOverflow);
    EXPECT_THROW(menor - D("1"), DecimalOverflow);
    EXPECT_THROW(-menor, DecimalOverflow);
    EXPECT_THROW(menor.abs(), DecimalOverflow);
    EXPECT_THROW(maior + D("0,1"), DecimalOverflow);  // needs a decimal it has no room for
    EXPECT_THROW(D("10").rescaled(18, R::HalfEven), DecimalOverflow);
    EXPECT_THROW(maior * D("2"), DecimalOverflow);
    // A scale above 18 is a usage error, not an overflow.
    EXPECT_THROW(Decimal::fromScaled(1, 19), std::invalid_argument);
    EXPECT_NO_THROW(D("9").rescaled(18, R::HalfEven));
}
