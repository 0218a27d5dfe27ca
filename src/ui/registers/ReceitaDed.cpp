/*
 * Builds the deduction-mapping window over RECORC_DEDUCOES and paints the rows whose court code
 * needs the user. The constructor sets the query, the update table and its key fields, the grid
 * columns and the F2 picker. aoMostrar then reads the court's revenue package into codigosTce_ and
 * sets tabelaLida_, which codigoPendente consults. PintorReceitaDed asks codigoPendente about
 * every painted cell through the window it holds, so the repaint at the end of aoMostrar shows the
 * freshly read set.
 */
#include "ui/registers/ReceitaDed.h"

#include <QLabel>
#include <QTableView>

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "data/Pacote.h"
#include "ui/lookups/JanelaLocaliza.h"
#include "ui/lookups/ListaReceitaDeducao.h"

namespace tceto {

namespace {

const QString kCodTce = QStringLiteral("COD_TCE");
// Joined in aoMostrar to the folder that PegaCaminho gives for "TD".
const QString kArquivo = QStringLiteral("TCETO_RECEITAS_2013.XML");

}  // namespace

TFrmReceitaDed::TFrmReceitaDed(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : TFormBase(dm, apresentador, FamiliaRegistro::Mapeamento, dono), CdsRec(conexaoDe(dm)) {
    defineTitulo(QStringLiteral("   Relacionamento das Receitas de Dedução"));
    // A revenue code with several items gives its deduction once.
    CdsRec.defineSql(QStringLiteral(
        "SELECT DISTINCT D.CODRE_REF, D.FICHA, D.CODRE, T.NOMRE, T.TIPO, T.NIVEL, D.COD_TCE "
        "FROM RECORC_DEDUCOES D "
        "INNER JOIN RECDIS R ON R.CODRE = D.CODRE "
        "INNER JOIN RECTAB T ON T.CODRE = D.CODRE "
        "WHERE R.EXTRA = 'N' AND SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510' "
        "AND T.VALIDO = 'S'"));
    CdsRec.defineTabelaAtualizacao(QStringLiteral("RECORC_DEDUCOES"));
    // The court code read is part of the row's location: a code another user set meanwhile is
    // not overwritten.
    CdsRec.defineModoAtualizacao(ModoAtualizacao::SoChave);
    // COD_TCE sits beside CODRE_REF and FICHA among the fields named as the key of each update.
    CdsRec.defineCamposChave({QStringLiteral("CODRE_REF"), QStringLiteral("FICHA"), kCodTce});

    defineDados(CdsRec, {{QStringLiteral("CODRE"), QStringLiteral("Receita")},
                         {QStringLiteral("NOMRE"), QStringLiteral("Descrição")},
                         {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                         {QStringLiteral("NIVEL"), QStringLiteral("Nível")},
                         {kCodTce, QStringLiteral("Código TCE")}});
    // BtnAlterarClick shows the "(F2)" title while the grid is edited, and voltaConsulta puts back
    // the plain one.
    defineColunaMapeamento(kCodTce, QStringLiteral("Código TCE (F2)"),
                           QStringLiteral("Código TCE"));
    // The grid's event filter calls escolheCodigo only in edit mode. A cancelled list leaves the
    // field as it was, and an empty choice clears it (see abreSeletor).
    defineSeletor(Qt::Key_F2, kCodTce, [this] { return escolheCodigo(); });
    // Replaces the plain PintorGrade that defineDados gave the grid; the grid is its parent.
    DBGrid1->setItemDelegate(new PintorReceitaDed(*this, DBGrid1));
    // Columns 0 to 3 are CODRE, NOMRE, TIPO and NIVEL, in the order given to defineDados; the last
    // one, the court code, stretches.
    DBGrid1->setColumnWidth(0, 215);
    DBGrid1->setColumnWidth(1, 330);
    DBGrid1->setColumnWidth(2, 40);
    DBGrid1->setColumnWidth(3, 45);
    resize(840, 420);
}

void TFrmReceitaDed::aoMostrar() {
    // Both are reset before the read, so a read that throws leaves neither codes nor the flag from
    // an earlier read.
    codigosTce_.clear();
    tabelaLida_ = false;
    const QString arquivo = caminhoNativo(PegaCaminho(QStringLiteral("TD")) + kArquivo);
    try {
        const MemTable lista =
            lePacote(arquivo, {QStringLiteral("CODIGO"), QStringLiteral("TIPO")});
        const int codigo = lista.fieldIndex(QStringLiteral("CODIGO"));
        const int tipo = lista.fieldIndex(QStringLiteral("TIPO"));
        // Only rows whose CODIGO begins with 917 and whose TIPO is A enter the set. codigoPendente
        // compares them with a grid code passed through SoNumeros.
        for (int linha = 0; linha < lista.rowCount(); ++linha) {
            const QString valor = lista.valueAt(linha, codigo).toText();
            if (valor.startsWith(QLatin1String("917")) &&
                lista.valueAt(linha, tipo).toText() == QLatin1String("A")) {
                codigosTce_.insert(valor);
            }
        }
        // Reached only when the whole package was read; any exception leaves the flag false.
        tabelaLida_ = true;
    } catch (const std::exception& erro) {
        // Without the court's table no code can be judged: only the empty ones are marked, and
        // the codes can still be set.
        apresentador().mostra(mensagemErroLeitura(erro));
    }
    // The colours depend on the set just read, so every visible cell is painted again.
    DBGrid1->viewport()->update();
}

// A blank code is pending whether or not the table was read. A filled code is pending only when
// the table was read and does not list it, so with an unread table every filled code passes.
bool TFrmReceitaDed::codigoPendente(const QString& codigo) const {
    if (codigo.trimmed().isEmpty()) {
        return true;
    }
    return tabelaLida_ && !codigosTce_.contains(SoNumeros(codigo));
}

std::optional<QString> TFrmReceitaDed::escolheCodigo() {
    TFrmListaReceitaDeducao lista(apresentador(), this);
    // The list's label names the current row as "CODRE - NOMRE".
    lista.lblReceita()->setText(CdsRec.value(QStringLiteral("CODRE")).toText() +
                                QStringLiteral(" - ") +
                                CdsRec.value(QStringLiteral("NOMRE")).toText());
    if (lista.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // An empty CODIGO reaches abreSeletor as an empty choice, which clears the field.
    return lista.campo(QStringLiteral("CODIGO"));
}

PintorReceitaDed::PintorReceitaDed(const TFrmReceitaDed& janela, QObject* pai)
    : PintorGrade(pai), janela_(janela) {}

int PintorReceitaDed::colunaCodigo() const {
    // Looked up on every call, so the painter follows the model's current column order.
    return janela_.modelo()->colunaDoCampo(kCodTce);
}

QColor PintorReceitaDed::fundo(const QModelIndex& indice, bool selecionada) const {
    // Every cell of a row is judged by that row's court code, not by its own text.
    const bool pendente =
        janela_.codigoPendente(indice.siblingAtColumn(colunaCodigo()).data().toString());
    // For a pending row, a selected row is red in all its cells, while an unselected row marks
    // only its code cell. A row that is not pending keeps the shared colours.
    if (pendente && selecionada) {
        return QColor(0xFF, 0x00, 0x00);
    }
    if (pendente && indice.column() == colunaCodigo()) {
        return QColor(0xFF, 0x80, 0x80);
    }
    return PintorGrade::fundo(indice, selecionada);
}

QWidget* PintorReceitaDed::createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                                        const QModelIndex& indice) const {
    QWidget* editor = PintorGrade::createEditor(pai, opcao, indice);
    // The base may return no editor; only the court code's editor is recoloured.
    if (editor && indice.column() == colunaCodigo()) {
        QPalette paleta = editor->palette();
        paleta.setColor(QPalette::Base, QColor(0xC0, 0xDC, 0xC0));
        editor->setPalette(paleta);
        editor->setAutoFillBackground(true);
    }
    return editor;
}

}  // namespace tceto
