#pragma once

#include "ui/lookups/JanelaLocaliza.h"

namespace tceto {

// The court's link groups (TCEAL_GRUPO), by group.
//
// Callers (see JanelaLocaliza for the contract): create it, exec(), and on Accepted read
// campo("GRUPO") and campo("DESDOBRA"); free it in every case.
class TFrmLocGrupo : public JanelaLocalizaConsulta {
    Q_OBJECT

  public:
    TFrmLocGrupo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFrmLocGrupo() override;
};

}  // namespace tceto
