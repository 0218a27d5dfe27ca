#pragma once

#include <QSet>
#include <optional>

#include "generator/FrameworkGerador.h"
#include "generator/files/GerComum.h"

namespace tceto {

// Credor.xml: the suppliers holding commitments on budget allocations in the period, one record
// per taxpayer document: two suppliers with the same document (punctuated or not) are one
// creditor, described by the first row the query returns. A document that is empty or whose
// check digits are wrong is an impeditive problem, written all the same.
class GerCredor : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    // The bimesters select commitments by the months, the year-end remittances by the dates of
    // the exercise, and follow the run's entity filter.
    static ConsultaGerador consulta(const ContextoGeracao& contexto);

    void inicia(FrameworkGerador& fw) override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    // A creditor already written leaves its row out; a supplier without a document is told of
    // all the same.
    bool registra(const MemTable& linha, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;

  private:
    std::optional<CabecalhoArquivo> cabecalho_;
    QSet<QString> escritos_;
    QSet<QString> semDocumentoAvisados_;
    std::optional<qint64> fornecedorAnterior_;
};

}  // namespace tceto
