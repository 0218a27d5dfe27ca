#pragma once

#include <QHash>
#include <QStringList>
#include <optional>

#include "generator/FrameworkGerador.h"
#include "generator/files/GerComum.h"

namespace tceto {

// ReceitaDespesaExtraOrcamentaria.xml: the bimester's payments on extra-budgetary commitments
// and its extra-budgetary receipts, one record per number, court account, direction and kind of
// movement, the amounts of the query rows of one record summed. A record whose extra-budgetary
// register has no court classification is an impeditive problem, written all the same.
class GerRecDespExtra : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    // Listed and logged under an upper-case extension; the file written keeps the layout's.
    QString nomeLista() const override;
    static ConsultaGerador consulta(const ContextoGeracao& contexto);

    void inicia(FrameworkGerador& fw) override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    // A row of a key already written adds its amount to that key's record.
    void escreve(const MemTable& linha, MemTable& tabela, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;

  private:
    std::optional<CabecalhoArquivo> cabecalho_;
    // The key of the row in hand, by its formatted fields, and each key's record: the records
    // are only appended, so a record's position does not change.
    QStringList chave_;
    QHash<QString, int> posicoes_;
};

// Transferencia.xml: one record per cash-book row of a bank transfer in the bimester.
class GerTransferencia : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    // A bank or agency code without a whole number in it is an ErroConversao, which ends the run.
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
