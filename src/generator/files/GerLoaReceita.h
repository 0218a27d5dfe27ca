#pragma once

#include <QString>
#include <functional>

#include "generator/FrameworkGerador.h"
#include "generator/Registro.h"
#include "generator/files/GerComumReceita.h"
#include "generator/files/GerComumSql.h"

namespace tceto {

// LoaReceita.xml, the revenue side of the initial budget: one record per account of the court's
// revenue classification at each of its ten levels with the year's estimate, which is also the
// collection goal of every bimester (the estimate is not divided among them). Accounts without
// an estimate are left out, and so are synthetic accounts with no analytic account below them.
// For an entity whose revenue carries the court's deductions (kind 1), the deduction accounts
// follow with the negated sums of the deduction register; a deduction account the levels already
// wrote takes that sum. Every record reports under the entity's revenue organ and unit. Written
// ordered by account.
class GerLoaReceita : public GerReceitaPorNivel {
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
void geraLoaReceita(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
