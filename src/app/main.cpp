#include <QApplication>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "ui/ApresentadorCaixas.h"
#include "ui/LimiteTela.h"
#include "ui/Traducoes.h"
#include "ui/main/Programa.h"

#ifdef Q_OS_UNIX
#include <pthread.h>
#include <signal.h>

#include <thread>
#endif

namespace {

// SIGINT and SIGTERM end the program through its event loop, which closes the windows and then
// the connection. Left alone they would reach the embedded database engine, which catches them
// for itself: it cuts every attachment and the program runs on without its database, and a
// signal that lands on one of the engine's threads can leave the next detach spinning. So no
// thread takes them: they are blocked before the first thread starts (threads inherit the mask)
// and one thread of ours waits for them. A second signal, for a program too busy to end (a run
// in progress keeps its window open), ends the process at once.
// Before the event loop runs, a start-up message box runs a loop of its own, which a request to
// quit the application does not end: such a request ends every loop running instead, and every
// box that would follow ends at once.
class PedidoEncerramento {
  public:
    PedidoEncerramento() {
#ifdef Q_OS_UNIX
        sigemptyset(&sinais_);
        sigaddset(&sinais_, SIGINT);
        sigaddset(&sinais_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &sinais_, nullptr);
        std::thread([this] { espera(); }).detach();
#endif
    }
    PedidoEncerramento(const PedidoEncerramento&) = delete;
    PedidoEncerramento& operator=(const PedidoEncerramento&) = delete;

    void defineAplicacao(QCoreApplication* aplicacao) {
        const std::lock_guard guarda(trava_);
        aplicacao_ = aplicacao;
    }
    // A request that came before the event loop ran: the loop would not have seen it.
    bool pedido() const {
        return pedido_;
    }
    // Runs the application's event loop (on the main thread); a request from then on is the
    // loop's. Marked here, with the loop, so that the mark cannot be missed.
    int executaLacoPrincipal() {
        lacoPrincipal_ = true;
        return QApplication::exec();
    }

  private:
#ifdef Q_OS_UNIX
    void espera() {
        int sinal = 0;
        while (sigwait(&sinais_, &sinal) == 0) {
            const std::lock_guard guarda(trava_);
            if (pedido_.exchange(true) || !aplicacao_) {
                std::_Exit(128 + sinal);
            }
            QMetaObject::invokeMethod(
                aplicacao_, [this] { encerra(); }, Qt::QueuedConnection);
        }
    }

    sigset_t sinais_;
#endif
    // On the main thread.
    void encerra() const {
        if (lacoPrincipal_) {
            // The windows are asked to close, and may refuse (a run in progress).
            QCoreApplication::quit();
        } else {
            QCoreApplication::exit(0);
        }
    }

    bool lacoPrincipal_ = false;  // read and written on the main thread only
    std::mutex trava_;
    QCoreApplication* aplicacao_ = nullptr;
    std::atomic<bool> pedido_{false};
};

}  // namespace

int main(int argc, char* argv[]) {
    // Never freed: its thread may still be waiting when the program ends.
    static PedidoEncerramento* const encerramento = new PedidoEncerramento;
    tceto::usaDatasEmPortugues();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TCE-TO"));
    tceto::instalaTraducoes(app);
    tceto::mantemJanelasNaTela(app);
    encerramento->defineAplicacao(&app);
    struct Desliga {
        ~Desliga() { encerramento->defineAplicacao(nullptr); }
    } desliga;
    tceto::ApresentadorCaixas apresentador;
    tceto::Programa programa(QApplication::arguments(), apresentador);
    apresentador.setJanelaPrincipal(&programa.criaJanela());
    if (!programa.conecta()) {
        return 1;
    }
    if (encerramento->pedido()) {
        return 0;
    }
    // Whoever started the program from a terminal learns that it now waits for the user, once
    // its loop runs.
    QTimer::singleShot(0, &app, [] {
        std::fputs(
            "TCE-TO: a janela do programa está aberta; o programa continua rodando até que "
            "ela seja fechada (ou Ctrl+C neste terminal).\n",
            stdout);
        std::fflush(stdout);
    });
    return encerramento->executaLacoPrincipal();
}
