#include "db/Trabalhador.h"

#include <algorithm>
#include <utility>

namespace tceto::detalhe {

namespace {

using Relogio = std::chrono::steady_clock;

// A row fetched takes a few microseconds: for that long each side keeps looking for the other's
// next step instead of sleeping, as waking a sleeping thread costs more than the fetch itself.
constexpr std::chrono::microseconds kGiro{50};

}  // namespace

TrabalhadorConexao::TrabalhadorConexao() : thread_([this] { laco(); }) {}

TrabalhadorConexao::~TrabalhadorConexao() {
    parar_.store(true);
    pedidos_.fetch_add(1, std::memory_order_release);
    pedidos_.notify_one();
    thread_.join();
}

void TrabalhadorConexao::inicia(void (*funcao)(void*), void* dados) {
    funcao_ = funcao;
    dados_ = dados;
    falha_ = nullptr;
    pedidos_.fetch_add(1, std::memory_order_release);
    pedidos_.notify_one();
}

bool TrabalhadorConexao::aguarda(std::chrono::microseconds limite) {
    const unsigned alvo = pedidos_.load(std::memory_order_relaxed);
    const Relogio::time_point inicio = Relogio::now();
    const Relogio::time_point giro = inicio + std::min(limite, kGiro);
    while (feitos_.load(std::memory_order_acquire) != alvo) {
        if (Relogio::now() >= giro) {
            std::unique_lock trava(mutex_);
            return fim_.wait_until(trava, inicio + limite,
                                   [&] { return feitos_.load(std::memory_order_acquire) == alvo; });
        }
        std::this_thread::yield();
    }
    return true;
}

void TrabalhadorConexao::conclui() {
    if (std::exception_ptr falha = std::exchange(falha_, nullptr)) {
        std::rethrow_exception(falha);
    }
}

void TrabalhadorConexao::laco() {
    unsigned vistos = 0;
    for (;;) {
        const Relogio::time_point giro = Relogio::now() + kGiro;
        while (pedidos_.load(std::memory_order_acquire) == vistos && Relogio::now() < giro) {
            std::this_thread::yield();
        }
        pedidos_.wait(vistos, std::memory_order_acquire);
        vistos = pedidos_.load(std::memory_order_acquire);
        if (parar_.load()) {
            return;
        }
        try {
            funcao_(dados_);
        } catch (...) {
            falha_ = std::current_exception();
        }
        {
            // Under the lock: a caller between its last look and its sleep would miss the call.
            const std::lock_guard trava(mutex_);
            feitos_.store(vistos, std::memory_order_release);
        }
        fim_.notify_one();
    }
}

}  // namespace tceto::detalhe
