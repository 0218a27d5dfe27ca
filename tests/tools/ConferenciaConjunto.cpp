/*
 * Checks a set of generated XML folders. For each file it checks the declaration, CRLF line ends,
 * and that the elements follow the file's layout. It then checks the cross-file references to
 * commitments, liquidations and creditors. Conferencia keeps its definitions across lePasta calls
 * made in the order of `pastas`, so a reference can be met by its own folder or an earlier one but
 * never a later one. Faults of form and unresolved references collect in one ResultadoConferencia,
 * which textoResultado renders one line each.
 */
#include "tools/ConferenciaConjunto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include "generator/Layouts.h"
#include "xml/GeraXml.h"

namespace tceto::teste {
namespace {

using Registro = QHash<QString, QString>;

// The values defined so far: a folder's references are resolved once the folder and every
// earlier one are read, and before any later one.
using Definidos = QSet<QString>;

// Each file must begin with exactly these bytes, CRLF included.
constexpr QLatin1StringView kDeclaracao("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n");
// These all-zero values mean "no liquidation": nine digits in payment records, thirteen in
// financial ones. A reference holding one is not checked.
constexpr QLatin1StringView kSemLiquidacaoPagamento("000000000");
constexpr QLatin1StringView kSemLiquidacaoFinanceiro("0000000000000");

bool arquivoE(const Layout& layout, const char* arquivo) {
    return qstrcmp(layout.arquivo, arquivo) == 0;
}

// The writer leaves an empty contract date out of a commitment record.
bool opcional(const Layout& layout, const char* elemento) {
    return arquivoE(layout, "Empenho.xml") && qstrcmp(elemento, "dataContrato") == 0;
}

void confereLinhas(const QByteArray& bytes, const QString& rotulo,
                   std::vector<ProblemaArquivo>& problemas) {
    int linha = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool lfSemCr = bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        const bool crSemLf = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        if (lfSemCr || crSemLf) {
            problemas.push_back(
                {rotulo, QStringLiteral("linha %1 não termina em CRLF").arg(linha)});
            return;
        }
        if (bytes[i] == '\n') {
            ++linha;
        }
    }
    // An empty file has no final CRLF either, so it is reported here.
    if (!bytes.endsWith("\r\n")) {
        problemas.push_back({rotulo, QStringLiteral("última linha sem CRLF")});
    }
}

// Reads the records of a file whose layout is known, checking that it is well-formed and that
// its elements are the layout's, in its order. Only the first fault of form is told per file.
std::vector<Registro> leRegistros(const QByteArray& bytes, const Layout& layout,
                                  const QString& elementoRegistro, const QString& rotulo,
                                  std::vector<ProblemaArquivo>& problemas) {
    QXmlStreamReader xml(bytes);
    std::vector<Registro> registros;
    bool formaOk = true;
    // After the first fault, later calls do nothing. The line number is the reader's position when
    // the fault is found.
    auto falha = [&](const QString& texto) {
        if (formaOk) {
            problemas.push_back(
                {rotulo, texto + QStringLiteral(" (linha %1)").arg(xml.lineNumber())});
            formaOk = false;
        }
    };
    const std::span<const CampoLayout> campos = layout.campos;
    int nivel = 0;
    size_t proximo = 0;
    Registro atual;
    QString valor;
    // Skips absent optional fields, stopping at the field labelled `nome` or at the first required
    // one. If the reader meets the element after dataContrato while dataContrato is next,
    // dataContrato is passed over. An empty name at record end skips trailing optionals.
    auto pulaOpcionais = [&](QStringView nome) {
        while (proximo < campos.size() && nome != QLatin1StringView(campos[proximo].rotulo) &&
               opcional(layout, campos[proximo].rotulo)) {
            ++proximo;
        }
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement: {
                const QString nome = xml.name().toString();
                ++nivel;
                if (!xml.attributes().isEmpty()) {
                    falha(QStringLiteral("atributos em <%1>").arg(nome));
                }
                // nivel is the depth: 1 is <Sicap>, 2 a record, 3 a field, and anything deeper is
                // a fault.
                if (nivel == 1 && nome != QLatin1String("Sicap")) {
                    falha(QStringLiteral("raiz <%1> em vez de <Sicap>").arg(nome));
                } else if (nivel == 2) {
                    if (nome != elementoRegistro) {
                        falha(QStringLiteral("registro <%1> em vez de <%2>")
                                  .arg(nome, elementoRegistro));
                    }
                    atual.clear();
                    // Each record starts matching from the layout's first field.
                    proximo = 0;
                } else if (nivel == 3) {
                    pulaOpcionais(nome);
                    if (proximo < campos.size() &&
                        nome == QLatin1StringView(campos[proximo].rotulo)) {
                        ++proximo;
                    } else {
                        falha(QStringLiteral("<%1> fora do layout no registro %2")
                                  .arg(nome)
                                  .arg(registros.size() + 1));
                    }
                    valor.clear();
                } else if (nivel > 3) {
                    falha(QStringLiteral("elemento <%1> dentro de um campo").arg(nome));
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                if (nivel == 3) {
                    // Values are keyed by element name, so a repeated field keeps only its last
                    // value.
                    atual.insert(xml.name().toString(), valor);
                } else if (nivel == 2) {
                    pulaOpcionais(QStringView());
                    if (proximo < campos.size()) {
                        falha(QStringLiteral("falta <%1> no registro %2")
                                  .arg(QLatin1StringView(campos[proximo].rotulo))
                                  .arg(registros.size() + 1));
                    }
                    // Records are kept even after a fault, so their references are still gathered.
                    registros.push_back(atual);
                }
                --nivel;
                break;
            case QXmlStreamReader::Characters:
                if (nivel == 3) {
                    valor += xml.text();
                } else if (!xml.isWhitespace()) {
                    falha(QStringLiteral("texto fora de um campo"));
                }
                break;
            default:
                break;
        }
    }
    if (xml.hasError()) {
        // Reset so a parser error is told even if a structural fault was already reported; such a
        // file gets two problems.
        formaOk = true;
        falha(QStringLiteral("XML mal formado: ") + xml.errorString());
    }
    return registros;
}

QString semZerosAEsquerda(QStringView texto) {
    qsizetype i = 0;
    // At least one character is kept: "0042" becomes "42" and "000" becomes "0". For empty input
    // the loop never runs and "" is returned.
    while (i < texto.size() - 1 && texto[i] == u'0') {
        ++i;
    }
    return texto.mid(i).toString();
}

// A commitment number starts with its year; one of an earlier exercise than the record's is
// another exercise's business. A number that does not start with a year is always looked for.
bool deExercicioAnterior(const QString& empenho, const Registro& r) {
    bool ok = false;
    const int ano = empenho.left(4).toInt(&ok);
    // "2012000000123" in a record with exercicio 2013 is from an earlier exercise. A value of 13
    // characters whose first four are not a number is not.
    return empenho.size() == 13 && ok && ano < r.value(QStringLiteral("exercicio")).toInt();
}

// A reference waiting to be checked: what to report, the set its key must appear in, and the key.
// `onde` points into Conferencia's members, so it is valid only while that object lives.
struct Referencia {
    ReferenciaSolta solta;
    const Definidos* onde;
    QString chave;
};

class Conferencia {
  public:
    void lePasta(const QString& pasta) {
        const QString nomePasta = QFileInfo(pasta).fileName();
        // Name order fixes the order in which definitions and references are gathered.
        const QFileInfoList arquivos =
            QDir(pasta).entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        std::vector<Referencia> referencias;
        for (const QFileInfo& info : arquivos) {
            const QString rotulo = nomePasta + u'/' + info.fileName();
            QFile f(info.filePath());
            if (!f.open(QIODevice::ReadOnly)) {
                resultado_.problemas.push_back({rotulo, QStringLiteral("não abre")});
                continue;
            }
            const QByteArray bytes = f.readAll();
            if (!bytes.startsWith(QByteArrayView(kDeclaracao))) {
                resultado_.problemas.push_back(
                    {rotulo, QStringLiteral("a primeira linha não é a declaração ISO-8859-1")});
            }
            confereLinhas(bytes, rotulo, resultado_.problemas);
            const Layout* layout = layoutDoArquivo(info.fileName());
            if (layout == nullptr) {
                resultado_.problemas.push_back({rotulo, QStringLiteral("arquivo sem layout")});
                // A file without a layout has no records read, so it adds neither definitions nor
                // references.
                continue;
            }
            const std::vector<Registro> registros = leRegistros(
                bytes, *layout, elementoRegistro(info.fileName()), rotulo, resultado_.problemas);
            for (const Registro& r : registros) {
                registra(*layout, r, rotulo, referencias);
            }
        }
        // Every definition of this period is known only now: a payment may precede its
        // liquidation in the folder's order of files.
        for (const Referencia& ref : referencias) {
            // Checked only after every file of the folder, so definitions of this folder and
            // earlier ones count.
            if (!ref.onde->contains(ref.chave)) {
                resultado_.soltas.push_back(ref.solta);
            }
        }
    }

    // Returns a copy; the accumulated state stays for further folders.
    ResultadoConferencia resultado() const { return resultado_; }

  private:
    void registra(const Layout& layout, const Registro& r, const QString& rotulo,
                  std::vector<Referencia>& referencias) {
        const QString empenho = r.value(QStringLiteral("numeroEmpenho"));
        auto refere = [&](const QString& campo, const QString& valor, const Definidos& onde,
                          const QString& chave) {
            // Only the set's address is stored; the lookup waits until the folder is fully read.
            referencias.push_back({{rotulo, campo, valor}, &onde, chave});
        };
        auto refereEmpenho = [&] {
            if (!deExercicioAnterior(empenho, r)) {
                refere(QStringLiteral("numeroEmpenho"), empenho, empenhos_, empenho);
            }
        };
        auto refereLiquidacao = [&](const char* campo, QLatin1StringView nenhuma, bool semAno) {
            const QString numero = r.value(QLatin1StringView(campo));
            // Nothing to check when the field holds its "none" value or the commitment belongs to
            // an earlier exercise.
            if (numero == nenhuma || deExercicioAnterior(empenho, r)) {
                return;
            }
            refere(QStringLiteral("numeroEmpenho/") + QLatin1StringView(campo),
                   empenho + u'/' + numero, semAno ? liquidacoesSemAno_ : liquidacoes_,
                   empenho + u'/' + (semAno ? semZerosAEsquerda(numero) : numero));
        };
        auto refereCredor = [&] {
            const QString credor = r.value(QStringLiteral("idCredor"));
            if (!credor.isEmpty()) {
                refere(QStringLiteral("idCredor"), credor, credores_, credor);
            }
        };

        // Only Empenho, Credor and Liquidacao define values. A creditor's file can follow the
        // commitments that cite it, because checking waits for the folder's end.
        if (arquivoE(layout, "Empenho.xml")) {
            empenhos_.insert(empenho);
            refereCredor();
        } else if (arquivoE(layout, "Credor.xml")) {
            credores_.insert(r.value(QStringLiteral("idCredor")));
        } else if (arquivoE(layout, "Liquidacao.xml")) {
            const QString numero = r.value(QStringLiteral("numeroLiquidacao"));
            liquidacoes_.insert(empenho + u'/' + numero);
            // The first four characters are dropped, then leading zeros: "201300005" becomes "5",
            // matching the key a financial record builds.
            liquidacoesSemAno_.insert(empenho + u'/' +
                                      semZerosAEsquerda(QStringView(numero).mid(4)));
            refereEmpenho();
            refereCredor();
        } else if (arquivoE(layout, "ComprovanteLiquidacao.xml") ||
                   arquivoE(layout, "Pagamento.xml")) {
            refereEmpenho();
            refereLiquidacao("numeroLiquidacao", kSemLiquidacaoPagamento, false);
        } else if (arquivoE(layout, "PagamentoFinanceiro.xml")) {
            refereEmpenho();
            refereLiquidacao("numeroRegistro", kSemLiquidacaoFinanceiro, true);
        } else if (arquivoE(layout, "BemAtivoImobilizado.xml") && empenho != QLatin1String("0")) {
            refereEmpenho();
        }
    }

    ResultadoConferencia resultado_;
    Definidos empenhos_;
    Definidos liquidacoes_;
    // The financial record's liquidation number has no year: the commitment and the sequence.
    Definidos liquidacoesSemAno_;
    Definidos credores_;
};

}  // namespace

// Folders are read in the given order, each seeing the definitions of those before it.
ResultadoConferencia confereConjunto(const QStringList& pastas) {
    Conferencia conferencia;
    for (const QString& pasta : pastas) {
        conferencia.lePasta(pasta);
    }
    return conferencia.resultado();
}

QString textoResultado(const ResultadoConferencia& resultado) {
    QString texto;
    for (const ProblemaArquivo& p : resultado.problemas) {
        // Each problem becomes one line such as "problema: 2013/Empenho.xml: arquivo sem layout".
        texto += QStringLiteral("problema: %1: %2\n").arg(p.arquivo, p.texto);
    }
    for (const ReferenciaSolta& s : resultado.soltas) {
        texto += QStringLiteral("sem definição: %1: %2 %3\n").arg(s.arquivo, s.campo, s.valor);
    }
    return texto;
}

}  // namespace tceto::teste
