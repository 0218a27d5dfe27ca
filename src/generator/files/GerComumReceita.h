#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/MemTable.h"
#include "generator/FrameworkGerador.h"
#include "generator/files/GerComumSql.h"

namespace tceto {

// The revenue files report by the court's revenue classification, level by level. A dotted
// revenue code (9999.99.99.99.99.99.99.99) keeps at level L its first P characters; the court's
// deduction codes, written without full stops, keep their first Q digits.
int prefixoNivelReceita(int nivel);  // P; 0 outside the levels 1 to 10
int digitosNivelDeducao(int nivel);  // Q; 0 outside the levels 1 to 10

// The code a revenue row of RECTAB A is reported under: its own when its origin is a synthetic
// code of the table (joined as Z), else its origin code.
QString codigoInformado();

// The level code of the reported code: its first `prefixo` characters completed with the zeros
// and full stops of the dotted form.
QString codigoDoNivel(int prefixo);

// The condition that a revenue code column is neither a deduction (95) nor extra-budgetary
// revenue (9999), in parentheses: those codes belong to no revenue file's accounts.
QString semDeducaoNemExtra(const char* coluna);

// " FROM RECTAB A LEFT JOIN RECTAB Z ... WHERE ...": the rows of RECTAB that count for the
// revenue files, valid, not yet sent, and imported or created locally under an imported
// synthetic code.
QString receitasQueContam();

// The rows that count and that the revenue files report at one level, deductions (95) and
// extra-budgetary codes (9999) left out.
SqlMontado origemReceitasDoNivel(int nivel);

// The revenue rows whose sums an account of the level with prefix length `prefixo` takes: by its
// own code when it hangs under a synthetic code (Z), else by its origin code. Over RECTAB.
QString combinacaoReceita(int prefixo, bool propria);

// "CASE WHEN Z.CODRE IS NOT NULL THEN ... ELSE ... END": an amount of the level with prefix
// length `prefixo`, summed by `soma` over the rows of its own code or of its origin code.
SqlMontado porCombinacao(
    int prefixo, const std::function<SqlMontado(const QString& combinacao, bool propria)>& soma);

// The sum of `coluna` over `origem` (which joins RECTAB) for the rows matched by `combinacao`
// whose `empresa` is the chosen entity, within `limite`, deductions (95) and extra-budgetary
// revenue (9999) left out; 0 when none: "CAST((SELECT COALESCE(SUM(...), 0) ...) AS
// NUMERIC(14,2))".
SqlMontado somaReceita(const char* coluna, const char* origem, const QString& combinacao,
                       const char* empresa, const Value& entidade, const SqlMontado& limite);
// The budget estimate, by that rule.
SqlMontado somaOrcamento(const QString& combinacao, const Value& entidade);
// The receipts, by that rule.
SqlMontado somaArrecadacao(const QString& combinacao, const Value& entidade,
                           const SqlMontado& limite);

// The court resource of the first revenue item under the level code `conta`: the chosen
// entity's items first, then the oldest; "001000000" when none has a court resource.
SqlMontado vinculoDaConta(const QString& conta, const Value& entidade);

// The chosen entity and its CNPJ, as the columns EMPRESA (which the entity filter reads) and
// CODUNDGESTORA.
SqlMontado colunasEntidade(const Value& entidade);

// The column of the reported code's court account: 62131000000000000 for codes beginning with 9,
// else 62120000000000000; and of its characteristic: 105 for codes beginning with 917, else 000.
QString colunasContaECaracteristica();

// A column of the valid RECTAB row of the reported code, under its own name.
QString colunaDaReceitaInformada(const char* coluna);

// The chosen entity as the revenue account and revenue files read it.
struct EntidadeReceita {
    QString cnpj;
    bool comDeducoes = false;  // its revenue carries the court's deductions (its kind is 1)
};
EntidadeReceita leEntidadeReceita(FrameworkGerador& fw);

// The deductions (RECORC_DEDUCOES Z) whose court code, without full stops, begins with
// `prefixo`, as a condition.
SqlMontado codigoDeducao(const QString& prefixo);
// Those of them whose deducted revenue item (RECDIS R) is the chosen entity's, as conditions
// that follow a WHERE.
SqlMontado condicaoDeducao(const QString& prefixo, const Value& entidade);
// Their budget, negated; 0 when none.
SqlMontado deducaoOrcada(const QString& prefixo, const Value& entidade);
// The receipts (RECEIT A) of the chosen entity's deductions, negated, summed over those that
// meet each of `somas` (conditions on the receipt and its deduction Z, codigoDeducao among them)
// as the columns V1, V2, ... of one row, each null when none: a derived table that reads the
// receipts once for all the sums. No index leads to a deduction's receipts, so each read is a
// pass over every entity's receipts.
SqlMontado deducoesArrecadadas(const Value& entidade, const std::vector<SqlMontado>& somas);

// The fields that tell who reports a revenue account and under which codes, from a row with
// CODUNDGESTORA and BALCO_TCE: the file's header, the entity's revenue organ and unit, the
// court account and the revenue account `conta`.
void preencheContaReceita(MemTable& registro, const ContextoGeracao& contexto,
                          const MemTable& linha, const QString& conta);

// A court deduction code that the revenue account file left in the auxiliary-tables folder
// (RECEITAS_9_TO.XML), with the first digits of it that its sums are taken by.
struct ContaDeducao {
    QString codigo;
    QString descricao;
    QString tipo;
    QString nivel;
    QString prefixo;
};

// The deduction codes in the file's order. A code keeps the digits of its level ("01" to "10");
// a level outside the classification names no length, so such a code takes the length of the
// code before it, and the first code of the list its whole code: no deduction is left out of
// the sums.
std::vector<ContaDeducao> leContasDeducao(const QString& pastaTabelas);

// The deduction codes a revenue file adds for the chosen entity: none unless its revenue carries
// the court's deductions, and only then is the folder asked for.
std::vector<ContaDeducao> deducoesDaEntidade(FrameworkGerador& fw,
                                             const std::function<QString()>& pastaTabelas);

// Finds the records of a layout table by their revenue account, as the table fills: a revenue
// file completes one record per account from several queries, and looking each one up in the
// table would grow with the square of the accounts.
class IndiceContas {
  public:
    explicit IndiceContas(MemTable& tabela) : tabela_(tabela) {}
    // The record being appended is `conta`'s; the first record of an account is the one found
    // later. The table must stay unordered and unfiltered while it fills.
    void anota(const QString& conta);
    // Puts the first record of `conta` in edit mode and returns true, or appends one for it and
    // returns false.
    bool editaOuAcrescenta(const QString& conta);

  private:
    MemTable& tabela_;
    QHash<QString, int> posicoes_;
};

// Deductions read together, each read of their receipts a pass over every entity's receipts:
// enough for a court's list in one or two passes, few enough that a query's values stay within
// bounds.
constexpr size_t kDeducoesPorLeitura = 16;

// The name of the `deducao`th (from 1) deduction's column `nome` in a query of several.
QString colunaDaDeducao(size_t deducao, const char* nome);

// The auxiliary-tables folder the settings name, where the revenue account file of a run leaves
// the deduction codes.
QString pastaTabelasAuxiliares();

// The revenue trial balance and the budget revenue file write the court's revenue classification
// level by level, then the chosen entity's deduction accounts: this is their shared walk, and
// each file gives its queries and how a row fills its record. Their headers declare the same
// overrides on purpose: the likeness is this interface.
class GerReceitaPorNivel : public GeradorArquivo {
  public:
    // `contas` holds the revenue codes with their level and kind as the revenue account file of
    // the same run loaded them; `pastaTabelas` gives the auxiliary-tables folder (ending in a
    // separator) where that file left the deduction codes. It is asked for only when the entity
    // has deductions.
    GerReceitaPorNivel(MemTable& contas, std::function<QString()> pastaTabelas);

    // The accounts of one level, 1 to 10, with their amounts.
    virtual SqlMontado consultaNivel(const ContextoGeracao& contexto, int nivel) const = 0;
    // The amounts of the deductions whose court codes begin with each of `prefixos`, read by
    // one query: the columns every deduction shares under their own names, the d-th prefix's
    // (from 1) under colunaDaDeducao(d, name).
    virtual SqlMontado consultaDeducoes(const ContextoGeracao& contexto,
                                        const std::vector<QString>& prefixos) const = 0;

    // The shared loop's hooks (GeradorArquivo): the files that need them declare the same
    // overrides.
    void inicia(FrameworkGerador& fw) override;
    // The levels 1 to 10 in turn.
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    // A row without amounts writes nothing, nor does a synthetic account with no analytic
    // account below it.
    bool registra(const MemTable& linha, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
    // The deduction accounts, which do not count on the bar: one the levels already wrote keeps
    // its record. Then the file is ordered by account.
    void conclui(MemTable& tabela, FrameworkGerador& fw) override;

  protected:
    // What a record says its account is: description, kind (A or S) and level, as read.
    struct Conta {
        QString descricao;
        QString tipo;
        QString nivel;
    };

    virtual bool temValores(const MemTable& linha) const = 0;
    // The fields a new account's record takes once: who reports it, and for the files that say
    // so, what it is. `deducao` tells a deduction's row from a level's.
    virtual void preencheNova(MemTable& registro, const ContextoGeracao& contexto,
                              const MemTable& linha, const QString& conta, const Conta& c,
                              bool deducao) const = 0;
    // The fields every row of the account writes.
    virtual void preencheValores(MemTable& registro, const MemTable& linha,
                                 const Conta& c) const = 0;

  private:
    MemTable& contas_;
    std::function<QString()> pastaTabelas_;
    std::optional<IndiceContas> indice_;
};

}  // namespace tceto
