// Any bytes read as an INI file: reading never fails, an untouched file writes back byte for
// byte, and a key written reads back as written.
#include <cstdint>
#include <cstdlib>

#include "core/Ini.h"
#include "core/Win1252.h"

using namespace tceto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini = IniFile::fromBytes(bytes);
    if (ini.toBytes() != bytes) {
        std::abort();
    }
    (void)ini.readString(u"ZORV", u"Caminho_Base_Dados");
    (void)ini.hasSection(u"PCETO");

    // The value is taken from the input too, so odd texts (blanks, quotes, "=", brackets) are
    // written; line breaks become blanks.
    QString valor = deWin1252(bytes.left(40));
    valor.replace(u'\r', u' ').replace(u'\n', u' ');
    ini.setString(u"PCETO", u"CAMINHO", valor);
    const IniFile relido = IniFile::fromBytes(ini.toBytes());
    if (relido.readString(u"pceto", u"caminho") != valor) {
        std::abort();
    }
    return 0;
}
