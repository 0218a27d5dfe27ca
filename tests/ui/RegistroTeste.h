#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

#include "ApresentadorGravador.h"
#include "db/Conexao.h"
#include "db/TDM.h"
#include "support/TestDatabase.h"

class QMessageBox;
class QTableView;
class QTreeView;
class QWidget;

namespace tceto {
class ModeloTabela;
}

namespace tceto::test {

// The fixture of the register window tests: one fresh installation of the seed for each suite
// (the rows a suite adds stay in its own copy), the data module connected to it for the window,
// and a second connection that acts as another user of the database.
class RegistroTeste : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    // On the second connection: a statement committed at once, and the rows of a query with
    // their columns joined by "|".
    void executa(const char* sql);
    QStringList linhas(const QString& sql);
    QStringList linhas(const char* sql) { return linhas(QString::fromUtf8(sql)); }
    // Whether the window's connection has a transaction left open.
    bool transacaoAberta() { return dm.Conexao.emTransacao() || dm.Transacao.ativa(); }

    // Every row of a register's grid as its cells' texts joined by "|": the cells of the given
    // fields, or of every column.
    static QStringList grade(const ModeloTabela& modelo, const QStringList& campos = {});
    // Shows the window and waits until it is active (the keys of a test reach it).
    static void abre(QWidget& janela);
    // A picture of the window in the build tree.
    static void salvaImagem(QWidget& janela, const QString& nome);

    static InstalacaoTeste* inst;
    TDM dm;
    Conexao outra;
    ApresentadorGravador ap;
};

// The colour painted in a cell of a grid, on the cell's right where no text reaches.
QColor corDaCelula(QTableView& grade, int linha, int coluna);

// Runs `acao` on the next message box shown modally, which `acao` must close. The box is waited
// for: the presenter lets pending events run before it shows the box.
void naProximaCaixa(std::function<void(QMessageBox& caixa)> acao);

// The cells of a grid whose text is wider than their column leaves room for (the text and the
// margins the style draws it within), as "row,column: text"; the titles count as row -1.
QStringList textosCortados(QTableView& grade);
QStringList textosCortados(QTreeView& lista);

// Moves a file of the installation aside for one test and puts it back afterwards; whatever the
// test wrote in its place is dropped.
class ArquivoTrocado {
  public:
    explicit ArquivoTrocado(const QString& arquivo);
    ~ArquivoTrocado();
    ArquivoTrocado(const ArquivoTrocado&) = delete;
    ArquivoTrocado& operator=(const ArquivoTrocado&) = delete;

  private:
    QString arquivo_;
};

}  // namespace tceto::test
