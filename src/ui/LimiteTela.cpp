#include "ui/LimiteTela.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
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
            if (janela->isWindow() && tipo != Qt::Popup && tipo != Qt::ToolTip &&
                tipo != Qt::Desktop &&
                (janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
                if (auto* caixa = qobject_cast<QMessageBox*>(janela)) {
                    // Its place is chosen in its own show handling, after this, over its owner
                    // and within the screen, once its size is known: a place set here would
                    // stand instead.
                    limitaAltura(*caixa);
                } else {
                    encaixa(*janela);
                }
            }
        }
        // A box whose details open grows downwards from where it was placed: it moves up as far
        // as the screen's bottom asks.
        if (evento->type() == QEvent::Resize) {
            auto* caixa = qobject_cast<QMessageBox*>(objeto);
            if (const QWidget* d = caixa ? detalhes(*caixa) : nullptr; d && d->isVisible()) {
                const QRect area = areaParaJanela(*caixa);
                if (!area.isEmpty() && !area.contains(caixa->geometry())) {
                    // A window's position is its frame's; the room is its inside's.
                    const QRect lugar = dentro(caixa->geometry(), area);
                    caixa->move(caixa->pos() + lugar.topLeft() - caixa->geometry().topLeft());
                }
            }
        }
        return QObject::eventFilter(objeto, evento);
    }

  private:
    // A message box sets its own fixed size from its text, as wide as the screen at most but as
    // tall as the text. A text that would take it past the screen's bottom is cut where the box
    // still fits with its details open, and the whole text goes to the details, which scroll.
    static void limitaAltura(QMessageBox& caixa) {
        // A rich text cut anywhere would lose its markup.
        if (caixa.textFormat() != Qt::PlainText) {
            return;
        }
        const int altura = areaParaJanela(caixa).height();
        const QString texto = caixa.text();
        // The box sizes itself again, while shown, as its text is set.
        caixa.setText(texto);
        if (caixa.height() + alturaDetalhes(caixa) <= altura) {
            return;
        }
        const QString detalhes = caixa.detailedText();
        caixa.setDetailedText(detalhes.isEmpty() ? texto
                                                 : texto + QStringLiteral("\n\n") + detalhes);
        const int reserva = alturaDetalhes(caixa);
        const auto inicio = [&texto](qsizetype n) {
            QString parte = texto.left(n);
            if (n < texto.size()) {
                for (qsizetype i = parte.size() - 1; i > 0; --i) {
                    if (parte[i].isSpace()) {
                        parte.truncate(i);
                        break;
                    }
                }
            }
            return parte + QStringLiteral("\n...\nO texto completo está nos detalhes.");
        };
        // The longest start of the text that fits; the box grows with its text.
        qsizetype cabe = 0;
        qsizetype naoCabe = texto.size();
        while (naoCabe - cabe > 1) {
            const qsizetype meio = (cabe + naoCabe) / 2;
            caixa.setText(inicio(meio));
            if (caixa.height() + reserva <= altura) {
                cabe = meio;
            } else {
                naoCabe = meio;
            }
        }
        caixa.setText(inicio(cabe));
    }

    // The box's details, which the user opens and closes; none without a detailed text.
    static const QWidget* detalhes(const QMessageBox& caixa) {
        const auto* area = caixa.findChild<QTextEdit*>();
        return area && !caixa.detailedText().isEmpty() ? area->parentWidget() : nullptr;
    }

    // The room the box's details take once the user opens them.
    static int alturaDetalhes(const QMessageBox& caixa) {
        const QWidget* d = detalhes(caixa);
        if (!d || d->isVisible()) {
            return 0;
        }
        int espaco = caixa.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &caixa);
        if (const auto* grade = qobject_cast<const QGridLayout*>(caixa.layout())) {
            espaco = std::max(espaco, grade->verticalSpacing());
        }
        return d->sizeHint().height() + espaco;
    }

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
        janela.setGeometry(dentro(lugar, area));
    }

    static QRect dentro(QRect lugar, const QRect& area) {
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
        return lugar;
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
