#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// LoaDespesa.xml, the expense side of the initial budget: one record per classification of the
// budget's allocations (organ, unit, function, subfunction, programme, action, court resource
// and heading) with its initial allocation and a monthly schedule. The schedule is the
// allocation's twelfth, cut to the cent, in every month; December takes what the cuts leave, so
// that the twelve months add up to the allocation exactly. An allocation whose resource link is
// missing from the link table is left out; one whose link has no court code goes under the
// default resource.
class GerLoaDespesa : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
