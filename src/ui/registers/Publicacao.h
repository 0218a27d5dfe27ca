#pragma once

#include "db/ConsultaTabela.h"
#include "ui/registers/base/FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace tceto {

// Where and when the municipality published its RGF and RREO reports, one declaration per
// report type, bimester and exercise, with a free text kept in a panel of its own.
class TFrmPublicacao : public TFormBase {
    Q_OBJECT

  public:
    TFrmPublicacao(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);

    ConsultaTabela CdsPubl;

    QComboBox* DBComboBox1 = nullptr;
    QLineEdit* DBEdit1 = nullptr;
    QLineEdit* DBEdit2 = nullptr;
    CampoData* DBDateEdit1 = nullptr;
    QLineEdit* DBEdit3 = nullptr;
    QPushButton* btntexto = nullptr;
    QWidget* pntexto = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    QPushButton* btnpntexto = nullptr;

    void btntextoClick();
    void btnpntextoClick();

  protected:
    void aoMostrar() override;
    // Back in browse mode the text cannot be edited: its panel closes with the edit (Esc in the
    // panel cancels the edit).
    void aposGravar() override { btnpntextoClick(); }
    void aposCancelar() override { btnpntextoClick(); }
    void resizeEvent(QResizeEvent* evento) override;

  private:
    void posicionaPainelTexto();
};

}  // namespace tceto
