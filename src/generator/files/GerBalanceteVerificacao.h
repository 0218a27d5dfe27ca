#pragma once

#include <QString>
#include <optional>

#include "generator/FrameworkGerador.h"
#include "generator/VisaoGeracao.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumSql.h"

namespace tceto {

// BalanceteVerificacao.xml: the trial balance of the court's chart of accounts for the chosen
// entity, every account at every level with its opening balance, the period's debits and
// credits and its closing balance, each summed over the account and all accounts below it.
// A bimester yields one balance (type 1) built by months; the 7th and 8th remittances yield two
// balances of the whole year, type 1 without the closing of the income and expense accounts
// (journal kinds up to 33) and type 2 with it (up to 34). The database sums; the generator nets
// the balances, leaves out the accounts with nothing to show and writes the file ordered by
// account.
class GerBalanceteVerificacao : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    QString nomeLista() const override;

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

    // The shared loop's hooks (GeradorArquivo): the files that need them declare the same
    // overrides.
    // Shows the wait window the sums need and reads the sending body, before the accounts take
    // the query table.
    void inicia(FrameworkGerador& fw) override;
    // Per balance, levels 1 to 9 then level 10.
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    MemTable& abre(size_t indice, const ConsultaGerador& consulta, FrameworkGerador& fw) override;
    // An account without sums is left out; one of the levels 1 to 9 also when nothing of it
    // shows once netted.
    bool registra(const MemTable& linha, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
    // Closes the wait window and orders the file by account.
    void conclui(MemTable& tabela, FrameworkGerador& fw) override;

  private:
    // One query of the file: levels 1 to 9 together, or level 10, of one balance.
    struct Etapa {
        Balancete balancete;
        bool niveis1a9 = true;
    };
    static std::vector<Etapa> etapas(const Periodo& periodo);

    Etapa etapa_;
    std::optional<AguardeGeracao> aguarde_;
    std::optional<CabecalhoArquivo> cabecalho_;
    QString cgc_;
};

}  // namespace tceto
