/*
 * Each time the window is shown, it reads the revenue-deduction codes from the court's revenue
 * file into CdsLista and keeps only the codes that begin with 917. Every way of closing the window
 * passes through done(), which refuses a synthetic row while the list still holds an analytic one.
 * PintorReceitaDeducao holds a reference to the same table and takes the model's row number as the
 * table's row number. It gives synthetic rows their own background, and paints them bold when they
 * are chosen.
 */
#include "ui/lookups/ListaReceitaDeducao.h"

#include <QLabel>
#include <QTableView>

#include "core/Caminhos.h"
#include "data/Pacote.h"
#include "generator/Execucao.h"

namespace tceto {

namespace {

const QString kArquivo = QStringLiteral("TCETO_RECEITAS_2013.XML");
const QString kTipo = QStringLiteral("TIPO");
const QString kSintetica = QStringLiteral("S");

}  // namespace

TFrmListaReceitaDeducao::TFrmListaReceitaDeducao(ApresentadorMensagens& apresentador, QWidget* dono)
    : JanelaLocaliza(apresentador, dono) {
    setObjectName(QStringLiteral("FrmListaReceitaDeducao"));
    // The code's width holds it in bold, as a chosen synthetic code is painted.
    defineTabela(CdsLista, {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), 21},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), 72},
                            {kTipo, kTipo, 4},
                            {QStringLiteral("NIVEL"), QStringLiteral("NIVEL"), 4}});
    defineTituloBanda(QStringLiteral("   Listagem de Receitas de Dedução"));
    // The painter keeps a reference to CdsLista, not a copy. carrega replaces the table's contents
    // by assignment, so the reference stays on the same object and sees each reload's rows. The
    // grid owns the painter.
    grade()->setItemDelegate(new PintorReceitaDeducao(CdsLista, grade()));
    // Column 1 is DESCRICAO, so the description takes the width left after the other three
    // columns.
    estendeColuna(1);
    resize(1000, 450);
}

TFrmListaReceitaDeducao::~TFrmListaReceitaDeducao() = default;

QLabel* TFrmListaReceitaDeducao::lblReceita() {
    return rotulo(QStringLiteral("lblReceita"));
}

// Any read error from lePacote propagates out of carrega, and JanelaLocaliza turns it into the
// "Erro" box and a Rejected result.
void TFrmListaReceitaDeducao::carrega() {
    setWindowTitle(legendaVersao());
    CdsLista = MemTable();
    CdsLista = lePacote(
        caminhoNativo(PegaCaminho(QStringLiteral("TD")) + kArquivo),
        {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), kTipo, QStringLiteral("NIVEL")});
    // The filter tests the code's text. For example, "9171" is kept and "9111" is hidden.
    CdsLista.setFilter([](const RowView& linha) {
        return linha.asText(QStringLiteral("CODIGO")).startsWith(QLatin1String("917"));
    });
    CdsLista.setFiltered(true);
    // The current row is put on the first visible code, so confirming at once reads that row
    // through campo().
    CdsLista.first();
}

// Scans the rows by index and stops at the first non-"S" type. For example, with types S, S, A it
// returns true at the third row. Without a TIPO column it returns false, so done() never refuses.
bool TFrmListaReceitaDeducao::temAnalitica() const {
    const int tipo = CdsLista.fieldIndex(kTipo);
    for (int linha = 0; tipo >= 0 && linha < CdsLista.rowCount(); ++linha) {
        if (CdsLista.valueAt(linha, tipo).toText() != kSintetica) {
            return true;
        }
    }
    return false;
}

void TFrmListaReceitaDeducao::done(int resultado) {
    // Leaving on a synthetic code is refused only while an analytic one is there to choose: a
    // list of synthetic codes alone must not keep the user in.
    if (!CdsLista.isEmpty() && CdsLista.asText(kTipo) == kSintetica && temAnalitica()) {
        apresentador().mostra(Mensagem{QStringLiteral("Conta Sintética não pode ser Relacionada!"),
                                       QString::fromUtf16(kTituloAplicacao),
                                       IconeMensagem::Nenhum});
        // Returning without calling the base keeps the window open and discards the requested
        // result, whether it was accept or reject.
        return;
    }
    JanelaLocaliza::done(resultado);
}

PintorReceitaDeducao::PintorReceitaDeducao(const MemTable& tabela, QObject* pai)
    : PintorGrade(
          Cores{QColor(0xDA, 0xDA, 0xC5), QColor(0xF9, 0xF9, 0xF7), QColor(0xFF, 0xB6, 0x6C)}, pai),
      tabela_(tabela) {}

// A row at or past rowCount(), or a table without TIPO, counts as not synthetic.
bool PintorReceitaDeducao::sintetica(const QModelIndex& indice) const {
    const int tipo = tabela_.fieldIndex(kTipo);
    return tipo >= 0 && indice.row() < tabela_.rowCount() &&
           tabela_.valueAt(indice.row(), tipo).toText() == kSintetica;
}

QColor PintorReceitaDeducao::fundo(const QModelIndex& indice, bool selecionada) const {
    // Selected rows skip this colour, so the chosen-row colour wins over the synthetic one.
    if (!selecionada && sintetica(indice)) {
        return QColor(0xC0, 0xDC, 0xC0);
    }
    return PintorGrade::fundo(indice, selecionada);
}

void PintorReceitaDeducao::paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
                                 const QModelIndex& indice) const {
    // The option is copied, so the bold font applies to this cell alone and the caller's option is
    // left unchanged.
    QStyleOptionViewItem celula(opcao);
    // A chosen synthetic code stands out in bold.
    celula.font.setBold((opcao.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0 &&
                        sintetica(indice));
    PintorGrade::paint(pintor, celula, indice);
}

}  // namespace tceto
