#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerCredor.h"

using namespace tceto;

namespace {

// Entities 10 and 20; allocation 2 is extra-budgetary, allocation 4 belongs to an entity that the
// entities' table lacks.
// Suppliers: 1 and 2 share a CNPJ, written with and without punctuation; 3 is a person and 4 has
// the same digits typed as a company; 5 and 6 have no document; 7's document holds only letters;
// 8 is of another type; 9 and 10 have wrong check digits; 11 only holds an extra-budgetary
// commitment; 12 a commitment late on the exercise's last day; 13 is a person without document.
const QStringList kDados = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 10, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (2, 10, 'S')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (3, 20, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (4, 5, 'N')",
    "INSERT INTO DESFOR VALUES (1, '01', '05.123.456/0001-62', 'ENERGIA S.A.', '2005-03-14', "
    "'AV. A 1', 'PALMAS', 'TO', '77001-002', '(63) 3219-4000', '(63) 3219-4001')",
    "INSERT INTO DESFOR VALUES (2, '01', '05123456000162', 'ENERGIA FILIAL', '2006-01-01', "
    "'AV. B 2', 'GURUPI', 'TO', '77400-000', NULL, NULL)",
    "INSERT INTO DESFOR VALUES (3, '02', '412.356.789-46', 'JOSÉ', '2013-03-08', 'RUA C', "
    "'CAPIM DOURADO', 'TO', NULL, NULL, NULL)",
    "INSERT INTO DESFOR VALUES (4, '01', '41235678946', 'JOSÉ ME', NULL, NULL, NULL, NULL, '', "
    "'', '')",
    "INSERT INTO DESFOR VALUES (5, '01', NULL, 'SEM DOCUMENTO', NULL, NULL, NULL, NULL, NULL, "
    "NULL, NULL)",
    "INSERT INTO DESFOR VALUES (6, '01', '  ', 'SEM DOCUMENTO TAMBÉM', NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL)",
    "INSERT INTO DESFOR VALUES (7, '02', 'ISENTO', 'LETRAS', NULL, NULL, NULL, NULL, NULL, NULL, "
    "NULL)",
    "INSERT INTO DESFOR VALUES (8, '03', '17.901.234/0001-00', 'ASSOCIAÇÃO', NULL, NULL, NULL, "
    "NULL, NULL, NULL, NULL)",
    "INSERT INTO DESFOR VALUES (9, '01', '05.123.456/0001-63', 'CNPJ ERRADO', NULL, NULL, NULL, "
    "NULL, NULL, NULL, NULL)",
    "INSERT INTO DESFOR VALUES (10, '02', '412.356.789-47', 'CPF ERRADO', NULL, NULL, NULL, "
    "NULL, NULL, NULL, NULL)",
    "INSERT INTO DESFOR VALUES (11, '01', '07345612000165', 'EXTRA', NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL)",
    "INSERT INTO DESFOR VALUES (12, '02', '52346789119', 'TARDE', NULL, NULL, NULL, NULL, NULL, "
    "NULL, NULL)",
    "INSERT INTO DESFOR VALUES (13, '02', NULL, 'PESSOA SEM DOCUMENTO', NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL)",
    // PKEMP, DATAE, FICHA, CODIF
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (1, '2013-05-02', 1, 1)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (2, '2013-06-30 18:00', 1, 1)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (3, '2013-05-10', 1, 2)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (4, '2013-05-10', 1, 3)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (5, '2013-05-10', 1, 4)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (6, '2013-05-10', 1, 5)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (7, '2013-05-10', 1, 6)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (8, '2013-02-10', 1, 7)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (9, '2013-05-10', 1, 8)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (10, '2013-05-10', 1, 9)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (11, '2013-05-10', 1, 10)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (12, '2013-05-10', 2, 11)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (13, '2013-12-31 23:30', 1, 12)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (14, '2013-06-01', 3, 1)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (15, '2013-03-01', 3, 3)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (16, '2013-05-11', 1, 13)",
    "INSERT INTO DESPES (PKEMP, DATAE, FICHA, CODIF) VALUES (17, '2013-05-12', 4, 3)",
};

class BancoCredor : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kDados);
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }
    static inline teste::AmbienteGerador* ambiente = nullptr;
};

const QString kCorrecao = QStringLiteral(
    "Entre no Módulo Contas, clique no menu Cadastros Auxiliares > 3 - \"Fornecedores\" e efetue "
    "o acerto.");

QString problema(const char* texto) {
    return QStringLiteral("Impeditivo: ") + QString::fromUtf8(texto) + QStringLiteral(" / ") +
           kCorrecao;
}

TEST_F(BancoCredor, OneRecordPerDocumentOfThePeriodsCommitmentsWithItsChecks) {
    const QString e10 = QStringLiteral("01234567000195|");
    const QString e20 = QStringLiteral("22222222000122|");
    const struct {
        const char* periodo;
        const char* entidade;
        QStringList registros;
        QStringList problemas;
    } casos[] = {
        {"03",
         "10",
         {e10 + "3|2013|05123456000162|2005-03-14|ENERGIA S.A.|||AV. A 1|PALMAS|TO|77001002|"
                "6332194000|6332194001|2|1",
          e10 + "3|2013|41235678946|2013-03-08|JOSE|||RUA C|CAPIM DOURADO|TO||||2|3",
          // the same digits as a company's document: three zeros in front, and refused
          e10 + "3|2013|00041235678946||JOSE ME|||||||||2|4",
          // no document: "0", and the second company without one is the same creditor; each
          // is told of
          e10 + "3|2013|0||SEM DOCUMENTO|||||||||2|5",
          e10 + "3|2013|17901234000100||ASSOCIACAO|||||||||2|8",
          e10 + "3|2013|05123456000163||CNPJ ERRADO|||||||||2|9",
          e10 + "3|2013|41235678947||CPF ERRADO|||||||||2|10",
          // a person without document is not the company without one
          e10 + "3|2013|0||PESSOA SEM DOCUMENTO|||||||||2|13"},
         {problema("CNPJ do Fornecedor JOSÉ ME (Cod:4) Inválido!!!"),
          problema("CPF/CNPJ do Fornecedor SEM DOCUMENTO (Cod:5) não pode ser vazio!!!"),
          problema("CPF/CNPJ do Fornecedor SEM DOCUMENTO TAMBÉM (Cod:6) não pode ser vazio!!!"),
          problema("CNPJ do Fornecedor CNPJ ERRADO (Cod:9) Inválido!!!"),
          problema("CPF do Fornecedor CPF ERRADO (Cod:10) Inválido!!!"),
          problema("CPF/CNPJ do Fornecedor PESSOA SEM DOCUMENTO (Cod:13) não pode ser vazio!!!")}},
        // A document of letters is no empty document: it is refused by its check digits.
        {"01",
         "10",
         {e10 + "1|2013|0||LETRAS|||||||||2|7"},
         {problema("CPF do Fornecedor LETRAS (Cod:7) Inválido!!!")}},
        {"02",
         "20",
         {e20 + "2|2013|41235678946|2013-03-08|JOSE|||RUA C|CAPIM DOURADO|TO||||2|3"},
         {}},
        // The consolidated remittance: a creditor of two entities under the first one's CNPJ,
        // an entity missing from the entities' table never being the first. The exercise's last
        // day counts whole.
        {"08",
         "20",
         {e10 + "8|2013|05123456000162|2005-03-14|ENERGIA S.A.|||AV. A 1|PALMAS|TO|77001002|"
                "6332194000|6332194001|2|1",
          e10 + "8|2013|41235678946|2013-03-08|JOSE|||RUA C|CAPIM DOURADO|TO||||2|3",
          e10 + "8|2013|00041235678946||JOSE ME|||||||||2|4",
          e10 + "8|2013|0||SEM DOCUMENTO|||||||||2|5",
          // a person's "0", which the person without document then shares
          e10 + "8|2013|0||LETRAS|||||||||2|7",
          e10 + "8|2013|17901234000100||ASSOCIACAO|||||||||2|8",
          e10 + "8|2013|05123456000163||CNPJ ERRADO|||||||||2|9",
          e10 + "8|2013|41235678947||CPF ERRADO|||||||||2|10",
          e10 + "8|2013|52346789119||TARDE|||||||||2|12"},
         {problema("CNPJ do Fornecedor JOSÉ ME (Cod:4) Inválido!!!"),
          problema("CPF/CNPJ do Fornecedor SEM DOCUMENTO (Cod:5) não pode ser vazio!!!"),
          problema("CPF/CNPJ do Fornecedor SEM DOCUMENTO TAMBÉM (Cod:6) não pode ser vazio!!!"),
          problema("CPF do Fornecedor LETRAS (Cod:7) Inválido!!!"),
          problema("CNPJ do Fornecedor CNPJ ERRADO (Cod:9) Inválido!!!"),
          problema("CPF do Fornecedor CPF ERRADO (Cod:10) Inválido!!!"),
          problema("CPF/CNPJ do Fornecedor PESSOA SEM DOCUMENTO (Cod:13) não pode ser vazio!!!")}},
        {"07",
         "20",
         {e20 + "7|2013|05123456000162|2005-03-14|ENERGIA S.A.|||AV. A 1|PALMAS|TO|77001002|"
                "6332194000|6332194001|2|1",
          e20 + "7|2013|41235678946|2013-03-08|JOSE|||RUA C|CAPIM DOURADO|TO||||2|3"},
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.periodo) + " " + c.entidade);
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        a.periodo(c.periodo, c.entidade);
        ASSERT_TRUE(GerCredor().executa(a.fw));
        EXPECT_EQ(a.linhas(a.registros("Credor")), a.linhas(c.registros));
        EXPECT_EQ(a.linhas(a.problemas()), a.linhas(c.problemas));
    }
}

// Empty phone, fax and postcode columns give empty elements, not zeros.
TEST_F(BancoCredor, EmptyContactColumnsGiveEmptyElements) {
    teste::AmbienteGerador& a = *ambiente;
    a.fw.iniciaExecucao(1);
    a.periodo("03", "10");
    ASSERT_TRUE(GerCredor().executa(a.fw));
    const QByteArray xml = a.arquivo(QStringLiteral("Credor.xml"));
    const int inicio = xml.indexOf("<idCredor>00041235678946</idCredor>");
    ASSERT_GE(inicio, 0);
    const QByteArray registro = xml.mid(inicio, xml.indexOf("</Credor>", inicio) - inicio);
    EXPECT_TRUE(registro.contains("<cep></cep>\r\n<fone></fone>\r\n<fax></fax>\r\n"))
        << registro.data();
    EXPECT_TRUE(registro.contains("<inscricaoEstadual></inscricaoEstadual>\r\n"));
}

}  // namespace
