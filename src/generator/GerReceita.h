#pragma once

#include <QString>
#include <functional>

#include "generator/FrameworkGerador.h"
#include "generator/GerComumSql.h"
#include "generator/Registro.h"

namespace tceto {

// Receita.xml: the revenue realised in each month of the year up to the end of the bimester, by
// account of the court's revenue classification at each of its levels, synthetic accounts with
// an analytic account below them included; later months carry 0.00 and the writer leaves out
// the accounts without any revenue. For an entity whose revenue carries the court's deductions
// (kind 1), the deduction accounts take the deducted receipts. Receipts of deduction items that
// name no deducted item are impeditive problems.
class GerReceita {
  public:
    // As for the revenue trial balance: the revenue codes the revenue account file loaded, and
    // the folder where it left the deduction codes, asked for only when the entity has
    // deductions.
    GerReceita(MemTable& contas, std::function<QString()> pastaTabelas);

    static const Layout& layout();
    // The receipts of month `mes` (1 to 12) by account of one level.
    static SqlMontado consultaNivel(const ContextoGeracao& contexto, int mes, int nivel);
    // The deducted receipts of month `mes` of the court's codes that begin with `prefixo`.
    static SqlMontado consultaDeducao(const ContextoGeracao& contexto, int mes,
                                      const QString& prefixo);
    // The chosen entity's receipts of deduction items, to the end of the period, that name no
    // deducted item.
    static SqlMontado consultaProblemas(const ContextoGeracao& contexto);

    // Opens, fills and closes the file; false when a cancel stopped it (no file written).
    bool executa(FrameworkGerador& fw);

  private:
    MemTable& contas_;
    std::function<QString()> pastaTabelas_;
};

// The file in a run: the revenue codes the revenue account file loaded into
// contasReceita(recursos), and the auxiliary-tables folder the settings name.
void geraReceita(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
