#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "core/Mensagem.h"
#include "data/MemTable.h"
#include "db/ConsultaTabela.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableView;

namespace tceto {

class ModeloTabela;
class TDM;

// One column of a lookup's grid: the field it shows, its title and its width in characters.
struct ColunaLocaliza {
    QString campo;
    QString titulo;
    int largura = 10;
};

// The make every lookup window shares: a title band, a read-only grid with whole-row selection
// and a bottom band with "&Confirmar" (accepts) and "Cancela&r" (rejects, also on Esc), and on
// its left, in some lookups, a bold label the caller fills. A double click on the grid acts as
// "&Confirmar". Enter confirms nothing unless a lookup says so.
//
// The contract with the callers, the same for every lookup:
//   1. Create the lookup with the calling window as owner (`dono`) into a variable of the
//      caller's own (a local object or a std::unique_ptr), and set what the lookup's header names
//      (its Tag, or its label's text).
//   2. Show it modally with exec(). It reads its rows when it is shown.
//   3. On QDialog::Accepted read the needed columns of the chosen row with campo(name), by field
//      name, as text. Then free the lookup, on Rejected as well: a lookup keeps nothing between
//      uses.
// A lookup whose rows cannot be read shows an "Erro" box with the reason and ends as Rejected.
class JanelaLocaliza : public QDialog {
    Q_OBJECT

  public:
    ~JanelaLocaliza() override;

    // The current row's field as text (fields by name, without regard to case); empty when the
    // list has no row. An unknown field is a MemTableError.
    QString campo(const QString& nome) const;

    // ---- for tests ----
    QLabel* PnTitulo() const { return pnTitulo_; }
    QTableView* grade() const { return grade_; }
    QFrame* PnConf() const { return pnConf_; }
    QPushButton* BtnOk() const { return btnOk_; }
    QPushButton* BtnCancel() const { return btnCancel_; }
    const MemTable& tabela() const { return *tabela_; }

  protected:
    // `nomeGrade`, `nomeBanda` and `nomeCancela` name the widgets as the window's design does.
    JanelaLocaliza(ApresentadorMensagens& apresentador, QWidget* dono,
                   const QString& nomeGrade = QStringLiteral("DBGrid1"),
                   const QString& nomeBanda = QStringLiteral("PnConf"),
                   const QString& nomeCancela = QStringLiteral("BtnCancel"));
    // Puts the grid over the lookup's dataset, a member of the derived window (so called from
    // its constructor's body, once the member exists).
    void defineTabela(MemTable& tabela, const std::vector<ColunaLocaliza>& colunas);
    // The column (a long text) takes the room the window's width leaves, instead of the last
    // one, so that on a small screen it is read whole.
    void estendeColuna(int coluna);

    // Reads the rows (the window is being shown); errors are thrown (ErroBanco, ErroPacote,
    // ErroCaminho, MemTableError).
    virtual void carrega() = 0;

    // The bold label on the left of the bottom band, created on first use.
    QLabel* rotulo(const QString& nomeObjeto);
    // Places a control on the left of the bottom band.
    void poeNaBanda(QWidget* controle);
    void defineTituloBanda(const QString& texto);
    // Call after the table changed its rows or their order: the grid shows them again, on the
    // table's current row.
    void tabelaMudou();
    // Runs carrega again while the window is open; a failure is told and the window stays.
    void recarrega();

    ApresentadorMensagens& apresentador() { return apresentador_; }
    ModeloTabela& modelo() { return *modelo_; }

    void showEvent(QShowEvent* evento) override;

  private:
    void montaTela(const QString& nomeGrade, const QString& nomeBanda, const QString& nomeCancela);

    ApresentadorMensagens& apresentador_;
    MemTable* tabela_ = nullptr;
    ModeloTabela* modelo_ = nullptr;
    QLabel* pnTitulo_ = nullptr;
    QTableView* grade_ = nullptr;
    QFrame* pnConf_ = nullptr;
    QLabel* rotulo_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
};

// A lookup over one query of the accounting database, read (never written) each time the window
// is shown.
class JanelaLocalizaConsulta : public JanelaLocaliza {
    Q_OBJECT

  public:
    ~JanelaLocalizaConsulta() override;

  protected:
    // `legendaVersao`: the caption is "TCE-TO (Vrs. " + the version + ")", set on show;
    // otherwise the caption is the window's own.
    JanelaLocalizaConsulta(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono,
                           const QString& sql, const std::vector<ColunaLocaliza>& colunas,
                           const QString& tituloBanda, bool legendaVersao);

    void carrega() override;

  private:
    ConsultaTabela consulta_;
    bool legendaVersao_;
};

// The caption of most lookups: "TCE-TO (Vrs. " + the program's version + ")".
QString legendaVersao();

// The error of a failed read as the user is told it: caption "Erro", the reason's text.
Mensagem mensagemErroLeitura(const std::exception& erro);

}  // namespace tceto
