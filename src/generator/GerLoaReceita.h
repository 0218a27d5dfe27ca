#pragma once

#include <QString>
#include <functional>

#include "generator/FrameworkGerador.h"
#include "generator/GerComumSql.h"
#include "generator/Registro.h"

namespace tceto {

// LoaReceita.xml, the revenue side of the initial budget: one record per account of the court's
// revenue classification at each of its ten levels with the year's estimate, which is also the
// collection goal of every bimester (the estimate is not divided among them). Accounts without
// an estimate are left out, and so are synthetic accounts with no analytic account below them.
// For an entity whose revenue carries the court's deductions (kind 1), the deduction accounts
// follow with the negated sums of the deduction register; a deduction account the levels already
// wrote takes that sum. Every record reports under the entity's revenue organ and unit. Written
// ordered by account.
class GerLoaReceita {
  public:
    // `contas` holds the revenue codes with their level and kind as the revenue account file of
    // the same run loaded them; `pastaTabelas` gives the auxiliary-tables folder (ending in a
    // separator) where that file left the deduction codes. It is asked for only when the entity
    // has deductions.
    GerLoaReceita(MemTable& contas, std::function<QString()> pastaTabelas);

    static const Layout& layout();
    // The accounts of one level, 1 to 10, with their estimate.
    static SqlMontado consultaNivel(const ContextoGeracao& contexto, int nivel);
    // The estimate of the deductions whose court code begins with `prefixo`.
    static SqlMontado consultaDeducao(const ContextoGeracao& contexto, const QString& prefixo);

    // Opens, fills and closes the file; false when a cancel stopped it (no file written).
    bool executa(FrameworkGerador& fw);

  private:
    MemTable& contas_;
    std::function<QString()> pastaTabelas_;
};

// The file in a run: the revenue codes the revenue account file loaded into
// contasReceita(recursos), and the auxiliary-tables folder the settings name.
void geraLoaReceita(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
