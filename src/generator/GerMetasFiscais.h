#pragma once

#include <QString>
#include <functional>

#include "generator/FrameworkGerador.h"
#include "generator/Registro.h"

namespace tceto {

// MetaFiscalAnexoI.xml: the annual fiscal goals of the budget guidelines law, one record for the
// chosen entity. The goals come from LDOMETAS.XML in the exercise's data folder, one row per
// goal by its code "1" to "8" with the value in VCRRA; the file is optional, and a goal it does
// not hold is written as zero.
class GerMetasFiscais {
  public:
    // `pastaDados` gives the exercise's data folder, ending in a separator.
    explicit GerMetasFiscais(std::function<QString()> pastaDados);

    static const Layout& layout();

    // Opens, fills and closes the file; false when a cancel stopped it (no file written). A goals
    // file that cannot be read, or lacks COD or VCRRA, throws ErroPacote, which ends the run.
    bool executa(FrameworkGerador& fw);

  private:
    std::function<QString()> pastaDados_;
};

// The file in a run: the goals file is looked for in the data folder the settings name.
void geraMetasFiscais(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
