#pragma once

#include <QString>
#include <functional>

#include "generator/FrameworkGerador.h"
#include "generator/Registro.h"
#include "generator/files/GerComumReceita.h"
#include "generator/files/GerComumSql.h"

namespace tceto {

// BalanceteReceita.xml: the revenue side of the period's budget trial balance for the chosen
// entity. One record per account of the court's revenue classification at each of its ten
// levels, synthetic accounts included, with the initial and the updated budget, the revenue of
// the period and the revenue to its end; accounts without any amount are left out, and so are
// synthetic accounts with no analytic account below them. For an entity whose revenue carries
// the court's deductions (kind 1), the deduction accounts follow, their amounts the negated sums
// of the deduction register. Written ordered by account.
class GerBalanceteReceita : public GerReceitaPorNivel {
  public:
    using GerReceitaPorNivel::GerReceitaPorNivel;

    const Layout& layout() const override;
    SqlMontado consultaNivel(const ContextoGeracao& contexto, int nivel) const override;
    SqlMontado consultaDeducoes(const ContextoGeracao& contexto,
                                const std::vector<QString>& prefixos) const override;

  protected:
    bool temValores(const MemTable& linha) const override;
    void preencheNova(MemTable& registro, const ContextoGeracao& contexto, const MemTable& linha,
                      const QString& conta, const Conta& c, bool deducao) const override;
    void preencheValores(MemTable& registro, const MemTable& linha, const Conta& c) const override;
};

// The file in a run: the revenue codes the revenue account file loaded into
// contasReceita(recursos), and the auxiliary-tables folder the settings name.
void geraBalanceteReceita(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
