#include "generator/Verificacoes.h"

#include <QStringList>

#include "core/Funcoes.h"
#include "db/ConsultaSql.h"

namespace tceto {

namespace {

// Dates are bound as parameters. The upper bound is the day after the period's last day, so that
// timestamps during the last day count as well: both ends of the period are meant to be included.
std::vector<Value> periodoEEntidade(QDate inicio, QDate fim, qint64 entidade) {
    return {Value(inicio), Value(fim.addDays(1)), Value(entidade)};
}

Decimal totalArredondado(ConsultaSql& consulta) {
    consulta.abre();
    std::optional<Decimal> total;
    if (!consulta.eof()) {
        total = consulta.decimal(QStringLiteral("TOTAL"));
    }
    consulta.fecha();
    return Arredonda(total.value_or(Decimal()), 2);
}

// Whether a Cancel came while the last statement ran; without a way to ask, none did.
bool cancelou(const std::function<bool()>& cancelada) {
    return cancelada && cancelada();
}

// The totals reach the entity's rows alone, whether or not the indexes have statistics: the
// module's side starts from the entity's allocations and finds their rows through the allocation
// index (the allocation is never looked up from a row), the journal's through its entity index,
// met with its account index, whose entries alone are read. The dates are tested on those rows,
// never looked up by the date index, whose range holds every entity's rows of the period.
struct Conferencia {
    const char* sqlModulo;
    const char* sqlDiario;
    QStringList cabecalho;
    int tracos;
};

bool confere(ConsultaSql& consulta, const Conferencia& c, QDate inicio, QDate fim, qint64 entidade,
             ApresentadorMensagens& aviso, const std::function<bool()>& cancelada) {
    consulta.defineSql(QString::fromUtf8(c.sqlModulo));
    consulta.defineParametros(periodoEEntidade(inicio, fim, entidade));
    const Decimal modulo = totalArredondado(consulta);
    if (cancelou(cancelada)) {
        return true;
    }
    consulta.defineSql(QString::fromUtf8(c.sqlDiario));
    consulta.defineParametros(periodoEEntidade(inicio, fim, entidade));
    const Decimal diario = totalArredondado(consulta);
    if (modulo == diario || cancelou(cancelada)) {
        return true;
    }
    QStringList linhas = c.cabecalho;
    linhas << QStringLiteral("MÓDULO CONTAS           = ") + formataMilhares(modulo)
           << QStringLiteral("MÓDULO DIÁRIO-SICAP = ") + formataMilhares(diario)
           << QString(c.tracos, u'-');
    aviso.mostra(mensagemAtencao(linhas.join(u'\r')));
    return false;
}

}  // namespace

QString formataMilhares(const Decimal& valor) {
    const QString fixo = valor.abs().toFixed(2, u',');
    const qsizetype virgula = fixo.indexOf(u',');
    QString inteiros = fixo.left(virgula);
    for (qsizetype i = inteiros.size() - 3; i > 0; i -= 3) {
        inteiros.insert(i, u'.');
    }
    const bool negativo = Arredonda(valor, 2).isNegative();
    return (negativo ? QStringLiteral("-") : QString()) + inteiros + fixo.mid(virgula);
}

Mensagem mensagemPagamentosSemRateio() {
    return mensagemErro(
        QStringLiteral("Foram encontrados alguns pagamentos sem especificação do empenho!\r"
                       "Entre no módulo contas, no menu \"Conta Corrente\" - \"6-Ordem de "
                       "pagamento\" - \"6-Efetuar Rateio dos cheques p/ empenhos\""),
        QStringLiteral("Geração Com Problemas!!!"));
}

Mensagem mensagemInconsistencia(const QString& tituloAplicacao) {
    Mensagem m;
    m.texto = QStringLiteral("Inconsistência encontrada, operação cancelada!");
    m.titulo = tituloAplicacao;
    m.icone = IconeMensagem::Nenhum;
    return m;
}

Mensagem mensagemSemFinalizacao() {
    return mensagemErro(QStringLiteral("Não foram encontrados Lançamentos de Finalização!\r"
                                       "Finalize o Diário antes de Gerar as Remessas 7ª e 8ª"),
                        QStringLiteral("Geração Com Problemas!!!"));
}

std::optional<Mensagem> pagamentosSemRateio(ConsultaSql& consulta, const Periodo& periodo) {
    consulta.defineSql(QStringLiteral(
        "SELECT ORDPAG.ORDPG FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG=ORDPAG.ORDPG "
        "WHERE ID IS NULL AND ORDPAG.COMP='S' AND EXTRACT(MONTH FROM ORDPAG.DTPAG) <= ? "
        "AND EXTRACT(YEAR FROM ORDPAG.DTPAG) = ?"));
    consulta.defineParametros({Value(qint32(periodo.mes2.toInt())), Value(qint32(periodo.ano))});
    consulta.abre();
    const bool encontrou = !consulta.eof();
    consulta.fecha();
    if (!encontrou) {
        return std::nullopt;
    }
    return mensagemPagamentosSemRateio();
}

bool ConfereReceitaDiario(ConsultaSql& consulta, QDate inicio, QDate fim, qint64 entidade,
                          ApresentadorMensagens& aviso, const std::function<bool()>& cancelada) {
    static const Conferencia receita{
        "SELECT CAST(SUM(VAREC) AS NUMERIC(14,2)) TOTAL FROM RECEIT INNER JOIN RECDIS ON "
        "RECDIS.FICHA + 0 = RECEIT.FICHA WHERE RECEIT.DTLAN + 0 >= ? AND RECEIT.DTLAN + 0 < ? "
        "AND EXTRA='N' AND RECDIS.EMPRESA = ?",
        "SELECT CAST(SUM(CREDI)-SUM(DEBIT) AS NUMERIC(14,2)) TOTAL FROM CONDIA_TCE WHERE "
        "DATAE + 0 >= ? AND DATAE + 0 < ? AND ((BALCO LIKE '6212%') OR (BALCO LIKE '6213%')) "
        "AND IE NOT IN ('32','33','34') AND UG = ?",
        {QStringLiteral(
             "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão."),
         QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo! "),
         QString(),
         QStringLiteral("----------------TOTAL ORÇAMENTÁRIO DE RECEITAS---------------")},
        61};
    return confere(consulta, receita, inicio, fim, entidade, aviso, cancelada);
}

bool ConfereDespesaDiario(ConsultaSql& consulta, QDate inicio, QDate fim, qint64 entidade,
                          ApresentadorMensagens& aviso, const std::function<bool()>& cancelada) {
    static const Conferencia despesa{
        "SELECT SUM(DESPES.VADEM) TOTAL FROM DESPES INNER JOIN DESDIS ON "
        "DESDIS.FICHA + 0 = DESPES.FICHA WHERE DESPES.DATAE + 0 >= ? AND DESPES.DATAE + 0 < ? "
        "AND EXTRA='N' AND TPEM IN ('OR','GL','ES','AD') AND VADEM>0 AND DESDIS.EMPRESA = ?",
        "SELECT SUM(DEBIT)-SUM(CREDI) TOTAL FROM CONDIA_TCE WHERE DATAE + 0 >= ? AND DATAE + 0 < "
        "? AND BALCO LIKE '52292%' AND IE NOT IN ('32','33','34') AND UG = ?",
        {QStringLiteral("Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão "
                        "atualizadas no diário Razão. "),
         QStringLiteral("Efetue novamente no diário razão os lançamentos de rotina do periodo!"),
         QString(),
         QStringLiteral("-------------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-----------")},
        65};
    return confere(consulta, despesa, inicio, fim, entidade, aviso, cancelada);
}

std::vector<InconsistenciaVinculo> inconsistenciasVinculo(ConsultaSql& consulta, qint64 entidade) {
    // The entity's allocations lead, each commitment found through its allocation: the
    // allocation is never looked up from the commitment (its key is compared as an expression),
    // which without index statistics made the engine read every commitment of every entity.
    consulta.defineSql(QStringLiteral(
        "SELECT Z.NEMPG, Z.VINGRUPO AS GRUPO_EMP, Z.VINCODIGO AS CODIGO_EMP, "
        "V.VINCULO_TCE AS VIN_TCE_EMPENHO, Y.FICHA, Y.VINGRUPO AS GRUPO_FICHA, "
        "Y.VINCODIGO AS CODIGO_FICHA, W.VINCULO_TCE AS VINCULO_FICHA, SUM(Z.VADEM) AS VALOR "
        "FROM DESDIS Y "
        "INNER JOIN DESPES Z ON Z.FICHA = Y.FICHA + 0 "
        "INNER JOIN VINCODIGO V ON V.VINGRUPO = Z.VINGRUPO AND V.VINCODIGO = Z.VINCODIGO "
        "INNER JOIN VINCODIGO W ON W.VINGRUPO = Y.VINGRUPO AND W.VINCODIGO = Y.VINCODIGO "
        "WHERE (Y.EMPRESA = ?) "
        "AND (EXTRACT(YEAR FROM Z.DATAE) = (SELECT CADCLI.MEXER FROM CADCLI)) "
        "AND (Z.TPEM NOT IN ('RD')) "
        "AND NOT EXISTS(SELECT R.PKEMP FROM DESPES R WHERE R.PKEMP = Z.PKEMPA AND R.TPEM = 'RD') "
        "AND (V.VINCULO_TCE <> W.VINCULO_TCE) "
        "AND (Y.EXTRA = 'N') "
        "AND (Y.DOTAC > 0 OR (Y.DOTAC = 0 AND EXISTS (SELECT K.FICHA FROM DESALD K WHERE "
        "K.FICHA = Y.FICHA))) "
        "GROUP BY 1,2,3,4,5,6,7,8 "
        // By commitment number, then the rest of the grouping: one number's rows in a fixed order.
        "ORDER BY 1,2,3,4,5,6,7,8"));
    consulta.defineParametros({Value(entidade)});
    std::vector<InconsistenciaVinculo> linhas;
    for (consulta.abre(); !consulta.eof(); consulta.proximo()) {
        InconsistenciaVinculo l;
        l.nempg = consulta.inteiro(QStringLiteral("NEMPG")).value_or(0);
        l.grupoEmp = consulta.texto(QStringLiteral("GRUPO_EMP"));
        l.codigoEmp = consulta.texto(QStringLiteral("CODIGO_EMP"));
        l.vinTceEmpenho = consulta.texto(QStringLiteral("VIN_TCE_EMPENHO"));
        l.ficha = consulta.inteiro(QStringLiteral("FICHA")).value_or(0);
        l.grupoFicha = consulta.texto(QStringLiteral("GRUPO_FICHA"));
        l.codigoFicha = consulta.texto(QStringLiteral("CODIGO_FICHA"));
        l.vinculoFicha = consulta.texto(QStringLiteral("VINCULO_FICHA"));
        l.valor = consulta.decimal(QStringLiteral("VALOR")).value_or(Decimal());
        linhas.push_back(std::move(l));
    }
    consulta.fecha();
    return linhas;
}

bool temLancamentosFinalizacao(ConsultaSql& consulta, QDate ultimoDia) {
    // Closing entries are posted on the exercise's last day: those days' rows, found by the date
    // index, answer at once. Only a journal without one there is read whole, for an earlier one.
    consulta.defineSql(QStringLiteral(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM CONDIA_TCE WHERE CONDIA_TCE.IE IN (33,34) AND "
        "CONDIA_TCE.DATAE >= ?) OR EXISTS (SELECT 1 FROM CONDIA_TCE WHERE CONDIA_TCE.IE IN "
        "(33,34)) THEN 1 ELSE 0 END AS TOT FROM RDB$DATABASE"));
    consulta.defineParametros({Value(ultimoDia)});
    consulta.abre();
    const qint64 total = consulta.eof() ? 0 : consulta.inteiro(QStringLiteral("TOT")).value_or(0);
    consulta.fecha();
    return total != 0;
}

bool verificaAntesDaGeracao(
    ConsultaSql& consulta, const Periodo& periodo, qint64 entidade,
    ApresentadorMensagens& mensagens, const QString& tituloAplicacao,
    const std::function<void(const std::vector<InconsistenciaVinculo>&)>& imprimeInconsistencias,
    const std::function<bool()>& cancelada) {
    // A Cancel is seen after each statement: the checks stop there and say nothing more.
    if (!periodo.orcamento()) {
        const auto aviso = pagamentosSemRateio(consulta, periodo);
        if (cancelou(cancelada)) {
            return false;
        }
        if (aviso) {
            mensagens.mostra(*aviso);
        }
        if (!ConfereReceitaDiario(consulta, periodo.inicio, periodo.fim, entidade, mensagens,
                                  cancelada)) {
            ConfereDespesaDiario(consulta, periodo.inicio, periodo.fim, entidade, mensagens,
                                 cancelada);
        }
        if (cancelou(cancelada)) {
            return false;
        }
    }
    const auto inconsistentes = inconsistenciasVinculo(consulta, entidade);
    if (cancelou(cancelada)) {
        return false;
    }
    if (!inconsistentes.empty()) {
        mensagens.mostra(mensagemInconsistencia(tituloAplicacao));
        if (imprimeInconsistencias) {
            imprimeInconsistencias(inconsistentes);
        }
        return false;
    }
    if (periodo.bim == QLatin1String("07")) {
        const bool finalizado = temLancamentosFinalizacao(consulta, periodo.fim);
        if (cancelou(cancelada)) {
            return false;
        }
        if (!finalizado) {
            mensagens.mostra(mensagemSemFinalizacao());
            return false;
        }
    }
    return true;
}

}  // namespace tceto
