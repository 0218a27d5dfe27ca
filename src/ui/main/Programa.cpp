/*
 * Builds the program's parts and wires them together. The constructor sends the data module's
 * errors to the error handler. criaJanela creates the main window and plugs in the generator, the
 * first-run import and each register window. conecta then runs the window's first show and
 * restores a journal lock that an interrupted generation left behind. criaJanela must run before
 * conecta, which dereferences janela_.
 */
#include "ui/main/Programa.h"

#include "db/ImportaVinculoTce.h"
#include "db/TrataErro.h"
#include "generator/AcertosBanco.h"
#include "ui/AguardeVista.h"
#include "ui/registers/CadVinculo.h"
#include "ui/registers/ContaBancaria.h"
#include "ui/registers/EntidadeCODLO.h"
#include "ui/registers/Extra.h"
#include "ui/registers/Publicacao.h"
#include "ui/registers/ReceitaDed.h"
#include "ui/registers/UnidOrc.h"
#include "ui/registers/Vinculo.h"
#include "ui/run/Gerador.h"

namespace tceto {

Programa::Programa(const QStringList& argumentos, ApresentadorMensagens& apresentador)
    : argumentos_(argumentos), design_(chaveDesign(argumentos)), apresentador_(apresentador) {
    // Every error the data module reports goes through TrataErro to the same presenter the windows
    // use.
    dm_.defineTratamentoErro([this](const QString& erro) { TrataErro(erro, apresentador_); });
}

Programa::~Programa() {
    // The window holds references to dm_ and the presenter, so it is freed first and never
    // outlives them.
    janela_.reset();
}

TFrmPrincipalQuintarel& Programa::criaJanela() {
    janela_ = std::make_unique<TFrmPrincipalQuintarel>(dm_, apresentador_, argumentos_);
    // Called each time the generator is opened, so each opening gets a fresh window bound to the
    // shared data and layout modules.
    janela_->defineGerador([this]() -> QWidget* {
        auto* gerador = new TFrmGerador(dm_, layouts_, apresentador_);
        gerador->defineDesign(design_);
        // The generator's run signal drives the main window's lock, so commands are disabled while
        // a generation runs and enabled again when it stops.
        QObject::connect(gerador, &TFrmGerador::execucaoEmAndamento, janela_.get(),
                         &TFrmPrincipalQuintarel::defineExecucaoEmAndamento);
        return gerador;
    });
    janela_->defineCargaInicial([this] {
        importaVinculosTceSeVazio(dm_, apresentador_,
                                  [](const QString& legenda) -> std::shared_ptr<void> {
                                      // The wait view lives as long as the importer holds the
                                      // returned pointer, and repaint draws it at once instead of
                                      // waiting for the event loop.
                                      auto aguarde = std::make_shared<AguardeVista>();
                                      (*aguarde)->setLegenda(legenda);
                                      (*aguarde)->show();
                                      (*aguarde)->repaint();
                                      return aguarde;
                                  });
    });
    // Each register's command stays disabled until its window is plugged in here.
    registra<TFrmPublicacao>(ComandoPrincipal::PublicacaoRgfRreo);
    registra<TFrmReceitaDed>(ComandoPrincipal::ReceitasDeducao);
    registra<TFrmUnidOrc>(ComandoPrincipal::TipoUnidadeOrcamentaria);
    registra<TFrmContaBancaria>(ComandoPrincipal::TipoContaBancaria);
    registra<TFrmVinculo>(ComandoPrincipal::VinculoTce);
    registra<TFrmExtra>(ComandoPrincipal::TipoFichaExtra);
    registra<TFEntidadeCODLO>(ComandoPrincipal::OrgaoUnidadeReceitas);
    registra<TFrmCadVinculo>(ComandoPrincipal::CadastroVinculo);
    janela_->showMaximized();
    return *janela_;
}

bool Programa::conecta() {
    if (!janela_->FormShow()) {
        return false;
    }
    // A generation killed while the journal was unlocked left its lock date noted.
    try {
        // Nothing is shown when there is no interrupted lock to restore.
        if (const std::optional<Mensagem> restaurada = restauraTravaInterrompida(dm_)) {
            apresentador_.mostra(*restaurada);
        }
    } catch (const std::exception& erro) {
        // The next run tries again; the program itself can still be used.
        apresentador_.mostra(mensagemErro(QString::fromUtf8(erro.what())));
    }
    // True even when the restore threw, since the connection itself succeeded.
    return true;
}

}  // namespace tceto
