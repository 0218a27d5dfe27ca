/*
 * Implements the generator window and is also the view the run reports to. When first shown, it
 * fills the entity list from the database and applies the saved folder and entity. The generate
 * button builds a request from the choices and hands it to the `Execucao` member. While that call
 * runs, the overrides below build the file list: rows are added as files start, a bar sits over
 * each row's status while the file is written, and the final state replaces it. Overall progress,
 * messages, reports and a wait box are also shown through these overrides. The folder dialog and
 * the report display are function members that can be replaced.
 */
#include "ui/run/Gerador.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "core/ParametrosGerador.h"
#include "core/Versao.h"
#include "db/TDM.h"
#include "generator/Periodos.h"
#include "ui/AguardeVista.h"
#include "ui/BandaTitulo.h"
#include "ui/ModeloTabela.h"
#include "ui/run/RelInconsistencia.h"
#include "ui/run/RelLog.h"

namespace tceto {

namespace {

// Column indexes of the file list, in the same order as the header labels set in `montaTela`;
// every `setText`, `itemWidget` and width sample below uses them.
enum Coluna { Arquivo, Status, Tipo, Registros, Data, Tamanho };

// Default folder picker: a modal dialog that starts at `atual` and returns the chosen folder, or
// an empty text when the dialog is cancelled or nothing is selected.
QString dialogoPasta(QWidget* dono, const QString& atual) {
    QFileDialog dialogo(dono, QStringLiteral("Selecione onde o Arquivo será Gerado"), atual);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOption(QFileDialog::ShowDirsOnly, true);
    // The platform's own dialog lacks the new-folder and delete buttons on some desktops.
    dialogo.setOption(QFileDialog::DontUseNativeDialog, true);
    // Hidden folders are listed as well; `NoDotAndDotDot` keeps "." and ".." out of the list.
    dialogo.setFilter(QDir::AllDirs | QDir::Hidden | QDir::NoDotAndDotDot);
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("Ok"));
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    // Wide enough for the name, size, type and date of the folders side by side.
    dialogo.resize(780, 480);
    // Qt's own widths for the size, type and date are too narrow for their Portuguese titles and
    // the dates: each takes what its contents need, and the name the rest.
    if (auto* lista = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* titulos = lista->header();
        titulos->setStretchLastSection(false);
        titulos->setSectionResizeMode(0, QHeaderView::Stretch);
        // Column 0 is the name, which stretches; every other column is sized to its contents.
        for (int coluna = 1; coluna < titulos->count(); ++coluna) {
            titulos->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
        }
    }
    // A choice counts only when the dialog was accepted and returned at least one path, which also
    // makes `constFirst` below valid.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return {};
    }
    return dialogo.selectedFiles().constFirst();
}

// The folder as the edit shows it: followed by a separator, so that the period folder is
// appended inside it.
QString comSeparador(const QString& pasta) {
    // For example, on Windows "C:/dados" becomes "C:\dados\", while a folder that already ends in
    // a separator is returned without a second one.
    const QString nativa = QDir::toNativeSeparators(pasta);
    return nativa.endsWith(QDir::separator()) ? nativa : nativa + QDir::separator();
}

}  // namespace

// Rewriting the text inside `textChanged` fires the signal again, but on that second call the text
// is already upper case, so the comparison ends the loop. The cursor is saved because `setText`
// moves it to the end.
void mantemMaiusculas(QLineEdit& edit) {
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit](const QString& texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas != texto) {
            const int cursor = edit.cursorPosition();
            edit.setText(maiusculas);
            edit.setCursorPosition(cursor);
        }
    });
}

namespace {

// Builds the bar that is placed over a row's Status cell while its file is written. It is created
// without a parent because `setItemWidget` takes it over.
QProgressBar* barraArquivo() {
    auto* barra = new QProgressBar;
    barra->setTextVisible(true);
    barra->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid black; color: teal; font-family: Tahoma; "
                       "text-align: center; background: white; }"
                       "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 teal, stop:1 black); }"));
    return barra;
}

}  // namespace

QString textoGeracaoEmAndamento() {
    return QStringLiteral(
        "Geração em andamento: aguarde o seu fim ou clique em \"Cancelar\" para interrompê-la.");
}

// These texts are also samples for the Status column's width in `ajustaColunas`, so changing them
// changes that column's width.
QString textoNaoGerado(bool cancelada) {
    return cancelada ? QStringLiteral("Não Gerado: Geração Cancelada")
                     : QStringLiteral("Arquivo não Gerado");
}

// Draws a 16-pixel filled circle in the state's colour with an outline one and a half times
// darker; the same icon marks a finished row and the legend entry for that state.
QIcon iconeEstado(EstadoArquivo estado) {
    QColor cor;
    switch (estado) {
        case EstadoArquivo::Sucesso:
            cor = QColor(0, 150, 0);
            break;
        case EstadoArquivo::Indicativo:
            cor = QColor(230, 170, 0);
            break;
        case EstadoArquivo::Impeditivo:
            cor = QColor(200, 0, 0);
            break;
        case EstadoArquivo::SemRegistros:
            cor = QColor(140, 140, 140);
            break;
    }
    QPixmap imagem(16, 16);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(cor.darker(150), 1));
    p.setBrush(cor);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(imagem);
}

// The run gets this window as its view. `dialogoPasta` and a preview owned by this window are the
// defaults for the folder picker and the report display, which `defineSeletorPasta` and
// `defineExibicaoRelatorio` can replace.
TFrmGerador::TFrmGerador(TDM& dm, ModuloLayouts& layouts, ApresentadorMensagens& apresentador,
                         const RegistroGeradores& registro, QWidget* pai)
    : QWidget(pai),
      dm_(dm),
      apresentador_(apresentador),
      execucao_(dm, layouts, *this, registro),
      seletorPasta_(dialogoPasta),
      exibeRelatorio_([this](const DefinicaoRelatorio& d, const FonteRelatorio& f) {
          visualizaRelatorio(d, f, this);
      }) {
    // Closing the window also deletes it, so nothing may keep a pointer to it after `close`.
    setAttribute(Qt::WA_DeleteOnClose);
    montaTela();
}

TFrmGerador::~TFrmGerador() = default;

void TFrmGerador::montaTela() {
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(236, 233, 216));
    setPalette(paleta);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(851, 605);

    pnTitulo_ = criaBandaTitulo(this, QStringLiteral("Segoe UI"));

    cbRef_ = new QComboBox(this);
    cbRef_->setObjectName(QStringLiteral("CbRef"));
    cbRef_->addItems(textosReferencia());
    cbRef_->setMaxVisibleItems(9);
    // Starts with no period chosen: `RzBitBtn1Click` then sends an empty reference, and a
    // `SemReferencia` end puts the focus back here.
    cbRef_->setCurrentIndex(-1);
    cbEnt_ = new QComboBox(this);
    cbEnt_->setObjectName(QStringLiteral("CbEnt"));
    // A long entity name must not widen the window past the screen: the list shows it whole.
    cbEnt_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The combo keeps room for at least 24 characters even when the entity names are shorter.
    cbEnt_->setMinimumContentsLength(24);
    edtLocal_ = new QLineEdit(this);
    edtLocal_->setObjectName(QStringLiteral("EdtLocal"));
#ifdef Q_OS_WIN
    // The product's paths are written in capitals.
    mantemMaiusculas(*edtLocal_);
#endif
    sb_ = new QToolButton(this);
    sb_->setObjectName(QStringLiteral("sb"));
    sb_->setText(QStringLiteral("..."));
    sb_->setAutoRaise(true);
    connect(sb_, &QToolButton::clicked, this, &TFrmGerador::sbClick);

    lstArqs_ = new QTreeWidget(this);
    lstArqs_->setObjectName(QStringLiteral("lstArqs"));
    lstArqs_->setRootIsDecorated(false);
    lstArqs_->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Status"),
                               QStringLiteral("Tipo de Arquivo"), QStringLiteral("Registros"),
                               QStringLiteral("Data"), QStringLiteral("Tamanho")});
    // A style sheet on the items drops the style's own selection colours: they are given here,
    // or a selected row's text vanishes into its background.
    lstArqs_->setStyleSheet(QStringLiteral(
        "QTreeWidget::item { border-bottom: 1px solid #d0d0d0; border-right: 1px solid #d0d0d0; "
        "color: black; }"
        "QTreeWidget::item:selected { background: #316AC5; color: white; }"));
    // Widths are fixed once here, before any row exists, from sample texts rather than from the
    // rows.
    ajustaColunas();

    auto* legenda = new QHBoxLayout;
    // The legend lists the four states in the same order and with the same icons used on the file
    // rows.
    const struct {
        EstadoArquivo estado;
        const char16_t* texto;
    } itens[] = {
        {EstadoArquivo::Sucesso, u"Arquivo Gerado com Sucesso"},
        {EstadoArquivo::Indicativo, u"Arquivo Criado com Erros Indicativos"},
        {EstadoArquivo::Impeditivo, u"Arquivo Criado com Erros Impeditivos"},
        {EstadoArquivo::SemRegistros, u"Arquivo sem Registros"},
    };
    for (const auto& item : itens) {
        auto* imagem = new QLabel(this);
        imagem->setPixmap(iconeEstado(item.estado).pixmap(16, 16));
        legenda->addWidget(imagem);
        // On a narrow screen the texts wrap instead of widening the window.
        auto* texto = new QLabel(QString::fromUtf16(item.texto), this);
        texto->setWordWrap(true);
        legenda->addWidget(texto);
        legenda->addSpacing(16);
    }
    legenda->addStretch();

    p3_ = new QProgressBar(this);
    p3_->setObjectName(QStringLiteral("p3"));
    // A range of 0 to 1 at value 0 shows an empty bar until the run reports its first overall
    // progress.
    p3_->setRange(0, 1);
    p3_->setValue(0);
    p3_->setTextVisible(false);
    p3_->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; background: white; }"
                       "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 teal, stop:1 black); }"));

    btnGerar_ = new QPushButton(QStringLiteral("&Gerar Arquivos"), this);
    btnGerar_->setObjectName(QStringLiteral("RzBitBtn1"));
    connect(btnGerar_, &QPushButton::clicked, this, &TFrmGerador::RzBitBtn1Click);
    btnCancelar_ = new QPushButton(QStringLiteral("Cancela&r"), this);
    btnCancelar_->setObjectName(QStringLiteral("RzBitBtn2"));
    connect(btnCancelar_, &QPushButton::clicked, this, &TFrmGerador::RzBitBtn2Click);
    lblAviso_ = new QLabel(this);
    lblAviso_->setObjectName(QStringLiteral("lblAviso"));
    lblAviso_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; font-weight: bold; }"));
    lblAviso_->setWordWrap(true);

    auto* escolhas = new QGridLayout;
    escolhas->addWidget(new QLabel(QStringLiteral("Referência"), this), 0, 0);
    escolhas->addWidget(cbRef_, 1, 0);
    escolhas->addWidget(new QLabel(QStringLiteral("Entidade"), this), 0, 1);
    escolhas->addWidget(cbEnt_, 1, 1);
    // The entity column takes the extra width, and the reference combo keeps its own.
    escolhas->setColumnStretch(1, 1);
    auto* pasta = new QHBoxLayout;
    pasta->addWidget(edtLocal_);
    pasta->addWidget(sb_);
    escolhas->addWidget(new QLabel(QStringLiteral("Caminho onde os Arquivos serão Gerados"), this),
                        2, 0, 1, 2);
    escolhas->addLayout(pasta, 3, 0, 1, 2);

    auto* botoes = new QHBoxLayout;
    // The warning takes the width left of the buttons and wraps within it.
    botoes->addWidget(lblAviso_, 1);
    botoes->addWidget(btnGerar_);
    botoes->addWidget(btnCancelar_);

    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 8, 8, 8);
    corpo->addLayout(escolhas);
    corpo->addWidget(lstArqs_, 1);
    corpo->addLayout(legenda);
    auto* progresso = new QLabel(
        QStringLiteral("Progresso Geral de Criação dos Arquivos de Envio ao Tribunal de Contas"),
        this);
    progresso->setWordWrap(true);
    corpo->addWidget(progresso);
    corpo->addWidget(p3_);
    corpo->addLayout(botoes);

    // The title band sits at the window's edges without margins, and the body, with 8-pixel
    // margins, takes the remaining height.
    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    tudo->addWidget(pnTitulo_);
    tudo->addLayout(corpo, 1);
}

void TFrmGerador::ajustaColunas() {
    // Wide enough for the longest text each column can hold, so that no name, status or kind is
    // ever cut and the columns do not move while a run fills the list; the file name takes the
    // width left over, and a screen too narrow for them all scrolls the list.
    TextosPrevistos previstos;
    previstos[Arquivo] = {QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml")};
    for (const EstadoArquivo estado : {EstadoArquivo::Sucesso, EstadoArquivo::Indicativo,
                                       EstadoArquivo::Impeditivo, EstadoArquivo::SemRegistros}) {
        previstos[Status] << textoEstado(estado);
    }
    previstos[Status] << textoNaoGerado(true) << textoNaoGerado(false);
    // The `Tipo` samples are the labels `rotuloTipoArquivo` returns for these code and flag pairs.
    previstos[Tipo] = {rotuloTipoArquivo(QStringLiteral("03"), true),
                       rotuloTipoArquivo(QStringLiteral("07"), true),
                       rotuloTipoArquivo(QStringLiteral("00"), true),
                       rotuloTipoArquivo(QStringLiteral("03"), false)};
    // A count of up to seven digits, a day-month-year date and a size with a decimal comma set the
    // widths of the last three columns.
    previstos[Registros] = {QStringLiteral("9999999")};
    previstos[Data] = {QStringLiteral("31/12/2013")};
    previstos[Tamanho] = {QStringLiteral("99999,999 Kb")};
    ajustaColunasAoConteudo(lstArqs_, {Arquivo}, previstos);
}

QString TFrmGerador::aviso() const {
    return lblAviso_->text();
}

QString TFrmGerador::titulo() const {
    return pnTitulo_->text();
}

// `showEvent` comes on every show, for example after the window is restored from minimized.
// `mostrada_` limits `FormShow` to the first show, so the lists are not reloaded and the user's
// choices are not reset.
void TFrmGerador::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

// Ignoring the event keeps the window open; the label explains why, and `aviso()` returns that
// text.
void TFrmGerador::closeEvent(QCloseEvent* evento) {
    // The run uses the window's list and bars until its very end.
    if (execucao_.emAndamento()) {
        lblAviso_->setText(textoGeracaoEmAndamento());
        evento->ignore();
        return;
    }
    QWidget::closeEvent(evento);
}

// Reads the first row of CADCLI for the default entity code and the layout text shown in the
// title. It then fills the entities, selects the default, and finally applies the saved folder and
// unit. Any `std::exception` is shown as a message, and the window keeps whatever was filled
// before the error.
void TFrmGerador::FormShow() {
    setWindowTitle(QStringLiteral("TCE-TO (") + VersaoExe() + QLatin1Char(')'));
    try {
        dm_.CdsAux.defineSql(QStringLiteral("SELECT EMPRESA, MEXER FROM CADCLI"));
        dm_.CdsAux.abre();
        const Value padrao =
            dm_.CdsAux.isEmpty() ? Value() : dm_.CdsAux.value(QStringLiteral("EMPRESA"));
        pnTitulo_->setText(
            QStringLiteral("   GERADOR XML (LAYOUT SICAP ") +
            (dm_.CdsAux.isEmpty() ? QString() : dm_.CdsAux.asText(QStringLiteral("MEXER"))) +
            QLatin1Char(')'));
        preencheEntidades();
        // Starts from the first entity. When the item codes in name order are 12, 7, 3 and EMPRESA
        // is 7, the loop picks index 1. An empty CADCLI gives a null `padrao`, which matches
        // nothing.
        int escolhida = 0;
        for (int i = 0; i < cbEnt_->count(); ++i) {
            if (!padrao.isNull() && cbEnt_->itemData(i).toLongLong() == padrao.toInt64()) {
                escolhida = i;
                break;
            }
        }
        // Index -1 leaves the combo blank when TABEMPRESA had no rows.
        cbEnt_->setCurrentIndex(cbEnt_->count() > 0 ? escolhida : -1);

        const ParametrosGerador parametros(PegaCaminho(QStringLiteral("D")));
        edtLocal_->setText(parametros.caminho());
        // A saved unit counts only if it contains a digit. Its position then replaces the entity
        // chosen above, and a position outside the list clears the choice; for example, position 5
        // with three entities gives -1.
        if (!SoNumeros(parametros.unidadeTexto()).trimmed().isEmpty()) {
            const std::optional<int> posicao = parametros.unidade();
            cbEnt_->setCurrentIndex(
                posicao && *posicao >= 0 && *posicao < cbEnt_->count() ? *posicao : -1);
        }
    } catch (const std::exception& erro) {
        apresentador_.mostra(
            mensagemErro(QString::fromUtf8(erro.what()), QString::fromUtf16(kTituloAplicacao)));
    }
}

// Lists the entities in name order, each shown as its code padded to five digits, " - " and the
// name, so code 42 reads "00042 - " followed by the name. The code is kept as item data, and a
// null code becomes 0.
void TFrmGerador::preencheEntidades() {
    cbEnt_->clear();
    ConsultaSql& q = dm_.QrAux;
    q.defineSql(QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY  NOME ASC"));
    for (q.abre(); !q.eof(); q.proximo()) {
        const qint64 codigo = q.inteiro(QStringLiteral("EMPRESA")).value_or(0);
        cbEnt_->addItem(QStringLiteral("%1").arg(codigo, 5, 10, QLatin1Char('0')) +
                            QStringLiteral(" - ") + q.texto(QStringLiteral("NOME")),
                        QVariant::fromValue(codigo));
    }
    // The query is closed once all rows are read.
    q.fecha();
}

void TFrmGerador::habilitaEscolhas(bool habilita) {
    // Cancel is not in this list: it stays enabled during a run so that it can stop it.
    for (QWidget* w : std::initializer_list<QWidget*>{cbRef_, cbEnt_, edtLocal_, sb_, btnGerar_}) {
        w->setEnabled(habilita);
    }
}

// A second click is ignored while a run is in progress. This can happen because the run's event
// pumping keeps the buttons live.
void TFrmGerador::RzBitBtn1Click() {
    if (execucao_.emAndamento()) {
        return;
    }
    // `executa` returns only when the run is over, and the view calls from `inicioGeracao` to
    // `fimGeracao` happen inside it.
    PedidoExecucao pedido;
    pedido.referencia = cbRef_->currentIndex() >= 0 ? cbRef_->currentText() : QString();
    if (cbEnt_->currentIndex() >= 0) {
        pedido.entidade = cbEnt_->currentData().toLongLong();
    }
    // The position is sent even when it is -1, that is, when no entity is chosen.
    pedido.posicaoEntidade = cbEnt_->currentIndex();
    pedido.pasta = edtLocal_->text();

    const FimExecucao fim = execucao_.executa(pedido);
    // The end is signalled whatever way the run ended, even when it stopped before starting for a
    // missing choice.
    emit execucaoEmAndamento(false);
    switch (fim) {
        case FimExecucao::SemReferencia:
            cbRef_->setFocus();
            break;
        case FimExecucao::SemEntidade:
            cbEnt_->setFocus();
            break;
        case FimExecucao::SemPasta:
            edtLocal_->setFocus();
            break;
        // For a folder that does not exist, the folder dialog opens so that one can be picked.
        case FimExecucao::PastaInexistente:
            sbClick();
            break;
        default:
            break;
    }
}

// The same button has two roles: with no run in progress it closes the window, and during a run it
// asks the run to stop.
void TFrmGerador::RzBitBtn2Click() {
    if (!execucao_.emAndamento()) {
        // Inside the main window the frame around the window is what closes.
        if (auto* moldura = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            moldura->close();
        } else {
            close();
        }
        return;
    }
    execucao_.cancela();
    // The cancellation message is shown right after the request to stop, while the run has not yet
    // returned.
    apresentador_.mostra(mensagemCancelamento());
}

void TFrmGerador::sbClick() {
    // The dialog starts from the edit's current text; a cancelled dialog leaves the edit
    // unchanged.
    const QString escolhida = seletorPasta_(this, edtLocal_->text());
    if (!escolhida.isEmpty()) {
        edtLocal_->setText(comSeparador(escolhida));
    }
}

// ---------------------------------------------------------------- the run's view

void TFrmGerador::inicioGeracao() {
    // Choices are locked and the previous run's rows and warning are cleared before the first file
    // is added.
    habilitaEscolhas(false);
    lstArqs_->clear();
    lblAviso_->clear();
    emit execucaoEmAndamento(true);
}

void TFrmGerador::fimGeracao() {
    // A file the run left before closing it (a Cancel, an error) was not written: its row says
    // so instead of keeping the bar where the run left it.
    const bool cancelada = execucao_.contexto().cancelado;
    for (int linha = 0; linha < lstArqs_->topLevelItemCount(); ++linha) {
        QTreeWidgetItem* item = lstArqs_->topLevelItem(linha);
        if (item->text(Status).isEmpty()) {
            tiraBarra(item);
            item->setText(Status, textoNaoGerado(cancelada));
        }
    }
    habilitaEscolhas(true);
    lblAviso_->clear();
}

// The returned index is the row number the run later passes to `progressoArquivo` and
// `atualizaArquivo`, so rows are only appended during a run and are cleared only in
// `inicioGeracao`.
int TFrmGerador::adicionaArquivo(const QString& arquivo, const QString& tipo) {
    // The bar comes with the file's first progress: a widget over a cell is shown again by the
    // list whenever it lays its rows out, hidden or not.
    auto* item = new QTreeWidgetItem(lstArqs_, {arquivo, QString(), tipo});
    lstArqs_->scrollToItem(item);
    lstArqs_->setFocus();
    return lstArqs_->indexOfTopLevelItem(item);
}

// Does nothing when the row has no bar, for example a file that finished before any progress was
// reported.
void TFrmGerador::tiraBarra(QTreeWidgetItem* item) {
    if (QWidget* barra = lstArqs_->itemWidget(item, Status)) {
        // Removing it only schedules its deletion; it must not cover the status meanwhile.
        barra->hide();
        lstArqs_->removeItemWidget(item, Status);
    }
}

void TFrmGerador::atualizaArquivo(int linha, const FechamentoArquivo& fechamento) {
    QTreeWidgetItem* item = lstArqs_->topLevelItem(linha);
    // An unknown row number is ignored rather than dereferenced.
    if (!item) {
        return;
    }
    tiraBarra(item);
    item->setIcon(Arquivo, iconeEstado(fechamento.estado));
    item->setText(Status, textoEstado(fechamento.estado));
    item->setText(Registros, QString::number(fechamento.registros));
    item->setText(Data, fechamento.data);
    item->setText(Tamanho, fechamento.tamanho);
}

void TFrmGerador::progressoArquivo(int linha, int feitos, int total) {
    QTreeWidgetItem* item = lstArqs_->topLevelItem(linha);
    // Once a row has a status, late progress is ignored, so a bar never comes back over a finished
    // file.
    if (!item || !item->text(Status).isEmpty()) {
        return;
    }
    auto* barra = qobject_cast<QProgressBar*>(lstArqs_->itemWidget(item, Status));
    if (!barra) {
        barra = barraArquivo();
        lstArqs_->setItemWidget(item, Status, barra);
    }
    // A total of 0 becomes a range of 0 to 1, and `feitos` is capped at the maximum. For example,
    // 5 of 0 shows a full bar, and 120 of 100 shows 100.
    barra->setRange(0, std::max(total, 1));
    barra->setValue(std::min(feitos, std::max(total, 1)));
}

// Uses the same clamping as the per-file bar, so a total of 0 or a count past the total never
// leaves the bar's range.
void TFrmGerador::progressoGeral(int feitos, int total) {
    p3_->setRange(0, std::max(total, 1));
    p3_->setValue(std::min(feitos, std::max(total, 1)));
}

void TFrmGerador::processaEventos() {
    // Events are pumped only when the interval says a pass is due, so frequent calls from the run
    // do not each cost a full pass; tests can replace the clock through `defineRelogioEventos`.
    if (intervaloEventos_.devido()) {
        QCoreApplication::processEvents();
    }
}

// Paced by the statement layer, and apart from the pacing above: a pump inside a statement must
// not make the one between two of the renumbering's batches wait for its turn, or a Cancel would
// not see the bar the batch moved.
void TFrmGerador::processaEventosDuranteInstrucao() {
    QCoreApplication::processEvents();
}

void TFrmGerador::mostraMensagem(const Mensagem& mensagem) {
    apresentador_.mostra(mensagem);
}

// The log goes through `exibeRelatorio_`, which is the preview unless it has been replaced.
void TFrmGerador::imprimeLog(const MemTable& log) {
    exibeRelatorio_(definicaoRelLog(), FonteTabelaMemoria(log));
}

void TFrmGerador::abreAguarde(const QString& legenda, std::optional<int> passos) {
    // Assigning a new box destroys any open one. `repaint` draws the window at once, because the
    // run holds the event loop.
    aguarde_ = std::make_unique<AguardeVista>(this, legenda, passos);
    repaint();
}

void TFrmGerador::avancaAguarde(int feitos) {
    // Ignored when no wait box is open.
    if (aguarde_) {
        aguarde_->janela().setPosicao(feitos);
    }
}

// Destroying the box closes it; calling this with no box open does nothing.
void TFrmGerador::fechaAguarde() {
    aguarde_.reset();
}

// The inconsistency rows become the report's table, and the report goes wherever `exibeRelatorio_`
// sends it.
void TFrmGerador::imprimeInconsistencias(const std::vector<InconsistenciaVinculo>& linhas) {
    exibeRelatorio_(definicaoRelInconsistencia(), fonteInconsistencias(linhas));
}

}  // namespace tceto
