/*
 * Presents an in-memory table to Qt grids and keeps each bound grid's current row in step with the
 * table's cursor. Each grid column maps to a table field, either by the list given to
 * defineColunas or one-to-one with the fields. The row under the cursor is read from the table's
 * edit buffer while the record is edited or inserted. Moving a grid's selection posts a record
 * being edited before moving the cursor. selecionaAtual raises sincronizando_ while it moves the
 * selection itself, so that move does not come back as a user move. The free functions fit column
 * widths to their texts.
 */
#include "ui/ModeloTabela.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>

#include "data/MemTable.h"

namespace tceto {

// The commit must come before the close: commitData makes the view call the model's setData with
// the editor's text, and closeEditor then destroys the editor. With no editor open on the current
// cell, nothing happens.
void confirmaEdicaoCelula(QAbstractItemView* grade) {
    const QModelIndex celula = grade->currentIndex();
    QWidget* editor = grade->indexWidget(celula);
    QAbstractItemDelegate* delegado = grade->itemDelegateForIndex(celula);
    if (editor && delegado) {
        emit delegado->commitData(editor);
        emit delegado->closeEditor(editor);
    }
}

namespace {

// The widths a grid's or a list's columns need, kept up to date. QTableView and QTreeView share
// no base with these operations, so they are done as both views do them (the larger of the
// cells' and the title's hint, given to the header).
class AjusteColunas : public QObject {
  public:
    // The adjuster is parented to the view, so it lives and dies with it. The header's last
    // section is kept from stretching, because stretching would override the widths set here.
    AjusteColunas(QAbstractItemView* vista, QHeaderView* cabecalho,
                  std::function<QList<int>()> descricoes, TextosPrevistos previstos)
        : QObject(vista),
          vista_(vista),
          cabecalho_(cabecalho),
          descricoes_(std::move(descricoes)),
          previstos_(std::move(previstos)) {
        // Viewport resizes and shows reach eventFilter; the model signals below re-measure when
        // rows are read or changed.
        cabecalho_->setStretchLastSection(false);
        vista_->viewport()->installEventFilter(this);
        QAbstractItemModel* modelo = vista_->model();
        connect(modelo, &QAbstractItemModel::modelReset, this, &AjusteColunas::ajusta);
        connect(modelo, &QAbstractItemModel::layoutChanged, this, &AjusteColunas::ajusta);
        connect(modelo, &QAbstractItemModel::rowsInserted, this, &AjusteColunas::ajusta);
        connect(modelo, &QAbstractItemModel::dataChanged, this, &AjusteColunas::ajusta);
        // Sets the widths once for the rows already present.
        ajusta();
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // A style or font that comes with a new parent (the main window's) changes the widths.
        if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show) {
            ajusta();
        }
        // Only observes: the event always goes on to the viewport.
        return QObject::eventFilter(objeto, evento);
    }

  private:
    // The width a text needs in a column, measured as the view's items are drawn (margins,
    // borders of a style sheet), with room for an icon in the first column.
    int larguraPrevista(int coluna, const QString& texto) const {
        // Builds the option the view would draw the item with, so the style's size for
        // CT_ItemViewItem includes its margins. It uses the view's icon size, or the style's small
        // icon size when the view has none.
        QStyleOptionViewItem opcao;
        opcao.initFrom(vista_);
        opcao.font = vista_->font();
        opcao.fontMetrics = QFontMetrics(opcao.font);
        opcao.features = QStyleOptionViewItem::HasDisplay;
        opcao.text = texto;
        if (coluna == 0) {
            opcao.features |= QStyleOptionViewItem::HasDecoration;
            const int lado =
                vista_->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, vista_);
            opcao.decorationSize =
                vista_->iconSize().isValid() ? vista_->iconSize() : QSize(lado, lado);
        }
        return vista_->style()
            ->sizeFromContents(QStyle::CT_ItemViewItem, &opcao, QSize(), vista_)
            .width();
    }

    void ajusta() {
        // A list frees its header before its own model, which empties itself as it goes.
        if (cabecalho_.isNull()) {
            return;
        }
        const QList<int> descricoes = descricoes_();
        const int colunas = vista_->model()->columnCount();
        QList<int> larguras(colunas);
        int total = 0;
        for (int c = 0; c < colunas; ++c) {
            // A hidden header adds no width, so only the cells count; otherwise the wider of the
            // cells' hint and the title's hint is taken.
            int largura = std::max(vista_->sizeHintForColumn(c),
                                   cabecalho_->isHidden() ? 0 : cabecalho_->sectionSizeHint(c));
            for (const QString& texto : previstos_.value(c)) {
                largura = std::max(largura, larguraPrevista(c, texto));
            }
            larguras[c] = largura;
            total += largura;
        }
        // The spare width is split evenly among the description columns, and the first ones take
        // one pixel of the remainder each. Example: viewport 500, texts 429, so sobra is 71; with
        // two description columns the first gets 36 and the second 35. With no spare width nothing
        // is added, and the grid scrolls.
        const int sobra = vista_->viewport()->width() - total;
        for (int i = 0; sobra > 0 && i < descricoes.size(); ++i) {
            larguras[descricoes[i]] +=
                sobra / int(descricoes.size()) + (i < sobra % int(descricoes.size()) ? 1 : 0);
        }
        // Only what changes is resized: each resize lays out the cells' widgets again.
        for (int c = 0; c < colunas; ++c) {
            if (cabecalho_->sectionSize(c) != larguras[c]) {
                cabecalho_->resizeSection(c, larguras[c]);
            }
        }
    }

    QAbstractItemView* vista_;
    // A guarded pointer, so the check in ajusta sees a header that has already been destroyed.
    QPointer<QHeaderView> cabecalho_;
    std::function<QList<int>()> descricoes_;
    TextosPrevistos previstos_;
};

}  // namespace

// The description columns are found again on every adjustment, by field name and ignoring case, so
// they follow later calls to defineColunas. A grid whose model is not a ModeloTabela has none, so
// it gets no spare width.
void ajustaColunasAoConteudo(QTableView* grade, const QStringList& descricoes) {
    new AjusteColunas(
        grade, grade->horizontalHeader(),
        [grade, descricoes] {
            auto* modelo = qobject_cast<ModeloTabela*>(grade->model());
            QList<int> colunas;
            for (int c = 0; modelo && c < modelo->columnCount(); ++c) {
                if (modelo->campoDaColuna(c) >= 0 &&
                    descricoes.contains(modelo->tabela().field(modelo->campoDaColuna(c)).name,
                                        Qt::CaseInsensitive)) {
                    colunas << c;
                }
            }
            return colunas;
        },
        {});
}

// A list's description columns are fixed numbers, returned unchanged on every adjustment.
void ajustaColunasAoConteudo(QTreeView* lista, const QList<int>& descricoes,
                             const TextosPrevistos& previstos) {
    new AjusteColunas(
        lista, lista->header(), [descricoes] { return descricoes; }, previstos);
}

ModeloTabela::ModeloTabela(MemTable& tabela, QObject* pai)
    : QAbstractTableModel(pai), tabela_(&tabela) {}

// The reset makes the views ask again for the column count and titles. It also drops their current
// cell, so the cursor's row is selected again afterwards.
void ModeloTabela::defineColunas(const QList<Coluna>& colunas) {
    beginResetModel();
    colunas_ = colunas;
    endResetModel();
    selecionaAtual();
}

void ModeloTabela::defineTitulo(const QString& campo, const QString& titulo) {
    // Keys are stored in upper case, so titulo finds the title whatever the case of the field
    // name. The header is told to redraw only when the field is shown.
    titulos_.insert(campo.toUpper(), titulo);
    const int coluna = colunaDoCampo(campo);
    if (coluna >= 0) {
        emit headerDataChanged(Qt::Horizontal, coluna, coluna);
    }
}

// Precedence: a title set at run time, then a non-empty title from defineColunas, then the field's
// display label, and the given name itself when the table has no such field.
QString ModeloTabela::titulo(const QString& campo) const {
    if (const auto it = titulos_.constFind(campo.toUpper()); it != titulos_.cend()) {
        return it.value();
    }
    for (const Coluna& c : colunas_) {
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0 && !c.titulo.isEmpty()) {
            return c.titulo;
        }
    }
    const int f = tabela_->fieldIndex(campo);
    return f < 0 ? campo : tabela_->field(f).displayLabel();
}

int ModeloTabela::campoDaColuna(int coluna) const {
    // Without a column list, column i is field i; example: with 5 fields, column 4 gives 4 and
    // column 5 gives -1.
    if (colunas_.isEmpty()) {
        return coluna >= 0 && coluna < tabela_->fieldCount() ? coluna : -1;
    }
    if (coluna < 0 || coluna >= colunas_.size()) {
        return -1;
    }
    // A listed name that the table lacks yields the table's own answer for an unknown name, which
    // the callers treat as no field when it is negative.
    return tabela_->fieldIndex(colunas_[coluna].campo);
}

int ModeloTabela::colunaDoCampo(const QString& campo) const {
    if (colunas_.isEmpty()) {
        return tabela_->fieldIndex(campo);
    }
    for (int i = 0; i < colunas_.size(); ++i) {
        if (colunas_[i].campo.compare(campo, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

void ModeloTabela::defineCamposEditaveis(const QStringList& campos) {
    // Each call replaces the previous set instead of adding to it.
    editaveis_.clear();
    for (const QString& c : campos) {
        editaveis_.insert(c.toUpper());
    }
}

void ModeloTabela::defineEdicao(bool edicao) {
    if (edicao_ == edicao) {
        return;
    }
    edicao_ = edicao;
    if (rowCount() > 0 && columnCount() > 0) {
        // Every cell is reported changed, so the views redraw and ask again for flags, which
        // depend on edicao_.
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

void ModeloTabela::vincula(QTableView* grade) {
    // setModel must come first: it replaces the grid's selection model, whose signal is connected
    // next. The grid is held as a QPointer, so a destroyed grid is skipped later.
    grade->setModel(this);
    grades_.append(grade);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                if (atual.isValid()) {
                    linhaAtualMudou(atual.row(), atual.column());
                }
            });
    selecionaAtual();
}

void ModeloTabela::atualiza() {
    // An empty reset, so the views read every row and column again from the table as it is now.
    beginResetModel();
    endResetModel();
    selecionaAtual();
    emit registroAtualMudou();
}

void ModeloTabela::atualizaLinhaAtual() {
    const int linha = linhaDoCursor();
    if (linha >= 0 && linha < rowCount() && columnCount() > 0) {
        emit dataChanged(index(linha, 0), index(linha, columnCount() - 1));
    }
}

int ModeloTabela::linhaDoCursor() const {
    // While inserting, the new record sits after the stored rows. Example: with 5 stored rows it
    // is row 5, the extra row that rowCount counts.
    return tabela_->state() == MemTable::State::Insert ? tabela_->rowCount() : tabela_->recNo();
}

void ModeloTabela::selecionaAtual(int coluna) {
    const int linha = linhaDoCursor();
    // setCurrentIndex below emits currentRowChanged; the flag makes linhaAtualMudou ignore that
    // echo.
    sincronizando_ = true;
    for (const QPointer<QTableView>& grade : grades_) {
        if (!grade || !grade->selectionModel()) {
            continue;
        }
        // A cursor outside the rows, such as on an empty table, leaves the grid with no selection.
        if (linha < 0 || linha >= rowCount()) {
            grade->selectionModel()->clear();
            continue;
        }
        // The grid's current column is -1 when it has no current cell, so max turns it into 0. The
        // result is then clamped to the last column.
        const int naGrade = std::max(0, coluna >= 0 ? coluna : grade->currentIndex().column());
        const QModelIndex alvo = index(linha, std::min(naGrade, columnCount() - 1));
        // Under whole-row selection, the Rows flag selects every cell of the row; otherwise only
        // the current cell changes.
        grade->selectionModel()->setCurrentIndex(
            alvo, QItemSelectionModel::ClearAndSelect |
                      (grade->selectionBehavior() == QAbstractItemView::SelectRows
                           ? QItemSelectionModel::Rows
                           : QItemSelectionModel::NoUpdate));
        grade->scrollTo(alvo);
    }
    sincronizando_ = false;
}

void ModeloTabela::linhaAtualMudou(int linha, int coluna) {
    // Ignores the moves made by selecionaAtual, and a move onto the row the cursor is already on.
    if (sincronizando_ || linha == linhaDoCursor()) {
        return;
    }
    if (tabela_->state() != MemTable::State::Browse) {
        if (antesDePostar_ && !antesDePostar_()) {
            // This runs inside the selection model's signal, so the selection is put back on the
            // cursor's row later, by a queued call.
            QMetaObject::invokeMethod(
                this, [this] { selecionaAtual(); }, Qt::QueuedConnection);
            return;
        }
        // Leaving a row stores it in the change log, as the grids of the original did.
        try {
            // post can throw when the table refuses the record. Its message goes to the window,
            // and the grid returns to the record, which stays in its edit state.
            tabela_->post();
        } catch (const MemTableError& erro) {
            emit valorRecusado(erro.message());
            QMetaObject::invokeMethod(
                this, [this] { selecionaAtual(); }, Qt::QueuedConnection);
            return;
        }
        // The record may have moved by the order, and an inserted one now counts as a row.
        beginResetModel();
        endResetModel();
    }
    // A target at or past the stored rows leaves the cursor where it is.
    if (linha < tabela_->rowCount()) {
        tabela_->moveTo(linha);
    }
    // The reset above forgot the grid's current cell: the user stays in the column moved in.
    selecionaAtual(coluna);
    emit registroAtualMudou();
}

int ModeloTabela::rowCount(const QModelIndex& pai) const {
    // A flat table: no index has children.
    if (pai.isValid()) {
        return 0;
    }
    // An insert in progress adds one row beyond the stored ones.
    return tabela_->rowCount() + (tabela_->state() == MemTable::State::Insert ? 1 : 0);
}

int ModeloTabela::columnCount(const QModelIndex& pai) const {
    if (pai.isValid()) {
        return 0;
    }
    return colunas_.isEmpty() ? tabela_->fieldCount() : static_cast<int>(colunas_.size());
}

QVariant ModeloTabela::data(const QModelIndex& indice, int papel) const {
    const int campo = campoDaColuna(indice.column());
    // An invalid index or an unmapped column gives -1 from campoDaColuna, so such cells hold no
    // data.
    if (!indice.isValid() || campo < 0 || indice.row() >= rowCount()) {
        return {};
    }
    // Only the cursor's row, and only while editing or inserting, is read from the edit buffer;
    // every other row comes from the stored values.
    const bool buffer =
        tabela_->state() != MemTable::State::Browse && indice.row() == linhaDoCursor();
    const Value& valor = buffer ? tabela_->value(campo) : tabela_->valueAt(indice.row(), campo);
    switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Display and editing use the same text, so the editor opens with the text shown in
            // the cell.
            return valor.toText();
        case Qt::TextAlignmentRole: {
            const FieldType tipo = tabela_->field(campo).type;
            const bool numero = tipo == FieldType::Integer || tipo == FieldType::BigInt ||
                                tipo == FieldType::Decimal;
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (numero ? Qt::AlignRight : Qt::AlignLeft));
        }
        default:
            return {};
    }
}

QVariant ModeloTabela::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (papel != Qt::DisplayRole) {
        return {};
    }
    if (orientacao == Qt::Vertical) {
        // Rows are numbered from 1 in the vertical header.
        return secao + 1;
    }
    if (!colunas_.isEmpty()) {
        return secao >= 0 && secao < colunas_.size() ? titulo(colunas_[secao].campo) : QVariant();
    }
    const int campo = campoDaColuna(secao);
    return campo < 0 ? QVariant() : QVariant(titulo(tabela_->field(campo).name));
}

Qt::ItemFlags ModeloTabela::flags(const QModelIndex& indice) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(indice);
    const int campo = campoDaColuna(indice.column());
    // Field names are compared in upper case, like the stored set; an unmapped column is never
    // editable.
    if (edicao_ && campo >= 0 && editaveis_.contains(tabela_->field(campo).name.toUpper())) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool ModeloTabela::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
    // Refuses anything the flags do not allow, so a cell can be written only in edit mode and only
    // in a listed field.
    if (papel != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable)) {
        return false;
    }
    const int campo = campoDaColuna(indice.column());
    try {
        // Typing into another row first moves there, posting the record left. If the move was
        // refused, the cursor is still elsewhere and the value is dropped.
        if (indice.row() != linhaDoCursor()) {
            linhaAtualMudou(indice.row(), indice.column());
            if (indice.row() != linhaDoCursor()) {
                return false;
            }
        }
        const QString texto = valor.toString();
        // An empty text becomes a null value. Any other text goes to the table, whose setValue
        // converts it to the field's type or throws.
        const Value novo = texto.isEmpty() ? Value() : Value(texto);
        // An unchanged value returns true without calling edit(), so a record in browse state
        // stays in browse.
        if (tabela_->value(campo) == novo) {
            return true;
        }
        // edit() puts the record into edit state before the value is set. If either call throws,
        // the message is reported and the record keeps its old value.
        tabela_->edit();
        tabela_->setValue(campo, novo);
    } catch (const MemTableError& erro) {
        emit valorRecusado(erro.message());
        return false;
    }
    // The whole row is reported changed, so every cell of the row is redrawn.
    emit dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
    return true;
}

}  // namespace tceto
