#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tceto {

// The reference periods as the period list shows them, in the list's order ("00 - ORÇAMENTO" ...
// "08ª  REMESSA"). A period's code is the first two characters of its text.
const QStringList& textosReferencia();

// The dates and folder of one period of an exercise. The initial budget (00) has no months and
// no dates: it is not a span of the year but the budget as approved.
struct Periodo {
    QString bim;   // "00" .. "08"
    int ano = 0;   // exercise year
    QString mes1;  // first month, two digits; empty for 00
    QString mes2;  // last month, two digits; empty for 00
    QDate inicio;  // first day; invalid for 00
    QDate fim;     // last day; invalid for 00

    bool orcamento() const { return bim == QLatin1String("00"); }
    bool remessaFinal() const { return bim == QLatin1String("07") || bim == QLatin1String("08"); }
    bool consolidado() const { return bim == QLatin1String("08"); }
    // Only periods with an end lock the journal; the initial budget does not.
    bool travaDiario() const { return fim.isValid(); }
    // The period's folder under the chosen output folder, without a trailing separator:
    // "BIM" + bim + year, or "ORC_INICIAL" for the initial budget.
    QString pasta() const;
};

// The period for a code "00".."08" of the given year; nullopt for any other code.
std::optional<Periodo> periodo(const QString& bim, int ano);

// One file of a run: the generator that writes it, the file's name, and whether it belongs to the
// period's own files (labelled by period) rather than to the relational files that every period
// sends first.
struct EntradaOrdem {
    const char* gerador;
    const char* arquivo;
    bool doPeriodo;
};

// The generators of a period in call order; empty for an unknown code. Its size is the number
// of files the period writes (15, 27, 19 or 18), the overall bar's total.
std::vector<EntradaOrdem> ordemGeradores(const QString& bim);

// The file-kind label shown in the file list for the files of one part of the run.
QString rotuloTipoArquivo(const QString& bim, bool doPeriodo);

}  // namespace tceto
