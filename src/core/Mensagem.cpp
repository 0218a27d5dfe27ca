#include "core/Mensagem.h"

namespace tceto {

Mensagem mensagemErro(const QString& texto, const QString& titulo) {
    return Mensagem{texto, titulo, IconeMensagem::Erro};
}

Mensagem mensagemAtencao(const QString& texto) {
    return Mensagem{texto, QStringLiteral("Atenção"), IconeMensagem::Aviso};
}

Mensagem mensagemInformacao(const QString& texto, const QString& titulo) {
    return Mensagem{texto, titulo, IconeMensagem::Informacao};
}

}  // namespace tceto
