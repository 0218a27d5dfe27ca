/*
 * Builds the title band as a QLabel styled by one stylesheet rule: the colour, bold 15-pixel text
 * and gradient always, then the font family and the outset border only when given.
 */
#include "ui/BandaTitulo.h"

#include <QLabel>

namespace tceto {

QLabel* criaBandaTitulo(QWidget* pai, const QString& familia, int borda, const QString& corTexto) {
    auto* banda = new QLabel(pai);
    banda->setObjectName(QStringLiteral("PnTitulo"));
    banda->setFixedHeight(29);
    banda->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QString estilo =
        QStringLiteral(
            "QLabel { color: %1; font-weight: bold; font-size: 15px; "
            "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #408080, stop:1 #53A6A7); ")
            .arg(corTexto);
    if (!familia.isEmpty()) {
        estilo += QStringLiteral("font-family: '%1'; ").arg(familia);
    }
    if (borda > 0) {
        estilo += QStringLiteral("border: %1px outset #53A6A7; ").arg(borda);
    }
    // The closing brace goes last so that the optional declarations fall inside the rule.
    banda->setStyleSheet(estilo + u'}');
    return banda;
}

}  // namespace tceto
