#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "db/ConsultaTabela.h"
#include "ui/ModeloTabela.h"
#include "ui/registers/base/FormBase.h"

namespace tceto {

// A court-code column of a classification register and its three titles: before the first
// Alterar, in edit mode (naming the picker's key), and after Confirmar or Cancelar.
struct ColunaCodigo {
    QString campo;
    QString tituloProjeto;
    QString tituloEdicao;
    QString tituloNormal;
};

// What the classification registers (budget units, bank accounts, resource links,
// extra-budgetary records) have in common: rows of the accounting database read by one query
// and shown read-only in the grid, but for the court-code columns, which are typed or picked in
// edit mode and written back to the rows they came from, each row found by every value read
// (so that a row another user changed meanwhile is not overwritten). No row is added or removed.
// A register differs from the others only in its query, its columns and its pickers.
class RegistroMapeamento : public TFormBase {
    Q_OBJECT

  public:
    ConsultaTabela Cds;

  protected:
    RegistroMapeamento(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono,
                       const QString& titulo, const QString& sql,
                       const QList<ModeloTabela::Coluna>& colunas,
                       const QList<ColunaCodigo>& codigos);

    // A picker of one of the court's fixed code lists (the list chosen by `tag`); `rotulo`, when
    // given, says which row the code is picked for.
    void defineSeletorLista(int tecla, const QString& campo, int tag,
                            std::function<QString()> rotulo = {});

    void aoMostrar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

  private:
    void mantemCodigosVisiveis();

    QList<ColunaCodigo> codigos_;
    // Each column's width for its contents, as the grid was first shown.
    QList<int> larguras_;
};

}  // namespace tceto
