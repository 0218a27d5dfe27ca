#include <gtest/gtest.h>

#include "generator/GerTeste.h"
#include "generator/files/GerBalanceteVerificacao.h"
#include "generator/files/GerInfoRemessa.h"

using namespace tceto;

namespace {

// A small chart: 1 > 11 (synthetic) > 111 and 112 (analytic), and 2 with one account of the
// tenth level, X, whose N1 to N9 all name 2. Entity 10 is the client's own; entity 20 has rows
// of its own that entity 10's balance must not count.
const QStringList kPlano = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (10, 'PREFEITURA', "
    "'01.234.567/0001-95', 1)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (20, 'CÂMARA', '22222222000122', "
    "2)",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, "
    "N5, N6, N7, N8, N9, N10) VALUES ('1', 'ATIVO', 'S', 'P', NULL, '1', '1', '1', '1', '1', '1', "
    "'1', '1', '1', '1')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, "
    "N5, N6, N7, N8, N9, N10) VALUES ('11', 'DISPONÍVEL', 'S', 'P', 'F', '1', '11', '11', '11', "
    "'11', '11', '11', '11', '11', '11')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, "
    "N5, N6, N7, N8, N9, N10) VALUES ('111', 'BANCOS', 'A', 'P', 'F', '1', '11', '111', '111', "
    "'111', '111', '111', '111', '111', '111')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, "
    "N5, N6, N7, N8, N9, N10) VALUES ('112', 'APLICAÇÕES', 'A', 'P', 'F', '1', '11', '112', "
    "'112', '112', '112', '112', '112', '112', '112')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, "
    "N5, N6, N7, N8, N9, N10) VALUES ('2', 'PASSIVO', 'S', 'P', NULL, '2', '2', '2', '2', '2', "
    "'2', '2', '2', '2', '2')",
    "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, IDENTIFICADOR_SUP_FINAN, N1, N2, N3, N4, "
    "N5, N6, N7, N8, N9, N10) VALUES ('2000000001', 'CONTA X', 'A', 'P', 'P', '2', '2', '2', '2', "
    "'2', '2', '2', '2', '2', '2000000001')",
};

// SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI
const QStringList kDiario = {
    // opening balances
    "INSERT INTO CONDIA_TCE VALUES (1, 10, '2013-01-01', 1, NULL, NULL, '111', 1000, 0, NULL, "
    "NULL, NULL)",
    "INSERT INTO CONDIA_TCE VALUES (2, 10, '2013-01-01', 1, NULL, NULL, '2000000001', 100, 0, "
    "NULL, NULL, NULL)",
    "INSERT INTO CONDIA_TCE VALUES (3, 10, '2013-01-01', 1, NULL, NULL, '2000000001', 0, 100, "
    "NULL, NULL, NULL)",
    "INSERT INTO CONDIA_TCE VALUES (4, 10, '2013-02-10', 15, NULL, NULL, '111', 200, 0, NULL, "
    "NULL, NULL)",
    "INSERT INTO CONDIA_TCE VALUES (5, 10, '2013-05-20', 15, NULL, NULL, '111', 50, 0, NULL, "
    "NULL, NULL)",
    "INSERT INTO CONDIA_TCE VALUES (6, 10, '2013-05-20', 15, NULL, NULL, '112', 0, 50, NULL, "
    "NULL, NULL)",
    // late on the bimester's last day
    "INSERT INTO CONDIA_TCE VALUES (7, 10, '2013-06-30 15:30:00', 15, NULL, NULL, '111', 0, 30, "
    "NULL, NULL, NULL)",
    // year end: payables carried over (31), budget closing (33), result closing (34)
    "INSERT INTO CONDIA_TCE VALUES (8, 10, '2013-12-31 18:00:00', 31, NULL, NULL, '111', 9, 0, "
    "NULL, NULL, NULL)",
    "INSERT INTO CONDIA_TCE VALUES (9, 10, '2013-12-31', 33, NULL, NULL, '111', 0, 5, NULL, NULL, "
    "NULL)",
    "INSERT INTO CONDIA_TCE VALUES (10, 10, '2013-12-31', 34, NULL, NULL, '111', 0, 7, NULL, "
    "NULL, NULL)",
    "INSERT INTO CONDIA_TCE VALUES (11, 20, '2013-05-02', 15, NULL, NULL, '112', 999, 0, NULL, "
    "NULL, NULL)",
    // a posting to the synthetic account 11, which has accounts below it
    "INSERT INTO CONDIA_TCE VALUES (12, 20, '2013-05-03', 15, NULL, NULL, '11', 0, 9, NULL, "
    "NULL, NULL)",
};

class BancoBalancete : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kPlano);
        ambiente->executa(kDiario);
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
    }

    // Runs the generator for a period and entity; the records as written, in file order.
    static QStringList gera(const char* periodo, const char* entidade) {
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        a.visao.linhas.clear();
        a.periodo(periodo, entidade);
        a.contexto.orgaoReceita = QStringLiteral("04");
        a.contexto.unidadeReceita = QStringLiteral("0401");
        GerBalanceteVerificacao g;
        EXPECT_TRUE(g.executa(a.fw));
        EXPECT_TRUE(a.problemas().isEmpty());
        return a.registros("BalanceteVerificacao");
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
};

const QString k10 = QStringLiteral("01234567000195|");
const QString k20 = QStringLiteral("22222222000122|");

TEST_F(BancoBalancete, EachPeriodNetsItsSumsAndLeavesOutAccountsWithNothingToShow) {
    struct Caso {
        const char* periodo;
        const char* entidade;
        QStringList registros;
    };
    const std::vector<Caso> casos = {
        // Opening before May, movement of May and June (the last day's afternoon included),
        // closing to June. Account 2 nets to nothing and did not move: left out above the last
        // level; its level-10 account X has sums, so it is written with zeros.
        {"03",
         "10",
         {k10 + "3|2013|04|0401|1|1200.00|0.00|50.00|80.00|1170.00|0.00|ATIVO|N||1|P|1",
          k10 + "3|2013|04|0401|11|1200.00|0.00|50.00|80.00|1170.00|0.00|DISPONIVEL|N|F|2|P|1",
          k10 + "3|2013|04|0401|111|1200.00|0.00|50.00|30.00|1220.00|0.00|BANCOS|S|F|3|P|1",
          k10 + "3|2013|04|0401|112|0.00|0.00|0.00|50.00|0.00|50.00|APLICACOES|S|F|3|P|1",
          k10 + "3|2013|04|0401|2000000001|0.00|0.00|0.00|0.00|0.00|0.00|CONTA X|S|P|10|P|1"}},
        // The first bimester opens with the opening entries, which, dated in January, are also
        // part of its movement.
        {"01",
         "10",
         {k10 + "1|2013|04|0401|1|1000.00|0.00|1200.00|0.00|1200.00|0.00|ATIVO|N||1|P|1",
          k10 + "1|2013|04|0401|11|1000.00|0.00|1200.00|0.00|1200.00|0.00|DISPONIVEL|N|F|2|P|1",
          k10 + "1|2013|04|0401|111|1000.00|0.00|1200.00|0.00|1200.00|0.00|BANCOS|S|F|3|P|1",
          k10 + "1|2013|04|0401|2|0.00|0.00|100.00|100.00|0.00|0.00|PASSIVO|N||1|P|1",
          k10 + "1|2013|04|0401|2000000001|0.00|0.00|100.00|100.00|0.00|0.00|CONTA X|S|P|10|P|1"}},
        // Kinds from 31 up never count in a bimester.
        {"06",
         "10",
         {k10 + "6|2013|04|0401|1|1170.00|0.00|0.00|0.00|1170.00|0.00|ATIVO|N||1|P|1",
          k10 + "6|2013|04|0401|11|1170.00|0.00|0.00|0.00|1170.00|0.00|DISPONIVEL|N|F|2|P|1",
          k10 + "6|2013|04|0401|111|1220.00|0.00|0.00|0.00|1220.00|0.00|BANCOS|S|F|3|P|1",
          k10 + "6|2013|04|0401|112|0.00|50.00|0.00|0.00|0.00|50.00|APLICACOES|S|F|3|P|1",
          k10 + "6|2013|04|0401|2000000001|0.00|0.00|0.00|0.00|0.00|0.00|CONTA X|S|P|10|P|1"}},
        // The year-end remittance: two balances of the whole year, type 1 up to the budget
        // closing (33), type 2 with the closing of the result (34); nothing opens before the
        // year.
        {"07",
         "10",
         {k10 + "7|2013|04|0401|1|0.00|0.00|1259.00|85.00|1174.00|0.00|ATIVO|N||1|P|1",
          k10 + "7|2013|04|0401|1|0.00|0.00|1259.00|92.00|1167.00|0.00|ATIVO|N||1|P|2",
          k10 + "7|2013|04|0401|11|0.00|0.00|1259.00|85.00|1174.00|0.00|DISPONIVEL|N|F|2|P|1",
          k10 + "7|2013|04|0401|11|0.00|0.00|1259.00|92.00|1167.00|0.00|DISPONIVEL|N|F|2|P|2",
          k10 + "7|2013|04|0401|111|0.00|0.00|1259.00|35.00|1224.00|0.00|BANCOS|S|F|3|P|1",
          k10 + "7|2013|04|0401|111|0.00|0.00|1259.00|42.00|1217.00|0.00|BANCOS|S|F|3|P|2",
          k10 + "7|2013|04|0401|112|0.00|0.00|0.00|50.00|0.00|50.00|APLICACOES|S|F|3|P|1",
          k10 + "7|2013|04|0401|112|0.00|0.00|0.00|50.00|0.00|50.00|APLICACOES|S|F|3|P|2",
          k10 + "7|2013|04|0401|2|0.00|0.00|100.00|100.00|0.00|0.00|PASSIVO|N||1|P|1",
          k10 + "7|2013|04|0401|2|0.00|0.00|100.00|100.00|0.00|0.00|PASSIVO|N||1|P|2",
          k10 + "7|2013|04|0401|2000000001|0.00|0.00|100.00|100.00|0.00|0.00|CONTA X|S|P|10|P|1",
          k10 + "7|2013|04|0401|2000000001|0.00|0.00|100.00|100.00|0.00|0.00|CONTA X|S|P|10|P|"
                "2"}},
        // The consolidated remittance still sums the chosen entity alone, under its own CNPJ.
        // The posting to account 11 is written once, at 11's own level, with the postings below
        // it: the deeper levels where 11 stands for itself alone add no record.
        {"08",
         "20",
         {k20 + "8|2013|04|0401|1|0.00|0.00|999.00|9.00|990.00|0.00|ATIVO|N||1|P|1",
          k20 + "8|2013|04|0401|1|0.00|0.00|999.00|9.00|990.00|0.00|ATIVO|N||1|P|2",
          k20 + "8|2013|04|0401|11|0.00|0.00|999.00|9.00|990.00|0.00|DISPONIVEL|N|F|2|P|1",
          k20 + "8|2013|04|0401|11|0.00|0.00|999.00|9.00|990.00|0.00|DISPONIVEL|N|F|2|P|2",
          k20 + "8|2013|04|0401|112|0.00|0.00|999.00|0.00|999.00|0.00|APLICACOES|S|F|3|P|1",
          k20 + "8|2013|04|0401|112|0.00|0.00|999.00|0.00|999.00|0.00|APLICACOES|S|F|3|P|2"}},
        // No journal rows: a file without records.
        {"03", "30", {}},
        {"03", "0", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.periodo) + " " + caso.entidade);
        EXPECT_EQ(teste::AmbienteGerador::linhas(gera(caso.periodo, caso.entidade)),
                  teste::AmbienteGerador::linhas(caso.registros));
        ASSERT_EQ(ambiente->visao.linhas.size(), 1u);
        const auto& linha = ambiente->visao.linhas[0];
        // Listed under the upper-case extension, written under the lower-case one.
        EXPECT_EQ(linha.arquivo, QStringLiteral("BalanceteVerificacao.XML"));
        ASSERT_TRUE(linha.fechamento);
        EXPECT_EQ(linha.fechamento->registros, caso.registros.size());
        EXPECT_FALSE(ambiente->arquivo(QStringLiteral("BalanceteVerificacao.xml")).isEmpty());
        // The user is warned before the sums start, and the warning is gone with the file.
        ASSERT_FALSE(ambiente->visao.aguardes.empty());
        EXPECT_EQ(ambiente->visao.aguardes.back(), QStringLiteral("Aguarde Pode Demorar!"));
        EXPECT_FALSE(ambiente->visao.aguardeAberto);
    }
}

// The client's own entity (CADCLI.EMPRESA) is not the sender: the run's InfoRemessa.xml names
// the chosen entity, and so must the ledger.
TEST_F(BancoBalancete, TheManagingUnitIsTheOneTheRemittanceNames) {
    const QStringList registros = gera("03", "20");
    ASSERT_FALSE(registros.isEmpty());
    for (const QString& r : registros) {
        EXPECT_TRUE(r.startsWith(k20 + QStringLiteral("3|2013|"))) << r.toStdString();
    }
    ambiente->fw.iniciaExecucao(1);
    EXPECT_EQ(GerInfoRemessa::cnpjRemetente(ambiente->fw), QStringLiteral("22222222000122"));
}

}  // namespace
