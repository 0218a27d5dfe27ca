/*
 * Implements the chart-of-accounts lookup window and the painter of its grid. The constructor
 * binds the in-memory table Query1 to the grid and builds the search panel and the bottom band.
 * Showing the window runs FormActivate, whose carrega sets the SQL text through defineQuery1,
 * computes the balances into saldos_ when tag_ is not 0, reads the rows through abreQuery1 and
 * refills the system list. abreQuery1 appends to each row its balance from saldos_, so the
 * balances last computed stay in force until CALCULA_SALDOS runs again. The search handlers build
 * lists of Condicao whose values are bound in order, and database steps run inside executa, which
 * empties the list and reports any std::exception.
 */
#include "ui/lookups/LocalizaPCASP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Funcoes.h"
#include "db/ConsultaSql.h"
#include "db/TDM.h"
#include "generator/Verificacoes.h"
#include "ui/ModeloTabela.h"
#include "ui/lookups/LocalizaEmpresa.h"

namespace tceto {

namespace {

// The columns in the order of camposQuery1 without SALDO; abreQuery1 copies cursor columns by
// position, so the two lists must stay aligned.
const QString kColunas =
    QStringLiteral("BALCO, TIPO, TITCO, D_C, GRUPO, ESPECIFIC, USUARIO, IDENTIFICADOR_SUP_FINAN");
const QString kBalco = QStringLiteral("BALCO");
const QString kSaldo = QStringLiteral("SALDO");
const QString kUsuario = QStringLiteral("USUARIO");
const QString kTipo = QStringLiteral("TIPO");

// SALDO is not selected from CONPLA_TCE but filled from saldos_; it must stay last, since
// abreQuery1 reads size() - 1 columns from the cursor.
std::vector<FieldDef> camposQuery1() {
    FieldDef balco = FieldDef::text(kBalco, 18);
    balco.required = true;
    return {balco,
            FieldDef::text(kTipo, 1),
            FieldDef::text(QStringLiteral("TITCO"), 90),
            FieldDef::text(QStringLiteral("D_C"), 1),
            FieldDef::text(QStringLiteral("GRUPO"), 1),
            FieldDef::text(QStringLiteral("ESPECIFIC"), 50),
            FieldDef::text(kUsuario, 1),
            FieldDef::text(QStringLiteral("IDENTIFICADOR_SUP_FINAN"), 1),
            FieldDef::decimal(kSaldo, 14, 2)};
}

// The entity as the journal holds it; the field takes at most nine digits.
std::optional<Value> entidadeDe(const QString& texto) {
    bool ok = false;
    // toInt fails on empty text or on a number beyond qint32, giving nullopt: " 123 " gives 123
    // and "" gives nullopt. Nine digits (at most 999999999) always fit.
    const qint32 numero = texto.trimmed().toInt(&ok);
    return ok ? std::optional<Value>(Value(numero)) : std::nullopt;
}

// Focus lost to Tab or a click counts as leaving, so editempresaExit runs then but not when the
// entity lookup or a message box takes the activation.
bool saiDoCampo(const QFocusEvent* foco) {
    // The window losing the focus to another (a message box, a lookup) leaves no field.
    return foco->reason() != Qt::ActiveWindowFocusReason && foco->reason() != Qt::PopupFocusReason;
}

}  // namespace

// Query1 is built from camposQuery1 here, before defineTabela binds it to the grid.
TFrmLocalizaPCASP::TFrmLocalizaPCASP(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : JanelaLocaliza(apresentador, dono, QStringLiteral("gridpesquisa")),
      Query1(camposQuery1()),
      dm_(dm) {
    setObjectName(QStringLiteral("FrmLocalizaPCASP"));
    setWindowTitle(QStringLiteral("Pesquisar Conta do Plano"));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
    setPalette(paleta);
    setAutoFillBackground(true);

    // The grid's column order differs from Query1's (Identificador comes before Grupo), and
    // USUARIO is not shown, though chusuarioClick filters on it.
    defineTabela(Query1,
                 {{kBalco, QStringLiteral("Conta Contábil"), 17},
                  {kTipo, QStringLiteral("Tipo"), 3},
                  {QStringLiteral("TITCO"), QStringLiteral("Descrição"), 50},
                  {QStringLiteral("D_C"), QStringLiteral("D/C"), 3},
                  {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), QStringLiteral("Identificador"), 3},
                  {QStringLiteral("GRUPO"), QStringLiteral("Grupo"), 3},
                  {QStringLiteral("ESPECIFIC"), QStringLiteral("Especific."), 20},
                  {kSaldo, QStringLiteral("Saldo"), 14}});
    defineTituloBanda(QStringLiteral("   LOCALIZA PLANO DE CONTAS"));
    grade()->setFont(QFont(QStringLiteral("Arial"), 8));
    ajustaColunasAoConteudo(grade(), {QStringLiteral("TITCO")});
    // The painter reads Query1 by the grid's row number, so the grid's rows must stay in Query1's
    // order.
    grade()->setItemDelegate(new PintorPCASP(Query1, grade()));
    grade()->installEventFilter(this);
    // Each move to another record runs one query in mostraFuncao for the function text.
    connect(&modelo(), &ModeloTabela::registroAtualMudou, this, &TFrmLocalizaPCASP::mostraFuncao);

    montaPainel();
    resize(980, 620);
}

TFrmLocalizaPCASP::~TFrmLocalizaPCASP() = default;

void TFrmLocalizaPCASP::montaPainel() {
    RzPanel2 = new QLabel(QStringLiteral("LOCALIZAR POR"), this);
    RzPanel2->setObjectName(QStringLiteral("RzPanel2"));
    RzPanel2->setFixedHeight(18);
    RzPanel2->setStyleSheet(QStringLiteral(
        "QLabel { font-weight: bold; padding-left: 6px; border-bottom: 1px solid #A7A653; }"));

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("pnPesquisa"));
    editcodigo = new QLineEdit(painel);
    editcodigo->setObjectName(QStringLiteral("editcodigo"));
    // Seventeen digits shown in the chart's groups; the search reads the digits alone.
    editcodigo->setInputMask(QStringLiteral("0.0.0.0.0.00.00.00.00.00.00;_"));
    auto* ou = new QLabel(QStringLiteral("OU"), painel);
    ou->setObjectName(QStringLiteral("Label2"));
    Editnome = new QLineEdit(painel);
    Editnome->setObjectName(QStringLiteral("Editnome"));
    cbsistema = new QComboBox(painel);
    cbsistema->setObjectName(QStringLiteral("cbsistema"));
    // The typed text is the filter itself and is never added to the list.
    cbsistema->setEditable(true);
    cbsistema->setInsertPolicy(QComboBox::NoInsert);
    editempresa = new QLineEdit(painel);
    editempresa->setObjectName(QStringLiteral("editempresa"));
    // Only up to nine digits, empty included, can be typed, so entidadeDe sees digits or nothing.
    editempresa->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,9}")), editempresa));
    speedbutton2 = new QToolButton(painel);
    speedbutton2->setObjectName(QStringLiteral("speedbutton2"));
    speedbutton2->setText(QStringLiteral("..."));
    speedbutton2->setToolTip(QStringLiteral("Consulta tabela de Entidades"));
    speedbutton2->setCursor(Qt::PointingHandCursor);
    dbcorrente = new QComboBox(painel);
    dbcorrente->setObjectName(QStringLiteral("dbcorrente"));
    dbcorrente->setMaxVisibleItems(15);
    dbcorrente->setMinimumContentsLength(24);
    btnProcura = new QPushButton(QStringLiteral("&Procurar"), painel);
    btnProcura->setObjectName(QStringLiteral("btnProcura"));
    // Enter in the fields is handled by eventFilter rather than by pressing this button.
    btnProcura->setAutoDefault(false);
    btnProcura->setCursor(Qt::PointingHandCursor);
    chusuario = new QCheckBox(QStringLiteral("Filtrar contas inseridas pelo usuário"), painel);
    chusuario->setObjectName(QStringLiteral("chusuario"));

    auto* grade = new QGridLayout(painel);
    grade->setContentsMargins(8, 4, 8, 4);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(2);
    const auto rotulo = [painel](const QString& texto) { return new QLabel(texto, painel); };
    grade->addWidget(rotulo(QStringLiteral("Código")), 0, 0);
    grade->addWidget(rotulo(QStringLiteral("Descrição")), 0, 2);
    grade->addWidget(rotulo(QStringLiteral("Sistema")), 0, 3);
    grade->addWidget(rotulo(QStringLiteral("Entidade")), 0, 4, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Detalhamento (Conta  Corrente)")), 0, 6);
    grade->addWidget(editcodigo, 1, 0);
    grade->addWidget(ou, 1, 1);
    grade->addWidget(Editnome, 1, 2);
    grade->addWidget(cbsistema, 1, 3);
    grade->addWidget(editempresa, 1, 4);
    grade->addWidget(speedbutton2, 1, 5);
    grade->addWidget(dbcorrente, 1, 6);
    grade->addWidget(btnProcura, 2, 0);
    grade->addWidget(chusuario, 2, 6, Qt::AlignRight);
    grade->setColumnStretch(2, 1);
    editcodigo->setMinimumWidth(
        QFontMetrics(editcodigo->font())
            .horizontalAdvance(QStringLiteral("0.0.0.0.0.00.00.00.00.00.00")) +
        16);
    editempresa->setMaximumWidth(70);
    cbsistema->setMaximumWidth(60);

    // Relies on the base window's vertical layout: the header and the panel go right after its
    // first item.
    auto* tudo = static_cast<QVBoxLayout*>(layout());
    tudo->insertWidget(1, RzPanel2);
    tudo->insertWidget(2, painel);

    // The function text of the current account, on the left of the bottom band.
    DBMemo1 = new QPlainTextEdit;
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setTabChangesFocus(true);
    DBMemo1->setMinimumWidth(560);
    poeNaBanda(DBMemo1);
    PnConf()->setFixedHeight(64);

    // The tab order differs from the layout's visual order: the check box comes right after the
    // description.
    QWidget::setTabOrder(editcodigo, Editnome);
    QWidget::setTabOrder(Editnome, chusuario);
    QWidget::setTabOrder(chusuario, cbsistema);
    QWidget::setTabOrder(cbsistema, dbcorrente);
    QWidget::setTabOrder(dbcorrente, editempresa);
    QWidget::setTabOrder(editempresa, btnProcura);
    QWidget::setTabOrder(btnProcura, this->grade());

    // The filter reacts to focus-in on dbcorrente, focus-out on editempresa, and Up, Down and
    // Enter in the three line edits.
    for (QWidget* campo : {static_cast<QWidget*>(editcodigo), static_cast<QWidget*>(Editnome),
                           static_cast<QWidget*>(editempresa), static_cast<QWidget*>(dbcorrente)}) {
        campo->installEventFilter(this);
    }
    connect(btnProcura, &QPushButton::clicked, this, &TFrmLocalizaPCASP::btnprocuraClick);
    connect(chusuario, &QCheckBox::clicked, this, &TFrmLocalizaPCASP::chusuarioClick);
    connect(speedbutton2, &QToolButton::clicked, this, &TFrmLocalizaPCASP::SpeedButton2Click);
    // editTextChanged fires on each keystroke and on clear(), so each one runs a full search,
    // except while preencheSistemas refills the list.
    connect(cbsistema, &QComboBox::editTextChanged, this, [this] {
        if (!preenchendoSistemas_) {
            cbsistemaChange();
        }
    });
}

// The prefix is matched in memory against Query1's BALCO: "7211" keeps every account beginning
// with 7211. Tag 2 makes carrega compute balances.
void TFrmLocalizaPCASP::restringeContas(const QString& prefixo) {
    Query1.setFilter(
        [prefixo](const RowView& linha) { return linha.asText(kBalco).startsWith(prefixo); });
    Query1.setFiltered(true);
    defineTag(2);
}

QString TFrmLocalizaPCASP::contaEscolhida() const {
    return campo(kBalco);
}

void TFrmLocalizaPCASP::defineFiltroGeral(const QString& condicao, std::vector<Value> valores) {
    // A blank condition drops the filter, so no empty term reaches the WHERE clause.
    if (condicao.trimmed().isEmpty()) {
        filtroGeral_.reset();
    } else {
        filtroGeral_ = Condicao{condicao, std::move(valores)};
    }
}

void TFrmLocalizaPCASP::executa(const std::function<void()>& passo) {
    // Only std::exception is caught; anything else passes on to the caller.
    try {
        passo();
    } catch (const std::exception& erro) {
        // The list the failed query was to replace is gone.
        Query1.emptyTable();
        // The grid is told so that it shows the now empty table.
        tabelaMudou();
        apresentador().mostra(mensagemErroLeitura(erro));
    }
}

void TFrmLocalizaPCASP::showEvent(QShowEvent* evento) {
    // The list is read here, and a failure leaves the window open with an empty list.
    QDialog::showEvent(evento);
    // Show events that the window system sends on its own, such as a restore after minimizing, do
    // not query again; only the program's own show does.
    if (!evento->spontaneous()) {
        FormActivate();
        grade()->setFocus();
    }
}

void TFrmLocalizaPCASP::FormActivate() {
    executa([this] { carrega(); });
}

void TFrmLocalizaPCASP::carrega() {
    // With tag_ not 0, CALCULA_SALDOS reads the balances and then calls abreQuery1. With tag_ 0
    // the list is read with the balances already in saldos_, and the general condition is dropped
    // so that later searches no longer add it.
    if (tag_ != 0) {
        defineQuery1(filtroGeral_ ? std::vector<Condicao>{*filtroGeral_} : std::vector<Condicao>{});
        CALCULA_SALDOS(editempresa->text());
    } else {
        defineQuery1({});
        abreQuery1();
        filtroGeral_.reset();
    }
    // Runs after the list, so a failure reading the list skips it.
    preencheSistemas();
}

void TFrmLocalizaPCASP::preencheSistemas() {
    // QrAux belongs to the data module and is closed on both paths so that other users find it
    // closed.
    ConsultaSql& q = dm_.QrAux;
    q.defineSql(QStringLiteral("select distinct grupo from CONPLA_tce where grupo is not null"));
    // Set before clear(), because clear() and clearEditText() emit editTextChanged.
    preenchendoSistemas_ = true;
    cbsistema->clear();
    cbsistema->clearEditText();
    try {
        for (q.abre(); !q.eof(); q.proximo()) {
            cbsistema->addItem(q.texto(QStringLiteral("GRUPO")));
        }
    } catch (...) {
        // Reset before rethrowing, so that later typing in the combo still searches.
        preenchendoSistemas_ = false;
        q.fecha();
        throw;
    }
    q.fecha();
    // No system is chosen, so the combo starts with no filter; the flag is reset only after this,
    // so these calls start no search.
    cbsistema->setCurrentIndex(-1);
    cbsistema->clearEditText();
    preenchendoSistemas_ = false;
}

// Only builds the text; nothing is run. Example: a system condition with ["A"] and a code
// condition with ["111"] give "SELECT ... FROM CONPLA_TCE WHERE (GRUPO ...) AND BALCO STARTING
// WITH ? ORDER BY BALCO", with values ["A", "111"].
void TFrmLocalizaPCASP::defineQuery1(const std::vector<Condicao>& condicoes) {
    QStringList textos;
    valoresQuery1_.clear();
    for (const Condicao& c : condicoes) {
        textos << c.sql;
        valoresQuery1_.insert(valoresQuery1_.end(), c.valores.begin(), c.valores.end());
    }
    sqlQuery1_ =
        QStringLiteral("SELECT ") + kColunas + QStringLiteral(" FROM CONPLA_TCE") +
        (textos.isEmpty() ? QString()
                          : QStringLiteral(" WHERE ") + textos.join(QStringLiteral(" AND "))) +
        QStringLiteral(" ORDER BY BALCO");
}

void TFrmLocalizaPCASP::abreQuery1() {
    // Emptied first, so a query that throws leaves the list empty. With no SQL text set yet, the
    // list stays empty.
    Query1.emptyTable();
    if (sqlQuery1_.isEmpty()) {
        tabelaMudou();
        return;
    }
    ConsultaSql q([this]() -> Conexao& { return dm_.conexaoAberta(); });
    q.defineSql(sqlQuery1_);
    q.defineParametros(valoresQuery1_);
    // Nine fields minus SALDO: eight cursor columns are copied by position.
    const int colunas = static_cast<int>(camposQuery1().size()) - 1;
    for (q.abre(); !q.eof(); q.proximo()) {
        std::vector<Value> valores;
        valores.reserve(static_cast<size_t>(colunas) + 1);
        for (int i = 0; i < colunas; ++i) {
            valores.push_back(q.cursor().valor(i));
        }
        // Looked up by BALCO, the first column; an account without journal entries gets a null
        // value, which the painter leaves unformatted.
        const auto saldo = saldos_.constFind(valores.front().toText());
        valores.push_back(saldo == saldos_.cend() ? Value() : Value(saldo.value()));
        Query1.loadRow(std::move(valores));
    }
    // The current row goes to the first account before the grid is told.
    Query1.first();
    tabelaMudou();
}

// Empty text means the whole journal. Entity "12" with a date gives " WHERE UG = ? AND DATAE <= ?"
// bound to [12, date]; each balance is the debits minus the credits, with missing sums taken as 0,
// grouped by BALCO.
void TFrmLocalizaPCASP::CALCULA_SALDOS(const QString& entidade) {
    QString condicao;
    std::vector<Value> valores;
    if (!entidade.trimmed().isEmpty()) {
        const std::optional<Value> numero = entidadeDe(entidade);
        // Digits only reach here; a number that cannot be an entity has no entries.
        valores.push_back(numero.value_or(Value(-1)));
        condicao = QStringLiteral(" WHERE UG = ?");
        if (dataSaldo_ && dataSaldo_->isValid()) {
            condicao += QStringLiteral(" AND DATAE <= ?");
            valores.emplace_back(*dataSaldo_);
        }
    }
    ConsultaSql q([this]() -> Conexao& { return dm_.conexaoAberta(); });
    q.defineSql(QStringLiteral("SELECT BALCO, CAST(COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDI), "
                               "0) AS NUMERIC(14,2)) SALDO FROM CONDIA_TCE") +
                condicao + QStringLiteral(" GROUP BY 1"));
    q.defineParametros(std::move(valores));
    // Cleared before the query opens, so a refused query leaves no balances at all.
    saldos_.clear();
    for (q.abre(); !q.eof(); q.proximo()) {
        // A null sum is stored as a default Decimal.
        saldos_.insert(q.texto(kBalco), q.decimal(kSaldo).value_or(Decimal()));
    }
    // The list is read again so the new balances reach Query1.
    abreQuery1();
}

// All terms are joined with AND, and every typed value is bound, never written into the text. The
// balances are not recomputed; saldos_ keeps its last contents.
void TFrmLocalizaPCASP::btnprocuraClick() {
    std::vector<Condicao> condicoes;
    if (const QString sistema = cbsistema->currentText().trimmed(); !sistema.isEmpty()) {
        // Accounts without a system stay in the list.
        condicoes.push_back(
            {QStringLiteral("(GRUPO IS NULL OR GRUPO = '' OR GRUPO = ?)"), {Value(sistema)}});
    }
    if (const QString nome = Editnome->text().trimmed(); !nome.isEmpty()) {
        // MontaFiltroLike's condition is used as given, its values bound in the order it returns
        // them.
        const FiltroLike like = MontaFiltroLike(u"TITCO", nome);
        Condicao c{like.condicao, {}};
        for (const QString& v : like.valores) {
            c.valores.emplace_back(v);
        }
        condicoes.push_back(std::move(c));
    }
    if (const QString codigo = SoNumeros(editcodigo->text()); !codigo.isEmpty()) {
        // STARTING WITH makes the code a prefix: "111" matches every BALCO beginning with 111.
        condicoes.push_back({QStringLiteral("BALCO STARTING WITH ?"), {Value(codigo)}});
    }
    // The text is not trimmed; the empty first entry from dbcorrenteEnter adds no term.
    if (const QString detalhe = dbcorrente->currentText(); !detalhe.isEmpty()) {
        condicoes.push_back({QStringLiteral("ESPECIFIC = ?"), {Value(detalhe)}});
    }
    if (filtroGeral_) {
        condicoes.push_back(*filtroGeral_);
    }
    // Cleared after being read, so the next search has no code term unless the code is typed
    // again.
    editcodigo->clear();
    defineQuery1(condicoes);
    executa([this] { abreQuery1(); });
}

void TFrmLocalizaPCASP::cbsistemaChange() {
    btnprocuraClick();
}

void TFrmLocalizaPCASP::chusuarioClick() {
    // Either way the caller's filter is replaced.
    if (chusuario->isChecked()) {
        // Replaces any filter, restringeContas's prefix included; only memory is filtered and no
        // query runs.
        Query1.setFilter([](const RowView& linha) { return !linha.isNull(kUsuario); });
        Query1.setFiltered(true);
    } else {
        Query1.clearFilter();
    }
    Query1.first();
    tabelaMudou();
}

// A number with no TABEMPRESA row, or non-numeric text that is not empty, opens the entity lookup
// first. The balances are then computed for whatever the field holds, and an empty field means the
// whole journal.
void TFrmLocalizaPCASP::editempresaExit() {
    executa([this] {
        if (const std::optional<Value> entidade = entidadeDe(editempresa->text())) {
            // The data module's shared query is closed right after the check for a row.
            ConsultaSql& q = dm_.QrAtualiza;
            q.defineSql(QStringLiteral("select nome from TABEMPRESA where empresa = ?"));
            q.defineParametros({*entidade});
            q.abre();
            const bool existe = !q.eof();
            q.fecha();
            if (!existe) {
                SpeedButton2Click();
            }
        } else if (!editempresa->text().isEmpty()) {
            SpeedButton2Click();
        }
        CALCULA_SALDOS(editempresa->text());
    });
}

void TFrmLocalizaPCASP::SpeedButton2Click() {
    {
        TFrmPesquisaEmpresa pesquisa(dm_, apresentador(), this);
        if (pesquisa.exec() == QDialog::Accepted) {
            editempresa->setText(pesquisa.campo(QStringLiteral("EMPRESA")));
            if (editempresa->isEnabled()) {
                editempresa->setFocus();
            }
        }
    }
    // Back from the lookup the window is active again.
    FormActivate();
}

// Read once per window: detalhesLidos_ is set only after success, so a failed read is tried again
// on the next focus.
void TFrmLocalizaPCASP::dbcorrenteEnter() {
    if (detalhesLidos_) {
        return;
    }
    executa([this] {
        ConsultaSql q([this]() -> Conexao& { return dm_.conexaoAberta(); });
        q.defineSql(
            QStringLiteral("SELECT DISTINCT PLANO_TCE.ESPECIFIC FROM GRUPO INNER JOIN "
                           "PLANO_TCE ON PLANO_TCE.CONTA = GRUPO.CONTA"));
        QStringList detalhes;
        for (q.abre(); !q.eof(); q.proximo()) {
            detalhes << q.texto(QStringLiteral("ESPECIFIC"));
        }
        const QString atual = dbcorrente->currentText();
        dbcorrente->clear();
        // An empty first entry lets the user search without a detail again.
        dbcorrente->addItem(QString());
        dbcorrente->addItems(detalhes);
        // findText gives -1 when the earlier text is absent, and max turns that into 0, the empty
        // entry.
        dbcorrente->setCurrentIndex(std::max(0, dbcorrente->findText(atual)));
        detalhesLidos_ = true;
    });
}

// Handles its own errors instead of using executa, so a failure to read the function text leaves
// the list as it is.
void TFrmLocalizaPCASP::mostraFuncao() {
    const QString conta = contaEscolhida();
    if (conta.isEmpty()) {
        DBMemo1->clear();
        return;
    }
    try {
        ConsultaSql q([this]() -> Conexao& { return dm_.conexaoAberta(); });
        q.defineSql(QStringLiteral("SELECT FUNCAO FROM CONPLA_TCE WHERE BALCO = ?"));
        q.defineParametros({Value(conta)});
        q.abre();
        DBMemo1->setPlainText(q.eof() ? QString() : q.texto(QStringLiteral("FUNCAO")));
    } catch (const std::exception& erro) {
        DBMemo1->clear();
        apresentador().mostra(mensagemErroLeitura(erro));
    }
}

bool TFrmLocalizaPCASP::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter in the grid confirms through the OK button, and the key is consumed.
    if (objeto == grade() && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            BtnOk()->click();
            return true;
        }
    } else if (objeto == dbcorrente && evento->type() == QEvent::FocusIn) {
        dbcorrenteEnter();
    } else if (objeto == editempresa && evento->type() == QEvent::FocusOut &&
               saiDoCampo(static_cast<QFocusEvent*>(evento))) {
        editempresaExit();
    } else if ((objeto == editcodigo || objeto == Editnome || objeto == editempresa) &&
               evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evento)->key()) {
            case Qt::Key_Down:
                focusNextChild();
                return true;
            case Qt::Key_Up:
                focusPreviousChild();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                btnprocuraClick();
                grade()->setFocus();
                return true;
            default:
                break;
        }
    }
    return JanelaLocaliza::eventFilter(objeto, evento);
}

PintorPCASP::PintorPCASP(const MemTable& contas, QObject* pai)
    : PintorGrade(Cores{Qt::white, Qt::white, QColor(0x00, 0x40, 0x80)}, pai), contas_(contas) {}

bool PintorPCASP::sintetica(const QModelIndex& indice) const {
    // A missing TIPO field or a row past the end of the table counts as not synthetic.
    const int tipo = contas_.fieldIndex(kTipo);
    return tipo >= 0 && indice.row() < contas_.rowCount() &&
           contas_.valueAt(indice.row(), tipo).toText().trimmed() == QLatin1String("S");
}

QColor PintorPCASP::fundo(const QModelIndex& indice, bool selecionada) const {
    if (!selecionada && sintetica(indice)) {
        return QColor(0xD9, 0xEC, 0xEC);
    }
    return PintorGrade::fundo(indice, selecionada);
}

QColor PintorPCASP::corTexto(const QModelIndex& indice, bool selecionada) const {
    if (selecionada) {
        return Qt::white;
    }
    return sintetica(indice) ? QColor(0xFF, 0x00, 0x00) : QColor(Qt::black);
}

// Only the SALDO cell is rewritten: campoDaColuna maps the grid column to the field, since the two
// orders differ. A null balance gives no decimal and keeps the base text.
void PintorPCASP::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const {
    PintorGrade::initStyleOption(opcao, indice);
    const auto* modelo = qobject_cast<const ModeloTabela*>(indice.model());
    const int saldo = contas_.fieldIndex(kSaldo);
    if (modelo == nullptr || saldo < 0 || modelo->campoDaColuna(indice.column()) != saldo ||
        indice.row() >= contas_.rowCount()) {
        return;
    }
    if (const std::optional<Decimal> valor = contas_.valueAt(indice.row(), saldo).toDecimal()) {
        opcao->text = formataMilhares(*valor);
    }
}

}  // namespace tceto
