/*
 * Paints grid cells and builds their editors. paint fills the background chosen by the virtual
 * fundo, then lets the style draw the text with the selection and focus states removed and the
 * text colour from corTexto, so the style's highlight never covers that background. createEditor
 * limits a line editor by the definition of the cell's field, looked up through ModeloTabela.
 */
#include "ui/PintorGrade.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include "data/MemTable.h"
#include "ui/ModeloTabela.h"

namespace tceto {

PintorGrade::PintorGrade(const Cores& cores, QObject* pai)
    : QStyledItemDelegate(pai), cores_(cores) {}

// Selection wins over the row colour; otherwise row 0 takes impar, row 1 par, and so on
// alternately.
QColor PintorGrade::fundo(const QModelIndex& indice, bool selecionada) const {
    if (selecionada) {
        return cores_.selecionada;
    }
    // The first row is record number 1, an odd one.
    return indice.row() % 2 == 0 ? cores_.impar : cores_.par;
}

QColor PintorGrade::corTexto(const QModelIndex& /*indice*/, bool /*selecionada*/) const {
    return Qt::black;
}

void PintorGrade::paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
                        const QModelIndex& indice) const {
    QStyleOptionViewItem o = opcao;
    initStyleOption(&o, indice);
    // A focused cell is painted as selected even when it is not in the selection.
    const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QColor cor = fundo(indice, selecionada);
    pintor->fillRect(o.rect, cor);
    // The style must neither draw its own highlight nor a light text over our background.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.backgroundBrush = cor;
    const QColor texto = corTexto(indice, selecionada);
    o.palette.setColor(QPalette::Text, texto);
    o.palette.setColor(QPalette::HighlightedText, texto);
    const QWidget* w = o.widget;
    // Without a widget, the application's style draws.
    QStyle* estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, pintor, w);
}

QWidget* PintorGrade::createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                                   const QModelIndex& indice) const {
    // Only a line editor on a cell mapped to a field is limited; any other editor is returned as
    // the base class built it.
    QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
    auto* linha = qobject_cast<QLineEdit*>(editor);
    const auto* modelo = qobject_cast<const ModeloTabela*>(indice.model());
    const int campo = modelo ? modelo->campoDaColuna(indice.column()) : -1;
    if (!linha || campo < 0) {
        return editor;
    }
    const FieldDef& f = modelo->tabela().field(campo);
    // A text field with size 0 gets no length limit.
    if (f.type == FieldType::Text && f.size > 0) {
        linha->setMaxLength(f.size);
    } else if (f.type == FieldType::Integer || f.type == FieldType::BigInt) {
        // No sign: no code the court gives is negative. Nine digits always fit the column.
        linha->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,9}")), linha));
    }
    return editor;
}

}  // namespace tceto
