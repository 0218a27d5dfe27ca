/*
 * Builds the dialog that assigns each TABEMPRESA entity its default organ and unit code.
 * cdsEntidade reads the entities joined with TABUNIDADE, ModeloEntidade shows them in DBGrid1 with
 * only CODLO_TCE editable, and PintorEntidade colours rows that have no code. showEvent reloads
 * the data through FormShow. F2 is caught either by the dialog's filter on the grid or by the
 * painter inside an open cell editor, and both routes lead to DBGrid1KeyDown, which posts the
 * lookup's choice into the row. btnOKClick applies the cached changes in the entity transaction
 * and commits only when none fail.
 */
#include "ui/registers/EntidadeCODLO.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include "db/TDM.h"
#include "generator/Execucao.h"
#include "ui/BandaTitulo.h"
#include "ui/ModeloTabela.h"
#include "ui/lookups/JanelaLocaliza.h"
#include "ui/lookups/LocOrgaoUnidade.h"
#include "ui/registers/base/FormBase.h"

namespace tceto {

namespace {

// These column names are shared by the model, the painter and the F2 handler.
const QString kCodigo = QStringLiteral("CODLO_TCE");
const QString kUnidade = QStringLiteral("UNIDADE");

// The unit column's title is bold and underlined: it is the one the user edits (F2).
class ModeloEntidade : public ModeloTabela {
  public:
    using ModeloTabela::ModeloTabela;

    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
        // colunaDoCampo looks up where CODLO_TCE sits, so the font follows that column wherever
        // defineColunas places it.
        if (papel == Qt::FontRole && orientacao == Qt::Horizontal &&
            secao == colunaDoCampo(kCodigo)) {
            QFont fonte;
            fonte.setBold(true);
            fonte.setUnderline(true);
            return fonte;
        }
        return ModeloTabela::headerData(secao, orientacao, papel);
    }
};

}  // namespace

TFEntidadeCODLO::TFEntidadeCODLO(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : QDialog(dono), cdsEntidade(conexaoDe(dm)), dm_(dm), apresentador_(apresentador) {
    setObjectName(QStringLiteral("FEntidadeCODLO"));
    setWindowTitle(QStringLiteral("Unidades Orçamentárias padrão por Entidade"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    // The LEFT JOIN keeps entities whose code is empty or names no unit; for them UNIDADE comes
    // back null.
    cdsEntidade.defineSql(QStringLiteral(
        "SELECT TABEMPRESA.EMPRESA, TABEMPRESA.NOME, TABEMPRESA.CODLO_TCE, "
        "TABUNIDADE.NOME AS UNIDADE "
        "FROM TABEMPRESA LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = TABEMPRESA.CODLO_TCE"));
    // A row is found by its entity and the code read, so that another user's change of that code
    // is not overwritten.
    cdsEntidade.defineModoAtualizacao(ModoAtualizacao::SoChave);
    cdsEntidade.defineTabelaAtualizacao(QStringLiteral("TABEMPRESA"));
    cdsEntidade.defineCamposChave({QStringLiteral("EMPRESA"), kCodigo});
    cdsEntidade.defineTudoOuNada(true);
    montaTela();
    resize(900, 480);
}

TFEntidadeCODLO::~TFEntidadeCODLO() = default;

void TFEntidadeCODLO::montaTela() {
    PnTitulo = criaBandaTitulo(this, QStringLiteral("Tahoma"), 0, QStringLiteral("#C0DCC0"));
    PnTitulo->setText(QStringLiteral("  Unidades Orçamentárias padrão por Entidade"));
    PnTitulo->setFixedHeight(37);

    RzPanel1 = new QWidget(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setAttribute(Qt::WA_StyledBackground, true);
    RzPanel1->setStyleSheet(QStringLiteral("#RzPanel1 { background: #53A6A7; }"));
    Label1 = new QLabel(QStringLiteral("Selecione a Unidade Orçamentária padrão \n"
                                       "para as Entidades listadas abaixo"),
                        RzPanel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral(
        "QLabel { color: #FFFF80; font-family: 'Tahoma'; font-weight: bold; font-size: 13px; }"));
    auto* banda = new QHBoxLayout(RzPanel1);
    banda->setContentsMargins(10, 6, 10, 6);
    banda->addWidget(Label1);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // F2 is the lookup's key, not the editor's.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                             QAbstractItemView::SelectedClicked);
    DBGrid1->verticalHeader()->setDefaultSectionSize(18);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The painter also watches the cell editors it creates, so F2 typed in an open editor reaches
    // DBGrid1KeyDown through its f2 signal.
    auto* pintor = new PintorEntidade(DBGrid1);
    DBGrid1->setItemDelegate(pintor);
    connect(pintor, &PintorEntidade::f2, this, [this] { DBGrid1KeyDown(Qt::Key_F2); });
    // Key presses on the grid itself pass through eventFilter below, which takes F2, Insert and
    // Delete.
    DBGrid1->installEventFilter(this);

    modelo_ = new ModeloEntidade(cdsEntidade, this);
    modelo_->defineColunas({{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                            {QStringLiteral("NOME"), QStringLiteral("Descrição da Entidade")},
                            {kCodigo, QStringLiteral("Unidade [F2]")},
                            {kUnidade, QStringLiteral("Descrição da Unidade")}});
    // Only the code column accepts typing; the unit name changes only through the F2 lookup.
    modelo_->defineCamposEditaveis({kCodigo});
    modelo_->defineEdicao(true);
    modelo_->vincula(DBGrid1);
    // A value the model refuses is reported to the user through the presenter.
    connect(modelo_, &ModeloTabela::valorRecusado, this,
            [this](const QString& texto) { apresentador_.mostra(mensagemErro(texto)); });
    ajustaColunasAoConteudo(DBGrid1, {QStringLiteral("NOME"), kUnidade});

    auto* rodape = new QWidget(this);
    rodape->setObjectName(QStringLiteral("Panel1"));
    btnOK = new QPushButton(QStringLiteral("&OK"), rodape);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), rodape);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    for (QPushButton* botao : {btnOK, btncancelar}) {
        botao->setFixedSize(86, 30);
        botao->setCursor(Qt::PointingHandCursor);
        // Neither button is a default button, so Enter in the grid triggers neither OK nor Voltar.
        botao->setAutoDefault(false);
        botao->setDefault(false);
        botao->setStyleSheet(QStringLiteral(
            "QPushButton { background: #F4F4F0; border: 1px solid #003C74; border-radius: 3px; } "
            "QPushButton:pressed { background: #E0E0D8; }"));
    }
    connect(btnOK, &QPushButton::clicked, this, &TFEntidadeCODLO::btnOKClick);
    connect(btncancelar, &QPushButton::clicked, this, &TFEntidadeCODLO::btncancelarClick);
    auto* botoes = new QHBoxLayout(rodape);
    botoes->setContentsMargins(8, 6, 8, 6);
    botoes->addStretch(1);
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);

    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    tudo->addWidget(PnTitulo);
    tudo->addWidget(RzPanel1);
    tudo->addWidget(DBGrid1, 1);
    tudo->addWidget(rodape);
}

void TFEntidadeCODLO::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A spontaneous show, one coming from the window system such as a restore, neither moves the
    // window nor re-reads the data. Only a show requested by the program does.
    if (evento->spontaneous()) {
        return;
    }
    // Centred on the screen, not on the main window.
    if (const QScreen* tela = screen()) {
        move(tela->availableGeometry().center() - rect().center());
    }
    FormShow();
    DBGrid1->setFocus();
}

void TFEntidadeCODLO::FormShow() {
    try {
        // Closing first makes every requested show run the query again instead of keeping the
        // earlier rows.
        cdsEntidade.fecha();
        cdsEntidade.abre();
        cdsEntidade.first();
    } catch (const std::exception& erro) {
        // On a read failure the error is shown, and the model is still refreshed from whatever the
        // dataset holds.
        apresentador_.mostra(mensagemErroLeitura(erro));
    }
    modelo_->atualiza();
}

void TFEntidadeCODLO::DBGrid1KeyDown(int tecla) {
    if (tecla != Qt::Key_F2) {
        return;
    }
    TFrmLocOrgaoUnidade lookup(dm_, apresentador_, this);
    // Nothing happens on a cancel, or when there is no open, non-empty dataset to write into.
    if (lookup.exec() != QDialog::Accepted || !cdsEntidade.ativa() || cdsEntidade.isEmpty()) {
        return;
    }
    try {
        // A row already in edit, such as one whose cell was just committed, is reused rather than
        // edited again.
        if (cdsEntidade.state() == MemTable::State::Browse) {
            cdsEntidade.edit();
        }
        // The code is the organ code followed by the budget unit code. For example, organ "12" and
        // unit "34567" give "1234567".
        cdsEntidade.setValue(kCodigo, Value(lookup.campo(QStringLiteral("CODORGAO")) +
                                            lookup.campo(QStringLiteral("CODUNDORCAMENTARIA"))));
        const QString nome = lookup.campo(QStringLiteral("NOME"));
        // An empty name is stored as a null Value, the same as the join gives for a code with no
        // unit.
        cdsEntidade.setValue(kUnidade, nome.isEmpty() ? Value() : Value(nome));
        cdsEntidade.post();
    } catch (const MemTableError& erro) {
        apresentador_.mostra(mensagemErro(erro.message()));
    }
    // Refreshed even after an error, so the grid shows the row as the dataset now holds it.
    modelo_->atualizaLinhaAtual();
}

void TFEntidadeCODLO::btnOKClick() {
    // "&OK" by its shortcut leaves the focus in a cell being edited: the cell is taken as a
    // click on the button takes it.
    confirmaEdicaoCelula(DBGrid1);
    SlotTransacao& slot = dm_.TransacaoEntidade;
    try {
        if (cdsEntidade.state() != MemTable::State::Browse) {
            cdsEntidade.post();
        }
        // A transaction is started only if the slot has none running.
        slot.iniciaSeInativa();
        // aplicaAlteracoes returns the number of rows that failed. With nothing pending it is
        // skipped and counts as 0, so OK still commits and reports success.
        const int falhas = cdsEntidade.changeCount() > 0 ? cdsEntidade.aplicaAlteracoes() : 0;
        if (falhas == 0) {
            slot.commit();
            modelo_->atualiza();
            apresentador_.mostra(Mensagem{QStringLiteral("Alteração Salva Com Sucesso!"),
                                          QString::fromUtf16(kTituloAplicacao),
                                          IconeMensagem::Nenhum});
            return;
        }
    } catch (const std::exception&) {
        // Told below, as a refused row is.
    }
    // Nothing of this save stays in the database, and every change stays pending in the window.
    slot.rollback();
    // Refreshed so the grid shows the values that are still pending.
    modelo_->atualiza();
    apresentador_.mostra(erroDeGravacao(
        QStringLiteral("Erro ao Gravar"), cdsEntidade,
        QStringLiteral("As alterações continuam na tela; clique em \"Voltar\" e abra a janela "
                       "de novo para ver os valores atuais.")));
}

void TFEntidadeCODLO::btncancelarClick() {
    reject();
}

bool TFEntidadeCODLO::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_F2) {
            DBGrid1KeyDown(tecla->key());
            // Consumed here, so the view never receives F2.
            return true;
        }
        // Rows are neither added nor deleted here.
        if (tecla->key() == Qt::Key_Insert || tecla->key() == Qt::Key_Delete) {
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Hands PintorGrade the two alternating row colours and the selection colour; fundo adds the reds
// for missing codes.
PintorEntidade::PintorEntidade(QObject* pai)
    : PintorGrade(
          Cores{QColor(0xDA, 0xDA, 0xC5), QColor(0xF9, 0xF9, 0xF7), QColor(0xFF, 0xB6, 0x6C)},
          pai) {}

bool PintorEntidade::semCodigo(const QModelIndex& indice) {
    // A model that is not a ModeloTabela, or one without CODLO_TCE, gives column -1, and such a
    // row never counts as lacking a code.
    const auto* modelo = qobject_cast<const ModeloTabela*>(indice.model());
    const int coluna = modelo == nullptr ? -1 : modelo->colunaDoCampo(kCodigo);
    // Blanks alone count as empty: "  " trims to "" and the row is marked.
    return coluna >= 0 && indice.siblingAtColumn(coluna).data().toString().trimmed().isEmpty();
}

QColor PintorEntidade::fundo(const QModelIndex& indice, bool selecionada) const {
    const bool vazio = semCodigo(indice);
    if (selecionada) {
        // A selected row without a code is red across every column, in place of the normal
        // selection colour.
        return vazio ? QColor(0xFF, 0x00, 0x00) : cores().selecionada;
    }
    const auto* modelo = qobject_cast<const ModeloTabela*>(indice.model());
    // An unselected row turns light red only in its code cell; the other cells keep the
    // alternating colours.
    if (vazio && modelo != nullptr && indice.column() == modelo->colunaDoCampo(kCodigo)) {
        return QColor(0xFF, 0x80, 0x80);
    }
    return PintorGrade::fundo(indice, selecionada);
}

bool PintorEntidade::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F2) {
        // Only widgets, meaning the cell editors, are handled here; any other object's F2 falls
        // through to PintorGrade.
        if (auto* editor = qobject_cast<QWidget*>(objeto)) {
            // commitData comes before closeEditor so the typed text is kept. f2 is emitted last,
            // so DBGrid1KeyDown finds that text already in the model before the lookup replaces
            // it.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit f2();
            return true;
        }
    }
    return PintorGrade::eventFilter(objeto, evento);
}

}  // namespace tceto
