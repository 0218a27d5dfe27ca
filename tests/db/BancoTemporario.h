#pragma once

#include <QString>
#include <memory>

#include "db/Comando.h"
#include "db/Conexao.h"

namespace tceto::teste {

// One small database per test process for the layer's own tests, created through the client
// API in the process's temporary folder.
class BancoTemporario {
  public:
    static BancoTemporario& instancia();

    const QString& caminho() const { return caminho_; }
    ParametrosConexao parametros() const;
    std::shared_ptr<ClienteFirebird> cliente() const { return cliente_; }

    // A new connection to the shared database.
    std::unique_ptr<Conexao> conecta() const;
    // Runs a statement in a transaction of its own (for fixtures).
    void executa(const QString& sql) const;

  private:
    BancoTemporario();

    QString caminho_;
    std::shared_ptr<ClienteFirebird> cliente_;
};

// The id of the connection's attachment, as the engine knows it.
qint64 anexoDe(Conexao& conexao);
// The transactions the engine holds open for an attachment, idle or running a statement, as
// another connection sees them.
qint64 transacoesAbertas(Conexao& observador, qint64 anexo);

}  // namespace tceto::teste
