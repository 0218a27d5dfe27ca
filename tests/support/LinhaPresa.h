#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "db/Conexao.h"

namespace tceto::test {

// Another user's change of a row, not yet committed: a connection of its own runs `sql` in a
// transaction it keeps open. The change is rolled back when the object dies, and at the latest
// after `limite` by a thread of its own, so that a write that would wait on the row for ever ends
// with a wrong outcome instead of hanging the test.
class LinhaPresa {
  public:
    LinhaPresa(const std::shared_ptr<ClienteFirebird>& cliente, const ParametrosConexao& parametros,
               const QString& sql, std::chrono::seconds limite = std::chrono::seconds(30));
    ~LinhaPresa();
    LinhaPresa(const LinhaPresa&) = delete;
    // The other user saves: the change is committed and the row is free.
    void confirma();
    LinhaPresa& operator=(const LinhaPresa&) = delete;

  private:
    void solta();

    Conexao conexao_;
    Transacao transacao_;
    std::mutex trava_;
    std::condition_variable fim_;
    bool encerrada_ = false;
    std::thread vigia_;
};

}  // namespace tceto::test
