/*
 * Builds LoaReceita.xml in one in-memory layout table. Ten level queries each add one record per
 * account with a non-zero estimate. Then each deduction of the entity runs its own query and
 * either edits a record the levels wrote or appends a new one. The IndiceContas built over the
 * table is what lets the deduction pass find a level record by its 16-digit account. preencheConta
 * writes the identifying fields and preencheValores the amounts, and every record is posted at
 * once. The table is sorted by account only at the end, just before Fecha_arq writes it.
 */
#include "generator/GerLoaReceita.h"

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/GerComum.h"
#include "generator/GerComumReceita.h"
#include "generator/GerContaReceita.h"

namespace tceto {
namespace {

// File name passed both to CRIAR_ARQ and to Fecha_arq, so the two calls name the same file.
const QString kArquivo = QStringLiteral("LoaReceita.xml");

// The estimate and the six bimester goals, all the same amount.
void preencheValores(MemTable& registro, const Decimal& valor) {
    // The estimate keeps the value's own text. Only the goals below go through Arredonda to two
    // places before formatting.
    registro.setValue(QStringLiteral("valorReceitaOrcada"), FormataCampo(u'V', valor.toText(), 2));
    // Formatted once and reused, so the six goals are identical text.
    const QString meta = FormataCampo(u'V', Arredonda(valor, 2).toText(), 2);
    // b from 1 to 6 builds metaArrecadacao1Bimestre to metaArrecadacao6Bimestre, the six names the
    // LoaReceita layout declares.
    for (int b = 1; b <= 6; ++b) {
        registro.setValue(QStringLiteral("metaArrecadacao%1Bimestre").arg(b), meta);
    }
}

// Fields 1 to 11: who reports the account and what it is. Only analytic accounts are tied to a
// resource. A deduction code writes the entity's revenue organ and unit as text, an account of
// the levels as codes.
void preencheConta(MemTable& registro, const ContextoGeracao& contexto, const MemTable& linha,
                   const QString& conta, const QString& vinculo, const QString& descricao,
                   const QString& tipo, const QString& nivel, QChar formatoUnidade) {
    // CODUNDGESTORA is read from the query row, so the level and deduction queries must both
    // select it under that alias.
    registro.setValue(QStringLiteral("idUnidadeGestora"),
                      FormataCampo(u'I', textoColuna(linha, "CODUNDGESTORA"), 14));
    registro.setValue(QStringLiteral("exercicio"),
                      FormataCampo(u'I', QString::number(contexto.periodo.ano), 4));
    // formatoUnidade is 'I' for level records and 'S' for deduction records, which decides how the
    // revenue organ and unit are formatted.
    registro.setValue(QStringLiteral("idOrgao"),
                      FormataCampo(formatoUnidade, contexto.orgaoReceita, 2));
    registro.setValue(QStringLiteral("ididUnidadeOrcamentaria"),
                      FormataCampo(formatoUnidade, contexto.unidadeReceita, 4));
    // Nine zeros fill the nine-character width for synthetic accounts. A deduction's vinculo comes
    // from the literal VINCULO column and is used only when its kind is "A".
    registro.setValue(QStringLiteral("idRecursoVinculado"), tipo == QLatin1String("A")
                                                                ? FormataCampo(u'S', vinculo, 9)
                                                                : QStringLiteral("000000000"));
    // Both queries fix BALCO_TCE as a 17-character literal, so the width-17 cap keeps it whole.
    registro.setValue(QStringLiteral("contaContabil"),
                      FormataCampo(u'I', textoColuna(linha, "BALCO_TCE"), 17));
    // Set as given: the caller has already formatted conta to 16 digits, and the index looks
    // records up by this same text.
    registro.setValue(QStringLiteral("idContaReceitaOrcamentaria"), conta);
    registro.setValue(QStringLiteral("descricao"), FormataCampo(u'S', descricao, 255));
    registro.setValue(QStringLiteral("tipoNivelConta"), FormataCampo(u'S', tipo, 1));
    registro.setValue(QStringLiteral("numeroNivelConta"), FormataCampo(u'I', nivel, 2));
}

}  // namespace

// contas_ is held by reference, so the table passed in must outlive executa.
GerLoaReceita::GerLoaReceita(MemTable& contas, std::function<QString()> pastaTabelas)
    : contas_(contas), pastaTabelas_(std::move(pastaTabelas)) {}

const Layout& GerLoaReceita::layout() {
    // Dereferenced without a check: "LoaReceita" must stay a dataset name in the layouts table.
    return *layoutDoDataset("LoaReceita");
}

// The column aliases here (CODCONTARECEITA, NOMRE, NIVEL, TIPO, CODRECVINCULADO,
// VALORRECEITAORCADA) are the names executa reads, so renaming one breaks the loop. The estimate
// is the sum porCombinacao builds from somaOrcamento for the level's prefix. origemReceitasDoNivel
// supplies the FROM part for the level.
SqlMontado GerLoaReceita::consultaNivel(const ContextoGeracao& contexto, int nivel) {
    const Value entidade = valorEntidade(contexto);
    const int prefixo = prefixoNivelReceita(nivel);
    const QString conta = codigoDoNivel(prefixo);

    SqlMontado s;
    s << "SELECT DISTINCT " << colunasEntidade(entidade) << ", '52111000000000000' AS BALCO_TCE, "
      << vinculoDaConta(conta, entidade) << " AS CODRECVINCULADO, " << conta
      << " AS CODCONTARECEITA, " << colunaDaReceitaInformada("NOMRE") << ", "
      << colunaDaReceitaInformada("NIVEL") << ", " << colunaDaReceitaInformada("TIPO") << ", "
      << porCombinacao(prefixo, [&](const QString& c, bool) { return somaOrcamento(c, entidade); })
      << " AS VALORRECEITAORCADA" << origemReceitasDoNivel(nivel);
    return s;
}

// No level columns are selected: the deduction's description, kind and level come from
// ContaDeducao in executa. Only the amount and the fixed account and vinculo come from this row.
SqlMontado GerLoaReceita::consultaDeducao(const ContextoGeracao& contexto, const QString& prefixo) {
    const Value entidade = valorEntidade(contexto);
    SqlMontado s;
    s << "SELECT " << colunasEntidade(entidade)
      << ", '62131000000000000' AS BALCO_TCE, '001000000' AS VINCULO, "
      << deducaoOrcada(prefixo, entidade) << " AS VALORRECEITAORCADA FROM CADCLI";
    return s;
}

bool GerLoaReceita::executa(FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const Layout& lay = layout();
    fw.CRIAR_ARQ(contexto.tipoArq, kArquivo);
    MemTable& registro = fw.layouts().tabela(lay);
    reiniciaTabelaLayout(registro, lay);
    // Built after the table is reset, so it indexes only the records this run appends.
    IndiceContas indice(registro);

    for (int nivel = 1; nivel <= 10; ++nivel) {
        const SqlMontado consulta = consultaNivel(contexto, nivel);
        // Results land in fw.CdsGeral(), which the loop below walks.
        fw.SQL(consulta.texto(), consulta.parametros(), true);
        MemTable& linha = fw.CdsGeral();
        for (; !linha.eof(); linha.next()) {
            const QString tipo = textoColuna(linha, "TIPO");
            const QString codigo = textoColuna(linha, "CODCONTARECEITA");
            const Decimal valor = decimalColuna(linha, "VALORRECEITAORCADA");
            // A synthetic account is dropped only when PossuiContaAnalitica finds no analytic
            // account under it in contas_ at that level.
            const bool semAnalitica =
                tipo == QLatin1String("S") &&
                !PossuiContaAnalitica(contas_, codigo, textoColuna(linha, "NIVEL"));
            if (!semAnalitica && !valor.isZero()) {
                const QString conta = FormataCampo(u'I', codigo, 16);
                // Appends a fresh record and indexes it under conta, which is how the deduction
                // pass later finds it.
                indice.acrescenta(conta);
                preencheConta(registro, contexto, linha, conta,
                              textoColuna(linha, "CODRECVINCULADO"), textoColuna(linha, "NOMRE"),
                              tipo, CompletaZeros(2, textoColuna(linha, "NIVEL")), u'I');
                preencheValores(registro, valor);
                registro.post();
            }
            // Progress advances for every row read, kept or skipped, and a cancel returns before
            // the file is closed.
            fw.avancaRegistro();
            if (fw.cancelado()) {
                return false;
            }
        }
    }

    // The same general table the deduction queries fill; each query's rows are walked from
    // first().
    MemTable& linha = fw.CdsGeral();
    // An entity with no deductions gets an empty list here, and the file then holds only level
    // records.
    for (const ContaDeducao& deducao : deducoesDaEntidade(fw, pastaTabelas_)) {
        const SqlMontado consulta = consultaDeducao(contexto, deducao.prefixo);
        fw.dados().consultaGeral(consulta.texto(), consulta.parametros());
        for (linha.first(); !linha.eof(); linha.next()) {
            const Decimal valor = decimalColuna(linha, "VALORRECEITAORCADA");
            // A deduction with no estimate adds nothing and leaves any level record's estimate as
            // the levels wrote it.
            if (valor.isZero()) {
                continue;
            }
            const QString conta = FormataCampo(u'I', deducao.codigo, 16);
            // An account the levels already wrote keeps what identifies it and takes the
            // deductions' sum in place of its estimate.
            if (!indice.editaOuAcrescenta(conta)) {
                preencheConta(registro, contexto, linha, conta, textoColuna(linha, "VINCULO"),
                              deducao.descricao, deducao.tipo, deducao.nivel, u'S');
            }
            // Runs for new and existing records alike, so an edited level record's estimate and
            // goals become the deduction's value.
            preencheValores(registro, valor);
            registro.post();
        }
    }

    // Sorting by account here puts level and deduction records in one order for the writer.
    registro.setIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
    fw.Fecha_arq(contexto.tipoArq, kArquivo, registro, registro.recordCount());
    return true;
}

// The Boolean result of executa is dropped here.
void geraLoaReceita(FrameworkGerador& fw, RecursosGerador& recursos) {
    GerLoaReceita(contasReceita(recursos), [] {
        // Evaluated only when the callback is called, not when the generator is built.
        return PegaCaminho(QStringLiteral("TD"));
    }).executa(fw);
}

}  // namespace tceto
