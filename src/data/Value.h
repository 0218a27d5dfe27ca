#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <compare>
#include <optional>
#include <variant>

#include "core/Decimal.h"

namespace tceto {

// One cell of an in-memory table: null, text, a 32- or 64-bit integer, a date, a timestamp or an
// exact decimal. Timestamps are held without a time zone (stored as UTC), so that a local
// daylight-saving change can never shift or invalidate a time read from the database.
class Value {
  public:
    enum class Kind : quint8 { Null, Text, Int32, Int64, Date, Timestamp, Decimal };

    Value() = default;
    Value(const QString& text) : v_(text) {}
    Value(QString&& text) : v_(std::move(text)) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(qint32 number) : v_(number) {}
    Value(qint64 number) : v_(number) {}
    // An invalid date or timestamp is null.
    Value(QDate date);
    Value(const QDateTime& timestamp);
    Value(QDate date, QTime time);
    Value(const Decimal& number) : v_(number) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    // The text the original's datasets gave: integers as digits, null as "", a date as
    // dd/mm/yyyy, a timestamp as dd/mm/yyyy alone at midnight and dd/mm/yyyy hh:mm:ss otherwise,
    // a decimal with a decimal comma and no trailing zeros.
    QString toText() const;
    // The characters of toText() without allocating: a text's own, the others written into
    // `espaco`. The view lives as long as both.
    using EspacoTexto = Decimal::EspacoTexto;
    QStringView textoEm(EspacoTexto& espaco) const;

    // Direct access without conversion; nullptr when the value is of another kind.
    const QString* text() const { return std::get_if<QString>(&v_); }

    // Conversions; nullopt when the value is null or cannot be read as the type asked for.
    std::optional<qint64> toInt64() const;
    std::optional<QDate> toDate() const;
    std::optional<QDateTime> toDateTime() const;
    std::optional<Decimal> toDecimal() const;

    // Ordering used by indexes: null first, then by value. Integers and decimals compare as
    // numbers; values of unrelated kinds compare by their kind.
    friend std::strong_ordering compare(const Value& a, const Value& b);
    friend bool operator==(const Value& a, const Value& b) {
        return compare(a, b) == std::strong_ordering::equal;
    }

  private:
    static QStringView copia(EspacoTexto& espaco, const QString& texto);

    std::variant<std::monostate, QString, qint32, qint64, QDate, QDateTime, Decimal> v_;
};

// A timestamp without a time zone, as a Value holds it: UTC, in the form that takes no memory
// beyond the QDateTime itself.
QDateTime dataHoraUtc(QDate date, QTime time);

// dd/mm/yyyy, and dd/mm/yyyy hh:mm:ss unless the time is midnight.
QString textoData(QDate date);
QString textoDataHora(const QDateTime& timestamp);

}  // namespace tceto
