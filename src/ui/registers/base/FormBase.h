#pragma once

#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "core/Mensagem.h"
#include "db/ConsultaSql.h"
#include "ui/ModeloTabela.h"

class QAbstractButton;
class QLabel;
class QPushButton;
class QTableView;
class QToolButton;

namespace tceto {

class ConsultaTabela;
class TDM;

// The data module's connection for a register's own ConsultaTabela (connected on first use).
FonteConexao conexaoDe(TDM& dm);

// A failed save's (or delete's) message: `texto`, and the reason when another user's change was
// in the way, since the user can act on that one: a row held by an open change (try again in a
// moment), or a row changed or deleted since it was read (`releitura` tells how to see what the
// database holds now).
Mensagem erroDeGravacao(const QString& texto, const ConsultaTabela& dados,
                        const QString& releitura = {});
// Why a save found a row changed since it was read.
QString textoAlteradoPorOutroUsuario();

// A register's date field: a date typed as dd/mm/aaaa (the slashes come by themselves; typed,
// they are taken as such; single-digit days and months are read too) or chosen in the calendar
// of its button. Empty, it holds no date.
class CampoData : public QLineEdit {
    Q_OBJECT

  public:
    explicit CampoData(QWidget* pai = nullptr);

    // The date typed or chosen; a null date when the field is empty or holds no valid date.
    QDate data() const;
    // Shows the date; a null date empties the field.
    void defineData(const QDate& data);
    // Whether nothing at all is typed.
    bool vazio() const;
    // The calendar of the field's button, on the field's date (today when it has none).
    void abreCalendario();

  protected:
    void focusInEvent(QFocusEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

  private:
    // In an empty field typing starts at the day, wherever the click put the cursor.
    void cursorNoInicioSeVazio();
};

// The two kinds of register: mapping registers set one court-code column of existing rows in the
// grid itself; table registers keep whole rows of a table of their own in fields above the grid,
// with insert and delete.
enum class FamiliaRegistro { Mapeamento, Tabela };

// The base of the register windows: title band, action band (Inserir, Alterar, Excluir; Localizar
// and Imprimir hidden), the register's own area, the confirm band (Confirmar, Cancelar, Sair),
// browse and edit mode, and the shared flows of show, Alterar, Inserir, Confirmar, Cancelar,
// Excluir, pickers, required fields, double click and field navigation.
//
// How a register uses it (a sketch; the register keeps its own ConsultaTabela member). Its
// constructor takes (TDM&, ApresentadorMensagens&, QWidget* dono), which is what the main
// window's command needs to open it (Programa::registra):
//
//   TFrmUnidOrc::TFrmUnidOrc(TDM& dm, ApresentadorMensagens& ap, QWidget* dono)
//       : TFormBase(dm, ap, FamiliaRegistro::Mapeamento, dono), CdsUnidOrc(conexaoDe(dm)) {
//       defineTitulo("   Tipo de Unidade Orçamentária");
//       CdsUnidOrc.defineSql("SELECT ... FROM TABUNIDADE ...");
//       CdsUnidOrc.defineModoAtualizacao(ModoAtualizacao::TodosCampos);
//       defineDados(CdsUnidOrc, {{"CODLO", "Código"}, {"CODAUDESP", "Identificador"}});
//       defineColunaMapeamento("CODAUDESP", "Identificador (F2)", "Identificador");
//       defineSeletor(Qt::Key_F2, "CODAUDESP", [this]() -> std::optional<QString> {...});
//   }
//
// - The window's buttons are shown as the family says (a mapping register hides Inserir and
//   Excluir); a register may hide more through the pnlBtn... panels.
// - defineDados creates DBGrid1 (whole-row selection, the shared painter) in the register area
//   and a ModeloTabela over the register's data; the base marks the save all-or-nothing. The row
//   location for the write-back is the register's to set on its ConsultaTabela: by all values
//   read (ModoAtualizacao::TodosCampos) or by given fields (defineCamposChave, e.g. "CODRE_REF",
//   "FICHA" and "COD_TCE"). A register with colours of its own gives DBGrid1 a PintorGrade
//   subclass as its delegate.
// - Table registers bind their fields with vinculaCampo (QLineEdit, QComboBox, CampoData,
//   QPlainTextEdit), list the required ones in order with defineObrigatorio, and place them
//   with the grid in area().
// - The hooks below (virtual) carry what differs from register to register.
//
// Esc cancels in edit mode and closes in browse mode; Enter clicks no button (in a bound field it
// moves to the next field). Saves and deletes run in the data module's shared transaction slot,
// which every save ends: committed, or rolled back on any error (the changes then stay pending
// and the window stays in edit mode).
class TFormBase : public QDialog {
    Q_OBJECT

  public:
    TFormBase(TDM& dm, ApresentadorMensagens& apresentador, FamiliaRegistro familia,
              QWidget* pai = nullptr);
    ~TFormBase() override;

    FamiliaRegistro familia() const { return familia_; }

    // ---- what the register sets up ----
    // The title band's text (with its leading blanks, as the register writes it).
    void defineTitulo(const QString& titulo);
    // The register's area between the action and confirm bands: fields first, then the grid.
    QVBoxLayout* area() const { return area_; }
    // The register's data and grid columns; creates DBGrid1 at the end of area().
    void defineDados(ConsultaTabela& dados, const QList<ModeloTabela::Coluna>& colunas = {});
    // The grid's column widths in pixels, in column order; a 0 makes that column take what the
    // others leave (in place of the last one).
    void defineLarguras(const QList<int>& larguras);
    // Mapping registers: a column edited in the grid in edit mode, with its titles.
    void defineColunaMapeamento(const QString& campo, const QString& tituloEdicao,
                                const QString& tituloNormal);
    // Mapping registers: a key that opens a picker in edit mode. The picker shows the lookup and
    // returns the chosen value (nullopt when the user cancels), which is set into the field of
    // the current row.
    using Seletor = std::function<std::optional<QString>()>;
    void defineSeletor(int tecla, const QString& campo, Seletor seletor);
    // Mapping registers: whether the grid takes the window colour in edit mode (all but one do).
    void defineCorGradeEdicao(bool usa) { corGradeEdicao_ = usa; }
    // Table registers: a field's control shows the current record and writes into it on save.
    // With `navega`, Enter and Down move to the next control, Up to the previous one.
    void vinculaCampo(QWidget* controle, const QString& campo, bool navega = true);
    // Table registers: a required field, checked in the order given; `aviso` is its warning. A
    // date field that holds a text but no valid date is refused before, with a warning of its own.
    void defineObrigatorio(QWidget* controle, const QString& aviso);
    // Registers whose database errors are explained by TrataErro (a refused post, a row the
    // database refused to write) besides their own save message.
    void defineTrataErro(bool trata) { trataErro_ = trata; }

    // ---- the window ----
    QLabel* PnTitulo = nullptr;
    QWidget* PnInc = nullptr;
    QWidget* pnlBtnIncluir = nullptr;
    QWidget* pnlBtnAlterar = nullptr;
    QWidget* pnlBtnExcluir = nullptr;
    QWidget* pnlBtnLocalizar = nullptr;
    QWidget* pnlBtnImprimir = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnAlterar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QPushButton* BtnLocalizar = nullptr;
    QPushButton* BtnImprimir = nullptr;
    QWidget* PnConf = nullptr;
    QWidget* pnlBtnOk = nullptr;
    QWidget* pnlBtnCancel = nullptr;
    QWidget* pnlBtnSair = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnSair = nullptr;
    QTableView* DBGrid1 = nullptr;
    ModeloTabela* modelo() const { return modelo_; }
    ConsultaTabela* dados() const { return dados_; }

    bool emEdicao() const { return emEdicao_; }

    // ---- the shared flows (the buttons call them; tests may too) ----
    void FormShow();
    void BtnAlterarClick();
    void BtnIncluirClick();
    void BtnExcluirClick();
    void BtnOkClick();
    void BtnCancelClick();

  protected:
    // Show step 3: (re)reads the rows. By default closes and opens the data as they are set.
    virtual void abreDados();
    // More of the show, after the rows are read (load a code list, hide a panel).
    virtual void aoMostrar() {}
    // The register's rule before Alterar or Excluir (rows defined by the court); false refuses,
    // after the register has told the user why.
    virtual bool permiteAlterar() { return true; }
    virtual bool permiteExcluir() { return true; }
    // Inserir: the new record's default values (the record is in insert state).
    virtual void valoresPadrao() {}
    // The control that gets the focus after Alterar (by default the first bound one).
    virtual QWidget* campoAlterar();
    // The register's own checks of the record before it is posted (by Confirmar, or by leaving
    // its row in the grid); false stops the save or keeps the user on the row, after the register
    // has told the user why.
    virtual bool antesDeGravar() { return true; }
    // Cancelar's discarding of pending changes; by default the edit and the change log are
    // dropped (a register may read its rows again instead).
    virtual void descartaAlteracoes();
    // After a committed save, after Cancelar.
    virtual void aposGravar() {}
    virtual void aposCancelar() {}

    // The record's values into the bound controls, and back (the record must be in edit or
    // insert state for the latter).
    void mostraRegistro();
    void gravaCampos();

    // Table registers: a value chosen in a lookup. The record is put into edit state when it is
    // browsed, the field takes the value (empty as null) and its bound control shows it; what the
    // user typed into the other controls stays.
    void poeValor(const QString& campo, const QString& valor);
    // The small button beside a field that opens a lookup: enabled in edit mode only, never
    // focused (Enter and the arrows go from field to field over it).
    QToolButton* criaBotaoConsulta(QWidget* pai, const QString& nome, const QString& dica);
    // A button's click runs `acao`; an error it throws is shown to the user, as for the
    // window's own buttons.
    void ligaBotao(QAbstractButton* botao, std::function<void()> acao);

    TDM& dm() const { return dm_; }
    ApresentadorMensagens& apresentador() const { return apresentador_; }

    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;

  private:
    struct Vinculo {
        QWidget* controle;
        QString campo;
    };
    struct ColunaMapeamento {
        QString campo;
        QString tituloEdicao;
        QString tituloNormal;
    };
    struct SeletorTecla {
        int tecla;
        QString campo;
        Seletor seletor;
    };
    struct Obrigatorio {
        QWidget* controle;
        QString aviso;
    };

    void entraEdicao();
    void voltaConsulta();
    // False, after the empty grid's warning, when there is no record to act on.
    bool haRegistro(const QString& aviso);
    bool postaAtual();
    void mostraErroBanco(const QString& texto);
    void abreSeletor(const SeletorTecla& s);
    // Runs a write in the shared transaction slot; false when it failed (rolled back).
    bool gravaEmTransacao(const std::function<int()>& aplica);

    TDM& dm_;
    ApresentadorMensagens& apresentador_;
    FamiliaRegistro familia_;
    QVBoxLayout* area_ = nullptr;
    ConsultaTabela* dados_ = nullptr;
    ModeloTabela* modelo_ = nullptr;
    QList<Vinculo> vinculos_;
    QList<ColunaMapeamento> mapeamento_;
    QList<SeletorTecla> seletores_;
    QList<Obrigatorio> obrigatorios_;
    bool trataErro_ = false;
    // A save found a row changed by another user since it was read: Cancelar reads the rows
    // again.
    bool releAoCancelar_ = false;
    bool corGradeEdicao_ = true;
    bool emEdicao_ = false;
    bool mostrada_ = false;
};

}  // namespace tceto
