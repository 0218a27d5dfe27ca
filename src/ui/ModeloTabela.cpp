#include "ui/ModeloTabela.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "data/MemTable.h"

namespace tceto {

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

class AjusteColunas : public QObject {
  public:
    AjusteColunas(QTableView* grade, const QStringList& descricoes)
        : QObject(grade), grade_(grade), descricoes_(descricoes) {
        grade->horizontalHeader()->setStretchLastSection(false);
        grade->viewport()->installEventFilter(this);
        QAbstractItemModel* modelo = grade->model();
        connect(modelo, &QAbstractItemModel::modelReset, this, &AjusteColunas::ajusta);
        connect(modelo, &QAbstractItemModel::layoutChanged, this, &AjusteColunas::ajusta);
        connect(modelo, &QAbstractItemModel::rowsInserted, this, &AjusteColunas::ajusta);
        ajusta();
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Resize) {
            ajusta();
        }
        return QObject::eventFilter(objeto, evento);
    }

  private:
    void ajusta() {
        auto* modelo = qobject_cast<ModeloTabela*>(grade_->model());
        QList<int> descricoes;
        int total = 0;
        for (int c = 0; c < grade_->model()->columnCount(); ++c) {
            grade_->resizeColumnToContents(c);
            total += grade_->columnWidth(c);
            if (modelo && modelo->campoDaColuna(c) >= 0 &&
                descricoes_.contains(modelo->tabela().field(modelo->campoDaColuna(c)).name,
                                     Qt::CaseInsensitive)) {
                descricoes << c;
            }
        }
        const int sobra = grade_->viewport()->width() - total;
        if (sobra <= 0 || descricoes.isEmpty()) {
            return;
        }
        for (int i = 0; i < descricoes.size(); ++i) {
            const int parte =
                sobra / int(descricoes.size()) + (i < sobra % int(descricoes.size()) ? 1 : 0);
            grade_->setColumnWidth(descricoes[i], grade_->columnWidth(descricoes[i]) + parte);
        }
    }

    QTableView* grade_;
    QStringList descricoes_;
};

}  // namespace

void ajustaColunasAoConteudo(QTableView* grade, const QStringList& descricoes) {
    new AjusteColunas(grade, descricoes);
}

ModeloTabela::ModeloTabela(MemTable& tabela, QObject* pai)
    : QAbstractTableModel(pai), tabela_(&tabela) {}

void ModeloTabela::defineColunas(const QList<Coluna>& colunas) {
    beginResetModel();
    colunas_ = colunas;
    endResetModel();
    selecionaAtual();
}

void ModeloTabela::defineTitulo(const QString& campo, const QString& titulo) {
    titulos_.insert(campo.toUpper(), titulo);
    const int coluna = colunaDoCampo(campo);
    if (coluna >= 0) {
        emit headerDataChanged(Qt::Horizontal, coluna, coluna);
    }
}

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
    if (colunas_.isEmpty()) {
        return coluna >= 0 && coluna < tabela_->fieldCount() ? coluna : -1;
    }
    if (coluna < 0 || coluna >= colunas_.size()) {
        return -1;
    }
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
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

void ModeloTabela::vincula(QTableView* grade) {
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
    return tabela_->state() == MemTable::State::Insert ? tabela_->rowCount() : tabela_->recNo();
}

void ModeloTabela::selecionaAtual(int coluna) {
    const int linha = linhaDoCursor();
    sincronizando_ = true;
    for (const QPointer<QTableView>& grade : grades_) {
        if (!grade || !grade->selectionModel()) {
            continue;
        }
        if (linha < 0 || linha >= rowCount()) {
            grade->selectionModel()->clear();
            continue;
        }
        const int naGrade = std::max(0, coluna >= 0 ? coluna : grade->currentIndex().column());
        const QModelIndex alvo = index(linha, std::min(naGrade, columnCount() - 1));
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
    if (sincronizando_ || linha == linhaDoCursor()) {
        return;
    }
    if (tabela_->state() != MemTable::State::Browse) {
        if (antesDePostar_ && !antesDePostar_()) {
            QMetaObject::invokeMethod(
                this, [this] { selecionaAtual(); }, Qt::QueuedConnection);
            return;
        }
        // Leaving a row stores it in the change log, as the grids of the original did.
        try {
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
    if (linha < tabela_->rowCount()) {
        tabela_->moveTo(linha);
    }
    // The reset above forgot the grid's current cell: the user stays in the column moved in.
    selecionaAtual(coluna);
    emit registroAtualMudou();
}

int ModeloTabela::rowCount(const QModelIndex& pai) const {
    if (pai.isValid()) {
        return 0;
    }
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
    if (!indice.isValid() || campo < 0 || indice.row() >= rowCount()) {
        return {};
    }
    const bool buffer =
        tabela_->state() != MemTable::State::Browse && indice.row() == linhaDoCursor();
    const Value& valor = buffer ? tabela_->value(campo) : tabela_->valueAt(indice.row(), campo);
    switch (papel) {
        case Qt::DisplayRole:
        case Qt::EditRole:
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
    if (edicao_ && campo >= 0 && editaveis_.contains(tabela_->field(campo).name.toUpper())) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

bool ModeloTabela::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
    if (papel != Qt::EditRole || !(flags(indice) & Qt::ItemIsEditable)) {
        return false;
    }
    const int campo = campoDaColuna(indice.column());
    try {
        if (indice.row() != linhaDoCursor()) {
            linhaAtualMudou(indice.row(), indice.column());
            if (indice.row() != linhaDoCursor()) {
                return false;
            }
        }
        const QString texto = valor.toString();
        const Value novo = texto.isEmpty() ? Value() : Value(texto);
        if (tabela_->value(campo) == novo) {
            return true;
        }
        tabela_->edit();
        tabela_->setValue(campo, novo);
    } catch (const MemTableError& erro) {
        emit valorRecusado(erro.message());
        return false;
    }
    emit dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
    return true;
}

}  // namespace tceto
