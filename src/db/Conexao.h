#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "db/ClienteFirebird.h"
#include "db/ErroBanco.h"

namespace tceto {

// Where and as whom to connect. `banco` is a local file (opened by the embedded engine) or
// "host:path" / "inet://host/path" (sent to a Firebird server).
struct ParametrosConexao {
    QString banco;
    QString usuario;
    QString senha;
    QString papel;
};

namespace detalhe {
struct EstadoConexao;
}

class Conexao;

// How long a write waits for a row another transaction holds before it fails as a conflict.
inline constexpr int kEsperaTravaSegundos = 5;

// One database transaction: read committed (record version), waiting on locks (at most
// kEsperaTravaSegundos), read-write. A transaction still active when its object dies, or when its
// connection is closed, is rolled back.
class Transacao {
  public:
    Transacao() = default;
    ~Transacao();
    Transacao(Transacao&& outra) noexcept;
    Transacao& operator=(Transacao&& outra) noexcept;
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    bool ativa() const;
    // A failed commit leaves the transaction active, so that the caller can still roll it back.
    void commit();
    // Ends the transaction even when the server cannot be told (a lost connection).
    void rollback();

    // The client's handle, nullptr when not active. For the layer's own statements.
    Firebird::ITransaction* handle() const;
    std::uint64_t id() const { return id_; }

  private:
    friend class Conexao;
    Transacao(std::shared_ptr<detalhe::EstadoConexao> conexao, std::uint64_t id);
    void abandona() noexcept;

    std::shared_ptr<detalhe::EstadoConexao> conexao_;
    std::uint64_t id_ = 0;
};

// One attachment to the database: SQL dialect 3, character set NONE (texts travel as
// Windows-1252 bytes and are decoded and encoded by this layer).
class Conexao {
  public:
    // Without a client library every attempt to connect fails until one is given.
    explicit Conexao(std::shared_ptr<ClienteFirebird> cliente = nullptr);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    // Opens the database; an open connection is closed first. ErroBanco with the server's text
    // when the file, the server or the credentials are refused.
    void conecta(const ParametrosConexao& parametros);
    // Creates a new database owned by the given user and leaves it open. `charset` is its
    // default character set.
    void criaBanco(const ParametrosConexao& parametros,
                   const QString& charset = QStringLiteral("WIN1252"));
    // Rolls back what is still active and closes. Never throws.
    void desconecta() noexcept;
    bool conectada() const;

    // A transaction begun by the caller (begin/commit/rollback).
    Transacao iniciaTransacao();
    // Whether a transaction begun through iniciaTransacao is active.
    bool emTransacao() const;
    // Statements given no transaction run in the most recently begun of those transactions;
    // with none active they run in one of their own, committed when they end.

    // Takes another client library; an open connection is closed first.
    void defineCliente(std::shared_ptr<ClienteFirebird> cliente);
    const ClienteFirebird& cliente() const;
    const std::shared_ptr<ClienteFirebird>& clienteCompartilhado() const { return cliente_; }

    // For the layer's statements: the attachment and its shared state.
    Firebird::IAttachment* anexo() const;
    const std::shared_ptr<detalhe::EstadoConexao>& estado() const { return estado_; }
    // A transaction for one statement's own use; it does not count for emTransacao.
    Transacao iniciaTransacaoInterna();
    // A transaction apart like the one above, that does not wait on locks: a row another
    // transaction holds fails the statement at once (ErroBanco::conflitoDeTrava).
    Transacao iniciaTransacaoSemEspera();
    // The id of the transaction statements run in by default, 0 when none.
    std::uint64_t idTransacaoAtual() const;

  private:
    void abre(const ParametrosConexao& parametros, bool criar, const QString& charset);
    Transacao inicia(bool explicita, bool espera);

    std::shared_ptr<ClienteFirebird> cliente_;
    std::shared_ptr<detalhe::EstadoConexao> estado_;
};

namespace detalhe {

class TrabalhadorConexao;
struct LoteAdiante;

struct EntradaTransacao {
    Firebird::ITransaction* handle = nullptr;
    bool explicita = false;
};

// Shared by a connection and everything opened on it, so that a transaction or statement that
// outlives its connection object finds the connection gone instead of a dangling handle.
struct EstadoConexao {
    std::shared_ptr<ClienteFirebird> cliente;
    Firebird::IAttachment* anexo = nullptr;
    std::map<std::uint64_t, EntradaTransacao> transacoes;
    std::uint64_t proximoId = 1;
    // The thread its statements run on while the caller handles events; made when first needed.
    std::shared_ptr<TrabalhadorConexao> trabalhador;
    // A batch of rows its thread is fetching while no one waits for it.
    LoteAdiante* emVoo = nullptr;

    // nullptr when the transaction has ended or the connection is closed.
    Firebird::ITransaction* handle(std::uint64_t id) const;
    void encerraTransacao(std::uint64_t id, bool commit);
    void descartaTodas() noexcept;
};

// What a use of a closed connection, or of what was opened on it, throws.
ErroBanco conexaoFechada();

// Makes an engine call of the connection's own (a transaction's start, commit or rollback) as a
// statement's calls are made: on the connection's thread while the caller handles its events,
// during a span of statements. A Cancel never stops it; what it throws reaches the caller.
void chamaConexao(EstadoConexao& conexao, std::function<void()> chamada);

}  // namespace detalhe

}  // namespace tceto
