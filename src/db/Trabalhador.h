#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace tceto::detalhe {

// A thread of one connection that makes its engine calls while the thread that asked for them
// does something else meanwhile (a window handles its events). The calls stay synchronous: one
// at a time, the caller waiting for each, and what a call throws on the thread is thrown again to
// its caller unchanged.
class TrabalhadorConexao {
  public:
    TrabalhadorConexao();
    ~TrabalhadorConexao();
    TrabalhadorConexao(const TrabalhadorConexao&) = delete;
    TrabalhadorConexao& operator=(const TrabalhadorConexao&) = delete;

    // Hands `tarefa` to the thread; it must live until concluida() has returned true.
    template <typename F>
    void inicia(F& tarefa) {
        inicia(&chama<F>, &tarefa);
    }
    // Waits at most `limite` for the call handed over to end; true when it has.
    bool aguarda(std::chrono::microseconds limite);
    // After the call has ended: throws what it threw.
    void conclui();

  private:
    template <typename F>
    static void chama(void* tarefa) {
        (*static_cast<F*>(tarefa))();
    }
    void inicia(void (*funcao)(void*), void* dados);
    void laco();

    void (*funcao_)(void*) = nullptr;
    void* dados_ = nullptr;
    std::exception_ptr falha_;
    // Numbers of the calls handed over and of those ended; the thread waits on the first, the
    // caller on the second.
    std::atomic<unsigned> pedidos_{0};
    std::atomic<unsigned> feitos_{0};
    std::atomic<bool> parar_{false};
    std::mutex mutex_;
    std::condition_variable fim_;
    std::thread thread_;
};

}  // namespace tceto::detalhe
