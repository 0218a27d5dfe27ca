#include "ui/registers/base/RegistroMapeamento.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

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
    // Names and descriptions are read whole, on one line each.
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
    cabecalho->setStretchLastSection(false);
    cabecalho->setStretchLastSection(true);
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
