#pragma once

#include "ui/PintorGrade.h"
#include "ui/lookups/JanelaLocaliza.h"

namespace tceto {

// The court's revenue-deduction codes: the codes beginning with 917 of the court's revenue code
// file (TCETO_RECEITAS_2013.XML in the auxiliary-tables folder), synthetic ("S") and analytic,
// in the file's order. Nothing is written back to the file.
//
// The window cannot be left (neither confirmed nor cancelled, nor closed by Esc or the close box)
// while a synthetic code is chosen and the list holds an analytic one: the user is told "Conta
// Sintética não pode ser Relacionada!" and the window stays. A file that cannot be read is told
// in an "Erro" box naming it, and the lookup ends as Rejected.
//
// Callers (see JanelaLocaliza for the contract): create it owned by the register, fill
// lblReceita() with the local revenue code being mapped, exec(), and on Accepted read
// campo("CODIGO"); free it in every case.
class TFrmListaReceitaDeducao : public JanelaLocaliza {
    Q_OBJECT

  public:
    explicit TFrmListaReceitaDeducao(ApresentadorMensagens& apresentador, QWidget* dono = nullptr);
    ~TFrmListaReceitaDeducao() override;

    // The label that says what is being picked.
    QLabel* lblReceita();

    // Every way of ending the window passes here; a synthetic choice refuses it.
    void done(int resultado) override;

  protected:
    void carrega() override;

  private:
    bool temAnalitica() const;

    MemTable CdsLista;
};

// The deduction list's cells: black text; the odd records (the first is number 1) on #DADAC5,
// the even ones on #F9F9F7; a synthetic code's row on #C0DCC0; the chosen row on #FFB66C, in
// bold when it is synthetic.
class PintorReceitaDeducao : public PintorGrade {
  public:
    PintorReceitaDeducao(const MemTable& tabela, QObject* pai);
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
               const QModelIndex& indice) const override;

  protected:
    QColor fundo(const QModelIndex& indice, bool selecionada) const override;

  private:
    bool sintetica(const QModelIndex& indice) const;

    const MemTable& tabela_;
};

}  // namespace tceto
