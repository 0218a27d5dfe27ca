/*
 * Turns a two-character period code, "00" to "08", into that period's months, dates and output
 * folder, and into the ordered list of files a run of that period writes. One table, kOrdem, lists
 * every file in call order with a bit mask of the periods that send it. ordemGeradores filters
 * that table by the mask that mascara derives from the code, so the table's order is the run's
 * order. Codes are validated in one place, periodo, which mascara reuses for the bimesters.
 */
#include "generator/Periodos.h"

#include <array>

namespace tceto {

// Built once on first call and shared by reference; each text's index equals its code's number, so
// "03 - BIMESTRE" sits at index 3.
const QStringList& textosReferencia() {
    static const QStringList textos{
        QStringLiteral("00 - ORÇAMENTO"), QStringLiteral("01 - BIMESTRE"),
        QStringLiteral("02 - BIMESTRE"),  QStringLiteral("03 - BIMESTRE"),
        QStringLiteral("04 - BIMESTRE"),  QStringLiteral("05 - BIMESTRE"),
        QStringLiteral("06 - BIMESTRE"),  QStringLiteral("07ª  REMESSA"),
        QStringLiteral("08ª  REMESSA"),
    };
    return textos;
}

QString Periodo::pasta() const {
    if (orcamento()) {
        return QStringLiteral("ORC_INICIAL");
    }
    // For code "03" of year 2000 the folder is "BIM032000"; the year is appended as plain digits
    // with no separator.
    return QStringLiteral("BIM") + bim + QString::number(ano);
}

std::optional<Periodo> periodo(const QString& bim, int ano) {
    // Accepts exactly two characters with a leading zero and a last digit from 0 to 8, so "9",
    // "09" or "003" all give nullopt.
    if (bim.size() != 2 || bim.front() != u'0' || bim.back() < u'0' || bim.back() > u'8') {
        return std::nullopt;
    }
    Periodo p;
    p.bim = bim;
    p.ano = ano;
    const int n = bim.back().digitValue();
    // The initial budget returns here with empty months and invalid dates, which travaDiario reads
    // as no journal lock.
    if (n == 0) {
        return p;
    }
    // The year-end remittances cover the whole year but keep the last bimester's months.
    const int primeiroMes = n <= 6 ? 2 * n - 1 : 11;
    // Bimesters 1 to 6 start at month 2n-1: for "03", primeiroMes is 5, so mes1 is "05" and mes2
    // is "06". Codes 07 and 08 both give "11" and "12".
    p.mes1 = QStringLiteral("%1").arg(primeiroMes, 2, 10, QLatin1Char('0'));
    p.mes2 = QStringLiteral("%1").arg(primeiroMes + 1, 2, 10, QLatin1Char('0'));
    // Only the year-end remittances start on the first of January; a bimester starts on the first
    // of its own first month, so "03" starts on 1 May.
    p.inicio = QDate(ano, n <= 6 ? primeiroMes : 1, 1);
    // ultimoMes is built only to ask the second month's length, so fim is that month's last day
    // whatever it is: "03" in 2000 ends on 30 June, and "01" in 2000 ends on 29 February.
    const QDate ultimoMes(ano, primeiroMes + 1, 1);
    p.fim = QDate(ano, primeiroMes + 1, ultimoMes.daysInMonth());
    return p;
}

namespace {

enum : unsigned { P00 = 1, P0106 = 2, P07 = 4, P08 = 8, TODOS = P00 | P0106 | P07 | P08 };

struct Linha {
    EntradaOrdem entrada;
    // Bit mask of the periods whose run includes this file.
    unsigned periodos;
};

// The court's file set in call order. The 7th and 8th remittances call a subset of the
// bimesters' generators in this same order.
constexpr std::array<Linha, 33> kOrdem{{
    {{"Orgao", "Orgao.xml", false}, TODOS},
    {{"Unidade", "UnidadeOrcamentaria.xml", false}, TODOS},
    {{"Funcao", "Funcao.xml", false}, TODOS},
    {{"SubFuncao", "SubFuncao.xml", false}, TODOS},
    {{"Programa", "Programa.xml", false}, TODOS},
    {{"ProjAtiv", "ProjetoAtividade.xml", false}, TODOS},
    {{"RecursoVinculado", "RecursoVinculado.xml", false}, TODOS},
    {{"RubricaDespesa", "RubricaDespesa.xml", false}, TODOS},
    {{"ContaReceita", "ContaReceitaOrcamentaria.xml", false}, TODOS},
    {{"LeisOrcamentarias", "LeiOrcamentaria.xml", false}, P00},
    {{"PPA", "Ppa.xml", false}, P00},
    {{"LOAReceita", "LoaReceita.xml", false}, P00},
    {{"LOADespesa", "LoaDespesa.xml", false}, P00},
    {{"MetasFiscaisAnexoI", "MetaFiscalAnexoI.xml", false}, P00},
    {{"Credor", "Credor.xml", false}, P0106 | P07 | P08},
    {{"MovimentoContabil", "MovimentoContabil.xml", true}, P0106 | P07},
    {{"RecDespExtraOrcamentarias", "ReceitaDespesaExtraOrcamentaria.xml", true}, P0106},
    {{"Transferencias", "Transferencia.xml", true}, P0106},
    {{"AlteracoesLeis", "AlteracaoLei.xml", true}, P0106 | P07 | P08},
    {{"DecretoAlteracaoOrcamentaria", "DecretoAlteracaoOrcamentaria.xml", true}, P0106 | P07 | P08},
    {{"BalanceteDespesa", "BalanceteDespesa.xml", true}, P0106 | P07 | P08},
    {{"BalanceteVerificacao", "BalanceteVerificacao.xml", true}, P0106 | P07 | P08},
    {{"BalanceteReceita", "BalanceteReceita.xml", true}, P0106 | P07 | P08},
    {{"Receita", "Receita.xml", true}, P0106},
    {{"Empenhos", "Empenho.xml", true}, P0106},
    {{"Liquidacao", "Liquidacao.xml", true}, P0106},
    {{"ComprovanteLiquidacao", "ComprovanteLiquidacao.xml", true}, P0106},
    {{"Pagamento", "Pagamento.xml", true}, P0106},
    {{"DepositoPagamento", "DepositoPagamento.xml", true}, P0106},
    {{"PagamentoFinanceiro", "PagamentoFinanceiro.xml", true}, P0106},
    {{"ContaDisponibilidade", "ContaDisponibilidade.xml", true}, P0106 | P07 | P08},
    {{"BemAtivoImobilizado", "BemAtivoImobilizado.xml", true}, P07 | P08},
    {{"InfoRemessa", "InfoRemessa.xml", true}, TODOS},
}};

// Maps a code to its period bit, or to 0 for any code that periodo rejects.
unsigned mascara(const QString& bim) {
    if (bim == QLatin1String("00")) {
        return P00;
    }
    if (bim == QLatin1String("07")) {
        return P07;
    }
    if (bim == QLatin1String("08")) {
        return P08;
    }
    // Only codes 01 to 06 can pass here; the year passed is irrelevant because only whether
    // periodo accepts the code is used.
    return periodo(bim, 2000) ? P0106 : 0u;
}

}  // namespace

// Keeps kOrdem's order, so the entries come out in call order; a mask of 0 matches no row and
// yields an empty list.
std::vector<EntradaOrdem> ordemGeradores(const QString& bim) {
    const unsigned m = mascara(bim);
    std::vector<EntradaOrdem> ordem;
    for (const Linha& linha : kOrdem) {
        if ((linha.periodos & m) != 0) {
            ordem.push_back(linha.entrada);
        }
    }
    return ordem;
}

QString rotuloTipoArquivo(const QString& bim, bool doPeriodo) {
    // The final remittances label all their files by remittance, relational ones included, e.g.
    // "07ª Remessa"; doPeriodo matters only for codes 00 to 06.
    if (bim == QLatin1String("07") || bim == QLatin1String("08")) {
        return bim + QStringLiteral("ª Remessa");
    }
    if (!doPeriodo) {
        return QStringLiteral("Relacional");
    }
    if (bim == QLatin1String("00")) {
        return QStringLiteral("Orçamento");
    }
    // A bimester reads e.g. "03º Bimestre".
    return bim + QStringLiteral("º Bimestre");
}

}  // namespace tceto
