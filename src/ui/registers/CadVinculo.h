#pragma once

#include <optional>

#include "db/ConsultaTabela.h"
#include "ui/registers/base/FormBase.h"

class QComboBox;
class QLineEdit;
class QToolButton;

namespace tceto {

// The court's resource links (TCEAL_VINCULO): the municipality breaks the court's subgroups down
// into links of its own; of the court's links only the type, the purpose and the chart-of-
// accounts account can change, and none can be deleted. The database forms each link's court
// code (VINCULO_TCE), which the window reads back after every save.
class TFrmCadVinculo : public TFormBase {
    Q_OBJECT

  public:
    TFrmCadVinculo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);

    ConsultaTabela CdsVinculo;

    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QLineEdit* DBEdit4 = nullptr;
    QComboBox* DBComboBox1 = nullptr;
    QLineEdit* DBEdit5 = nullptr;
    QLineEdit* EdBalcoTCE = nullptr;
    QToolButton* BtnConsTCE = nullptr;

    // The subgroup button: group and subgroup chosen in the subgroup list, unless the court
    // keeps the subgroup's links to itself or the subgroup is a placeholder ("XX").
    void SpeedButton1Click();
    // The account button: an account of the court's chart beginning with 7211.
    void BtnConsTCEClick();

  protected:
    bool permiteAlterar() override;
    bool permiteExcluir() override;
    bool antesDeGravar() override;
    void valoresPadrao() override;
    QWidget* campoAlterar() override;
    void aposGravar() override;

  private:
    bool linhaDoTce() const;
    // The account chosen in the chart-of-accounts search; nullopt when the user cancels.
    std::optional<QString> consultaContaPcasp();
};

}  // namespace tceto
