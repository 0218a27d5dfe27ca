#pragma once

#include "ui/lookups/JanelaLocaliza.h"

namespace tceto {

// The court's resource links (TCEAL_VINCULO), in the order the database gives them.
//
// Callers (see JanelaLocaliza for the contract): create it owned by the register, fill
// lblVinculo() with the local link being mapped, exec(), and on Accepted read
// campo("DESDOBRO") and campo("VINCULO_TCE"); free it in every case.
class TFrmListaVinculo : public JanelaLocalizaConsulta {
    Q_OBJECT

  public:
    TFrmListaVinculo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFrmListaVinculo() override;
    // The label that says what is being picked.
    QLabel* lblVinculo();
};

}  // namespace tceto
