/*
 * Caches prepared statements by their SQL text, most recently used first, and empties the cache
 * whenever the connection's state object differs from the one they were prepared under.
 */
#include "db/PreparadosRecentes.h"

#include <algorithm>

namespace tceto {

Comando& PreparadosRecentes::obtem(Conexao& conexao, const QString& sql) {
    if (preparadosEm_ != conexao.estado()) {
        comandos_.clear();
        preparadosEm_ = conexao.estado();
    }
    auto it = std::find_if(comandos_.begin(), comandos_.end(),
                           [&sql](const auto& par) { return par.first == sql; });
    if (it != comandos_.end()) {
        // A hit moves to the front, so eviction always drops the least recently used text.
        comandos_.splice(comandos_.begin(), comandos_, it);
        return comandos_.front().second;
    }
    // Prepared before it is kept: a text the engine refuses leaves nothing behind.
    Comando comando(conexao, sql);
    comandos_.emplace_front(sql, std::move(comando));
    while (comandos_.size() > capacidade_) {
        comandos_.pop_back();
    }
    return comandos_.front().second;
}

}  // namespace tceto
