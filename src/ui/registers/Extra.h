#pragma once

#include "ui/registers/base/RegistroMapeamento.h"

namespace tceto {

// The court's type of every extra-budgetary record.
class TFrmExtra : public RegistroMapeamento {
    Q_OBJECT

  public:
    TFrmExtra(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
};

}  // namespace tceto
