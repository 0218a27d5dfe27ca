/*
 * Runs the shared register window. TFormBase lays out a title band, an action band, a body for the
 * grid and a confirm band, and drives the browse/edit cycle over the one ConsultaTabela given to
 * defineDados. Alterar edits either in the grid (mapping family) or in bound controls (table
 * family); Confirmar checks, posts the current row and applies the pending changes in one
 * transaction of dm_.Transacao; Cancelar and done discard them and roll back. vinculos_ copy
 * values between controls and fields in both directions, and seletores_ tie grid keys to pickers.
 * Subclasses join the cycle through antesDeGravar, aoMostrar, aposGravar, aposCancelar and
 * descartaAlteracoes.
 */
#include "ui/registers/base/FormBase.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Versao.h"
#include "db/ConsultaTabela.h"
#include "db/TDM.h"
#include "db/TrataErro.h"
#include "ui/BandaTitulo.h"
#include "ui/PintorGrade.h"
#include "ui/registers/base/Modos.h"

namespace tceto {

namespace {

// What defineData writes; data() reads it back with a looser pattern.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The button lives in a panel of its own, which comes back through painel so the caller can hide
// the panel rather than the button.
QPushButton* criaBotao(QWidget* pai, const QString& nome, const QString& legenda,
                       QStyle::StandardPixmap icone, QSize tamanho, QWidget** painel) {
    auto* p = new QWidget(pai);
    p->setObjectName(QStringLiteral("pnl") + nome);
    auto* l = new QHBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    auto* b = new QPushButton(legenda, p);
    b->setObjectName(nome);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setFixedSize(tamanho);
    b->setCursor(Qt::PointingHandCursor);
    // Enter must never press a button of a register.
    b->setAutoDefault(false);
    b->setDefault(false);
    l->addWidget(b);
    *painel = p;
    return b;
}

// CampoData is tested before QLineEdit because it is one: a date with no digit must read as empty,
// not as its mask's slashes.
QString textoDoControle(const QWidget* w) {
    if (auto* d = qobject_cast<const CampoData*>(w)) {
        return d->vazio() ? QString() : d->text();
    }
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        return e->text();
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        return c->currentText();
    }
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) {
        return m->toPlainText();
    }
    return {};
}

// An empty text becomes a null value, so a cleared control never stores an empty string, and an
// invalid date is stored as null.
Value valorDoControle(const QWidget* w) {
    if (auto* d = qobject_cast<const CampoData*>(w)) {
        return d->data().isValid() ? Value(d->data()) : Value();
    }
    const QString texto = textoDoControle(w);
    return texto.isEmpty() ? Value() : Value(texto);
}

// A null value clears a date. For a fixed combo, both an empty text and a text it does not list
// end with no item selected, since findText gives -1.
void mostraValor(QWidget* w, const Value& v) {
    if (auto* d = qobject_cast<CampoData*>(w)) {
        d->defineData(v.toDate().value_or(QDate()));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(v.toText());
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString texto = v.toText();
        if (c->isEditable()) {
            c->setEditText(texto);
        } else {
            c->setCurrentIndex(texto.isEmpty() ? -1 : c->findText(texto));
        }
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(v.toText());
    }
}

}  // namespace

// The mask's blank character is a space. The trailing arrow opens the calendar.
CampoData::CampoData(QWidget* pai) : QLineEdit(pai) {
    setInputMask(QStringLiteral("99/99/9999; "));
    QAction* calendario =
        addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    calendario->setObjectName(QStringLiteral("calendario"));
    connect(calendario, &QAction::triggered, this, &CampoData::abreCalendario);
}

QDate CampoData::data() const {
    // The mask keeps the slashes and drops the blanks: "1/9/2013" for a day and month typed
    // with one digit each.
    return QDate::fromString(text(), QStringLiteral("d/M/yyyy"));
}

// An invalid date clears the text, leaving only the mask's slashes.
void CampoData::defineData(const QDate& data) {
    if (data.isValid()) {
        setText(data.toString(kFormatoData));
    } else {
        clear();
    }
}

// Empty means no digit at all, so a date with just one digit typed is not empty, and BtnOkClick
// then finds its invalid date.
bool CampoData::vazio() const {
    return !text().contains(QRegularExpression(QStringLiteral("\\d")));
}

// A new popup for each click, deleted when it closes. It opens on the field's date or on today,
// sits just below the field, and a clicked day fills the field and closes it.
void CampoData::abreCalendario() {
    auto* calendario = new QCalendarWidget(this);
    calendario->setObjectName(QStringLiteral("calendarioPopup"));
    calendario->setWindowFlags(Qt::Popup);
    calendario->setAttribute(Qt::WA_DeleteOnClose);
    calendario->setSelectedDate(data().isValid() ? data() : QDate::currentDate());
    connect(calendario, &QCalendarWidget::clicked, this, [this, calendario](const QDate& dia) {
        defineData(dia);
        calendario->close();
    });
    calendario->move(mapToGlobal(QPoint(0, height())));
    calendario->show();
}

void CampoData::focusInEvent(QFocusEvent* evento) {
    QLineEdit::focusInEvent(evento);
    // Runs after the base, which would otherwise leave the cursor where it was placed inside an
    // empty mask.
    cursorNoInicioSeVazio();
}

void CampoData::mousePressEvent(QMouseEvent* evento) {
    QLineEdit::mousePressEvent(evento);
    cursorNoInicioSeVazio();
}

void CampoData::cursorNoInicioSeVazio() {
    if (vazio()) {
        setCursorPosition(0);
    }
}

QString textoAlteradoPorOutroUsuario() {
    return QStringLiteral(
        "Outro usuário alterou ou excluiu o registro depois que ele foi lido nesta janela.");
}

// Appends the reason the data set reported, the held row before the changed one. The rereading
// hint goes on its own line only for a changed row, and with no reason the message is the text
// alone.
Mensagem erroDeGravacao(const QString& texto, const ConsultaTabela& dados,
                        const QString& releitura) {
    QString motivo;
    if (dados.recusouRegistroEmUso()) {
        motivo = ConsultaTabela::textoRegistroEmUso();
    } else if (dados.recusouRegistroAlterado()) {
        motivo = textoAlteradoPorOutroUsuario();
        if (!releitura.isEmpty()) {
            motivo += QLatin1Char('\r') + releitura;
        }
    }
    return mensagemErro(motivo.isEmpty() ? texto : texto + QStringLiteral("\r\r") + motivo);
}

FonteConexao conexaoDe(TDM& dm) {
    // Asks dm for its open connection at every call, so dm must outlive whatever holds the source.
    return [&dm]() -> Conexao& { return dm.conexaoAberta(); };
}

TFormBase::TFormBase(TDM& dm, ApresentadorMensagens& apresentador, FamiliaRegistro familia,
                     QWidget* pai)
    : QDialog(pai), dm_(dm), apresentador_(apresentador), familia_(familia) {
    // The window's own background colour, filled by the widget itself.
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
    setPalette(fundo);
    setAutoFillBackground(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    PnTitulo = criaBandaTitulo(this, {}, 2);
    raiz->addWidget(PnTitulo);

    struct Botao {
        QPushButton** botao;
        QWidget** painel;
        const char* nome;
        const char* legenda;
        QStyle::StandardPixmap icone;
    };
    // A band of buttons, each in a panel of its own so that hiding the panel closes the gap;
    // the action band's buttons on the left, the confirm band's on the right.
    const auto banda = [&](const char* nome, int altura, bool aDireita, QSize tamanho,
                           std::initializer_list<Botao> botoes) {
        // Each band has a fixed height; the stretch goes before the buttons of a right-aligned
        // band and after those of a left-aligned one.
        auto* b = new QWidget(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setFixedHeight(altura);
        auto* l = new QHBoxLayout(b);
        l->setContentsMargins(2, 0, 2, 0);
        l->setSpacing(0);
        if (aDireita) {
            l->addStretch();
        }
        for (const Botao& d : botoes) {
            *d.botao = criaBotao(b, QString::fromLatin1(d.nome), QString::fromUtf8(d.legenda),
                                 d.icone, tamanho, d.painel);
            l->addWidget(*d.painel);
        }
        if (!aDireita) {
            l->addStretch();
        }
        return b;
    };

    PnInc = banda(
        "PnInc", 60, false, QSize(62, 54),
        {{&BtnIncluir, &pnlBtnIncluir, "BtnIncluir", "&Inserir", QStyle::SP_FileIcon},
         {&BtnAlterar, &pnlBtnAlterar, "BtnAlterar", "&Alterar", QStyle::SP_FileDialogDetailedView},
         {&BtnExcluir, &pnlBtnExcluir, "BtnExcluir", "&Excluir", QStyle::SP_TrashIcon},
         {&BtnLocalizar, &pnlBtnLocalizar, "BtnLocalizar", "&Localizar",
          QStyle::SP_FileDialogContentsView},
         {&BtnImprimir, &pnlBtnImprimir, "BtnImprimir", "Im&primir",
          QStyle::SP_FileDialogListView}});
    raiz->addWidget(PnInc);

    auto* corpo = new QWidget(this);
    area_ = new QVBoxLayout(corpo);
    area_->setContentsMargins(4, 4, 4, 4);
    raiz->addWidget(corpo, 1);

    PnConf =
        banda("PnConf", 43, true, QSize(86, 33),
              {{&BtnOk, &pnlBtnOk, "BtnOk", "&Confirmar", QStyle::SP_DialogApplyButton},
               {&BtnCancel, &pnlBtnCancel, "BtnCancel", "Cancela&r", QStyle::SP_DialogCancelButton},
               {&BtnSair, &pnlBtnSair, "BtnSair", "Sair (Esc)", QStyle::SP_DialogCloseButton}});
    raiz->addWidget(PnConf);

    // Localizar and Imprimir do nothing in this program; a mapping register neither adds nor
    // removes rows.
    pnlBtnLocalizar->hide();
    pnlBtnImprimir->hide();
    if (familia_ == FamiliaRegistro::Mapeamento) {
        pnlBtnIncluir->hide();
        pnlBtnExcluir->hide();
    }

    // Each button runs its member through ligaBotao, so an exception in any flow becomes a
    // message.
    const auto liga = [this](QPushButton* b, void (TFormBase::*acao)()) {
        ligaBotao(b, [this, acao] { (this->*acao)(); });
    };
    liga(BtnIncluir, &TFormBase::BtnIncluirClick);
    liga(BtnAlterar, &TFormBase::BtnAlterarClick);
    liga(BtnExcluir, &TFormBase::BtnExcluirClick);
    liga(BtnOk, &TFormBase::BtnOkClick);
    liga(BtnCancel, &TFormBase::BtnCancelClick);
    // Sair closes through reject, and done discards an edit still open.
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::reject);
}

TFormBase::~TFormBase() = default;

void TFormBase::ligaBotao(QAbstractButton* botao, std::function<void()> acao) {
    // The action is moved into the connection and lives as long as the button's connection.
    connect(botao, &QAbstractButton::clicked, this, [this, acao = std::move(acao)] {
        try {
            acao();
        } catch (const std::exception& erro) {
            // Nothing may escape into the event loop; the user sees what went wrong.
            apresentador_.mostra(
                mensagemErro(QString::fromUtf8(erro.what()), QStringLiteral("TCE-TO")));
        }
    });
}

void TFormBase::defineTitulo(const QString& titulo) {
    PnTitulo->setText(titulo);
}

void TFormBase::defineDados(ConsultaTabela& dados, const QList<ModeloTabela::Coluna>& colunas) {
    // The data set is only pointed to, not owned. Until this is called dados_ is null and every
    // flow returns at once.
    dados_ = &dados;
    // A save is one transaction: when a row fails, the rows written before it are rolled back
    // with it and must stay pending.
    dados_->defineTudoOuNada(true);
    dados_->defineReconciliacao([this](const Change&, const QString& erro) {
        // A row held or changed by another user is no error of the data: the save's own message
        // says so.
        if (trataErro_ && erro != ConsultaTabela::textoRegistroEmUso() &&
            erro != ConsultaTabela::textoRegistroAlterado()) {
            TrataErro(erro, apresentador_);
        }
        // Keep leaves a failed row pending, so the next Confirmar tries it again or Cancelar drops
        // it.
        return ReconcileAction::Keep;
    });
    modelo_ = new ModeloTabela(dados, this);
    modelo_->defineColunas(colunas);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Browse mode edits nothing in the grid; BtnAlterarClick opens the triggers for a mapping
    // register.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setItemDelegate(new PintorGrade(DBGrid1));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Lets eventFilter see the grid's keys for the pickers.
    DBGrid1->installEventFilter(this);
    modelo_->vincula(DBGrid1);
    area_->addWidget(DBGrid1, 1);
    // The model runs antesDeGravar before it posts a row it edited.
    modelo_->defineAntesDePostar([this] { return antesDeGravar(); });
    connect(modelo_, &ModeloTabela::registroAtualMudou, this, [this] { mostraRegistro(); });
    connect(modelo_, &ModeloTabela::valorRecusado, this,
            [this](const QString& erro) { mostraErroBanco(erro); });
    // A double-click acts as Alterar only for the table family, only in browse, and only when
    // Alterar is enabled.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (familia_ == FamiliaRegistro::Tabela && !emEdicao_ && BtnAlterar->isEnabled()) {
            BtnAlterar->click();
        }
    });
}

// A width of 0 or less makes that column stretch, and then the last column stops stretching. For
// {80, 0, 120}, column 1 takes the spare width.
void TFormBase::defineLarguras(const QList<int>& larguras) {
    QHeaderView* cabecalho = DBGrid1->horizontalHeader();
    cabecalho->setStretchLastSection(!larguras.contains(0));
    for (int c = 0; c < larguras.size(); ++c) {
        if (larguras[c] > 0) {
            cabecalho->resizeSection(c, larguras[c]);
        } else {
            cabecalho->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
}

void TFormBase::defineColunaMapeamento(const QString& campo, const QString& tituloEdicao,
                                       const QString& tituloNormal) {
    // Fields accumulate: each call hands the model the full list of editable fields gathered so
    // far. Before defineDados the entry is kept but the model is not told.
    mapeamento_.append({campo, tituloEdicao, tituloNormal});
    QStringList campos;
    for (const ColunaMapeamento& c : mapeamento_) {
        campos << c.campo;
    }
    if (modelo_) {
        modelo_->defineCamposEditaveis(campos);
        modelo_->defineTitulo(campo, tituloNormal);
    }
}

void TFormBase::defineSeletor(int tecla, const QString& campo, Seletor seletor) {
    seletores_.append({tecla, campo, std::move(seletor)});
}

void TFormBase::vinculaCampo(QWidget* controle, const QString& campo, bool navega) {
    vinculos_.append({controle, campo});
    marcaVinculado(controle);
    // Enter, Return and the arrow keys move the focus only for line edits (dates included) and
    // combos.
    if (navega && (qobject_cast<QLineEdit*>(controle) || qobject_cast<QComboBox*>(controle))) {
        controle->installEventFilter(this);
    }
}

void TFormBase::defineObrigatorio(QWidget* controle, const QString& aviso) {
    obrigatorios_.append({controle, aviso});
}

// ---- show and modes ----

void TFormBase::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // FormShow runs on the first show only, so hiding and showing again does not reread the data.
    // An exception there becomes a message.
    if (!mostrada_) {
        mostrada_ = true;
        try {
            FormShow();
        } catch (const std::exception& erro) {
            apresentador_.mostra(
                mensagemErro(QString::fromUtf8(erro.what()), QStringLiteral("TCE-TO")));
        }
    }
}

void TFormBase::FormShow() {
    mostrada_ = true;
    setWindowTitle(QStringLiteral("TCE-TO (Vrs. ") + VersaoExe() + u')');
    // Browse mode comes first; aoMostrar runs last so a subclass sees the data already open and
    // shown.
    voltaConsulta();
    abreDados();
    if (modelo_) {
        modelo_->atualiza();
    }
    mostraRegistro();
    aoMostrar();
}

void TFormBase::abreDados() {
    if (dados_) {
        // Closing first makes the open read the database again.
        dados_->fecha();
        dados_->abre();
    }
}

void TFormBase::entraEdicao() {
    ModoEdicao(this);
    emEdicao_ = true;
}

void TFormBase::voltaConsulta() {
    ModoConsulta(this);
    // Restores the plain titles, row selection and a grid that cannot be edited.
    emEdicao_ = false;
    if (modelo_) {
        modelo_->defineEdicao(false);
        for (const ColunaMapeamento& c : mapeamento_) {
            modelo_->defineTitulo(c.campo, c.tituloNormal);
        }
    }
    if (DBGrid1) {
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    mostraRegistro();
}

void TFormBase::mostraRegistro() {
    for (const Vinculo& v : vinculos_) {
        // A control is cleared when there is no data set, when its field is missing, or when the
        // set is empty in browse; while inserting or editing it shows the field even on an empty
        // set.
        const bool temRegistro = dados_ && dados_->fieldIndex(v.campo) >= 0 &&
                                 (dados_->state() != MemTable::State::Browse || !dados_->isEmpty());
        mostraValor(v.controle, temRegistro ? dados_->value(v.campo) : Value());
    }
}

void TFormBase::gravaCampos() {
    // Every bound control overwrites its field, an empty one with null.
    for (const Vinculo& v : vinculos_) {
        dados_->setValue(v.campo, valorDoControle(v.controle));
    }
}

void TFormBase::poeValor(const QString& campo, const QString& valor) {
    // Puts the set in edit mode if needed. Each control bound to the field, matched without regard
    // to case, shows the new value, and the grid redraws the row.
    if (dados_->state() == MemTable::State::Browse) {
        dados_->edit();
    }
    const Value v = valor.isEmpty() ? Value() : Value(valor);
    dados_->setValue(campo, v);
    for (const Vinculo& vinculo : vinculos_) {
        if (vinculo.campo.compare(campo, Qt::CaseInsensitive) == 0) {
            mostraValor(vinculo.controle, v);
        }
    }
    modelo_->atualizaLinhaAtual();
}

QToolButton* TFormBase::criaBotaoConsulta(QWidget* pai, const QString& nome, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(23, 22);
    return b;
}

QWidget* TFormBase::campoAlterar() {
    // BtnAlterarClick focuses it; with no bound control there is nothing to focus.
    return vinculos_.isEmpty() ? nullptr : vinculos_.first().controle;
}

// ---- the flows ----

void TFormBase::BtnAlterarClick() {
    if (!dados_) {
        return;
    }
    // A mapping register is edited in the grid, one cell at a time, with any key starting an edit.
    if (familia_ == FamiliaRegistro::Mapeamento) {
        for (const ColunaMapeamento& c : mapeamento_) {
            modelo_->defineTitulo(c.campo, c.tituloEdicao);
        }
        DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
        DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
        entraEdicao();
        // The grid is where a mapping register is edited.
        DBGrid1->setEnabled(true);
        if (corGradeEdicao_) {
            QPalette p = DBGrid1->palette();
            p.setColor(QPalette::Base, QApplication::palette().color(QPalette::Base));
            DBGrid1->setPalette(p);
        }
        modelo_->defineEdicao(true);
        // An empty set is not put in edit mode; the grid just opens for editing.
        if (!dados_->isEmpty()) {
            dados_->edit();
        }
        modelo_->atualiza();
        if (modelo_->columnCount() > 0 && !mapeamento_.isEmpty()) {
            const int coluna = modelo_->colunaDoCampo(mapeamento_.first().campo);
            // The cursor lands on the first mapped column of the current row.
            if (coluna >= 0 && !dados_->isEmpty()) {
                DBGrid1->setCurrentIndex(modelo_->index(dados_->recNo(), coluna));
            }
        }
        DBGrid1->setFocus();
        return;
    }
    // The table family edits one record through its bound controls, after both checks agree.
    if (!haRegistro(QStringLiteral("Não há registros para Alterar!!!")) || !permiteAlterar()) {
        return;
    }
    entraEdicao();
    dados_->edit();
    mostraRegistro();
    if (QWidget* campo = campoAlterar()) {
        campo->setFocus();
    }
}

void TFormBase::BtnIncluirClick() {
    if (!dados_) {
        return;
    }
    entraEdicao();
    // The new row takes its defaults before the grid is refreshed and the first bound control gets
    // the focus.
    dados_->append();
    valoresPadrao();
    modelo_->atualiza();
    if (!vinculos_.isEmpty()) {
        vinculos_.first().controle->setFocus();
    }
}

bool TFormBase::haRegistro(const QString& aviso) {
    if (!dados_->isEmpty()) {
        return true;
    }
    apresentador_.mostra({aviso, QStringLiteral("Erro"), IconeMensagem::Aviso});
    return false;
}

bool TFormBase::postaAtual() {
    // Nothing is pending in browse, so there is nothing to post.
    if (dados_->state() == MemTable::State::Browse) {
        return true;
    }
    try {
        if (familia_ == FamiliaRegistro::Tabela) {
            // Only the table family copies its controls; the grid has already set the mapping
            // fields.
            gravaCampos();
        }
        dados_->post();
    } catch (const MemTableError& erro) {
        mostraErroBanco(erro.message());
        return false;
    }
    return true;
}

bool TFormBase::gravaEmTransacao(const std::function<int()>& aplica) {
    SlotTransacao& slot = dm_.Transacao;
    try {
        // Reuses a transaction left active, as one kept after a failed Confirmar.
        slot.iniciaSeInativa();
        const int falhas = aplica();
        // Failed rows roll back without a message here; the callers report them through
        // erroDeGravacao.
        if (falhas != 0) {
            slot.rollback();
            return false;
        }
        slot.commit();
    } catch (const std::exception& erro) {
        slot.rollback();
        mostraErroBanco(QString::fromUtf8(erro.what()));
        return false;
    }
    return true;
}

void TFormBase::BtnOkClick() {
    if (!dados_) {
        return;
    }
    // Confirmar by its shortcut leaves the focus in a cell being edited: the cell is taken as a
    // click on the button takes it.
    if (DBGrid1) {
        confirmaEdicaoCelula(DBGrid1);
    }
    // Everything that can refuse the save without the database comes before the transaction.
    if (familia_ == FamiliaRegistro::Tabela) {
        for (const Vinculo& v : vinculos_) {
            auto* data = qobject_cast<CampoData*>(v.controle);
            if (data && !data->vazio() && !data->data().isValid()) {
                apresentador_.mostra({QStringLiteral("Data inválida!!!"), QStringLiteral("Atenção"),
                                      IconeMensagem::Aviso});
                data->setFocus();
                return;
            }
        }
        for (const Obrigatorio& o : obrigatorios_) {
            if (textoDoControle(o.controle).trimmed().isEmpty()) {
                apresentador_.mostra({o.aviso, QStringLiteral("Atenção"), IconeMensagem::Aviso});
                o.controle->setFocus();
                return;
            }
        }
    }
    // antesDeGravar can still refuse before anything is posted.
    if (!antesDeGravar() || !postaAtual()) {
        return;
    }
    const bool gravou = gravaEmTransacao(
        [this] { return dados_->changeCount() > 0 ? dados_->aplicaAlteracoes() : 0; });
    if (!gravou) {
        // The record goes back to edit, so the controls' values are posted again by the next
        // Confirmar.
        if (familia_ == FamiliaRegistro::Tabela && !dados_->isEmpty()) {
            // The fields stay open: the record takes them again on the next Confirmar.
            dados_->edit();
        }
        modelo_->atualiza();
        // The values read are no longer the database's: Cancelar reads them again.
        releAoCancelar_ = releAoCancelar_ || dados_->recusouRegistroAlterado();
        apresentador_.mostra(erroDeGravacao(
            familia_ == FamiliaRegistro::Mapeamento
                ? QStringLiteral("Erro ao Gravar")
                : QStringLiteral("Erro ao Gravar o Registro!!!"),
            *dados_,
            QStringLiteral("As alterações continuam na tela; clique em \"Cancelar\" para "
                           "descartá-las e ver os valores atuais.")));
        return;
    }
    // A save that went through leaves nothing stale to reread.
    releAoCancelar_ = false;
    voltaConsulta();
    modelo_->atualiza();
    // Runs in browse mode, after the grid is refreshed.
    aposGravar();
}

void TFormBase::descartaAlteracoes() {
    // The cursor stays where the user was, as far as the row is still there.
    const int linha = dados_->recNo();
    dados_->cancel();
    dados_->cancelUpdates();
    if (linha >= 0 && !dados_->isEmpty()) {
        dados_->moveTo(std::min(linha, dados_->rowCount() - 1));
    }
}

void TFormBase::BtnCancelClick() {
    if (dados_) {
        descartaAlteracoes();
    }
    // Rolls back a transaction left active, as one kept after a failed Confirmar.
    if (dm_.Transacao.ativa()) {
        dm_.Transacao.rollback();
    }
    // Set when a save met a row another user had changed: the data is read again, and the cursor
    // stays on the same row number if it still exists.
    if (dados_ && releAoCancelar_) {
        releAoCancelar_ = false;
        const int linha = dados_->recNo();
        abreDados();
        if (linha >= 0 && !dados_->isEmpty()) {
            dados_->moveTo(std::min(linha, dados_->rowCount() - 1));
        }
    }
    voltaConsulta();
    if (modelo_) {
        modelo_->atualiza();
    }
    // Runs after browse mode is back.
    aposCancelar();
}

void TFormBase::BtnExcluirClick() {
    if (!dados_) {
        return;
    }
    if (!haRegistro(QStringLiteral("Não há registros para Excluir!!!")) || !permiteExcluir()) {
        return;
    }
    Mensagem pergunta{QStringLiteral("Deseja realmente excluir o Registro?"),
                      QStringLiteral("Aviso"), IconeMensagem::Pergunta};
    // Asked with Sim as the default button, owned by this window.
    pergunta.botoes = BotoesMensagem::SimNaoPadraoSim;
    pergunta.dono = DonoMensagem::Janela;
    pergunta.janela = this;
    if (apresentador_.mostra(pergunta) != RespostaMensagem::Sim) {
        return;
    }
    const int linha = dados_->recNo();
    // The delete is applied in its own transaction at once.
    dados_->deleteRecord();
    const bool excluiu = gravaEmTransacao(
        [this] { return dados_->changeCount() > 0 ? dados_->aplicaAlteracoes() : 0; });
    if (!excluiu) {
        // The row is still in the database: the grid shows it again, where it was.
        dados_->cancelUpdates();
        // cancelUpdates brings the row back, and the cursor returns to its old position.
        dados_->moveTo(linha);
        modelo_->atualiza();
        apresentador_.mostra(
            erroDeGravacao(QStringLiteral("Erro ao Excluir o Registro!!!"), *dados_));
        return;
    }
    voltaConsulta();
    modelo_->atualiza();
}

void TFormBase::abreSeletor(const SeletorTecla& s) {
    // An empty set has no row to give a value to, so the picker does not open.
    if (dados_->isEmpty()) {
        return;
    }
    const std::optional<QString> escolha = s.seletor();
    if (!escolha) {
        return;
    }
    try {
        dados_->edit();
        // An empty choice stores null, clearing the field.
        dados_->setValue(s.campo, escolha->isEmpty() ? Value() : Value(*escolha));
    } catch (const MemTableError& erro) {
        mostraErroBanco(erro.message());
    }
    // Redrawn even when the value was refused, so the cell shows what the row holds.
    modelo_->atualizaLinhaAtual();
}

void TFormBase::mostraErroBanco(const QString& texto) {
    // trataErro_ chooses between TrataErro and a plain error message.
    if (trataErro_) {
        TrataErro(texto, apresentador_);
    } else {
        apresentador_.mostra(mensagemErro(texto, QStringLiteral("TCE-TO")));
    }
}

// ---- keys and closing ----

void TFormBase::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Escape:
            // Esc cancels in edit mode and leaves in browse. It is always accepted, so QDialog
            // never rejects on its own and skips done's discard.
            if (emEdicao_ && BtnCancel->isEnabled()) {
                BtnCancel->click();
            } else if (!emEdicao_ && BtnSair->isEnabled()) {
                BtnSair->click();
            }
            evento->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter is swallowed so no button is pressed as the dialog's default.
            evento->accept();
            return;
        default:
            QDialog::keyPressEvent(evento);
    }
}

bool TFormBase::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses are handled; the grid and controls bound with navega are the objects
    // filtered.
    if (evento->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(objeto, evento);
    }
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (objeto == DBGrid1) {
        // The pickers answer only in edit mode, when Alterar is locked.
        if (emEdicao_ && !BtnAlterar->isEnabled()) {
            for (const SeletorTecla& s : seletores_) {
                if (s.tecla == tecla) {
                    try {
                        abreSeletor(s);
                    } catch (const std::exception& erro) {
                        apresentador_.mostra(
                            mensagemErro(QString::fromUtf8(erro.what()), QStringLiteral("TCE-TO")));
                    }
                    // The key is consumed even when the picker was cancelled or refused.
                    return true;
                }
            }
        }
        return QDialog::eventFilter(objeto, evento);
    }
    auto* controle = qobject_cast<QWidget*>(objeto);
    // Return, Enter and Down move to the next control, and Up to the previous one, in the dialog's
    // focus order.
    if (controle && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down)) {
        focusNextChild();
        return true;
    }
    if (controle && tecla == Qt::Key_Up) {
        focusPreviousChild();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFormBase::done(int resultado) {
    // Leaving in edit mode (the close box) discards what was not confirmed.
    if (emEdicao_) {
        if (dados_) {
            descartaAlteracoes();
        }
        if (dm_.Transacao.ativa()) {
            dm_.Transacao.rollback();
        }
        emEdicao_ = false;
    }
    QDialog::done(resultado);
}

}  // namespace tceto
