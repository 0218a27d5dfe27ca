/*
 * Builds the revenue side of the initial budget from the chart of revenue accounts. consultaNivel
 * reads one level of accounts with its summed estimate, and consultaDeducoes reads every
 * deduction's estimate in a single row. preencheNova writes the fields that identify an account.
 * preencheValores writes the estimate and its bimester goals. geraLoaReceita runs the generator
 * over the accounts that the resources provide.
 */
#include "generator/files/GerLoaReceita.h"

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumReceita.h"
#include "generator/files/GerContaReceita.h"

namespace tceto {
namespace {

// The estimate and the six bimester goals, all the same amount.
void preencheEstimativa(MemTable& registro, const Decimal& valor) {
    // The estimate is written unrounded. Each bimester goal is the whole estimate rounded to
    // cents, not a sixth of it: an estimate of 1200.00 gives 1200.00 in all six bimesters, not
    // 200.00.
    registro.setValue(QStringLiteral("valorReceitaOrcada"), FormataCampo(u'V', valor.toText(), 2));
    const QString meta = FormataCampo(u'V', Arredonda(valor, 2).toText(), 2);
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
    registro.setValue(QStringLiteral("idUnidadeGestora"),
                      FormataCampo(u'I', textoColuna(linha, "CODUNDGESTORA"), 14));
    registro.setValue(QStringLiteral("exercicio"),
                      FormataCampo(u'I', QString::number(contexto.periodo.ano), 4));
    registro.setValue(QStringLiteral("idOrgao"),
                      FormataCampo(formatoUnidade, contexto.orgaoReceita, 2));
    registro.setValue(QStringLiteral("ididUnidadeOrcamentaria"),
                      FormataCampo(formatoUnidade, contexto.unidadeReceita, 4));
    // Only type "A" carries its resource link, as nine characters of text; every other type writes
    // nine zeros.
    registro.setValue(QStringLiteral("idRecursoVinculado"), tipo == QLatin1String("A")
                                                                ? FormataCampo(u'S', vinculo, 9)
                                                                : QStringLiteral("000000000"));
    registro.setValue(QStringLiteral("contaContabil"),
                      FormataCampo(u'I', textoColuna(linha, "BALCO_TCE"), 17));
    registro.setValue(QStringLiteral("idContaReceitaOrcamentaria"), conta);
    registro.setValue(QStringLiteral("descricao"), FormataCampo(u'S', descricao, 255));
    registro.setValue(QStringLiteral("tipoNivelConta"), FormataCampo(u'S', tipo, 1));
    registro.setValue(QStringLiteral("numeroNivelConta"), FormataCampo(u'I', nivel, 2));
}

}  // namespace

const Layout& GerLoaReceita::layout() const {
    return *layoutDoDataset("LoaReceita");
}

SqlMontado GerLoaReceita::consultaNivel(const ContextoGeracao& contexto, int nivel) const {
    const Value entidade = valorEntidade(contexto);
    const int prefixo = prefixoNivelReceita(nivel);
    const QString conta = codigoDoNivel(prefixo);

    SqlMontado s;
    // DISTINCT removes identical rows. The estimate is the budget sum that porCombinacao builds
    // for the level's prefix, and the tables read come from origemReceitasDoNivel.
    s << "SELECT DISTINCT " << colunasEntidade(entidade) << ", '52111000000000000' AS BALCO_TCE, "
      << vinculoDaConta(conta, entidade) << " AS CODRECVINCULADO, " << conta
      << " AS CODCONTARECEITA, " << colunaDaReceitaInformada("NOMRE") << ", "
      << colunaDaReceitaInformada("NIVEL") << ", " << colunaDaReceitaInformada("TIPO") << ", "
      << porCombinacao(prefixo, [&](const QString& c, bool) { return somaOrcamento(c, entidade); })
      << " AS VALORRECEITAORCADA" << origemReceitasDoNivel(nivel);
    return s;
}

SqlMontado GerLoaReceita::consultaDeducoes(const ContextoGeracao& contexto,
                                           const std::vector<QString>& prefixos) const {
    const Value entidade = valorEntidade(contexto);
    SqlMontado s;
    // The statement reads a single row from CADCLI, with one column per deduction prefix. Columns
    // are numbered from 1 in the order of prefixos, so each prefix's position names its column.
    // With no prefixes, only the entity columns and the two constants are read.
    s << "SELECT " << colunasEntidade(entidade)
      << ", '62131000000000000' AS BALCO_TCE, '001000000' AS VINCULO";
    for (size_t d = 1; d <= prefixos.size(); ++d) {
        s << ", " << deducaoOrcada(prefixos[d - 1], entidade) << " AS "
          << colunaDaDeducao(d, "VALORRECEITAORCADA");
    }
    s << " FROM CADCLI";
    return s;
}

bool GerLoaReceita::temValores(const MemTable& linha) const {
    // A row whose estimate is zero has no values; any nonzero estimate counts, including a
    // negative one.
    return !decimalColuna(linha, "VALORRECEITAORCADA").isZero();
}

// A deduction's row names its resource as VINCULO and its level as the code list wrote it.
void GerLoaReceita::preencheNova(MemTable& registro, const ContextoGeracao& contexto,
                                 const MemTable& linha, const QString& conta, const Conta& c,
                                 bool deducao) const {
    // A deduction keeps its level as given and writes organ and unit as text. A level account has
    // its level padded with zeros to two digits and writes organ and unit as integers.
    if (deducao) {
        preencheConta(registro, contexto, linha, conta, textoColuna(linha, "VINCULO"), c.descricao,
                      c.tipo, c.nivel, u'S');
    } else {
        preencheConta(registro, contexto, linha, conta, textoColuna(linha, "CODRECVINCULADO"),
                      c.descricao, c.tipo, CompletaZeros(2, c.nivel), u'I');
    }
}

// An account the levels already wrote keeps what identifies it and takes the deductions' sum in
// place of its estimate.
void GerLoaReceita::preencheValores(MemTable& registro, const MemTable& linha,
                                    const Conta& /*c*/) const {
    // The account's data is not read; only the row's estimate and its six bimester goals are
    // written.
    preencheEstimativa(registro, decimalColuna(linha, "VALORRECEITAORCADA"));
}

void geraLoaReceita(FrameworkGerador& fw, RecursosGerador& recursos) {
    // The accounts from the resources and the auxiliary tables' folder configure the generator,
    // which then runs on fw.
    GerLoaReceita(contasReceita(recursos), pastaTabelasAuxiliares).executa(fw);
}

}  // namespace tceto
