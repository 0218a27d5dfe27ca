/*
 * Tests lePacote and lePacoteBytes, which read an XML data packet (field definitions under
 * METADATA, rows under ROWDATA) into a MemTable, and gravaPacote, which writes one back. The cases
 * cover fixtures in two encodings, numbers in exponent form, encoding detection without a
 * declaration, a write-and-read round trip, merging of RowState rows, and the error text for bad
 * input. Each read error is an ErroPacote whose message starts with the file name and names the
 * cause.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/Pacote.h"

using namespace tceto;

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

QString fixture(const char* nome) {
    // TCETO_TEST_DATA_DIR is joined to "/" as adjacent string literals, so it must be defined as a
    // quoted path.
    return QStringLiteral(TCETO_TEST_DATA_DIR "/") + QString::fromLatin1(nome);
}

QByteArray pacote(const QByteArray& linhas) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
           "<FIELD attrname=\"COD\" fieldtype=\"string\" WIDTH=\"2\"/>"
           "<FIELD attrname=\"N\" fieldtype=\"i4\"/>"
           "<FIELD attrname=\"DIA\" fieldtype=\"date\"/>"
           "<FIELD attrname=\"HORA\" fieldtype=\"dateTime\"/>"
           "<FIELD attrname=\"VCRRA\" fieldtype=\"fixed\" WIDTH=\"15\" DECWIDTH=\"2\"/>"
           "</FIELDS><PARAMS/></METADATA><ROWDATA>\n" +
           linhas + "</ROWDATA></DATAPACKET>\n";
}

}  // namespace

TEST(Pacote, CourtRevenueFixtureLoadsAlikeInBothEncodings) {
    for (const char* nome : {"receitas_win1252.xml", "receitas_utf8.xml"}) {
        SCOPED_TRACE(nome);
        // The list names fields the packet must contain; "codigo" is matched to CODIGO regardless
        // of case.
        MemTable t = lePacote(fixture(nome), {"codigo", "DESCRICAO", "TIPO", "NIVEL"});
        ASSERT_EQ(t.recordCount(), 3);
        EXPECT_EQ(t.field(t.fieldIndex("DESCRICAO")).size, 256);
        EXPECT_EQ(t.field(t.fieldIndex("VALOR")).scale, 2);
        EXPECT_EQ(t.asText("CODIGO"), "1000000000000000");
        EXPECT_EQ(t.asDate("ATUALIZADO"), QDate(2013, 1, 2));
        EXPECT_EQ(t.asText("VALOR"), "1500,5");
        EXPECT_EQ(t.asInt("ORDEM"), 1);
        t.next();
        EXPECT_TRUE(t.asText("DESCRICAO").endsWith("IPTU & TAXAS"));
        EXPECT_TRUE(t.isNull("VALOR"));
        t.next();
        EXPECT_EQ(t.asText("DESCRICAO"), "IPTU - EXERCÍCIO CORRENTE / ARRECADAÇÃO");
        EXPECT_EQ(t.asDecimal("VALOR")->units(), -325);
        // Rows read from a file load without pending changes.
        EXPECT_EQ(t.changeCount(), 0);
    }
}

// r8 values are read into decimals, so exponent text converts exactly, and a comma is accepted as
// the decimal point as in "-2,5e-3".
TEST(Pacote, FloatingValuesInExponentFormReadExactly) {
    const QByteArray bytes =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"R\" fieldtype=\"r8\"/>"
        "<FIELD attrname=\"F\" fieldtype=\"fixed\" WIDTH=\"15\" DECWIDTH=\"2\"/>"
        "</FIELDS></METADATA><ROWDATA>"
        "<ROW R=\"1.5E7\" F=\"1.5E7\"/>"
        "<ROW R=\"-2,5e-3\" F=\"1234.5E-2\"/>"
        "<ROW R=\"1.2345678901234567E-5\" F=\"-1E+2\"/>"
        "<ROW R=\"5.55111512312578E-17\" F=\"0E5\"/>"
        "</ROWDATA></DATAPACKET>";
    MemTable t = lePacoteBytes(bytes, QStringLiteral("LDOMETAS.XML"));
    const char* esperados[][2] = {
        {"15000000", "15000000"},
        {"-0,0025", "12,35"},              // the field's two decimals
        {"0,000012345678901235", "-100"},  // past 18 decimals rounded off
        {"0,000000000000000056", "0"},
    };
    ASSERT_EQ(t.recordCount(), 4);
    t.first();
    for (const auto& e : esperados) {
        EXPECT_EQ(t.asDecimal("R")->toText(), QString::fromLatin1(e[0]));
        EXPECT_EQ(t.asDecimal("F")->toText(), QString::fromLatin1(e[1]));
        t.next();
    }
}

// Without an encoding attribute the bytes are taken as UTF-8 when they form valid UTF-8, else as
// Windows-1252; the missing declaration in the last case is handled the same way.
TEST(Pacote, UndeclaredEncodingIsUtf8WhenValidElseWindows1252) {
    const QByteArray corpo =
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"T\" fieldtype=\"string\" WIDTH=\"20\"/>"
        "</FIELDS></METADATA><ROWDATA><ROW T=\"";
    const QByteArray fim = "\"/></ROWDATA></DATAPACKET>";
    const QByteArray semDeclaracao = "<?xml version=\"1.0\" standalone=\"yes\"?>";
    EXPECT_EQ(lePacoteBytes(semDeclaracao + corpo + "GO\xC3\x81S" + fim, "a").asText("T"), "GOÁS");
    EXPECT_EQ(lePacoteBytes(semDeclaracao + corpo + "GO\xC1S" + fim, "b").asText("T"), "GOÁS");
    EXPECT_EQ(lePacoteBytes(corpo + "S\xC3O" + fim, "c").asText("T"), "SÃO");
}

TEST(Pacote, RoundTripKeepsFieldsValuesAndAwkwardTexts) {
    FieldDef chave = FieldDef::text("ARQUIVO", 100, "Arquivo");
    chave.required = true;
    MemTable t({chave, FieldDef::text("PROBLEMA", 255), FieldDef::integer("N"),
                FieldDef::bigInt("G"), FieldDef::date("DIA"), FieldDef::timestamp("HORA"),
                FieldDef::decimal("VALOR TOTAL", 15, 4), FieldDef::text("MEMO", 0)});
    // Carriage returns, tabs, markup characters, both quote kinds and a character outside Latin-1
    // must survive attribute escaping in both encodings.
    const QString problema = QStringLiteral("Linha 1\rLinha 2\r\n\t<b> & \"aspas\" 'x' ção €");
    t.loadRow({"Empenho.xml", problema, -7, qint64(9000000000), QDate(2013, 12, 31),
               Value(QDate(2013, 2, 28), QTime(13, 5, 9, 120)), "-1234,5678",
               QStringLiteral("controle\x01"
                              "aqui 😀")});
    // Only the first value is given, so the other fields must read back as null.
    t.loadRow({"Vazio.xml"});
    t.setFilter([](const RowView&) { return false; });  // the file holds every record anyway
    t.setFiltered(true);

    QTemporaryDir dir;
    for (const auto cod : {CodificacaoPacote::Utf8, CodificacaoPacote::Win1252}) {
        const QString arquivo = dir.filePath(QStringLiteral("LOG_TCEAL.XML"));
        // Each encoding overwrites the same file before it is read back.
        gravaPacote(t, arquivo, cod);
        MemTable lido = lePacote(arquivo);
        ASSERT_EQ(lido.fieldCount(), t.fieldCount());
        for (int i = 0; i < t.fieldCount(); ++i) {
            EXPECT_EQ(lido.field(i).name, t.field(i).name);
            EXPECT_EQ(lido.field(i).type, t.field(i).type) << i;
            EXPECT_EQ(lido.field(i).size, t.field(i).size) << i;
        }
        EXPECT_TRUE(lido.field(0).required);
        EXPECT_EQ(lido.field(6).scale, 4);
        ASSERT_EQ(lido.recordCount(), 2);
        // Only the first seven fields are compared; in MEMO the control character comes back as a
        // space, and in Windows-1252 the emoji becomes '?'.
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(lido.valueAt(0, i), t.storedRow(0)[static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(lido.asText("PROBLEMA"), problema);
        EXPECT_EQ(lido.asText("HORA"), "28/02/2013 13:05:09");
        // Milliseconds survive the file even though the text form leaves them out.
        EXPECT_EQ(lido.value("HORA").toDateTime()->time().msec(), 120);
        EXPECT_EQ(lido.asText("MEMO"), cod == CodificacaoPacote::Utf8
                                           ? QStringLiteral("controle aqui 😀")
                                           : QStringLiteral("controle aqui ?"));
        lido.next();
        EXPECT_EQ(lido.asText("ARQUIVO"), "Vazio.xml");
        EXPECT_TRUE(lido.isNull("N") && lido.isNull("DIA") && lido.isNull("VALOR TOTAL"));
    }
}

TEST(Pacote, ChangeLogRowsAreMergedIntoTheirRecords) {
    // The expected values show the RowState 8 row merged into the row before it (N becomes 11) and
    // the RowState 2 row dropped, leaving codes 1 and 3.
    const MemTable t = lePacoteBytes(pacote("<ROW RowState=\"1\" COD=\"1\" N=\"10\"/>"
                                            "<ROW RowState=\"8\" N=\"11\"/>"
                                            "<ROW RowState=\"2\" COD=\"2\" N=\"20\"/>"
                                            "<ROW RowState=\"4\" COD=\"3\" N=\"30\"/>"),
                                     "x.xml");
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.valueAt(0, 0).toText(), "1");
    EXPECT_EQ(t.valueAt(0, 1).toText(), "11");
    EXPECT_EQ(t.valueAt(1, 0).toText(), "3");
}

TEST(Pacote, BadInputsGiveAPortugueseErrorNamingFileAndLine) {
    // Bytes that are not text, used to reach the binary-format error.
    const QByteArray binario("\x96\x19\xE0\xBD\x01\x00\x00\x00\x18\x00\x00\x00", 12);
    const struct {
        QByteArray bytes;
        QStringList exigidos;
        const char* trecho;
    } casos[] = {
        {binario, {}, "formato binário"},
        {"", {}, "vazio"},
        {"CODIGO;DESCRICAO\n1;Receita", {}, "não é um pacote de dados"},
        {"<?xml version=\"1.0\"?>\n<DATAPACKET>\n<METADATA>\n<FIELDS>", {}, "termina antes"},
        {"<?xml version=\"1.0\"?>\n<DATAPACKET>\n<ROWDATA><ROW/></ROW></ROWDATA>",
         {},
         "XML malformado (linha 3)"},
        {"<?xml version=\"1.0\"?>\n<OUTRO/>", {}, "falta o elemento DATAPACKET (linha 2)"},
        {"<?xml version=\"1.0\" encoding=\"EBCDIC\"?><DATAPACKET/>", {}, "codificação ebcdic"},
        {"<!DOCTYPE x [<!ENTITY a \"aaaa\">]><DATAPACKET/>", {}, "tipo de documento"},
        {"<DATAPACKET><ROWDATA/><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/>",
         {},
         "fora de METADATA"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/>", {}, "campo sem nome"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\"/><FIELD attrname=\"a\"/>",
         {},
         "aparece duas vezes"},
        {"<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"V\" fieldtype=\"fixed\" "
         "DECWIDTH=\"40\"/>",
         {},
         "casas decimais"},
        {pacote("<ROW COD=\"1\"/>\n<ROW N=\"1x\"/>\n"),
         {},
         "valor inválido para o campo N: '1x' (linha 4)"},
        {pacote("<ROW N=\"3000000000\"/>"), {}, "campo N"},
        {pacote("<ROW DIA=\"20130231\"/>"), {}, "campo DIA"},
        {pacote("<ROW HORA=\"20130228T25:00:00\"/>"), {}, "campo HORA"},
        {pacote("<ROW VCRRA=\"1,2,3\"/>"), {}, "campo VCRRA"},
        {pacote("<ROW VCRRA=\"92233720368547759\"/>"), {}, "campo VCRRA"},  // overflows at 2
        {pacote("<ROW RowState=\"x\"/>"), {}, "RowState"},
        {pacote(""), {"COD", "DESCRICAO"}, "falta o campo DESCRICAO"},
    };
    // Each input must throw; the message starts with the given file name and contains the expected
    // piece, with the line number where the reader knows it.
    for (const auto& c : casos) {
        try {
            lePacoteBytes(c.bytes, QStringLiteral("TCEAL_GRUPO.XML"), c.exigidos);
            ADD_FAILURE() << "accepted: " << c.bytes.toStdString();
        } catch (const ErroPacote& e) {
            EXPECT_TRUE(e.message().startsWith("O arquivo TCEAL_GRUPO.XML não pôde ser lido: "))
                << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.trecho))) << e.what();
        }
    }
}

TEST(Pacote, MissingFileAndUnwritableFolderAreErrors) {
    // Reading a missing path and writing into a missing folder both throw ErroPacote rather than
    // returning.
    EXPECT_THROW(lePacote(QStringLiteral("/nao/existe/LDOMETAS.XML")), ErroPacote);
    const MemTable t({FieldDef::text("A", 1)});
    EXPECT_THROW(gravaPacote(t, QStringLiteral("/nao/existe/RECEITAS_9_TO.XML")), ErroPacote);
}
