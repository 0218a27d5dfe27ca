#pragma once

#include "db/ConsultaTabela.h"
#include "ui/registers/base/FormBase.h"

class QLineEdit;
class QToolButton;

namespace tceto {

// The court's link subgroups (TCEAL_SUBGRUPO): the municipality adds subgroups of its own under
// the court's groups; the court's subgroups can be neither changed nor deleted.
class TFrmCadSubGrupo : public TFormBase {
    Q_OBJECT

  public:
    TFrmCadSubGrupo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);

    ConsultaTabela CdsSubGrupo;

    QLineEdit* DBEdit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QLineEdit* DBEdit4 = nullptr;

    // The group button: a group chosen in the group list, unless the court keeps its subgroups
    // to itself.
    void SpeedButton1Click();

  protected:
    bool permiteAlterar() override;
    bool permiteExcluir() override;
    void valoresPadrao() override;
};

}  // namespace tceto
