/*
 * Builds the SQL conditions that hold a column to the run's period. Year-end remittances
 * (remessaFinal) compare dates, from the first day up to, but not including, the day after the
 * last. Other periods compare the bimester's two months. noPeriodo keeps values inside the period;
 * ateOFim keeps everything up to its end.
 */
#include "generator/GerComumPeriodo.h"

namespace tceto {

FiltroPeriodo::FiltroPeriodo(const Periodo& periodo) : porData_(periodo.remessaFinal()) {
    if (porData_) {
        inicio_ = periodo.inicio;
        // The upper bound is exclusive, so a timestamp late on the last day still counts.
        diaSeguinte_ = periodo.fim.addDays(1);
    } else {
        mes1_ = periodo.mes1.toInt();
        mes2_ = periodo.mes2.toInt();
    }
}

void FiltroPeriodo::noPeriodo(SqlMontado& sql, const QString& coluna, bool testaAno) const {
    if (porData_) {
        sql << " and (" << coluna << " >= ";
        sql.valor(Value(inicio_)) << " and " << coluna << " < ";
        sql.valor(Value(diaSeguinte_)) << ") ";
        return;
    }
    sql << " and (extract(month from " << coluna << ") in (";
    sql.valor(Value(qint32(mes1_))) << ", ";
    sql.valor(Value(qint32(mes2_))) << ")";
    // Months alone would also match other years; testaAno ties them to the exercise kept in
    // cadcli.
    if (testaAno) {
        sql << " and extract(year from " << coluna << ") = (select cadcli.mexer from cadcli)";
    }
    sql << ") ";
}

void FiltroPeriodo::ateOFim(SqlMontado& sql, const QString& coluna) const {
    if (porData_) {
        sql << " and (" << coluna << " < ";
        sql.valor(Value(diaSeguinte_)) << ") ";
        return;
    }
    sql << " and (extract(month from " << coluna << ") <= ";
    sql.valor(Value(qint32(mes2_))) << ") ";
}

}  // namespace tceto
