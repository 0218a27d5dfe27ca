/*
 * Tests the fiscal-goals generator against one database environment that the whole suite shares,
 * built once with entity 10 and year 2013 and freed after the last test. Each test gets its own
 * temporary directory, may write an LDOMETAS.XML data packet into it, and runs the generator with
 * that directory as its source. The checks then look at the records written, the problems reported
 * and the output file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/Pacote.h"
#include "generator/GerTeste.h"
#include "generator/GerTesteDm.h"
#include "generator/Registro.h"
#include "generator/files/GerMetasFiscais.h"

using namespace tceto;

namespace {

// Wraps the given FIELD and ROW fragments in a complete data-packet document.
QByteArray pacoteMetas(const QByteArray& campos, const QByteArray& linhas) {
    return "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\r\n"
           "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>" +
           campos + "</FIELDS><PARAMS/></METADATA><ROWDATA>" + linhas + "</ROWDATA></DATAPACKET>";
}

const QByteArray kCampos =
    "<FIELD attrname=\"COD\" fieldtype=\"string\" WIDTH=\"2\"/>"
    "<FIELD attrname=\"VCRRA\" fieldtype=\"fixed\" WIDTH=\"15\" DECWIDTH=\"2\"/>";

class MetasFiscais : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa({
            "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
            "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', "
            "'01.234.567/0001-95')",
        });
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    // Each test starts a fresh run and resets the period to entity 10, since the environment is
    // shared across tests.
    void SetUp() override {
        ambiente->fw.iniciaExecucao(1);
        ambiente->periodo("00", "10");
    }

    // The file is closed and flushed when the QFile leaves scope, before the generator reads it.
    void gravaMetas(const QByteArray& conteudo) {
        QFile f(dados.filePath(QStringLiteral("LDOMETAS.XML")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    // The source directory is handed over with a trailing slash so the generator can append the
    // file name.
    bool gera() {
        return GerMetasFiscais([this] { return dados.path() + u'/'; }).executa(ambiente->fw);
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
    QTemporaryDir dados;
};

// In "some goals", COD picks the value's position among the eight: 1 gives 12.50, 2 gives
// 31980000.00 and 5 gives -152300.50. COD 9 has no position, and COD 3, with no VCRRA, stays 0.00.
TEST_F(MetasFiscais, OneRecordWhateverTheGoalsFileHolds) {
    const struct {
        const char* caso;
        const char* entidade;
        QByteArray metas;  // empty: no goals file
        const char* registro;
    } casos[] = {
        {"no goals file",
         "10",
         {},
         "01234567000195|0|2013|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"},
        {"some goals", "10",
         pacoteMetas(kCampos,
                     "<ROW COD=\"5\" VCRRA=\"-152300.50\"/><ROW COD=\"1\" VCRRA=\"12.5\"/>"
                     "<ROW COD=\"2\" VCRRA=\"31980000\"/><ROW COD=\"9\" VCRRA=\"7\"/>"
                     "<ROW COD=\"3\"/>"),
         "01234567000195|0|2013|12.50|31980000.00|0.00|0.00|-152300.50|0.00|0.00|0.00"},
        // The formatter writes a CNPJ without digits as a single zero.
        {"no entity row", "99", {}, "0|0|2013|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        teste::AmbienteGerador& a = *ambiente;
        // The temporary directory lasts across the loop, so the previous case's file must be
        // removed first.
        QFile::remove(dados.filePath(QStringLiteral("LDOMETAS.XML")));
        if (!c.metas.isEmpty()) {
            gravaMetas(c.metas);
        }
        a.periodo("00", c.entidade);
        ASSERT_TRUE(gera());
        EXPECT_EQ(a.registros("MetasFiscaisAnexoI"), QStringList{QString::fromLatin1(c.registro)});
        EXPECT_TRUE(a.problemas().isEmpty());
        EXPECT_TRUE(
            a.arquivo(QStringLiteral("MetaFiscalAnexoI.xml")).contains("<MetaFiscalAnexoI>"));
    }
}

// A packet without the VCRRA column throws ErroPacote, and no output file is left.
TEST_F(MetasFiscais, AGoalsFileWithoutItsValueColumnEndsTheRunWithoutAFile) {
    gravaMetas(pacoteMetas("<FIELD attrname=\"COD\" fieldtype=\"string\" WIDTH=\"2\"/>",
                           "<ROW COD=\"1\"/>"));
    EXPECT_THROW(gera(), ErroPacote);
    EXPECT_TRUE(ambiente->arquivo(QStringLiteral("MetaFiscalAnexoI.xml")).isEmpty());
}

TEST_F(MetasFiscais, ACancelAfterTheRecordLeavesNoFile) {
    teste::AmbienteGerador& a = *ambiente;
    // The cancel hook is cleared afterwards because later tests share this environment.
    a.visao.aoProcessarEventos = [&a] { a.contexto.cancelado = true; };
    EXPECT_FALSE(gera());
    a.visao.aoProcessarEventos = nullptr;
    a.contexto.cancelado = false;
    EXPECT_TRUE(a.arquivo(QStringLiteral("MetaFiscalAnexoI.xml")).isEmpty());
}

}  // namespace
