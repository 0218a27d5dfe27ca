#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <compare>
#include <optional>
#include <stdexcept>

namespace tceto {

// Thrown when a result does not fit 64-bit units at the scale it needs. Amounts never wrap.
class DecimalOverflow : public std::overflow_error {
  public:
    using std::overflow_error::overflow_error;
};

// An exact decimal number: signed 64-bit units and a scale of 0 to 18 decimals, so that amounts
// never pass through binary floating point. The value is units / 10^scale; 1,50 (150, 2) and
// 1,5 (15, 1) are equal values written with different scales.
//
// Every operation is exact or rounds only as asked; a result that does not fit throws
// DecimalOverflow.
class Decimal {
  public:
    enum class Rounding { HalfEven, HalfAwayFromZero, Truncate };

    static constexpr int kMaxScale = 18;

    constexpr Decimal() = default;

    enum class Notation { Plain, Exponent };

    // Reads "-1234,5678", "1234.5", "+7", ",5" or "5,": blanks around allowed, the decimal
    // separator a comma or a point, no thousands separators. The scale is the number of decimals
    // written. nullopt when the text is not a number, or when it cannot be held exactly (over 18
    // significant decimals or beyond 64-bit units).
    //
    // With Notation::Exponent a power of ten may follow ("1.5E7", "2,5e-3"), as floating values
    // are written by the programs that make packet files; the value is exact, except that digits
    // past the 18th decimal (a floating value's noise) are rounded off, halves to even.
    static std::optional<Decimal> fromText(QStringView text, Notation notation = Notation::Plain);

    // units / 10^scale; scale must be 0..18 (std::invalid_argument otherwise).
    static Decimal fromScaled(qint64 units, int scale);

    qint64 units() const { return units_; }
    int scale() const { return scale_; }
    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }

    // The same value at another scale: exact when growing (DecimalOverflow if it does not fit),
    // rounded by mode when shrinking.
    Decimal rescaled(int scale, Rounding mode) const;

    // The same value with trailing zero decimals dropped (1,500 -> 1,5; 2,00 -> 2).
    Decimal normalized() const;

    // Decimal comma, no trailing zeros: "12,5", "0", "-3".
    QString toText() const;

    // Exactly `decimals` decimals after `separator`; zeros are added when the scale is smaller.
    // When the scale is larger, the value is first rounded half away from zero (as
    // rescaled(decimals, Rounding::HalfAwayFromZero)); pass a rescaled value for other modes.
    QString toFixed(int decimals, QChar separator = u'.') const;

    // The characters of toText() and toFixed() written at the end of `espaco`, without
    // allocating; the view points into it.
    static constexpr qsizetype kMaiorTexto = 48;
    using EspacoTexto = std::array<char16_t, kMaiorTexto>;
    QStringView textoEm(EspacoTexto& espaco) const;
    QStringView fixoEm(EspacoTexto& espaco, int decimals, QChar separator = u'.') const;

    Decimal abs() const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    // Exact product; the scale is the sum of the scales, trimmed of trailing zeros when it would
    // pass 18 (DecimalOverflow when it cannot be held exactly).
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
    Decimal& operator-=(const Decimal& b) { return *this = *this - b; }

    // Compares values, whatever the scales.
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) {
        return (a <=> b) == std::strong_ordering::equal;
    }

  private:
    constexpr Decimal(qint64 units, int scale) : units_(units), scale_(scale) {}

    qint64 units_ = 0;
    int scale_ = 0;
};

}  // namespace tceto
