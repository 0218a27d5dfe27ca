#include "core/Funcoes.h"

#include <QVarLengthArray>
#include <array>
#include <limits>

#include "core/Win1252.h"

namespace tceto {

namespace {

// The folding table, byte for byte in Windows-1252.
struct Troca {
    char por;
    const char* de;
};
constexpr Troca kTrocas[] = {
    {'a', "\xE2\xE3\xE1\xE0\xE4\xAA"},
    {'e', "\xEA\xE9\xE8\xEB"},
    {'i', "\xEE\xED\xEC\xEF"},
    {'o', "\xF4\xF5\xF3\xF2\xF6\xBA\xB0"},
    {'u', "\xFB\xFA\xF9\xFC"},
    {'c', "\xE7"},
    {'A', "\xC0\xC2\xC3\xC1\xC4"},
    {'E', "\xCA\xC9\xC8\xCB&"},
    {'I', "\xCD\xCC\xCF"},
    {'O', "\xD4\xD5\xD3\xD2\xD6"},
    {'U', "\xDB\xDA\xD9\xDC"},
    {'C', "\xC7"},
    // A line break inside a value would break the file's CRLF lines.
    {' ',
     "*?!@#\xB4`\xA8^~\">"
     "<\xA7\xA2\xAC\xA3\xB3\xB2\xB9'\x0C,\r\n"},
};

// Word processors put the code page's 80-9F characters into pasted text; under the files'
// ISO-8859-1 declaration they read as control characters. Each has a plain form below 80 that
// the table above then folds as it folds the plain character: dashes and the letters with a
// caron keep it, the quotes and the other punctuation go as their plain marks, the rest become
// blanks. The double dagger stands for "ç", as it did in the old DOS code page.
constexpr Troca kFormasSimples[] = {
    {'"', "\x84\x93\x94"},
    {'\'', "\x8B\x91\x92\x9B"},
    {',', "\x82"},
    {'^', "\x88"},
    {'~', "\x98"},
    {'*', "\x95"},
    {'-', "\x96\x97"},
    {'S', "\x8A"},
    {'s', "\x9A"},
    {'Z', "\x8E"},
    {'z', "\x9E"},
    {'Y', "\x9F"},
    {'f', "\x83"},
    {'c', "\x87"},
    {' ', "\x80\x81\x85\x86\x89\x8C\x8D\x8F\x90\x99\x9C\x9D"},
};

template <size_t N>
constexpr std::array<unsigned char, 256> tabelaDe(const Troca (&trocas)[N]) {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        t[b] = static_cast<unsigned char>(b);
    }
    for (const Troca& troca : trocas) {
        for (const char* p = troca.de; *p != '\0'; ++p) {
            t[static_cast<unsigned char>(*p)] = static_cast<unsigned char>(troca.por);
        }
    }
    return t;
}

constexpr std::array<unsigned char, 256> kSimples = tabelaDe(kFormasSimples);

// Both steps in one table.
constexpr std::array<unsigned char, 256> montaTabela() {
    const std::array<unsigned char, 256> trocas = tabelaDe(kTrocas);
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b) {
        t[b] = trocas[kSimples[b]];
    }
    return t;
}

constexpr std::array<unsigned char, 256> kTabela = montaTabela();

// The table again, the folded byte already decoded, for texts held as QString.
const std::array<char16_t, 256>& tabelaTexto() {
    static const std::array<char16_t, 256> t = [] {
        std::array<char16_t, 256> r{};
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(kTabela[b]);
            r[b] = deWin1252(QByteArrayView(&c, 1)).at(0).unicode();
        }
        return r;
    }();
    return t;
}

bool ehDigito(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool ehBranco(char16_t c) {
    return c == u' ' || c == u'\t';
}

QStringView semBrancos(QStringView v) {
    qsizetype i = 0;
    qsizetype fim = v.size();
    while (i < fim && ehBranco(v[i].unicode())) {
        ++i;
    }
    while (fim > i && ehBranco(v[fim - 1].unicode())) {
        --fim;
    }
    return v.sliced(i, fim - i);
}

QString corta(QString texto, int tamanho) {
    if (texto.size() > tamanho) {
        texto.truncate(tamanho < 0 ? 0 : tamanho);
    }
    return texto;
}

// Reads `minimo` to `maximo` digits at pos; -1 when there are fewer or more.
int numero(QStringView t, qsizetype& pos, int minimo, int maximo) {
    int n = 0;
    int lidos = 0;
    while (pos < t.size() && ehDigito(t[pos].unicode())) {
        if (++lidos > maximo) {
            return -1;
        }
        n = n * 10 + (t[pos].unicode() - u'0');
        ++pos;
    }
    return lidos < minimo ? -1 : n;
}

bool consome(QStringView t, qsizetype& pos, char16_t c) {
    if (pos < t.size() && t[pos].unicode() == c) {
        ++pos;
        return true;
    }
    return false;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff"; the time of a timestamp is read only to reject junk.
bool horaValida(QStringView t, qsizetype pos) {
    const int h = numero(t, pos, 1, 2);
    if (h < 0 || h > 23 || !consome(t, pos, u':')) {
        return false;
    }
    const int m = numero(t, pos, 2, 2);
    if (m < 0 || m > 59) {
        return false;
    }
    if (consome(t, pos, u':')) {
        const int s = numero(t, pos, 2, 2);
        if (s < 0 || s > 59) {
            return false;
        }
        if (consome(t, pos, u'.') || consome(t, pos, u',')) {
            if (numero(t, pos, 1, 4) < 0) {
                return false;
            }
        }
    }
    return pos == t.size();
}

int diasNoMes(int ano, int mes) {
    static constexpr int kDias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mes == 2 && AnoBissexto(ano) ? 29 : kDias[mes - 1];
}

QString formataData(QStringView valor, int tamanho) {
    if (valor.isEmpty()) {
        return {};
    }
    const QStringView t = semBrancos(valor);
    qsizetype pos = 0;
    const int dia = numero(t, pos, 1, 2);
    const bool barra1 = consome(t, pos, u'/');
    const int mes = numero(t, pos, 1, 2);
    const bool barra2 = consome(t, pos, u'/');
    const int ano = numero(t, pos, 4, 4);
    bool ok = dia >= 1 && barra1 && mes >= 1 && mes <= 12 && barra2 && ano >= 1 &&
              dia <= diasNoMes(ano, mes);
    // A timestamp: its time follows the date after blanks.
    if (ok && pos < t.size()) {
        ok = ehBranco(t[pos].unicode());
        while (pos < t.size() && ehBranco(t[pos].unicode())) {
            ++pos;
        }
        ok = ok && horaValida(t, pos);
    }
    if (!ok) {
        throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(valor));
    }
    char16_t buf[10] = {
        static_cast<char16_t>(u'0' + ano / 1000),
        static_cast<char16_t>(u'0' + ano / 100 % 10),
        static_cast<char16_t>(u'0' + ano / 10 % 10),
        static_cast<char16_t>(u'0' + ano % 10),
        u'-',
        static_cast<char16_t>(u'0' + mes / 10),
        static_cast<char16_t>(u'0' + mes % 10),
        u'-',
        static_cast<char16_t>(u'0' + dia / 10),
        static_cast<char16_t>(u'0' + dia % 10),
    };
    return QString(reinterpret_cast<const QChar*>(buf), tamanho < 10 ? qMax(tamanho, 0) : 10);
}

// The amount in units of 1/10000: the written decimals rounded to four, halves to even, exactly
// however many decimals the text has. The database renders a very large or very small floating
// value with an exponent ("5,55111512312578E-17", "1E15"); that form is read exactly as well.
QString formataValor(QStringView valor, int tamanho) {
    const int casas = tamanho == 1 ? 1 : 2;
    if (valor.isEmpty()) {
        return QStringLiteral("0.00");
    }
    const auto falha = [valor]() {
        return ErroConversao(QStringLiteral("'%1' não é um valor numérico válido").arg(valor));
    };
    const QStringView t = semBrancos(valor);
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negativo = t[i] == u'-';
        ++i;
    }
    // The significant digits, without leading zeros, and how many of them stand before the
    // decimal point (negative when zeros follow the point first).
    QVarLengthArray<char16_t, 64> digitos;
    qint64 inteiros = 0;
    bool temDigito = false;
    for (; i < t.size() && ehDigito(t[i].unicode()); ++i) {
        temDigito = true;
        if (!digitos.isEmpty() || t[i] != u'0') {
            digitos.append(t[i].unicode());
            ++inteiros;
        }
    }
    if (i < t.size() && t[i] == u',') {
        for (++i; i < t.size() && ehDigito(t[i].unicode()); ++i) {
            temDigito = true;
            if (digitos.isEmpty() && t[i] == u'0') {
                --inteiros;
            } else {
                digitos.append(t[i].unicode());
            }
        }
    }
    if (temDigito && i < t.size() && (t[i] == u'E' || t[i] == u'e')) {
        ++i;
        bool expoenteNegativo = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
            expoenteNegativo = t[i] == u'-';
            ++i;
        }
        if (i == t.size() || !ehDigito(t[i].unicode())) {
            throw falha();
        }
        // Past this a value is zero at four decimals or out of any range; the cap keeps the sum
        // from overflowing.
        constexpr qint64 kExpoenteMaximo = 100000;
        qint64 expoente = 0;
        for (; i < t.size() && ehDigito(t[i].unicode()); ++i) {
            expoente = qMin(expoente * 10 + (t[i].unicode() - u'0'), kExpoenteMaximo);
        }
        inteiros += expoenteNegativo ? -expoente : expoente;
    }
    if (!temDigito || i != t.size()) {
        throw falha();
    }
    // The digits down to the fourth decimal make the units; the next one and any non-zero one
    // after it decide the rounding.
    const qint64 ate = inteiros + 4;
    const auto n = static_cast<qint64>(digitos.size());
    constexpr quint64 kMaximo = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (n > 0 && ate > 19) {
        throw ErroConversao(
            QStringLiteral("'%1' está fora da faixa permitida para um valor").arg(valor));
    }
    quint64 unidades = 0;
    for (qint64 k = 0; k < ate; ++k) {
        unidades = unidades * 10 + (k < n ? digitos[k] - u'0' : 0);
    }
    const int quinto = ate >= 0 && ate < n ? digitos[ate] - u'0' : 0;
    bool alemDoQuinto = false;
    for (qint64 k = qMax<qint64>(ate + 1, 0); k < n && !alemDoQuinto; ++k) {
        alemDoQuinto = digitos[k] != u'0';
    }
    if (quinto > 5 || (quinto == 5 && (alemDoQuinto || unidades % 2 != 0))) {
        ++unidades;
    }
    if (unidades > kMaximo) {
        throw ErroConversao(
            QStringLiteral("'%1' está fora da faixa permitida para um valor").arg(valor));
    }
    const auto u = static_cast<qint64>(unidades);
    return Decimal::fromScaled(negativo ? -u : u, 4).toFixed(casas);
}

QString formataTexto(QStringView valor, int tamanho) {
    const QStringView parte = valor.first(qBound(qsizetype{0}, qsizetype{tamanho}, valor.size()));
    const auto& tabela = tabelaTexto();
    QString out(parte.size(), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const char16_t* src = parte.utf16();
    for (qsizetype i = 0, n = parte.size(); i < n; ++i) {
        const char16_t c = src[i];
        const auto b = static_cast<unsigned char>(caractereWin1252(c));
        *dst++ = tabela[b];
        // A surrogate pair is one character, and so one "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && src[i + 1] >= 0xDC00 &&
            src[i + 1] <= 0xDFFF) {
            ++i;
        }
    }
    out.truncate(dst - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

QString formataCodigo(QStringView valor, int tamanho) {
    QVarLengthArray<char16_t, 64> digitos;
    for (const QChar c : valor) {
        if (ehDigito(c.unicode())) {
            digitos.append(c.unicode());
        }
    }
    if (digitos.isEmpty()) {
        return corta(QStringLiteral("0"), tamanho);
    }
    qsizetype inicio = 0;
    if (digitos.size() <= 10) {
        while (inicio < digitos.size() - 1 && digitos[inicio] == u'0') {
            ++inicio;
        }
    }
    const qsizetype n = digitos.size() - inicio;
    const qsizetype largura = tamanho < 0 ? 0 : tamanho;
    const qsizetype zeros = n < largura ? largura - n : 0;
    QString out(qMin(zeros + n, largura), Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype k = 0; k < out.size(); ++k) {
        dst[k] = k < zeros ? u'0' : digitos[inicio + k - zeros];
    }
    return out;
}

}  // namespace

ErroConversao::ErroConversao(const QString& mensagem)
    : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}

QString FormataCampo(QChar tipo, QStringView valor, int tamanho) {
    switch (tipo.unicode()) {
        case u'D':
        case u'd':
            return formataData(valor, tamanho);
        case u'V':
        case u'v':
            return formataValor(valor, tamanho);
        case u'S':
        case u's':
            return formataTexto(valor, tamanho);
        case u'I':
        case u'i':
            return formataCodigo(valor, tamanho);
        default:
            throw std::invalid_argument("unknown field type letter");
    }
}

bool TextoSemTroca(QStringView valor, int tamanho) {
    if (valor.size() > qMax(tamanho, 0)) {
        return false;
    }
    // Each character as formataTexto writes it; half of a surrogate pair never comes back.
    const auto& tabela = tabelaTexto();
    for (const QChar c : valor) {
        if (tabela[static_cast<unsigned char>(caractereWin1252(c.unicode()))] != c.unicode()) {
            return false;
        }
    }
    return true;
}

QByteArray RemoveAcentos(QByteArrayView texto) {
    QByteArray out(texto.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (const char c : texto) {
        *dst++ = static_cast<char>(kTabela[static_cast<unsigned char>(c)]);
    }
    return out;
}

QByteArray formaSimples(QByteArray bytes) {
    for (char& c : bytes) {
        c = static_cast<char>(kSimples[static_cast<unsigned char>(c)]);
    }
    return bytes;
}

QString RemoveAcentos(QStringView texto) {
    return formataTexto(
        texto, static_cast<int>(qMin<qsizetype>(texto.size(), std::numeric_limits<int>::max())));
}

QString SoNumeros(QStringView texto) {
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        if (ehDigito(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

QString CompletaZeros(int tamanho, QStringView texto) {
    if (tamanho <= 0) {
        return {};
    }
    if (texto.size() >= tamanho) {
        return texto.first(tamanho).toString();
    }
    QString out(tamanho - texto.size(), u'0');
    out.append(texto);
    return out;
}

Decimal Arredonda(const Decimal& valor, int casas) {
    if (casas < 0 || casas > Decimal::kMaxScale) {
        throw std::invalid_argument("decimal places out of range");
    }
    return casas >= valor.scale() ? valor
                                  : valor.rescaled(casas, Decimal::Rounding::HalfAwayFromZero);
}

bool AnoBissexto(int ano) {
    return ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
}

FiltroLike MontaFiltroLike(QStringView campo, QStringView busca) {
    FiltroLike filtro;
    QString condicao = QStringLiteral(" (Upper(");
    condicao.append(campo).append(QStringLiteral(") like ?)"));
    bool primeiro = true;
    for (const QStringView parte : busca.tokenize(u';')) {
        qsizetype i = 0;
        qsizetype fim = parte.size();
        while (i < fim && parte[i].unicode() <= u' ') {
            ++i;
        }
        while (fim > i && parte[fim - 1].unicode() <= u' ') {
            --fim;
        }
        const QString palavra = maiusculasAscii(parte.sliced(i, fim - i));
        if (primeiro) {
            filtro.valores.append(palavra + u'%');
        } else {
            filtro.condicao += QStringLiteral(" AND ");
            filtro.valores.append(u'%' + palavra + u'%');
        }
        filtro.condicao += condicao;
        primeiro = false;
    }
    return filtro;
}

}  // namespace tceto
