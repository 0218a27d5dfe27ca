#include "ui/registers/base/RegistroMapeamento.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <algorithm>

#include "ui/lookups/LocIdentificador.h"

namespace tceto {

RegistroMapeamento::RegistroMapeamento(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono,
                                       const QString& titulo, const QString& sql,
                                       const QList<ModeloTabela::Coluna>& colunas,
                                       const QList<ColunaCodigo>& codigos)
    : TFormBase(dm, apresentador, FamiliaRegistro::Mapeamento, dono),
      Cds(conexaoDe(dm)),
      codigos_(codigos) {
    defineTitulo(titulo);
    Cds.defineSql(sql);
    Cds.defineModoAtualizacao(ModoAtualizacao::TodosCampos);
    defineDados(Cds, colunas);
    for (const ColunaCodigo& c : codigos_) {
        defineColunaMapeamento(c.campo, c.tituloEdicao, c.tituloNormal);
    }
    resize(900, 520);
}

void RegistroMapeamento::aoMostrar() {
    // Until the first Alterar the code columns keep the titles they were designed with.
    for (const ColunaCodigo& c : codigos_) {
        modelo()->defineTitulo(c.campo, c.tituloProjeto);
    }
    // Names and descriptions are read on one line each, whole where the court codes leave room.
    DBGrid1->setWordWrap(false);
    DBGrid1->resizeColumnsToContents();
    DBGrid1->resizeRowsToContents();
    // A code column is wide enough for its title in edit mode too, drawn in bold on the column
    // being edited.
    QHeaderView* cabecalho = DBGrid1->horizontalHeader();
    QFont negrito = cabecalho->font();
    negrito.setBold(true);
    const QFontMetrics medida(negrito);
    for (const ColunaCodigo& c : codigos_) {
        const int coluna = modelo()->colunaDoCampo(c.campo);
        const int largura = medida.horizontalAdvance(c.tituloEdicao) + 16;
        if (coluna >= 0 && cabecalho->sectionSize(coluna) < largura) {
            cabecalho->resizeSection(coluna, largura);
        }
    }
    larguras_.clear();
    for (int coluna = 0; coluna < cabecalho->count(); ++coluna) {
        larguras_ << cabecalho->sectionSize(coluna);
    }
    DBGrid1->viewport()->installEventFilter(this);
    mantemCodigosVisiveis();
    cabecalho->setStretchLastSection(false);
    cabecalho->setStretchLastSection(true);
}

bool RegistroMapeamento::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Resize && DBGrid1 && objeto == DBGrid1->viewport()) {
        mantemCodigosVisiveis();
    }
    return TFormBase::eventFilter(objeto, evento);
}

// The court-code columns are what the clerk fills in: scrolled out of sight they would look
// empty. So the widest of the columns before them gives up the room they need (its text then
// ends in "..."), down to a third of its width; the grid scrolls beyond that.
void RegistroMapeamento::mantemCodigosVisiveis() {
    QHeaderView* cabecalho = DBGrid1->horizontalHeader();
    if (larguras_.size() != cabecalho->count()) {
        return;
    }
    QList<int> colunasCodigo;
    for (const ColunaCodigo& c : codigos_) {
        colunasCodigo << modelo()->colunaDoCampo(c.campo);
    }
    if (colunasCodigo.isEmpty()) {
        return;
    }
    const int ultima = *std::max_element(colunasCodigo.cbegin(), colunasCodigo.cend());
    int necessaria = 0;
    int maior = -1;
    for (int coluna = 0; coluna <= ultima; ++coluna) {
        necessaria += larguras_[coluna];
        if (!colunasCodigo.contains(coluna) &&
            (maior < 0 || larguras_[coluna] > larguras_[maior])) {
            maior = coluna;
        }
    }
    if (maior < 0) {
        return;
    }
    const int excesso = std::max(0, necessaria - DBGrid1->viewport()->width());
    cabecalho->resizeSection(maior, std::max(larguras_[maior] - excesso, larguras_[maior] / 3));
}

void RegistroMapeamento::defineSeletorLista(int tecla, const QString& campo, int tag,
                                            std::function<QString()> rotulo) {
    defineSeletor(tecla, campo, [this, tag, rotulo]() -> std::optional<QString> {
        TFrmLocIdentificador FrmLocIdentificador(apresentador(), this);
        FrmLocIdentificador.defineTag(tag);
        if (rotulo) {
            FrmLocIdentificador.lblCampo()->setText(rotulo());
        }
        if (FrmLocIdentificador.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return FrmLocIdentificador.campo(QStringLiteral("Identificador"));
    });
}

}  // namespace tceto
