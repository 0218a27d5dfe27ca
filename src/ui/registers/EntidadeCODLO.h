#pragma once

#include <QDialog>

#include "core/Mensagem.h"
#include "db/ConsultaTabela.h"
#include "ui/PintorGrade.h"

class QLabel;
class QPushButton;
class QTableView;

namespace tceto {

class ModeloTabela;
class TDM;

// The default organ and budget unit under which each entity's revenues are reported: the organ
// code and the unit code, joined (seven characters), in TABEMPRESA.CODLO_TCE. Every entity is
// listed with the name of the unit its code names.
//
// A plain window, not a register of the base: no browse and edit modes. The unit cell takes a
// code typed (up to seven characters, stored as typed), and F2 anywhere in the grid opens the
// organ and unit lookup and sets the row's code and unit name from the choice. Changes wait in
// the window until "&OK" writes them all in the data module's entity transaction slot, each row
// found by its entity and the code it had when read (so another user's change of that code makes
// the write fail): all are written and "Alteração Salva Com Sucesso!" is shown, or none is,
// "Erro ao Gravar" is shown and the changes stay pending. "&Voltar" (also Esc) closes the window
// and drops what was not written. No entity is added or deleted here.
class TFEntidadeCODLO : public QDialog {
    Q_OBJECT

  public:
    TFEntidadeCODLO(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFEntidadeCODLO() override;

    // ---- the window's handlers (the controls call them; tests may too) ----
    // Reads the entities again.
    void FormShow();
    // A key pressed in the grid: F2 opens the organ and unit lookup.
    void DBGrid1KeyDown(int tecla);
    void btnOKClick();
    void btncancelarClick();

    // ---- the window ----
    QLabel* PnTitulo = nullptr;
    QWidget* RzPanel1 = nullptr;
    QLabel* Label1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btncancelar = nullptr;
    ModeloTabela* modelo() const { return modelo_; }

    // EMPRESA, NOME, CODLO_TCE (the only column written) and UNIDADE (the unit's name).
    ConsultaTabela cdsEntidade;

  protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void montaTela();

    TDM& dm_;
    ApresentadorMensagens& apresentador_;
    ModeloTabela* modelo_ = nullptr;
};

// The entity grid's painter: rows alternately #DADAC5 and #F9F9F7, a unit cell without code
// light red (#FF8080); the selected row #FFB66C, or red (#FF0000) when its code is empty. F2 in
// the unit cell's editor goes to the window (the editor is closed first, keeping what was
// typed).
class PintorEntidade : public PintorGrade {
    Q_OBJECT

  public:
    explicit PintorEntidade(QObject* pai = nullptr);

  signals:
    void f2();

  protected:
    QColor fundo(const QModelIndex& indice, bool selecionada) const override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    static bool semCodigo(const QModelIndex& indice);
};

}  // namespace tceto
