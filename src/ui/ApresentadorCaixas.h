#pragma once

#include <QPointer>
#include <QWidget>

#include "core/Mensagem.h"

namespace tceto {

// Shows the logic's message boxes as QMessageBox, over the main window when the message asks
// for the application as owner.
class ApresentadorCaixas : public ApresentadorMensagens {
  public:
    void setJanelaPrincipal(QWidget* janela) { janelaPrincipal_ = janela; }
    RespostaMensagem mostra(const Mensagem& mensagem) override;

  private:
    QPointer<QWidget> janelaPrincipal_;
};

// The users' texts break lines with a carriage return, which a Qt label does not honour.
QString textoParaTela(const QString& texto);

}  // namespace tceto
