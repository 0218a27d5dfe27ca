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
const std::array<const char*, 13> kClassificacao = {
    "empresa",  "poder",     "orgao", "unidade",    "funcao",   "subfuncao", "programa",
    "projativ", "categoria", "grupo", "modalidade", "elemento", "desdobro"};

// The columns of the file's query that carry each part of the classification as read, the court
// resource code last; the consolidated file's execution is read apart and found by them.
const std::array<const char*, 14> kColunaChave = {
    "EMPRESA",     "CODORGAO",         "ORGAO",     "UNIDADE", "CODFUNCAO",  "CODSUBFUNCAO",
    "CODPROGRAMA", "CODPROJATIVIDADE", "CATEGORIA", "GRUPO",   "MODALIDADE", "ELEMENTO",
    "DESDOBRO",    "CODRECVINCULADO"};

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

// One kind of execution of the period, by entity, allocation and the commitment's resource link.
void parteExecucao(SqlMontado& sql, const QString& valores, const char* origem,
                   const char* condicao, const FiltroPeriodo& periodo, const char* data) {
    sql << "select d.empresa, z.ficha, z.vingrupo, z.vincodigo, " << valores << " from " << origem
        << " inner join desdis d on z.ficha = d.ficha + 0 where " << condicao;
    // Reached through its allocation, a row's date is tested, never looked up by its index: the
    // period's range of that index would be read again for every allocation.
    periodo.noPeriodo(sql, semIndice(QString::fromLatin1(data)), true);
}

// The consolidated file's execution: every entity's, all of it read, in ranges of commitment
// keys. Its liquidations and payments are summed per commitment together with the commitment's
// own row, which brings its allocation and link, in one grouping instead of a look-up of the
// commitment for each of them; every commitment of the range comes in, those outside the period
// with nothing committed, which adds only zeros to the sums. A reservation's cancellation is
// looked for only from a row that refers to another. The rows come by their commitment's key
// range, never by date: a range of dates would be read whole again for every range of keys.
SqlMontado execucaoConsolidada(const FiltroPeriodo& periodo, const Value& de, const Value& ate) {
    const QString zero = kZero;
    SqlMontado sql;
    sql << "select ";
    for (size_t i = 0; i < kClassificacao.size(); ++i) {
        sql << "y." << kClassificacao[i] << " as " << kColunaChave[i] << ", ";
    }
    sql << "coalesce(v.vinculo_tce, '001000000') as CODRECVINCULADO, "
           "sum(e.empenhado) as VALOREMPENHADO, sum(e.liquidado) as VALORLIQUIDADO, "
           "sum(e.pago) as VALORPAGO "
           "from (select w.ficha, w.vingrupo, w.vincodigo, sum(w.empenhado) as empenhado, "
           "sum(w.liquidado) as liquidado, sum(w.pago) as pago from (select "
           "max(x.ficha) as ficha, max(x.vingrupo) as vingrupo, max(x.vincodigo) as vincodigo, "
           "sum(x.empenhado) as empenhado, sum(x.liquidado) as liquidado, sum(x.pago) as pago "
           "from (select z.pkemp, z.ficha, z.vingrupo, z.vincodigo, case when "
           "z.tpem not in ('RD') and (z.pkempa is null or not exists (select r.pkemp from "
           "despes r where r.pkemp = z.pkempa and r.tpem = 'RD')) and "
        << periodo.condicaoNoPeriodo(QStringLiteral("z.datae"), true)
        << " then z.vadem else 0 end as empenhado, " << zero << " as liquidado, " << zero
        << " as pago from despes z where ";
    const auto naFaixa = [&](const char* coluna) {
        sql << coluna << " >= ";
        sql.valor(de) << " and " << coluna << " < ";
        sql.valor(ate);
    };
    naFaixa("z.pkemp");
    sql << " union all select h.pkemp, null, null, null, " << zero << ", h.vadem, " << zero
        << " from viewliq h where ";
    naFaixa("h.pkemp");
    periodo.noPeriodo(sql, semIndice(QStringLiteral("h.datae")), true);
    sql << " union all select h.pkemp, null, null, null, " << zero << ", " << zero
        << ", h.valor from rateio_pagamento h where ";
    naFaixa("h.pkemp");
    periodo.noPeriodo(sql, semIndice(QStringLiteral("h.dtlan")), true);
    sql << ") x group by x.pkemp) w group by w.ficha, w.vingrupo, w.vincodigo) e "
           "inner join desdis y on y.ficha = e.ficha "
           "inner join vincodigo v on v.vingrupo = e.vingrupo and v.vincodigo = e.vincodigo "
           "where 1 = 1"
        << chaveCompleta() << "group by ";
    for (const char* coluna : kClassificacao) {
        sql << "y." << coluna << ", ";
    }
    sql << "coalesce(v.vinculo_tce, '001000000')";
    return sql;
}

// The first commitment key from `de` on (from the first one without it); null when none.
SqlMontado proximoCompromisso(const std::optional<qint64>& de) {
    SqlMontado sql(QStringLiteral("select min(z.pkemp) as PKEMP from despes z"));
    if (de) {
        sql << " where z.pkemp >= ";
        sql.valor(Value(*de));
    }
    return sql;
}

// The execution counts under the commitment's own resource link, which may differ from its
// allocation's: it then belongs to the row of its own court code, if there is one. The period's
// commitments, liquidations and payments are summed per allocation and link first, so that the
// classification's grouping takes a few sums in their place, each row carrying the whole key.
// A file of one entity looks each row's allocation up for its entity, which lets the entity's
// filter reach the rows before they are summed (the consolidated file reads its execution apart,
// as above). The entity's allocations lead and their execution rows follow, never the other
// way round (the allocation's key is compared as an expression): without index statistics the
// engine would read every entity's execution of the year to keep one entity's.
void execucao(SqlMontado& sql, const FiltroPeriodo& periodo) {
    sql << "select " << chave("y", "v", "e.empresa") << ", null, 0";
    colunas(sql, {{},
                  {},
                  QStringLiteral("e.empenhado"),
                  QStringLiteral("e.liquidado"),
                  QStringLiteral("e.pago")});
    sql << " from (select x.empresa, "
        << "x.ficha, x.vingrupo, x.vincodigo, sum(x.empenhado) as empenhado, "
           "sum(x.liquidado) as liquidado, sum(x.pago) as pago from (";
    const QString zero = kZero;
    // Reservations of the allocation are no commitments, nor are their cancellations.
    parteExecucao(sql, "z.vadem as empenhado, " + zero + " as liquidado, " + zero + " as pago",
                  "despes z",
                  "z.tpem not in ('RD') and not exists (select r.pkemp from despes r "
                  "where r.pkemp = z.pkempa and r.tpem = 'RD')",
                  periodo, "z.datae");
    sql << " union all ";
    parteExecucao(sql, zero + ", h.vadem, " + zero,
                  "viewliq h inner join despes z on z.pkemp = h.pkemp", "1 = 1", periodo,
                  "h.datae");
    sql << " union all ";
    parteExecucao(sql, zero + ", " + zero + ", h.valor",
                  "rateio_pagamento h inner join despes z on z.pkemp = h.pkemp", "1 = 1", periodo,
                  "h.dtlan");
    sql << ") x group by x.empresa, x.ficha, x.vingrupo, x.vincodigo) e "
           "inner join desdis y on y.ficha = e.ficha "
           "inner join vincodigo v on v.vingrupo = e.vingrupo and v.vincodigo = e.vincodigo "
           "where 1 = 1"
        << chaveCompleta();
}

// A classification's key as the engine groups it: a missing part equals no text, and trailing
// blanks do not count.
QString chaveDaLinha(const MemTable& linha) {
    QString chave;
    for (const char* coluna : kColunaChave) {
        const Value& valor = valorColuna(linha, coluna);
        if (valor.isNull()) {
            chave += u'\x01';
        } else {
            QString texto = valor.toText();
            while (texto.endsWith(u' ')) {
                texto.chop(1);
            }
            chave += texto;
        }
        chave += u'\x1f';
    }
    return chave;
}

using Execucao = GerBalanceteDespesa::Execucao;

struct CampoValor {
    const char* campo;
    const char* coluna;                     // nullptr: always zero
    Decimal Execucao::*execucao = nullptr;  // read apart in the consolidated file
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
    {"valorEmpenhado", "VALOREMPENHADO", &Execucao::empenhado},
    {"valorLiquidado", "VALORLIQUIDADO", &Execucao::liquidado},
    {"valorPago", "VALORPAGO", &Execucao::pago},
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
           "sum(t.pago) as VALORPAGO, t.orgao as ORGAO, t.unidade as UNIDADE, "
           "t.categoria as CATEGORIA, t.grupo as GRUPO, t.modalidade as MODALIDADE, "
           "t.elemento as ELEMENTO, t.desdobro as DESDOBRO from (";
    alocacoes(sql, periodo);
    sql << " union all ";
    mudancas(sql, periodo);
    if (contexto.filtraEntidade) {
        sql << " union all ";
        execucao(sql, periodo);
    }
    sql << ") t group by t.empresa, t.poder, t.orgao, t.unidade, t.funcao, t.subfuncao, "
           "t.programa, t.projativ, t.categoria, t.grupo, t.modalidade, t.elemento, t.desdobro, "
           "t.vinculo "
           // only the classifications of the allocations
           "having max(t.linha) = 1 "
           // entity, then the classification and the resource code
           "order by 1, 3, 4, 5, 6, 7, 8, 9, 10";
    return {sql.consulta(contexto.filtraEntidade)};
}

void GerBalanceteDespesa::inicia(FrameworkGerador& fw) {
    execucao_.reset();
    if (fw.contexto().filtraEntidade) {
        return;
    }
    execucao_.emplace();
    const FiltroPeriodo periodo(fw.contexto().periodo);
    MemTable& linha = fw.CdsGeral();
    const auto le = [&](const SqlMontado& sql) {
        fw.dados().consultaGeral(sql.texto(), sql.parametros());
        // an earlier file's entity filter would hide rows of other entities
        linha.clearFilter();
        linha.first();
    };
    const auto proximo = [&](const std::optional<qint64>& de) -> std::optional<qint64> {
        le(proximoCompromisso(de));
        return linha.eof() ? std::nullopt : valorColuna(linha, "PKEMP").toInt64();
    };
    for (std::optional<qint64> de = proximo(std::nullopt); de && !fw.cancelado();) {
        const qint64 ate = *de + compromissosPorLeitura_;
        le(execucaoConsolidada(periodo, Value(*de), Value(ate)));
        for (; !linha.eof(); linha.next()) {
            Execucao& soma = (*execucao_)[chaveDaLinha(linha)];
            soma.empenhado += decimalColuna(linha, "VALOREMPENHADO");
            soma.liquidado += decimalColuna(linha, "VALORLIQUIDADO");
            soma.pago += decimalColuna(linha, "VALORPAGO");
        }
        de = proximo(ate);
    }
}

void GerBalanceteDespesa::preenche(const MemTable& linha, MemTable& registro,
                                   FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    preencheClassificacao(registro, linha);
    campoFormatado(registro, "idRubricaDespesa", linha, "CODRUBRICA", u'S', 16);
    campoFormatado(registro, "idRecursoVinculado", linha, "CODRECVINCULADO", u'S', 9);
    static const Execucao kSemExecucao;
    const Execucao* execucao = nullptr;
    if (execucao_) {
        const auto achada = execucao_->constFind(chaveDaLinha(linha));
        execucao = achada == execucao_->cend() ? &kSemExecucao : &*achada;
    }
    for (const CampoValor& v : kValores) {
        QString texto;
        if (execucao && v.execucao) {
            texto = (execucao->*v.execucao).toText();
        } else if (v.coluna) {
            texto = textoColuna(linha, v.coluna);
        }
        registro.setValue(QString::fromLatin1(v.campo), Value(FormataCampo(u'V', texto, 2)));
    }
}

}  // namespace tceto
