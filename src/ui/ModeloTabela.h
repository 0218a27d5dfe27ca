#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QTableView;
class QTreeView;

namespace tceto {

// Ends the cell edit in progress in a grid as leaving the cell does: the text typed is handed to
// the model (which may refuse it) and the editor closes. A button pressed by its shortcut takes
// no focus from the editor, so without this the text would be lost.
void confirmaEdicaoCelula(QAbstractItemView* grade);

// Keeps a grid's columns as wide as their texts (title and cells), each time its rows are read
// again and each time it is resized, and gives the width left over to the description columns
// (the fields named): no text is cut while there is room for it, and a grid too narrow for its
// texts scrolls instead.
void ajustaColunasAoConteudo(QTableView* grade, const QStringList& descricoes);
// The texts a column is to hold besides those it holds now (a list filled while the user
// watches): the column is never narrower than they need (with an icon in the first column),
// and does not widen as they come.
using TextosPrevistos = QHash<int, QStringList>;
// The same for a list, its description columns given by number.
void ajustaColunasAoConteudo(QTreeView* lista, const QList<int>& descricoes,
                             const TextosPrevistos& previstos = {});

class MemTable;

// The Qt model of a register or lookup grid over an in-memory table (a ConsultaTabela, a MemTable
// filled by hand or from a packet file). How a window uses it:
//
//   auto* modelo = new ModeloTabela(cds, this);       // after cds is opened (or before)
//   modelo->defineColunas({{"CODRE", "Receita"}, {"COD_TCE", "Código TCE"}});
//   modelo->vincula(grade);                          // grade is a QTableView
//   grade->setItemDelegate(new PintorGrade(grade));   // the shared painter
//
// - Columns: the fields named in defineColunas, in that order, each with its title; without it,
//   every field under its label. Titles change at run time with defineTitulo.
// - Display: each value's own text (dates dd/mm/yyyy, decimals with a comma, null as blank);
//   numbers are right-aligned. The row under the cursor shows the table's edit buffer while it
//   is being edited or inserted (an inserted record shows as an extra last row).
// - Editing in the grid: only the fields named in defineCamposEditaveis, and only while
//   defineEdicao(true) is in force (the register's edit mode). A typed value puts the record into
//   edit state and is converted to the field's type; a value the field refuses is reported by
//   the signal valorRecusado and leaves the record as it was.
// - The current row: moving the grid's selection moves the table's cursor (posting the record
//   being edited first, as leaving a row does); after the window changes the table itself
//   (open, append, delete, cancel, a cursor move by locate) it calls atualiza(), which redraws
//   the grid and selects the cursor's row.
class ModeloTabela : public QAbstractTableModel {
    Q_OBJECT

  public:
    struct Coluna {
        QString campo;
        QString titulo;
    };

    explicit ModeloTabela(MemTable& tabela, QObject* pai = nullptr);

    MemTable& tabela() const { return *tabela_; }

    void defineColunas(const QList<Coluna>& colunas);
    void defineTitulo(const QString& campo, const QString& titulo);
    QString titulo(const QString& campo) const;
    // The table's field shown in a grid column, -1 when there is none.
    int campoDaColuna(int coluna) const;
    // The grid column of a field (case-insensitive), -1 when it is not shown.
    int colunaDoCampo(const QString& campo) const;

    void defineCamposEditaveis(const QStringList& campos);
    // The window's own checks of the record being edited, run before leaving its row posts it;
    // false keeps the user on the row (the window has said why).
    void defineAntesDePostar(std::function<bool()> verifica) {
        antesDePostar_ = std::move(verifica);
    }
    void defineEdicao(bool edicao);
    bool edicao() const { return edicao_; }

    // Shows this model in the grid and keeps the table's cursor in step with its current row.
    void vincula(QTableView* grade);
    // Redraws after the table changed and puts the grid's current row on the cursor's.
    void atualiza();
    // Redraws the cursor's row only (after values were set on it).
    void atualizaLinhaAtual();

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao,
                        int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor,
                 int papel = Qt::EditRole) override;

  signals:
    // A value typed into the grid that the field cannot hold, or a post refused when the user
    // left the row: the table's message for the user.
    void valorRecusado(const QString& mensagem);
    // The table's cursor is on another record (the user moved the grid's selection, or
    // atualiza() was called): the window's fields bound to the record show it now.
    void registroAtualMudou();

  private:
    void linhaAtualMudou(int linha, int coluna);
    // Puts the grids' current cell on the cursor's row, in `coluna` or else the grid's column.
    void selecionaAtual(int coluna = -1);
    int linhaDoCursor() const;

    MemTable* tabela_;
    QList<Coluna> colunas_;
    QHash<QString, QString> titulos_;  // field (upper case) -> title given at run time
    QSet<QString> editaveis_;          // upper case
    bool edicao_ = false;
    bool sincronizando_ = false;
    QList<QPointer<QTableView>> grades_;
    std::function<bool()> antesDePostar_;
};

}  // namespace tceto
