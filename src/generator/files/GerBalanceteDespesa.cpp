#include "generator/files/GerBalanceteDespesa.h"

#include <array>

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumExecucao.h"
#include "generator/files/GerComumPeriodo.h"

namespace tceto {
namespace {

// A row of the file is one classification and court resource code; a link without court code is
// the ordinary resource. The allocations, the period's changes and the execution are read once,
// each row under its classification, and summed per classification: correlated per row, the
// year-end remittances would read the year's execution once for every classification.
const char* const kClassificacao[] = {"empresa",    "poder",    "orgao",    "unidade",   "funcao",
                                      "subfuncao",  "programa", "projativ", "categoria", "grupo",
                                      "modalidade", "elemento", "desdobro"};

// "y.empresa, ... y.desdobro, coalesce(<link>.vinculo_tce, '001000000') as vinculo"; the entity
// read from `empresa` instead when given.
QString chave(const char* alias, const char* link, const char* empresa = nullptr) {
    QString t;
    for (const char* coluna : kClassificacao) {
        const bool daEmpresa = empresa && coluna == kClassificacao[0];
        t += daEmpresa ? QString::fromLatin1(empresa)
                       : QString::fromLatin1(alias) + u'.' + QString::fromLatin1(coluna);
        t += QStringLiteral(", ");
    }
    return t + QStringLiteral("coalesce(") + QString::fromLatin1(link) +
           QStringLiteral(".vinculo_tce, '001000000') as vinculo");
}

// A change or an execution row whose allocation lacks a part of the classification belongs to
// no row of the file, as no part compares equal to an empty one.
QString chaveCompleta() {
    QString t;
    for (const char* coluna : kClassificacao) {
        t += QStringLiteral(" and y.") + QString::fromLatin1(coluna) +
             QStringLiteral(" is not null");
    }
    return t + u' ';
}

const QString kZero = QStringLiteral("cast(0 as numeric(18,2))");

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

// The amounts each part of the union gives, in the union's column order: the initial amount,
// the changes, and what was committed, liquidated and paid.
struct Valores {
    QString dotacao;
    QString mudanca;  // "" for zero; else the amount of a change, tested per column
    QString empenhado;
    QString liquidado;
    QString pago;
};

void colunas(SqlMontado& sql, const Valores& v) {
    sql << ", " << (v.dotacao.isEmpty() ? kZero : v.dotacao) << " as dotac";
    for (const ColunaMudanca& coluna : kMudancas) {
        sql << ", ";
        if (v.mudanca.isEmpty()) {
            sql << kZero;
        } else {
            sql << "case when " << coluna.condicao << " then " << (coluna.negada ? "-" : "")
                << v.mudanca << " else 0 end";
        }
        sql << " as " << coluna.alias;
    }
    sql << ", " << (v.empenhado.isEmpty() ? kZero : v.empenhado) << " as empenhado, "
        << (v.liquidado.isEmpty() ? kZero : v.liquidado) << " as liquidado, "
        << (v.pago.isEmpty() ? kZero : v.pago) << " as pago";
}

// The rows of the file: the budget allocations. One without initial amount counts once it has
// been changed by the end of the period; a negative one never.
void alocacoes(SqlMontado& sql, const FiltroPeriodo& periodo) {
    sql << "select " << chave("a", "c") << ", b.cgc, 1 as linha";
    colunas(sql, {QStringLiteral("a.dotac"), {}, {}, {}, {}});
    sql << " from desdis a inner join tabempresa b on b.empresa = a.empresa "
           "inner join vincodigo c on c.vingrupo = a.vingrupo and c.vincodigo = a.vincodigo "
           "where (a.extra = 'N') and (a.dotac > 0 or (a.dotac = 0 and exists "
           "(select z.ficha from desald z where z.ficha = a.ficha ";
    periodo.ateOFim(sql, QStringLiteral("z.dtlan"));
    sql << "))) ";
}

void mudancas(SqlMontado& sql, const FiltroPeriodo& periodo) {
    sql << "select " << chave("y", "v") << ", null, 0";
    colunas(sql, {{}, QStringLiteral("z.valor"), {}, {}, {}});
    sql << " from desald z inner join desdis y on y.ficha = z.ficha "
           "inner join vincodigo v on v.vingrupo = y.vingrupo and v.vincodigo = y.vincodigo "
           "where 1 = 1"
        << chaveCompleta();
    // The database holds one exercise: the changes are not tested for their year.
    periodo.noPeriodo(sql, QStringLiteral("z.dtlan"), false);
}

// One kind of execution of the period, by allocation and the commitment's resource link, and by
// entity when `daEntidade`.
void parteExecucao(SqlMontado& sql, bool daEntidade, const QString& valores, const char* origem,
                   const char* condicao, const FiltroPeriodo& periodo, const char* data) {
    sql << "select " << (daEntidade ? "d.empresa, " : "") << "z.ficha, z.vingrupo, z.vincodigo, "
        << valores << " from " << origem
        << (daEntidade ? " inner join desdis d on z.ficha = d.ficha + 0" : "") << " where "
        << condicao;
    // Reached through its allocation, a row's date is tested, never looked up by its index: the
    // period's range of that index would be read again for every allocation.
    const QString coluna = QString::fromLatin1(data);
    periodo.noPeriodo(sql, daEntidade ? semIndice(coluna) : coluna, true);
}

// The consolidated file's execution: every entity's, all of it read. Its liquidations and
// payments are summed per commitment together with the commitment's own row, which brings its
// allocation and link, in one grouping instead of a look-up of the commitment for each of them;
// every commitment comes in, those outside the period with nothing committed, which adds only
// zeros to the sums. A reservation's cancellation is looked for only from a row that refers to
// another.
void execucaoConsolidada(SqlMontado& sql, const FiltroPeriodo& periodo) {
    const QString zero = kZero;
    sql << "from (select w.ficha, w.vingrupo, w.vincodigo, sum(w.empenhado) as empenhado, "
           "sum(w.liquidado) as liquidado, sum(w.pago) as pago from (select "
           "max(x.ficha) as ficha, max(x.vingrupo) as vingrupo, max(x.vincodigo) as vincodigo, "
           "sum(x.empenhado) as empenhado, sum(x.liquidado) as liquidado, sum(x.pago) as pago "
           "from (select z.pkemp, z.ficha, z.vingrupo, z.vincodigo, case when "
           "z.tpem not in ('RD') and (z.pkempa is null or not exists (select r.pkemp from "
           "despes r where r.pkemp = z.pkempa and r.tpem = 'RD')) and "
        << periodo.condicaoNoPeriodo(QStringLiteral("z.datae"), true)
        << " then z.vadem else 0 end as empenhado, " << zero << " as liquidado, " << zero
        << " as pago from despes z union all select h.pkemp, null, null, null, " << zero
        << ", h.vadem, " << zero << " from viewliq h where 1 = 1";
    periodo.noPeriodo(sql, QStringLiteral("h.datae"), true);
    sql << " union all select h.pkemp, null, null, null, " << zero << ", " << zero
        << ", h.valor from rateio_pagamento h where 1 = 1";
    periodo.noPeriodo(sql, QStringLiteral("h.dtlan"), true);
    sql << ") x group by x.pkemp) w group by w.ficha, w.vingrupo, w.vincodigo) e ";
}

// The execution counts under the commitment's own resource link, which may differ from its
// allocation's: it then belongs to the row of its own court code, if there is one. The period's
// commitments, liquidations and payments are summed per allocation and link first, so that the
// classification's grouping takes a few sums in their place, each row carrying the whole key.
// A file of one entity (`daEntidade`) looks each row's allocation up for its entity, which lets
// the entity's filter reach the rows before they are summed; the consolidated file reads them
// all, as above. The entity's allocations lead and their execution rows follow, never the other
// way round (the allocation's key is compared as an expression): without index statistics the
// engine would read every entity's execution of the year to keep one entity's.
void execucao(SqlMontado& sql, const FiltroPeriodo& periodo, bool daEntidade) {
    sql << "select " << chave("y", "v", daEntidade ? "e.empresa" : nullptr) << ", null, 0";
    colunas(sql, {{},
                  {},
                  QStringLiteral("e.empenhado"),
                  QStringLiteral("e.liquidado"),
                  QStringLiteral("e.pago")});
    if (!daEntidade) {
        sql << " ";
        execucaoConsolidada(sql, periodo);
        sql << "inner join desdis y on y.ficha = e.ficha "
               "inner join vincodigo v on v.vingrupo = e.vingrupo and v.vincodigo = e.vincodigo "
               "where 1 = 1"
            << chaveCompleta();
        return;
    }
    sql << " from (select x.empresa, "
        << "x.ficha, x.vingrupo, x.vincodigo, sum(x.empenhado) as empenhado, "
           "sum(x.liquidado) as liquidado, sum(x.pago) as pago from (";
    const QString zero = kZero;
    // Reservations of the allocation are no commitments, nor are their cancellations.
    parteExecucao(sql, daEntidade,
                  "z.vadem as empenhado, " + zero + " as liquidado, " + zero + " as pago",
                  "despes z",
                  "z.tpem not in ('RD') and not exists (select r.pkemp from despes r "
                  "where r.pkemp = z.pkempa and r.tpem = 'RD')",
                  periodo, "z.datae");
    sql << " union all ";
    parteExecucao(sql, daEntidade, zero + ", h.vadem, " + zero,
                  "viewliq h inner join despes z on z.pkemp = h.pkemp", "1 = 1", periodo,
                  "h.datae");
    sql << " union all ";
    parteExecucao(sql, daEntidade, zero + ", " + zero + ", h.valor",
                  "rateio_pagamento h inner join despes z on z.pkemp = h.pkemp", "1 = 1", periodo,
                  "h.dtlan");
    sql << ") x group by x.empresa, x.ficha, x.vingrupo, x.vincodigo) e "
           "inner join desdis y on y.ficha = e.ficha "
           "inner join vincodigo v on v.vingrupo = e.vingrupo and v.vincodigo = e.vincodigo "
           "where 1 = 1"
        << chaveCompleta();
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
        "select t.empresa, max(t.cgc) as CODUNDGESTORA, t.poder as CODORGAO, "
        "t.orgao||t.unidade as CODUNDORCAMENTARIA, t.funcao as CODFUNCAO, "
        "t.subfuncao as CODSUBFUNCAO, t.programa as CODPROGRAMA, "
        "t.projativ as CODPROJATIVIDADE, "
        "t.categoria||t.grupo||t.modalidade||t.elemento||t.desdobro||'000000000' as CODRUBRICA, "
        "t.vinculo as CODRECVINCULADO, sum(t.dotac) as DOTACAOINICIAL, "
        // The plain twelfth, in the database's exact division.
        "cast(sum(t.dotac) as numeric(14,2)) / 12 as CRONODESENMENSAL"));
    for (const ColunaMudanca& coluna : kMudancas) {
        sql << ", sum(t." << coluna.alias << ") as " << coluna.alias;
    }
    sql << ", sum(t.empenhado) as VALOREMPENHADO, sum(t.liquidado) as VALORLIQUIDADO, "
           "sum(t.pago) as VALORPAGO from (";
    alocacoes(sql, periodo);
    sql << " union all ";
    mudancas(sql, periodo);
    sql << " union all ";
    execucao(sql, periodo, contexto.filtraEntidade);
    sql << ") t group by t.empresa, t.poder, t.orgao, t.unidade, t.funcao, t.subfuncao, "
           "t.programa, t.projativ, t.categoria, t.grupo, t.modalidade, t.elemento, t.desdobro, "
           "t.vinculo "
           // only the classifications of the allocations
           "having max(t.linha) = 1 "
           // Entity, then the classification and the resource code, then the parts of the
           // codes written joined ("1" and "23" join as "12" and "3" do)
           "order by 1, 3, 4, 5, 6, 7, 8, 9, 10, t.orgao, t.categoria, t.grupo, t.modalidade, "
           "t.elemento";
    return {sql.consulta(contexto.filtraEntidade)};
}

void GerBalanceteDespesa::preenche(const MemTable& linha, MemTable& registro,
                                   FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    preencheClassificacao(registro, linha);
    campoFormatado(registro, "idRubricaDespesa", linha, "CODRUBRICA", u'S', 16);
    campoFormatado(registro, "idRecursoVinculado", linha, "CODRECVINCULADO", u'S', 9);
    for (const CampoValor& v : kValores) {
        registro.setValue(
            QString::fromLatin1(v.campo),
            Value(FormataCampo(u'V', v.coluna ? textoColuna(linha, v.coluna) : QString(), 2)));
    }
}

}  // namespace tceto
