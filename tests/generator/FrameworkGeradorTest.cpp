/*
 * Tests FrameworkGerador, which carries one generator per file from its queries to a written XML
 * file. The framework runs each query through a DadosGeracao source and, when asked, drops rows of
 * other entities. It then lets the generator's hooks fill a layout table, writes the file into
 * contexto.caminho, and reports the close in a view row and any problems in the log table.
 * DadosFalsos answers each SQL text from a map and keeps every query with its bound values, and
 * VisaoGeracaoMemoria keeps the view's rows, bars and messages for the checks. The Framework
 * fixture wires these, a ContextoGeracao and the layout tables into one framework over a temporary
 * folder and starts a run before each test. Tests then either call executaGerador or drive
 * CRIAR_ARQ, SQL, LOG and Fecha_arq themselves, in that order.
 */
#include "generator/FrameworkGerador.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QTemporaryDir>

#include "core/Funcoes.h"
#include "data/Pacote.h"
#include "generator/GerTeste.h"
#include "xml/GeraXml.h"

namespace tceto {
namespace {

// Query results by SQL text; remembers what was asked and with which values.
class DadosFalsos : public DadosGeracao {
  public:
    // The columns and rows handed back for one SQL text.
    struct Resultado {
        std::vector<FieldDef> campos;
        std::vector<std::vector<Value>> linhas;
    };
    // Keyed by the SQL text as the generator writes it, before any narrowing to an entity.
    QMap<QString, Resultado> resultados;
    // Every query in the order asked, with the values bound to it; tests check the count, the
    // first or the last.
    std::vector<std::pair<QString, std::vector<Value>>> consultas;
    MemTable geral;
    MemTable log;

    void consultaGeral(const QString& sql, const std::vector<Value>& parametros) override {
        consultas.emplace_back(sql, parametros);
        // A query narrowed to an entity gets every row of the query inside, as from a database
        // whose comparison is looser than the filter's: the filter must still decide.
        QString chave = sql;
        // Each known key is turned into its entity-narrowed text and compared; the empty value
        // list and entity suffice because only the SQL text is compared here.
        for (auto it = resultados.keyBegin(); it != resultados.keyEnd(); ++it) {
            if (sql == consultaDaEntidade(*it, {}, QString()).sql) {
                chave = *it;
            }
        }
        // QMap::value on a missing key gives a default Resultado, so an unregistered query yields
        // no columns and no rows.
        const Resultado r = resultados.value(chave);
        geral.create(r.campos);
        for (const auto& l : r.linhas) {
            geral.loadRow(l);
        }
    }
    // The framework reads query results through this reference, and the tests read the same member
    // afterwards.
    MemTable& cdsGeral() override { return geral; }
    // The framework writes its problem rows here; problemas() reads them back.
    MemTable& cdsLog() override { return log; }
};

// A file that cannot be opened, such as one removed by a cancel, reads as an empty array.
QByteArray le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The defaulted comparison lets whole vectors of problems be compared in EXPECT_EQ.
struct Problema {
    QString arquivo, tipo, problema, correcao;
    bool operator==(const Problema&) const = default;
};

// Reads columns 0 to 3 of each log row as file, type, problem and correction; a log with no rows
// gives an empty list.
std::vector<Problema> problemas(MemTable& log) {
    std::vector<Problema> p;
    for (int r = 0; r < log.rowCount(); ++r) {
        const auto& v = log.rowValues(r);
        p.push_back({v[0].toText(), v[1].toText(), v[2].toText(), v[3].toText()});
    }
    return p;
}

class Framework : public ::testing::Test {
  protected:
    // The constructor body runs after fw exists, so the path, entity and type set here reach it
    // through the shared contexto before the run starts.
    Framework() : fw(contexto, visao, dados, layouts) {
        contexto.caminho = pasta.path();
        contexto.entidade = QStringLiteral("10");
        contexto.tipoArq = QStringLiteral("03º Bimestre");
        // The count is the run's total on the overall bar; ExampleGenerator expects geralTotal 3
        // and a later test expects 27 after iniciaExecucao(27).
        fw.iniciaExecucao(3);
    }

    // Same day format as the date in a closed file's row.
    QString hoje() const { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }

    QTemporaryDir pasta;
    ContextoGeracao contexto;
    VisaoGeracaoMemoria visao;
    DadosFalsos dados;
    ModuloLayouts layouts;
    // Members are built in declaration order, so every object passed to fw's constructor already
    // exists when it runs.
    FrameworkGerador fw;
};

// ---- the example generator ----

constexpr CampoLayout kCamposTeste[] = {
    {"idUnidadeGestora", "idUnidadeGestora", TipoCampoLayout::Texto, 14},
    {"bimestre", "bimestre", TipoCampoLayout::Inteiro, 0},
    {"nomeCompleto", "nome", TipoCampoLayout::Texto, 5},
};
// Each field gives the table column, the XML tag, the type and the size; nomeCompleto is written
// under the tag <nome>, as the expected file shows.
constexpr Layout kLayoutTeste{"Teste", "Teste.xml", kCamposTeste};

// A creditor-like file: one query per kind of row, every value bound, a check per row.
class GeradorTeste : public GeradorArquivo {
  public:
    const Layout& layout() const override { return kLayoutTeste; }
    // Differs in case from the layout's file name: the view row and the log carry this name, while
    // the file on disk takes the layout's.
    QString nomeLista() const override { return QStringLiteral("Teste.XML"); }
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& c) const override {
        // The third member decides entity narrowing: the first query follows the context's flag
        // and binds the period start, and the second is never narrowed.
        return {{QStringLiteral("SELECT EMPRESA, CGC, NOME FROM A WHERE D >= ?"),
                 {Value(c.periodo.inicio)},
                 c.filtraEntidade},
                {QStringLiteral("SELECT EMPRESA, CGC, NOME FROM B"), {}, false}};
    }
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override {
        // 'I' with size 14 keeps the digits and pads them with zeros on the left:
        // "01.234.567/0001-89" becomes 01234567000189 and "1" becomes 00000000000001.
        registro.setValue(QStringLiteral("idUnidadeGestora"),
                          FormataCampo('I', linha.asText(QStringLiteral("CGC")), 14));
        registro.setValue(QStringLiteral("bimestre"),
                          FormataCampo('I', fw.contexto().periodo.bim, 1));
        // 'S' with size 5 cuts the text and drops accents: "Maria & Cia" becomes Maria and "Zé"
        // becomes Ze.
        registro.setValue(QStringLiteral("nomeCompleto"),
                          FormataCampo('S', linha.asText(QStringLiteral("NOME")), 5));
        // A blank name still writes its record, with an empty <nome>; it only adds an indicative
        // problem.
        if (linha.asText(QStringLiteral("NOME")).trimmed().isEmpty()) {
            fw.LOG(TipoProblema::Indicativo, QStringLiteral("Nome vazio"),
                   QStringLiteral("Informe o nome"));
        }
    }
};

// EMPRESA is the column the entity filter reads.
const std::vector<FieldDef> kColunas{FieldDef::integer(QStringLiteral("EMPRESA")),
                                     FieldDef::text(QStringLiteral("CGC"), 18),
                                     FieldDef::text(QStringLiteral("NOME"), 40)};

TEST_F(Framework, ExampleGeneratorWritesItsFileAndFillsItsRow) {
    // Bimester 03 of 2013, whose start date is bound as 2013-05-01 according to the expectation
    // below.
    contexto.periodo = *periodo(QStringLiteral("03"), 2013);
    // The row of entity 11 is dropped by the filter, so this query leaves two records.
    dados.resultados[QStringLiteral("SELECT EMPRESA, CGC, NOME FROM A WHERE D >= ?")] = {
        kColunas,
        {{Value(10), Value("01.234.567/0001-89"), Value("Maria & Cia")},
         {Value(11), Value("99"), Value("Outra")},
         {Value(10), Value("1"), Value("")}}};
    // This query is never narrowed, so its row of entity 12 stays.
    dados.resultados[QStringLiteral("SELECT EMPRESA, CGC, NOME FROM B")] = {
        kColunas, {{Value(12), Value("2"), Value("Zé")}}};

    GeradorTeste g;
    ASSERT_TRUE(executaGerador(fw, g));

    // One call per ConsultaGerador, in the order the generator lists them.
    ASSERT_EQ(dados.consultas.size(), 2u);
    // The query's own value, then the entity that the database narrows the rows to.
    EXPECT_EQ(dados.consultas[0].second,
              (std::vector<Value>{Value(QDate(2013, 5, 1)), Value(QStringLiteral("10"))}));
    // The bytes as written: an ISO-8859-1 declaration, CRLF line ends, a Sicap root and one
    // element per record, in query order.
    const QByteArray esperado =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Sicap>\r\n"
        "<Teste>\r\n<idUnidadeGestora>01234567000189</idUnidadeGestora>\r\n"
        "<bimestre>3</bimestre>\r\n<nome>Maria</nome>\r\n</Teste>\r\n"
        "<Teste>\r\n<idUnidadeGestora>00000000000001</idUnidadeGestora>\r\n"
        "<bimestre>3</bimestre>\r\n<nome></nome>\r\n</Teste>\r\n"
        "<Teste>\r\n<idUnidadeGestora>00000000000002</idUnidadeGestora>\r\n"
        "<bimestre>3</bimestre>\r\n<nome>Ze</nome>\r\n</Teste>\r\n"
        "</Sicap>\r\n";
    EXPECT_EQ(le(pasta.filePath(QStringLiteral("Teste.xml"))), esperado);

    // One view row per file opened.
    ASSERT_EQ(visao.linhas.size(), 1u);
    const auto& linha = visao.linhas[0];
    EXPECT_EQ(linha.arquivo, QStringLiteral("Teste.XML"));
    EXPECT_EQ(linha.tipo, QStringLiteral("03º Bimestre"));
    EXPECT_EQ(linha.feitos, 1);  // the last query's one row
    EXPECT_EQ(linha.total, 1);
    // Filled only when the file was closed without a cancel.
    ASSERT_TRUE(linha.fechamento);
    // Three records, today's date, the size text of the written bytes, and Indicativo because of
    // the blank-name problem.
    EXPECT_EQ(*linha.fechamento, (FechamentoArquivo{3, hoje(), textoTamanhoKb(esperado.size()),
                                                    EstadoArquivo::Indicativo}));
    EXPECT_EQ(problemas(dados.log),
              (std::vector<Problema>{{"Teste.XML", "Indicativo", "Nome vazio", "Informe o nome"}}));
    // One of the three files the fixture's run announced is done.
    EXPECT_EQ(visao.geralFeitos, 1);
    EXPECT_EQ(visao.geralTotal, 3);
    // The layout table keeps its content after the file is written.
    EXPECT_EQ(layouts.tabela(kLayoutTeste).recordCount(), 3);
}

TEST_F(Framework, CancelStopsTheFileAndNoLaterCloseFillsItsRow) {
    dados.resultados[QStringLiteral("SELECT EMPRESA, CGC, NOME FROM A WHERE D >= ?")] = {
        kColunas,
        {{Value(10), Value("1"), Value("a")},
         {Value(10), Value("2"), Value("b")},
         {Value(10), Value("3"), Value("c")}}};
    // An earlier run's file, listed under its upper-case name, goes as the file is opened.
    QFile anterior(pasta.filePath(QStringLiteral("Teste.xml")));
    // Creates an empty file under the name the layout writes.
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.close();
    // Cancel is pressed while the second record is in hand.
    visao.aoProcessarEventos = [&] {
        if (layouts.tabela(kLayoutTeste).recordCount() == 2) {
            contexto.cancelado = true;
        }
    };
    GeradorTeste g;
    // A cancelled generator reports false.
    EXPECT_FALSE(executaGerador(fw, g));
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Teste.xml"))));
    // No third record is added once the cancel is seen.
    EXPECT_EQ(layouts.tabela(kLayoutTeste).recordCount(), 2);

    // A later generator whose query has no rows still reaches its close.
    MemTable vazia(camposDoLayout(kLayoutTeste));
    // contexto.cancelado is still true, so these calls add no view row, write no file and move no
    // bar, as checked below.
    fw.CRIAR_ARQ(contexto.tipoArq, QStringLiteral("Outro.xml"));
    fw.SQL(QStringLiteral("SELECT EMPRESA FROM C"), false);
    fw.Fecha_arq(contexto.tipoArq, QStringLiteral("Outro.xml"), vazia, 0);

    ASSERT_EQ(visao.linhas.size(), 1u);
    EXPECT_FALSE(visao.linhas[0].fechamento);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("Outro.xml"))));
    EXPECT_EQ(visao.geralFeitos, 0);
}

// A cancel pressed while a large file is being written stops it there: no file, no status, no
// problem logged.
TEST_F(Framework, CancelWhileTheFileIsWrittenLeavesNoFile) {
    // Opens the file's view row before the table is filled.
    fw.CRIAR_ARQ(contexto.tipoArq, QStringLiteral("Teste.xml"));
    MemTable& tabela = layouts.tabela(kLayoutTeste);
    // Resets the table to the layout's columns, so records from earlier tests do not add to these.
    reiniciaTabelaLayout(tabela, kLayoutTeste);
    // Enough records for the writer to hand control to the view while writing.
    for (int i = 0; i < 1000; ++i) {
        tabela.append();
        tabela.setValue(QStringLiteral("nomeCompleto"), Value(QStringLiteral("x")));
        tabela.post();
    }
    // Cancels at the first point the view gets control.
    visao.aoProcessarEventos = [&] { contexto.cancelado = true; };
    fw.Fecha_arq(contexto.tipoArq, QStringLiteral("Teste.xml"), tabela, tabela.recordCount());

    EXPECT_TRUE(contexto.cancelado);
    // Hidden files are listed too, so any partly written file would also fail the check.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_EQ(visao.linhas.size(), 1u);
    EXPECT_FALSE(visao.linhas[0].fechamento);
    EXPECT_TRUE(visao.mensagens.empty());
    EXPECT_EQ(dados.log.recordCount(), 0);
}

// ---- the hooks of the files that need more than one record per row ----

// Sums the rows of one CNPJ into one record, leaves out (and tells of) the rows without a name,
// orders its table at the end, and notes each step it is called at.
class GeradorSoma : public GeradorArquivo {
  public:
    // The hooks in the order they ran, with their arguments.
    QStringList passos;
    // Lets a test act, for example by cancelling, at a named step; the default does nothing.
    std::function<void(const QString&)> aoPasso = [](const QString&) {};

    const Layout& layout() const override { return kLayoutTeste; }
    void inicia(FrameworkGerador& /*fw*/) override {
        // Cleared at each start, so positions from an earlier run of the same object never point
        // into a new table.
        posicoes_.clear();
        passo(QStringLiteral("inicia"));
    }
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& /*c*/) const override {
        return {{QStringLiteral("SELECT EMPRESA, CGC, NOME FROM A"), {}, false},
                {QStringLiteral("SELECT EMPRESA, CGC, NOME FROM B"), {}, false}};
    }
    MemTable& abre(size_t indice, const ConsultaGerador& consulta, FrameworkGerador& fw) override {
        passo(QStringLiteral("abre %1").arg(indice));
        // Only the step is noted; opening stays with the base behaviour.
        return GeradorArquivo::abre(indice, consulta, fw);
    }
    // A false return leaves the row out of the file, while the row still counts on the bar.
    bool registra(const MemTable& linha, FrameworkGerador& fw) override {
        if (!linha.asText(QStringLiteral("NOME")).isEmpty()) {
            return true;
        }
        fw.LOG(TipoProblema::Indicativo,
               QStringLiteral("Sem nome: ") + linha.asText(QStringLiteral("CGC")),
               QStringLiteral("Informe o nome"));
        return false;
    }
    // The first row of a CGC becomes a new record, and later rows of that CGC append their NOME to
    // it. For example, A's rows (2,a), (1,b), (2,c) and B's (1,d) give "ac" for 2 and "bd" for 1.
    void escreve(const MemTable& linha, MemTable& tabela, FrameworkGerador& fw) override {
        const QString cgc = linha.asText(QStringLiteral("CGC"));
        const auto achado = posicoes_.constFind(cgc);
        if (achado == posicoes_.cend()) {
            // The base writes the record, calling preenche; steps show preenche only for a CGC's
            // first row.
            GeradorArquivo::escreve(linha, tabela, fw);
            // Taken as the last record, which holds while the table stays in insertion order; it
            // is sorted only in conclui, after every row is written.
            posicoes_.insert(cgc, tabela.recordCount() - 1);
            return;
        }
        // Puts the earlier record back in edit mode so its name can be extended and posted again.
        tabela.moveTo(*achado);
        tabela.edit();
        tabela.setValue(QStringLiteral("nomeCompleto"),
                        Value(tabela.asText(QStringLiteral("nomeCompleto")) +
                              linha.asText(QStringLiteral("NOME"))));
        tabela.post();
    }
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& /*fw*/) override {
        const QString cgc = linha.asText(QStringLiteral("CGC"));
        passo(QStringLiteral("preenche ") + cgc);
        registro.setValue(QStringLiteral("idUnidadeGestora"), FormataCampo('I', cgc, 14));
        registro.setValue(QStringLiteral("nomeCompleto"), linha.value(QStringLiteral("NOME")));
    }
    void conclui(MemTable& tabela, FrameworkGerador& /*fw*/) override {
        passo(QStringLiteral("conclui"));
        // Orders the table by the padded CGC, so "1" reads first and "2" second.
        tabela.setIndexFieldNames(QStringLiteral("idUnidadeGestora"));
    }

  private:
    void passo(const QString& p) {
        passos << p;
        aoPasso(p);
    }
    // CGC text to the position of its record in the layout table.
    QHash<QString, int> posicoes_;
};

TEST_F(Framework, GeneratorHooksRunInOrderAndACancelSkipsWhatIsLeft) {
    dados.resultados[QStringLiteral("SELECT EMPRESA, CGC, NOME FROM A")] = {
        kColunas,
        {{Value(10), Value("2"), Value("a")},
         {Value(10), Value("1"), Value("b")},
         {Value(10), Value("2"), Value("c")}}};
    dados.resultados[QStringLiteral("SELECT EMPRESA, CGC, NOME FROM B")] = {
        kColunas, {{Value(12), Value("1"), Value("d")}, {Value(12), Value("4"), Value("")}}};
    // No preenche for A's third row or B's "1", which merge into earlier records, and none for B's
    // "4", which registra leaves out.
    const QStringList todos = {QStringLiteral("inicia"),     QStringLiteral("abre 0"),
                               QStringLiteral("preenche 2"), QStringLiteral("preenche 1"),
                               QStringLiteral("abre 1"),     QStringLiteral("conclui")};
    const struct {
        const char* caso;
        const char* cancelaEm;  // the step a cancel is pressed at; none when empty
        bool concluido;
        // A prefix length: the first N steps ran and no others.
        qsizetype passos;  // how many of `todos` ran
        size_t consultas;
        std::vector<Problema> log;
    } casos[] = {
        {"no cancel",
         "",
         true,
         6,
         2,
         {{"Teste.xml", "Indicativo", "Sem nome: 4", "Informe o nome"}}},
        // Nothing is asked of the database once the preparation was cancelled.
        {"cancel while preparing", "inicia", false, 1, 0, {}},
        // The row in hand is the last: the later rows and the end are not reached.
        {"cancel on a row", "preenche 1", false, 4, 1, {}},
    };
    // Each case starts clean: a new run of one file empties the log, and the file, cancel flag,
    // view rows and recorded queries are cleared by hand.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        QFile::remove(pasta.filePath(QStringLiteral("Teste.xml")));
        contexto.cancelado = false;
        fw.iniciaExecucao(1);
        visao.linhas.clear();
        dados.consultas.clear();
        GeradorSoma g;
        g.aoPasso = [&](const QString& p) {
            // An empty cancelaEm equals no step name, so the first case never cancels.
            if (p == QLatin1String(caso.cancelaEm)) {
                contexto.cancelado = true;
            }
        };

        EXPECT_EQ(executaGerador(fw, g), caso.concluido);
        // The case "cancel on a row" stops after inicia, abre 0, preenche 2 and preenche 1: four
        // steps, one query.
        EXPECT_EQ(g.passos, todos.mid(0, caso.passos));
        EXPECT_EQ(dados.consultas.size(), caso.consultas);
        EXPECT_EQ(problemas(dados.log), caso.log);
        EXPECT_EQ(QFile::exists(pasta.filePath(QStringLiteral("Teste.xml"))), caso.concluido);
        ASSERT_EQ(visao.linhas.size(), 1u);
        EXPECT_EQ(visao.linhas[0].fechamento.has_value(), caso.concluido);
        if (caso.concluido) {
            // One record per CNPJ, its rows summed in their order, ordered at the end; the row
            // left out still counted on the bar.
            MemTable& tabela = layouts.tabela(kLayoutTeste);
            // Two CGCs, 1 and 2, so two records.
            ASSERT_EQ(tabela.recordCount(), 2);
            tabela.first();
            EXPECT_EQ(tabela.asText(QStringLiteral("idUnidadeGestora")),
                      QStringLiteral("00000000000001"));
            EXPECT_EQ(tabela.asText(QStringLiteral("nomeCompleto")), QStringLiteral("bd"));
            tabela.next();
            EXPECT_EQ(tabela.asText(QStringLiteral("nomeCompleto")), QStringLiteral("ac"));
            EXPECT_EQ(visao.linhas[0].fechamento->registros, 2);
            EXPECT_EQ(visao.linhas[0].feitos, 2);
            EXPECT_EQ(visao.linhas[0].total, 2);
        }
    }
}

// ---- entity filter ----

TEST_F(Framework, EntityFilterKeepsOnlyTheChosenEntityWhenAskedAndNotZero) {
    // Row positions 0 to 3 stand for EMPRESA "10", "11", "010" and null; an integer column keeps
    // "010" as 10, a text column only the exact "10".
    const struct {
        const char* caso;
        const char* entidade;
        bool filtrar;
        FieldType tipoEmpresa;
        std::vector<int> linhas;  // positions of the rows left in view
    } casos[] = {
        {"entity 10", "10", true, FieldType::Integer, {0, 2}},
        {"entity 0", "0", true, FieldType::Integer, {0, 1, 2, 3}},
        {"empty entity", "", true, FieldType::Integer, {0, 1, 2, 3}},
        {"flag off (the consolidated remittance)", "10", false, FieldType::Integer, {0, 1, 2, 3}},
        {"text column compared as text", "10", true, FieldType::Text, {0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString sql = QStringLiteral("SELECT EMPRESA, NOME FROM T");
        // The EMPRESA column's type changes per case, so the same texts are compared as numbers or
        // as text.
        FieldDef empresa{QStringLiteral("EMPRESA"), {}, c.tipoEmpresa, 5, 0, false};
        std::vector<std::vector<Value>> linhas = {{Value("10"), Value("a")},
                                                  {Value("11"), Value("b")},
                                                  {Value("010"), Value("c")},
                                                  {Value(), Value("d")}};
        // The fake hands even a narrowed query all four rows, so the rows checked below are the
        // framework filter's own choice.
        dados.resultados[sql] = {{empresa, FieldDef::text(QStringLiteral("NOME"), 5)}, linhas};
        contexto.entidade = QString::fromLatin1(c.entidade);
        // Each case opens a view row, which the bar check at the end reads.
        fw.CRIAR_ARQ(contexto.tipoArq, QStringLiteral("T.xml"));
        fw.SQL(sql, c.filtrar);

        MemTable& cds = fw.CdsGeral();
        std::vector<int> vistas;
        for (cds.first(); !cds.eof(); cds.next()) {
            // Turns NOME's letter into the row's position: 'a' is 0, 'c' is 2.
            vistas.push_back(cds.asText(QStringLiteral("NOME")).front().unicode() - u'a');
        }
        EXPECT_EQ(vistas, c.linhas);
        // Where the filter applies, the database is asked for the entity's rows only, the
        // entity's text bound after the query's own values.
        const bool narrowed = c.filtrar && QString::fromLatin1(c.entidade).toInt() != 0;
        EXPECT_EQ(dados.consultas.back().first,
                  narrowed ? consultaDaEntidade(sql, {}, QString()).sql : sql);
        EXPECT_EQ(dados.consultas.back().second,
                  narrowed ? std::vector<Value>{Value(QString::fromLatin1(c.entidade))}
                           : std::vector<Value>{});
        EXPECT_TRUE(visao.linhas.back().barraVisivel);
    }
}

// The entity's rows as a real database delivers them to the filter: the condition in SQL must
// keep every row the filter keeps, whatever the column's type, and the query's own order.
TEST(FrameworkBanco, EntityConditionInTheDatabaseKeepsTheFiltersRowsInTheQuerysOrder) {
    teste::AmbienteGerador ambiente(false);
    // The period and entity strings are passed through to teste::AmbienteGerador as they stand.
    ambiente.periodo("03", "10");
    const struct {
        const char* caso;
        const char* tipo;
        const char* entidade;
        const char* nomes;  // the rows left in view, in order
    } casos[] = {
        {"integer column", "INTEGER", "10", "eca"},
        {"numeric column", "NUMERIC(15,2)", "10", "eca"},
        {"varchar column, compared as text", "VARCHAR(5)", "10", "ca"},
        {"varchar column, leading zero typed", "VARCHAR(5)", "010", "e"},
    };
    // ORDER BY 2 DESC reads the names e, d, c, b, a, so an integer column keeping "10", "10" and
    // "010" gives "eca".
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString linha = QStringLiteral(
            "SELECT CAST(%1 AS %2) AS EMPRESA, '%3' AS NOME "
            "FROM RDB$DATABASE");
        const QString tipo = QString::fromLatin1(c.tipo);
        QStringList partes;
        for (const auto& [empresa, nome] : {std::pair{"'10'", "a"},
                                            {"'11'", "b"},
                                            {"'10'", "c"},
                                            {"NULL", "d"},
                                            {"'010'", "e"}}) {
            // Each row is one SELECT of a single row from RDB$DATABASE, with EMPRESA cast to the
            // case's type.
            partes << linha.arg(QString::fromLatin1(empresa), tipo, QString::fromLatin1(nome));
        }
        ambiente.contexto.entidade = QString::fromLatin1(c.entidade);
        // The filter flag is on, so the query reaches the database narrowed to the context's
        // entity.
        ambiente.fw.SQL(
            partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 2 DESC"), true);
        MemTable& cds = ambiente.fw.CdsGeral();
        QString nomes;
        for (cds.first(); !cds.eof(); cds.next()) {
            nomes += cds.asText(QStringLiteral("NOME"));
        }
        EXPECT_EQ(nomes, QString::fromLatin1(c.nomes));
    }
}

TEST_F(Framework, EntityFilterErrors) {
    const QString sql = QStringLiteral("SELECT NOME FROM T");
    dados.resultados[sql] = {{FieldDef::text(QStringLiteral("NOME"), 5)}, {}};
    // The fixture's entity is "10", so the filter runs and finds no EMPRESA column.
    EXPECT_THROW(fw.SQL(sql, true), MemTableError);  // no EMPRESA column to filter on
    contexto.entidade = QStringLiteral("x");
    // An entity that does not convert to a number is refused.
    EXPECT_THROW(fw.SQL(sql, true), ErroConversao);
    contexto.entidade.clear();
    // An empty entity is accepted and stored as "0", which keeps every row.
    fw.SQL(sql, true);
    EXPECT_EQ(contexto.entidade, QStringLiteral("0"));
}

// ---- closing a file ----

TEST_F(Framework, StatusOfAClosedFile) {
    using T = TipoProblema;
    // Taken together, the cases show the file's state following the last problem logged, while the
    // run's general type stays Impeditivo once an impeditive problem was logged, whichever came
    // last.
    const struct {
        const char* caso;
        int registros;
        std::vector<T> problemas;
        EstadoArquivo estado;
        std::optional<T> tipoGeral;
    } casos[] = {
        {"no problem", 2, {}, EstadoArquivo::Sucesso, std::nullopt},
        {"indicative", 2, {T::Indicativo}, EstadoArquivo::Indicativo, T::Indicativo},
        {"the last problem decides",
         2,
         {T::Impeditivo, T::Indicativo},
         EstadoArquivo::Indicativo,
         T::Impeditivo},
        {"impeditive last",
         2,
         {T::Indicativo, T::Impeditivo},
         EstadoArquivo::Impeditivo,
         T::Impeditivo},
        {"no records wins over problems",
         0,
         {T::Impeditivo},
         EstadoArquivo::SemRegistros,
         T::Impeditivo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new run per case, so the log and the general error flags from the previous case are
        // cleared.
        fw.iniciaExecucao(1);
        MemTable t({FieldDef::text(QStringLiteral("a"), 3)});
        for (int i = 0; i < c.registros; ++i) {
            t.append();
            t.setValue(0, Value("x"));
            t.post();
        }
        fw.CRIAR_ARQ(contexto.tipoArq, QStringLiteral("S.xml"));
        for (T p : c.problemas) {
            fw.LOG(p, QStringLiteral("p"), QStringLiteral("c"));
        }
        // The count given here decides SemRegistros: zero records wins over any problem.
        fw.Fecha_arq(contexto.tipoArq, QStringLiteral("S.xml"), t, c.registros);
        ASSERT_TRUE(visao.linhas.back().fechamento);
        EXPECT_EQ(visao.linhas.back().fechamento->estado, c.estado);
        EXPECT_EQ(fw.ErroTipoGeral(), c.tipoGeral);
        EXPECT_EQ(fw.ErroGeral(), !c.problemas.empty());
        // Erro() is false after each close, even where problems were logged.
        EXPECT_FALSE(fw.Erro());
        EXPECT_EQ(problemas(dados.log).size(), c.problemas.size());
    }
}

TEST(FrameworkTexts, SizeInKilobytesWithADecimalComma) {
    const struct {
        qint64 bytes;
        const char* texto;
    } casos[] = {
        {0, "0,000 Kb"},    {1, "0,001 Kb"},    {64, "0,063 Kb"},
        {2048, "2,000 Kb"}, {1535, "1,499 Kb"}, {1024 * 1234 + 512, "1234,500 Kb"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(textoTamanhoKb(c.bytes), QString::fromLatin1(c.texto)) << c.bytes;
    }
    EXPECT_EQ(textoEstado(EstadoArquivo::SemRegistros), QStringLiteral("Arquivo sem Registros"));
    EXPECT_EQ(textoEstado(EstadoArquivo::Impeditivo),
              QStringLiteral("Arquivo com Erros Impeditivos"));
}

// A folder the writer cannot create files in; where permissions do not bind (a root user), a
// path whose parent is a plain file fails the same way.
QString pastaSemEscrita(const QTemporaryDir& base) {
    // Owner may read and enter but not write.
    const QString pasta = base.filePath(QStringLiteral("somente-leitura"));
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner);
    QFile teste(QDir(pasta).filePath(QStringLiteral("teste")));
    // If creating a file fails, the permissions bind and the folder itself is returned.
    if (!teste.open(QIODevice::WriteOnly)) {
        return pasta;
    }
    teste.close();
    // Writing succeeded, so permissions do not bind; the probe file goes and a plain file is used
    // as the parent instead.
    teste.remove();
    QFile arquivo(base.filePath(QStringLiteral("arquivo")));
    // Opening for write creates the plain file whose path is returned.
    arquivo.open(QIODevice::WriteOnly);
    return arquivo.fileName();
}

TEST_F(Framework, UnwritableFolderShowsTheMessageLogsTheProblemAndTheRunGoesOn) {
    const QString destino = pastaSemEscrita(pasta);
    contexto.caminho = destino;
    MemTable t({FieldDef::text(QStringLiteral("a"), 3)});
    // Two files with no records, so only the failed write can set their state.
    for (const char* nome : {"Orgao.xml", "Funcao.xml"}) {
        fw.CRIAR_ARQ(contexto.tipoArq, QString::fromLatin1(nome));
        fw.Fecha_arq(contexto.tipoArq, QString::fromLatin1(nome), t, 0);
    }

    ASSERT_EQ(visao.mensagens.size(), 2u);
    // The message names the file without its extension.
    EXPECT_TRUE(visao.mensagens[0].texto.startsWith(
        QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para Orgao!\rErro: ")));
    const auto log = problemas(dados.log);
    // One Impeditivo problem per failed file, under that file's name.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].arquivo, QStringLiteral("Funcao.xml"));
    EXPECT_EQ(log[1].tipo, QStringLiteral("Impeditivo"));
    EXPECT_TRUE(
        log[1].problema.startsWith(QStringLiteral("Falha ao gravar o arquivo Funcao.xml: ")))
        << log[1].problema.toStdString();
    EXPECT_EQ(log[1].correcao,
              QStringLiteral("Verifique a pasta de destino e gere os arquivos novamente."));
    // Even without records the row must not pass for a file that could be sent, and a file never
    // written has no size.
    for (const auto& linha : visao.linhas) {
        ASSERT_TRUE(linha.fechamento);
        // Impeditivo rather than SemRegistros, unlike a zero-record file that was written.
        EXPECT_EQ(linha.fechamento->estado, EstadoArquivo::Impeditivo);
        EXPECT_EQ(linha.fechamento->tamanho, QString());
    }
    EXPECT_EQ(fw.ErroTipoGeral(), TipoProblema::Impeditivo);
    // Both failed files still count as done on the overall bar.
    EXPECT_EQ(visao.geralFeitos, 2);
    EXPECT_FALSE(QFile::exists(QDir(destino).filePath(QStringLiteral("Orgao.xml"))));

    // The next file of the run, in a folder that works, is written as usual.
    contexto.caminho = pasta.path();
    fw.CRIAR_ARQ(contexto.tipoArq, QStringLiteral("Programa.xml"));
    fw.Fecha_arq(contexto.tipoArq, QStringLiteral("Programa.xml"), t, 0);
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("Programa.xml"))));
    // Written with no records, so its state is SemRegistros.
    EXPECT_EQ(visao.linhas.back().fechamento->estado, EstadoArquivo::SemRegistros);
}

TEST_F(Framework, DesignKeepsAPacketCopyOfTheLayoutTable) {
    contexto.design = true;
    // A folder that does not yet exist; the expectations below require the close to create it.
    contexto.pastaDepuracao = pasta.filePath(QStringLiteral("Temp/TO"));
    MemTable t(
        {FieldDef::text(QStringLiteral("nome"), 10), FieldDef::integer(QStringLiteral("n"))});
    t.append();
    // A non-ASCII value, so the packet must keep accented text unchanged.
    t.setValue(0, Value("Gestão"));
    t.setValue(1, Value(7));
    t.post();
    fw.CRIAR_ARQ(contexto.tipoArq, QStringLiteral("Orgao.xml"));
    fw.Fecha_arq(contexto.tipoArq, QStringLiteral("Orgao.xml"), t, 1);

    // The copy is read from pastaDepuracao under the file's own name, besides the XML written to
    // contexto.caminho.
    MemTable copia = lePacote(QDir(contexto.pastaDepuracao).filePath(QStringLiteral("Orgao.xml")));
    ASSERT_EQ(copia.recordCount(), 1);
    EXPECT_EQ(copia.rowValues(0), t.rowValues(0));
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("Orgao.xml"))));
}

TEST_F(Framework, ProblemLogIsCreatedOnFirstUseAndEmptiedByTheNextRun) {
    // No columns before the first problem is logged.
    EXPECT_EQ(dados.log.fieldCount(), 0);
    fw.CRIAR_ARQ(contexto.tipoArq, QStringLiteral("BalanceteVerificacao.XML"));
    fw.LOG(TipoProblema::Impeditivo, QStringLiteral("P"), QStringLiteral("C"));
    // The file name comes from the CRIAR_ARQ call, and the type is written as the enum's name.
    EXPECT_EQ(problemas(dados.log),
              (std::vector<Problema>{{"BalanceteVerificacao.XML", "Impeditivo", "P", "C"}}));
    // A new run empties the rows, clears the general error and sets the overall total.
    fw.iniciaExecucao(27);
    EXPECT_EQ(dados.log.recordCount(), 0);
    EXPECT_FALSE(fw.ErroGeral());
    EXPECT_EQ(visao.geralTotal, 27);
}

TEST(FrameworkLayouts, TablesCarryTheLayoutsNamesLabelsAndTypes) {
    ModuloLayouts layouts;
    MemTable& loa = layouts.tabela("LoaReceita");
    // The column name and the label differ; the label carries the layout's name as the checks
    // show.
    const int i = loa.fieldIndex(QStringLiteral("ididUnidadeOrcamentaria"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(loa.field(i).displayLabel(), QStringLiteral("idUnidadeOrcamentaria"));
    EXPECT_EQ(loa.field(i).size, 4);
    MemTable& orgao = layouts.tabela("Orgao");
    EXPECT_EQ(orgao.field(orgao.fieldIndex(QStringLiteral("bimestre"))).type, FieldType::Integer);
    // Repeated calls return the same table object, so content added to it is kept between calls.
    EXPECT_EQ(&layouts.tabela("Orgao"), &orgao);
    // A name with no layout throws.
    EXPECT_THROW(layouts.tabela("Nenhum"), std::invalid_argument);
}

// A file of 200 000 records must not also keep 200 000 pending changes.
TEST(FrameworkLayouts, LayoutTablesKeepNoChangeLog) {
    ModuloLayouts layouts;
    MemTable& orgao = layouts.tabela("Orgao");
    MemTable reaproveitada;
    // A table built outside the module gets the same setting when reset from the layout.
    reiniciaTabelaLayout(reaproveitada, *layoutDoDataset("Orgao"));
    for (MemTable* t : {&orgao, &reaproveitada}) {
        t->append();
        t->setValue(QStringLiteral("nome"), QStringLiteral("X"));
        t->post();
        EXPECT_EQ(t->recordCount(), 1);
        // The record is posted and kept, yet no pending change is recorded.
        EXPECT_EQ(t->changeCount(), 0);
    }
}

}  // namespace
}  // namespace tceto
