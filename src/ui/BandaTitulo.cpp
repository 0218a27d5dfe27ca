#include "ui/BandaTitulo.h"

#include <QLabel>

namespace tceto {

QLabel* criaBandaTitulo(QWidget* pai, const QString& familia, int borda) {
    auto* banda = new QLabel(pai);
    banda->setObjectName(QStringLiteral("PnTitulo"));
    banda->setFixedHeight(29);
    banda->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QString estilo = QStringLiteral(
        "QLabel { color: white; font-weight: bold; font-size: 15px; "
        "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7); ");
    if (!familia.isEmpty()) {
        estilo += QStringLiteral("font-family: '%1'; ").arg(familia);
    }
    if (borda > 0) {
        estilo += QStringLiteral("border: %1px outset #53A6A7; ").arg(borda);
    }
    banda->setStyleSheet(estilo + u'}');
    return banda;
}

}  // namespace tceto
