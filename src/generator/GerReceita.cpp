/*
 * Builds Receita.xml with one in-memory record per revenue account and a column for each month.
 * For each month up to the end of the bimester it runs ten level queries and then one query per
 * deduction. IndiceContas finds or creates each account's record, so the identifying fields are
 * set once and every later hit writes only that month. After the loops the table is sorted by
 * account and every empty month becomes zero. Deduction receipts that lack the deducted item are
 * then logged as impeditive, and the file is closed.
 */
#include "generator/GerReceita.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/GerComum.h"
#include "generator/GerComumReceita.h"
#include "generator/GerContaReceita.h"

namespace tceto {
namespace {

// One name for both CRIAR_ARQ and Fecha_arq.
const QString kArquivo = QStringLiteral("Receita.xml");

// Indexed by month minus one. The zero-fill loop at the end walks these same names, which must
// match the Receita layout.
const std::array<const char*, 12> kMeses = {
    "realizadaJaneiro",  "realizadaFevereiro", "realizadaMarco",    "realizadaAbril",
    "realizadaMaio",     "realizadaJunho",     "realizadaJulho",    "realizadaAgosto",
    "realizadaSetembro", "realizadaOutubro",   "realizadaNovembro", "realizadaDezembro",
};

// Returns a fragment that begins with AND so it can be appended to an existing WHERE clause. The
// month goes through valor as a parameter rather than into the text. For mes 3 the text is AND
// (EXTRACT(MONTH FROM coluna) = ?) with 3 bound.
SqlMontado doMes(const QString& coluna, int mes) {
    SqlMontado s;
    s << " AND (EXTRACT(MONTH FROM " << coluna << ") = ";
    s.valor(Value(qint32(mes))) << ")";
    return s;
}

// Fields 1 to 8 and 21, set when an account's record is created; later months and levels only
// fill their own month.
void preencheIdentificacao(MemTable& registro, const ContextoGeracao& contexto,
                           const MemTable& linha, const QString& conta) {
    // Shared account fields come from preencheContaReceita, and this file adds an empty creditor
    // and the row's characteristic.
    preencheContaReceita(registro, contexto, linha, conta);
    registro.setValue(QStringLiteral("idCredor"), FormataCampo(u'S', QString(), 14));
    registro.setValue(QStringLiteral("caracteristicaPeculiar"),
                      FormataCampo(u'I', textoColuna(linha, "CARACTERISTICA"), 3));
}

void preencheMes(MemTable& registro, int mes, const MemTable& linha) {
    // mes must be 1 to 12: mes 1 writes realizadaJaneiro and mes 12 realizadaDezembro. The
    // caller's loop never passes more than 12.
    registro.setValue(QString::fromLatin1(kMeses[static_cast<size_t>(mes - 1)]),
                      FormataCampo(u'V', textoColuna(linha, "VALOR"), 2));
}

}  // namespace

// contas_ is a reference, so the table must outlive executa.
GerReceita::GerReceita(MemTable& contas, std::function<QString()> pastaTabelas)
    : contas_(contas), pastaTabelas_(std::move(pastaTabelas)) {}

const Layout& GerReceita::layout() {
    // Dereferenced without a check, so "Receita" must stay a dataset name in the layouts table.
    return *layoutDoDataset("Receita");
}

SqlMontado GerReceita::consultaNivel(const ContextoGeracao& contexto, int mes, int nivel) {
    const Value entidade = valorEntidade(contexto);
    const int prefixo = prefixoNivelReceita(nivel);
    // The month filter is applied to RECEIT.DTLAN inside each sum that somaArrecadacao builds for
    // the level's prefix.
    const SqlMontado limite = doMes(QStringLiteral("RECEIT.DTLAN"), mes);

    SqlMontado s;
    // Aliases CODCONTARECEITA, TIPO and VALOR are what executa and preencheMes read, so renaming
    // one breaks the loop.
    s << "SELECT DISTINCT " << colunasEntidade(entidade) << ", " << colunasContaECaracteristica()
      << ", " << codigoDoNivel(prefixo) << " AS CODCONTARECEITA, "
      << colunaDaReceitaInformada("TIPO") << ", "
      << porCombinacao(prefixo,
                       [&](const QString& c, bool) { return somaArrecadacao(c, entidade, limite); })
      << " AS VALOR" << origemReceitasDoNivel(nivel);
    return s;
}

SqlMontado GerReceita::consultaDeducao(const ContextoGeracao& contexto, int mes,
                                       const QString& prefixo) {
    const Value entidade = valorEntidade(contexto);
    SqlMontado s;
    // CARACTERISTICA, which preencheIdentificacao reads, is the same literal for every deduction
    // row. The deducted sum is cast to NUMERIC(14,2) before it becomes VALOR.
    s << "SELECT " << colunasEntidade(entidade)
      << ", '62131000000000000' AS BALCO_TCE, '105' AS CARACTERISTICA, CAST("
      << deducaoArrecadada(prefixo, entidade, doMes(QStringLiteral("A.DTLAN"), mes))
      << " AS NUMERIC(14,2)) AS VALOR FROM CADCLI";
    return s;
}

SqlMontado GerReceita::consultaProblemas(const ContextoGeracao& contexto) {
    SqlMontado s;
    // Counts months up to mes2 of the period, not just the current bimester, so one faulty receipt
    // is logged in every later run of the year.
    s << "SELECT A.NLANC FROM RECEIT A INNER JOIN RECDIS B ON B.FICHA = A.FICHA WHERE (B.CODRE "
         "LIKE '95%') AND (EXTRACT(MONTH FROM A.DTLAN) <= ";
    s.valor(Value(qint32(contexto.periodo.mes2.toInt())))
        // Another entity's receipts are not this entity's file's problems.
        << ") AND (A.FICHADEDUZ IS NULL) AND (B.EMPRESA = ";
    // Ordered by NLANC, so the problem log lists receipts in number order.
    s.valor(valorEntidade(contexto)) << ") ORDER BY A.NLANC";
    return s;
}

bool GerReceita::executa(FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const Layout& lay = layout();
    fw.CRIAR_ARQ(contexto.tipoArq, kArquivo);
    MemTable& registro = fw.layouts().tabela(lay);
    reiniciaTabelaLayout(registro, lay);
    // Built after the reset, so only records this run appends are indexed.
    IndiceContas indice(registro);

    // Two months per bimester, clamped: bimester "3" gives 6 months and "6" gives 12. A bimester
    // that is not a number reads as 0, runs no queries and writes no records.
    const int meses = std::clamp(2 * contexto.periodo.bim.toInt(), 0, 12);
    // Read once, on the first month: neither changes during the run.
    std::optional<std::vector<ContaDeducao>> contasDeducao;
    for (int mes = 1; mes <= meses; ++mes) {
        for (int nivel = 1; nivel <= 10; ++nivel) {
            const SqlMontado consulta = consultaNivel(contexto, mes, nivel);
            fw.SQL(consulta.texto(), consulta.parametros(), true);
            MemTable& linha = fw.CdsGeral();
            // The level as two digits, for example 3 becomes "03", which is the form
            // PossuiContaAnalitica is given here.
            const QString textoNivel = QStringLiteral("%1").arg(nivel, 2, 10, QLatin1Char('0'));
            for (; !linha.eof(); linha.next()) {
                const QString codigo = textoColuna(linha, "CODCONTARECEITA");
                // TIPO is trimmed before the test, so padded "S " still counts as synthetic.
                const bool semAnalitica =
                    textoColuna(linha, "TIPO").trimmed() == QLatin1String("S") &&
                    !PossuiContaAnalitica(contas_, codigo, textoNivel);
                if (!semAnalitica) {
                    const QString conta = FormataCampo(u'I', codigo, 16);
                    // False means the record is new and still lacks its identifying fields. True
                    // means an earlier month or level already wrote them, and only the month below
                    // changes.
                    if (!indice.editaOuAcrescenta(conta)) {
                        preencheIdentificacao(registro, contexto, linha, conta);
                    }
                    preencheMes(registro, mes, linha);
                    registro.post();
                }
                // Progress counts every row, kept or skipped, and a cancel returns before the file
                // is closed.
                fw.avancaRegistro();
                if (fw.cancelado()) {
                    return false;
                }
            }
        }

        // Only fetched once the first month's levels are done, so with zero months the folder
        // callback is never reached.
        if (!contasDeducao) {
            contasDeducao.emplace(deducoesDaEntidade(fw, pastaTabelas_));
        }
        // The same general table the deduction queries fill; each query's rows are walked from
        // first().
        MemTable& linha = fw.CdsGeral();
        for (const ContaDeducao& deducao : *contasDeducao) {
            const SqlMontado consulta = consultaDeducao(contexto, mes, deducao.prefixo);
            fw.dados().consultaGeral(consulta.texto(), consulta.parametros());
            for (linha.first(); !linha.eof(); linha.next()) {
                const QString conta = FormataCampo(u'I', deducao.codigo, 16);
                if (!indice.editaOuAcrescenta(conta)) {
                    preencheIdentificacao(registro, contexto, linha, conta);
                }
                // Every deduction row is posted, a zero value included, so each deduction account
                // gets a record in every month processed.
                preencheMes(registro, mes, linha);
                registro.post();
            }
        }
    }

    // Sorted before the zero fill and the write, so records leave in account order.
    registro.setIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
    const QString zero = FormataCampo(u'V', QStringLiteral("0"), 2);
    for (registro.first(); !registro.eof(); registro.next()) {
        registro.edit();
        for (const char* mes : kMeses) {
            const QString campo = QString::fromLatin1(mes);
            // Fills the months past the period, for example May to December for bimester 2, and
            // any month in which an account had no receipt.
            if (registro.asText(campo).isEmpty()) {
                registro.setValue(campo, zero);
            }
        }
        registro.post();
    }

    // Runs after the table is complete: a logged problem does not stop the file from being
    // written.
    const SqlMontado problemas = consultaProblemas(contexto);
    fw.dados().consultaGeral(problemas.texto(), problemas.parametros());
    MemTable& linha = fw.CdsGeral();
    for (linha.first(); !linha.eof(); linha.next()) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("Lançamento da Receita de Dedução com Problema, Nº Lanc. ") +
                   textoColuna(linha, "NLANC") +
                   QStringLiteral(", sem informação de Retenção da Ficha de Receita!!!"),
               QStringLiteral("Entre no Módulo Contas, clique no botão \"Receitas/Lançamento\" e "
                              "efetue o acerto."));
    }

    // Puts the cursor back on the first record after the zero-fill loop left it at the end.
    registro.first();
    fw.Fecha_arq(contexto.tipoArq, kArquivo, registro, registro.recordCount());
    return true;
}

void geraReceita(FrameworkGerador& fw, RecursosGerador& recursos) {
    // pastaTabelasAuxiliares is passed as the folder callback itself, and executa's result is
    // dropped.
    GerReceita(contasReceita(recursos), pastaTabelasAuxiliares).executa(fw);
}

}  // namespace tceto
