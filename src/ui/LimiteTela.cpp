#include "ui/LimiteTela.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace tceto {

namespace {

// A window's frame is known only once the window manager has drawn it: until then the room is
// kept for a common title bar and border, or for the frame of a window already shown when it is
// larger.
QMargins moldura(const QWidget& janela) {
    QMargins maior(4, 30, 4, 4);
    const auto soma = [&maior](const QWidget& w) {
        const QRect fora = w.frameGeometry();
        const QRect dentro = w.geometry();
        maior.setLeft(std::max(maior.left(), dentro.left() - fora.left()));
        maior.setTop(std::max(maior.top(), dentro.top() - fora.top()));
        maior.setRight(std::max(maior.right(), fora.right() - dentro.right()));
        maior.setBottom(std::max(maior.bottom(), fora.bottom() - dentro.bottom()));
    };
    soma(janela);
    if (const QWidget* ativa = QApplication::activeWindow()) {
        soma(*ativa);
    }
    return maior;
}

class LimiteTela : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // The show event comes before the window is handed to the window system, so that the
        // window appears at once where and as large as it stays.
        if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
            auto* janela = static_cast<QWidget*>(objeto);
            const Qt::WindowType tipo = janela->windowType();
            // A message box sizes itself only in its own show handling, which comes after
            // this, and keeps itself within the screen's width.
            if (janela->isWindow() && tipo != Qt::Popup && tipo != Qt::ToolTip &&
                tipo != Qt::Desktop && !qobject_cast<QMessageBox*>(janela) &&
                (janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
                encaixa(*janela);
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

  private:
    static void encaixa(QWidget& janela) {
        const QRect area = areaParaJanela(janela);
        if (area.isEmpty() || area.contains(janela.geometry())) {
            return;
        }
        // Centred where it was to be, then pushed inside; the top edge last, so that a window
        // that is still too tall (its least size is larger than the screen) keeps its title bar
        // on the screen.
        QRect lugar(QPoint(),
                    janela.size().boundedTo(area.size()).expandedTo(janela.minimumSize()));
        lugar.moveCenter(janela.geometry().center());
        if (lugar.right() > area.right()) {
            lugar.moveRight(area.right());
        }
        if (lugar.left() < area.left()) {
            lugar.moveLeft(area.left());
        }
        if (lugar.bottom() > area.bottom()) {
            lugar.moveBottom(area.bottom());
        }
        if (lugar.top() < area.top()) {
            lugar.moveTop(area.top());
        }
        janela.setGeometry(lugar);
    }
};

}  // namespace

QRect areaParaJanela(const QWidget& janela) {
    const QScreen* tela = janela.screen();
    if (!tela) {
        tela = QGuiApplication::primaryScreen();
    }
    if (!tela) {
        return {};
    }
    return tela->availableGeometry().marginsRemoved(moldura(janela));
}

void mantemJanelasNaTela(QApplication& aplicacao) {
    aplicacao.installEventFilter(new LimiteTela(&aplicacao));
}

}  // namespace tceto
