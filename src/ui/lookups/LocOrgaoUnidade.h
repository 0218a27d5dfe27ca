#pragma once

#include "ui/lookups/JanelaLocaliza.h"

namespace tceto {

// The organs and budget units that hold a budget allocation of an existing entity, with the
// unit's name, by organ and unit.
//
// Callers (see JanelaLocaliza for the contract): create it owned by the register, exec(), and on
// Accepted read campo("CODORGAO"), campo("CODUNDORCAMENTARIA") and campo("NOME"); free it in
// every case.
class TFrmLocOrgaoUnidade : public JanelaLocalizaConsulta {
    Q_OBJECT

  public:
    TFrmLocOrgaoUnidade(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFrmLocOrgaoUnidade() override;
};

}  // namespace tceto
