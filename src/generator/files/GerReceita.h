#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "generator/FrameworkGerador.h"
#include "generator/Registro.h"
#include "generator/files/GerComumReceita.h"
#include "generator/files/GerComumSql.h"

namespace tceto {

// Receita.xml: the revenue realised in each month of the year up to the end of the bimester, by
// account of the court's revenue classification at each of its levels, synthetic accounts with
// an analytic account below them included; later months carry 0.00 and the writer leaves out
// the accounts without any revenue. For an entity whose revenue carries the court's deductions
// (kind 1), the deduction accounts take the deducted receipts. Receipts of deduction items that
// name no deducted item are impeditive problems.
class GerReceita : public GeradorArquivo {
  public:
    // As for the revenue trial balance: the revenue codes the revenue account file loaded, and
    // the folder where it left the deduction codes, asked for only when the entity has
    // deductions.
    GerReceita(MemTable& contas, std::function<QString()> pastaTabelas);

    const Layout& layout() const override;
    // The receipts of month `mes` (1 to 12) by account of one level.
    static SqlMontado consultaNivel(const ContextoGeracao& contexto, int mes, int nivel);
    // The deducted receipts of the court's codes that begin with each of `prefixos`, of each
    // month from 1 to `meses` (the columns VALORd_m, the d-th prefix's month m).
    static SqlMontado consultaDeducao(const ContextoGeracao& contexto, int meses,
                                      const std::vector<QString>& prefixos);
    // The chosen entity's receipts of deduction items, to the end of the period, that name no
    // deducted item.
    static SqlMontado consultaProblemas(const ContextoGeracao& contexto);

    // The shared loop's hooks (GeradorArquivo): the files that need them declare the same
    // overrides.
    void inicia(FrameworkGerador& fw) override;
    // Each month of the period, its levels 1 to 10 in turn.
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    MemTable& abre(size_t indice, const ConsultaGerador& consulta, FrameworkGerador& fw) override;
    // A synthetic account with no analytic account below it writes nothing.
    bool registra(const MemTable& linha, FrameworkGerador& fw) override;
    // One record per account: its first row creates it (preenche), every row sets its month.
    void escreve(const MemTable& linha, MemTable& tabela, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
    // The deduction accounts' months, which do not count on the bar; then the file is ordered by
    // account, its empty months take 0.00, and the deduction receipts without a deducted item
    // are logged.
    void conclui(MemTable& tabela, FrameworkGerador& fw) override;

  private:
    struct MesNivel {
        int mes;
        int nivel;
    };
    static std::vector<MesNivel> etapas(const Periodo& periodo);

    MemTable& contas_;
    std::function<QString()> pastaTabelas_;
    std::optional<IndiceContas> indice_;
    MesNivel etapa_{1, 1};
};

// The file in a run: the revenue codes the revenue account file loaded into
// contasReceita(recursos), and the auxiliary-tables folder the settings name.
void geraReceita(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
