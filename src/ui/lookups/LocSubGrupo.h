#pragma once

#include "ui/lookups/JanelaLocaliza.h"

class QPushButton;

namespace tceto {

// The court's link subgroups (TCEAL_SUBGRUPO), by group and subgroup. "&Novo" opens the
// subgroup register on top of the list and reads the list again when the register is closed;
// the lookup stays open.
//
// Callers (see JanelaLocaliza for the contract): create it, exec(), and on Accepted read
// campo("GRUPO"), campo("SUBGRUPO") and campo("DESDOBRA"); free it in every case.
class TFrmLocSubGrupo : public JanelaLocalizaConsulta {
    Q_OBJECT

  public:
    TFrmLocSubGrupo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFrmLocSubGrupo() override;

    // "&Novo".
    void RzBitBtn1Click();

    // ---- for tests ----
    QPushButton* RzBitBtn1() const { return btnNovo_; }

  private:
    // Shows the subgroup register modally and frees it.
    void abreCadastroSubGrupo();

    TDM& dm_;
    QPushButton* btnNovo_ = nullptr;
};

}  // namespace tceto
