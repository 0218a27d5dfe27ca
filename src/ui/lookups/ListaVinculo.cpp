/*
 * Configures the resource-link lookup. JanelaLocalizaConsulta runs the fixed query each time the
 * window is shown and fills the four columns. The constructor only names the window, fits its
 * columns and sizes it.
 */
#include "ui/lookups/ListaVinculo.h"

#include "ui/ModeloTabela.h"

namespace tceto {

TFrmListaVinculo::TFrmListaVinculo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : JanelaLocalizaConsulta(dm, apresentador, dono,
                             QStringLiteral("select a.* from tceal_vinculo a"),
                             {{QStringLiteral("VINCULO_TCE"), QStringLiteral("Vínculo TCE"), 10},
                              {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 40},
                              {QStringLiteral("FINALIDADE"), QStringLiteral("Finalidade"), 40},
                              {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 12}},
                             QStringLiteral("   Listagem de Vinculos do TCE-TO"), true) {
    setObjectName(QStringLiteral("FrmListaVinculo"));
    // The purpose and the type are mostly empty: the description takes the room.
    ajustaColunasAoConteudo(grade(), {QStringLiteral("DESCRICAO")});
    resize(900, 450);
}

TFrmListaVinculo::~TFrmListaVinculo() = default;

// rotulo() creates the label on the first call; later calls return that same label.
QLabel* TFrmListaVinculo::lblVinculo() {
    return rotulo(QStringLiteral("lblVinculo"));
}

}  // namespace tceto
