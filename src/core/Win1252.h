#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tceto {

// The court files and the accounting database's texts use the single-byte code page
// Windows-1252. A character the code page lacks becomes one "?" (a surrogate pair counts as one
// character). The five bytes the code page leaves undefined (81, 8D, 8F, 90, 9D) travel as the
// control characters of the same number, so that any byte sequence survives a round trip.
QByteArray paraWin1252(QStringView text);
QString deWin1252(QByteArrayView bytes);

// Whether the bytes are well-formed UTF-8. Text in the code page with any accent almost never is,
// which is how files saved by either kind of editor are told apart.
bool utf8Valido(QByteArrayView bytes);

// The byte of one character in Windows-1252, or '?' when the code page lacks it.
char caractereWin1252(char16_t c);

// Upper-cases only a-z; accented letters and everything else stay as they are, as the
// database's own comparisons and the court's codes expect.
QString maiusculasAscii(QStringView text);

}  // namespace tceto
