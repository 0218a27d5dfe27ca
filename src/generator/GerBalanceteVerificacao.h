#pragma once

#include <QString>

#include "generator/FrameworkGerador.h"
#include "generator/GerComumSql.h"

namespace tceto {

// BalanceteVerificacao.xml: the trial balance of the court's chart of accounts for the chosen
// entity, every account at every level with its opening balance, the period's debits and
// credits and its closing balance, each summed over the account and all accounts below it.
// A bimester yields one balance (type 1) built by months; the 7th and 8th remittances yield two
// balances of the whole year, type 1 without the closing of the income and expense accounts
// (journal kinds up to 33) and type 2 with it (up to 34). The database sums; the generator nets
// the balances, leaves out the accounts with nothing to show and writes the file ordered by
// account.
class GerBalanceteVerificacao {
  public:
    static const Layout& layout();

    // One balance of the file: its type and, in the year-end remittances, the highest journal
    // kind it counts.
    struct Balancete {
        QString tipo;
        int limiteIe = 0;
    };
    static std::vector<Balancete> balancetes(const Periodo& periodo);

    // The accounts of one level, 1 to 10, with their six sums for one balance.
    static SqlMontado consultaNivel(const ContextoGeracao& contexto, const Balancete& balancete,
                                    int nivel);
    // Levels 1 to 9 in one statement, ordered by account.
    static SqlMontado consultaNiveis1a9(const ContextoGeracao& contexto,
                                        const Balancete& balancete);

    // Opens, fills and closes the file; false when a cancel stopped it (no file written).
    bool executa(FrameworkGerador& fw);
};

}  // namespace tceto
