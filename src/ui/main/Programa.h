#pragma once

#include <QStringList>
#include <memory>

#include "core/Mensagem.h"
#include "db/TDM.h"
#include "generator/FrameworkLayouts.h"
#include "ui/main/FrmPrincipalQuintarel.h"

namespace tceto {

// The program as its start puts it together: the data module first (it opens nothing), then the
// layout module, then the main window, shown maximised, whose first show connects. The modules
// outlive the window.
class Programa {
  public:
    Programa(const QStringList& argumentos, ApresentadorMensagens& apresentador);
    ~Programa();
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;

    // Creates the main window and shows it maximised.
    TFrmPrincipalQuintarel& criaJanela();
    // The first show's connection and status panes; false when the program must end.
    bool conecta();

    // The command line's debug switch, for the caption and the generator's debug copies alike.
    bool design() const { return design_; }
    TDM& dm() { return dm_; }
    TFrmPrincipalQuintarel& janela() { return *janela_; }

  private:
    // A register window that its command creates, shows modally and frees. The register's
    // constructor takes (TDM&, ApresentadorMensagens&, QWidget* dono).
    template <class Registro>
    void registra(ComandoPrincipal comando) {
        janela_->defineJanelaModal(comando, [this](QWidget* dono) -> QDialog* {
            return new Registro(dm_, apresentador_, dono);
        });
    }

    QStringList argumentos_;
    bool design_;
    ApresentadorMensagens& apresentador_;
    TDM dm_;
    ModuloLayouts layouts_;
    std::unique_ptr<TFrmPrincipalQuintarel> janela_;
};

}  // namespace tceto
