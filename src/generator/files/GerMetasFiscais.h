#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "generator/FrameworkGerador.h"
#include "generator/Registro.h"

namespace tceto {

// MetaFiscalAnexoI.xml: the annual fiscal goals of the budget guidelines law, one record for the
// chosen entity. The goals come from LDOMETAS.XML in the exercise's data folder, one row per
// goal by its code "1" to "8" with the value in VCRRA; the file is optional, and a goal it does
// not hold is written as zero.
class GerMetasFiscais : public GeradorArquivo {
  public:
    // `pastaDados` gives the exercise's data folder, ending in a separator.
    explicit GerMetasFiscais(std::function<QString()> pastaDados);

    const Layout& layout() const override;

    // The shared loop's hooks (GeradorArquivo): the files that need them declare the same
    // overrides.
    // Reads the goals file. One that cannot be read, or lacks COD or VCRRA, throws ErroPacote,
    // which ends the run.
    void inicia(FrameworkGerador& fw) override;
    // The entity's row, read for its CNPJ alone.
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    // One row whatever the query found: the file has its one record whether or not the entity's
    // row exists.
    MemTable& abre(size_t indice, const ConsultaGerador& consulta, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;

  private:
    std::function<QString()> pastaDados_;
    std::optional<MemTable> metas_;
    MemTable empresa_;
};

// The file in a run: the goals file is looked for in the data folder the settings name.
void geraMetasFiscais(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
