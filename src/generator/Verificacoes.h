#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/Decimal.h"
#include "core/Mensagem.h"
#include "generator/Periodos.h"

namespace tceto {

class ConsultaSql;

// The data checks that come before any file of a run is written. Each query runs on the plain
// query it is given; a database error is thrown (ErroBanco) and ends the run.

// A commitment whose resource link carries another court code than its allocation's link: one
// row of the inconsistency report.
struct InconsistenciaVinculo {
    qint64 nempg = 0;
    QString grupoEmp;
    QString codigoEmp;
    QString vinTceEmpenho;
    qint64 ficha = 0;
    QString grupoFicha;
    QString codigoFicha;
    QString vinculoFicha;
    Decimal valor;
};

// An amount as the users' regional settings write it with the pattern #,##0.00: thousands
// separated by points, two decimals after a comma ("1.234,50", "-0,10").
QString formataMilhares(const Decimal& valor);

// Payment orders of any entity, up to the period's last month, that were not distributed to
// commitments: the warning to show, or nothing.
std::optional<Mensagem> pagamentosSemRateio(ConsultaSql& consulta, const Periodo& periodo);

// The period's budget revenue (and committed expense) of the accounts module against the
// journal, for one entity. True when they agree; otherwise the warning goes to `aviso`. When
// `cancelada` answers true between the two totals, the second is not read and nothing is said.
bool ConfereReceitaDiario(ConsultaSql& consulta, QDate inicio, QDate fim, qint64 entidade,
                          ApresentadorMensagens& aviso,
                          const std::function<bool()>& cancelada = {});
bool ConfereDespesaDiario(ConsultaSql& consulta, QDate inicio, QDate fim, qint64 entidade,
                          ApresentadorMensagens& aviso,
                          const std::function<bool()>& cancelada = {});

// Commitments of the entity whose resource link disagrees with their allocation's, ordered by
// commitment number.
std::vector<InconsistenciaVinculo> inconsistenciasVinculo(ConsultaSql& consulta, qint64 entidade);

// Whether the journal holds closing entries of the year (any entity); they are looked for
// first from `ultimoDia`, the exercise's last day, on.
bool temLancamentosFinalizacao(ConsultaSql& consulta, QDate ultimoDia);

// The stops and warnings of the checks, as the run shows them.
Mensagem mensagemPagamentosSemRateio();
Mensagem mensagemInconsistencia(const QString& tituloAplicacao);
Mensagem mensagemSemFinalizacao();

// Runs the checks of a period in order: the two warnings (outside the initial budget), the link
// consistency (every period) and, for the 7th remittance, the closing entries. Messages go to
// `mensagens`; the inconsistent rows go to `imprimeInconsistencias` after their message. Returns
// false when the run must stop, also when `cancelada` answers true between two statements: a
// Cancel clicked during the checks ends them at once.
bool verificaAntesDaGeracao(
    ConsultaSql& consulta, const Periodo& periodo, qint64 entidade,
    ApresentadorMensagens& mensagens, const QString& tituloAplicacao,
    const std::function<void(const std::vector<InconsistenciaVinculo>&)>& imprimeInconsistencias,
    const std::function<bool()>& cancelada = {});

}  // namespace tceto
