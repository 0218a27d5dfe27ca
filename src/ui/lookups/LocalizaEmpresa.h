#pragma once

#include "ui/lookups/JanelaLocaliza.h"

namespace tceto {

// The entities that have an expense or a revenue allocation, by name. A character typed in the
// grid orders the list by name again and goes to the first entity whose name begins with it,
// without regard to case (each key is a new search; Enter confirms). A click on a column's title
// orders the list by that column and goes to the first row.
//
// Callers (see JanelaLocaliza for the contract): create it, exec(), and on Accepted read
// campo("EMPRESA"); free it in every case.
class TFrmPesquisaEmpresa : public JanelaLocaliza {
    Q_OBJECT

  public:
    TFrmPesquisaEmpresa(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFrmPesquisaEmpresa() override;

    // A character typed in the grid.
    void gridpesquisaKeyPress(QChar tecla);
    // A click on the title of the grid's column `coluna`.
    void gridpesquisaTitleClick(int coluna);

  protected:
    void carrega() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

  private:
    ConsultaTabela cdsLocEmpresa;
};

}  // namespace tceto
