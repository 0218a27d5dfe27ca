#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include "data/MemTable.h"

class QPagedPaintDevice;
class QWidget;

namespace tceto {

// A small band report: a page header and footer on every page, nested groups with their
// headers and footers, one detail band per record and a summary after the last record.
// Every measure is in millimetres from the band's top-left corner inside the page margins.
struct ElementoBanda {
    enum class Tipo { Rotulo, Campo, Linha, Imagem };
    Tipo tipo = Tipo::Rotulo;
    QString texto;  // a label's text, or the field a value comes from
    double esquerda = 0;
    double topo = 0;
    double largura = 0;  // 0: as wide as the text
    double altura = 0;   // 0: one line of the font
    double pontos = 8;
    bool negrito = false;
    QColor cor = Qt::black;
    // Word-wraps within its width and grows downwards; what lies below it moves down with it.
    bool estica = false;
    Qt::PenStyle estiloLinha = Qt::SolidLine;
    double espessuraPontos = 0.75;
    QImage imagem;

    static ElementoBanda rotulo(const QString& texto, double esquerda, double topo,
                                double pontos = 8, bool negrito = false);
    static ElementoBanda campo(const QString& campo, double esquerda, double topo, double largura,
                               double pontos = 8, bool negrito = false);
    static ElementoBanda linha(double esquerda, double topo, double largura,
                               Qt::PenStyle estilo = Qt::SolidLine, double espessuraPontos = 0.75);
};

struct Banda {
    double altura = 0;
    QList<ElementoBanda> elementos;
};

struct GrupoRelatorio {
    QString campo;
    bool novaPagina = false;   // every value after the first starts on a new page
    bool manterJunto = false;  // the whole group moves to the next page when it would be split
    Banda cabecalho;
    Banda rodape;
};

struct DefinicaoRelatorio {
    QString titulo;  // the preview window's and the PDF's title
    QPageSize::PageSizeId tamanho = QPageSize::A4;
    QPageLayout::Orientation orientacao = QPageLayout::Portrait;
    double margem = 6.35;
    QString familiaFonte;
    int larguraFonte = 100;  // percent of the font's normal width (QFont::Stretch)
    Banda cabecalho;
    QList<GrupoRelatorio> grupos;  // outermost first
    Banda detalhe;
    Banda sumario;
    Banda rodape;

    QPageLayout layoutPagina() const;
};

// The records a report walks, in the order they print.
class FonteRelatorio {
  public:
    virtual ~FonteRelatorio() = default;
    virtual qsizetype registros() const = 0;
    virtual QString valor(qsizetype registro, const QString& campo) const = 0;
};

// Records held as text rows, for reports over a query or a copy of a table.
class TabelaRelatorio : public FonteRelatorio {
  public:
    explicit TabelaRelatorio(QStringList campos) : campos_(std::move(campos)) {}
    void adiciona(QStringList valores) { linhas_.append(std::move(valores)); }
    qsizetype registros() const override { return linhas_.size(); }
    QString valor(qsizetype registro, const QString& campo) const override;

  private:
    QStringList campos_;
    QList<QStringList> linhas_;
};

// The records of an in-memory table as they stand, in the table's order and filter.
class FonteTabelaMemoria : public FonteRelatorio {
  public:
    explicit FonteTabelaMemoria(const MemTable& tabela) : tabela_(tabela) {}
    qsizetype registros() const override { return tabela_.rowCount(); }
    QString valor(qsizetype registro, const QString& campo) const override;

  private:
    const MemTable& tabela_;
};

// Draws the report on a device whose page layout is the definition's; returns the page count.
int desenhaRelatorio(const DefinicaoRelatorio& definicao, const FonteRelatorio& fonte,
                     QPagedPaintDevice& dispositivo);

// Writes the report as a PDF file; false when the file cannot be written.
bool exportaRelatorioPdf(const DefinicaoRelatorio& definicao, const FonteRelatorio& fonte,
                         const QString& caminho);

// The report's title as a file name, without extension: the characters no file name may hold
// ("TCE/TO" names a folder) become "-". The print job and the proposed PDF files take it.
QString nomeDocumentoRelatorio(const DefinicaoRelatorio& definicao);

// The preview window, maximised at 100 %, from which the report is printed or saved as PDF.
void visualizaRelatorio(const DefinicaoRelatorio& definicao, const FonteRelatorio& fonte,
                        QWidget* dono);

}  // namespace tceto
