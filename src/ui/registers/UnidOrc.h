#pragma once

#include "ui/registers/base/RegistroMapeamento.h"

namespace tceto {

// The court's identifier of each budget unit in use (one that has an expense allocation that is
// not extra-budgetary, or a multi-year-plan action): a code from 1 to 12, or none.
class TFrmUnidOrc : public RegistroMapeamento {
    Q_OBJECT

  public:
    TFrmUnidOrc(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);

  protected:
    bool antesDeGravar() override;
    void descartaAlteracoes() override;
};

}  // namespace tceto
