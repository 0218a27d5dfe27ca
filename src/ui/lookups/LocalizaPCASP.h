#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "core/Decimal.h"
#include "data/MemTable.h"
#include "ui/PintorGrade.h"
#include "ui/lookups/JanelaLocaliza.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace tceto {

class TDM;

// The search over the court's chart of accounts (CONPLA_TCE), each account with its balance in
// the court's journal (CONDIA_TCE: debits minus credits, over the whole journal or over one
// entity's entries). The user narrows the list by code (a prefix, typed as digits), description,
// system, detail and entity, and confirms one account with "&Confirmar", Enter in the grid or a
// double click.
//
// How a caller picks an account (the link register's account button):
//
//   TFrmLocalizaPCASP busca(dm, apresentador, this);
//   busca.restringeContas(QStringLiteral("7211"));
//   if (busca.exec() == QDialog::Accepted && !busca.contaEscolhida().isEmpty()) {
//       ... store busca.contaEscolhida() (the account's BALCO, 17 digits) ...
//   }
//
// - The list is read when the window is shown; nothing needs to be run before exec().
// - restringeContas keeps only the accounts whose code begins with the prefix (an in-memory
//   filter) and has the balances computed whenever the list is rebuilt. Ticking the check box
//   "Filtrar contas inseridas pelo usuário" replaces that filter by "accounts inserted by a user",
//   whatever their code; clearing it shows every account.
// - contaEscolhida() is empty when the list has no row; the caller then stores nothing.
// - The window reads the database only; it writes nothing and uses no transaction of its own.
// - A query the database refuses is told in an "Erro" box with the database's text and leaves the
//   list empty; the window stays open.
//
// When the list is rebuilt (the window's activation): when it is first shown and each time the
// entity lookup returns. With tag() not 0 it is rebuilt with the general condition only and the
// balances are computed for the entity field; with tag() 0 every account is listed and the
// general condition is dropped. A search (Procurar; a change of the system; Enter in the code,
// description or entity field) replaces the list and keeps the balances last computed; leaving
// the entity field computes them for the entity typed, and opens the entity lookup first when no
// entity has that number. Every value typed is bound to the query, never written into it.
class TFrmLocalizaPCASP : public JanelaLocaliza {
    Q_OBJECT

  public:
    TFrmLocalizaPCASP(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFrmLocalizaPCASP() override;

    // ---- for callers ----
    // Only the accounts whose code begins with `prefixo`, with balances (the link register's
    // search: tag 2).
    void restringeContas(const QString& prefixo);
    // The chosen account's code (BALCO); empty when the list has no row.
    QString contaEscolhida() const;

    // 0: a plain search; otherwise each rebuild keeps the general condition and computes the
    // balances.
    void defineTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    // A condition added to every search (and, with tag() not 0, to every rebuild): SQL text of
    // the program's own with "?" for each of `valores`, which are bound in that order.
    void defineFiltroGeral(const QString& condicao, std::vector<Value> valores);
    // The cut-off date of the balances of one entity (entries up to that day); none by default.
    void defineDataSaldo(std::optional<QDate> data) { dataSaldo_ = data; }

    // ---- the window's handlers (the controls call them; tests may too) ----
    // Rebuilds the list as the window's activation does.
    void FormActivate();
    // Computes the balances for an entity (empty: the whole journal) and reads the list again.
    void CALCULA_SALDOS(const QString& entidade);
    void btnprocuraClick();
    void cbsistemaChange();
    void chusuarioClick();
    void editempresaExit();
    void SpeedButton2Click();
    void dbcorrenteEnter();

    // ---- the window ----
    QLabel* RzPanel2 = nullptr;
    QLineEdit* editcodigo = nullptr;
    QLineEdit* Editnome = nullptr;
    QComboBox* cbsistema = nullptr;
    QLineEdit* editempresa = nullptr;
    QToolButton* speedbutton2 = nullptr;
    QComboBox* dbcorrente = nullptr;
    QPushButton* btnProcura = nullptr;
    QCheckBox* chusuario = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;

    // The account list: BALCO, TIPO, TITCO, D_C, GRUPO, ESPECIFIC, USUARIO,
    // IDENTIFICADOR_SUP_FINAN and SALDO (null for an account without journal entries).
    MemTable Query1;

  protected:
    // Throws what the database refuses; FormActivate tells it.
    void carrega() override;
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    struct Condicao {
        QString sql;
        std::vector<Value> valores;
    };

    void montaPainel();
    // Reads the list again with the query last set, each account with its balance.
    void abreQuery1();
    void defineQuery1(const std::vector<Condicao>& condicoes);
    void preencheSistemas();
    void mostraFuncao();
    // Runs a step that queries the database; a refusal is told and the list is left empty.
    void executa(const std::function<void()>& passo);

    TDM& dm_;
    int tag_ = 0;
    std::optional<Condicao> filtroGeral_;
    std::optional<QDate> dataSaldo_;
    QString sqlQuery1_;
    std::vector<Value> valoresQuery1_;
    QHash<QString, Decimal> saldos_;
    bool preenchendoSistemas_ = false;
    bool detalhesLidos_ = false;
};

// The search's cell painter: synthetic accounts (TIPO "S") in red on #ECECD9, the selected row in
// white on #004080, the rest black on white; the balance written with two decimals and points
// between the thousands.
class PintorPCASP : public PintorGrade {
    Q_OBJECT

  public:
    explicit PintorPCASP(const MemTable& contas, QObject* pai = nullptr);

  protected:
    QColor fundo(const QModelIndex& indice, bool selecionada) const override;
    QColor corTexto(const QModelIndex& indice, bool selecionada) const override;
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;

  private:
    bool sintetica(const QModelIndex& indice) const;

    const MemTable& contas_;
};

}  // namespace tceto
