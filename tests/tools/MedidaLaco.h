#pragma once

#include <QtGlobal>
#include <ctime>

namespace tceto::bench {

// The processor time of the calling thread in nanoseconds: on a shared machine the wall clock also
// counts the time other processes held the processor.
inline qint64 tempoProcessadorNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The time of a file's record loop, as a view of the run sees it: from each query's rows in hand
// (the file's bar set to none done) to its last row done (the bar full), the window's share after
// each record included. A loop a cancel left unfinished does not count.
class MedidaLaco {
  public:
    // To be called with every progressoArquivo of the view.
    void progresso(int feitos, int total) {
        if (feitos == 0) {
            inicio_ = tempoProcessadorNs();
        }
        if (feitos == total && inicio_ >= 0) {
            ns_ += tempoProcessadorNs() - inicio_;
            inicio_ = -1;
        }
    }
    qint64 ns() const { return ns_; }
    void zera() {
        ns_ = 0;
        inicio_ = -1;
    }

  private:
    qint64 ns_ = 0;
    qint64 inicio_ = -1;
};

}  // namespace tceto::bench
