#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// DecretoAlteracaoOrcamentaria.xml: every change of an allocation made by a registered decree in
// the period, with the allocation's classification, the kind of credit in the court's coding
// and the amount without sign. An allocation whose resource link has an empty court code is an
// impeditive problem: the court cannot place the change.
class GerDecretoAlteracaoOrcamentaria : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// AlteracaoLei.xml: the laws behind the period's changes: the laws of the decrees dated in the
// period other than the budget law, once per entity whose allocations they changed, and the
// laws that changed the multi-year plan, under the client's own entity.
class GerAlteracoesLeis : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
