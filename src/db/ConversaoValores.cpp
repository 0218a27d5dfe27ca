/*
 * Converts the engine's raw values into Qt values and text. DATE and TIME are turned into QDate
 * and QTime and back by shifting Julian day numbers and scaling tenths of a millisecond. Text
 * bytes are decoded by the column's character set, and powers of ten are computed for scaled
 * integers. DOUBLE PRECISION values are written as text with a decimal comma.
 */
#include "db/ConversaoValores.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Win1252.h"

namespace tceto {

namespace detalhe {

namespace {

constexpr int kDiasAteMjd = 2400001;  // Julian day of 17 Nov 1858, day 0 of ISC_DATE
constexpr unsigned kCsUnicodeFss = 3;
constexpr unsigned kCsUtf8 = 4;

}  // namespace

QDate paraData(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + kDiasAteMjd);
}
QTime paraHora(ISC_TIME t) {
    // ISC_TIME counts tenths of a millisecond, so dividing by 10 drops the last tenth: 123456789
    // becomes 12345678 ms, which is 03:25:45.678.
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
ISC_DATE deData(QDate d) {
    return ISC_DATE(d.toJulianDay() - kDiasAteMjd);
}
ISC_TIME deHora(QTime t) {
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

// Only the two UTF-8 family ids decode as UTF-8. Any other id, kCsNone included, is read as
// Windows-1252.
QString decodifica(QByteArrayView bytes, unsigned charset) {
    // The server's own tables are in UNICODE_FSS / UTF8; everything of the accounting product is
    // Windows-1252 (or NONE holding Windows-1252 bytes).
    if (charset == kCsUnicodeFss || charset == kCsUtf8) {
        return QString::fromUtf8(bytes);
    }
    return deWin1252(bytes);
}

qint64 potencia10(int n) {
    qint64 p = 1;
    // An n of 0 or less leaves the loop unrun and gives 1.
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

}  // namespace detalhe

QString textoReal(double valor) {
    if (std::isnan(valor)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(valor)) {
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    if (valor == 0) {
        return QStringLiteral("0");
    }
    char buf[40];
    // One digit before the point and 14 after it give the 15 significant digits.
    std::snprintf(buf, sizeof buf, "%.14e", valor);
    // buf: [-]d.dddddddddddddde[+-]xx
    const char* p = buf;
    const bool negativo = *p == '-';
    if (negativo) {
        ++p;
    }
    QByteArray digitos;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.') {
            digitos.append(*p);
        }
    }
    const int expoente = std::atoi(p + 1);
    // Trailing zeros are cut, but one digit always stays, so 1.0 leaves "1".
    while (digitos.size() > 1 && digitos.endsWith('0')) {
        digitos.chop(1);
    }
    QString r;
    if (negativo) {
        r += u'-';
    }
    // Exponent form is used outside 1e-4 ≤ |v| < 1e15. For 1.5e-7 the digits are "15" and the
    // exponent is -7, giving "1,5E-7". For 1e20 the digits are "1", giving "1E20".
    if (expoente >= 15 || expoente < -4) {
        r += QLatin1Char(digitos[0]);
        if (digitos.size() > 1) {
            r += u',' + QString::fromLatin1(digitos.mid(1));
        }
        r += u'E' + QString::number(expoente);
        return r;
    }
    if (expoente < 0) {
        // For 0.00123 the digits are "123" and the exponent is -3, which gives "0," + "00" + "123"
        // = "0,00123".
        r += QStringLiteral("0,") + QString(-expoente - 1, u'0') + QString::fromLatin1(digitos);
        return r;
    }
    // For 123.45 the digits are "12345" and inteiros is 3, giving "123,45". For 1200 the digits
    // are "12" and inteiros is 4, so two zeros are padded to give "1200".
    const int inteiros = expoente + 1;
    if (digitos.size() <= inteiros) {
        r += QString::fromLatin1(digitos) + QString(inteiros - digitos.size(), u'0');
    } else {
        r += QString::fromLatin1(digitos.left(inteiros)) + u',' +
             QString::fromLatin1(digitos.mid(inteiros));
    }
    return r;
}

}  // namespace tceto
