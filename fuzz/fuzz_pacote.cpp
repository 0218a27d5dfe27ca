// Any bytes given to the packet reader end in a table or in ErroPacote; and what it reads, the
// writer writes so that it reads back the same.
#include <cstdint>
#include <cstdlib>

#include "core/Win1252.h"
#include "data/Pacote.h"

using namespace tceto;

namespace {

// A name as the writer can carry it: what XML cannot hold is a blank, and what the code page
// lacks a "?".
QString nomeGravavel(const QString& nome, CodificacaoPacote cod) {
    QString r = cod == CodificacaoPacote::Win1252 ? deWin1252(paraWin1252(nome)) : nome;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char16_t c = r[i].unicode();
        const bool par = r[i].isHighSurrogate() && i + 1 < r.size() && r[i + 1].isLowSurrogate();
        if (par) {
            ++i;
        } else if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE ||
                   c == 0xFFFF || r[i].isSurrogate()) {
            r[i] = u' ';
        }
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    MemTable tabela;
    try {
        tabela = lePacoteBytes(bytes, QStringLiteral("fuzz.xml"), {QStringLiteral("CODIGO")});
    } catch (const ErroPacote&) {
        return 0;
    }
    for (const auto cod : {CodificacaoPacote::Utf8, CodificacaoPacote::Win1252}) {
        const MemTable relida = lePacoteBytes(pacoteXml(tabela, cod), QStringLiteral("relida.xml"));
        if (relida.fieldCount() != tabela.fieldCount() ||
            relida.storedRowCount() != tabela.storedRowCount()) {
            std::abort();
        }
        for (int i = 0; i < tabela.fieldCount(); ++i) {
            if (relida.field(i).name != nomeGravavel(tabela.field(i).name, cod) ||
                relida.field(i).type != tabela.field(i).type) {
                std::abort();
            }
        }
        // Text may lose what XML or the code page cannot carry; every other value is exact.
        for (int l = 0; l < tabela.storedRowCount(); ++l) {
            for (int i = 0; i < tabela.fieldCount(); ++i) {
                if (tabela.field(i).type == FieldType::Text) {
                    continue;
                }
                if (!(relida.storedRow(l)[static_cast<size_t>(i)] ==
                      tabela.storedRow(l)[static_cast<size_t>(i)])) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
