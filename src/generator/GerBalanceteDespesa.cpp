#include "generator/GerBalanceteDespesa.h"

#include <array>

#include "core/Funcoes.h"
#include "generator/GerComum.h"
#include "generator/GerComumExecucao.h"
#include "generator/GerComumPeriodo.h"

namespace tceto {
namespace {

// The subqueries' allocation y belongs to the row's classification and court resource code. A
// link without court code is the ordinary resource, on both sides.
const QString kChave = QStringLiteral(
    "y.empresa = t.empresa and y.poder = t.poder and y.orgao = t.orgao "
    "and y.unidade = t.unidade and y.funcao = t.funcao and y.subfuncao = t.subfuncao "
    "and y.programa = t.programa and y.projativ = t.projativ and y.categoria = t.categoria "
    "and y.grupo = t.grupo and y.modalidade = t.modalidade and y.elemento = t.elemento "
    "and y.desdobro = t.desdobro and coalesce(v.vinculo_tce, '001000000') = t.vinculo ");

const QString kNaoEx = QStringLiteral("(y.credito is null or y.credito <> 'EX') and ");
const QString kNaoOrdinario =
    QStringLiteral(" and substring(coalesce(v.vinculo_tce, '001000000') from 1 for 4) <> '0010'");

// One column of changes: the period's changes of the row's allocations that meet `condicao`.
// The negated columns show a sum of reductions as a positive amount.
struct ColunaMudanca {
    const char* alias;
    QString condicao;
    bool negada;
};

const std::array<ColunaMudanca, 14> kMudancas = {{
    // A supplementary credit is given to an allocation of the budget law, a special one to an
    // allocation opened during the year, an extraordinary one to an allocation so marked.
    {"CSUPLREDDOTACAO", kNaoEx + "z.valor > 0 and z.ie = 1 and y.dotac <> 0", false},
    {"CSUPLSUPEFINANCEIRO", QStringLiteral("y.dotac <> 0 and z.ie in (3, 5) and z.valor <> 0"),
     false},
    {"CSUPLEXCARRECADACAO", QStringLiteral("y.dotac <> 0 and z.ie = 2 and z.valor <> 0"), false},
    {"CSUPLOPECREDITO", QStringLiteral("y.dotac <> 0 and z.ie = 4 and z.valor <> 0"), false},
    {"CESPREDDOTACAO", kNaoEx + "z.valor > 0 and z.ie = 1 and y.dotac = 0", false},
    {"CESPSUPEFINANCEIRO", kNaoEx + "z.valor <> 0 and z.ie in (3, 5) and y.dotac = 0", false},
    {"CESPEXCARRECADACAO", kNaoEx + "z.valor <> 0 and z.ie = 2 and y.dotac = 0", false},
    {"CESPOPECREDITO", kNaoEx + "z.valor <> 0 and z.ie = 4 and y.dotac = 0", false},
    {"CEXTRAORDINARIO", QStringLiteral("z.valor <> 0 and y.dotac = 0 and y.credito = 'EX'"), false},
    // Annulments taken from an allocation, whatever its kind.
    {"REDDOTORCAMENTARIA", QStringLiteral("z.valor < 0 and z.ie = 1"), true},
    {"SUPLRECVINCULADO", QStringLiteral("z.valor > 0") + kNaoOrdinario, false},
    {"REDRECVINCULADO", QStringLiteral("z.valor < 0") + kNaoOrdinario, true},
    {"AUMMOVORCAMENTOQDD", QStringLiteral("z.valor > 0"), false},
    {"REDMOVORCAMENTOQDD", QStringLiteral("z.valor < 0"), true},
}};

void mudanca(SqlMontado& sql, const FiltroPeriodo& periodo, const ColunaMudanca& coluna) {
    sql << "coalesce((select coalesce(sum(z.valor), 0)" << (coluna.negada ? " * -1" : "")
        << " from desald z inner join desdis y on y.ficha = z.ficha "
           "inner join vincodigo v on v.vingrupo = y.vingrupo and v.vincodigo = y.vincodigo "
           "where "
        << kChave;
    // The database holds one exercise: the changes are not tested for their year.
    periodo.noPeriodo(sql, QStringLiteral("z.dtlan"), false);
    sql << "and " << coluna.condicao << "), 0) as " << coluna.alias << ", ";
}

// The execution counts under the commitment's own resource link, which may differ from its
// allocation's: it then belongs to the row of its own court code, if there is one.
const QString kLinkEmpenho = QStringLiteral(
    "inner join desdis y on y.ficha = z.ficha "
    "inner join vincodigo v on v.vingrupo = z.vingrupo and v.vincodigo = z.vincodigo where ");

void execucao(SqlMontado& sql, const FiltroPeriodo& periodo) {
    // Reservations of the allocation are no commitments, nor are their cancellations.
    sql << "coalesce((select sum(z.vadem) from despes z " << kLinkEmpenho << kChave;
    periodo.noPeriodo(sql, QStringLiteral("z.datae"), true);
    sql << "and z.tpem not in ('RD') and not exists (select r.pkemp from despes r "
           "where r.pkemp = z.pkempa and r.tpem = 'RD')), 0) as VALOREMPENHADO, "
           "coalesce((select sum(h.vadem) from viewliq h inner join despes z on z.pkemp = h.pkemp "
        << kLinkEmpenho << kChave;
    periodo.noPeriodo(sql, QStringLiteral("h.datae"), true);
    sql << "), 0) as VALORLIQUIDADO, "
           "coalesce((select sum(h.valor) from rateio_pagamento h "
           "inner join despes z on z.pkemp = h.pkemp "
        << kLinkEmpenho << kChave;
    periodo.noPeriodo(sql, QStringLiteral("h.dtlan"), true);
    sql << "), 0) as VALORPAGO ";
}

struct CampoValor {
    const char* campo;
    const char* coluna;  // nullptr: always zero
};

const std::array<CampoValor, 24> kValores = {{
    {"dotacaoInicial", "DOTACAOINICIAL"},
    {"atualizacaoMonetaria", nullptr},
    {"creditoSuplementarReducaoDotacao", "CSUPLREDDOTACAO"},
    {"creditoSuplementarSuperavitFinanceiro", "CSUPLSUPEFINANCEIRO"},
    {"creditoSuplementarExcessoArrecadacao", "CSUPLEXCARRECADACAO"},
    {"creditoSuplementarOperacaoCredito", "CSUPLOPECREDITO"},
    {"creditoEspecialReducaoDotacao", "CESPREDDOTACAO"},
    {"creditoEspecialSuperavitFinanceiro", "CESPSUPEFINANCEIRO"},
    {"creditoEspecialExcessoArrecadacao", "CESPEXCARRECADACAO"},
    {"creditoEspecialOperacaoCredito", "CESPOPECREDITO"},
    {"creditoExtraordinario", "CEXTRAORDINARIO"},
    {"reducaoDotacaoOrcamentaria", "REDDOTORCAMENTARIA"},
    {"suplementaRecursoVinculado", "SUPLRECVINCULADO"},
    {"reducaoRecursoVinculado", "REDRECVINCULADO"},
    {"cronogramaDesenvolvimentoMensal1", "CRONODESENMENSAL"},
    {"cronogramaDesenvolvimentoMensal2", "CRONODESENMENSAL"},
    {"valorEmpenhado", "VALOREMPENHADO"},
    {"valorLiquidado", "VALORLIQUIDADO"},
    {"valorPago", "VALORPAGO"},
    {"valorLimitadoLrf", nullptr},
    {"valorRecomposicaoDotacaoLrf", nullptr},
    {"valorPrevistoRealizadoTerminoExercicioLrf", nullptr},
    {"aumentoMovimentoOrcamentoQdd", "AUMMOVORCAMENTOQDD"},
    {"reducaoMovimentoOrcamentoQdd", "REDMOVORCAMENTOQDD"},
}};

}  // namespace

const Layout& GerBalanceteDespesa::layout() const {
    return *layoutDoDataset("BalanceteDespesa");
}

std::vector<ConsultaGerador> GerBalanceteDespesa::consultas(const ContextoGeracao& contexto) const {
    const FiltroPeriodo periodo(contexto.periodo);
    SqlMontado sql(QStringLiteral(
        "select t.empresa, t.cgc as CODUNDGESTORA, t.poder as CODORGAO, "
        "t.orgao||t.unidade as CODUNDORCAMENTARIA, t.funcao as CODFUNCAO, "
        "t.subfuncao as CODSUBFUNCAO, t.programa as CODPROGRAMA, "
        "t.projativ as CODPROJATIVIDADE, "
        "t.categoria||t.grupo||t.modalidade||t.elemento||t.desdobro||'000000000' as CODRUBRICA, "
        "t.vinculo as CODRECVINCULADO, sum(t.dotac) as DOTACAOINICIAL, "
        // The plain twelfth, in the database's exact division.
        "cast(sum(t.dotac) as numeric(14,2)) / 12 as CRONODESENMENSAL, "));
    for (const ColunaMudanca& coluna : kMudancas) {
        mudanca(sql, periodo, coluna);
    }
    execucao(sql, periodo);
    sql << "from (select a.empresa, b.cgc, a.poder, a.orgao, a.unidade, a.funcao, a.subfuncao, "
           "a.programa, a.projativ, a.categoria, a.grupo, a.modalidade, a.elemento, a.desdobro, "
           "a.dotac, coalesce(c.vinculo_tce, '001000000') as vinculo "
           "from desdis a inner join tabempresa b on b.empresa = a.empresa "
           "inner join vincodigo c on c.vingrupo = a.vingrupo and c.vincodigo = a.vincodigo "
           "where (a.extra = 'N') and (a.dotac > 0 or (a.dotac = 0 and exists "
           "(select z.ficha from desald z where z.ficha = a.ficha ";
    periodo.ateOFim(sql, QStringLiteral("z.dtlan"));
    sql << ")))) t "
           "group by t.empresa, t.cgc, t.poder, t.orgao, t.unidade, t.funcao, t.subfuncao, "
           "t.programa, t.projativ, t.categoria, t.grupo, t.modalidade, t.elemento, t.desdobro, "
           "t.vinculo "
           // entity, then the classification and the resource code
           "order by 1, 3, 4, 5, 6, 7, 8, 9, 10";
    return {sql.consulta(contexto.filtraEntidade)};
}

void GerBalanceteDespesa::preenche(const MemTable& linha, MemTable& registro,
                                   FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    const auto codigo = [&](const char* campo, const char* coluna, int tamanho) {
        registro.setValue(QString::fromLatin1(campo),
                          Value(FormataCampo(u'S', textoColuna(linha, coluna), tamanho)));
    };
    codigo("idOrgao", "CODORGAO", 2);
    codigo("idUnidadeOrcamentaria", "CODUNDORCAMENTARIA", 4);
    codigo("idFuncao", "CODFUNCAO", 2);
    codigo("idSubFuncao", "CODSUBFUNCAO", 3);
    codigo("idPrograma", "CODPROGRAMA", 4);
    codigo("idProjetoAtividade", "CODPROJATIVIDADE", 4);
    codigo("idRubricaDespesa", "CODRUBRICA", 16);
    codigo("idRecursoVinculado", "CODRECVINCULADO", 9);
    for (const CampoValor& v : kValores) {
        registro.setValue(
            QString::fromLatin1(v.campo),
            Value(FormataCampo(u'V', v.coluna ? textoColuna(linha, v.coluna) : QString(), 2)));
    }
}

}  // namespace tceto
