#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <stdexcept>

#include "core/Decimal.h"

namespace tceto {

// A value that FormataCampo cannot read as the kind its type letter asks for. The message names
// the value; the error travels to whoever runs the generator.
class ErroConversao : public std::runtime_error {
  public:
    explicit ErroConversao(const QString& mensagem);
    QString mensagem() const { return mensagem_; }

  private:
    QString mensagem_;
};

// The text of one field of a court file. Type letters, without regard to case:
//  'D' a date "dd/mm/yyyy" (or a timestamp "dd/mm/yyyy hh:mm:ss", whose date counts) written
//      "yyyy-mm-dd"; empty stays empty.
//  'V' an amount written with a decimal comma, taken exactly to four decimals (halves to even)
//      and written with two (one when tamanho is 1), halves away from zero, with a point;
//      "0.00" when empty; never cut.
//  'S' the text cut to tamanho, taken to Windows-1252 and passed through RemoveAcentos.
//  'I' the digits only: "0" when none; at most ten digits lose their leading zeros, more stay as
//      they are; then left-padded with zeros.
// Except for 'V', the result is cut to its first tamanho characters.
// Throws ErroConversao for a 'D' or 'V' value it cannot read, std::invalid_argument for an
// unknown letter.
QString FormataCampo(QChar tipo, QStringView valor, int tamanho);

// Whether FormataCampo('S', valor, tamanho) gives valor back unchanged: it fits and holds no
// character the formatting replaces. A caller may then keep the text it has instead of a copy.
bool TextoSemTroca(QStringView valor, int tamanho);

// Folds the accented letters and blanks the characters the court's XML text cannot carry, one
// character for one; the code page's 80-9F punctuation becomes its plain form ("-" for dashes)
// or a blank, and so does a line break. The text form first takes each character to Windows-1252
// (what the code page lacks becomes "?", and so a blank); its result holds only characters of the
// code page.
QByteArray RemoveAcentos(QByteArrayView texto);
QString RemoveAcentos(QStringView texto);

// The code page's 80-9F characters (the curly quotes, dashes and other marks that text pasted
// from a word processor brings) in their plain form below 80, one byte for one: quotes as
// quotes, dashes as "-", and the rest as RemoveAcentos first takes them. Every other byte is
// kept. For the texts that no formatting touches.
QByteArray formaSimples(QByteArray bytes);

// The characters "0" to "9" of texto, in their order.
QString SoNumeros(QStringView texto);

// The first tamanho characters of texto, left-padded with zeros when texto is shorter.
QString CompletaZeros(int tamanho, QStringView texto);

// valor rounded to casas decimals, halves away from zero; a value with no more decimals than
// casas comes back unchanged. casas must be 0..18.
Decimal Arredonda(const Decimal& valor, int casas);

// Gregorian leap year.
bool AnoBissexto(int ano);

// The condition of a name search on a column, with one "?" per word and the values to bind in
// the same order. The search is split at ";" and each piece trimmed; the column must begin with
// the first piece and contain each later one, both sides in capitals (the values are upper-cased
// here, only a-z; the column by the database). The typed text never becomes SQL text; campo must
// be a column name chosen by the program.
struct FiltroLike {
    QString condicao;
    QStringList valores;
};
FiltroLike MontaFiltroLike(QStringView campo, QStringView busca);

}  // namespace tceto
