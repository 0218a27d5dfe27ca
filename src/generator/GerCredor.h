#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// Credor.xml: the suppliers holding commitments on budget allocations in the period, one record
// per taxpayer document: two suppliers with the same document (punctuated or not) are one
// creditor, described by the first row the query returns. A document that is empty or whose
// check digits are wrong is an impeditive problem, written all the same.
class GerCredor {
  public:
    static const Layout& layout();
    // The bimesters select commitments by the months, the year-end remittances by the dates of
    // the exercise, and follow the run's entity filter.
    static ConsultaGerador consulta(const ContextoGeracao& contexto);

    // Opens, fills and closes the file; false when a cancel stopped it (no file written).
    bool executa(FrameworkGerador& fw);
};

}  // namespace tceto
