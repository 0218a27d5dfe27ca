#include "xml/GeraXml.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <vector>

#include "core/Funcoes.h"
#include "core/Win1252.h"
#include "data/MemTable.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tceto {

namespace {

// Large enough that a million-record file costs a few hundred writes, small enough to stay out of
// the way of the tables held in memory.
constexpr qsizetype kTamanhoBuffer = qsizetype{1} << 20;

class FalhaGravacao : public std::exception {
  public:
    explicit FalhaGravacao(QString texto) : texto_(std::move(texto)) {}
    const char* what() const noexcept override { return "falha de gravação"; }
    const QString& texto() const { return texto_; }

  private:
    QString texto_;
};

// Collects the file's bytes and hands them to the file in large blocks.
class Saida {
  public:
    explicit Saida(QIODevice& arquivo) : arquivo_(arquivo) { buffer_.resize(kTamanhoBuffer); }

    void escreve(const char* dados, qsizetype n) {
        if (n > livre()) {
            esvazia();
            if (n > livre()) {
                grava(dados, n);
                return;
            }
        }
        std::memcpy(buffer_.data() + usado_, dados, static_cast<size_t>(n));
        usado_ += n;
    }
    void escreve(const QByteArray& bytes) { escreve(bytes.constData(), bytes.size()); }

    // Room for n bytes written through cursor() and avanca(); n must not exceed the buffer.
    char* reserva(qsizetype n) {
        if (n > livre()) {
            esvazia();
        }
        return buffer_.data() + usado_;
    }
    void avanca(qsizetype n) { usado_ += n; }

    void esvazia() {
        if (usado_ > 0) {
            grava(buffer_.data(), usado_);
            usado_ = 0;
        }
    }

  private:
    qsizetype livre() const { return static_cast<qsizetype>(buffer_.size()) - usado_; }
    // A short write is tried again for the rest, so that a full disk ends in the system's own
    // error rather than in a count.
    void grava(const char* dados, qsizetype n) {
        while (n > 0) {
            const qint64 gravados = arquivo_.write(dados, n);
            if (gravados <= 0) {
                throw FalhaGravacao(arquivo_.errorString());
            }
            dados += gravados;
            n -= gravados;
        }
    }

    QIODevice& arquivo_;
    std::vector<char> buffer_;
    qsizetype usado_ = 0;
};

// Bytes escaped for the element text: the three characters that would end or open markup, and
// blanks for the control characters that no XML text may hold and for line breaks, which would
// split a field's line.
char* escapaByte(char b, char* p) {
    switch (b) {
        case '&':
            std::memcpy(p, "&amp;", 5);
            return p + 5;
        case '<':
            std::memcpy(p, "&lt;", 4);
            return p + 4;
        case '>':
            std::memcpy(p, "&gt;", 4);
            return p + 4;
        default: {
            const auto u = static_cast<unsigned char>(b);
            *p = (u < 0x20 && u != '\t') ? ' ' : b;
            return p + 1;
        }
    }
}

constexpr qsizetype kMaiorEscape = 5;

void escreveTextoEscapado(Saida& saida, QStringView texto) {
    const char16_t* src = texto.utf16();
    const qsizetype n = texto.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n; ++i) {
        if (src[i] >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Long texts go by pieces so that every piece fits the buffer.
    constexpr qsizetype kPedaco = kTamanhoBuffer / kMaiorEscape;
    if (ascii) {
        for (qsizetype ini = 0; ini < n; ini += kPedaco) {
            const qsizetype fim = std::min(n, ini + kPedaco);
            char* p = saida.reserva((fim - ini) * kMaiorEscape);
            char* const inicio = p;
            for (qsizetype i = ini; i < fim; ++i) {
                p = escapaByte(static_cast<char>(src[i]), p);
            }
            saida.avanca(p - inicio);
        }
        return;
    }
    // The code page maps only ASCII characters to ASCII bytes, so escaping after the conversion
    // sees the same three characters. Its 80-9F marks, which a value that no formatting touched
    // (a declaration's text, say) may bring from a word processor, take their plain form: under
    // the file's ISO-8859-1 declaration they would read as control characters.
    const QByteArray bytes = formaSimples(paraWin1252(texto));
    for (qsizetype ini = 0; ini < bytes.size(); ini += kPedaco) {
        const qsizetype fim = std::min(bytes.size(), ini + kPedaco);
        char* p = saida.reserva((fim - ini) * kMaiorEscape);
        char* const inicio = p;
        for (qsizetype i = ini; i < fim; ++i) {
            p = escapaByte(bytes[i], p);
        }
        saida.avanca(p - inicio);
    }
}

void escreveInteiro(Saida& saida, qint64 n) {
    std::array<char, 24> digitos{};
    const auto r = std::to_chars(digitos.data(), digitos.data() + digitos.size(), n);
    saida.escreve(digitos.data(), r.ptr - digitos.data());
}

void escreveData(Saida& saida, QDate d) {
    saida.escreve(d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1());
}

// The element text of one value: dates as yyyy-mm-dd, everything else as the table renders it.
void escreveValor(Saida& saida, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null:
            return;
        case Value::Kind::Text:
            escreveTextoEscapado(saida, *v.text());
            return;
        case Value::Kind::Int32:
        case Value::Kind::Int64:
            escreveInteiro(saida, *v.toInt64());
            return;
        case Value::Kind::Date:
        case Value::Kind::Timestamp:
            escreveData(saida, *v.toDate());
            return;
        case Value::Kind::Decimal:
            escreveTextoEscapado(saida, v.toText());
            return;
    }
}

bool textoVazio(const Value& v) {
    return v.isNull() || (v.kind() == Value::Kind::Text && v.text()->isEmpty());
}

constexpr const char* kMesesReceita[] = {
    "realizadaJaneiro",  "realizadaFevereiro", "realizadaMarco",    "realizadaAbril",
    "realizadaMaio",     "realizadaJunho",     "realizadaJulho",    "realizadaAgosto",
    "realizadaSetembro", "realizadaOutubro",   "realizadaNovembro", "realizadaDezembro",
};

// A month counts when it holds an amount other than zero; a missing amount is no amount.
bool receitaComValor(const std::vector<Value>& linha, const std::vector<int>& meses) {
    for (const int m : meses) {
        const Value& v = linha[static_cast<size_t>(m)];
        if (!textoVazio(v) && v.toText() != QLatin1String("0.00")) {
            return true;
        }
    }
    return false;
}

struct Campo {
    QByteArray abre;   // "<label>"
    QByteArray fecha;  // "</label>\r\n"
    bool omiteVazio = false;
};

struct Interrompido {};

// Records written between two calls of the caller's hook: a few hundred microseconds of work.
constexpr int kRegistrosPorPausa = 64;

void escreveArquivo(Saida& saida, const QString& elemento, MemTable& dados,
                    const EntreRegistros& entreRegistros) {
    const QByteArray nomeBytes = paraWin1252(elemento);
    const QByteArray abreRegistro = '<' + nomeBytes + ">\r\n";
    const QByteArray fechaRegistro = "</" + nomeBytes + ">\r\n";
    const bool empenho = elemento == QLatin1String("Empenho");
    const bool receita = elemento == QLatin1String("Receita");

    std::vector<Campo> campos;
    campos.reserve(static_cast<size_t>(dados.fieldCount()));
    for (const FieldDef& f : dados.fields()) {
        const QString rotulo = f.displayLabel();
        const QByteArray r = paraWin1252(rotulo);
        campos.push_back({'<' + r + '>', "</" + r + ">\r\n",
                          empenho && rotulo == QLatin1String("dataContrato")});
    }
    std::vector<int> meses;
    if (receita) {
        for (const char* mes : kMesesReceita) {
            meses.push_back(dados.fieldIndexOrThrow(QString::fromLatin1(mes)));
        }
    }

    saida.escreve(
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n"));
    dados.clearFilter();
    const int total = dados.rowCount();
    for (int r = 0; r < total; ++r) {
        if (entreRegistros && r % kRegistrosPorPausa == kRegistrosPorPausa - 1 &&
            !entreRegistros()) {
            throw Interrompido{};
        }
        const std::vector<Value>& linha = dados.rowValues(r);
        if (receita && !receitaComValor(linha, meses)) {
            continue;
        }
        saida.escreve(abreRegistro);
        for (size_t i = 0; i < campos.size(); ++i) {
            const Campo& c = campos[i];
            const Value& v = linha[i];
            if (c.omiteVazio && textoVazio(v)) {
                continue;
            }
            saida.escreve(c.abre);
            escreveValor(saida, v);
            saida.escreve(c.fecha);
        }
        saida.escreve(fechaRegistro);
    }
    saida.escreve(QByteArrayLiteral("</Sicap>\r\n"));
    saida.esvazia();
}

}  // namespace

QString elementoRegistro(QStringView nomeArquivo) {
    QString elemento = nomeArquivo.toString();
    elemento.remove(QStringLiteral(".xml"));
    elemento.remove(QStringLiteral(".XML"));
    return elemento;
}

ResultadoXml GeraXML(QIODevice& destino, const QString& nome, MemTable& dados,
                     const EntreRegistros& entreRegistros) {
    try {
        Saida saida(destino);
        escreveArquivo(saida, elementoRegistro(nome), dados, entreRegistros);
    } catch (const Interrompido&) {
        return {false, {}, true};
    } catch (const FalhaGravacao& e) {
        return {false, e.texto()};
    } catch (const MemTableError& e) {
        return {false, e.message()};
    } catch (const std::exception& e) {
        return {false, QString::fromUtf8(e.what())};
    }
    return {true, {}};
}

namespace {

// What the system still holds of the file must reach the disk before it takes its name: a full
// disk or a lost share may show only here.
ResultadoXml confirmaNoDisco(QSaveFile& arquivo) {
    if (!arquivo.flush() || arquivo.error() != QFileDevice::NoError) {
        return {false, arquivo.errorString()};
    }
#ifdef Q_OS_UNIX
    if (::fsync(arquivo.handle()) != 0) {
        return {false, QString::fromLocal8Bit(std::strerror(errno))};
    }
#endif
    return {true, {}};
}

}  // namespace

ResultadoXml GeraXML(const QString& pasta, const QString& nome, MemTable& dados,
                     const EntreRegistros& entreRegistros) {
    QSaveFile arquivo(QDir(pasta).filePath(nome));
    // Unbuffered, so that every write reaches the system at once and its failure is seen here:
    // Qt's own buffer would meet a full disk only inside commit(), which still reports success
    // for a file smaller than the buffer.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return {false, arquivo.errorString()};
    }
    ResultadoXml resultado = GeraXML(static_cast<QIODevice&>(arquivo), nome, dados, entreRegistros);
    if (resultado.gravado) {
        resultado = confirmaNoDisco(arquivo);
    }
    if (!resultado.gravado) {
        arquivo.cancelWriting();
        return resultado;
    }
    if (!arquivo.commit()) {
        return {false, arquivo.errorString()};
    }
    return resultado;
}

Mensagem mensagemFalhaXml(const QString& elemento, const QString& erro) {
    // A plain box under the application's title, as the program's other notices.
    return Mensagem{QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para ") + elemento +
                        QStringLiteral("!\rErro: ") + erro +
                        QStringLiteral("\rArquivo será ignorado!"),
                    QStringLiteral("TCE-TO"), IconeMensagem::Nenhum};
}

}  // namespace tceto
