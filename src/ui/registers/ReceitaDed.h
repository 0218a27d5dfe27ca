#pragma once

#include <QSet>
#include <QString>
#include <optional>

#include "db/ConsultaTabela.h"
#include "ui/PintorGrade.h"
#include "ui/registers/base/FormBase.h"

namespace tceto {

// The court's code of each revenue deduction (those whose deduction code begins with 9510, of a
// valid revenue code with a budget item), which the revenue files report in place of the local
// one. Rows come from the database and only their court code is set: none are added or removed.
// A row whose court code is missing, or is not an analytic 917 code of the court's revenue table,
// is painted in red.
class TFrmReceitaDed : public TFormBase {
    Q_OBJECT

  public:
    TFrmReceitaDed(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono = nullptr);

    ConsultaTabela CdsRec;

    // A court code that needs the user: empty, or, when the court's table was read at show, none
    // of its analytic 917 codes once the code's points are dropped.
    bool codigoPendente(const QString& codigo) const;

  protected:
    void aoMostrar() override;

  private:
    std::optional<QString> escolheCodigo();

    // The court's analytic 917 codes, read at show; the file's existence is read once with them.
    QSet<QString> codigosTce_;
    bool tabelaLida_ = false;
};

// The deduction grid's cells: the shared rows' colours; the court code's cell in light red
// (#FF8080) when the code is pending and the whole selected row in red (#FF0000) then; the court
// code's editor on #C0DCC0.
class PintorReceitaDed : public PintorGrade {
    Q_OBJECT

  public:
    PintorReceitaDed(const TFrmReceitaDed& janela, QObject* pai);

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override;

  protected:
    QColor fundo(const QModelIndex& indice, bool selecionada) const override;

  private:
    int colunaCodigo() const;

    const TFrmReceitaDed& janela_;
};

}  // namespace tceto
