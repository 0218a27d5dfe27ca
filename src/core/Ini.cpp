#include "core/Ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

#include "core/Win1252.h"

namespace tceto {

namespace {

bool mesmoNome(QStringView a, QStringView b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The section a header line opens, or nothing when the line is not a header.
std::optional<QStringView> secaoDaLinha(QStringView linha) {
    const QStringView t = linha.trimmed();
    if (!t.startsWith(u'[')) {
        return std::nullopt;
    }
    const qsizetype fim = t.indexOf(u']');
    return (fim < 0 ? t.mid(1) : t.mid(1, fim - 1)).trimmed();
}

const QByteArray kFimDeLinha = QByteArrayLiteral("\r\n");

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {
    QFile f(path_);
    if (f.open(QIODevice::ReadOnly)) {
        parse(f.readAll());
    }
}

IniFile IniFile::fromBytes(const QByteArray& bytes) {
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

void IniFile::parse(const QByteArray& conteudo) {
    lines_.clear();
    bom_ = conteudo.startsWith("\xEF\xBB\xBF");
    const QByteArray bytes = bom_ ? conteudo.mid(3) : conteudo;
    // Plain ASCII reads the same either way; it stays in the code page when written back.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<uchar>(c) < 0x80; });
    // A mark before bytes that are not UTF-8 is kept, and the rest read in the code page.
    utf8_ = (bom_ || !ascii) && utf8Valido(bytes);
    const auto texto = [this](QByteArrayView linha) {
        if (!utf8_) {
            return deWin1252(linha);
        }
        // Each line is decoded on its own: a line that begins with a mark keeps it.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                        QStringConverter::Flag::Stateless);
        return QString(utf8(linha));
    };
    qsizetype inicio = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            continue;
        }
        const qsizetype tamanhoFim = (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
        lines_.push_back(
            {texto(QByteArrayView(bytes).sliced(inicio, i - inicio)), bytes.mid(i, tamanhoFim)});
        i += tamanhoFim - 1;
        inicio = i + 1;
    }
    if (inicio < n) {
        lines_.push_back({texto(QByteArrayView(bytes).sliced(inicio)), QByteArray()});
    }
}

int IniFile::findKey(QStringView section, QStringView key, int* insertAt) const {
    int ocorrencias = 0;
    bool naSecao = false;
    bool naPrimeira = false;  // new keys go at the end of the first section of that name
    int inserir = -1;
    int achada = -1;
    for (size_t i = 0; i < lines_.size() && achada < 0; ++i) {
        const QString& linha = lines_[i].text;
        if (const auto s = secaoDaLinha(linha)) {
            naSecao = mesmoNome(*s, section);
            naPrimeira = naSecao && ++ocorrencias == 1;
            if (naPrimeira) {
                inserir = static_cast<int>(i) + 1;
            }
            continue;
        }
        if (!naSecao) {
            continue;
        }
        const qsizetype igual = linha.indexOf(u'=');
        if (igual >= 0 && mesmoNome(QStringView(linha).first(igual), key)) {
            achada = static_cast<int>(i);
        } else if (naPrimeira && !linha.trimmed().isEmpty()) {
            inserir = static_cast<int>(i) + 1;
        }
    }
    if (insertAt) {
        *insertAt = inserir;
    }
    return achada;
}

bool IniFile::hasSection(QStringView section) const {
    for (const Line& l : lines_) {
        if (const auto s = secaoDaLinha(l.text); s && mesmoNome(*s, section)) {
            return true;
        }
    }
    return false;
}

bool IniFile::hasKey(QStringView section, QStringView key) const {
    return findKey(section, key) >= 0;
}

QString IniFile::readString(QStringView section, QStringView key,
                            const QString& defaultValue) const {
    const int i = findKey(section, key);
    if (i < 0) {
        return defaultValue;
    }
    const QString& linha = lines_[static_cast<size_t>(i)].text;
    const QString valor = linha.mid(linha.indexOf(u'=') + 1).trimmed();
    // The profile functions hand over a value in quotes without them: Caminho="C:\Zorv_8\".
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') &&
        valor.back() == valor.front()) {
        return valor.mid(1, valor.size() - 2);
    }
    return valor;
}

void IniFile::setString(QStringView section, QStringView key, const QString& value) {
    QString valor = value;
    valor.replace(u'\r', u' ').replace(u'\n', u' ');
    // The reader trims blanks and drops one pair of enclosing quotes; a value that would lose
    // either goes in a pair of quotes of its own, which the reader then drops.
    const bool aspasProprias = valor.size() >= 2 &&
                               (valor.front() == u'"' || valor.front() == u'\'') &&
                               valor.back() == valor.front();
    if (aspasProprias ||
        (!valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace()))) {
        valor = u'"' + valor + u'"';
    }
    int inserir = -1;
    const int i = findKey(section, key, &inserir);
    if (i >= 0) {
        QString& linha = lines_[static_cast<size_t>(i)].text;
        linha = linha.first(linha.indexOf(u'=')).trimmed() + u'=' + valor;
    } else {
        const auto terminaUltima = [this](int ate) {
            if (ate > 0 && lines_[static_cast<size_t>(ate - 1)].ending.isEmpty()) {
                lines_[static_cast<size_t>(ate - 1)].ending = kFimDeLinha;
            }
        };
        if (inserir < 0) {
            terminaUltima(static_cast<int>(lines_.size()));
            lines_.push_back({u'[' + section.toString() + u']', kFimDeLinha});
            inserir = static_cast<int>(lines_.size());
        }
        terminaUltima(inserir);
        lines_.insert(lines_.begin() + inserir, {key.toString() + u'=' + valor, kFimDeLinha});
    }
    if (!utf8_) {
        // The file goes to UTF-8 when the code page would lose a character, or when its bytes
        // would read back as UTF-8 and so as other characters.
        QByteArray bytes;
        bool perde = false;
        for (const Line& l : lines_) {
            const QByteArray b = paraWin1252(l.text);
            perde = perde || deWin1252(b) != l.text;
            bytes += b + l.ending;
        }
        const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                       [](char c) { return static_cast<uchar>(c) < 0x80; });
        utf8_ = perde || ((bom_ || !ascii) && utf8Valido(bytes));
    }
}

bool IniFile::removeKey(QStringView section, QStringView key) {
    const int i = findKey(section, key);
    if (i < 0) {
        return false;
    }
    lines_.erase(lines_.begin() + i);
    return true;
}

QByteArray IniFile::toBytes() const {
    QByteArray out = bom_ ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    for (const Line& l : lines_) {
        out += utf8_ ? l.text.toUtf8() : paraWin1252(l.text);
        out += l.ending;
    }
    return out;
}

bool IniFile::save() const {
    if (path_.isEmpty()) {
        return false;
    }
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    f.write(toBytes());
    return f.commit();
}

bool IniFile::writeString(QStringView section, QStringView key, const QString& value) {
    setString(section, key, value);
    return save();
}

}  // namespace tceto
