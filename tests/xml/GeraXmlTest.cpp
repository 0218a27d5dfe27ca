/*
 * Tests GeraXML, which writes a MemTable as an XML file. Tables are built in memory with adiciona.
 * They are written either into a temporary folder, with the result compared byte for byte against
 * golden files from TCETO_TEST_DATA_DIR, or into a QIODevice. Other tests cover how the record
 * element is derived from the file name, writing order despite an index or filter, and the
 * per-record hook that can stop a file. The remaining tests cover failures on unwritable folders,
 * a full disk and a device that runs out of room, each of which must leave no partial or temporary
 * file, plus the text of the failure message.
 */
#include "xml/GeraXml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "data/MemTable.h"
#include "support/DiscoPequeno.h"

namespace tceto {
namespace {

// Returns the whole file. On failure it records a non-fatal failure and returns an empty array, so
// the caller's comparison fails instead of the test stopping.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << caminho.toStdString();
        return {};
    }
    return f.readAll();
}

QByteArray golden(const char* nome) {
    // The golden folder comes from the compile-time TCETO_TEST_DATA_DIR define.
    return le(QDir(QStringLiteral(TCETO_TEST_DATA_DIR)).filePath(QString::fromLatin1(nome)));
}

// Sets fields by position from index 0. A shorter vector leaves the later fields as append left
// them, which tabelaReceita's third row relies on.
void adiciona(MemTable& t, const std::vector<Value>& valores) {
    t.append();
    for (size_t i = 0; i < valores.size(); ++i) {
        t.setValue(static_cast<int>(i), valores[i]);
    }
    t.post();
}

// Field name suffixes, giving realizadaJaneiro through realizadaDezembro in this order after
// idReceita.
const char* const kMeses[] = {"Janeiro",  "Fevereiro", "Marco",    "Abril",
                              "Maio",     "Junho",     "Julho",    "Agosto",
                              "Setembro", "Outubro",   "Novembro", "Dezembro"};

// Builds 13 fields: idReceita plus the 12 months. Row 1 has every month at "0.00", row 2 differs
// only by December at "0.01", and row 3 sets only its id.
MemTable tabelaReceita() {
    std::vector<FieldDef> campos{FieldDef::text(QStringLiteral("idReceita"), 10)};
    for (const char* m : kMeses) {
        campos.push_back(FieldDef::text(QStringLiteral("realizada") + QLatin1String(m), 16));
    }
    MemTable t(std::move(campos));
    std::vector<Value> zeros{Value("1")};
    // Resizing from 1 to 13 fills the 12 month slots with "0.00".
    zeros.resize(13, Value("0.00"));
    adiciona(t, zeros);
    std::vector<Value> dezembro = zeros;
    dezembro[0] = Value("2");
    // Index 12 is realizadaDezembro, because index 0 is idReceita.
    dezembro[12] = Value("0.01");
    adiciona(t, dezembro);
    std::vector<Value> nulos{Value("3")};
    adiciona(t, nulos);
    return t;
}

struct CasoGolden {
    const char* nome;    // name given to the writer
    const char* golden;  // expected bytes in tests/xml/data
    // A factory, so each run builds its own table and no case shares state with another.
    std::function<MemTable()> tabela;
};

class GeraXmlGolden : public ::testing::TestWithParam<CasoGolden> {};

TEST_P(GeraXmlGolden, WritesTheExactBytes) {
    const CasoGolden& caso = GetParam();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    MemTable t = caso.tabela();
    const ResultadoXml r = GeraXML(pasta.path(), QString::fromLatin1(caso.nome), t);
    ASSERT_TRUE(r.gravado) << r.erro.toStdString();
    EXPECT_EQ(le(pasta.filePath(QString::fromLatin1(caso.nome))), golden(caso.golden));
    // Nothing but the file itself stays behind.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QString::fromLatin1(caso.nome)});
}

// The last argument names each case after its golden file. ".xml" is removed and dots become
// underscores, e.g. "X.XML.xml" gives "X_XML" and "vazio.xml" gives "vazio". The two "Orgao.xml"
// cases therefore still get distinct names.
INSTANTIATE_TEST_SUITE_P(
    Arquivos, GeraXmlGolden,
    ::testing::Values(
        CasoGolden{"Orgao.xml", "vazio.xml",
                   [] { return MemTable({FieldDef::text(QStringLiteral("nome"), 10)}); }},
        CasoGolden{"InfoRemessa.xml", "InfoRemessa.xml",
                   [] {
                       MemTable t({FieldDef::text(QStringLiteral("idUnidadeGestora"), 14),
                                   FieldDef::integer(QStringLiteral("bimestre")),
                                   FieldDef::text(QStringLiteral("exercicio"), 4),
                                   FieldDef::text(QStringLiteral("dataInicio"), 10),
                                   FieldDef::text(QStringLiteral("dataFim"), 10),
                                   FieldDef::text(QStringLiteral("dataGeracao"), 10)});
                       adiciona(t, {Value("01234567000189"), Value("3"), Value("2013"),
                                    Value("2013-05-01"), Value("2013-06-30"), Value("2013-07-15")});
                       return t;
                   }},
        // Only an empty dataContrato disappears; other empty fields stay as empty elements.
        CasoGolden{"Empenho.xml", "Empenho.xml",
                   [] {
                       MemTable t({FieldDef::text(QStringLiteral("numeroEmpenho"), 13),
                                   FieldDef::text(QStringLiteral("dataContrato"), 10),
                                   FieldDef::text(QStringLiteral("historico"), 255)});
                       // Row 1 has an empty dataContrato, row 2 a filled one, and row 3 a null
                       // Value().
                       adiciona(t, {Value("2013030000001"), Value(""), Value("")});
                       adiciona(t, {Value("2013030000002"), Value("2013-03-04"), Value("Ok")});
                       adiciona(t, {Value("2013030000003"), Value(), Value("Sem contrato")});
                       return t;
                   }},
        // Records with no month other than "0.00" (or none at all) are left out.
        CasoGolden{"Receita.xml", "Receita.xml", tabelaReceita},
        CasoGolden{"X.XML.xml", "X.XML.xml",
                   [] {
                       MemTable t({FieldDef::text(QStringLiteral("a"), 1)});
                       adiciona(t, {Value("1")});
                       return t;
                   }},
        // Markup characters escaped, a forbidden control character and a line break blanked,
        // Windows-1252 bytes, the code page's 80-9F marks in their plain form (a blank for the
        // euro sign, quotes for curly quotes, "-" for a dash), "?" for a character outside the
        // code page (one for a surrogate pair), a null integer as an empty element, a date
        // field.
        CasoGolden{
            "Orgao.xml", "Orgao.xml",
            [] {
                MemTable t({FieldDef::text(QStringLiteral("nome"), 100),
                            FieldDef::integer(QStringLiteral("bimestre")),
                            FieldDef::integer(QStringLiteral("exercicio")),
                            FieldDef::date(QStringLiteral("data"))});
                adiciona(t, {Value(QStringLiteral(u"Gestão & <Saúde> € “x” – 漢 😀\u0007|\r\nfim")),
                             Value(3), Value(), Value(QDate(2013, 5, 1))});
                return t;
            }}),
    [](const ::testing::TestParamInfo<CasoGolden>& info) {
        QString nome = QString::fromLatin1(info.param.golden);
        nome.remove(QStringLiteral(".xml"));
        nome.replace(QLatin1Char('.'), QLatin1Char('_'));
        return nome.toStdString();
    });

// The cases show both ".xml" and ".XML" removed wherever they occur, not only at the end.
// "a.xmlb.xml" gives "ab", while the mixed-case ".Xml" is kept.
TEST(GeraXml, RecordElementDropsOnlyExactXmlExtensions) {
    const struct {
        const char* nome;
        const char* elemento;
    } casos[] = {
        {"Orgao.xml", "Orgao"},
        {"ReceitaDespesaExtraOrcamentaria.XML", "ReceitaDespesaExtraOrcamentaria"},
        {"X.XML.xml", "X"},
        {"Dados.Xml", "Dados.Xml"},
        {"a.xmlb.xml", "ab"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(elementoRegistro(QString::fromLatin1(c.nome)), QString::fromLatin1(c.elemento))
            << c.nome;
    }
}

// The index on "a" orders "a" before "b", and the filter keeps only "b". The file must still hold
// both records, "a" first, and the filter must be off afterwards.
TEST(GeraXml, WritesInTheTableOrderPastAnyFilterAndLeavesTheTableUnfiltered) {
    QTemporaryDir pasta;
    MemTable t({FieldDef::text(QStringLiteral("a"), 5)});
    adiciona(t, {Value("b")});
    adiciona(t, {Value("a")});
    t.setIndexFieldNames(QStringLiteral("a"));
    t.setFilter([](const RowView& r) { return r.asText(QStringLiteral("a")) == "b"; });
    t.setFiltered(true);
    ASSERT_TRUE(GeraXML(pasta.path(), QStringLiteral("T.xml"), t).gravado);
    EXPECT_TRUE(le(pasta.filePath(QStringLiteral("T.xml")))
                    .contains("<T>\r\n<a>a</a>\r\n</T>\r\n<T>\r\n<a>b</a>\r\n</T>\r\n"));
    EXPECT_FALSE(t.filtered());

    // Receita leaves out two of its three rows, yet the table keeps all 3 records and stays
    // unfiltered.
    MemTable receita = tabelaReceita();
    ASSERT_TRUE(GeraXML(pasta.path(), QStringLiteral("Receita.xml"), receita).gravado);
    EXPECT_FALSE(receita.filtered());
    EXPECT_EQ(receita.recordCount(), 3);
}

// The hook runs every few records while a large file is written; once it says stop, the file
// ends there and nothing of it is left: an earlier file of that name stays as it was, as after a
// failure, and no temporary file remains.
TEST(GeraXml, TheHookBetweenRecordsRunsAllAlongAndCanStopTheFile) {
    QTemporaryDir pasta;
    MemTable t({FieldDef::text(QStringLiteral("a"), 5)});
    for (int i = 0; i < 1000; ++i) {
        adiciona(t, {Value(QString::number(i))});
    }
    int chamadas = 0;
    // A hook that always returns true lets all 1000 records through.
    const ResultadoXml inteiro = GeraXML(pasta.path(), QStringLiteral("T.xml"), t, [&chamadas] {
        ++chamadas;
        return true;
    });
    EXPECT_TRUE(inteiro.gravado);
    EXPECT_FALSE(inteiro.interrompido);
    // At least 10 calls over 1000 records means at least one call per 100 records on average.
    EXPECT_GE(chamadas, 10);
    const QByteArray completo = le(pasta.filePath(QStringLiteral("T.xml")));
    EXPECT_TRUE(completo.endsWith("<a>999</a>\r\n</T>\r\n</Sicap>\r\n"));

    chamadas = 0;
    const ResultadoXml parado =
        GeraXML(pasta.path(), QStringLiteral("T.xml"), t, [&chamadas] { return ++chamadas < 3; });
    EXPECT_FALSE(parado.gravado);
    EXPECT_TRUE(parado.interrompido);
    EXPECT_TRUE(parado.erro.isEmpty());
    EXPECT_EQ(chamadas, 3);
    // The complete file written above is still there, unchanged.
    EXPECT_EQ(le(pasta.filePath(QStringLiteral("T.xml"))), completo);
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"T.xml"});
}

// A folder the writer cannot create files in. Where permissions do not bind (a root user), a
// path whose parent is a plain file fails the same way.
QString pastaSemEscrita(const QTemporaryDir& base) {
    // Gives the folder owner read and execute rights but no write right.
    const QString pasta = base.filePath(QStringLiteral("somente-leitura"));
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner);
    QFile teste(QDir(pasta).filePath(QStringLiteral("teste")));
    // If the probe cannot be created, permissions bind and the folder itself is returned.
    if (!teste.open(QIODevice::WriteOnly)) {
        return pasta;
    }
    teste.close();
    teste.remove();
    // Otherwise the probe is removed and a plain file is created. Its path is returned, so GeraXML
    // gets a "folder" whose parent entry is a regular file.
    QFile arquivo(base.filePath(QStringLiteral("arquivo")));
    arquivo.open(QIODevice::WriteOnly);
    return arquivo.fileName();
}

TEST(GeraXml, FailuresLeaveNoFileAndReportThePlatformText) {
    QTemporaryDir base;
    MemTable t({FieldDef::text(QStringLiteral("a"), 5)});
    adiciona(t, {Value("x")});

    const QString semEscrita = pastaSemEscrita(base);
    const ResultadoXml r = GeraXML(semEscrita, QStringLiteral("Orgao.xml"), t);
    EXPECT_FALSE(r.gravado);
    EXPECT_FALSE(r.erro.isEmpty());
    // The failed write left nothing at the target path.
    EXPECT_FALSE(QFile::exists(QDir(semEscrita).filePath(QStringLiteral("Orgao.xml"))));

    // A failure after the file was begun (a revenue table without its month fields) leaves an
    // earlier file of that name as it was and no temporary file.
    QDir pasta(base.path());
    pasta.mkdir(QStringLiteral("saida"));
    pasta.cd(QStringLiteral("saida"));
    QFile anterior(pasta.filePath(QStringLiteral("Receita.xml")));
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();
    // The table only has field "a", so writing Receita.xml fails on the first month field it
    // needs.
    const ResultadoXml falha = GeraXML(pasta.path(), QStringLiteral("Receita.xml"), t);
    EXPECT_FALSE(falha.gravado);
    EXPECT_TRUE(falha.erro.contains(QStringLiteral("realizadaJaneiro")))
        << falha.erro.toStdString();
    EXPECT_EQ(le(anterior.fileName()), QByteArray("anterior"));
    // Only the earlier file remains; no temporary file is left.
    EXPECT_EQ(pasta.entryList(QDir::Files | QDir::Hidden), QStringList{"Receita.xml"});
}

// A table whose file takes about `bytes`: more than a page of the disk, less than Qt's buffer.
MemTable tabelaDeTamanho(int bytes) {
    // Counts 60 bytes per row, about 30 "x" characters plus markup. For 10000 the loop runs for 0,
    // 60, …, 9960, which adds 167 rows; for 3000 it adds 50 rows.
    MemTable t({FieldDef::text(QStringLiteral("nome"), 40)});
    for (int escritos = 0; escritos < bytes; escritos += 60) {
        adiciona(t, {Value(QStringLiteral("x").repeated(30))});
    }
    return t;
}

TEST(GeraXml, AFullDiskFailsTheFileAndLeavesNothingOfIt) {
    test::DiscoPequeno disco(200);
    // Skips, with the reason given, where the small disk cannot be mounted.
    if (!disco.montado()) {
        GTEST_SKIP() << disco.motivo().toStdString();
    }
    QDir pasta(disco.caminho());
    ASSERT_TRUE(pasta.mkdir(QStringLiteral("BIM032013")));
    ASSERT_TRUE(pasta.cd(QStringLiteral("BIM032013")));
    MemTable t = tabelaDeTamanho(10000);
    // With 0 bytes free the file cannot start. With 4096 free it starts but cannot reach its
    // roughly 10000 bytes.
    for (const qint64 livres : {qint64{0}, qint64{4096}}) {
        SCOPED_TRACE(livres);
        disco.deixaLivres(livres);
        const ResultadoXml r = GeraXML(pasta.path(), QStringLiteral("Pagamento.xml"), t);
        EXPECT_FALSE(r.gravado);
        EXPECT_FALSE(r.erro.isEmpty());
        EXPECT_TRUE(pasta.entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // Once space is freed, the same table writes in full, showing the earlier failures came from
    // the disk.
    disco.esvazia();
    ASSERT_TRUE(GeraXML(pasta.path(), QStringLiteral("Pagamento.xml"), t).gravado);
    const QByteArray escrito = le(pasta.filePath(QStringLiteral("Pagamento.xml")));
    EXPECT_GT(escrito.size(), 10000);
    EXPECT_TRUE(escrito.endsWith("</Sicap>\r\n"));
}

// Takes `capacidade` bytes, cutting the write that passes it short, then refuses every write.
class DispositivoCheio : public QIODevice {
  public:
    // Opened unbuffered, so each write the writer makes reaches writeData directly.
    explicit DispositivoCheio(qint64 capacidade) : livre_(capacidade) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accepts at most the room left. For example, with 100 left a 150-byte write returns 100, and
    // the next write finds 0 and fails with the error text.
    qint64 writeData(const char*, qint64 n) override {
        if (livre_ == 0) {
            setErrorString(QStringLiteral("Não há espaço livre no dispositivo"));
            return -1;
        }
        const qint64 aceitos = std::min(n, livre_);
        livre_ -= aceitos;
        return aceitos;
    }

  private:
    qint64 livre_;
};

TEST(GeraXml, ADeviceThatRunsOutOfRoomFailsWithItsOwnText) {
    MemTable t = tabelaDeTamanho(3000);
    // The capacities 0, 100 and 2999 are all below the roughly 3000-byte file, while 1 << 20 =
    // 1048576 bytes is ample.
    for (const qint64 capacidade : {qint64{0}, qint64{100}, qint64{2999}}) {
        DispositivoCheio dispositivo(capacidade);
        const ResultadoXml r = GeraXML(dispositivo, QStringLiteral("Orgao.xml"), t);
        EXPECT_FALSE(r.gravado) << capacidade;
        // The reported error is exactly the device's own error string.
        EXPECT_EQ(r.erro, QStringLiteral("Não há espaço livre no dispositivo")) << capacidade;
    }
    DispositivoCheio folgado(1 << 20);
    EXPECT_TRUE(GeraXML(folgado, QStringLiteral("Orgao.xml"), t).gravado);
}

TEST(GeraXml, FailureMessageNamesTheRecordElementAndTheError) {
    const Mensagem m = mensagemFalhaXml(QStringLiteral("Orgao"), QStringLiteral("Acesso negado"));
    // The lines are separated by "\r", with the element name and the error text placed in fixed
    // wording.
    EXPECT_EQ(m.texto,
              QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para Orgao!\rErro: Acesso "
                             "negado\rArquivo será ignorado!"));
    EXPECT_EQ(m.titulo, QStringLiteral("TCE-TO"));
    EXPECT_EQ(m.icone, IconeMensagem::Nenhum);
    EXPECT_EQ(m.botoes, BotoesMensagem::Ok);
}

}  // namespace
}  // namespace tceto
