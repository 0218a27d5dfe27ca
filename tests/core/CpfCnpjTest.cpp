#include <gtest/gtest.h>

#include <QString>

#include "core/CpfCnpj.h"

using namespace tceto;

namespace {

struct Caso {
    const char* texto;
    bool cpf;
    bool cnpj;
};

}  // namespace

TEST(CpfCnpj, Verdicts) {
    const Caso casos[] = {
        // No digit at all is accepted by both.
        {"", true, true},
        {"..-", true, true},
        {" /_ ", true, true},
        // Formatted and bare forms, separators anywhere and in any number.
        {"529.982.247-25", true, false},
        {"52998224725", true, false},
        {" 5_2/9..9 82247--25 ", true, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"1 1222333000 1 8 1", false, true},
        // Remainder 10 gives the check digit 0 (first and second digit).
        {"304.011.980-06", true, false},
        {"592.451.959-70", true, false},
        {"08.369.007/1284-01", false, true},
        {"68.362.699/8726-00", false, true},
        // Leading zeros count as digits.
        {"012.345.678-90", true, false},
        {"00.000.000/0001-91", false, true},
        // All digits equal, even when the arithmetic would pass.
        {"111.111.111-11", false, false},
        {"00000000000", false, false},
        {"00000000000000", false, false},
        {"11111111111111", false, false},
        // Wrong number of digits.
        {"5299822472", false, false},
        {"529982247250", false, false},
        {"1122233300018", false, false},
        {"112223330001810", false, false},
        // Last digit changed by one; first check digit changed.
        {"529.982.247-26", false, false},
        {"529.982.247-15", false, false},
        {"11.222.333/0001-82", false, false},
        {"11.222.333/0001-71", false, false},
        // A character outside the accepted ones, wherever it stands.
        {"529,982,247-25", false, false},
        {"529.982.247:25", false, false},
        {"CPF 52998224725", false, false},
        {"11222333000181x", false, false},
        {"\t52998224725", false, false},
    };
    for (const Caso& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(ValidaCPF(texto), c.cpf) << c.texto;
        EXPECT_EQ(ValidaCNPJ(texto), c.cnpj) << c.texto;
    }
}

TEST(CpfCnpj, NonAsciiCharactersAreRefused) {
    EXPECT_FALSE(ValidaCPF(u"529.982.247–25"));  // en dash
    EXPECT_FALSE(ValidaCPF(u"5299822472５"));    // full-width digit
    EXPECT_FALSE(ValidaCNPJ(u"é"));
    EXPECT_FALSE(
        ValidaCNPJ(u"\u0120"
                   u"11222333000181"));  // low byte is a blank
}
