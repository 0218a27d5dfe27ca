#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// ContaDisponibilidade.xml: the cash and bank accounts with journal movement in the period, each
// with its court chart account, resource link, bank, agency and number, and the court's type and
// class of account, all reported under the chosen entity's revenue organ and unit. An account
// without court type or class is an impeditive problem, written all the same.
class GerContaDisponibilidade : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    // A bank code or an agency without a whole number throws ErroConversao, which ends the run:
    // the court cannot take an account it cannot place.
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
