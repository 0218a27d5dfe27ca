/*
 * Turns a period into SQL conditions on a date column. The constructor picks the mode once. A
 * year-end remittance compares the column with its first day and the day after its last; a
 * bimester compares extract(month) with its two months. Each condicao method returns a
 * parenthesised fragment whose values are bound as parameters through SqlMontado::valor. The
 * wrappers prefix " and " so that the fragment can follow a where clause.
 */
#include "generator/files/GerComumPeriodo.h"

namespace tceto {

FiltroPeriodo::FiltroPeriodo(const Periodo& periodo)
    : porData_(periodo.remessaFinal()),
      inicio_(periodo.inicio),
      diaSeguinte_(periodo.fim.addDays(1)) {
    if (!porData_) {
        // Months are parsed only in bimester mode. A text that is not a number gives 0, which
        // matches no month.
        mes1_ = periodo.mes1.toInt();
        mes2_ = periodo.mes2.toInt();
    }
}

SqlMontado FiltroPeriodo::condicaoNoPeriodo(const QString& coluna, bool testaAno) const {
    SqlMontado sql;
    if (porData_) {
        // The range is half-open: >= the first day and < the day after the last.
        sql << "(" << coluna << " >= ";
        sql.valor(Value(inicio_)) << " and " << coluna << " < ";
        sql.valor(Value(diaSeguinte_)) << ")";
        return sql;
    }
    sql << "(extract(month from " << coluna << ") in (";
    sql.valor(Value(qint32(mes1_))) << ", ";
    sql.valor(Value(qint32(mes2_))) << ")";
    if (testaAno) {
        // The year is not a parameter: it is read from cadcli.mexer inside the statement.
        sql << " and extract(year from " << coluna << ") = (select cadcli.mexer from cadcli)";
    }
    sql << ")";
    return sql;
}

SqlMontado FiltroPeriodo::condicaoAteOFim(const QString& coluna) const {
    SqlMontado sql;
    if (porData_) {
        sql << "(" << coluna << " < ";
        sql.valor(Value(diaSeguinte_)) << ")";
        return sql;
    }
    sql << "(extract(month from " << coluna << ") <= ";
    sql.valor(Value(qint32(mes2_))) << ")";
    return sql;
}

SqlMontado FiltroPeriodo::condicaoAntesDoInicio(const QString& coluna) const {
    SqlMontado sql;
    if (porData_) {
        sql << "(" << coluna << " < ";
        sql.valor(Value(inicio_)) << ")";
        return sql;
    }
    sql << "(extract(month from " << coluna << ") < ";
    sql.valor(Value(qint32(mes1_))) << ")";
    return sql;
}

QString semIndice(const QString& coluna) {
    // Adding 0 turns the column into an expression, so the engine cannot use the column's index
    // for it.
    return QStringLiteral("(") + coluna + QStringLiteral(" + 0)");
}

void FiltroPeriodo::noPeriodo(SqlMontado& sql, const QString& coluna, bool testaAno) const {
    sql << " and " << condicaoNoPeriodo(coluna, testaAno) << " ";
}

void FiltroPeriodo::noPeriodoPeloIndice(SqlMontado& sql, const QString& coluna) const {
    // In date mode noPeriodo already tests this same range, so the extra range is added only for a
    // bimester, and only when both dates are valid.
    if (!porData_ && inicio_.isValid() && diaSeguinte_.isValid()) {
        sql << " and (" << coluna << " >= ";
        sql.valor(Value(inicio_)) << " and " << coluna << " < ";
        sql.valor(Value(diaSeguinte_)) << ")";
    }
    noPeriodo(sql, coluna, true);
}

void FiltroPeriodo::ateOFim(SqlMontado& sql, const QString& coluna) const {
    sql << " and " << condicaoAteOFim(coluna) << " ";
}

}  // namespace tceto
