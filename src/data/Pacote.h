#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "data/MemTable.h"

namespace tceto {

// A packet file that cannot be read or written; the message names the file (and the line, for
// an XML error) in the user's language.
class ErroPacote : public std::runtime_error {
  public:
    explicit ErroPacote(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// Data-packet files in their XML form:
//   <?xml version="1.0" encoding="UTF-8"?><DATAPACKET Version="2.0"><METADATA><FIELDS>
//   <FIELD attrname="CODIGO" fieldtype="string" WIDTH="30"/>...</FIELDS><PARAMS/></METADATA>
//   <ROWDATA><ROW CODIGO="..."/>...</ROWDATA></DATAPACKET>
// Field types read: string and string.uni (text of WIDTH), i1/i2/i4/ui1/ui2/ui4 (integer), i8
// (64-bit integer), date (yyyymmdd), dateTime (yyyymmddThh:mm:ss, milliseconds optional),
// fixed/fixedFMT (decimal of WIDTH digits, DECWIDTH after the point) and r8 (decimal); other
// types are read as text. A null value is an absent attribute. The text is Windows-1252 or UTF-8
// as the XML declaration says; without a declared encoding, UTF-8 when the bytes are valid
// UTF-8 and Windows-1252 otherwise.
enum class CodificacaoPacote { Utf8, Win1252 };

// Reads a packet file into a table created with the file's fields. requiredFields names the
// fields the caller relies on (without regard to case); a file lacking one is an error. A
// missing file, a file in the binary packet form and a malformed one are errors too.
MemTable lePacote(const QString& arquivo, const QStringList& requiredFields = {});
// The same from bytes already read; `arquivo` names them in the messages.
MemTable lePacoteBytes(const QByteArray& bytes, const QString& arquivo,
                       const QStringList& requiredFields = {});
// Throws ErroPacote as lePacote does when the file is missing or cannot be opened for reading;
// its content, in whichever form, is not looked at.
void conferePacoteLegivel(const QString& arquivo);

// Writes every stored record of the table (whatever its filter, in the order of entry, with
// pending changes taken as they stand) through a temporary file, so a failed write leaves the
// old file as it was. Characters that XML cannot carry become blanks; with Windows-1252, the
// characters the code page lacks become "?".
void gravaPacote(const MemTable& tabela, const QString& arquivo,
                 CodificacaoPacote codificacao = CodificacaoPacote::Utf8);
QByteArray pacoteXml(const MemTable& tabela,
                     CodificacaoPacote codificacao = CodificacaoPacote::Utf8);

}  // namespace tceto
