/*
 * Lays out and draws band reports on any paged device, for printing, preview or PDF. A
 * DefinicaoRelatorio describes the page and its bands, and a FonteRelatorio supplies each record's
 * values as text. Desenhista walks the records in order and compares each one with the record
 * before it to find group breaks. It prints the footers of the closed groups innermost first, then
 * the headers from the break level inward, then the detail band. After the last record it prints
 * every group footer and the summary. Any band that would pass the page footer's top starts a new
 * page, and the page header is redrawn there.
 */
#include "ui/run/RelatorioBandas.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStandardPaths>
#include <QToolBar>
#include <algorithm>
#include <climits>

namespace tceto {

// Width stays 0, so the label is drawn as wide as its text and is never cut.
ElementoBanda ElementoBanda::rotulo(const QString& texto, double esquerda, double topo,
                                    double pontos, bool negrito) {
    ElementoBanda e;
    e.tipo = Tipo::Rotulo;
    e.texto = texto;
    e.esquerda = esquerda;
    e.topo = topo;
    e.pontos = pontos;
    e.negrito = negrito;
    return e;
}

ElementoBanda ElementoBanda::campo(const QString& campo, double esquerda, double topo,
                                   double largura, double pontos, bool negrito) {
    // Built from rotulo, so texto holds the field's name rather than printed text; only the type
    // and the width differ.
    ElementoBanda e = rotulo(campo, esquerda, topo, pontos, negrito);
    e.tipo = Tipo::Campo;
    e.largura = largura;
    return e;
}

// Height stays 0, so alturaProjetada gives a line no height when measuring which elements lie
// above others.
ElementoBanda ElementoBanda::linha(double esquerda, double topo, double largura,
                                   Qt::PenStyle estilo, double espessuraPontos) {
    ElementoBanda e;
    e.tipo = Tipo::Linha;
    e.esquerda = esquerda;
    e.topo = topo;
    e.largura = largura;
    e.estiloLinha = estilo;
    e.espessuraPontos = espessuraPontos;
    return e;
}

// The same margin applies on all four sides, in millimetres; Desenhista takes its page height from
// this layout's paint rectangle.
QPageLayout DefinicaoRelatorio::layoutPagina() const {
    return QPageLayout(QPageSize(tamanho), orientacao, QMarginsF(margem, margem, margem, margem),
                       QPageLayout::Millimeter);
}

// An unknown field, a record out of range (the page footer's -1) or a row shorter than the field
// list all give empty text.
QString TabelaRelatorio::valor(qsizetype registro, const QString& campo) const {
    const qsizetype coluna = campos_.indexOf(campo);
    if (coluna < 0 || registro < 0 || registro >= linhas_.size()) {
        return {};
    }
    return linhas_[registro].value(coluna);
}

// Follows the same rules as TabelaRelatorio: a negative field index or a record out of range gives
// empty text.
QString FonteTabelaMemoria::valor(qsizetype registro, const QString& campo) const {
    const int coluna = tabela_.fieldIndex(campo);
    if (coluna < 0 || registro < 0 || registro >= tabela_.rowCount()) {
        return {};
    }
    return tabela_.valueAt(static_cast<int>(registro), coluna).toText();
}

namespace {

// Converts millimetres to device pixels: at a logical 1200 dpi, pxPorMm_ is 1200 / 25.4 ≈ 47.24.
constexpr double kMmPorPolegada = 25.4;
// Two edges closer than this are taken as touching: designed positions carry rounding.
constexpr double kTolerancia = 0.01;

// Used once per drawing. y_ is the next band's top in millimetres from the printable area's top,
// and paginas_ counts the pages begun.
class Desenhista {
  public:
    Desenhista(const DefinicaoRelatorio& definicao, const FonteRelatorio& fonte,
               QPagedPaintDevice& dispositivo)
        : def_(definicao),
          fonte_(fonte),
          dispositivo_(dispositivo),
          pxPorMm_(dispositivo.logicalDpiY() / kMmPorPolegada),
          alturaPagina_(definicao.layoutPagina().paintRect(QPageLayout::Millimeter).height()) {}

    // Returns 0 when the painter cannot start on the device. Example with groups ARQUIVO
    // (novaPagina) and TIPOERRO, and records A/x, A/y, B/x: at record 1 the break is level 1, so
    // the TIPOERRO footer and header print. At record 2 the break is level 0, so both footers
    // print, then a new page, then both headers.
    int desenha() {
        if (!pintor_.begin(&dispositivo_)) {
            return 0;
        }
        iniciaPagina();
        const qsizetype total = fonte_.registros();
        const qsizetype niveis = def_.grupos.size();
        for (qsizetype r = 0; r < total; ++r) {
            atual_ = r;
            const qsizetype quebra = nivelQuebra(r);
            if (r > 0) {
                // Footers use the previous record's values, the last one of the group they close.
                for (qsizetype nivel = niveis - 1; nivel >= quebra; --nivel) {
                    imprime(def_.grupos[nivel].rodape, r - 1);
                }
                // A novaPagina group at or inside the break level forces the page, even when only
                // an inner group changed.
                const bool novaPagina =
                    std::any_of(def_.grupos.begin() + quebra, def_.grupos.end(),
                                [](const GrupoRelatorio& g) { return g.novaPagina; });
                if (novaPagina) {
                    trocaPagina();
                }
            }
            for (qsizetype nivel = quebra; nivel < niveis; ++nivel) {
                const GrupoRelatorio& grupo = def_.grupos[nivel];
                // The group moves only if it would overflow, the page already holds content, and
                // the whole group fits on an empty page. Otherwise it prints where it falls and
                // imprime splits it.
                if (grupo.manterJunto) {
                    const double bloco = alturaGrupo(r, nivel);
                    if (y_ + bloco > limite() + kTolerancia && y_ > inicioConteudo_ + kTolerancia &&
                        bloco <= limite() - inicioConteudo_) {
                        trocaPagina();
                    }
                }
                imprime(grupo.cabecalho, r);
            }
            imprime(def_.detalhe, r);
        }
        // With no records no group band prints, and the summary gets record -1, so its fields are
        // empty.
        if (total > 0) {
            for (qsizetype nivel = niveis - 1; nivel >= 0; --nivel) {
                imprime(def_.grupos[nivel].rodape, total - 1);
            }
        }
        imprime(def_.sumario, total > 0 ? total - 1 : -1);
        terminaPagina();
        pintor_.end();
        return paginas_;
    }

  private:
    // Returns the outermost level whose field text differs from the previous record's. If no level
    // differs, it returns the group count and only the detail band prints.
    qsizetype nivelQuebra(qsizetype r) const {
        if (r == 0) {
            return 0;
        }
        for (qsizetype nivel = 0; nivel < def_.grupos.size(); ++nivel) {
            const QString& campo = def_.grupos[nivel].campo;
            if (fonte_.valor(r, campo) != fonte_.valor(r - 1, campo)) {
                return nivel;
            }
        }
        return def_.grupos.size();
    }

    // The height of the group of level `nivel` that starts at record `inicio`, with everything
    // nested in it.
    double alturaGrupo(qsizetype inicio, qsizetype nivel) {
        const qsizetype niveis = def_.grupos.size();
        double altura = 0;
        qsizetype r = inicio;
        // Goes through the records until a break at this level or an outer one, summing the same
        // footers, headers and details that desenha would print. Page breaks inside the group are
        // not counted.
        for (; r < fonte_.registros(); ++r) {
            const qsizetype quebra = r == inicio ? nivel : nivelQuebra(r);
            if (r > inicio && quebra <= nivel) {
                break;
            }
            if (r > inicio) {
                for (qsizetype n = quebra; n < niveis; ++n) {
                    altura += alturaBanda(def_.grupos[n].rodape, r - 1);
                }
            }
            for (qsizetype n = quebra; n < niveis; ++n) {
                altura += alturaBanda(def_.grupos[n].cabecalho, r);
            }
            altura += alturaBanda(def_.detalhe, r);
        }
        // The footers of this level and of the levels inside it close the group, using its last
        // record (r - 1).
        for (qsizetype n = nivel; n < niveis; ++n) {
            altura += alturaBanda(def_.grupos[n].rodape, r - 1);
        }
        return altura;
    }

    QFont fonteDe(const ElementoBanda& e) const {
        QFont fonte(def_.familiaFonte);
        fonte.setPointSizeF(e.pontos);
        fonte.setBold(e.negrito);
        // larguraFonte is a percentage: 90 narrows every glyph to nine tenths of its normal width.
        fonte.setStretch(def_.larguraFonte);
        // Without ligatures the PDF's text stays searchable letter by letter ("fi", not one
        // glyph), in the preview's search as in any reader.
        fonte.setStyleStrategy(QFont::PreferNoShaping);
        return fonte;
    }

    QString textoDe(const ElementoBanda& e, qsizetype registro) const {
        return e.tipo == ElementoBanda::Tipo::Campo ? fonte_.valor(registro, e.texto) : e.texto;
    }

    // An explicit height wins. A line gives its altura (0 when built by linha()), and any other
    // element takes one line of its font, in millimetres.
    double alturaProjetada(const ElementoBanda& e) const {
        if (e.altura > 0 || e.tipo == ElementoBanda::Tipo::Linha) {
            return e.altura;
        }
        return QFontMetricsF(fonteDe(e), &dispositivo_).height() / pxPorMm_;
    }

    // How far each element grows, and how far each moves down because something above grew.
    struct Medida {
        QList<double> crescimento;
        QList<double> deslocamento;
        double altura = 0;
    };

    // Only stretching text elements with a width can grow. Growth is the wrapped text's height
    // minus the designed height: text 11.9 mm tall in a 3.969 mm box grows 7.931 mm.
    Medida mede(const Banda& banda, qsizetype registro) const {
        Medida m;
        const qsizetype n = banda.elementos.size();
        m.crescimento.fill(0, n);
        m.deslocamento.fill(0, n);
        for (qsizetype i = 0; i < n; ++i) {
            const ElementoBanda& e = banda.elementos[i];
            if (!e.estica || e.tipo == ElementoBanda::Tipo::Linha || e.largura <= 0) {
                continue;
            }
            const QRectF caixa = QFontMetricsF(fonteDe(e), &dispositivo_)
                                     .boundingRect(QRectF(0, 0, e.largura * pxPorMm_, INT_MAX),
                                                   Qt::TextWordWrap, textoDe(e, registro));
            m.crescimento[i] = std::max(0.0, caixa.height() / pxPorMm_ - alturaProjetada(e));
        }
        double fundo = banda.altura;
        // An element moves down by the growth of every growing element whose bottom lies at or
        // above its top. In the log's detail, PROBLEMA ends at 1.058 + 3.969 = 5.027, so CORRECAO
        // (top 5.027) and "Solução" (5.556) move down with it, but "Problema" (1.588) does not.
        for (qsizetype i = 0; i < n; ++i) {
            const ElementoBanda& e = banda.elementos[i];
            for (qsizetype j = 0; j < n; ++j) {
                const ElementoBanda& acima = banda.elementos[j];
                if (j != i && m.crescimento[j] > 0 &&
                    acima.topo + alturaProjetada(acima) <= e.topo + kTolerancia) {
                    m.deslocamento[i] += m.crescimento[j];
                }
            }
        }
        // The band ends at its designed height or at the lowest moved and grown element, whichever
        // is lower.
        for (qsizetype i = 0; i < n; ++i) {
            fundo = std::max(fundo, banda.altura + m.deslocamento[i] + m.crescimento[i]);
        }
        m.altura = fundo;
        return m;
    }

    // A band with no elements needs no font metrics; the log's page footer, for instance, is just
    // 0.265 mm of space.
    double alturaBanda(const Banda& banda, qsizetype registro) const {
        if (banda.elementos.isEmpty()) {
            return banda.altura;
        }
        return mede(banda, registro).altura;
    }

    // The content ends where the page footer begins, and terminaPagina draws the footer at this
    // same height.
    double limite() const { return alturaPagina_ - def_.rodape.altura; }

    void imprime(const Banda& banda, qsizetype registro) {
        const Medida m = mede(banda, registro);
        // A band taller than a whole page is drawn at the top of content instead of breaking page
        // after page without end.
        if (y_ + m.altura > limite() + kTolerancia && y_ > inicioConteudo_ + kTolerancia) {
            trocaPagina();
        }
        desenhaBanda(banda, registro, m, y_);
        y_ += m.altura;
    }

    void desenhaBanda(const Banda& banda, qsizetype registro, const Medida& m, double topo) {
        for (qsizetype i = 0; i < banda.elementos.size(); ++i) {
            const ElementoBanda& e = banda.elementos[i];
            const double x = e.esquerda * pxPorMm_;
            // Each element is offset by its shift and converted to device pixels from the band's
            // top.
            const double y = (topo + e.topo + m.deslocamento[i]) * pxPorMm_;
            switch (e.tipo) {
                case ElementoBanda::Tipo::Linha: {
                    // The thickness is given in points: 0.75 pt at 1200 dpi gives a 12.5 px pen.
                    QPen caneta(e.cor, e.espessuraPontos * dispositivo_.logicalDpiY() / 72.0,
                                e.estiloLinha, Qt::FlatCap);
                    pintor_.setPen(caneta);
                    pintor_.drawLine(QPointF(x, y), QPointF(x + e.largura * pxPorMm_, y));
                    break;
                }
                case ElementoBanda::Tipo::Imagem:
                    pintor_.drawImage(QRectF(x, y, e.largura * pxPorMm_, e.altura * pxPorMm_),
                                      e.imagem);
                    break;
                case ElementoBanda::Tipo::Rotulo:
                case ElementoBanda::Tipo::Campo: {
                    const QString texto = textoDe(e, registro);
                    const QFont fonte = fonteDe(e);
                    pintor_.setFont(fonte);
                    pintor_.setPen(e.cor);
                    // A stretched element's box includes its growth, so the whole wrapped text
                    // fits inside the clip.
                    const double altura = (alturaProjetada(e) + m.crescimento[i]) * pxPorMm_;
                    // A fixed text is never cut: a fallback font wider than the designed one
                    // must not lose the end of a title.
                    if (e.largura <= 0 || (e.tipo == ElementoBanda::Tipo::Rotulo && !e.estica)) {
                        const double largura =
                            QFontMetricsF(fonte, &dispositivo_).horizontalAdvance(texto);
                        pintor_.drawText(QRectF(x, y, largura + 1, altura),
                                         Qt::AlignLeft | Qt::AlignTop, texto);
                        break;
                    }
                    // A fixed-width value is cut at its right edge rather than running over
                    // its neighbours.
                    const QRectF caixa(x, y, e.largura * pxPorMm_, altura);
                    pintor_.save();
                    pintor_.setClipRect(caixa);
                    pintor_.drawText(caixa,
                                     Qt::AlignLeft | Qt::AlignTop |
                                         (e.estica ? Qt::TextWordWrap : Qt::TextSingleLine),
                                     texto);
                    pintor_.restore();
                    break;
                }
            }
        }
    }

    // Page headers show the values of the record about to print. With no records the index clamps
    // to -1, and its fields come out empty.
    void iniciaPagina() {
        ++paginas_;
        y_ = 0;
        // A page header may show values of the record the page starts with.
        const qsizetype registro = std::min<qsizetype>(atual_, fonte_.registros() - 1);
        const Medida m = mede(def_.cabecalho, registro);
        desenhaBanda(def_.cabecalho, registro, m, 0);
        y_ = m.altura;
        inicioConteudo_ = y_;
    }

    // The footer gets record -1, so any field element in it prints empty.
    void terminaPagina() {
        const Medida m = mede(def_.rodape, -1);
        desenhaBanda(def_.rodape, -1, m, limite());
    }

    // The footer is drawn before newPage so that it lands on the page being closed.
    void trocaPagina() {
        terminaPagina();
        dispositivo_.newPage();
        iniciaPagina();
    }

    // Held by reference: the definition, the source and the device must outlive the drawing.
    const DefinicaoRelatorio& def_;
    const FonteRelatorio& fonte_;
    QPagedPaintDevice& dispositivo_;
    QPainter pintor_;
    const double pxPorMm_;
    const double alturaPagina_;
    double y_ = 0;
    double inicioConteudo_ = 0;
    int paginas_ = 0;
    qsizetype atual_ = 0;
};

}  // namespace

int desenhaRelatorio(const DefinicaoRelatorio& definicao, const FonteRelatorio& fonte,
                     QPagedPaintDevice& dispositivo) {
    return Desenhista(definicao, fonte, dispositivo).desenha();
}

// The layout is set before drawing, so the writer's pages match the page height Desenhista
// computes.
bool exportaRelatorioPdf(const DefinicaoRelatorio& definicao, const FonteRelatorio& fonte,
                         const QString& caminho) {
    QPdfWriter pdf(caminho);
    pdf.setPageLayout(definicao.layoutPagina());
    pdf.setTitle(definicao.titulo);
    pdf.setCreator(QStringLiteral("TCE-TO"));
    return desenhaRelatorio(definicao, fonte, pdf) > 0;
}

// "Log de Erros da Geração de Arquivos do TCE/TO" becomes "…do TCE-TO". A blank title gives
// "Relatorio".
QString nomeDocumentoRelatorio(const DefinicaoRelatorio& definicao) {
    QString nome = definicao.titulo.trimmed();
    for (QChar& c : nome) {
        if (QStringView(u"\\/:*?\"<>|").contains(c) || c.unicode() < 0x20) {
            c = u'-';
        }
    }
    return nome.isEmpty() ? QStringLiteral("Relatorio") : nome;
}

void visualizaRelatorio(const DefinicaoRelatorio& definicao, const FonteRelatorio& fonte,
                        QWidget* dono) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(definicao.layoutPagina());
    // The print dialog proposes its file from the document's name.
    impressora.setDocName(nomeDocumentoRelatorio(definicao));
    QPrintPreviewDialog dialogo(&impressora, dono);
    dialogo.setWindowTitle(definicao.titulo);
    // The preview calls this each time it needs the pages redrawn. The captures by reference stay
    // valid because exec() blocks until the dialog closes.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&](QPrinter* destino) { desenhaRelatorio(definicao, fonte, *destino); });
    // The PDF button goes on the first toolbar found; without one, the preview offers no PDF
    // button. The export draws the report again on its own writer.
    if (auto* barra = dialogo.findChild<QToolBar*>()) {
        QAction* pdf = barra->addAction(QStringLiteral("PDF"));
        pdf->setToolTip(QStringLiteral("Salvar como PDF"));
        QObject::connect(pdf, &QAction::triggered, &dialogo, [&] {
            QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            // Falls back to the home folder when the system reports no Documents folder or it does
            // not exist.
            if (pasta.isEmpty() || !QDir(pasta).exists()) {
                pasta = QDir::homePath();
            }
            const QString caminho = QFileDialog::getSaveFileName(
                &dialogo, QStringLiteral("Salvar como PDF"),
                QDir(pasta).filePath(nomeDocumentoRelatorio(definicao) + QStringLiteral(".pdf")),
                QStringLiteral("PDF (*.pdf)"));
            if (!caminho.isEmpty()) {
                exportaRelatorioPdf(definicao, fonte, caminho);
            }
        });
    }
    if (auto* previa = dialogo.findChild<QPrintPreviewWidget*>()) {
        previa->setZoomFactor(1.0);
    }
    dialogo.setWindowState(Qt::WindowMaximized);
    dialogo.exec();
}

}  // namespace tceto
