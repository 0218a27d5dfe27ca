/*
 * Tests the bank-account generator: which registered accounts moved in a period are written, and
 * how each record is formed from the register, the link table and the revenue organ and unit set
 * on the context. It also checks how accounts equal in every court column collapse into one
 * record. Finally, a bank or agency that is not a whole number must throw ErroConversao and leave
 * no file. The first test shares one environment loaded once; the other two build their own from
 * the fixture's first four inserts.
 */
#include <gtest/gtest.h>

#include "core/Funcoes.h"
#include "generator/GerTeste.h"
#include "generator/files/GerContaDisponibilidade.h"

using namespace tceto;

namespace {

// Entity 10's accounts: a cash account whose register names a bank; a bank account; one with a
// court account number, a link without court code, a two-digit bank and a six-digit agency; one
// without court type and class; one whose link has no row (never written); one moved only in
// February. Entity 20 has one account, moved late on the exercise's last day.
const QStringList kDados = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (20, 'CÂMARA', '22222222000122')",
    "INSERT INTO VINCODIGO VALUES ('001', '001', 'ORDINÁRIOS', 'L', '001000000')",
    "INSERT INTO VINCODIGO VALUES ('004', '015', 'SAÚDE', 'V', '004000000')",
    "INSERT INTO VINCODIGO VALUES ('007', '001', 'CONVÊNIO', 'V', NULL)",
    // CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, CONTA_XML, VINGRUPO, VINCODIGO, TIPO_AL,
    // CLASS_AL
    "INSERT INTO DESCON VALUES ('00000', 10, '104', '1234', '3111', '11111010000000000', NULL, "
    "'001', '001', '1', '1')",
    "INSERT INTO DESCON VALUES ('5987-0', 10, '001', '0591-2', '311201', '11111020100000000', "
    "NULL, '004', '015', '2', '1')",
    "INSERT INTO DESCON VALUES ('71034-2', 10, '41', '123456', '311204', "
    "'11111020200000000', '0071034-2', '007', '001', '2', '3')",
    "INSERT INTO DESCON VALUES ('9001-4', 10, '237', '3320-5', '311205', '11111020300000000', "
    "NULL, '001', '001', NULL, NULL)",
    "INSERT INTO DESCON VALUES ('8888-8', 10, '001', '0591-2', '311206', '11111020400000000', "
    "NULL, '009', '009', '2', '1')",
    "INSERT INTO DESCON VALUES ('7777-7', 10, '001', '0591-2', '311207', '11111020500000000', "
    "NULL, '001', '001', '2', '1')",
    "INSERT INTO DESCON VALUES ('12001-5', 20, '001', '0591-2', '311201', '11111020100000000', "
    "NULL, '001', '001', '2', '2')",
    // SEQUENCIA, UG, DATAE, CONTA
    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (1, 10, '2013-05-03', '00000')",
    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (2, 10, '2013-05-04', '00000')",
    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (3, 10, '2013-06-30 22:00', "
    "'5987-0')",
    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (4, 10, '2013-05-10', '71034-2')",
    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (5, 10, '2013-05-10', '9001-4')",
    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (6, 10, '2013-05-10', '8888-8')",
    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (7, 10, '2013-02-10', '7777-7')",
    "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (8, 20, '2013-12-31 23:00', "
    "'12001-5')",
};

// Shared by the suite's cases; the revenue organ 02 and unit 0401 set here appear in every record,
// whichever entity is chosen.
class BancoContaDisponibilidade : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kDados);
        ambiente->contexto.orgaoReceita = QStringLiteral("02");
        ambiente->contexto.unidadeReceita = QStringLiteral("0401");
    }
    // Deletes and nulls the shared environment after the suite's last test.
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }
    static inline teste::AmbienteGerador* ambiente = nullptr;
};

// Hint that follows " / " in each expected problem about an account's type or class.
const QString kCorrecao =
    QStringLiteral("Clique no botão \"Tipo Conta Banc.\" no Módulo Gerador e informe!!!");

// Each pair of period and entity runs a new generator over the same loaded accounts.
TEST_F(BancoContaDisponibilidade, AccountsMovedInThePeriodUnderTheRevenueUnit) {
    const QString e10 = QStringLiteral("01234567000195|");
    const QString e20 = QStringLiteral("22222222000122|");
    // Account 9001-4 has no type nor class: it is still written, with those two fields empty, and
    // each gap is a blocking problem.
    const QStringList problemas = {
        "Impeditivo: Tipo (TCE) da Conta Bancária não Informado (Conta: 9001-4) / " + kCorrecao,
        "Impeditivo: Classificação (TCE) da Conta Bancária não Informado (Conta: 9001-4) / " +
            kCorrecao,
    };
    // In the rows, '0591-2' becomes agency 05912, a six-digit agency keeps its first five digits
    // and '41' becomes bank 041. The court account number replaces the local one when present, and
    // the link with no court code shows 001000000. Account 8888-8, whose link has no row, is in no
    // case, and 7777-7, moved in February, appears only in period 01. Movements at 22:00 on June
    // 30 and 23:00 on December 31 still count.
    const struct {
        const char* periodo;
        const char* entidade;
        QStringList registros;
        QStringList problemas;
    } casos[] = {
        {"03",
         "10",
         {e10 + "3|2013|02|0401|11111010000000000|001000000|000|00000|00000|1|1",
          e10 + "3|2013|02|0401|11111020100000000|004000000|001|05912|5987-0|2|1",
          e10 + "3|2013|02|0401|11111020200000000|001000000|041|12345|0071034-2|2|3",
          e10 + "3|2013|02|0401|11111020300000000|001000000|237|33205|9001-4||"},
         problemas},
        {"01", "10", {e10 + "1|2013|02|0401|11111020500000000|001000000|001|05912|7777-7|2|1"}, {}},
        {"07",
         "20",
         {e20 + "7|2013|02|0401|11111020100000000|001000000|001|05912|12001-5|2|2"},
         {}},
        // Every entity's accounts under its own CNPJ, all with the chosen entity's unit.
        {"08",
         "20",
         {e10 + "8|2013|02|0401|11111010000000000|001000000|000|00000|00000|1|1",
          e10 + "8|2013|02|0401|11111020100000000|004000000|001|05912|5987-0|2|1",
          e10 + "8|2013|02|0401|11111020200000000|001000000|041|12345|0071034-2|2|3",
          e10 + "8|2013|02|0401|11111020300000000|001000000|237|33205|9001-4||",
          e10 + "8|2013|02|0401|11111020500000000|001000000|001|05912|7777-7|2|1",
          e20 + "8|2013|02|0401|11111020100000000|001000000|001|05912|12001-5|2|2"},
         problemas},
    };
    // Records are sorted before comparing, so only the set of rows matters here, not the order the
    // generator writes them in.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.periodo) + " " + c.entidade);
        teste::AmbienteGerador& a = *ambiente;
        // Restarts the execution so each case's records and problems are read alone.
        a.fw.iniciaExecucao(1);
        a.periodo(c.periodo, c.entidade);
        GerContaDisponibilidade g;
        ASSERT_TRUE(executaGerador(a.fw, g));
        QStringList registros = a.registros("ContaDisponibilidade");
        registros.sort();
        EXPECT_EQ(a.linhas(registros), a.linhas(c.registros));
        EXPECT_EQ(a.linhas(a.problemas()), a.linhas(c.problemas));
    }
}

// Register accounts equal in every column the court reads are one account for it: one record,
// in the place of the lowest local number, which a bank code that is no number names.
TEST(ContaDisponibilidade, AccountsEqualInTheCourtsColumnsMakeOneRecord) {
    // Own environment holding only the fixture's control, entity and first link rows, so just the
    // three accounts below exist.
    teste::AmbienteGerador a(false);
    a.executa(kDados.mid(0, 4));
    // '3-3' and '1-1' share every court column; '2-2' differs in its class alone.
    a.executa({
        "INSERT INTO DESCON VALUES ('3-3', 10, '001', '0591-2', '311201', '11111020100000000', "
        "'0005987-0', '001', '001', '2', '1')",
        "INSERT INTO DESCON VALUES ('2-2', 10, '001', '0591-2', '311201', '11111020100000000', "
        "'0005987-0', '001', '001', '2', '2')",
        "INSERT INTO DESCON VALUES ('1-1', 10, '001', '0591-2', '311201', '11111020100000000', "
        "'0005987-0', '001', '001', '2', '1')",
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (1, 10, '2013-05-03', '3-3')",
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (2, 10, '2013-05-04', '2-2')",
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (3, 10, '2013-06-04', '1-1')",
    });
    a.contexto.orgaoReceita = QStringLiteral("02");
    a.contexto.unidadeReceita = QStringLiteral("0401");
    a.periodo("03", "10");
    {
        GerContaDisponibilidade g;
        ASSERT_TRUE(executaGerador(a.fw, g));
        const QString comum = QStringLiteral(
            "01234567000195|3|2013|02|0401|11111020100000000|001000000|001|05912|"
            "0005987-0|2|");
        // Not sorted: 3-3 and 1-1 make one class 1 record, placed before 2-2's class 2 record
        // because 1-1 is the lowest local number.
        EXPECT_EQ(a.registros("ContaDisponibilidade"), (QStringList{comum + "1", comum + "2"}));
    }
    // Breaking the bank of the merged pair shows which account the record is read from: the error
    // names 1-1.
    a.executa({"UPDATE DESCON SET BANCO = 'X' WHERE CLASS_AL = '1'"});
    GerContaDisponibilidade g;
    // ADD_FAILURE fires only when nothing is thrown; an exception other than ErroConversao escapes
    // and fails the test by itself.
    try {
        executaGerador(a.fw, g);
        ADD_FAILURE() << "no stop";
    } catch (const ErroConversao& erro) {
        EXPECT_EQ(QString::fromUtf8(erro.what()),
                  QStringLiteral("'X' não é um número inteiro válido (Conta: 1-1)"));
    }
}

// A bank or agency that is not a whole number ends the run; no file is written.
TEST(ContaDisponibilidade, ABankOrAgencyWithoutANumberStopsTheFile) {
    teste::AmbienteGerador a(false);
    a.executa(kDados.mid(0, 4));
    // One account with no bank nor agency, moved in May, so it falls in period 03.
    a.executa(
        {"INSERT INTO DESCON (CONTA, EMPRESA, BALCO, VINGRUPO, VINCODIGO) VALUES "
         "('1-1', 10, '311201', '001', '001')",
         "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, CONTA) VALUES (1, 10, "
         "'2013-05-03', '1-1')"});
    a.periodo("03", "10");
    // The stop names the value as read and the account it belongs to.
    const struct {
        const char* banco;
        const char* agencia;
        const char* erro;
    } casos[] = {
        {"NULL", "'1234'", "'' não é um número inteiro válido (Conta: 1-1)"},
        {"''", "'1234'", "'' não é um número inteiro válido (Conta: 1-1)"},
        {"'1A'", "'1234'", "'1A' não é um número inteiro válido (Conta: 1-1)"},
        {"'001'", "'X-Y'", "'X-Y' não é um número inteiro válido (Conta: 1-1)"},
        {"'001'", "'S/N'", "'S/N' não é um número inteiro válido (Conta: 1-1)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.banco) + " " + c.agencia);
        // No WHERE clause: the only account takes each case's bank and agency, replacing the
        // previous case's values.
        a.executa({QStringLiteral("UPDATE DESCON SET BANCO = %1, AGENCIA = %2")
                       .arg(QString::fromLatin1(c.banco), QString::fromLatin1(c.agencia))});
        GerContaDisponibilidade g;
        try {
            executaGerador(a.fw, g);
            ADD_FAILURE() << "no stop";
        } catch (const ErroConversao& erro) {
            EXPECT_EQ(QString::fromUtf8(erro.what()), QString::fromUtf8(c.erro));
        }
        // The throw leaves no ContaDisponibilidade.xml behind.
        EXPECT_TRUE(a.arquivo(QStringLiteral("ContaDisponibilidade.xml")).isEmpty());
    }
}

}  // namespace
