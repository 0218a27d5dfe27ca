/*
 * Sets up the group lookup entirely through JanelaLocalizaConsulta: a query ordered by GRUPO, two
 * columns, the band title and the version caption.
 */
#include "ui/lookups/LocGrupo.h"

namespace tceto {

TFrmLocGrupo::TFrmLocGrupo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : JanelaLocalizaConsulta(dm, apresentador, dono,
                             QStringLiteral("SELECT A.* FROM TCEAL_GRUPO A ORDER BY A.GRUPO"),
                             {{QStringLiteral("GRUPO"), QStringLiteral("Grupo"), 6},
                              {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 50}},
                             QStringLiteral("   Localiza Grupo"), true) {
    setObjectName(QStringLiteral("FrmLocGrupo"));
    resize(600, 400);
}

TFrmLocGrupo::~TFrmLocGrupo() = default;

}  // namespace tceto
