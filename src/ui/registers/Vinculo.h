#pragma once

#include "ui/registers/base/RegistroMapeamento.h"

namespace tceto {

// The court's resource link of each local link in use (named by an expense allocation, a revenue
// allocation or a bank account).
class TFrmVinculo : public RegistroMapeamento {
    Q_OBJECT

  public:
    TFrmVinculo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);

  private:
    std::optional<QString> escolheVinculo();
};

}  // namespace tceto
