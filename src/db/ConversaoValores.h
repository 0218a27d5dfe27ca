#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QTime>
#include <cstring>

#include "db/ClienteFirebird.h"

namespace tceto {

// DOUBLE PRECISION as the original's datasets wrote it: 15 significant digits, a decimal comma,
// exponent form ("1E20", "1,5E-7") outside the fixed range.
QString textoReal(double valor);

namespace detalhe {

// Character set id of the server for bytes taken as they come (fixed by the on-disk structure).
inline constexpr unsigned kCsNone = 0;

// The engine's DATE (days) and TIME (tenths of a millisecond) as Qt's values and back.
QDate paraData(ISC_DATE d);
QTime paraHora(ISC_TIME t);
ISC_DATE deData(QDate d);
ISC_TIME deHora(QTime t);

// A value of a message buffer, which keeps no alignment.
template <typename T>
T le(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void escreve(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// A text column's bytes as text, read in the column's character set.
QString decodifica(QByteArrayView bytes, unsigned charset);

qint64 potencia10(int n);

}  // namespace detalhe

}  // namespace tceto
