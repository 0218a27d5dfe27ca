/*
 * Builds the receipt balance file from ten level queries and, for entities that have them, one
 * deduction query per deduction account. Each level query sums, per revenue account, the initial
 * and updated budget and the receipts of the period and up to its end, choosing between sums by
 * the account's own code and by its origin code. executa turns the non-empty rows into records,
 * tracking the written accounts in an IndiceContas so that a deduction on an account already
 * written edits that record instead of adding one. The table is sorted by account before the file
 * is closed.
 */
#include "generator/GerBalanceteReceita.h"

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/GerComum.h"
#include "generator/GerComumReceita.h"
#include "generator/GerContaReceita.h"

namespace tceto {
namespace {

const QString kArquivo = QStringLiteral("BalanceteReceita.xml");

// A month given as text becomes a bound 32-bit integer; text that is not a number gives 0.
Value mes(const QString& texto) {
    return Value(qint32(texto.toInt()));
}

// The date bounds of the sums. The bimesters compare months; the year-end remittances cover
// the whole year by its dates, the last day whole, except for the budget changes of accounts
// matched by their own code, which compare months there too.
struct Limites {
    SqlMontado alteracaoPropria;  // changes up to the end of the period
    SqlMontado alteracaoOrigem;
    SqlMontado periodo;    // receipts of the period
    SqlMontado acumulado;  // receipts up to the end of the period
};

// Bimester bound on months only, whatever the day: with mes2 "04", every date of January to April
// passes.
SqlMontado ateOMes(const QString& coluna, const Periodo& p) {
    SqlMontado s;
    s << " AND (EXTRACT(MONTH FROM " << coluna << ") <= ";
    s.valor(mes(p.mes2)) << ")";
    return s;
}

// Strictly before the day after the end, so a timestamp late on the last day still counts.
SqlMontado ateOFim(const QString& coluna, const Periodo& p) {
    SqlMontado s;
    s << " AND (" << coluna << " < ";
    s.valor(Value(p.fim.addDays(1))) << ")";
    return s;
}

// At year-end the dates from the start to the end day inclusive; otherwise only the two months of
// the bimester, e.g. mes1 "03" and mes2 "04" keep March and April.
SqlMontado noPeriodo(const QString& coluna, const Periodo& p) {
    SqlMontado s;
    if (p.remessaFinal()) {
        s << " AND (" << coluna << " >= ";
        s.valor(Value(p.inicio)) << " AND " << coluna << " < ";
        s.valor(Value(p.fim.addDays(1))) << ")";
    } else {
        s << " AND (EXTRACT(MONTH FROM " << coluna << ") IN (";
        s.valor(mes(p.mes1)) << ", ";
        s.valor(mes(p.mes2)) << "))";
    }
    return s;
}

// Year-end remittances bound by date, bimesters by month.
SqlMontado ateOPeriodo(const QString& coluna, const Periodo& p) {
    return p.remessaFinal() ? ateOFim(coluna, p) : ateOMes(coluna, p);
}

// The budgeted amount of a code combination for the entity, with no date bound: the budget law
// holds for the whole year.
SqlMontado orcamento(const QString& combinacao, const Value& entidade) {
    return somaReceita("RECORC.TOTOR", "RECORC INNER JOIN RECTAB ON RECTAB.CODRE = RECORC.CODRE",
                       combinacao, "RECORC.EMPRESA", entidade, SqlMontado());
}

// The budget changes of a combination for the entity, bounded by `limite`; the entity is tested on
// the item (RECDIS), not on the change.
SqlMontado alteracao(const QString& combinacao, const Value& entidade, const SqlMontado& limite) {
    return somaReceita("RECALP.VALOR",
                       "RECALP INNER JOIN RECDIS ON RECDIS.FICHA = RECALP.FICHA INNER JOIN RECTAB "
                       "ON RECTAB.CODRE = RECDIS.CODRE",
                       combinacao, "RECDIS.EMPRESA", entidade, limite);
}

// Picks the sum by the account's own code when the row's Z.CODRE is present, and the sum by its
// origin code otherwise.
SqlMontado porCombinacao(const SqlMontado& propria, const SqlMontado& origem, const char* nome) {
    SqlMontado s;
    s << ", CASE WHEN Z.CODRE IS NOT NULL THEN " << propria << " ELSE " << origem << " END AS "
      << nome;
    return s;
}

// The deductions of the court's codes that begin with a prefix, for the chosen entity.
SqlMontado deducoes(const QString& prefixo, const Value& entidade) {
    SqlMontado s;
    // Dots are removed before the match, so prefix "12" matches a court code written "1.2.3".
    s << " AND (REPLACE(Z.COD_TCE, '.', '') LIKE ";
    s.valor(Value(prefixo + u'%')) << ") AND (R.EMPRESA = ";
    s.valor(entidade) << ")";
    return s;
}

// A missing amount reads as a default Decimal, so it counts as zero below.
Decimal decimal(const MemTable& linha, const char* coluna) {
    return linha.asDecimal(QString::fromLatin1(coluna)).value_or(Decimal());
}

// A row whose four amounts are all zero is never written, neither at the levels nor among the
// deductions.
bool semValores(const MemTable& linha) {
    return decimal(linha, "ORC_INCIAL").isZero() && decimal(linha, "ORC_ATUAL").isZero() &&
           decimal(linha, "BIMESTRE").isZero() && decimal(linha, "BIM_ACUMULADO").isZero();
}

QString texto(const MemTable& linha, const char* coluna) {
    return linha.asText(QString::fromLatin1(coluna));
}

QString valor(const MemTable& linha, const char* coluna) {
    return FormataCampo(u'V', texto(linha, coluna), 2);
}

// Fields 1 to 8: who reports the account and under which codes.
void preencheIdentificacao(MemTable& registro, const ContextoGeracao& contexto,
                           const MemTable& linha, const QString& conta, const QString& tipo) {
    CabecalhoArquivo(contexto).preenche(registro, texto(linha, "CODUNDGESTORA"));
    // The body and unit come from the context, the same for every record, not from the row.
    registro.setValue(QStringLiteral("idOrgao"), FormataCampo(u'S', contexto.orgaoReceita, 2));
    registro.setValue(QStringLiteral("idUnidadeOrcamentaria"),
                      FormataCampo(u'S', contexto.unidadeReceita, 4));
    registro.setValue(QStringLiteral("contaContabil"),
                      FormataCampo(u'I', texto(linha, "BALCO_TCE"), 17));
    registro.setValue(QStringLiteral("idContaReceitaOrcamentaria"), conta);
    // Only analytic accounts are tied to a resource.
    registro.setValue(QStringLiteral("idRecursoVinculado"),
                      tipo.trimmed() == QLatin1String("A")
                          ? FormataCampo(u'S', texto(linha, "VINCULO"), 9)
                          : QStringLiteral("000000000"));
}

// Fields 9 to 17: the amounts and what the account is. The bimester's goal is what it realised.
void preencheValores(MemTable& registro, const MemTable& linha, const QString& descricao,
                     const QString& tipo, const QString& nivel) {
    registro.setValue(QStringLiteral("valorReceitaOrcadaInicial"), valor(linha, "ORC_INCIAL"));
    registro.setValue(QStringLiteral("valorReceitaOrcadaAtualizada"), valor(linha, "ORC_ATUAL"));
    registro.setValue(QStringLiteral("metaArrecadacaoBimestral"), valor(linha, "BIMESTRE"));
    registro.setValue(QStringLiteral("valorReceitaRealizadaBimestral"), valor(linha, "BIMESTRE"));
    registro.setValue(QStringLiteral("valorReceitaRealizadaAcumulada"),
                      valor(linha, "BIM_ACUMULADO"));
    registro.setValue(QStringLiteral("descricao"), FormataCampo(u'S', descricao, 255));
    registro.setValue(QStringLiteral("tipoNivelConta"), FormataCampo(u'S', tipo, 1));
    registro.setValue(QStringLiteral("numeroNivelConta"), FormataCampo(u'I', nivel, 2));
    registro.setValue(QStringLiteral("caracteristicaPeculiar"),
                      FormataCampo(u'S', texto(linha, "CARACTERISTICA"), 3));
}

}  // namespace

// `contas` is the account table searched for analytic accounts under a synthetic one; the folder
// of the deduction tables is asked for only when an entity has deductions.
GerBalanceteReceita::GerBalanceteReceita(MemTable& contas, std::function<QString()> pastaTabelas)
    : contas_(contas), pastaTabelas_(std::move(pastaTabelas)) {}

const Layout& GerBalanceteReceita::layout() {
    return *layoutDoDataset("BalanceteReceita");
}

SqlMontado GerBalanceteReceita::consultaNivel(const ContextoGeracao& contexto, int nivel) {
    const Periodo& p = contexto.periodo;
    const Value entidade = valorEntidade(contexto);
    // The level decides the length of the code prefix, from which the account column and both code
    // combinations are built.
    const int prefixo = prefixoNivelReceita(nivel);
    const QString conta = codigoDoNivel(prefixo);
    const QString propria = combinacaoReceita(prefixo, true);
    const QString origem = combinacaoReceita(prefixo, false);
    const QString alp = QStringLiteral("RECALP.DTLAN");
    const QString rec = QStringLiteral("RECEIT.DTLAN");
    // Changes matched by the account's own code are bounded by month even at year-end; those
    // matched by origin follow the period's kind.
    const SqlMontado alteracaoPropria = ateOMes(alp, p);
    const SqlMontado alteracaoOrigem = ateOPeriodo(alp, p);

    SqlMontado s;
    s << "SELECT DISTINCT " << colunasEntidade(entidade) << ", " << colunasContaECaracteristica()
      << ", COALESCE((SELECT FIRST 1 V.VINCULO_TCE FROM RECDIS D INNER JOIN RECTAB T ON T.CODRE = "
         "D.CODRE LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO "
         "WHERE T.CODRE_ORIGEM = "
      << conta
      << " AND SUBSTRING(T.CODRE FROM 1 FOR 4) <> '9999' AND SUBSTRING(T.CODRE FROM 1 FOR 2) <> "
         "'95' "
         // Items of every entity may carry the code; the chosen entity's own come first, then
         // the oldest.
         "ORDER BY CASE WHEN D.EMPRESA = ";
    // An account with no item carrying a court link gets the ordinary resource '001000000'.
    s.valor(entidade) << " THEN 0 ELSE 1 END, D.FICHA), '001000000') AS VINCULO, " << conta
                      << " AS CODCONTARECEITA, " << colunaDaReceitaInformada("NOMRE") << ", "
                      << colunaDaReceitaInformada("NIVEL") << ", "
                      << colunaDaReceitaInformada("TIPO");
    s << porCombinacao(orcamento(propria, entidade), orcamento(origem, entidade), "ORC_INCIAL");
    SqlMontado atualPropria;
    // The updated budget is the initial budget plus the changes up to the end of the period.
    atualPropria << orcamento(propria, entidade) << " + "
                 << alteracao(propria, entidade, alteracaoPropria);
    SqlMontado atualOrigem;
    atualOrigem << orcamento(origem, entidade) << " + "
                << alteracao(origem, entidade, alteracaoOrigem);
    s << porCombinacao(atualPropria, atualOrigem, "ORC_ATUAL");
    s << porCombinacao(somaArrecadacao(propria, entidade, noPeriodo(rec, p)),
                       somaArrecadacao(origem, entidade, noPeriodo(rec, p)), "BIMESTRE");
    s << porCombinacao(somaArrecadacao(propria, entidade, ateOPeriodo(rec, p)),
                       somaArrecadacao(origem, entidade, ateOPeriodo(rec, p)), "BIM_ACUMULADO");
    s << origemReceitasDoNivel(nivel);
    return s;
}

SqlMontado GerBalanceteReceita::consultaDeducao(const ContextoGeracao& contexto,
                                                const QString& prefixo) {
    const Periodo& p = contexto.periodo;
    const Value entidade = valorEntidade(contexto);
    const QString data = QStringLiteral("A.DTLAN");

    SqlMontado orcado;
    // Deductions are stored as positive amounts and reported as negative ones, hence every sum is
    // multiplied by -1.
    orcado << "(SELECT COALESCE(SUM(Z.VALOR*-1), 0) FROM RECORC_DEDUCOES Z INNER JOIN RECDIS R "
              "ON R.FICHA = Z.FICHA WHERE (1 = 1)"
           << deducoes(prefixo, entidade) << ")";
    SqlMontado alterado;
    alterado << "(SELECT COALESCE(SUM(A.VALOR*-1), 0) FROM RECALP A INNER JOIN RECORC_DEDUCOES Z "
                "ON Z.FICHA = A.FICHA_DEDUZ INNER JOIN RECDIS R ON R.FICHA = A.FICHA_DEDUZ WHERE "
                "(A.VALOR <> 0)"
             << ateOPeriodo(data, p) << deducoes(prefixo, entidade) << ")";
    const auto arrecadado = [&](const SqlMontado& limite) {
        SqlMontado s;
        // Unlike the budget subqueries, this sum has no COALESCE, so with no matching receipt SQL
        // gives null.
        s << "(SELECT SUM(A.VAREC*-1) FROM RECEIT A INNER JOIN RECORC_DEDUCOES Z ON Z.FICHA = "
             "A.FICHADEDUZ INNER JOIN RECDIS R ON R.FICHA = A.FICHADEDUZ WHERE (A.VAREC <> 0)"
          << limite << deducoes(prefixo, entidade) << ")";
        return s;
    };

    SqlMontado s;
    // A single row from CADCLI with a fixed accounting account, characteristic and ordinary
    // resource; the initial budget subquery is written twice, once alone and once inside the
    // updated budget.
    s << "SELECT CADCLI.MEXER AS EXERCICIO, " << colunasEntidade(entidade)
      << ", '62131000000000000' AS BALCO_TCE, '105' AS CARACTERISTICA, '001000000' AS VINCULO, "
      << orcado << " AS ORC_INCIAL, " << orcado << " + " << alterado << " AS ORC_ATUAL, "
      << arrecadado(noPeriodo(data, p)) << " AS BIMESTRE, " << arrecadado(ateOPeriodo(data, p))
      << " AS BIM_ACUMULADO FROM CADCLI";
    return s;
}

bool GerBalanceteReceita::executa(FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const Layout& lay = layout();
    fw.CRIAR_ARQ(contexto.tipoArq, kArquivo);
    MemTable& registro = fw.layouts().tabela(lay);
    // The module's table keeps its last content, so it is emptied and given the layout's fields
    // before the first record.
    reiniciaTabelaLayout(registro, lay);
    IndiceContas indice(registro);

    // Levels 1 to 10 are queried one after another; a level's rows never replace another's, each
    // one that is kept is appended.
    for (int nivel = 1; nivel <= 10; ++nivel) {
        const SqlMontado consulta = consultaNivel(contexto, nivel);
        // Bimesters are always narrowed to the chosen entity; only year-end remittances follow the
        // context's filtraEntidade.
        fw.SQL(consulta.texto(), consulta.parametros(),
               contexto.periodo.remessaFinal() ? contexto.filtraEntidade : true);
        MemTable& linha = fw.CdsGeral();
        // No first(): the row that SQL leaves current is where reading starts.
        for (; !linha.eof(); linha.next()) {
            const QString tipo = texto(linha, "TIPO");
            const QString codigo = texto(linha, "CODCONTARECEITA");
            // A synthetic account with no analytic account beneath it is left out, whatever its
            // amounts.
            const bool semAnalitica = tipo.trimmed() == QLatin1String("S") &&
                                      !PossuiContaAnalitica(contas_, codigo, texto(linha, "NIVEL"));
            if (!semAnalitica && !semValores(linha)) {
                // The account is recorded in the index before its fields are set, so a deduction
                // on the same code finds it later.
                const QString conta = FormataCampo(u'I', codigo, 16);
                indice.acrescenta(conta);
                preencheIdentificacao(registro, contexto, linha, conta, tipo);
                preencheValores(registro, linha, texto(linha, "NOMRE"), tipo,
                                texto(linha, "NIVEL"));
                registro.post();
            }
            // Every row, written or not, advances the bar; a cancel returns before the file is
            // closed, so nothing is written.
            fw.avancaRegistro();
            if (fw.cancelado()) {
                return false;
            }
        }
    }

    if (entidadeComDeducoes(fw)) {
        MemTable& linha = fw.CdsGeral();
        for (const ContaDeducao& deducao : leContasDeducao(pastaTabelas_())) {
            const SqlMontado consulta = consultaDeducao(contexto, deducao.prefixo);
            // The deduction query goes straight to the data module: no entity filter from SQL, no
            // bar, and no cancel check in this loop.
            fw.dados().consultaGeral(consulta.texto(), consulta.parametros());
            // Unlike the level loop, reading starts from first() explicitly.
            for (linha.first(); !linha.eof(); linha.next()) {
                if (semValores(linha)) {
                    continue;
                }
                const QString conta = FormataCampo(u'I', deducao.codigo, 16);
                // An account the levels already wrote keeps who reports it and under which
                // resource; it takes the deduction's amounts and description.
                if (!indice.editaOuAcrescenta(conta)) {
                    // A new account gets the fields of who reports it; an existing one keeps those
                    // of its level row.
                    preencheIdentificacao(registro, contexto, linha, conta, deducao.tipo);
                }
                // Both cases take the deduction's amounts, description, type and level, replacing
                // any the level wrote.
                preencheValores(registro, linha, deducao.descricao, deducao.tipo, deducao.nivel);
                registro.post();
            }
        }
    }

    // Records are appended in level order; the file lists them by account code.
    registro.setIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
    // The count shown is that of the table, including deduction accounts merged into level records
    // only once.
    fw.Fecha_arq(contexto.tipoArq, kArquivo, registro, registro.recordCount());
    return true;
}

// Entry point of the file: the account table comes from the shared resources and the deduction
// tables' folder from the path named "TD".
void geraBalanceteReceita(FrameworkGerador& fw, RecursosGerador& recursos) {
    GerBalanceteReceita(contasReceita(recursos), [] {
        return PegaCaminho(QStringLiteral("TD"));
    }).executa(fw);
}

}  // namespace tceto
