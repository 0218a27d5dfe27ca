#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace tceto {

// The cell painter of the register and lookup grids: black text on alternating row colours
// (#EFEFE6 for the first row and every other odd one, #F7F7EF for the even ones) and #F7DE9C on
// the selected or focused cell (every cell of the selected row under whole-row selection). How a
// window uses it: grade->setItemDelegate(new PintorGrade(grade)). A window with colours of its
// own passes another palette, or derives and overrides fundo() to colour single cells (a code
// column whose value is missing, say) and falls back to PintorGrade::fundo for the rest; the
// text is black unless it overrides corTexto() as well.
//
// The editor of a cell edited in the grid (a mapping register's code column) takes what the
// cell's field can hold: a text field no more characters than its width, a whole-number field
// digits only.
class PintorGrade : public QStyledItemDelegate {
    Q_OBJECT

  public:
    struct Cores {
        QColor impar = QColor(0xEF, 0xEF, 0xE6);
        QColor par = QColor(0xF7, 0xF7, 0xEF);
        QColor selecionada = QColor(0xF7, 0xDE, 0x9C);
    };

    explicit PintorGrade(QObject* pai = nullptr) : PintorGrade(Cores{}, pai) {}
    PintorGrade(const Cores& cores, QObject* pai = nullptr);

    const Cores& cores() const { return cores_; }

    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override;

  protected:
    // The background of a cell; `selecionada` when it is drawn selected or focused.
    virtual QColor fundo(const QModelIndex& indice, bool selecionada) const;
    // The colour of a cell's text; black unless a window colours its text.
    virtual QColor corTexto(const QModelIndex& indice, bool selecionada) const;

  private:
    Cores cores_;
};

}  // namespace tceto
