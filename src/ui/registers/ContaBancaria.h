#pragma once

#include "ui/registers/base/RegistroMapeamento.h"

namespace tceto {

// The court's type and class of every bank account.
class TFrmContaBancaria : public RegistroMapeamento {
    Q_OBJECT

  public:
    TFrmContaBancaria(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
};

}  // namespace tceto
