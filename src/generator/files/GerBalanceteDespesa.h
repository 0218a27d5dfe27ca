#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// BalanceteDespesa.xml, the expense side of the period's budget trial balance: one record per
// classification of the budget allocations (entity, organ, unit, function, subfunction,
// programme, action, heading and court resource code), with the initial allocation, the period's
// changes by kind of credit and source, the reductions, the schedule of the period's months and
// the amounts committed, liquidated and paid in the period. An allocation without initial amount
// counts once it has been changed by the end of the period.
class GerBalanceteDespesa : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
