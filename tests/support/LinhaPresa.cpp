/*
 * Opens a connection and transaction of its own and runs the statement that holds the row. It then
 * starts a watchdog thread that waits for destruction or the time limit and rolls back. Every
 * transaction call from the watchdog or confirma() happens under trava_, so the two never race.
 */
#include "support/LinhaPresa.h"

#include "db/Comando.h"

namespace tceto::test {

LinhaPresa::LinhaPresa(const std::shared_ptr<ClienteFirebird>& cliente,
                       const ParametrosConexao& parametros, const QString& sql,
                       std::chrono::seconds limite)
    : conexao_(cliente) {
    conexao_.conecta(parametros);
    transacao_ = conexao_.iniciaTransacao();
    Comando(conexao_, sql, &transacao_).executa(&transacao_);
    vigia_ = std::thread([this, limite] {
        std::unique_lock<std::mutex> bloqueio(trava_);
        // The predicate ends the wait early once the destructor sets encerrada_. Otherwise the
        // wait ends after `limite`. Either way solta() then runs while the lock is still held.
        fim_.wait_for(bloqueio, limite, [this] { return encerrada_; });
        solta();
    });
}

LinhaPresa::~LinhaPresa() {
    {
        std::lock_guard<std::mutex> bloqueio(trava_);
        encerrada_ = true;
    }
    fim_.notify_all();
    vigia_.join();
    // Disconnects only after join, so any rollback by the watchdog has finished using the
    // connection.
    conexao_.desconecta();
}

void LinhaPresa::confirma() {
    const std::lock_guard<std::mutex> bloqueio(trava_);
    if (transacao_.ativa()) {
        transacao_.commit();
    }
}

void LinhaPresa::solta() {
    if (transacao_.ativa()) {
        transacao_.rollback();
    }
}

}  // namespace tceto::test
