/*
 * Converts table cells between their stored kinds and text, and orders them for indexes. Each
 * place that builds a timestamp goes through dataHoraUtc, so all timestamps carry UTC and compare
 * by their plain date and time. Text comes out either as a new QString from toText or as a view
 * from textoEm into a caller's buffer. In that buffer dataEm and inteiroEm write dates and
 * integers character by character, and years outside 1000–9999 fall back to QDate formatting.
 * compare puts nulls first and compares like kinds directly. It compares integers and decimals as
 * Decimal, dates against timestamps by milliseconds, and anything else by kind.
 */
#include "data/Value.h"

#include <QTimeZone>
#include <algorithm>

namespace tceto {

namespace {

// Numbers compare across the integer and decimal kinds.
std::optional<Decimal> comoNumero(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Int32:
        case Value::Kind::Int64:
        case Value::Kind::Decimal:
            return v.toDecimal();
        default:
            // Text is never numeric here, even when it holds digits, so text against a number
            // falls through to the kind order in compare.
            return std::nullopt;
    }
}

}  // namespace

QDateTime dataHoraUtc(QDate date, QTime time) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QDateTime(date, time, QTimeZone(QTimeZone::UTC));
#else
    // Before 6.5 a QTimeZone, even UTC's, is a zone looked up by name and carried by every
    // timestamp in a block of its own: about 110 bytes per value in a large table.
    return QDateTime(date, time, Qt::UTC);
#endif
}

Value::Value(QDate date) {
    if (date.isValid()) {
        v_ = date;
    }
}

Value::Value(const QDateTime& timestamp) {
    if (timestamp.isValid()) {
        // The timestamp's own date and time fields are reattached as UTC rather than converted, so
        // 10:00 in any zone is kept as 10:00.
        v_ = dataHoraUtc(timestamp.date(), timestamp.time());
    }
}

Value::Value(QDate date, QTime time) {
    if (date.isValid() && time.isValid()) {
        v_ = dataHoraUtc(date, time);
    }
}

namespace {

// n must be 0–99; each field dataEm passes fits, including ano / 100 and ano % 100 of a four-digit
// year.
void doisDigitos(char16_t* p, int n) {
    p[0] = static_cast<char16_t>(u'0' + n / 10);
    p[1] = static_cast<char16_t>(u'0' + n % 10);
}

// A date of four-digit year as textoData writes it, and its time after a blank unless it is
// midnight (an invalid time is none), at the start of `espaco`; an empty view for any other
// year, which goes through the date's own formatting.
QStringView dataEm(Value::EspacoTexto& espaco, QDate data, QTime hora) {
    // Example: 5 March 2024 at 14:07:09 gives "05/03/2024 14:07:09", and at midnight only
    // "05/03/2024"; the year is written as 20 then 24, so 1905 keeps its inner zero as "19" "05".
    int ano = 0;
    int mes = 0;
    int dia = 0;
    data.getDate(&ano, &mes, &dia);
    // A year such as 999 or 10000 returns an empty view, which tells the callers to use the slower
    // formatting instead.
    if (ano < 1000 || ano > 9999) {
        return {};
    }
    char16_t* p = espaco.data();
    doisDigitos(p, dia);
    p[2] = u'/';
    doisDigitos(p + 3, mes);
    p[5] = u'/';
    doisDigitos(p + 6, ano / 100);
    doisDigitos(p + 8, ano % 100);
    if (!hora.isValid() || hora == QTime(0, 0)) {
        return QStringView(p, 10);
    }
    p[10] = u' ';
    doisDigitos(p + 11, hora.hour());
    p[13] = u':';
    doisDigitos(p + 14, hora.minute());
    p[16] = u':';
    doisDigitos(p + 17, hora.second());
    return QStringView(p, 19);
}

QStringView inteiroEm(Value::EspacoTexto& espaco, qint64 n) {
    // The magnitude is taken as unsigned so the most negative qint64 still converts without
    // overflow.
    quint64 mag = n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n);
    qsizetype pos = Decimal::kMaiorTexto;
    // Digits are written backwards from the end of the buffer, and do-while makes zero yield "0".
    // Example: -42 writes '2', '4', then '-', and returns the last three characters.
    do {
        espaco[static_cast<size_t>(--pos)] = static_cast<char16_t>(u'0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (n < 0) {
        espaco[static_cast<size_t>(--pos)] = u'-';
    }
    return QStringView(espaco.data() + pos, Decimal::kMaiorTexto - pos);
}

}  // namespace

QString textoData(QDate date) {
    Value::EspacoTexto espaco;
    // An invalid QTime makes dataEm stop after the date.
    const QStringView rapido = dataEm(espaco, date, QTime());
    return rapido.isEmpty() ? date.toString(QStringLiteral("dd/MM/yyyy")) : rapido.toString();
}

QString textoDataHora(const QDateTime& timestamp) {
    Value::EspacoTexto espaco;
    const QStringView rapido = dataEm(espaco, timestamp.date(), timestamp.time());
    if (!rapido.isEmpty()) {
        return rapido.toString();
    }
    // The fallback keeps the fast path's rule of leaving the time out at midnight.
    if (timestamp.time() == QTime(0, 0)) {
        return textoData(timestamp.date());
    }
    return textoData(timestamp.date()) + u' ' +
           timestamp.time().toString(QStringLiteral("hh:mm:ss"));
}

QString Value::toText() const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Text:
            return std::get<QString>(v_);
        case Kind::Date:
            return textoData(std::get<QDate>(v_));
        case Kind::Timestamp:
            return textoDataHora(std::get<QDateTime>(v_));
        // Integers and decimals are written into a local buffer and copied into the QString before
        // that buffer goes out of scope.
        default: {
            EspacoTexto espaco;
            return textoEm(espaco).toString();
        }
    }
}

QStringView Value::textoEm(EspacoTexto& espaco) const {
    switch (kind()) {
        case Kind::Null:
            return {};
        case Kind::Text:
            // This view points into the Value's own string, so it stays valid only while the Value
            // is alive and unchanged.
            return std::get<QString>(v_);
        case Kind::Int32:
            return inteiroEm(espaco, std::get<qint32>(v_));
        case Kind::Int64:
            return inteiroEm(espaco, std::get<qint64>(v_));
        case Kind::Date: {
            const QStringView rapido = dataEm(espaco, std::get<QDate>(v_), QTime());
            // Out-of-range years are copied into espaco because the QString from toText dies at
            // the end of the statement.
            return rapido.isEmpty() ? copia(espaco, toText()) : rapido;
        }
        case Kind::Timestamp: {
            const QDateTime& dt = std::get<QDateTime>(v_);
            const QStringView rapido = dataEm(espaco, dt.date(), dt.time());
            return rapido.isEmpty() ? copia(espaco, toText()) : rapido;
        }
        case Kind::Decimal:
            return std::get<Decimal>(v_).textoEm(espaco);
    }
    return {};
}

QStringView Value::copia(EspacoTexto& espaco, const QString& texto) {
    // Longer text is cut to kMaiorTexto characters, the most the buffer takes here.
    const qsizetype n = qMin<qsizetype>(texto.size(), Decimal::kMaiorTexto);
    std::copy_n(texto.utf16(), n, espaco.data());
    return QStringView(espaco.data(), n);
}

std::optional<qint64> Value::toInt64() const {
    switch (kind()) {
        case Kind::Int32:
            return std::get<qint32>(v_);
        case Kind::Int64:
            return std::get<qint64>(v_);
        case Kind::Decimal: {
            const Decimal d = std::get<Decimal>(v_).normalized();
            // Only a decimal whose normalized scale is 0 converts; a fractional value gives
            // nullopt rather than being truncated.
            if (d.scale() == 0) {
                return d.units();
            }
            return std::nullopt;
        }
        case Kind::Text: {
            bool ok = false;
            // toLongLong fails on overflow and on text such as "1,5", and both give nullopt;
            // surrounding blanks are trimmed first.
            const qint64 n = std::get<QString>(v_).trimmed().toLongLong(&ok);
            return ok ? std::optional<qint64>(n) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<QDate> Value::toDate() const {
    switch (kind()) {
        case Kind::Date:
            return std::get<QDate>(v_);
        case Kind::Timestamp:
            return std::get<QDateTime>(v_).date();
        case Kind::Text: {
            const QString t = std::get<QString>(v_).trimmed();
            // The order is padded day/month first, then unpadded, then ISO, then any timestamp
            // form; "5/3/2024" fails the first and matches the second.
            QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid()) {
                d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
            }
            if (!d.isValid()) {
                d = QDate::fromString(t, Qt::ISODate);
            }
            if (!d.isValid()) {
                if (const auto dt = toDateTime()) {
                    d = dt->date();
                }
            }
            return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<QDateTime> Value::toDateTime() const {
    switch (kind()) {
        case Kind::Date:
            return dataHoraUtc(std::get<QDate>(v_), QTime(0, 0));
        case Kind::Timestamp:
            return std::get<QDateTime>(v_);
        case Kind::Text: {
            const QString t = std::get<QString>(v_).trimmed();
            // The first format that parses wins, and a date alone gives midnight; the parsed time
            // is reattached as UTC like every other timestamp.
            for (const auto* formato :
                 {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy", "yyyy-MM-ddThh:mm:ss",
                  "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd"}) {
                const QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(formato));
                if (dt.isValid()) {
                    return dataHoraUtc(dt.date(), dt.time());
                }
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<Decimal> Value::toDecimal() const {
    switch (kind()) {
        case Kind::Int32:
            return Decimal::fromScaled(std::get<qint32>(v_), 0);
        case Kind::Int64:
            return Decimal::fromScaled(std::get<qint64>(v_), 0);
        case Kind::Decimal:
            return std::get<Decimal>(v_);
        case Kind::Text:
            return Decimal::fromText(std::get<QString>(v_));
        default:
            return std::nullopt;
    }
}

std::strong_ordering compare(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull()) {
        // When only a is null this gives less, so a sorts first; two nulls are equal.
        return b.isNull() <=> a.isNull();
    }
    if (a.kind() == b.kind()) {
        switch (a.kind()) {
            case Value::Kind::Text: {
                // Comparison is by UTF-16 code units, not locale, so "B" sorts before "a".
                const int c = QString::compare(*a.text(), *b.text(), Qt::CaseSensitive);
                return c <=> 0;
            }
            case Value::Kind::Int32:
                return std::get<qint32>(a.v_) <=> std::get<qint32>(b.v_);
            case Value::Kind::Int64:
                return std::get<qint64>(a.v_) <=> std::get<qint64>(b.v_);
            case Value::Kind::Date:
                return std::get<QDate>(a.v_).toJulianDay() <=> std::get<QDate>(b.v_).toJulianDay();
            case Value::Kind::Timestamp:
                // All timestamps hold UTC, so milliseconds since the epoch compare directly.
                return std::get<QDateTime>(a.v_).toMSecsSinceEpoch() <=>
                       std::get<QDateTime>(b.v_).toMSecsSinceEpoch();
            case Value::Kind::Decimal:
                return std::get<Decimal>(a.v_) <=> std::get<Decimal>(b.v_);
            case Value::Kind::Null:
                break;
        }
        // Reached only for Null, which the first test has already handled.
        return std::strong_ordering::equal;
    }
    const auto na = comoNumero(a);
    const auto nb = comoNumero(b);
    // So Int32 5 and a decimal 5 compare equal, and operator== holds across the numeric kinds.
    if (na && nb) {
        return *na <=> *nb;
    }
    const bool datas = (a.kind() == Value::Kind::Date || a.kind() == Value::Kind::Timestamp) &&
                       (b.kind() == Value::Kind::Date || b.kind() == Value::Kind::Timestamp);
    if (datas) {
        // A date is taken as its midnight UTC, so it equals a timestamp at midnight of that day
        // and precedes any later time that day.
        return a.toDateTime()->toMSecsSinceEpoch() <=> b.toDateTime()->toMSecsSinceEpoch();
    }
    // The Kind enumerator order decides, so text "10" sorts before integer 5 and any text before
    // any date.
    return a.kind() <=> b.kind();
}

}  // namespace tceto
