#pragma once

#include <QDate>
#include <QString>

#include "generator/Periodos.h"
#include "generator/files/GerComumSql.h"

namespace tceto {

// How a period's files test a date column. A bimester keeps the dates whose month is one of its
// two months; the year-end remittances keep the dates of the whole exercise. The end is compared
// as "before the next day", so that a timestamp later than midnight of the last day still counts.
class FiltroPeriodo {
  public:
    explicit FiltroPeriodo(const Periodo& periodo);

    // The year-end remittances select by date, the bimesters by month.
    bool porData() const { return porData_; }

    // "(...)": the column lies in the period. In a bimester `testaAno` adds the exercise year,
    // which the month alone leaves open; the dates of a remittance already lie in it.
    SqlMontado condicaoNoPeriodo(const QString& coluna, bool testaAno) const;
    // "(...)": the column lies no later than the period's end (in a bimester, by month only).
    SqlMontado condicaoAteOFim(const QString& coluna) const;
    // "(...)": the column lies before the period's start (in a bimester, by month only).
    SqlMontado condicaoAntesDoInicio(const QString& coluna) const;

    // The same conditions appended to a where clause: " and (...) ".
    void noPeriodo(SqlMontado& sql, const QString& coluna, bool testaAno) const;
    // noPeriodo with the exercise's year tested, and in a bimester the period's dates as well,
    // which the column's index can read: for a statement led by the column's table, whose
    // bimester is then read among the period's rows instead of the whole year's. The dates are
    // the run's exercise's; the month and year tests stay the judges.
    void noPeriodoPeloIndice(SqlMontado& sql, const QString& coluna) const;
    void ateOFim(SqlMontado& sql, const QString& coluna) const;

  private:
    bool porData_;
    int mes1_ = 0;
    int mes2_ = 0;
    // The period's first day and the day after its last (in a bimester too).
    QDate inicio_;
    QDate diaSeguinte_;
};

// A date column as an expression that the engine tests on the rows it reads but never looks up
// by the column's own index. A period's range of dates is most of the table's index in the
// year-end remittances; combined with another index inside a join or an EXISTS, that range would
// be read again for every outer row.
QString semIndice(const QString& coluna);

}  // namespace tceto
