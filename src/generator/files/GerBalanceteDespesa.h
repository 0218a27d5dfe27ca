#pragma once

#include <QHash>
#include <optional>

#include "core/Decimal.h"
#include "generator/FrameworkGerador.h"

namespace tceto {

// BalanceteDespesa.xml, the expense side of the period's budget trial balance: one record per
// classification of the budget allocations (entity, organ, unit, function, subfunction,
// programme, action, heading and court resource code), with the initial allocation, the period's
// changes by kind of credit and source, the reductions, the schedule of the period's months and
// the amounts committed, liquidated and paid in the period. An allocation without initial amount
// counts once it has been changed by the end of the period.
class GerBalanceteDespesa : public GeradorArquivo {
  public:
    // What a classification committed, liquidated and paid in the period.
    struct Execucao {
        Decimal empenhado;
        Decimal liquidado;
        Decimal pago;
    };

    // How many commitment keys each statement of the consolidated file's execution covers.
    static constexpr qint64 kCompromissosPorLeitura = 70000;

    explicit GerBalanceteDespesa(qint64 compromissosPorLeitura = kCompromissosPorLeitura)
        : compromissosPorLeitura_(compromissosPorLeitura) {}

    const Layout& layout() const override;
    // The consolidated file (every entity's rows) reads its execution first, in parts, by
    // classification; a file of one entity reads it with its allocations.
    void inicia(FrameworkGerador& fw) override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;

  private:
    // Read whole at once, the execution of every entity would hold the window for seconds in one
    // statement; each part costs a little more than its share, so parts are not made smaller.
    qint64 compromissosPorLeitura_;
    // The consolidated file's execution by classification key; none for a file of one entity.
    std::optional<QHash<QString, Execucao>> execucao_;
};

}  // namespace tceto
