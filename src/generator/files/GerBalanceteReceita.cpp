/*
 * Builds the SQL and fills the records of the revenue trial balance, as a GerReceitaPorNivel that
 * supplies one query per classification level and one for the deductions. consultaNivel returns,
 * per account, four sums: the initial budget, the budget with its changes, the revenue of the
 * period and the revenue to the period's end. consultaDeducoes returns a single row whose columns
 * are numbered per deduction prefix, fed by one shared read of the deduction receipts. temValores
 * drops rows whose four amounts are all zero. preencheNova writes who reports the account, and
 * preencheValores writes its amounts and description.
 */
#include "generator/files/GerBalanceteReceita.h"

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumPeriodo.h"
#include "generator/files/GerComumReceita.h"
#include "generator/files/GerContaReceita.h"

namespace tceto {
namespace {

// The date bounds of the sums: the period's, except for the budget changes of accounts matched by
// their own code, which are compared by month even in the year-end remittances.
struct Limites {
    // mes2 keeps the period's last month as a number and is bound as a parameter, not written into
    // the text; a month of "06" gives 6.
    explicit Limites(const Periodo& p) : filtro(p), mes2(qint32(p.mes2.toInt())) {}

    SqlMontado noPeriodo(const QString& coluna) const {
        SqlMontado s;
        filtro.noPeriodo(s, coluna, false);
        return s;
    }
    SqlMontado ateOFim(const QString& coluna) const {
        SqlMontado s;
        filtro.ateOFim(s, coluna);
        return s;
    }
    SqlMontado ateOMes(const QString& coluna) const {
        SqlMontado s;
        // Only the month is compared, so with mes2 = 6 a change dated in any month from 1 to 6
        // passes; the year is left to the rest of the query.
        s << " AND (EXTRACT(MONTH FROM " << coluna << ") <= ";
        s.valor(mes2) << ")";
        return s;
    }

    FiltroPeriodo filtro;
    Value mes2;
};

// Sums RECALP.VALOR over the allocations RECDIS and RECTAB place in the combination, restricted to
// the entity through RECDIS.EMPRESA and to the dates `limite` allows.
SqlMontado alteracao(const QString& combinacao, const Value& entidade, const SqlMontado& limite) {
    return somaReceita("RECALP.VALOR",
                       "RECALP INNER JOIN RECDIS ON RECDIS.FICHA = RECALP.FICHA INNER JOIN RECTAB "
                       "ON RECTAB.CODRE = RECDIS.CODRE",
                       combinacao, "RECDIS.EMPRESA", entidade, limite);
}

// All four amounts must be zero for a row to count as empty; one nonzero column, even a negative
// one, keeps it.
bool semValores(const MemTable& linha) {
    return decimalColuna(linha, "ORC_INCIAL").isZero() &&
           decimalColuna(linha, "ORC_ATUAL").isZero() &&
           decimalColuna(linha, "BIMESTRE").isZero() &&
           decimalColuna(linha, "BIM_ACUMULADO").isZero();
}

// Every amount is written as a 'V' field with two decimals.
QString valor(const MemTable& linha, const char* coluna) {
    return FormataCampo(u'V', textoColuna(linha, coluna), 2);
}

// Fields 1 to 8: who reports the account and under which codes.
void preencheIdentificacao(MemTable& registro, const ContextoGeracao& contexto,
                           const MemTable& linha, const QString& conta, const QString& tipo) {
    // Fields 1 to 8 start with the shared account fields; only the resource link is decided here.
    preencheContaReceita(registro, contexto, linha, conta);
    // Only analytic accounts are tied to a resource.
    registro.setValue(QStringLiteral("idRecursoVinculado"),
                      tipo.trimmed() == QLatin1String("A")
                          ? FormataCampo(u'S', textoColuna(linha, "VINCULO"), 9)
                          : QStringLiteral("000000000"));
}

// Fields 9 to 17: the amounts and what the account is. The bimester's goal is what it realised.
void preencheValoresDaConta(MemTable& registro, const MemTable& linha, const QString& descricao,
                            const QString& tipo, const QString& nivel) {
    registro.setValue(QStringLiteral("valorReceitaOrcadaInicial"), valor(linha, "ORC_INCIAL"));
    registro.setValue(QStringLiteral("valorReceitaOrcadaAtualizada"), valor(linha, "ORC_ATUAL"));
    registro.setValue(QStringLiteral("metaArrecadacaoBimestral"), valor(linha, "BIMESTRE"));
    registro.setValue(QStringLiteral("valorReceitaRealizadaBimestral"), valor(linha, "BIMESTRE"));
    registro.setValue(QStringLiteral("valorReceitaRealizadaAcumulada"),
                      valor(linha, "BIM_ACUMULADO"));
    registro.setValue(QStringLiteral("descricao"), FormataCampo(u'S', descricao, 255));
    registro.setValue(QStringLiteral("tipoNivelConta"), FormataCampo(u'S', tipo, 1));
    // The level is written as an integer of at most two digits.
    registro.setValue(QStringLiteral("numeroNivelConta"), FormataCampo(u'I', nivel, 2));
    registro.setValue(QStringLiteral("caracteristicaPeculiar"),
                      FormataCampo(u'S', textoColuna(linha, "CARACTERISTICA"), 3));
}

}  // namespace

const Layout& GerBalanceteReceita::layout() const {
    return *layoutDoDataset("BalanceteReceita");
}

SqlMontado GerBalanceteReceita::consultaNivel(const ContextoGeracao& contexto, int nivel) const {
    const Limites limites(contexto.periodo);
    const Value entidade = valorEntidade(contexto);
    const int prefixo = prefixoNivelReceita(nivel);
    const QString conta = codigoDoNivel(prefixo);
    const QString alp = QStringLiteral("RECALP.DTLAN");
    // Tested on the receipts of each account's allocations, never looked up by the date index,
    // whose range for the period would be read again for every allocation.
    const QString rec = semIndice(QStringLiteral("RECEIT.DTLAN"));

    SqlMontado s;
    s << "SELECT DISTINCT " << colunasEntidade(entidade) << ", " << colunasContaECaracteristica()
      << ", " << vinculoDaConta(conta, entidade) << " AS VINCULO, " << conta
      << " AS CODCONTARECEITA, " << colunaDaReceitaInformada("NOMRE") << ", "
      << colunaDaReceitaInformada("NIVEL") << ", " << colunaDaReceitaInformada("TIPO");
    // porCombinacao builds one expression per combination of the level's prefix; the boolean tells
    // whether the account is matched by its own code.
    s << ", "
      << porCombinacao(prefixo, [&](const QString& c, bool) { return somaOrcamento(c, entidade); })
      << " AS ORC_INCIAL, "
      << porCombinacao(prefixo,
                       [&](const QString& c, bool propria) {
                           // The updated budget adds the changes to the initial amount: up to the
                           // period's month when the account is matched by its own code, otherwise
                           // up to the period's end.
                           SqlMontado atual;
                           atual << somaOrcamento(c, entidade) << " + "
                                 << alteracao(
                                        c, entidade,
                                        propria ? limites.ateOMes(alp) : limites.ateOFim(alp));
                           return atual;
                       })
      << " AS ORC_ATUAL, "
      << porCombinacao(prefixo,
                       [&](const QString& c, bool) {
                           // The period's receipts feed BIMESTRE and those to the period's end
                           // feed BIM_ACUMULADO, both tested on the non-indexed date.
                           return somaArrecadacao(c, entidade, limites.noPeriodo(rec));
                       })
      << " AS BIMESTRE, "
      << porCombinacao(prefixo,
                       [&](const QString& c, bool) {
                           return somaArrecadacao(c, entidade, limites.ateOFim(rec));
                       })
      << " AS BIM_ACUMULADO" << origemReceitasDoNivel(nivel);
    return s;
}

SqlMontado GerBalanceteReceita::consultaDeducoes(const ContextoGeracao& contexto,
                                                 const std::vector<QString>& prefixos) const {
    const Limites limites(contexto.periodo);
    const Value entidade = valorEntidade(contexto);
    const QString data = QStringLiteral("A.DTLAN");

    SqlMontado s;
    // The reporting account, characteristic and resource link are fixed literals for every
    // deduction row.
    s << "SELECT CADCLI.MEXER AS EXERCICIO, " << colunasEntidade(entidade)
      << ", '62131000000000000' AS BALCO_TCE, '105' AS CARACTERISTICA, '001000000' AS VINCULO";
    // Each deduction's bimester and year to date from one read of the receipts for them all.
    std::vector<SqlMontado> somas;
    // d counts from 1, so each deduction's column names run from the first prefix.
    for (size_t d = 1; d <= prefixos.size(); ++d) {
        const QString& prefixo = prefixos[d - 1];
        const SqlMontado orcado = deducaoOrcada(prefixo, entidade);
        SqlMontado alterado;
        // The changes are negated, and COALESCE gives 0 when the deduction has none, so ORC_ATUAL
        // equals ORC_INCIAL then.
        alterado << "(SELECT COALESCE(SUM(A.VALOR*-1), 0) FROM RECALP A INNER JOIN "
                    "RECORC_DEDUCOES Z ON Z.FICHA = A.FICHA_DEDUZ INNER JOIN RECDIS R ON R.FICHA = "
                    "A.FICHA_DEDUZ WHERE (A.VALOR <> 0)"
                 << limites.ateOFim(data) << " AND " << condicaoDeducao(prefixo, entidade) << ")";
        const auto daDeducao = [&prefixo](const SqlMontado& limite) {
            SqlMontado c;
            c << limite << " AND " << codigoDeducao(prefixo);
            return c;
        };
        // The columns D.V are numbered from the sums already pushed: for d = 1, somas is empty,
        // giving V1 and V2; for d = 2 it holds two, giving V3 and V4.
        s << ", " << orcado << " AS " << colunaDaDeducao(d, "ORC_INCIAL") << ", " << orcado << " + "
          << alterado << " AS " << colunaDaDeducao(d, "ORC_ATUAL") << ", D.V"
          << QString::number(somas.size() + 1) << " AS " << colunaDaDeducao(d, "BIMESTRE")
          << ", D.V" << QString::number(somas.size() + 2) << " AS "
          << colunaDaDeducao(d, "BIM_ACUMULADO");
        // The period's sum must be pushed before the sum to the end, matching the V numbers
        // written above for BIMESTRE and BIM_ACUMULADO.
        somas.push_back(daDeducao(limites.filtro.condicaoNoPeriodo(data, false)));
        somas.push_back(daDeducao(limites.filtro.condicaoAteOFim(data)));
    }
    // The cross join repeats the deduction sums for each row of CADCLI, which also supplies
    // EXERCICIO.
    s << " FROM CADCLI CROSS JOIN " << deducoesArrecadadas(entidade, somas) << " D";
    return s;
}

bool GerBalanceteReceita::temValores(const MemTable& linha) const {
    return !semValores(linha);
}

// A deduction account is identified the same way as any other, so the deduction flag is not used.
void GerBalanceteReceita::preencheNova(MemTable& registro, const ContextoGeracao& contexto,
                                       const MemTable& linha, const QString& conta, const Conta& c,
                                       bool /*deducao*/) const {
    preencheIdentificacao(registro, contexto, linha, conta, c.tipo);
}

// An account the levels already wrote keeps who reports it and under which resource; it takes
// the deduction's amounts and description.
void GerBalanceteReceita::preencheValores(MemTable& registro, const MemTable& linha,
                                          const Conta& c) const {
    // Only fields 9 to 17 are written, leaving the identification already in the record.
    preencheValoresDaConta(registro, linha, c.descricao, c.tipo, c.nivel);
}

void geraBalanceteReceita(FrameworkGerador& fw, RecursosGerador& recursos) {
    // The generator takes the revenue codes loaded into recursos and the auxiliary-tables folder,
    // and runs at once.
    GerBalanceteReceita(contasReceita(recursos), pastaTabelasAuxiliares).executa(fw);
}

}  // namespace tceto
