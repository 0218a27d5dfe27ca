#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// Orgao.xml: the organs (the accounting system's powers) that carry budget in the period, per
// entity. In the initial budget every entity also reports an organ "99" named after itself.
class GerOrgao : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// UnidadeOrcamentaria.xml: the budget units (local organ and unit) with their court identifier;
// a unit without one is an impeditive problem, written all the same as "00".
class GerUnidade : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
