/*
 * Sets up a RegistroMapeamento over EXTRA records ordered by their number, listing entity, record,
 * TCE plan account, description and SICAP type, with a list selector for TIPO_TCE.
 */
#include "ui/registers/Extra.h"

namespace tceto {

TFrmExtra::TFrmExtra(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : RegistroMapeamento(dm, apresentador, dono, QStringLiteral("   Classificação da Extra"),
                         QStringLiteral("SELECT * FROM EXTRA ORDER BY EXTRA"),
                         {{QStringLiteral("EMPRESA"), QStringLiteral("Ent.")},
                          {QStringLiteral("EXTRA"), QStringLiteral("Ficha")},
                          {QStringLiteral("BALCO_TCE"), QStringLiteral("Plano TCE")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                          {QStringLiteral("TIPO_TCE"), QStringLiteral("Tipo SICAP")}},
                         {{QStringLiteral("TIPO_TCE"), QStringLiteral("Tipo SICAP"),
                           QStringLiteral("Tipo Sicap(F1)"), QStringLiteral("Tipo Sicap")}}) {
    setObjectName(QStringLiteral("FrmExtra"));
    // F1 opens the TIPO_TCE selector, matching its "(F1)" caption; the list number is passed to
    // the base as given.
    defineSeletorLista(Qt::Key_F1, QStringLiteral("TIPO_TCE"), 3);
}

}  // namespace tceto
