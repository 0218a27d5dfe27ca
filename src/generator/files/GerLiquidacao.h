#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// Liquidacao.xml: every liquidation row of the bimester, annulments included (unsigned amount
// and a sign). A liquidation of a reinforcement or an annulment is tied to the month and year of
// the commitment that row changes, under the liquidated row's own number.
class GerLiquidacao : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// ComprovanteLiquidacao.xml: the supporting document of each positive liquidation of the
// bimester: invoice, receipt, daily allowance, payroll, ticket or other. A document without value
// (an invoice kind with no invoice row) is not written. An invoice without authorisation or series
// is an indicative problem.
class GerComprovanteLiquidacao : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    bool registra(const MemTable& linha, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
