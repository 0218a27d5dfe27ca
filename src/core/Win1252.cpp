/*
 * Converts between UTF-16 and the code page by hand. Units below 80 and from A0 to FF map to the
 * byte of the same number, and only the 80..9F range goes through kAltos. Encoding searches that
 * table linearly.
 */
#include "core/Win1252.h"

#include <QStringDecoder>

namespace tceto {

namespace {

// Bytes 80..9F; the undefined ones keep the control character of the same number.
constexpr char16_t kAltos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool ehSurrogateAlto(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool ehSurrogateBaixo(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

char caractereWin1252(char16_t c) {
    // Units in 80..9F fall through to the table, which holds the five undefined bytes as
    // themselves, so those bytes come back unchanged.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(static_cast<unsigned char>(c));
    }
    for (int i = 0; i < 32; ++i) {
        if (kAltos[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

QByteArray paraWin1252(QStringView text) {
    // Each UTF-16 unit yields at most one byte, so the text's size bounds the output; a surrogate
    // pair yields only one, and the unused tail is cut at the end.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    const char16_t* src = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
            continue;
        }
        *dst++ = caractereWin1252(c);
        // The high surrogate has already written '?', because it is not in the table, so its low
        // half is skipped; a lone low surrogate writes a '?' of its own.
        if (ehSurrogateAlto(c) && i + 1 < n && ehSurrogateBaixo(src[i + 1])) {
            ++i;
        }
    }
    out.truncate(dst - out.constData());
    return out;
}

bool utf8Valido(QByteArrayView bytes) {
    // Stateless: a sequence cut at the end is an error, not the start of more text.
    QStringDecoder d(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString s = d(bytes);
    Q_UNUSED(s);
    return !d.hasError();
}

QString deWin1252(QByteArrayView bytes) {
    // One byte always gives exactly one unit, so the output needs no truncation.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *dst++ = (u >= 0x80 && u < 0xA0) ? kAltos[u - 0x80] : char16_t{u};
    }
    return out;
}

QString maiusculasAscii(QStringView text) {
    QString out = text.toString();
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0, n = out.size(); i < n; ++i) {
        if (p[i] >= u'a' && p[i] <= u'z') {
            p[i] = static_cast<char16_t>(p[i] - (u'a' - u'A'));
        }
    }
    return out;
}

}  // namespace tceto
