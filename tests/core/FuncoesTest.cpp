/*
 * Checks FormataCampo for each type letter (dates, amounts, texts and codes), the accent and mark
 * tables behind its text rule, and the small helpers for digits, zero padding, rounding, leap
 * years and LIKE filters. Each table of cases goes through confere, which compares FormataCampo's
 * output with the expected text for the given letter, value and size.
 */
#include <gtest/gtest.h>

#include <QString>

#include "core/Funcoes.h"
#include "core/Win1252.h"

using namespace tceto;

namespace {

struct Caso {
    char tipo;
    const char* valor;
    int tamanho;
    const char* esperado;
};

// Any std::exception is caught, so a throwing case is reported with its letter and value and the
// loop goes on to the next case.
template <std::size_t N>
void confere(const Caso (&casos)[N]) {
    for (const Caso& c : casos) {
        const QString valor = QString::fromUtf8(c.valor);
        try {
            EXPECT_EQ(FormataCampo(QChar::fromLatin1(c.tipo), valor, c.tamanho),
                      QString::fromUtf8(c.esperado))
                << c.tipo << " '" << c.valor << "' " << c.tamanho;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.tipo << " '" << c.valor << "': " << e.what();
        }
    }
}

}  // namespace

TEST(FormataCampo, Datas) {
    // D turns dd/mm/yyyy, with or without a time, into yyyy-mm-dd and then cuts it to the size:
    // 05/03/2013 at size 7 gives 2013-03. A larger size adds nothing, and the lower-case letter
    // gives the same result.
    const Caso casos[] = {
        {'D', "", 10, ""},
        {'D', "05/03/2013", 10, "2013-03-05"},
        {'d', "5/3/2013", 10, "2013-03-05"},
        {'D', "29/02/2012", 10, "2012-02-29"},
        {'D', "31/12/2013 23:59:59", 10, "2013-12-31"},
        {'D', "01/01/2013 00:00", 10, "2013-01-01"},
        {'D', " 01/01/2013 ", 10, "2013-01-01"},
        {'D', "05/03/2013", 20, "2013-03-05"},
        {'D', "05/03/2013", 7, "2013-03"},
    };
    confere(casos);
}

TEST(FormataCampo, DataImpossivelEhErroQueNomeiaOValor) {
    // These must throw ErroConversao with the value in its message: impossible days (31/02, 29/02
    // outside leap years, month 13), two-digit years, other separators and trailing text.
    for (const char* valor :
         {"31/02/2013", "29/02/2013", "29/02/1900", "00/01/2013", "01/13/2013", "2013-03-05",
          "05/03/13", "05.03.2013", "05/03/2013x", "05/03/2013 25:00:00", " ", "abc"}) {
        try {
            FormataCampo(u'D', QString::fromUtf8(valor), 10);
            ADD_FAILURE() << "accepted " << valor;
        } catch (const ErroConversao& e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(valor))) << e.what();
        }
    }
}

TEST(FormataCampo, Valores) {
    // An empty value gives 0.00 whatever the size. Halves at the last step go away from zero, so
    // 2,675 becomes 2.68, -2,675 becomes -2.68 and 2,25 at one decimal becomes 2.3.
    const Caso casos[] = {
        {'V', "", 2, "0.00"},
        {'V', "", 1, "0.00"},
        {'V', "1234,5", 2, "1234.50"},
        {'V', "-12,3", 2, "-12.30"},
        {'V', "2,675", 2, "2.68"},
        {'V', "-2,675", 2, "-2.68"},
        // Four decimals first, then two (halves away from zero). The four-decimal step's halves
        // to even shows in the cent only on 0,0049|5, where the even neighbour is also the upper
        // one: there a fifth decimal from 5 up carries and one below 5 never does.
        {'V', "0,004999", 2, "0.01"},
        {'V', "0,00445", 2, "0.00"},      // 0,0044|5 -> 0,0044 (even) -> 0,00, as 0,0045 would
        {'V', "0,00495", 2, "0.01"},      // 0,0049|5 -> 0,0050 -> 0,01
        {'V', "0,00496", 2, "0.01"},      // 0,0049|6 -> 0,0050 -> 0,01
        {'V', "0,0049499", 2, "0.00"},    // 0,0049|499 -> 0,0049 -> 0,00
        {'V', "0,004850001", 2, "0.00"},  // past the half -> 0,0049 -> 0,00
        {'V', "1,005", 2, "1.01"},
        {'V', "1234567,891", 2, "1234567.89"},
        {'V', "1234567,891", 15, "1234567.89"},
        {'V', "2,25", 1, "2.3"},
        {'V', "-2,25", 1, "-2.3"},
        {'V', "-0,001", 2, "0.00"},
        {'V', "0", 2, "0.00"},
        {'V', " 7 ", 2, "7.00"},
        {'V', "99999999999,999", 2, "100000000000.00"},
        {'V', "922337203685477,5807", 2, "922337203685477.58"},
        {'v', ",5", 2, "0.50"},
        // Exponent form, as the database renders large and tiny floating values: exact.
        {'V', "5,55111512312578E-17", 2, "0.00"},
        {'V', "-5,55111512312578E-17", 2, "0.00"},
        {'V', "9,2E14", 2, "920000000000000.00"},
        {'V', "9,22337203685477E14", 2, "922337203685477.00"},
        {'V', "1,2345e-1", 2, "0.12"},  // 0,1234|5 -> 0,1234 (even)
        {'V', "4,99995E-3", 2, "0.01"},
        {'V', "-2,675E+0", 2, "-2.68"},
        {'V', "0,0E99999999999", 2, "0.00"},
        {'V', "1E-999999999", 2, "0.00"},
    };
    // Exponent forms are read exactly whatever the exponent, so 5,55111512312578E-17 and
    // 1E-999999999 both give 0.00 without an error.
    confere(casos);
}

TEST(FormataCampo, ValorInvalidoEhErroQueNomeiaOValor) {
    // 922337203685477,5807 is exactly qint64's maximum counted in ten-thousandths and is accepted
    // above. ,5808 and 1E15 (10^19 of those units) go past it and must fail. So must thousand
    // points, a point used as the decimal separator, inner blanks and broken exponents, each with
    // a message naming the value.
    for (const char* valor :
         {" ", "abc", "1.234,5", "1.5", "1,2,3", "-", ",", "12 3", "922337203685477,5808",
          "99999999999999999999", "1E", "E5", "1,5E-", "1E5,5", "1E15", "1E 5"}) {
        try {
            FormataCampo(u'V', QString::fromUtf8(valor), 2);
            ADD_FAILURE() << "accepted " << valor;
        } catch (const ErroConversao& e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(valor))) << e.what();
        }
    }
}

TEST(FormataCampo, Textos) {
    // S folds accents and symbols to plain letters or blanks (& becomes E, the comma a blank) and
    // cuts the text to the size. Letters the code page holds that have no entry in the table, such
    // as Ñ or ÿ, are kept. A size of zero or less gives an empty text.
    const Caso casos[] = {
        {'S', "Educação & Saúde", 100, "Educacao E Saude"},
        {'S', "Rua X, 123", 100, "Rua X  123"},
        {'S', "Ação", 2, "Ac"},
        {'S', "<b>", 10, " b "},
        {'S', "Ñandu ñ Î Å ÿ – —", 100, "Ñandu ñ Î Å ÿ - -"},
        {'S', "Nº 5, 1º andar", 100, "No 5  1o andar"},
        {'S', "abc", 0, ""},
        {'S', "abc", -1, ""},
        {'S', "", 5, ""},
        // What the code page lacks becomes "?", which the table blanks.
        {'S', "a\xCE\xB1z", 10, "a z"},
        {'S', "x\xF0\x9F\x98\x80y", 10, "x y"},
        {'S', "ok.-/:;()%+=_", 20, "ok.-/:;()%+=_"},
    };
    confere(casos);
}

// A text that the formatting leaves as it is may be kept instead of formatted: the answer must
// be yes exactly when the formatted text equals it.
TEST(FormataCampo, TextoSemTrocaEhOTextoQueVoltaIgual) {
    // TextoSemTroca must agree with a full FormataCampo on every case, including sizes that cut,
    // line breaks and characters outside the code page.
    const struct {
        const char* valor;
        int tamanho;
    } casos[] = {
        {"PAGAMENTO REF. NF 4587", 30},
        {"PAGAMENTO REF. NF 4587", 22},
        {"PAGAMENTO REF. NF 4587", 21},
        {"", 5},
        {"", 0},
        {"", -1},
        {"a", 0},
        {"Ñandu ñ Î Å ÿ", 20},
        {"Educação", 20},
        {"x & y", 10},
        {"<b>", 10},
        {"linha\r\nquebra", 20},
        {"tab\tx", 10},
        {"a\xCE\xB1z", 10},
        {"x\xF0\x9F\x98\x80y", 10},
        {"\xC2\x80\xC2\xA0\xC2\xBF", 10},
        {"– —", 10},
        {"ok.-/:;()%+=_", 20},
    };
    for (const auto& c : casos) {
        const QString valor = QString::fromUtf8(c.valor);
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(TextoSemTroca(valor, c.tamanho), FormataCampo(u'S', valor, c.tamanho) == valor);
    }
    // Every character of the code page's range on its own.
    for (char16_t u = 0; u < 0x300; ++u) {
        const QString valor{QChar(u)};
        EXPECT_EQ(TextoSemTroca(valor, 1), FormataCampo(u'S', valor, 1) == valor) << int(u);
    }
}

TEST(FormataCampo, Codigos) {
    const Caso casos[] = {
        {'I', "", 4, "0"},
        {'I', "abc", 4, "0"},
        {'I', "0", 4, "0000"},
        {'I', "0000", 1, "0"},
        {'I', "0001234", 10, "0000001234"},
        {'I', "0001234", 2, "12"},
        {'I', "12.345.678/0001-90", 14, "12345678000190"},
        {'I', "012.345.678-90", 11, "01234567890"},
        {'I', "-5", 3, "005"},
        {'I', "12,50", 4, "1250"},
        // Ten digits lose their leading zeros, also above 2^31.
        {'I', "0000000042", 10, "0000000042"},
        {'I', "0000000042", 2, "42"},
        {'I', "4294967296", 10, "4294967296"},
        {'I', "9999999999", 12, "009999999999"},
        // Eleven digits stay as they are.
        {'I', "00000000042", 2, "00"},
        {'I', "123", 0, ""},
    };
    confere(casos);
}

TEST(FormataCampo, LetraDesconhecida) {
    // An unknown letter is a usage error (std::invalid_argument), not a conversion error.
    EXPECT_THROW(FormataCampo(u'X', u"1", 1), std::invalid_argument);
}

TEST(RemoveAcentos, TabelaCompleta) {
    // All 106 characters of the table, in Windows-1252, and what each becomes.
    const QByteArray de(
        "\xE2\xE3\xE1\xE0\xE4\xAA"
        "\xEA\xE9\xE8\xEB"
        "\xEE\xED\xEC\xEF"
        "\xF4\xF5\xF3\xF2\xF6\xBA\xB0"
        "\xFB\xFA\xF9\xFC"
        "\xE7\x87"
        "\xC0\xC2\xC3\xC1\xC4"
        "\xCA\xC9\xC8\xCB&"
        "\xCD\xCC\xCF"
        "\xD4\xD5\xD3\xD2\xD6"
        "\xDB\xDA\xD9\xDC"
        "\xC7"
        "*?!@#\xB4`\xA8^~\"><\xA7\xA2\xAC\xA3\xB3\xB2\xB9'\x0C,"
        // pasted from word processors: dashes, caron letters, then quotes, euro, line breaks
        "\x96\x97\x8A\x9A\x8E\x9E\x9F\x83"
        "\x80\x81\x82\x84\x85\x86\x88\x89\x8B\x8C\x8D\x8F"
        "\x90\x91\x92\x93\x94\x95\x98\x99\x9B\x9C\x9D\r\n");
    // The loop below counts 106 changed bytes only if no byte appears twice in the table, so this
    // size check and that count together require 106 distinct bytes.
    ASSERT_EQ(de.size(), 106);
    // 23 symbols become blanks and the 8 pasted dashes and letters become --SsZzYf. The last 25
    // marks, including CR and LF, become blanks. The same table must hold for the text form,
    // checked through deWin1252.
    const QByteArray por = QByteArray(
                               "aaaaaa"
                               "eeee"
                               "iiii"
                               "ooooooo"
                               "uuuu"
                               "cc"
                               "AAAAA"
                               "EEEEE"
                               "III"
                               "OOOOO"
                               "UUUU"
                               "C") +
                           QByteArray(23, ' ') + QByteArray("--SsZzYf") + QByteArray(25, ' ');
    EXPECT_EQ(RemoveAcentos(de), por);
    EXPECT_EQ(RemoveAcentos(deWin1252(de)), deWin1252(por));

    // Every other byte passes unchanged.
    int mudados = 0;
    // Every byte outside the table must come back unchanged, checked for all 256 values.
    for (int b = 0; b < 256; ++b) {
        const QByteArray um(1, static_cast<char>(b));
        if (!de.contains(static_cast<char>(b))) {
            EXPECT_EQ(RemoveAcentos(um), um) << b;
        } else {
            ++mudados;
        }
    }
    EXPECT_EQ(mudados, 106);
}

// The marks word processors paste, for the texts no formatting touches: each of 80-9F has a plain
// form below 80, which the text formatting then folds as it folds that plain character.
TEST(RemoveAcentos, MarcasDe80a9FNaFormaSimples) {
    QByteArray de;
    for (int b = 0x80; b <= 0x9F; ++b) {
        de.append(static_cast<char>(b));
    }
    // Each of the 32 bytes from 80 to 9F maps to one byte below 80, or to a blank where there is
    // none. Folding the plain form must therefore give what folding the mark gives.
    const QByteArray por(
        "  ,f\"  c^ S'  Z "
        " ''\"\"*--~ s'  zY");
    ASSERT_EQ(por.size(), 32);
    EXPECT_EQ(formaSimples(de), por);
    EXPECT_EQ(RemoveAcentos(por), RemoveAcentos(de));
    for (int b = 0; b < 256; ++b) {
        const QByteArray um(1, static_cast<char>(b));
        if (!de.contains(um)) {
            EXPECT_EQ(formaSimples(um), um) << b;
        }
    }
    // Typographic quotes and the en dash, once passed through paraWin1252, come back as plain
    // quotes and a hyphen.
    EXPECT_EQ(formaSimples(paraWin1252(u"“aspas” – fim")), QByteArray("\"aspas\" - fim"));
}

TEST(Funcoes, SoNumeros) {
    EXPECT_EQ(SoNumeros(u"a1b2-3"), QStringLiteral("123"));
    EXPECT_EQ(SoNumeros(u""), QString());
    EXPECT_EQ(SoNumeros(u"x.y"), QString());
    // Arabic-Indic and full-width digits are dropped; only 0 to 9 survive.
    EXPECT_EQ(SoNumeros(u"٣5５"), QStringLiteral("5"));  // only the digits 0 to 9
}

TEST(Funcoes, CompletaZeros) {
    EXPECT_EQ(CompletaZeros(2, u""), QStringLiteral("00"));
    EXPECT_EQ(CompletaZeros(2, u"7"), QStringLiteral("07"));
    EXPECT_EQ(CompletaZeros(2, u"12"), QStringLiteral("12"));
    // A text that is too long is cut at the right end, keeping its first characters.
    EXPECT_EQ(CompletaZeros(2, u"123"), QStringLiteral("12"));
    EXPECT_EQ(CompletaZeros(0, u"123"), QString());
}

TEST(Funcoes, Arredonda) {
    struct C {
        const char* valor;
        int casas;
        const char* esperado;
    };
    // Halves go away from zero: 0,125 becomes 0,13 and -2,5 becomes -3. toText drops trailing
    // zeros, so 7 at two places prints 7.
    const C casos[] = {
        {"0,125", 2, "0,13"},      {"-0,125", 2, "-0,13"},  {"0,375", 2, "0,38"},
        {"2,5", 0, "3"},           {"-2,5", 0, "-3"},       {"12,5", 0, "13"},
        {"1234,56", 2, "1234,56"}, {"0,124999", 2, "0,12"}, {"7", 2, "7"},
    };
    for (const C& c : casos) {
        const Decimal r = Arredonda(*Decimal::fromText(QString::fromUtf8(c.valor)), c.casas);
        EXPECT_EQ(r.toText(), QString::fromUtf8(c.esperado)) << c.valor;
    }
    const Decimal exato = *Decimal::fromText(u"1234,56");
    EXPECT_EQ(Arredonda(exato, 2).scale(), 2);
}

TEST(Funcoes, AnoBissexto) {
    // Gregorian rule: years divisible by 4 are leap, except centuries not divisible by 400. So
    // 2000 and 2400 are leap years, and 1900 and 2100 are not.
    for (int ano : {2012, 2000, 2400, 2016, 4}) {
        EXPECT_TRUE(AnoBissexto(ano)) << ano;
    }
    for (int ano : {2013, 1900, 2100, 2015, 1}) {
        EXPECT_FALSE(AnoBissexto(ano)) << ano;
    }
}

TEST(MontaFiltroLike, CondicaoComParametrosEValores) {
    const FiltroLike f = MontaFiltroLike(u"TITCO", u"caixa;banco");
    // The first word must match at the start (CAIXA%) and each later word anywhere (%BANCO%). Each
    // is passed as a ? parameter, and the conditions are joined with AND.
    EXPECT_EQ(f.condicao, QStringLiteral(" (Upper(TITCO) like ?) AND  (Upper(TITCO) like ?)"));
    EXPECT_EQ(f.valores, (QStringList{QStringLiteral("CAIXA%"), QStringLiteral("%BANCO%")}));
}

TEST(MontaFiltroLike, Palavras) {
    struct C {
        const char* busca;
        QStringList valores;
    };
    // Words are trimmed and upper-cased, and an empty word still yields a %% parameter. The test
    // expects áGUA%, with á left unchanged by the upper-casing.
    const C casos[] = {
        {"caixa ", {"CAIXA%"}},
        {"  caixa  ; banco  ", {"CAIXA%", "%BANCO%"}},
        {"caixa;", {"CAIXA%", "%%"}},
        {"a;;b", {"A%", "%%", "%B%"}},
        {"água", {"áGUA%"}},
        // Typed quotes and SQL stay values, never SQL text.
        {"o'brien' or 1=1 --", {"O'BRIEN' OR 1=1 --%"}},
    };
    for (const C& c : casos) {
        const FiltroLike f = MontaFiltroLike(u"TITCO", QString::fromUtf8(c.busca));
        EXPECT_EQ(f.valores, c.valores) << c.busca;
        EXPECT_EQ(f.condicao.count(u'?'), c.valores.size()) << c.busca;
        // Typed text, quotes included, goes only into the values, so the condition never holds a
        // quote.
        EXPECT_FALSE(f.condicao.contains(u'\'')) << c.busca;
    }
}
