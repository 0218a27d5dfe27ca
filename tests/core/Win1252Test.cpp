/*
 * Tests the Windows-1252 conversions paraWin1252 and deWin1252, including unmappable characters
 * and a full byte round trip, and the ASCII-only uppercasing of maiusculasAscii.
 */
#include <gtest/gtest.h>

#include "core/Win1252.h"

using namespace tceto;

TEST(Win1252, EncodesLatin1AndTheHighTable) {
    // Mixes Latin-1 letters with characters the code page maps into the 0x80–0x9F range.
    const QString texto = QStringLiteral("Ação €1 “x” – Œ ž Ÿ ÿ");
    const QByteArray esperado(
        "A\xE7\xE3o \x80"
        "1 \x93x\x94 \x96 \x8C \x9E \x9F \xFF");
    EXPECT_EQ(paraWin1252(texto), esperado);
    EXPECT_EQ(deWin1252(esperado), texto);
}

TEST(Win1252, UnmappableCharactersBecomeOneQuestionMarkEach) {
    // Greek, CJK and a surrogate pair (one character) are outside the code page.
    const QString texto = QString::fromUtf8(
        "a\xCE\xB1"
        "b\xE4\xB8\xAD"
        "c\xF0\x9F\x98\x80"
        "d");
    // Each character outside the code page becomes exactly one "?", and a surrogate pair counts as
    // one character.
    EXPECT_EQ(paraWin1252(texto), QByteArray("a?b?c?d"));
    // A lone surrogate is one unmappable character too.
    EXPECT_EQ(paraWin1252(QString(QChar(0xD800)) + u'x'), QByteArray("?x"));
}

TEST(Win1252, EveryByteSurvivesARoundTrip) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b) {
        todos.append(static_cast<char>(b));
    }
    // Each of the 256 bytes must decode to one character and encode back to the same byte.
    const QString texto = deWin1252(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(texto[0x80], QChar(0x20AC));
    EXPECT_EQ(texto[0x9F], QChar(0x0178));
    EXPECT_EQ(paraWin1252(texto), todos);
}

TEST(Win1252, MaiusculasAsciiChangesOnlyAtoZ) {
    // Only a to z change; accented letters keep their case.
    EXPECT_EQ(maiusculasAscii(u"abc xyz-ção ÿ 09_{}`"), QStringLiteral("ABC XYZ-çãO ÿ 09_{}`"));
    EXPECT_EQ(maiusculasAscii(u""), QString());
}
