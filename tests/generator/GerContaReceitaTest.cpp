/*
 * Tests GerContaReceita, which gets its local revenue codes through a loader callback and writes
 * the codes that count as revenue records. It then adds the deduction codes of the court table
 * TCETO_RECEITAS_2013.XML found in a given folder, writes the 9 codes to RECEITAS_9_TO.XML beside
 * it and leaves in the loaded table the codes later files use. A shared environment holds the
 * codes, while each test gets a new temporary folder holding the court table. Other tests check
 * that cancelling keeps an earlier deduction file, and check PossuiContaAnalitica's prefix search
 * on its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Funcoes.h"
#include "data/Pacote.h"
#include "generator/GerTeste.h"
#include "generator/files/GerContaReceita.h"

using namespace tceto;

namespace {

// The revenue codes of the fixture. 1112.02.01 breaks down an analytic court code and is reported
// under it; 1122.90.01 was created under a synthetic court code and is reported as itself;
// 1122.99 has no origin at all; 1325 was already sent; 1721 is not valid; 1999 was neither
// imported nor hung under an imported synthetic code. 9510 (a deduction) and 9999 (extra-
// budgetary) are known to the later files but are no file's records; 9171 is a local 9 code.
const QStringList kDados = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    // CODRE, CODRE_ORIGEM, NOMRE, NIVEL, TIPO, VALIDO, IMPORTADO, ENVIADO_TCE
    "INSERT INTO RECTAB VALUES ('1000.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'RECEITAS CORRENTES', 1, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1112.02.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'IPTU', 5, 'A', 'S', 'S', 'N')",
    "INSERT INTO RECTAB VALUES ('1112.02.01.00.00.00.00.00', '1112.02.00.00.00.00.00.00', "
    "'IPTU - EXERCÍCIO CORRENTE', 6, 'A', 'S', 'N', NULL)",
    "INSERT INTO RECTAB VALUES ('1122.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'TAXAS', 4, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1122.90.01.00.00.00.00.00', '1122.00.00.00.00.00.00.00', "
    "'TAXA DE LICENÇA', 6, 'A', 'S', 'N', NULL)",
    "INSERT INTO RECTAB VALUES ('1122.99.00.00.00.00.00.00', NULL, 'TAXA SEM ORIGEM', 5, 'A', "
    "'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1325.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'JÁ ENVIADA', 4, 'A', 'S', 'S', 'S')",
    "INSERT INTO RECTAB VALUES ('1721.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'INVÁLIDA', 4, 'A', 'N', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1999.00.00.00.00.00.00.00', '1112.02.00.00.00.00.00.00', "
    "'LOCAL SOLTA', 4, 'A', 'S', 'N', NULL)",
    "INSERT INTO RECTAB VALUES ('9000.00.00.00.00.00.00.00', '9000.00.00.00.00.00.00.00', "
    "'DEDUÇÕES', 1, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('9171.00.00.00.00.00.00.00', '9000.00.00.00.00.00.00.00', "
    "'DEDUÇÃO LOCAL', 4, 'A', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('9510.01.00.00.00.00.00.00', '9000.00.00.00.00.00.00.00', "
    "'DEDUÇÃO DO FPM', 5, 'A', 'S', 'N', NULL)",
    "INSERT INTO RECTAB VALUES ('9999.01.00.00.00.00.00.00', '9000.00.00.00.00.00.00.00', "
    "'INSS RETIDO', 5, 'A', 'S', 'N', NULL)",
};

// The court's revenue table: three deduction codes (917...) among others, 9171 also a local code.
const QByteArray kTabelaTribunal =
    "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\r\n"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/>"
    "<FIELD attrname=\"DESCRICAO\" fieldtype=\"string\" WIDTH=\"256\"/>"
    "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "<FIELD attrname=\"NIVEL\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "</FIELDS><PARAMS/></METADATA><ROWDATA>"
    "<ROW CODIGO=\"1000000000000000\" DESCRICAO=\"Receitas Correntes\" TIPO=\"S\" NIVEL=\"01\"/>"
    "<ROW CODIGO=\"9172000000000000\" DESCRICAO=\"Dedu\xE7\xE3o de Transfer\xEAncias\" "
    "TIPO=\"S\" NIVEL=\"4\"/>"
    "<ROW CODIGO=\"9172010200000000\" DESCRICAO=\"Dedu\xE7\xE3o do FPM\" TIPO=\"A\" "
    "NIVEL=\"06\"/>"
    "<ROW CODIGO=\"9171000000000000\" DESCRICAO=\"Dedu\xE7\xE3o do Tribunal\" TIPO=\"S\" "
    "NIVEL=\"04\"/>"
    "</ROWDATA></DATAPACKET>";

// The environment is per suite, but the folder and the loaded table are fields, so each test,
// having its own fixture object, gets fresh ones.
class BancoContaReceita : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kDados);
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    // Writes the court table into this test's folder before the generator reads it.
    void SetUp() override {
        ASSERT_TRUE(tabdef.isValid());
        QFile f(tabdef.filePath(QStringLiteral("TCETO_RECEITAS_2013.XML")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kTabelaTribunal);
    }

    // The generator with the revenue codes loaded into `contas`.
    GerContaReceita gerador() {
        // The loader runs the generator's query, copies every stored row of the result into the
        // member table and returns a reference to it, so the test can inspect what the generator
        // left there afterwards. It captures this, so the returned generator must not outlive the
        // fixture.
        return GerContaReceita(
            [this](const ConsultaGerador& c) -> MemTable& {
                ambiente->fw.dados().consultaGeral(c.sql, c.parametros);
                const MemTable& origem = ambiente->fw.CdsGeral();
                contas.create(origem.fields());
                for (int r = 0; r < origem.storedRowCount(); ++r) {
                    contas.loadRow(origem.storedRow(r));
                }
                return contas;
            },
            tabdef.path() + u'/');
    }

    // Path of the deduction file the generator writes next to the court table.
    QString receitas9() const { return tabdef.filePath(QStringLiteral("RECEITAS_9_TO.XML")); }

    static inline teste::AmbienteGerador* ambiente = nullptr;
    QTemporaryDir tabdef;
    MemTable contas;
};

// Joins each row's values as text with '|', one string per row, so whole tables compare as lines.
QStringList linhasDe(const MemTable& t) {
    QStringList linhas;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList campos;
        for (const Value& v : t.rowValues(r)) {
            campos << v.toText();
        }
        linhas << campos.join(u'|');
    }
    return linhas;
}

// Period 08 for entity 20: every record carries entity 20's CNPJ.
TEST_F(BancoContaReceita, LocalCodesThatCountThenTheCourtsDeductionCodes) {
    teste::AmbienteGerador& a = *ambiente;
    a.fw.iniciaExecucao(1);
    a.periodo("08", "20");
    ASSERT_TRUE(gerador().executa(a.fw));

    // The court's 9171 is the local 9171 already written: one record, the local one.
    const QString c = QStringLiteral("22222222000122|8|2013|");
    // Codes lose their dots and keep 16 digits, as 1112.02.00.00.00.00.00.00 giving
    // 1112020000000000, levels take two digits, 5 becoming 05, and local names lose accents. Left
    // out are 1112.02.01, 1122.99, 1325, 1721, 1999, 9510 and 9999; the court's 9172 codes follow
    // the local ones, and its 9171 adds nothing.
    EXPECT_EQ(a.linhas(a.registros("ContaReceita")),
              a.linhas({
                  // no code at all: the formatter writes a code without digits as "0"
                  c + "0|||00",
                  c + "1000000000000000|RECEITAS CORRENTES|S|01",
                  c + "1112020000000000|IPTU|A|05",
                  c + "1122000000000000|TAXAS|S|04",
                  c + "1122900100000000|TAXA DE LICENCA|A|06",
                  c + "9000000000000000|DEDUCOES|S|01",
                  c + "9171000000000000|DEDUCAO LOCAL|A|04",
                  c + "9172000000000000|Deducao de Transferencias|S|04",
                  c + "9172010200000000|Deducao do FPM|A|06",
              }));
    // The empty-code row is written and is also raised as a blocking problem.
    EXPECT_EQ(a.linhas(a.problemas()),
              a.linhas({"Impeditivo: Código da Receitas  não pode ser vazio!!! / Acesse o Menu "
                        "Parametros, Opção Receitas de Dedução e efetue o relacionamento."}));

    // Exactly the file's 9 codes, formatted as in the file.
    const MemTable nove = lePacote(receitas9());
    // The deduction file holds only the written codes starting with 9, local and court ones alike,
    // with the same formatting.
    EXPECT_EQ(a.linhas(linhasDe(nove)), a.linhas({
                                            "9000000000000000|DEDUCOES|S|01",
                                            "9171000000000000|DEDUCAO LOCAL|A|04",
                                            "9172000000000000|Deducao de Transferencias|S|04",
                                            "9172010200000000|Deducao do FPM|A|06",
                                        }));

    // The later files also know the deduction and extra-budgetary codes, but not those that do
    // not count.
    contas.setIndexFieldNames(QStringLiteral("CODRE"));
    // Ordering by CODRE puts the empty code first. The table keeps dotted codes and raw levels,
    // and holds 9510 and 9999 besides the written local codes, but none of the court's 9172 codes
    // nor the codes left out above.
    QStringList codigos;
    for (contas.first(); !contas.eof(); contas.next()) {
        codigos << contas.asText(QStringLiteral("CODRE")) + u' ' +
                       contas.asText(QStringLiteral("TIPO")) +
                       contas.asText(QStringLiteral("NIVEL"));
    }
    EXPECT_EQ(a.linhas(codigos), a.linhas({
                                     " ",
                                     "1000.00.00.00.00.00.00.00 S1",
                                     "1112.02.00.00.00.00.00.00 A5",
                                     "1122.00.00.00.00.00.00.00 S4",
                                     "1122.90.01.00.00.00.00.00 A6",
                                     "9000.00.00.00.00.00.00.00 S1",
                                     "9171.00.00.00.00.00.00.00 A4",
                                     "9510.01.00.00.00.00.00.00 A5",
                                     "9999.01.00.00.00.00.00.00 A5",
                                 }));
}

// A file of that name already in the folder must survive a cancelled run untouched.
TEST_F(BancoContaReceita, ACancelLeavesTheEarlierDeductionFileInPlace) {
    QFile anterior(receitas9());
    ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
    anterior.write("anterior");
    anterior.close();

    teste::AmbienteGerador& a = *ambiente;
    // depois 1 cancels while no item is done yet; depois 9 cancels once the view shows 8 done.
    for (int depois : {1, 9}) {
        SCOPED_TRACE(depois);
        a.fw.iniciaExecucao(1);
        a.periodo("03", "10");
        a.visao.linhas.clear();
        // The first cancel falls among the local codes, the second among the court's codes.
        a.visao.aoProcessarEventos = [&] {
            if (!a.visao.linhas.empty() && a.visao.linhas[0].feitos == depois - 1) {
                a.contexto.cancelado = true;
            }
        };
        // A cancelled run returns false.
        EXPECT_FALSE(gerador().executa(a.fw));
        // The hook, the view's lines and the flag are reset because the environment is shared with
        // later passes and tests.
        a.visao.aoProcessarEventos = nullptr;
        a.visao.linhas.clear();
        a.contexto.cancelado = false;
        // No revenue file is written after a cancel.
        EXPECT_TRUE(a.arquivo(QStringLiteral("ContaReceitaOrcamentaria.xml")).isEmpty());
        QFile f(receitas9());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("anterior"));
    }
}

// Of the four codes only 1112.04.31 and 1721.01.02.01 are analytic. The answer is true when some
// analytic code begins with the prefix the level picks, as 1112 at level 4, 1112.04. at level 5
// and the first 11 characters at level 6. The level may carry a leading zero, while 0 and 11 give
// false.
TEST(PossuiContaAnalitica, LooksForAnAnalyticCodeUnderTheLevelsPrefix) {
    MemTable contas({FieldDef::text(QStringLiteral("CODRE"), 25),
                     FieldDef::integer(QStringLiteral("NIVEL")),
                     FieldDef::text(QStringLiteral("TIPO"), 1)});
    contas.loadRow({Value("1112.00.00.00.00.00.00.00"), Value(4), Value("S")});
    contas.loadRow({Value("1112.04.00.00.00.00.00.00"), Value(5), Value("S")});
    contas.loadRow({Value("1112.04.31.00.00.00.00.00"), Value(6), Value("A")});
    contas.loadRow({Value("1721.01.02.01.00.00.00.00"), Value(7), Value("A")});

    const struct {
        const char* codigo;
        const char* nivel;
        bool resposta;
    } casos[] = {
        {"1112.04.00.00.00.00.00.00", "05", true},  // prefix 1112.04.
        {"1112.04.00.00.00.00.00.00", "5", true},
        {"1112.08.00.00.00.00.00.00", "05", false},  // 1112.08. holds nothing
        {"1112.08.00.00.00.00.00.00", "4", true},    // 1112 holds 1112.04.31
        {"1000.00.00.00.00.00.00.00", "1", true},
        {"1721.01.02.00.00.00.00.00", "06", true},  // 1721.01.02 (11 characters)
        {"1721.01.03.00.00.00.00.00", "06", false},
        {"1721.01.02.01.00.00.00.99", "10", true},  // 23 characters, up to the last dot
        {"1721.01.02.01.00.00.01.00", "10", false},
        {"2000.00.00.00.00.00.00.00", "1", false},
        {"1112.04.00.00.00.00.00.00", "0", false},
        {"1112.04.00.00.00.00.00.00", "11", false},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(PossuiContaAnalitica(contas, QString::fromLatin1(c.codigo),
                                       QString::fromLatin1(c.nivel)),
                  c.resposta)
            << c.codigo << " " << c.nivel;
    }
    // The table is left as it was found: unfiltered stays unfiltered, and a caller's own filter,
    // which hides the analytic code, neither changes the answer nor is replaced.
    ASSERT_TRUE(PossuiContaAnalitica(contas, u"1112.00.00.00.00.00.00.00", u"4"));
    // The call leaves the table unfiltered with all four records.
    EXPECT_FALSE(contas.filtered());
    EXPECT_EQ(contas.recordCount(), 4);
    // A caller's filter showing only 'S' rows hides both analytic codes, yet the answer for 1112
    // stays true, so the search looks past the filter.
    contas.setFilter([](const RowView& linha) {
        return linha.value(QStringLiteral("TIPO")).toText() == QLatin1String("S");
    });
    contas.setFiltered(true);
    // The cursor is put on the last visible record; after the call the filter, the two visible
    // records and that position are as before.
    contas.last();
    ASSERT_TRUE(PossuiContaAnalitica(contas, u"1112.00.00.00.00.00.00.00", u"4"));
    EXPECT_TRUE(contas.filtered());
    EXPECT_EQ(contas.recordCount(), 2);
    EXPECT_EQ(contas.asText(QStringLiteral("CODRE")), QStringLiteral("1112.04.00.00.00.00.00.00"));

    // A level that is not a number throws ErroConversao.
    EXPECT_THROW(PossuiContaAnalitica(contas, u"1112", u"cinco"), ErroConversao);
}

}  // namespace
