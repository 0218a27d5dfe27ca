#include <gtest/gtest.h>

#include <limits>

#include "data/Value.h"

using namespace tceto;

// Formatters read a value's text in place of a copy of it: both must be the same characters for
// every kind, the date forms outside four-digit years included.
TEST(Value, TextInPlaceIsTheTextOfEveryKind) {
    const struct {
        Value valor;
        const char* texto;
    } casos[] = {
        {Value(), ""},
        {Value(QStringLiteral("ação  ")), "ação  "},
        {Value(qint32(0)), "0"},
        {Value(qint32(-17)), "-17"},
        {Value(std::numeric_limits<qint64>::min()), "-9223372036854775808"},
        {Value(std::numeric_limits<qint64>::max()), "9223372036854775807"},
        {Value(QDate(2013, 2, 5)), "05/02/2013"},
        {Value(QDate(1000, 1, 1)), "01/01/1000"},
        {Value(QDate(9999, 12, 31)), "31/12/9999"},
        {Value(QDate(999, 12, 31)), nullptr},
        {Value(QDate(-44, 3, 15)), nullptr},
        {Value(QDate(2013, 12, 31), QTime(0, 0)), "31/12/2013"},
        {Value(QDate(2013, 12, 31), QTime(0, 0, 0, 1)), "31/12/2013 00:00:00"},
        {Value(QDate(2013, 12, 31), QTime(23, 59, 58, 999)), "31/12/2013 23:59:58"},
        {Value(QDate(2013, 1, 9), QTime(7, 5, 3)), "09/01/2013 07:05:03"},
        {Value(QDate(812, 1, 9), QTime(7, 5, 3)), nullptr},
        {Value(Decimal::fromScaled(0, 2)), "0"},
        {Value(Decimal::fromScaled(-150, 2)), "-1,5"},
        {Value(Decimal::fromScaled(1, 18)), "0,000000000000000001"},
        {Value(Decimal::fromScaled(std::numeric_limits<qint64>::min(), 4)),
         "-922337203685477,5808"},
    };
    for (const auto& c : casos) {
        const QString esperado = c.texto ? QString::fromUtf8(c.texto) : c.valor.toText();
        SCOPED_TRACE(esperado.toStdString());
        EXPECT_EQ(c.valor.toText(), esperado);
        Value::EspacoTexto espaco;
        EXPECT_EQ(c.valor.textoEm(espaco).toString(), esperado);
    }
    // The years the fast form leaves to the date's own formatting still read as dates.
    EXPECT_EQ(Value(QDate(999, 12, 31)).toText(), QStringLiteral("31/12/0999"));
}
