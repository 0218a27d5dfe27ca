#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// The exercise's budget laws in one row read from the parameter row: plan, guidelines and budget
// law numbers and dates, the additional credit percentage and the latest plan change, under the
// client's entity (EMPRESA) and its CNPJ. A second plan, guidelines or budget law row makes the
// database refuse it.
QString consultaLeisOrcamentarias();

// LeiOrcamentaria.xml: the exercise's budget laws (plan, guidelines, budget and the latest plan
// change) in one record, written only for the client's own entity. Each of six missing dates is
// an impeditive problem.
class GerLeisOrcamentarias : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// Ppa.xml: one record per action of the multi-year plan in force on the exercise's first day,
// its physical and financial goals for the plan's four years with the changes in force then. A
// year with money and no physical goal is an impeditive problem.
class GerPPA : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
