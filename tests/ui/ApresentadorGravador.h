#pragma once

#include <QList>

#include "core/Mensagem.h"

namespace tceto::test {

// Keeps every box it is asked to show and answers the questions from a queue (No when empty).
class ApresentadorGravador : public ApresentadorMensagens {
  public:
    RespostaMensagem mostra(const Mensagem& mensagem) override {
        caixas.append(mensagem);
        if (mensagem.botoes != BotoesMensagem::Ok) {
            return respostas.isEmpty() ? RespostaMensagem::Nao : respostas.takeFirst();
        }
        return RespostaMensagem::Ok;
    }

    QList<Mensagem> caixas;
    QList<RespostaMensagem> respostas;
};

}  // namespace tceto::test
