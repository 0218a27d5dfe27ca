/*
 * Builds the link-mapping window: the query lists each VINCODIGO row named by desdis, recdis or
 * descon, ordered by group and code, and VINCULO_TCE is its only editable column. F2 in the grid,
 * in edit mode, calls escolheVinculo, which opens the court-link list labelled with the current
 * row. It returns the chosen court link or nothing.
 */
#include "ui/registers/Vinculo.h"

#include <QLabel>

#include "ui/lookups/ListaVinculo.h"

namespace tceto {

TFrmVinculo::TFrmVinculo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : RegistroMapeamento(
          dm, apresentador, dono,
          QStringLiteral("   Classificação do Vínculo do TCE com o Vínculo do ZORV"),
          QStringLiteral(
              "SELECT a.* FROM VINCODIGO a where ((exists (select b.vingrupo from desdis b where "
              "b.vingrupo = a.vingrupo and b.vincodigo = a.vincodigo)) or (exists (select "
              "b.vingrupo from recdis b where b.vingrupo = a.vingrupo and b.vincodigo = "
              "a.vincodigo)) or (exists (select b.vingrupo from descon b where b.vingrupo = "
              "a.vingrupo and b.vincodigo = a.vincodigo))) order by a.vingrupo, a.vincodigo"),
          {{QStringLiteral("VINGRUPO"), QStringLiteral("Vingrupo")},
           {QStringLiteral("VINCODIGO"), QStringLiteral("Vincodigo")},
           {QStringLiteral("VINCODIGONOME"), QStringLiteral("Descrição")},
           {QStringLiteral("VINCULO_TCE"), QStringLiteral("Vinculo TCE")}},
          {{QStringLiteral("VINCULO_TCE"), QStringLiteral("Vinculo TCE"),
            QStringLiteral("Vinculo TCE (F2)"), QStringLiteral("Vinculo TCE")}}) {
    setObjectName(QStringLiteral("FrmVinculo"));
    defineSeletor(Qt::Key_F2, QStringLiteral("VINCULO_TCE"), [this] { return escolheVinculo(); });
}

std::optional<QString> TFrmVinculo::escolheVinculo() {
    // Modal through exec and destroyed on return; the window is its parent.
    TFrmListaVinculo FrmListaVinculo(dm(), apresentador(), this);
    // Group and code run together with no separator, then " - " and the name.
    FrmListaVinculo.lblVinculo()->setText(
        Cds.asText(QStringLiteral("VINGRUPO")) + Cds.asText(QStringLiteral("VINCODIGO")) +
        QStringLiteral(" - ") + Cds.asText(QStringLiteral("VINCODIGONOME")));
    if (FrmListaVinculo.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // A court link still to be broken down cannot be used; its breakdowns are made in the link
    // register.
    if (FrmListaVinculo.campo(QStringLiteral("DESDOBRO")) == QStringLiteral("XXX")) {
        apresentador().mostra(
            {QStringLiteral("Não é permitido a utilização de vinculo com desdobro 'XXX', efetue o "
                            "desdobramento do mesmo!!!"),
             QStringLiteral("Atenção"), IconeMensagem::Aviso});
        // Returning nothing leaves the field as it was, just as a cancelled list does.
        return std::nullopt;
    }
    // An empty VINCULO_TCE reaches abreSeletor as an empty choice and clears the field.
    return FrmListaVinculo.campo(QStringLiteral("VINCULO_TCE"));
}

}  // namespace tceto
