/*
 * Writes two bimesters of XML files into a temporary folder, byte for byte from the layouts, and
 * runs confereConjunto over both folders in order. A valid set must give no problems and no loose
 * references. Each reference case breaks one field of a copy of that set and expects exactly the
 * listed loose references, and each form case damages the bytes of one liquidation file and
 * expects one problem for it. Files are reported by folder and file name, as in
 * BIM012013/Liquidacao.xml.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <vector>

#include "generator/Layouts.h"
#include "tools/ConferenciaConjunto.h"

using namespace tceto;
using namespace tceto::teste;

namespace {

using Campos = std::map<QString, QString>;
// "<folder>/<file>" -> its records; the folders are two bimesters of 2013.
using Conjunto = std::map<QString, std::vector<Campos>>;

// The folders are passed in this order, and the later one's definitions do not count for the
// earlier one's references.
const QString kBim1 = QStringLiteral("BIM012013");
const QString kBim2 = QStringLiteral("BIM022013");

// A small exercise in which every reference resolves: a commitment, its liquidation and
// creditor in the first bimester; its payment, document, financial record and asset in the
// second, next to a payment without liquidation, a financial record without one, an asset
// without commitment and a payment on a commitment of the year before.
Conjunto conjuntoValido() {
    const Campos base{{QStringLiteral("exercicio"), QStringLiteral("2013")}};
    // Adds the exercise year to a record; map insert keeps any key the record already has.
    auto com = [&](Campos c) {
        c.insert(base.begin(), base.end());
        return c;
    };
    const QString emp = QStringLiteral("2013010000001");
    const QString liq = QStringLiteral("2013000000001");
    const QString credor = QStringLiteral("12345678000190");
    // The set must pass as it is, so the zero numbers and the 2012 commitment below have to count
    // as references that need no record in the set.
    return {
        {kBim1 + QStringLiteral("/Credor.xml"), {com({{"idCredor", credor}})}},
        {kBim1 + QStringLiteral("/Empenho.xml"),
         {com({{"numeroEmpenho", emp}, {"idCredor", credor}}),
          // A commitment with no creditor refers to none.
          com({{"numeroEmpenho", QStringLiteral("2013010000002")}})}},
        {kBim1 + QStringLiteral("/Liquidacao.xml"),
         {com({{"numeroEmpenho", emp}, {"numeroLiquidacao", liq}, {"idCredor", credor}})}},
        {kBim2 + QStringLiteral("/Pagamento.xml"),
         {com({{"numeroEmpenho", emp}, {"numeroLiquidacao", liq}}),
          com({{"numeroEmpenho", emp}, {"numeroLiquidacao", QStringLiteral("000000000")}}),
          com({{"numeroEmpenho", QStringLiteral("2012120000007")},
               {"numeroLiquidacao", QStringLiteral("2012000000003")}})}},
        {kBim2 + QStringLiteral("/ComprovanteLiquidacao.xml"),
         {com({{"numeroEmpenho", emp}, {"numeroLiquidacao", liq}})}},
        {kBim2 + QStringLiteral("/PagamentoFinanceiro.xml"),
         {com({{"numeroEmpenho", emp}, {"numeroRegistro", QStringLiteral("0000000000001")}}),
          com({{"numeroEmpenho", emp}, {"numeroRegistro", QStringLiteral("0000000000000")}})}},
        {kBim2 + QStringLiteral("/BemAtivoImobilizado.xml"),
         {com({{"numeroEmpenho", emp}}), com({{"numeroEmpenho", QStringLiteral("0")}})}},
    };
}

// The bytes as the court's writer lays them out, built here from the layout alone; an empty
// contract date is left out of a commitment as the writer does.
QByteArray bytesDe(const QString& arquivo, const std::vector<Campos>& registros) {
    // arquivo is the bare file name, such as Liquidacao.xml, and its record element is that name
    // without .xml, here Liquidacao.
    const Layout* layout = layoutDoArquivo(arquivo);
    const QString elemento = arquivo.chopped(4);
    QString texto =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n");
    for (const Campos& r : registros) {
        texto += u'<' + elemento + QStringLiteral(">\r\n");
        // Every layout field is written in layout order, and a field the record lacks becomes an
        // empty element, as referenciaAno does throughout the valid set.
        for (const CampoLayout& c : layout->campos) {
            const QString nome = QLatin1String(c.rotulo);
            const auto it = r.find(nome);
            const QString valor = it == r.end() ? QString() : it->second;
            if (valor.isEmpty() && arquivo == QLatin1String("Empenho.xml") &&
                nome == QLatin1String("dataContrato")) {
                continue;
            }
            texto += QStringLiteral("<%1>%2</%1>\r\n").arg(nome, valor);
        }
        texto += QStringLiteral("</") + elemento + QStringLiteral(">\r\n");
    }
    texto += QStringLiteral("</Sicap>\r\n");
    // Latin-1 bytes, matching the encoding the declaration names.
    return texto.toLatin1();
}

// Each test gets a fresh temporary root; the bimester folders are created under it as files are
// written.
class ConferenciaConjunto : public ::testing::Test {
  protected:
    void grava(const Conjunto& conjunto) {
        for (const auto& [relativo, registros] : conjunto) {
            // The key's part after the slash is the file name the layout lookup needs.
            gravaBytes(relativo, bytesDe(relativo.section(u'/', 1), registros));
        }
    }
    void gravaBytes(const QString& relativo, const QByteArray& bytes) {
        // mkpath also succeeds when the folder already exists, so several files can share one
        // bimester.
        ASSERT_TRUE(QDir(raiz_.path()).mkpath(relativo.section(u'/', 0, 0)));
        QFile f(raiz_.filePath(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray bytesGravados(const QString& relativo) {
        QFile f(raiz_.filePath(relativo));
        // A file that cannot be opened reads as empty bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ResultadoConferencia confere() {
        return confereConjunto({raiz_.filePath(kBim1), raiz_.filePath(kBim2)});
    }

    QTemporaryDir raiz_;
};

TEST_F(ConferenciaConjunto, ConsistentSetPasses) {
    grava(conjuntoValido());
    const ResultadoConferencia r = confere();
    // On failure the report text is printed to show what was found.
    EXPECT_TRUE(r.problemas.empty() && r.soltas.empty()) << textoResultado(r).toStdString();
}

// One broken copy per rule: each unresolved reference is told with its file, field and value,
// and nothing else is.
struct CasoReferencia {
    const char* nome;
    void (*quebra)(Conjunto&);
    std::vector<ReferenciaSolta> esperadas;
};

void campo(Conjunto& c, const QString& arquivo, size_t registro, const QString& nome,
           const QString& valor) {
    // at() throws for an unknown file or record index, while [] adds the field if the record lacks
    // it.
    c.at(arquivo).at(registro)[nome] = valor;
}

const CasoReferencia kCasosReferencia[] = {
    {"MissingCommitment",
     [](Conjunto& c) {
         campo(c, kBim2 + QStringLiteral("/BemAtivoImobilizado.xml"), 0,
               QStringLiteral("numeroEmpenho"), QStringLiteral("2013010000009"));
     },
     {{QStringLiteral("BIM022013/BemAtivoImobilizado.xml"), QStringLiteral("numeroEmpenho"),
       QStringLiteral("2013010000009")}}},
    {"MissingLiquidation",
     [](Conjunto& c) {
         // A liquidation is found by commitment and liquidation number together, so the field and
         // value are reported as pairs joined by a slash.
         campo(c, kBim2 + QStringLiteral("/ComprovanteLiquidacao.xml"), 0,
               QStringLiteral("numeroLiquidacao"), QStringLiteral("2013000000002"));
     },
     {{QStringLiteral("BIM022013/ComprovanteLiquidacao.xml"),
       QStringLiteral("numeroEmpenho/numeroLiquidacao"),
       QStringLiteral("2013010000001/2013000000002")}}},
    // The financial record names the liquidation by its sequence alone.
    {"MissingLiquidationOfFinancialRecord",
     [](Conjunto& c) {
         campo(c, kBim2 + QStringLiteral("/PagamentoFinanceiro.xml"), 0,
               QStringLiteral("numeroRegistro"), QStringLiteral("0000000000002"));
     },
     {{QStringLiteral("BIM022013/PagamentoFinanceiro.xml"),
       QStringLiteral("numeroEmpenho/numeroRegistro"),
       QStringLiteral("2013010000001/0000000000002")}}},
    {"MissingCreditor",
     [](Conjunto& c) {
         // Only the liquidation's creditor changes; the commitment keeps the one Credor.xml
         // defines.
         campo(c, kBim1 + QStringLiteral("/Liquidacao.xml"), 0, QStringLiteral("idCredor"),
               QStringLiteral("98765432000155"));
     },
     {{QStringLiteral("BIM012013/Liquidacao.xml"), QStringLiteral("idCredor"),
       QStringLiteral("98765432000155")}}},
    // A definition sent in a later bimester does not count for an earlier one.
    {"CreditorOnlyInLaterPeriod",
     [](Conjunto& c) {
         // Moves the creditor file to the second bimester, so the first bimester's commitment and
         // liquidation lose it; the second commitment names no creditor and is listed nowhere.
         c[kBim2 + QStringLiteral("/Credor.xml")] = c.at(kBim1 + QStringLiteral("/Credor.xml"));
         c.erase(kBim1 + QStringLiteral("/Credor.xml"));
     },
     {{QStringLiteral("BIM012013/Empenho.xml"), QStringLiteral("idCredor"),
       QStringLiteral("12345678000190")},
      {QStringLiteral("BIM012013/Liquidacao.xml"), QStringLiteral("idCredor"),
       QStringLiteral("12345678000190")}}},
};

class ReferenciaQuebrada : public ConferenciaConjunto,
                           public ::testing::WithParamInterface<CasoReferencia> {};

TEST_P(ReferenciaQuebrada, IsListedApartWithFileAndValue) {
    Conjunto conjunto = conjuntoValido();
    // Each case breaks its own copy of the valid set before anything is written.
    GetParam().quebra(conjunto);
    grava(conjunto);
    const ResultadoConferencia r = confere();
    // A broken reference is not a form problem.
    EXPECT_TRUE(r.problemas.empty()) << textoResultado(r).toStdString();
    EXPECT_EQ(r.soltas, GetParam().esperadas) << textoResultado(r).toStdString();
}

// Each case's nome becomes the test name, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(Regras, ReferenciaQuebrada, ::testing::ValuesIn(kCasosReferencia),
                         [](const ::testing::TestParamInfo<CasoReferencia>& info) {
                             return std::string(info.param.nome);
                         });

// Faults of one file's form, each made on the first bimester's liquidation file.
struct CasoForma {
    const char* nome;
    QByteArray (*quebra)(QByteArray);
    const char* esperado;
};

const CasoForma kCasosForma[] = {
    {"Utf8Declaration", [](QByteArray b) { return b.replace("ISO-8859-1", "UTF-8"); },
     "a primeira linha não é a declaração ISO-8859-1"},
    {"BareLineFeed", [](QByteArray b) { return b.replace(b.indexOf("\r\n<bimestre>"), 1, ""); },
     "linha 4 não termina em CRLF"},
    {"BareCarriageReturn",
     [](QByteArray b) { return b.replace(b.indexOf("\r\n<bimestre>") + 1, 1, ""); },
     "linha 4 não termina em CRLF"},
    {"LastLineWithoutCrlf", [](QByteArray b) { return b.chopped(2); }, "última linha sem CRLF"},
    {"FieldsOutOfOrder",
     [](QByteArray b) {
         const qsizetype inicio = b.indexOf("<numeroEmpenho>");
         const qsizetype fim = b.indexOf("\r\n", inicio) + 2;
         const QByteArray linha = b.mid(inicio, fim - inicio);
         b.remove(inicio, linha.size());
         return b.insert(b.indexOf("\r\n", inicio) + 2, linha);
     },
     "<numeroLiquidacao> fora do layout no registro 1 (linha 7)"},
    {"FieldMissing",
     [](QByteArray b) { return b.replace("<referenciaAno></referenciaAno>\r\n", ""); },
     "falta <referenciaAno> no registro 1 (linha 17)"},
    {"RecordOfAnotherFile",
     [](QByteArray b) {
         // Both tags are renamed, so the file stays well formed and only the record name is wrong.
         return b.replace("<Liquidacao>", "<Pagamento>").replace("</Liquidacao>", "</Pagamento>");
     },
     "registro <Pagamento> em vez de <Liquidacao> (linha 3)"},
    {"NotWellFormed", [](QByteArray b) { return b.replace("</Sicap>", "</Sicap"); },
     "XML mal formado: "},
};

class FormaQuebrada : public ConferenciaConjunto,
                      public ::testing::WithParamInterface<CasoForma> {};

TEST_P(FormaQuebrada, IsToldWithTheFile) {
    grava(conjuntoValido());
    const QString arquivo = kBim1 + QStringLiteral("/Liquidacao.xml");
    // Only the liquidation file is rewritten; every other file stays valid, so exactly one problem
    // is expected.
    gravaBytes(arquivo, GetParam().quebra(bytesGravados(arquivo)));
    const ResultadoConferencia r = confere();
    // Only the start of the text is pinned: a malformed file is told in the XML reader's words.
    ASSERT_EQ(r.problemas.size(), 1u) << textoResultado(r).toStdString();
    EXPECT_EQ(r.problemas[0].arquivo, arquivo);
    EXPECT_TRUE(r.problemas[0].texto.startsWith(QString::fromUtf8(GetParam().esperado)))
        << textoResultado(r).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Regras, FormaQuebrada, ::testing::ValuesIn(kCasosForma),
                         [](const ::testing::TestParamInfo<CasoForma>& info) {
                             return std::string(info.param.nome);
                         });

TEST_F(ConferenciaConjunto, FileWithoutLayoutIsTold) {
    grava(conjuntoValido());
    // A valid Credor.xml is copied under a name with no layout; the expected list holds only the
    // missing layout, so nothing in the copied records is reported.
    gravaBytes(kBim2 + QStringLiteral("/Outro.xml"),
               bytesGravados(kBim1 + QStringLiteral("/Credor.xml")));
    const ResultadoConferencia r = confere();
    const std::vector<ProblemaArquivo> esperado{
        {QStringLiteral("BIM022013/Outro.xml"), QStringLiteral("arquivo sem layout")}};
    EXPECT_EQ(r.problemas, esperado) << textoResultado(r).toStdString();
}

}  // namespace
