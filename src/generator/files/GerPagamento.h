#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// Pagamento.xml: one record per payment and per reversal of the bimester, from the payment
// distribution of the budget allocations: the parts of one payment order laid on the same
// commitment and liquidation on the same day are summed, the amount is written without sign and
// the sign apart.
class GerPagamento : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// DepositoPagamento.xml: the court's layout, always sent without records.
class GerDepositoPagamento : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao&) const override { return {}; }
    void preenche(const MemTable&, MemTable&, FrameworkGerador&) override {}
};

// PagamentoFinanceiro.xml: the bank side of the bimester's payments, one record per commitment,
// payment order, bank account, cheque, liquidation and document kind, payments and reversals
// netted. Withholdings (cheque "DESCON...") stay out: they never left the bank.
class GerPagamentoFinanceiro : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
