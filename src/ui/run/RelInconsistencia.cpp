/*
 * Defines the inconsistency report. The definition has a header band, a detail band repeated for
 * each row, and an empty footer. Each row places the commitment's and the record's link codes side
 * by side, with a drawn brace and a red note saying that the two court codes must match.
 * `fonteInconsistencias` turns the rows into a table whose column names are the field names the
 * detail band reads, and `imprimeRelInconsistencia` sends both to the preview.
 */
#include "ui/run/RelInconsistencia.h"

#include <QPainter>
#include <QPainterPath>

namespace tceto {

namespace {

// The closing curly brace that joins the two link lines, drawn rather than shipped as a picture.
QImage chave() {
    // A 40 by 90 transparent image; the band later stretches it to 4.0 by 8.6.
    QImage imagem(40, 90, QImage::Format_ARGB32);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Four cubic curves draw the top arm, the descent to the middle, the tip at x 34 and y 45, and
    // the mirror-image lower half back to y 86.
    QPainterPath path(QPointF(6, 4));
    path.cubicTo(QPointF(22, 4), QPointF(18, 30), QPointF(20, 40));
    path.cubicTo(QPointF(21, 44), QPointF(26, 45), QPointF(34, 45));
    path.cubicTo(QPointF(26, 45), QPointF(21, 46), QPointF(20, 50));
    path.cubicTo(QPointF(18, 60), QPointF(22, 86), QPointF(6, 86));
    p.drawPath(path);
    return imagem;
}

// Works on a copy: the element passed in is returned red and bold without changing the original.
ElementoBanda vermelho(ElementoBanda e) {
    e.cor = Qt::red;
    e.negrito = true;
    return e;
}

}  // namespace

DefinicaoRelatorio definicaoRelInconsistencia() {
    using E = ElementoBanda;
    DefinicaoRelatorio def;
    def.titulo = QStringLiteral("ERRO DE INCONSISTÊNCIA");
    def.tamanho = QPageSize::A4;
    def.orientacao = QPageLayout::Portrait;
    def.margem = 6.35;
    // Where the font is missing (Linux), the system's serif face stands in for it.
    def.familiaFonte = QStringLiteral("Times New Roman");

    def.cabecalho = Banda{
        13.8,
        {E::rotulo(def.titulo, 1.3, 1.0, 10, true),
         E::rotulo(QStringLiteral("PROBLEMAS NO RELACIONAMENTO DE VINCULOS"), 1.3, 5.6, 10, true),
         E::linha(0, 12.0, 197.3)}};

    // Tops of the five text lines of a detail row; l3 and l4 are the two link lines that the brace
    // joins.
    const double l1 = 1.0, l2 = 5.2, l3 = 9.4, l4 = 13.6, l5 = 18.6;
    E imagem;
    imagem.tipo = E::Tipo::Imagem;
    imagem.imagem = chave();
    // It sits at 151, just right of the court-code fields, which end at 123 + 26 = 149; the red
    // note starts at 157, after the brace's right edge at 155.
    imagem.esquerda = 151.0;
    // The brace starts 0.4 above l3 and, being 8.6 high, spans from 9.0 to 17.6, covering both the
    // l3 line and the l4 line.
    imagem.topo = l3 - 0.4;
    imagem.largura = 4.0;
    imagem.altura = 8.6;
    // A band 27.3 high, with the separator at 25.5 below the last text line at 18.6, so
    // consecutive rows are divided by a rule.
    def.detalhe = Banda{
        27.3,
        {
            E::rotulo(QStringLiteral("EMPENHO:"), 1.3, l1),
            E::campo(QStringLiteral("NEMPG"), 19.0, l1, 25.0, 8, true),
            E::rotulo(QStringLiteral("VALOR:"), 45.0, l1),
            E::campo(QStringLiteral("VALOR"), 57.0, l1, 35.0, 8, true),
            E::rotulo(QStringLiteral("FICHA:"), 95.0, l1),
            E::campo(QStringLiteral("FICHA"), 107.0, l1, 25.0, 8, true),
            vermelho(E::rotulo(QStringLiteral("DIFERÊNÇA:"), 1.3, l2)),
            E::rotulo(QStringLiteral("VINCULO DO EMPENHO:"), 1.3, l3),
            E::campo(QStringLiteral("GRUPO_EMP"), 41.0, l3, 8.0, 8, true),
            E::campo(QStringLiteral("CODIGO_EMP"), 49.0, l3, 8.0, 8, true),
            E::rotulo(QStringLiteral("RELACIONADO COM O VINCULO DO TCE:"), 59.0, l3),
            E::campo(QStringLiteral("VIN_TCE_EMPENHO"), 123.0, l3, 26.0, 8, true),
            E::rotulo(QStringLiteral("VINCULO DA FICHA:"), 1.3, l4),
            E::campo(QStringLiteral("GRUPO_FICHA"), 41.0, l4, 8.0, 8, true),
            E::campo(QStringLiteral("CODIGO_FICHA"), 49.0, l4, 8.0, 8, true),
            E::rotulo(QStringLiteral("RELACIONADO COM O VINCULO DO TCE:"), 59.0, l4),
            E::campo(QStringLiteral("VINCULO_FICHA"), 123.0, l4, 26.0, 8, true),
            imagem,
            vermelho(E::rotulo(QStringLiteral("Esses Códigos devem "), 157.0, l3)),
            vermelho(E::rotulo(QStringLiteral("ser iguais"), 157.0, l4)),
            E::rotulo(QStringLiteral("Os codigos relacionados com os vinculos do TCE devem ser "
                                     "os mesmo no vinculo do EMPENHO e no vinculo da FICHA"),
                      1.3, l5),
            E::linha(0, 25.5, 197.3),
        }};
    // The footer only reserves height and draws nothing.
    def.rodape = Banda{13.2, {}};
    return def;
}

TabelaRelatorio fonteInconsistencias(const std::vector<InconsistenciaVinculo>& linhas) {
    // These names must match the `E::campo` names of the detail band, and their order must match
    // the order of the values passed to `adiciona` below.
    TabelaRelatorio fonte({QStringLiteral("GRUPO_EMP"), QStringLiteral("CODIGO_EMP"),
                           QStringLiteral("VIN_TCE_EMPENHO"), QStringLiteral("GRUPO_FICHA"),
                           QStringLiteral("CODIGO_FICHA"), QStringLiteral("VINCULO_FICHA"),
                           QStringLiteral("NEMPG"), QStringLiteral("FICHA"),
                           QStringLiteral("VALOR")});
    for (const InconsistenciaVinculo& l : linhas) {
        // Numbers are turned into text here: the commitment and record numbers as plain digits,
        // and the value through `formataMilhares`.
        fonte.adiciona({l.grupoEmp, l.codigoEmp, l.vinTceEmpenho, l.grupoFicha, l.codigoFicha,
                        l.vinculoFicha, QString::number(l.nempg), QString::number(l.ficha),
                        formataMilhares(l.valor)});
    }
    return fonte;
}

// Builds the definition and the table and opens the preview owned by `dono`.
void imprimeRelInconsistencia(const std::vector<InconsistenciaVinculo>& linhas, QWidget* dono) {
    visualizaRelatorio(definicaoRelInconsistencia(), fonteInconsistencias(linhas), dono);
}

}  // namespace tceto
