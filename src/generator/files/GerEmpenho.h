#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// Empenho.xml: every commitment row of the bimester, reinforcements and annulments included,
// with its budget classification, creditor, unsigned amount and sign, procurement modality and
// the contract, agreement and public-works numbers. Reservations of credit are not commitments
// and stay out, with the rows that cancel them. Records no problem.
class GerEmpenho : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
