#include "core/Decimal.h"

#include <limits>

namespace tceto {

namespace {

__extension__ typedef __int128 Int128;

constexpr qint64 kPot10[19] = {1LL,
                               10LL,
                               100LL,
                               1000LL,
                               10000LL,
                               100000LL,
                               1000000LL,
                               10000000LL,
                               100000000LL,
                               1000000000LL,
                               10000000000LL,
                               100000000000LL,
                               1000000000000LL,
                               10000000000000LL,
                               100000000000000LL,
                               1000000000000000LL,
                               10000000000000000LL,
                               100000000000000000LL,
                               1000000000000000000LL};

bool cabe(Int128 v) {
    return v >= std::numeric_limits<qint64>::min() && v <= std::numeric_limits<qint64>::max();
}

// v * 10^n, exact; n up to 36 fits 128 bits for any 64-bit v.
Int128 escala(Int128 v, int n) {
    while (n > 0) {
        const int passo = n > 18 ? 18 : n;
        v *= kPot10[passo];
        n -= passo;
    }
    return v;
}

qint64 paraUnidades(Int128 v) {
    if (!cabe(v)) {
        throw DecimalOverflow("decimal value out of range");
    }
    return static_cast<qint64>(v);
}

// Magnitude beyond which no 64-bit value can result; checked per digit so the 128-bit
// accumulator never overflows on long texts.
constexpr Int128 kLimiteTexto = Int128(1) << 63;

bool ehBranco(QChar c) {
    return c.isSpace();
}

// How many decimals beyond the 18 an exponent form may write before its power of ten (a
// floating value written with its 17 significant digits and a small exponent needs far fewer).
constexpr int kLimiteDecimais = 40;

// Reads the power of ten of an exponent form from text[i] on ("7", "-3", "+12"); nothing when
// no digit follows. Large powers are capped: past it every value is zero or out of range.
std::optional<int> leExpoente(QStringView text, qsizetype& i, qsizetype fim) {
    bool negativo = false;
    if (i < fim && (text[i] == u'-' || text[i] == u'+')) {
        negativo = text[i] == u'-';
        ++i;
    }
    const auto digito = [&text](qsizetype k) {
        return text[k].unicode() >= u'0' && text[k].unicode() <= u'9';
    };
    if (i == fim || !digito(i)) {
        return std::nullopt;
    }
    constexpr int kMaximo = 100000;
    int expoente = 0;
    for (; i < fim && digito(i); ++i) {
        expoente = qMin(expoente * 10 + (text[i].unicode() - u'0'), kMaximo);
    }
    return negativo ? -expoente : expoente;
}

}  // namespace

std::optional<Decimal> Decimal::fromText(QStringView text, Notation notation) {
    qsizetype i = 0;
    qsizetype fim = text.size();
    while (i < fim && ehBranco(text[i])) {
        ++i;
    }
    while (fim > i && ehBranco(text[fim - 1])) {
        --fim;
    }
    bool negativo = false;
    if (i < fim && (text[i] == u'-' || text[i] == u'+')) {
        negativo = text[i] == u'-';
        ++i;
    }
    Int128 valor = 0;
    int decimais = 0;
    int zerosPendentes = 0;  // trailing zero decimals not yet taken, dropped if nothing follows
    bool temDigito = false;
    bool temSeparador = false;
    int expoente = 0;
    for (; i < fim; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            temDigito = true;
            if (temSeparador && c == u'0') {
                ++zerosPendentes;
                continue;
            }
            if (temSeparador) {
                decimais += zerosPendentes + 1;
                // An exponent may still bring the decimals back into range.
                if (decimais > kMaxScale + (notation == Notation::Exponent ? kLimiteDecimais : 0)) {
                    return std::nullopt;
                }
            }
            if (valor != 0 && zerosPendentes > 18) {
                return std::nullopt;  // beyond 64-bit units whatever follows
            }
            valor = escala(valor, zerosPendentes) * 10 + (c - u'0');
            if (valor > kLimiteTexto) {
                return std::nullopt;
            }
            zerosPendentes = 0;
        } else if ((c == u',' || c == u'.') && !temSeparador) {
            temSeparador = true;
        } else if ((c == u'E' || c == u'e') && notation == Notation::Exponent && temDigito) {
            ++i;
            const std::optional<int> e = leExpoente(text, i, fim);
            if (!e || i != fim) {
                return std::nullopt;
            }
            expoente = *e;
            break;
        } else {
            return std::nullopt;
        }
    }
    if (!temDigito) {
        return std::nullopt;
    }
    if (expoente != 0 && valor != 0) {
        // The power of ten moves the point: to the right it grows the units, to the left it adds
        // decimals, past the 18th rounded off.
        int casas = decimais - expoente;
        for (; casas < 0; ++casas) {
            valor *= 10;
            if (valor > kLimiteTexto) {
                return std::nullopt;
            }
        }
        if (casas > kMaxScale) {
            int ultimo = 0;
            bool resto = false;  // a non-zero digit dropped before the last one
            for (; casas > kMaxScale && (valor != 0 || ultimo != 0); --casas) {
                resto = resto || ultimo != 0;
                ultimo = static_cast<int>(valor % 10);
                valor /= 10;
            }
            if (ultimo > 5 || (ultimo == 5 && (resto || valor % 2 != 0))) {
                ++valor;
            }
            casas = kMaxScale;
        }
        decimais = casas;
        zerosPendentes = 0;
    }
    // Keep written trailing zeros as scale while they fit, so "1,50" reads with two decimals.
    while (zerosPendentes > 0 && decimais < kMaxScale && cabe(valor * 10)) {
        valor *= 10;
        ++decimais;
        --zerosPendentes;
    }
    if (negativo) {
        valor = -valor;
    }
    if (!cabe(valor)) {
        return std::nullopt;
    }
    return Decimal(static_cast<qint64>(valor), decimais);
}

Decimal Decimal::fromScaled(qint64 units, int scale) {
    if (scale < 0 || scale > kMaxScale) {
        throw std::invalid_argument("decimal scale out of range");
    }
    return Decimal(units, scale);
}

Decimal Decimal::rescaled(int scale, Rounding mode) const {
    if (scale < 0 || scale > kMaxScale) {
        throw std::invalid_argument("decimal scale out of range");
    }
    if (scale >= scale_) {
        return Decimal(paraUnidades(escala(units_, scale - scale_)), scale);
    }
    const qint64 divisor = kPot10[scale_ - scale];
    qint64 q = units_ / divisor;
    const qint64 r = units_ % divisor;  // same sign as units_
    if (r != 0 && mode != Rounding::Truncate) {
        // Compare twice the remainder with the divisor without overflowing.
        const qint64 ra = r < 0 ? -r : r;
        const qint64 metade = divisor - ra;  // ra > metade  <=>  2*ra > divisor
        const bool sobe =
            ra > metade || (ra == metade && (mode == Rounding::HalfAwayFromZero || (q % 2 != 0)));
        if (sobe) {
            q += units_ < 0 ? -1 : 1;
        }
    }
    return Decimal(q, scale);
}

Decimal Decimal::normalized() const {
    qint64 u = units_;
    int s = scale_;
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    return Decimal(u, s);
}

QString Decimal::toText() const {
    EspacoTexto espaco;
    return textoEm(espaco).toString();
}

QStringView Decimal::textoEm(EspacoTexto& espaco) const {
    const Decimal n = normalized();
    return n.fixoEm(espaco, n.scale_, u',');
}

QString Decimal::toFixed(int decimals, QChar separator) const {
    EspacoTexto espaco;
    return fixoEm(espaco, decimals, separator).toString();
}

QStringView Decimal::fixoEm(EspacoTexto& espaco, int decimals, QChar separator) const {
    if (decimals < 0 || decimals > kMaxScale) {
        throw std::invalid_argument("decimal scale out of range");
    }
    const Decimal d = decimals < scale_ ? rescaled(decimals, Rounding::HalfAwayFromZero) : *this;
    // Magnitude as unsigned so that the smallest 64-bit value prints too.
    quint64 mag =
        d.units_ < 0 ? 0 - static_cast<quint64>(d.units_) : static_cast<quint64>(d.units_);
    char16_t* const buf = espaco.data();
    qsizetype pos = kMaiorTexto;
    for (int k = decimals; k > d.scale_; --k) {
        buf[--pos] = u'0';
    }
    for (int k = 0; k < d.scale_; ++k) {
        buf[--pos] = static_cast<char16_t>(u'0' + mag % 10);
        mag /= 10;
    }
    if (decimals > 0) {
        buf[--pos] = separator.unicode();
    }
    do {
        buf[--pos] = static_cast<char16_t>(u'0' + mag % 10);
        mag /= 10;
    } while (mag != 0);
    if (d.units_ < 0) {
        buf[--pos] = u'-';
    }
    return QStringView(buf + pos, kMaiorTexto - pos);
}

Decimal Decimal::abs() const {
    return units_ < 0 ? -*this : *this;
}

Decimal Decimal::operator-() const {
    return Decimal(paraUnidades(-Int128(units_)), scale_);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    return Decimal(paraUnidades(escala(a.units_, s - a.scale_) + escala(b.units_, s - b.scale_)),
                   s);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    return Decimal(paraUnidades(escala(a.units_, s - a.scale_) - escala(b.units_, s - b.scale_)),
                   s);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    Int128 u = Int128(a.units_) * b.units_;
    int s = a.scale_ + b.scale_;
    while (s > 0 && (s > Decimal::kMaxScale || !cabe(u)) && u % 10 == 0) {
        u /= 10;
        --s;
    }
    if (s > Decimal::kMaxScale) {
        throw DecimalOverflow("decimal product needs more than 18 decimals");
    }
    return Decimal(paraUnidades(u), s);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    const int s = a.scale_ > b.scale_ ? a.scale_ : b.scale_;
    const Int128 x = escala(a.units_, s - a.scale_);
    const Int128 y = escala(b.units_, s - b.scale_);
    return x < y ? std::strong_ordering::less
                 : (x > y ? std::strong_ordering::greater : std::strong_ordering::equal);
}

}  // namespace tceto
