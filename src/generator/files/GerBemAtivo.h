#pragma once

#include <optional>

#include "generator/FrameworkGerador.h"
#include "generator/files/GerComum.h"

namespace tceto {

// BemAtivoImobilizado.xml: the year's movements of the asset register (acquisitions,
// revaluations and depreciations, write-offs), one record per movement, with the commitment
// that bought the asset when it belongs to the exercise. A movement whose holding unit lacks its
// power or its organ and unit is an impeditive problem, written all the same.
class GerBemAtivo : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    void inicia(FrameworkGerador& fw) override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;

  private:
    std::optional<CabecalhoArquivo> cabecalho_;
};

}  // namespace tceto
