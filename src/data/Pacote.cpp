/*
 * Reads and writes XML data packets as MemTable objects. To read, decodifica turns the bytes into
 * text: it strips a UTF-8 mark, rejects input that does not start with '<', and picks UTF-8 or the
 * Win1252 table from the declared encoding. lePacoteBytes then streams the elements: FIELD
 * elements become Campo entries, the first ROWDATA creates the table, and each ROW is held in a
 * buffer until the next full row or the end, so that a following change row can overwrite it
 * before it is stored. To write, pacoteXml builds the whole document as one QString and encodes it
 * once, and gravaPacote saves it through QSaveFile. Every failure is thrown as ErroPacote with the
 * file name, and the line number when one is known.
 */
#include "data/Pacote.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamReader>

#include "core/Win1252.h"

namespace tceto {

namespace {

// Used for Date values, for the date part of timestamps, and by the writer, so that what
// gravaPacote writes is read back by valorDoPacote.
const QString kFormatoData = QStringLiteral("yyyyMMdd");

// Marked noreturn so callers can use it in a branch without a return after it.
[[noreturn]] void falha(const QString& arquivo, const QString& texto) {
    throw ErroPacote(QStringLiteral("O arquivo %1 não pôde ser lido: %2.").arg(arquivo, texto));
}

[[noreturn]] void falhaNaLinha(const QString& arquivo, qint64 linha, const QString& texto) {
    throw ErroPacote(QStringLiteral("O arquivo %1 não pôde ser lido: %2 (linha %3).")
                         .arg(arquivo, texto)
                         .arg(linha));
}

// ---- text of the file ----

QString decodifica(const QByteArray& bytes, const QString& arquivo) {
    // A copy, because the UTF-8 mark is removed before the first '<' is looked for.
    QByteArray corpo = bytes;
    const bool bom = corpo.startsWith("\xEF\xBB\xBF");
    if (bom) {
        corpo.remove(0, 3);
    }
    qsizetype inicio = 0;
    // Leading whitespace is skipped, so blank lines before the declaration are accepted.
    while (inicio < corpo.size() && QChar::isSpace(static_cast<uchar>(corpo[inicio]))) {
        ++inicio;
    }
    if (inicio >= corpo.size()) {
        falha(arquivo, QStringLiteral("o arquivo está vazio"));
    }
    // Only the first 64 bytes after the whitespace decide the message. Any byte below 0x09, in
    // 0x0E–0x1F, or at or above 0x80 gives the binary message; tab, LF, VT, FF and CR count as
    // text.
    if (corpo[inicio] != '<') {
        const QByteArray cabeca = corpo.mid(inicio, 64);
        const bool binario = std::any_of(cabeca.begin(), cabeca.end(), [](char c) {
            const auto b = static_cast<uchar>(c);
            return b < 0x09 || (b > 0x0D && b < 0x20) || b >= 0x80;
        });
        falha(arquivo, binario ? QStringLiteral("está no formato binário de pacote de dados, que "
                                                "este sistema não lê; use o formato XML")
                               : QStringLiteral("não é um pacote de dados em XML"));
    }
    QString codificacao;
    // The encoding is looked for only in a declaration at the very start. The bytes are read as
    // Latin-1, which is enough because the declaration itself is ASCII. Without a closing "?>", at
    // most 200 bytes are searched.
    if (corpo.mid(inicio, 5) == "<?xml") {
        const qsizetype fim = corpo.indexOf("?>", inicio);
        const QString declaracao = QString::fromLatin1(corpo.mid(inicio, fim < 0 ? 200 : fim));
        static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
        const auto m = re.match(declaracao);
        if (m.hasMatch()) {
            // Lowercased so that "UTF-8" and "utf-8" compare equal in the checks below.
            codificacao = m.captured(1).trimmed().toLower();
        }
    }
    static const QStringList win1252 = {
        QStringLiteral("windows-1252"), QStringLiteral("cp1252"), QStringLiteral("iso-8859-1"),
        QStringLiteral("iso8859-1"),    QStringLiteral("latin1"), QStringLiteral("latin-1"),
        QStringLiteral("us-ascii"),     QStringLiteral("ascii"),  QStringLiteral("iso-8859-15")};
    // Each single-byte name in the list, ascii and iso-8859-15 included, is decoded with the same
    // Win1252 table.
    if (win1252.contains(codificacao)) {
        return deWin1252(corpo);
    }
    // Any other declared encoding is refused, for example utf-16.
    if (!codificacao.isEmpty() && codificacao != u"utf-8" && codificacao != u"utf8") {
        falha(arquivo, QStringLiteral("a codificação %1 não é aceita").arg(codificacao));
    }
    // Packets written by older tools declare nothing (or UTF-8) and hold single-byte text.
    return utf8Valido(corpo) ? QString::fromUtf8(corpo) : deWin1252(corpo);
}

// ---- values ----

struct Campo {
    // The definition is paired with the attribute name that ROW elements use; the field's name can
    // differ when the packet gives a fieldname.
    FieldDef def;
    QString atributo;
};

// Maps the packet's fieldtype to a FieldType. The inteiro helper returns the default when the
// attribute is missing, not a number, or negative. For example string.uni with WIDTH 40 gives a
// Text size of 20.
FieldDef definicao(const QXmlStreamAttributes& a, const QString& nome, const QString& arquivo,
                   qint64 linha) {
    const QString tipo = a.value(QLatin1String("fieldtype")).toString().trimmed().toLower();
    const auto inteiro = [&](QLatin1String chave, int padrao) {
        bool ok = false;
        const int n = a.value(chave).toInt(&ok);
        return ok && n >= 0 ? n : padrao;
    };
    FieldDef f;
    f.name = nome;
    // Only the text "true", in any case, makes the field required.
    f.required = a.value(QLatin1String("required")).compare(u"true", Qt::CaseInsensitive) == 0;
    if (tipo == u"string") {
        f.type = FieldType::Text;
        f.size = inteiro(QLatin1String("WIDTH"), 0);
    } else if (tipo == u"string.uni") {
        f.type = FieldType::Text;
        f.size =
            inteiro(QLatin1String("WIDTH"), 0) / 2;  // the width counts bytes of two per character
    } else if (tipo == u"i1" || tipo == u"i2" || tipo == u"i4" || tipo == u"ui1" ||
               tipo == u"ui2") {
        f.type = FieldType::Integer;
    } else if (tipo == u"i8" || tipo == u"ui4") {
        f.type = FieldType::BigInt;
    } else if (tipo == u"date") {
        f.type = FieldType::Date;
    } else if (tipo == u"datetime" || tipo == u"sqldatetime") {
        f.type = FieldType::Timestamp;
    } else if (tipo == u"fixed" || tipo == u"fixedfmt" || tipo == u"r8") {
        f.type = FieldType::Decimal;
        f.size = inteiro(QLatin1String("WIDTH"), 0);
        // An absent DECWIDTH gives -1 (the scale is kept). A present but unusable one gives -2,
        // which the check below rejects; so does a scale above Decimal::kMaxScale.
        f.scale =
            a.hasAttribute(QLatin1String("DECWIDTH")) ? inteiro(QLatin1String("DECWIDTH"), -2) : -1;
        if (f.scale < -1 || f.scale > Decimal::kMaxScale) {
            falhaNaLinha(arquivo, linha,
                         QStringLiteral("o campo %1 tem casas decimais inválidas").arg(nome));
        }
    } else {
        // Any fieldtype not listed, including a missing one, is read as Text.
        f.type = FieldType::Text;  // memos and other kinds travel as their text
    }
    return f;
}

// Returns nullopt when the text does not fit the field's type; the caller reports that with the
// field name and line. Text fields accept any text unchanged.
std::optional<Value> valorDoPacote(const FieldDef& f, const QString& texto) {
    switch (f.type) {
        case FieldType::Text:
            return Value(texto);
        case FieldType::Integer:
        case FieldType::BigInt: {
            bool ok = false;
            const qint64 n = texto.trimmed().toLongLong(&ok);
            // An integer is parsed as 64 bits and then range-checked. For example "3000000000" is
            // refused for an Integer field but accepted for a BigInt field.
            if (!ok || (f.type == FieldType::Integer && (n < std::numeric_limits<qint32>::min() ||
                                                         n > std::numeric_limits<qint32>::max()))) {
                return std::nullopt;
            }
            return f.type == FieldType::Integer ? Value(static_cast<qint32>(n)) : Value(n);
        }
        case FieldType::Date: {
            // Tries the compact yyyyMMdd form first, then ISO yyyy-MM-dd.
            QDate d = QDate::fromString(texto.trimmed(), kFormatoData);
            if (!d.isValid()) {
                d = QDate::fromString(texto.trimmed(), Qt::ISODate);
            }
            return d.isValid() ? std::optional<Value>(Value(d)) : std::nullopt;
        }
        case FieldType::Timestamp: {
            const QString t = texto.trimmed();
            const QDate d = QDate::fromString(t.left(8), kFormatoData);
            if (!d.isValid()) {
                return std::nullopt;
            }
            // An 8-character timestamp is a date alone and is read as midnight.
            if (t.size() == 8) {
                return Value(d, QTime(0, 0));
            }
            // Otherwise 'T' must follow the date and hh:mm:ss must fill positions 9–16.
            if (t.size() < 17 || t[8] != u'T') {
                return std::nullopt;
            }
            QTime h = QTime::fromString(t.mid(9, 8), QStringLiteral("hh:mm:ss"));
            QString resto = t.mid(17);
            if (resto.startsWith(u'.') || resto.startsWith(u',')) {
                resto.remove(0, 1);
            }
            // An optional fraction of up to three digits may follow, with or without '.' or ','.
            // It is padded on the right, so "5" becomes 500 ms and "05" becomes 50 ms; four or
            // more digits make the value invalid.
            bool ok = resto.isEmpty();
            if (!ok && resto.size() <= 3) {
                const int ms = resto.leftJustified(3, u'0').toInt(&ok);
                h = h.addMSecs(ms);
            }
            if (!ok || !h.isValid()) {
                return std::nullopt;
            }
            return Value(d, h);
        }
        case FieldType::Decimal: {
            // The programs that write packets render large and tiny floats with an exponent.
            const auto d = Decimal::fromText(texto, Decimal::Notation::Exponent);
            return d ? std::optional<Value>(Value(*d)) : std::nullopt;
        }
    }
    return std::nullopt;
}

// ---- writing ----

bool nomeXmlSimples(const QString& nome) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    return re.match(nome).hasMatch() && !nome.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// Appends text escaped for a double-quoted attribute. Tab, LF and CR become character references,
// because a reader normalizes those characters to spaces when they appear literally in attribute
// values.
void escapa(QString& out, QStringView texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        switch (c.unicode()) {
            case u'&':
                out += QLatin1String("&amp;");
                break;
            case u'<':
                out += QLatin1String("&lt;");
                break;
            case u'>':
                out += QLatin1String("&gt;");
                break;
            case u'"':
                out += QLatin1String("&quot;");
                break;
            case u'\t':
                out += QLatin1String("&#9;");
                break;
            case u'\n':
                out += QLatin1String("&#10;");
                break;
            case u'\r':
                out += QLatin1String("&#13;");
                break;
            default:
                // Characters XML 1.0 cannot hold are written as a space: controls below 0x20,
                // U+FFFE and U+FFFF.
                if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
                    out += u' ';
                } else if (c.isHighSurrogate() && i + 1 < texto.size() &&
                           texto[i + 1].isLowSurrogate()) {
                    out += c;
                    // A valid surrogate pair is copied whole, and ++i skips its low half; a lone
                    // surrogate falls to the next branch and becomes a space.
                    out += texto[++i];
                } else if (c.isSurrogate()) {
                    out += u' ';
                } else {
                    out += c;
                }
        }
    }
}

// Produces the forms valorDoPacote reads back. A timestamp is written as yyyyMMddThh:mm:ss
// followed by three millisecond digits with no separator, which the reader accepts as the
// fraction. A decimal is written with its own scale and a '.' separator.
QString textoDoPacote(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Date:
            return v.toDate()->toString(kFormatoData);
        case Value::Kind::Timestamp: {
            const QDateTime dt = *v.toDateTime();
            return dt.date().toString(kFormatoData) + u'T' +
                   dt.time().toString(QStringLiteral("hh:mm:sszzz"));
        }
        case Value::Kind::Decimal: {
            const Decimal d = *v.toDecimal();
            return d.toFixed(d.scale(), u'.');
        }
        default:
            return v.toText();
    }
}

// Each type is written as a fieldtype that definicao maps back to the same FieldType, for example
// Integer as i4 and Timestamp as dateTime (compared in lower case on reading).
QString tipoDoPacote(const FieldDef& f) {
    switch (f.type) {
        case FieldType::Text:
            return QStringLiteral("string");
        case FieldType::Integer:
            return QStringLiteral("i4");
        case FieldType::BigInt:
            return QStringLiteral("i8");
        case FieldType::Date:
            return QStringLiteral("date");
        case FieldType::Timestamp:
            return QStringLiteral("dateTime");
        case FieldType::Decimal:
            return QStringLiteral("fixed");
    }
    return QStringLiteral("string");
}

}  // namespace

// Fields are collected until the first ROWDATA, which creates the table. porAtributo maps each
// attribute name to its field position. anterior holds the latest full row until despeja stores it
// through loadRow.
MemTable lePacoteBytes(const QByteArray& bytes, const QString& arquivo,
                       const QStringList& requiredFields) {
    const QString texto = decodifica(bytes, arquivo);
    QXmlStreamReader r(texto);

    std::vector<Campo> campos;
    QHash<QString, int> porAtributo;
    MemTable tabela;
    bool temMetadados = false;
    bool temRaiz = false;
    std::vector<Value> anterior;  // the last row read, for the changes that follow it
    bool temAnterior = false;

    // Runs once: at the first ROWDATA, or after the loop when the packet has none.
    const auto criaTabela = [&] {
        std::vector<FieldDef> defs;
        defs.reserve(campos.size());
        for (const Campo& c : campos) {
            defs.push_back(c.def);
        }
        tabela.create(std::move(defs));
    };
    // Called before a new full row is started and once at the end, so that the last row is stored
    // too.
    const auto despeja = [&] {
        if (temAnterior) {
            tabela.loadRow(std::move(anterior));
            anterior.clear();
            temAnterior = false;
        }
    };

    // A value the field cannot hold surfaces from the table as it is stored.
    try {
        while (!r.atEnd()) {
            const auto token = r.readNext();
            // A document type declaration ends the read with an error.
            if (token == QXmlStreamReader::DTD) {
                falhaNaLinha(arquivo, r.lineNumber(),
                             QStringLiteral("declarações de tipo de documento não são aceitas"));
            }
            if (token != QXmlStreamReader::StartElement) {
                continue;
            }
            const QStringView nome = r.name();
            if (!temRaiz) {
                if (nome != u"DATAPACKET") {
                    falhaNaLinha(arquivo, r.lineNumber(),
                                 QStringLiteral("falta o elemento DATAPACKET"));
                }
                temRaiz = true;
            } else if (nome == u"FIELD") {
                // After ROWDATA the table's fields are already fixed, so a later FIELD is refused.
                if (temMetadados) {
                    falhaNaLinha(arquivo, r.lineNumber(),
                                 QStringLiteral("definição de campo fora de METADATA"));
                }
                const auto a = r.attributes();
                const QString atributo = a.value(QLatin1String("attrname")).toString();
                QString nomeCampo = a.value(QLatin1String("fieldname")).toString();
                if (nomeCampo.isEmpty()) {
                    nomeCampo = atributo;
                }
                if (atributo.isEmpty()) {
                    falhaNaLinha(arquivo, r.lineNumber(), QStringLiteral("campo sem nome"));
                }
                // Names are compared without regard to case to match MemTable's field lookup. Two
                // fields whose names differ only in case would otherwise be indistinguishable.
                if (porAtributo.contains(atributo) ||
                    std::any_of(campos.begin(), campos.end(), [&](const Campo& c) {
                        return c.def.name.compare(nomeCampo, Qt::CaseInsensitive) == 0;
                    })) {
                    falhaNaLinha(arquivo, r.lineNumber(),
                                 QStringLiteral("o campo %1 aparece duas vezes").arg(nomeCampo));
                }
                porAtributo.insert(atributo, static_cast<int>(campos.size()));
                campos.push_back({definicao(a, nomeCampo, arquivo, r.lineNumber()), atributo});
            } else if (nome == u"ROWDATA") {
                if (!temMetadados) {
                    criaTabela();
                    temMetadados = true;
                }
            } else if (nome == u"ROW") {
                if (!temMetadados) {
                    falhaNaLinha(arquivo, r.lineNumber(),
                                 QStringLiteral("registro antes da definição dos campos"));
                }
                const auto a = r.attributes();
                bool ok = true;
                // RowState is 0 when absent, and a non-numeric value is an error. Bit 2 skips the
                // row. Bit 8, when a row is already buffered, overlays only the attributes it
                // carries onto that row; a bit-8 row with nothing before it is read as a full row.
                const int estado = a.hasAttribute(QLatin1String("RowState"))
                                       ? a.value(QLatin1String("RowState")).toInt(&ok)
                                       : 0;
                if (!ok) {
                    falhaNaLinha(arquivo, r.lineNumber(), QStringLiteral("RowState inválido"));
                }
                if (estado & 2) {
                    continue;  // deleted in the packet's change log
                }
                // A modified record is written as its original row followed by a row of the changed
                // values only.
                const bool alteracao = (estado & 8) && temAnterior;
                if (!alteracao) {
                    despeja();
                    anterior.assign(campos.size(), Value());
                    temAnterior = true;
                }
                // Attributes that name no field, such as RowState, are ignored. Fields without an
                // attribute stay null.
                for (const auto& at : a) {
                    const auto it = porAtributo.constFind(at.name().toString());
                    if (it == porAtributo.cend()) {
                        continue;
                    }
                    const FieldDef& f = campos[static_cast<size_t>(it.value())].def;
                    const QString valor = at.value().toString();
                    auto v = valorDoPacote(f, valor);
                    if (!v) {
                        falhaNaLinha(arquivo, r.lineNumber(),
                                     QStringLiteral("valor inválido para o campo %1: '%2'")
                                         .arg(f.name, valor.left(60)));
                    }
                    anterior[static_cast<size_t>(it.value())] = std::move(*v);
                }
            } else if (nome == u"METADATA" || nome == u"FIELDS" || nome == u"PARAMS") {
                continue;
            } else {
                r.skipCurrentElement();
            }
            // The loop stops at the first XML error; the error is reported after the loop.
            if (r.hasError()) {
                break;
            }
        }
    } catch (const MemTableError& e) {
        // Because a row is stored only when the next full row starts, the line given here is that
        // of the following ROW element.
        falhaNaLinha(arquivo, r.lineNumber(), e.message());
    }
    if (r.hasError()) {
        falhaNaLinha(arquivo, r.lineNumber(),
                     r.error() == QXmlStreamReader::PrematureEndOfDocumentError
                         ? QStringLiteral("o XML termina antes do fim")
                         : QStringLiteral("XML malformado"));
    }
    if (!temRaiz) {
        falha(arquivo, QStringLiteral("falta o elemento DATAPACKET"));
    }
    // A packet without ROWDATA still yields a table with its fields and no records.
    if (!temMetadados) {
        criaTabela();
    }
    try {
        // The last buffered row is stored here. No line is known any more, so the message has
        // none.
        despeja();
    } catch (const MemTableError& e) {
        falha(arquivo, e.message());
    }
    // Field names are checked without regard to case, through fieldIndex.
    for (const QString& exigido : requiredFields) {
        if (tabela.fieldIndex(exigido) < 0) {
            falha(arquivo, QStringLiteral("falta o campo %1").arg(exigido));
        }
    }
    // loadRow does not move the cursor, so it is placed on the first record before the table is
    // returned.
    tabela.first();
    return tabela;
}

namespace {

// The message tells a missing file apart from one that exists but cannot be opened.
void abrePacote(QFile& f) {
    if (!f.open(QIODevice::ReadOnly)) {
        falha(f.fileName(), QFileInfo::exists(f.fileName())
                                ? QStringLiteral("não foi possível abri-lo")
                                : QStringLiteral("ele não existe"));
    }
}

}  // namespace

MemTable lePacote(const QString& arquivo, const QStringList& requiredFields) {
    QFile f(arquivo);
    abrePacote(f);
    return lePacoteBytes(f.readAll(), arquivo, requiredFields);
}

// Opens the file only to raise the same error lePacote would raise; QFile closes it when it goes
// out of scope.
void conferePacoteLegivel(const QString& arquivo) {
    QFile f(arquivo);
    abrePacote(f);
}

QByteArray pacoteXml(const MemTable& tabela, CodificacaoPacote codificacao) {
    const bool utf8 = codificacao == CodificacaoPacote::Utf8;
    QString out;
    out += QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\" standalone=\"yes\"?>\r\n")
               .arg(utf8 ? QStringLiteral("UTF-8") : QStringLiteral("windows-1252"));
    // The XML declaration names the encoding that the last line applies.
    out += QLatin1String("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    QStringList atributos;
    for (int i = 0; i < tabela.fieldCount(); ++i) {
        const FieldDef& f = tabela.field(i);
        const QString atributo = nomeXmlSimples(f.name) ? f.name : QStringLiteral("F%1").arg(i);
        atributos << atributo;
        out += QLatin1String("<FIELD attrname=\"") + atributo + u'"';
        if (atributo != f.name) {
            out += QLatin1String(" fieldname=\"");
            escapa(out, f.name);
            out += u'"';
        }
        out += QLatin1String(" fieldtype=\"") + tipoDoPacote(f) + u'"';
        // WIDTH is written only for a positive Text or Decimal size, and DECWIDTH only for a scale
        // of 0 or more. A scale of -1 is written as a missing DECWIDTH, which definicao reads back
        // as -1.
        if ((f.type == FieldType::Text || f.type == FieldType::Decimal) && f.size > 0) {
            out += QStringLiteral(" WIDTH=\"%1\"").arg(f.size);
        }
        if (f.type == FieldType::Decimal && f.scale >= 0) {
            out += QStringLiteral(" DECWIDTH=\"%1\"").arg(f.scale);
        }
        if (f.required) {
            out += QLatin1String(" required=\"true\"");
        }
        out += QLatin1String("/>");
    }
    out += QLatin1String("</FIELDS><PARAMS/></METADATA><ROWDATA>\r\n");
    // Every stored row is written, in order of entry, whatever the table's filter or order. No
    // RowState is written, so pending changes are not marked.
    for (int linha = 0; linha < tabela.storedRowCount(); ++linha) {
        const auto& valores = tabela.storedRow(linha);
        out += QLatin1String("<ROW");
        for (int i = 0; i < tabela.fieldCount(); ++i) {
            const Value& v = valores[static_cast<size_t>(i)];
            // Null values are left out; the reader keeps fields with no attribute null.
            if (v.isNull()) {
                continue;
            }
            out += u' ' + atributos[i] + QLatin1String("=\"");
            escapa(out, textoDoPacote(v));
            out += u'"';
        }
        out += QLatin1String("/>\r\n");
    }
    out += QLatin1String("</ROWDATA></DATAPACKET>\r\n");
    return utf8 ? out.toUtf8() : paraWin1252(out);
}

void gravaPacote(const MemTable& tabela, const QString& arquivo, CodificacaoPacote codificacao) {
    // QSaveFile replaces the target only on commit, so a failed open, write or commit leaves any
    // existing file in place. All three failures give the same message.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(pacoteXml(tabela, codificacao)) < 0 ||
        !f.commit()) {
        throw ErroPacote(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(arquivo));
    }
}

}  // namespace tceto
