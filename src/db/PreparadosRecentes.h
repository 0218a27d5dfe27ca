#pragma once

#include <QString>
#include <list>
#include <memory>
#include <utility>

#include "db/Comando.h"

namespace tceto {

// The statements a query read most recently, kept prepared on their connection: a text read
// again (a file's query for each month, with other values bound) runs without being prepared
// again. Only the last `capacidade` texts are kept, so that a long run does not keep every text
// it ever read prepared in the engine.
class PreparadosRecentes {
  public:
    explicit PreparadosRecentes(std::size_t capacidade) : capacidade_(capacidade) {}

    // The statement of `sql`, prepared on `conexao` now or before. A statement prepared on an
    // attachment that has since been closed is never handed out.
    Comando& obtem(Conexao& conexao, const QString& sql);

  private:
    std::size_t capacidade_;
    // The most recent first.
    std::list<std::pair<QString, Comando>> comandos_;
    std::shared_ptr<detalhe::EstadoConexao> preparadosEm_;
};

}  // namespace tceto
