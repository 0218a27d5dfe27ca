/*
 * Tests ModeloTabela, the item model that shows a MemTable's rows in a Qt grid, and the
 * PintorGrade delegate that colours the rows. Field types decide each cell's text and alignment.
 * defineColunas and defineTitulo choose columns and their titles. Editing needs both a list of
 * editable fields and edit mode. Once vincula binds a grid, the grid's current row and the table
 * cursor follow each other: leaving an edited row posts it, and atualiza shows cursor moves made
 * in code.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTableView>

#include "data/MemTable.h"
#include "ui/ModeloTabela.h"
#include "ui/PintorGrade.h"

using namespace tceto;

namespace {

// Row 1 (B2) is the only row with a COD_TCE and has null DATA and VALOR, and later checks rely on
// both. first() leaves the cursor on row 0.
MemTable tabelaExemplo() {
    MemTable t({FieldDef::text("CODIGO", 10), FieldDef::integer("NIVEL"), FieldDef::date("DATA"),
                FieldDef::decimal("VALOR", 15, 2), FieldDef::text("COD_TCE", 9)});
    t.loadRow({Value("A1"), Value(qint32(1)), Value(QDate(2013, 3, 5)),
               Value(*Decimal::fromText(QStringLiteral("1234,5"))), Value()});
    t.loadRow({Value("B2"), Value(qint32(22)), Value(), Value(), Value("917")});
    t.loadRow({Value("C3"), Value(qint32(3)), Value(QDate(2013, 12, 31)), Value(), Value()});
    t.first();
    return t;
}

QString texto(const ModeloTabela& m, int linha, int coluna) {
    return m.data(m.index(linha, coluna)).toString();
}

}  // namespace

TEST(ModeloTabela, ShowsEachValueByItsTypeUnderRunTimeTitles) {
    MemTable t = tabelaExemplo();
    ModeloTabela m(t);
    ASSERT_EQ(m.rowCount(), 3);
    ASSERT_EQ(m.columnCount(), 5);
    EXPECT_EQ(texto(m, 0, 1), QStringLiteral("1"));
    // Dates read as day/month/year, and a null cell reads as an empty string.
    EXPECT_EQ(texto(m, 0, 2), QStringLiteral("05/03/2013"));
    EXPECT_EQ(texto(m, 0, 3), QStringLiteral("1234,5"));
    EXPECT_EQ(texto(m, 1, 2), QString());
    // The integer column is right-aligned; the text column has no right alignment.
    EXPECT_EQ(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(m.data(m.index(0, 0), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, 0);
    EXPECT_EQ(m.headerData(4, Qt::Horizontal).toString(), QStringLiteral("COD_TCE"));

    // Names match the fields regardless of case ("codigo" finds CODIGO), and the list's order sets
    // the column order, so column 1 now holds CODIGO.
    m.defineColunas({{QStringLiteral("COD_TCE"), QStringLiteral("Código TCE")},
                     {QStringLiteral("codigo"), QStringLiteral("Receita")}});
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(texto(m, 1, 0), QStringLiteral("917"));
    EXPECT_EQ(texto(m, 1, 1), QStringLiteral("B2"));
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código TCE"));
    QSignalSpy titulos(&m, &QAbstractItemModel::headerDataChanged);
    // Renaming a title emits headerDataChanged exactly once.
    m.defineTitulo(QStringLiteral("cod_tce"), QStringLiteral("Código TCE (F2)"));
    EXPECT_EQ(titulos.count(), 1);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código TCE (F2)"));
}

TEST(ModeloTabela, EditsOnlyTheGivenColumnsInEditModeAndPostsTheRowLeft) {
    MemTable t = tabelaExemplo();
    ModeloTabela m(t);
    QTableView grade;
    m.vincula(&grade);
    m.defineCamposEditaveis({QStringLiteral("COD_TCE"), QStringLiteral("NIVEL")});
    // Before defineEdicao(true) even a listed field is neither editable nor accepted by setData.
    EXPECT_FALSE(m.flags(m.index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(0, 4), QStringLiteral("917")));
    m.defineEdicao(true);
    EXPECT_TRUE(m.flags(m.index(0, 4)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(0, 0), QStringLiteral("X")));

    // The grid's current row drives the cursor.
    grade.setCurrentIndex(m.index(2, 4));
    EXPECT_EQ(t.recNo(), 2);
    // The change puts the table in Edit state, but nothing reaches the change log until the row is
    // left.
    ASSERT_TRUE(m.setData(m.index(2, 4), QStringLiteral("9170")));
    EXPECT_EQ(t.state(), MemTable::State::Edit);
    EXPECT_EQ(texto(m, 2, 4), QStringLiteral("9170"));
    EXPECT_EQ(t.changeCount(), 0);

    // A value the field cannot hold is refused and reported; the row keeps what it had.
    QSignalSpy recusas(&m, &ModeloTabela::valorRecusado);
    // Text that is not an integer is refused, valorRecusado is emitted once, and the old value
    // stays.
    EXPECT_FALSE(m.setData(m.index(2, 1), QStringLiteral("três")));
    EXPECT_EQ(recusas.count(), 1);
    EXPECT_EQ(texto(m, 2, 1), QStringLiteral("3"));

    // Leaving the row posts it into the change log, the grid staying in the column it was moved
    // in; an emptied cell is null.
    grade.setCurrentIndex(m.index(0, 4));
    EXPECT_EQ(grade.currentIndex(), m.index(0, 4));
    EXPECT_EQ(t.state(), MemTable::State::Browse);
    EXPECT_EQ(t.recNo(), 0);
    EXPECT_EQ(t.changeCount(), 1);
    EXPECT_EQ(t.valueAt(2, 4), Value("9170"));
    // Editing row 1 first moves the cursor there, and an empty string is stored as null.
    ASSERT_TRUE(m.setData(m.index(1, 4), QString()));
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_TRUE(t.isNull(QStringLiteral("COD_TCE")));

    // A cursor moved by the window (a locate, a new record) is shown as the grid's row.
    t.post();
    t.moveTo(2);
    m.atualiza();
    EXPECT_EQ(grade.currentIndex().row(), 2);
    // A row that is appended and then cancelled adds a fourth row to the model and then removes
    // it; atualiza is called after each step.
    t.append();
    m.atualiza();
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(grade.currentIndex().row(), 3);
    t.cancel();
    m.atualiza();
    EXPECT_EQ(m.rowCount(), 3);
}

TEST(PintorGrade, PaintsOddEvenAndSelectedRows) {
    MemTable t = tabelaExemplo();
    ModeloTabela m(t);
    QTableView grade;
    grade.setSelectionBehavior(QAbstractItemView::SelectRows);
    grade.setItemDelegate(new PintorGrade(&grade));
    grade.resize(500, 200);
    m.vincula(&grade);
    t.moveTo(1);
    m.atualiza();
    grade.show();
    const QImage imagem = grade.viewport()->grab().toImage();
    // A point of the first column's right end, clear of its short text and of the grid lines.
    grade.setColumnWidth(0, 120);
    // The sample point is 110 px into column 0 and 4 px below each row's top, where only the
    // background is painted.
    const int x = grade.columnViewportPosition(0) + 110;
    const auto cor = [&](int linha) {
        return QColor(imagem.pixel(x, grade.rowViewportPosition(linha) + 4)).name();
    };
    // Row 1, the current row, gets its own colour; rows 0 and 2 share another.
    EXPECT_EQ(cor(0), QStringLiteral("#efefe6"));
    EXPECT_EQ(cor(1), QStringLiteral("#f7de9c"));
    EXPECT_EQ(cor(2), QStringLiteral("#efefe6"));
    // After the current row moves to row 2, row 1 is painted in a colour unlike either earlier
    // one.
    grade.setCurrentIndex(m.index(2, 0));
    const QImage depois = grade.viewport()->grab().toImage();
    EXPECT_EQ(QColor(depois.pixel(x, grade.rowViewportPosition(1) + 4)).name(),
              QStringLiteral("#f7f7ef"));
}
