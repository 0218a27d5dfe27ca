/*
 * Tests the period table. periodo turns a two-character code and a year into the months, first and
 * last dates, output folder and journal lock of a period. ordemGeradores lists the files generated
 * for a code, in call order, and rotuloTipoArquivo labels each file. Codes 01 to 06 are bimesters,
 * 07 and 08 cover the whole year, and 00 is the initial budget with no dates. Any other code
 * yields a false result from periodo and an empty list from ordemGeradores.
 */
#include <gtest/gtest.h>

#include "generator/Periodos.h"

using namespace tceto;

namespace {

// Turns the generator order into a list of file names, so whole sequences can be compared with ==
// and joined with +.
QStringList arquivos(const QString& bim) {
    QStringList nomes;
    for (const EntradaOrdem& e : ordemGeradores(bim)) {
        nomes << QString::fromLatin1(e.arquivo);
    }
    return nomes;
}

}  // namespace

// The end dates come from the calendar rather than fixed values: February ends on the 29th in 2012
// and 2000, but on the 28th in 1900, which is divisible by 100 but not by 400. Codes 07 and 08
// span January 1 to December 31 yet report months 11 and 12.
TEST(Periodos, DatesMonthsAndFolderOfEveryPeriod) {
    struct Caso {
        const char* bim;
        int ano;
        const char* mes1;
        const char* mes2;
        QDate inicio;
        QDate fim;
        const char* pasta;
    };
    const Caso casos[] = {
        {"01", 2012, "01", "02", QDate(2012, 1, 1), QDate(2012, 2, 29), "BIM012012"},
        {"01", 2013, "01", "02", QDate(2013, 1, 1), QDate(2013, 2, 28), "BIM012013"},
        {"01", 1900, "01", "02", QDate(1900, 1, 1), QDate(1900, 2, 28), "BIM011900"},
        {"01", 2000, "01", "02", QDate(2000, 1, 1), QDate(2000, 2, 29), "BIM012000"},
        {"02", 2013, "03", "04", QDate(2013, 3, 1), QDate(2013, 4, 30), "BIM022013"},
        {"03", 2013, "05", "06", QDate(2013, 5, 1), QDate(2013, 6, 30), "BIM032013"},
        {"04", 2013, "07", "08", QDate(2013, 7, 1), QDate(2013, 8, 31), "BIM042013"},
        {"05", 2013, "09", "10", QDate(2013, 9, 1), QDate(2013, 10, 31), "BIM052013"},
        {"06", 2013, "11", "12", QDate(2013, 11, 1), QDate(2013, 12, 31), "BIM062013"},
        {"07", 2013, "11", "12", QDate(2013, 1, 1), QDate(2013, 12, 31), "BIM072013"},
        {"08", 2013, "11", "12", QDate(2013, 1, 1), QDate(2013, 12, 31), "BIM082013"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.bim) + "/" + std::to_string(c.ano));
        const auto p = periodo(QString::fromLatin1(c.bim), c.ano);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->mes1, QLatin1String(c.mes1));
        EXPECT_EQ(p->mes2, QLatin1String(c.mes2));
        EXPECT_EQ(p->inicio, c.inicio);
        EXPECT_EQ(p->fim, c.fim);
        // The folder name is "BIM", then the code, then the four-digit year; for example, 03 in
        // 2013 gives BIM032013.
        EXPECT_EQ(p->pasta(), QLatin1String(c.pasta));
        // Every dated period locks the journal; only 00 does not.
        EXPECT_TRUE(p->travaDiario());
    }
}

// Code 00 has empty months and an invalid end date, locks nothing, and uses a fixed folder name
// with no year.
TEST(Periodos, InitialBudgetHasNoDatesAndLocksNothing) {
    const auto p = periodo(QStringLiteral("00"), 2013);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->mes1.isEmpty());
    EXPECT_FALSE(p->fim.isValid());
    EXPECT_FALSE(p->travaDiario());
    EXPECT_EQ(p->pasta(), QLatin1String("ORC_INICIAL"));
}

TEST(Periodos, UnknownCodesAreRefused) {
    // Matching is exact. "09" and "10" are out of range, "0", "1" and "000" have the wrong length,
    // and "" and "AA" are not codes.
    for (const char* bim : {"09", "", "0", "1", "10", "AA", "000"}) {
        EXPECT_FALSE(periodo(QString::fromLatin1(bim), 2013)) << bim;
        EXPECT_TRUE(ordemGeradores(QString::fromLatin1(bim)).empty()) << bim;
    }
}

TEST(Periodos, ListTextsStartWithTheirCodeInOrder) {
    const QStringList& textos = textosReferencia();
    ASSERT_EQ(textos.size(), 9);
    for (int i = 0; i < textos.size(); ++i) {
        // Text i starts with "0" followed by i, so the list index equals the code for all nine
        // entries, 00 to 08.
        EXPECT_EQ(textos[i].left(2), QStringLiteral("0%1").arg(i));
    }
    EXPECT_EQ(textos[0], QStringLiteral("00 - ORÇAMENTO"));
    EXPECT_EQ(textos[7], QStringLiteral("07ª  REMESSA"));
}

// The counts match the lists below: 9 relational files plus 6 for 00 gives 15, 9 plus 10 for 07
// gives 19, and 9 plus 9 for 08 gives 18.
TEST(OrdemGeradores, FileCountsPerPeriod) {
    EXPECT_EQ(ordemGeradores(QStringLiteral("00")).size(), 15u);
    for (const char* bim : {"01", "02", "03", "04", "05", "06"}) {
        EXPECT_EQ(ordemGeradores(QString::fromLatin1(bim)).size(), 27u) << bim;
    }
    EXPECT_EQ(ordemGeradores(QStringLiteral("07")).size(), 19u);
    EXPECT_EQ(ordemGeradores(QStringLiteral("08")).size(), 18u);
}

// Every order starts with the same nine relational files. Code 08 is code 07 without
// MovimentoContabil.xml.
TEST(OrdemGeradores, CallOrderOfTheBudgetAndYearEndRemittances) {
    const QStringList relacionais{"Orgao.xml",
                                  "UnidadeOrcamentaria.xml",
                                  "Funcao.xml",
                                  "SubFuncao.xml",
                                  "Programa.xml",
                                  "ProjetoAtividade.xml",
                                  "RecursoVinculado.xml",
                                  "RubricaDespesa.xml",
                                  "ContaReceitaOrcamentaria.xml"};
    const QStringList orcamento{"LeiOrcamentaria.xml",  "Ppa.xml",
                                "LoaReceita.xml",       "LoaDespesa.xml",
                                "MetaFiscalAnexoI.xml", "InfoRemessa.xml"};
    EXPECT_EQ(arquivos("00"), relacionais + orcamento);
    const QStringList fim07{"Credor.xml",
                            "MovimentoContabil.xml",
                            "AlteracaoLei.xml",
                            "DecretoAlteracaoOrcamentaria.xml",
                            "BalanceteDespesa.xml",
                            "BalanceteVerificacao.xml",
                            "BalanceteReceita.xml",
                            "ContaDisponibilidade.xml",
                            "BemAtivoImobilizado.xml",
                            "InfoRemessa.xml"};
    EXPECT_EQ(arquivos("07"), relacionais + fim07);
    QStringList fim08 = fim07;
    fim08.removeOne("MovimentoContabil.xml");
    EXPECT_EQ(arquivos("08"), relacionais + fim08);

    const QStringList bim = arquivos("03");
    // In a bimester, indexes 9 to 12 follow right after the nine relational files. Index 24 onward
    // holds the last three of the 27 files.
    EXPECT_EQ(bim.mid(9, 4),
              (QStringList{"Credor.xml", "MovimentoContabil.xml",
                           "ReceitaDespesaExtraOrcamentaria.xml", "Transferencia.xml"}));
    EXPECT_EQ(bim.mid(24), (QStringList{"PagamentoFinanceiro.xml", "ContaDisponibilidade.xml",
                                        "InfoRemessa.xml"}));
    EXPECT_FALSE(bim.contains("BemAtivoImobilizado.xml"));
}

// Checks the label of three files in each period. Relational files are labelled "Relacional"
// outside 07 and 08. Credor.xml is labelled "Relacional" in a bimester but takes the remittance
// label in 07 and 08. InfoRemessa.xml always takes the period's own label.
TEST(OrdemGeradores, FileKindLabelsSwitchAfterTheCreditorFile) {
    struct Caso {
        const char* bim;
        const char* credor;
        const char* info;
    };
    const Caso casos[] = {
        {"00", "", "Orçamento"},
        {"03", "Relacional", "03º Bimestre"},
        {"07", "07ª Remessa", "07ª Remessa"},
        {"08", "08ª Remessa", "08ª Remessa"},
    };
    for (const Caso& c : casos) {
        const QString bim = QString::fromLatin1(c.bim);
        for (const EntradaOrdem& e : ordemGeradores(bim)) {
            const QString rotulo = rotuloTipoArquivo(bim, e.doPeriodo);
            // The Orgao.xml label is not checked for 07 and 08.
            if (e.arquivo == std::string("Orgao.xml") && bim != QLatin1String("07") &&
                bim != QLatin1String("08")) {
                EXPECT_EQ(rotulo, QStringLiteral("Relacional")) << c.bim;
            }
            if (e.arquivo == std::string("Credor.xml")) {
                EXPECT_EQ(rotulo, QString::fromUtf8(c.credor)) << c.bim;
            }
            if (e.arquivo == std::string("InfoRemessa.xml")) {
                EXPECT_EQ(rotulo, QString::fromUtf8(c.info)) << c.bim;
            }
        }
    }
}
