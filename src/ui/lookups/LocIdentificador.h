#pragma once

#include "ui/lookups/JanelaLocaliza.h"

namespace tceto {

// The four fixed code lists of the court, chosen by the window's Tag:
//   0 the budget unit's identifier (12 codes "01" to "12"), 1 the bank account's type (1 to 5, 9),
//   2 the bank account's class (1, 2, 3, 9), 3 the extra-budgetary record's type (1 to 7).
// Another Tag lists nothing under the first list's title.
//
// Callers (see JanelaLocaliza for the contract): create it owned by the register, set the Tag
// with defineTag() (the unit register leaves 0 and fills lblCampo() instead), exec(), and on
// Accepted read campo("Identificador"); free it in every case.
class TFrmLocIdentificador : public JanelaLocaliza {
    Q_OBJECT

  public:
    explicit TFrmLocIdentificador(ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFrmLocIdentificador() override;

    void defineTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    // The label that says what is being picked.
    QLabel* lblCampo();

  protected:
    void carrega() override;

  private:
    int tag_ = 0;
    MemTable CdsIdent;
};

}  // namespace tceto
