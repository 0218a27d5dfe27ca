#pragma once

#include <QString>
#include <functional>

#include "generator/FrameworkGerador.h"
#include "generator/GerComumSql.h"
#include "generator/Registro.h"

namespace tceto {

// BalanceteReceita.xml: the revenue side of the period's budget trial balance for the chosen
// entity. One record per account of the court's revenue classification at each of its ten
// levels, synthetic accounts included, with the initial and the updated budget, the revenue of
// the period and the revenue to its end; accounts without any amount are left out, and so are
// synthetic accounts with no analytic account below them. For an entity whose revenue carries
// the court's deductions (kind 1), the deduction accounts follow, their amounts the negated sums
// of the deduction register. Written ordered by account.
class GerBalanceteReceita {
  public:
    // `contas` holds the revenue codes with their level and kind as the revenue account file of
    // the same run loaded them; `pastaTabelas` gives the auxiliary-tables folder (ending in a
    // separator) where that file left the deduction codes. It is asked for only when the entity
    // has deductions.
    GerBalanceteReceita(MemTable& contas, std::function<QString()> pastaTabelas);

    static const Layout& layout();
    // The accounts of one level, 1 to 10, with their four amounts.
    static SqlMontado consultaNivel(const ContextoGeracao& contexto, int nivel);
    // The four amounts of the deductions whose court code begins with `prefixo`.
    static SqlMontado consultaDeducao(const ContextoGeracao& contexto, const QString& prefixo);

    // Opens, fills and closes the file; false when a cancel stopped it (no file written).
    bool executa(FrameworkGerador& fw);

  private:
    MemTable& contas_;
    std::function<QString()> pastaTabelas_;
};

// The file in a run: the revenue codes the revenue account file loaded into
// contasReceita(recursos), and the auxiliary-tables folder the settings name.
void geraBalanceteReceita(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
