/*
 * Shows a borderless wait window with a caption, a message line and a bar that appears only in
 * progress mode and with more than one step. A file-level pointer records the last window built,
 * which frmAguardeVista returns. AguardeVista builds the window, sets its caption and steps before
 * showing it drawn, and deletes it when it goes out of scope. Showing sets the wait cursor once;
 * hiding or destruction takes it back, and a flag keeps those two steps paired.
 */
#include "ui/AguardeVista.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QWindow>

namespace tceto {

namespace {

// Set by each constructor and cleared only by the destructor of the window it points to.
TfrmAguardeVista* instancia = nullptr;

const QString kLegendaPadrao = QStringLiteral("Aguarde...");

// The percentage is rounded, halves away from zero ("%.0f%%"): Qt's own text truncates, which
// shows 66% at two steps of three.
class BarraProgresso : public QProgressBar {
  public:
    using QProgressBar::QProgressBar;

    QString text() const override {
        const qint64 passos = qint64(maximum()) - minimum();
        const qint64 feitos = qint64(value()) - minimum();
        // An empty range, or a value below the minimum (as after reset), falls back to Qt's own
        // text.
        if (passos <= 0 || feitos < 0) {
            return QProgressBar::text();
        }
        // Equals 100·feitos/passos rounded half up: at 2 of 3 steps, (400 + 3) / 6 = 67; at 1 of
        // 8, 208 / 16 = 13.
        const qint64 percentual = (200 * feitos + passos) / (2 * passos);
        return QString::number(percentual) + u'%';
    }
};

}  // namespace

TfrmAguardeVista* frmAguardeVista() {
    return instancia;
}

TfrmAguardeVista::TfrmAguardeVista(QWidget* dono)
    : QWidget(dono, Qt::Dialog | Qt::FramelessWindowHint),
      lblCaption_(new QLabel(kLegendaPadrao, this)),
      lmens1_(new QLabel(QStringLiteral("..."), this)),
      progress_(new BarraProgresso(this)) {
    setObjectName(QStringLiteral("frmAguardeVista"));
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));  // money green
    paleta.setColor(QPalette::WindowText, Qt::black);
    setPalette(paleta);

    QFont fonteLegenda(QStringLiteral("Tahoma"));
    fonteLegenda.setPixelSize(16);
    fonteLegenda.setBold(true);
    lblCaption_->setObjectName(QStringLiteral("lblCaption"));
    lblCaption_->setFont(fonteLegenda);
    lblCaption_->setAlignment(Qt::AlignCenter);
    lblCaption_->setGeometry(8, 35, 384, 19);

    lmens1_->setObjectName(QStringLiteral("Lmens1"));
    lmens1_->setGeometry(81, 56, 298, 17);

    progress_->setObjectName(QStringLiteral("PROGRESS"));
    progress_->setGeometry(5, 79, 390, 16);
    // A range of 0 to 1 keeps the bar hidden at showing unless setMaximo raises the maximum above
    // 1.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setTextVisible(true);
    progress_->setAlignment(Qt::AlignCenter);
    progress_->hide();

    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        move(tela->availableGeometry().center() - rect().center());
    }
    instancia = this;
}

TfrmAguardeVista::~TfrmAguardeVista() {
    // Hidden here, while this class still exists, so that the cursor is given back.
    hide();
    restauraCursor();
    // Only the registered window clears the pointer, so a window built later stays registered.
    if (instancia == this) {
        instancia = nullptr;
    }
}

void TfrmAguardeVista::setLegenda(const QString& texto) {
    lblCaption_->setText(texto);
    // A caption of two lines ("Aguarde" over what is being done) grows upwards, clear of the
    // line below it.
    const int linhas = static_cast<int>(texto.count(u'\n')) + 1;
    // Two lines give y 16 and height 38, so the bottom stays at 54, as with one line.
    lblCaption_->setGeometry(8, 35 - 19 * (linhas - 1), 384, 19 * linhas);
}
QString TfrmAguardeVista::legenda() const {
    return lblCaption_->text();
}
QString TfrmAguardeVista::mensagem() const {
    return lmens1_->text();
}

void TfrmAguardeVista::setMaximo(int maximo) {
    progress_->setMaximum(maximo);
}
void TfrmAguardeVista::setPosicao(int posicao) {
    progress_->setValue(posicao);
}

void TfrmAguardeVista::mostra() {
    ensurePolished();
    show();
    // Waits (briefly) for the window system to map it, then paints it at once.
    QElapsedTimer espera;
    espera.start();
    // Waits at most 500 ms in steps of 10 ms. User input is left queued, so clicks made meanwhile
    // do not act during the wait.
    while (windowHandle() && !windowHandle()->isExposed() && espera.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    }
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAguardeVista::avanca() {
    // QProgressBar ignores a value past the maximum, so extra steps leave the bar full.
    progress_->setValue(progress_->value() + 1);
    repaint();
}

bool TfrmAguardeVista::barraVisivel() const {
    return progress_->isVisible();
}
QString TfrmAguardeVista::textoBarra() const {
    return progress_->text();
}

void TfrmAguardeVista::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // Override cursors stack in QApplication, so a second show without a hide must not push
    // another.
    if (!cursorTrocado_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorTrocado_ = true;
    }
    if (modoProgresso_) {
        progress_->setVisible(progress_->maximum() > 1);
        setLegenda(kLegendaPadrao);
    } else {
        progress_->hide();
    }
    QCoreApplication::processEvents();
}

void TfrmAguardeVista::hideEvent(QHideEvent* evento) {
    restauraCursor();
    QWidget::hideEvent(evento);
}

void TfrmAguardeVista::restauraCursor() {
    if (cursorTrocado_) {
        QApplication::restoreOverrideCursor();
        cursorTrocado_ = false;
    }
}

// The window is parented to dono. If the parent deletes it first, the QPointer turns null and the
// delete in the destructor does nothing.
AguardeVista::AguardeVista(QWidget* dono) : janela_(new TfrmAguardeVista(dono)) {}

AguardeVista::AguardeVista(QWidget* dono, const QString& legenda, std::optional<int> passos)
    : AguardeVista(dono) {
    // Each carriage return becomes a line break, so setLegenda counts it as a line.
    janela_->setLegenda(QString(legenda).replace(u'\r', u'\n'));
    if (passos) {
        // Set before mostra, because showEvent reads the mode and the maximum when the window
        // appears.
        janela_->setModoProgresso(true);
        janela_->setMaximo(*passos);
        janela_->setPosicao(0);
    }
    janela_->mostra();
}

AguardeVista::~AguardeVista() {
    delete janela_.data();
}

}  // namespace tceto
