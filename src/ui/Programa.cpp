/*
 * Owns the program's shared pieces (data module, layouts, message presenter, arguments, design
 * key) and builds the main window over them. The window is handed a factory for generator windows,
 * and each generator's running state is wired back to the main window. conecta relies on
 * criaJanela having been called first.
 */
#include "ui/Programa.h"

#include "db/TrataErro.h"
#include "ui/Gerador.h"

namespace tceto {

Programa::Programa(const QStringList& argumentos, ApresentadorMensagens& apresentador)
    : argumentos_(argumentos), design_(chaveDesign(argumentos)), apresentador_(apresentador) {
    // Every error the data module reports is handled by TrataErro, which shows it through the
    // presenter.
    dm_.defineTratamentoErro([this](const QString& erro) { TrataErro(erro, apresentador_); });
}

Programa::~Programa() {
    // The body runs before any member is destroyed, so the window goes while the data module and
    // presenter it refers to still exist.
    janela_.reset();
}

TFrmPrincipalQuintarel& Programa::criaJanela() {
    janela_ = std::make_unique<TFrmPrincipalQuintarel>(dm_, apresentador_, argumentos_);
    janela_->defineGerador([this]() -> QWidget* {
        auto* gerador = new TFrmGerador(dm_, layouts_, apresentador_);
        gerador->defineDesign(design_);
        QObject::connect(gerador, &TFrmGerador::execucaoEmAndamento, janela_.get(),
                         &TFrmPrincipalQuintarel::defineExecucaoEmAndamento);
        return gerador;
    });
    // Register windows arrive through janela_->defineJanelaModal and the first-run import of the
    // link tables through janela_->defineCargaInicial.
    janela_->showMaximized();
    return *janela_;
}

bool Programa::conecta() {
    return janela_->FormShow();
}

}  // namespace tceto
