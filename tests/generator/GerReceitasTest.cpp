#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/Pacote.h"
#include "generator/GerTeste.h"
#include "generator/files/GerBalanceteReceita.h"
#include "generator/files/GerContaReceita.h"
#include "generator/files/GerReceita.h"

using namespace tceto;

namespace {

// Entity 10 (kind 1: its revenue carries the court's deductions) and entity 20 (kind 2).
//
// Revenue codes: 1000 > 1100 > 1112 > 1112.02 (IPTU, analytic, with a local breakdown 1112.02.01
// that carries the items of both entities); 1112.08 (ITBI) already sent; 1113 > 1113.05, whose
// only code below is invalid; 1300 > 1325 without items; 1722.01.01 (ICMS) hung under an origin
// the table lacks, so it reports under that origin; 9170 > 9171.12, court deduction codes kept
// in the table; 9510.01 and 9510.02, the local deduction items.
const QStringList kReceitas = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (10, 'PREFEITURA', "
    "'01.234.567/0001-95', 1)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC, TIPO) VALUES (20, 'CÂMARA', '22222222000122', 2)",
    "INSERT INTO VINCODIGO VALUES ('001', '001', 'PRÓPRIOS', 'O', '001001000')",
    "INSERT INTO VINCODIGO VALUES ('002', '002', 'LEGISLATIVO', 'V', '002000000')",
    "INSERT INTO VINCODIGO VALUES ('003', '003', 'SEM CÓDIGO', 'V', NULL)",
    "INSERT INTO RECTAB VALUES ('1000.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'RECEITAS CORRENTES', 1, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1100.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'RECEITA TRIBUTÁRIA', 2, 'S', 'S', 'S', 'N')",
    "INSERT INTO RECTAB VALUES ('1112.00.00.00.00.00.00.00', '1100.00.00.00.00.00.00.00', "
    "'IMPOSTOS', 4, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1112.02.00.00.00.00.00.00', '1112.00.00.00.00.00.00.00', "
    "'IPTU', 5, 'A', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1112.02.01.00.00.00.00.00', '1112.02.00.00.00.00.00.00', "
    "'IPTU CORRENTE', 6, 'A', 'S', 'N', NULL)",
    "INSERT INTO RECTAB VALUES ('1112.08.00.00.00.00.00.00', '1112.00.00.00.00.00.00.00', "
    "'ITBI', 5, 'A', 'S', 'S', 'S')",
    "INSERT INTO RECTAB VALUES ('1113.00.00.00.00.00.00.00', '1100.00.00.00.00.00.00.00', "
    "'PRODUÇÃO', 4, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1113.05.00.00.00.00.00.00', '1113.00.00.00.00.00.00.00', "
    "'ISS', 5, 'A', 'N', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1300.00.00.00.00.00.00.00', '1000.00.00.00.00.00.00.00', "
    "'PATRIMONIAL', 2, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1325.00.00.00.00.00.00.00', '1300.00.00.00.00.00.00.00', "
    "'REMUNERAÇÃO', 4, 'A', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('1722.01.01.00.00.00.00.00', '1722.01.00.00.00.00.00.00', "
    "'ICMS', 6, 'A', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('9170.00.00.00.00.00.00.00', '9170.00.00.00.00.00.00.00', "
    "'DEDUÇÕES', 1, 'S', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('9171.12.00.00.00.00.00.00', '9170.00.00.00.00.00.00.00', "
    "'DEDUÇÃO DE IMPOSTOS', 5, 'A', 'S', 'S', NULL)",
    "INSERT INTO RECTAB VALUES ('9510.01.00.00.00.00.00.00', '9500.00.00.00.00.00.00.00', "
    "'DEDUÇÃO DO IPTU', 5, 'A', 'S', 'N', NULL)",
    // FICHA, CODRE, EMPRESA, VINGRUPO, VINCODIGO, EXTRA, FICHA_EXTRA
    "INSERT INTO RECDIS VALUES (501, '1112.02.01.00.00.00.00.00', 10, '001', '001', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (502, '1112.08.00.00.00.00.00.00', 10, '001', '001', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (503, '1113.05.00.00.00.00.00.00', 10, '001', '001', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (504, '1722.01.01.00.00.00.00.00', 10, '003', '003', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (521, '9510.01.00.00.00.00.00.00', 10, '001', '001', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (522, '9510.02.00.00.00.00.00.00', 10, '001', '001', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (550, '9171.12.00.00.00.00.00.00', 10, '001', '001', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (601, '1112.02.01.00.00.00.00.00', 20, '002', '002', 'N', NULL)",
    "INSERT INTO RECDIS VALUES (621, '9510.01.00.00.00.00.00.00', 20, '002', '002', 'N', NULL)",
    "INSERT INTO RECORC VALUES ('1112.02.01.00.00.00.00.00', 10, 1200.00)",
    "INSERT INTO RECORC VALUES ('1112.08.00.00.00.00.00.00', 10, 300.00)",
    "INSERT INTO RECORC VALUES ('1113.05.00.00.00.00.00.00', 10, 50.00)",
    "INSERT INTO RECORC VALUES ('1722.01.01.00.00.00.00.00', 10, 800.00)",
    "INSERT INTO RECORC VALUES ('9171.12.00.00.00.00.00.00', 10, 5.00)",
    "INSERT INTO RECORC VALUES ('1112.02.01.00.00.00.00.00', 20, 7000.00)",
    // The deductions: one court code written with full stops.
    "INSERT INTO RECORC_DEDUCOES VALUES ('9510.01.00.00.00.00.00.00', 501, "
    "'1112.02.01.00.00.00.00.00', -30.00, '9171.12.00.00.00.00')",
    "INSERT INTO RECORC_DEDUCOES VALUES ('9510.02.00.00.00.00.00.00', 504, "
    "'1722.01.01.00.00.00.00.00', -4.00, '9172010500000000')",
    "INSERT INTO RECORC_DEDUCOES VALUES ('9510.01.00.00.00.00.00.00', 503, "
    "'1113.05.00.00.00.00.00.00', -8.00, '9171.13.00.00.00.00')",
    // FICHA, VALOR, DTLAN, FICHA_DEDUZ
    "INSERT INTO RECALP VALUES (501, 100.00, '2013-04-10', NULL)",
    "INSERT INTO RECALP VALUES (501, 40.00, '2013-08-01', NULL)",
    "INSERT INTO RECALP VALUES (504, 60.00, '2013-12-31', NULL)",
    "INSERT INTO RECALP VALUES (521, -6.00, '2013-08-15', 501)",
    // NLANC, FICHA, VAREC, DTLAN, FICHADEDUZ, CONTA, CHEQUE, TIPODOCFINAN
    "INSERT INTO RECEIT VALUES (1, 501, 100.00, '2013-01-15', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (2, 522, -1.00, '2013-02-10', 504, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (3, 550, 1.00, '2013-03-01', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (4, 501, 110.00, '2013-05-10', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (5, 521, -2.00, '2013-05-10', 501, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (6, 601, 999.00, '2013-05-10', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (7, 502, 25.00, '2013-05-12', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (8, 503, 10.00, '2013-05-13', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (9, 501, 120.00, '2013-06-30 18:00:00', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (10, 504, 70.00, '2013-12-31 23:00:00', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (14, 521, -1.50, '2013-05-20', 503, NULL, NULL, NULL)",
    // Receipts of deduction items that name no deducted item.
    "INSERT INTO RECEIT VALUES (11, 521, -3.00, '2013-06-05', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (12, 621, -4.00, '2013-04-01', NULL, NULL, NULL, NULL)",
    "INSERT INTO RECEIT VALUES (13, 521, -5.00, '2013-08-01', NULL, NULL, NULL, NULL)",
};

// The deduction codes the revenue account file leaves for the revenue files: two complete
// accounts of the revenue table, two are new, one has no deduction. Three have no level of the
// classification: the first of the list sums by its whole code, the others by the length of the
// code before them. `semDeducoes` codes without deductions, summed by their whole code, come
// first: the list's deductions are then read in more than one query.
void gravaContasDeducao(const QString& pasta, int semDeducoes) {
    MemTable t({FieldDef::text(QStringLiteral("CODIGO"), 30),
                FieldDef::text(QStringLiteral("DESCRICAO"), 256),
                FieldDef::text(QStringLiteral("TIPO"), 10),
                FieldDef::text(QStringLiteral("NIVEL"), 10)});
    const char* const linhas[][4] = {
        {"9172010500000000", "DEDUÇÃO DO ITR", "A", "00"},
        {"9170000000000000", "DEDUÇÕES DA RECEITA", "S", "01"},
        {"9171120000000000", "DEDUÇÃO DO IPTU", "A", "05"},
        {"9171130000000000", "DEDUÇÃO DO ISS", "A", "00"},
        {"9180000000000000", "SEM DEDUÇÕES", "S", "03"},
        {"9190000000000000", "SEM NÍVEL", "S", "XX"},
    };
    for (int i = 0; i < semDeducoes; ++i) {
        t.append();
        t.setValue(0, Value(QStringLiteral("9180000000000000")));
        t.setValue(1, Value(QStringLiteral("SEM DEDUÇÕES")));
        t.setValue(2, Value(QStringLiteral("S")));
        t.setValue(3, Value(QStringLiteral("00")));
        t.post();
    }
    for (const auto& l : linhas) {
        t.append();
        for (int c = 0; c < 4; ++c) {
            t.setValue(c, Value(QString::fromUtf8(l[c])));
        }
        t.post();
    }
    gravaPacote(t, pasta + QStringLiteral("/RECEITAS_9_TO.XML"), CodificacaoPacote::Win1252);
}

class ArrecadacaoReceitas : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ambiente = new teste::AmbienteGerador(false);
        ambiente->executa(kReceitas);
        tabelas = new QTemporaryDir;
        gravaContasDeducao(tabelas->path(), 0);
        tabelasLongas = new QTemporaryDir;
        gravaContasDeducao(tabelasLongas->path(), 16);
    }
    static void TearDownTestSuite() {
        delete ambiente;
        ambiente = nullptr;
        delete tabelas;
        tabelas = nullptr;
        delete tabelasLongas;
        tabelasLongas = nullptr;
    }

    // A run's state up to the revenue files: the period and entity, the revenue unit, and the
    // revenue codes the revenue account file loads.
    static MemTable& prepara(const char* periodo, const char* entidade) {
        teste::AmbienteGerador& a = *ambiente;
        a.fw.iniciaExecucao(1);
        a.visao.linhas.clear();
        a.periodo(periodo, entidade);
        a.contexto.orgaoReceita = QStringLiteral("04");
        a.contexto.unidadeReceita = QStringLiteral("0401");
        RecursosGerador recursos;
        return carregaContasReceita(a.fw, recursos)(GerContaReceita::consultaContas());
    }

    // The folder of the deduction codes, `longa` the one whose list begins with codes without
    // deductions; only entities with deductions may ask for it.
    static std::function<QString()> pastaTabelas(bool comDeducoes, bool longa = false) {
        return [comDeducoes, longa] {
            EXPECT_TRUE(comDeducoes) << "the deduction codes were read";
            return (longa ? tabelasLongas : tabelas)->path() + u'/';
        };
    }

    static inline teste::AmbienteGerador* ambiente = nullptr;
    static inline QTemporaryDir* tabelas = nullptr;
    static inline QTemporaryDir* tabelasLongas = nullptr;
};

const QString k10 = QStringLiteral("01234567000195|");
const QString k20 = QStringLiteral("22222222000122|");

TEST_F(ArrecadacaoReceitas, RevenueTrialBalanceByLevelWithTheCourtsDeductions) {
    struct Caso {
        const char* periodo;
        const char* entidade;
        QStringList registros;
    };
    const std::vector<Caso> casos = {
        // Budget, budget updated by the changes to June, revenue of May and June (the last
        // day's evening included) and to June. The sent ITBI code is not reported but its
        // revenue counts above it; 1113 has revenue but no valid analytic code below; 1300 and
        // 1325 have nothing. The IPTU takes the resource of its breakdown's items, the chosen
        // entity's first; ICMS reports under an origin the table lacks. 9170 keeps one digit at
        // the first level, so the deduction codes complete only 9171.12 and add the others; the
        // deductions without a level still add up to it.
        {"03",
         "10",
         {k10 + "3|2013|04|0401|62120000000000000|1000000000000000|000000000|2350.00|2450.00|"
                "265.00|265.00|365.00|RECEITAS CORRENTES|S|1|000",
          k10 + "3|2013|04|0401|62120000000000000|1100000000000000|000000000|1550.00|1650.00|"
                "265.00|265.00|365.00|RECEITA TRIBUTARIA|S|2|000",
          k10 + "3|2013|04|0401|62120000000000000|1112000000000000|000000000|1500.00|1600.00|"
                "255.00|255.00|355.00|IMPOSTOS|S|4|000",
          k10 + "3|2013|04|0401|62120000000000000|1112020000000000|001001000|1200.00|1300.00|"
                "230.00|230.00|330.00|IPTU|A|5|000",
          k10 + "3|2013|04|0401|62120000000000000|1722010000000000|000000000|800.00|800.00|0.00|"
                "0.00|0.00|||0|000",
          k10 + "3|2013|04|0401|62131000000000000|9000000000000000|000000000|5.00|5.00|0.00|"
                "0.00|1.00|DEDUCOES|S|1|105",
          k10 + "3|2013|04|0401|62131000000000000|9170000000000000|000000000|42.00|42.00|3.50|"
                "3.50|4.50|DEDUCOES DA RECEITA|S|1|105",
          k10 + "3|2013|04|0401|62131000000000000|9171120000000000|001000000|30.00|30.00|2.00|"
                "2.00|2.00|DEDUCAO DO IPTU|A|5|105",
          k10 + "3|2013|04|0401|62131000000000000|9171130000000000|001000000|8.00|8.00|1.50|"
                "1.50|1.50|DEDUCAO DO ISS|A|0|105",
          k10 + "3|2013|04|0401|62131000000000000|9172010500000000|001000000|4.00|4.00|0.00|"
                "0.00|1.00|DEDUCAO DO ITR|A|0|105"}},
        // The year-end remittance: the whole year, its last day whole.
        {"07",
         "10",
         {k10 + "7|2013|04|0401|62120000000000000|1000000000000000|000000000|2350.00|2550.00|"
                "435.00|435.00|435.00|RECEITAS CORRENTES|S|1|000",
          k10 + "7|2013|04|0401|62120000000000000|1100000000000000|000000000|1550.00|1690.00|"
                "365.00|365.00|365.00|RECEITA TRIBUTARIA|S|2|000",
          k10 + "7|2013|04|0401|62120000000000000|1112000000000000|000000000|1500.00|1640.00|"
                "355.00|355.00|355.00|IMPOSTOS|S|4|000",
          k10 + "7|2013|04|0401|62120000000000000|1112020000000000|001001000|1200.00|1340.00|"
                "330.00|330.00|330.00|IPTU|A|5|000",
          k10 + "7|2013|04|0401|62120000000000000|1722010000000000|000000000|800.00|860.00|"
                "70.00|70.00|70.00|||0|000",
          k10 + "7|2013|04|0401|62131000000000000|9000000000000000|000000000|5.00|5.00|1.00|"
                "1.00|1.00|DEDUCOES|S|1|105",
          k10 + "7|2013|04|0401|62131000000000000|9170000000000000|000000000|42.00|48.00|4.50|"
                "4.50|4.50|DEDUCOES DA RECEITA|S|1|105",
          k10 + "7|2013|04|0401|62131000000000000|9171120000000000|001000000|30.00|36.00|2.00|"
                "2.00|2.00|DEDUCAO DO IPTU|A|5|105",
          k10 + "7|2013|04|0401|62131000000000000|9171130000000000|001000000|8.00|8.00|1.50|"
                "1.50|1.50|DEDUCAO DO ISS|A|0|105",
          k10 + "7|2013|04|0401|62131000000000000|9172010500000000|001000000|4.00|4.00|1.00|"
                "1.00|1.00|DEDUCAO DO ITR|A|0|105"}},
        // An entity without deductions; the IPTU's resource is now its own items'.
        {"03",
         "20",
         {k20 + "3|2013|04|0401|62120000000000000|1000000000000000|000000000|7000.00|7000.00|"
                "999.00|999.00|999.00|RECEITAS CORRENTES|S|1|000",
          k20 + "3|2013|04|0401|62120000000000000|1100000000000000|000000000|7000.00|7000.00|"
                "999.00|999.00|999.00|RECEITA TRIBUTARIA|S|2|000",
          k20 + "3|2013|04|0401|62120000000000000|1112000000000000|000000000|7000.00|7000.00|"
                "999.00|999.00|999.00|IMPOSTOS|S|4|000",
          k20 + "3|2013|04|0401|62120000000000000|1112020000000000|002000000|7000.00|7000.00|"
                "999.00|999.00|999.00|IPTU|A|5|000"}},
        // The consolidated remittance still reports the chosen entity alone.
        {"08",
         "20",
         {k20 + "8|2013|04|0401|62120000000000000|1000000000000000|000000000|7000.00|7000.00|"
                "999.00|999.00|999.00|RECEITAS CORRENTES|S|1|000",
          k20 + "8|2013|04|0401|62120000000000000|1100000000000000|000000000|7000.00|7000.00|"
                "999.00|999.00|999.00|RECEITA TRIBUTARIA|S|2|000",
          k20 + "8|2013|04|0401|62120000000000000|1112000000000000|000000000|7000.00|7000.00|"
                "999.00|999.00|999.00|IMPOSTOS|S|4|000",
          k20 + "8|2013|04|0401|62120000000000000|1112020000000000|002000000|7000.00|7000.00|"
                "999.00|999.00|999.00|IPTU|A|5|000"}},
    };
    // The same file whether the deductions come from one query or from several.
    for (const bool longa : {false, true}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(longa ? "deductions in two queries" : "deductions in one query");
            SCOPED_TRACE(std::string(caso.periodo) + " " + caso.entidade);
            MemTable& contas = prepara(caso.periodo, caso.entidade);
            GerBalanceteReceita g(contas,
                                  pastaTabelas(QLatin1String(caso.entidade) == u"10", longa));
            ASSERT_TRUE(g.executa(ambiente->fw));
            EXPECT_EQ(teste::AmbienteGerador::linhas(ambiente->registros("BalanceteReceita")),
                      teste::AmbienteGerador::linhas(caso.registros));
            EXPECT_TRUE(ambiente->problemas().isEmpty());
            EXPECT_FALSE(ambiente->arquivo(QStringLiteral("BalanceteReceita.xml")).isEmpty());
        }
    }
}

QString problema(int lancamento) {
    return QStringLiteral(
               "Impeditivo: Lançamento da Receita de Dedução com Problema, Nº Lanc. %1, sem "
               "informação de Retenção da Ficha de Receita!!! / Entre no Módulo Contas, clique no "
               "botão \"Receitas/Lançamento\" e efetue o acerto.")
        .arg(lancamento);
}

QString mensal(const QString& cnpj, const char* conta, const char* id, const char* meses,
               const char* caracteristica) {
    return cnpj + QStringLiteral("3|2013|04|0401|") + QString::fromLatin1(conta) + u'|' +
           QString::fromLatin1(id) + QStringLiteral("||") + QString::fromLatin1(meses) +
           QStringLiteral("|0.00|0.00|0.00|0.00|0.00|0.00|") + QString::fromLatin1(caracteristica);
}

const char* const kReceitaCorrente = "62120000000000000";
const char* const kDeducao = "62131000000000000";
const char* const kZeros = "0.00|0.00|0.00|0.00|0.00|0.00";

TEST_F(ArrecadacaoReceitas, MonthlyRevenueByAccountWithDeductionsAndTheirProblems) {
    struct Caso {
        const char* entidade;
        QStringList registros;
        int escritos;  // the records with revenue, which the writer keeps
        QStringList problemas;
    };
    const std::vector<Caso> casos = {
        // Every account of the levels has its record, revenue or not. The deduction codes
        // overwrite the months of 9171.12 (its March receipt included) and add their own; a
        // code without deductions still gets its record. Both receipts without a deducted
        // item up to June are problems, the other entity's included.
        {"10",
         {mensal(k10, kReceitaCorrente, "1000000000000000", "100.00|0.00|0.00|0.00|145.00|120.00",
                 "000"),
          mensal(k10, kReceitaCorrente, "1100000000000000", "100.00|0.00|0.00|0.00|145.00|120.00",
                 "000"),
          mensal(k10, kReceitaCorrente, "1112000000000000", "100.00|0.00|0.00|0.00|135.00|120.00",
                 "000"),
          mensal(k10, kReceitaCorrente, "1112020000000000", "100.00|0.00|0.00|0.00|110.00|120.00",
                 "000"),
          mensal(k10, kReceitaCorrente, "1300000000000000", kZeros, "000"),
          mensal(k10, kReceitaCorrente, "1325000000000000", kZeros, "000"),
          mensal(k10, kReceitaCorrente, "1722010000000000", kZeros, "000"),
          mensal(k10, kDeducao, "9000000000000000", "0.00|0.00|1.00|0.00|0.00|0.00", "105"),
          mensal(k10, kDeducao, "9170000000000000", "0.00|1.00|0.00|0.00|3.50|0.00", "105"),
          mensal(k10, kDeducao, "9171120000000000", "0.00|0.00|0.00|0.00|2.00|0.00", "105"),
          mensal(k10, kDeducao, "9171130000000000", "0.00|0.00|0.00|0.00|1.50|0.00", "105"),
          mensal(k10, kDeducao, "9172010500000000", "0.00|1.00|0.00|0.00|0.00|0.00", "105"),
          mensal(k10, kDeducao, "9180000000000000", kZeros, "105"),
          mensal(k10, kDeducao, "9190000000000000", kZeros, "105")},
         9,
         {problema(11), problema(12)}},
        {"20",
         {mensal(k20, kReceitaCorrente, "1000000000000000", "0.00|0.00|0.00|0.00|999.00|0.00",
                 "000"),
          mensal(k20, kReceitaCorrente, "1100000000000000", "0.00|0.00|0.00|0.00|999.00|0.00",
                 "000"),
          mensal(k20, kReceitaCorrente, "1112000000000000", "0.00|0.00|0.00|0.00|999.00|0.00",
                 "000"),
          mensal(k20, kReceitaCorrente, "1112020000000000", "0.00|0.00|0.00|0.00|999.00|0.00",
                 "000"),
          mensal(k20, kReceitaCorrente, "1300000000000000", kZeros, "000"),
          mensal(k20, kReceitaCorrente, "1325000000000000", kZeros, "000"),
          mensal(k20, kReceitaCorrente, "1722010000000000", kZeros, "000"),
          mensal(k20, kDeducao, "9000000000000000", kZeros, "105"),
          mensal(k20, kDeducao, "9171120000000000", kZeros, "105")},
         4,
         {problema(11), problema(12)}},
    };
    // The same file whether the deductions come from one query or from several.
    for (const bool longa : {false, true}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(longa ? "deductions in two queries" : "deductions in one query");
            SCOPED_TRACE(caso.entidade);
            MemTable& contas = prepara("03", caso.entidade);
            GerReceita g(contas, pastaTabelas(QLatin1String(caso.entidade) == u"10", longa));
            ASSERT_TRUE(g.executa(ambiente->fw));
            EXPECT_EQ(teste::AmbienteGerador::linhas(ambiente->registros("Receita")),
                      teste::AmbienteGerador::linhas(caso.registros));
            EXPECT_EQ(teste::AmbienteGerador::linhas(ambiente->problemas()),
                      teste::AmbienteGerador::linhas(caso.problemas));
            // The list counts every record; the file holds those with revenue.
            ASSERT_EQ(ambiente->visao.linhas.size(), 1u);
            EXPECT_EQ(ambiente->visao.linhas[0].fechamento->registros, caso.registros.size());
            EXPECT_EQ(ambiente->arquivo(QStringLiteral("Receita.xml")).count("<Receita>"),
                      caso.escritos);
        }
    }
}

TEST_F(ArrecadacaoReceitas, MonthlyRevenueOfTheLastBimesterCoversTheWholeYear) {
    MemTable& contas = prepara("06", "10");
    GerReceita g(contas, pastaTabelas(true));
    ASSERT_TRUE(g.executa(ambiente->fw));
    EXPECT_TRUE(ambiente->registros("Receita").contains(
        k10 +
        "6|2013|04|0401|62120000000000000|1722010000000000||0.00|0.00|0.00|0.00|0.00|0.00|"
        "0.00|0.00|0.00|0.00|0.00|70.00|000"));
    EXPECT_EQ(ambiente->problemas(), QStringList({problema(11), problema(12), problema(13)}));
}

}  // namespace
