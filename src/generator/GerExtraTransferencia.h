#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// ReceitaDespesaExtraOrcamentaria.xml: the bimester's payments on extra-budgetary commitments
// and its extra-budgetary receipts, one record per number, court account, direction and kind of
// movement, the amounts of the query rows of one record summed. A record whose extra-budgetary
// register has no court classification is an impeditive problem, written all the same.
class GerRecDespExtra {
  public:
    static const Layout& layout();
    // Listed and logged under an upper-case extension; the file written keeps the layout's.
    static QString nomeLista();
    static ConsultaGerador consulta(const ContextoGeracao& contexto);

    // Opens, fills and closes the file; false when a cancel stopped it (no file written).
    bool executa(FrameworkGerador& fw);
};

// Transferencia.xml: one record per cash-book row of a bank transfer in the bimester.
class GerTransferencia : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    // A bank or agency code without a whole number in it is an ErroConversao, which ends the run.
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
