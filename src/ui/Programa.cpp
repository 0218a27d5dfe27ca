#include "ui/Programa.h"

#include "db/TrataErro.h"

namespace tceto {

Programa::Programa(const QStringList& argumentos, ApresentadorMensagens& apresentador)
    : argumentos_(argumentos), apresentador_(apresentador) {
    dm_.defineTratamentoErro([this](const QString& erro) { TrataErro(erro, apresentador_); });
}

Programa::~Programa() {
    janela_.reset();
}

TFrmPrincipalQuintarel& Programa::criaJanela() {
    janela_ = std::make_unique<TFrmPrincipalQuintarel>(dm_, apresentador_, argumentos_);
    // Windows that arrive with later work are plugged in here: the generator window through
    // janela_->defineGerador, the register windows through janela_->defineJanelaModal and the
    // first-run import of the link tables through janela_->defineCargaInicial.
    janela_->showMaximized();
    return *janela_;
}

bool Programa::conecta() {
    return janela_->FormShow();
}

}  // namespace tceto
