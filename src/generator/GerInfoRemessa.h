#pragma once

#include <QDate>
#include <functional>

#include "generator/FrameworkGerador.h"

namespace tceto {

// InfoRemessa.xml, the last file of every run: the sending body's CNPJ, the period, the exercise,
// the period's first and last day and the day of generation. Unlike the other files it always
// holds exactly one record, also when the chosen entity has no row; a missing or blank CNPJ is
// then an impeditive problem, since the court cannot tell who sent the set.
class GerInfoRemessa {
  public:
    // `hoje` gives the day of generation.
    explicit GerInfoRemessa(std::function<QDate()> hoje = &QDate::currentDate);

    static const Layout& layout();
    // The query; the chosen entity is kept by the framework's filter, in every period.
    static ConsultaGerador consulta();
    // The sending body's CNPJ as this file names it (empty when the entity has none), for the
    // files that must name the same body. Loads the query into CdsGeral.
    static QString cnpjRemetente(FrameworkGerador& fw);

    // Opens, fills and closes the file; false when a cancel stopped it (no file written).
    bool executa(FrameworkGerador& fw);

  private:
    std::function<QDate()> hoje_;
};

}  // namespace tceto
