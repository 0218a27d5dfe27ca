#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/Value.h"
#include "db/Coluna.h"
#include "db/Conexao.h"
#include "db/ConversaoValores.h"
#include "db/Cursor.h"
#include "db/DuranteComandos.h"

namespace tceto {

namespace detalhe {
struct EstadoComando;
}

// A prepared SQL statement with parameters (?), bound by position from 0. Values travel as bound
// parameters only; texts are sent as Windows-1252. The statement can be run many times.
//
// Given no transaction, a statement runs in the connection's active transaction, or in one of its
// own that is committed when it ends (for a cursor: when it reaches its end or is closed).
class Comando {
  public:
    Comando(Conexao& conexao, const QString& sql, Transacao* transacao = nullptr);
    ~Comando();
    Comando(Comando&&) noexcept;
    Comando& operator=(Comando&&) noexcept;
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    const QString& sql() const { return sql_; }
    int quantidadeParametros() const;
    const std::vector<Coluna>& colunas() const;

    // A parameter not given is NULL.
    void define(int indice, const Value& valor);
    void defineTodos(const std::vector<Value>& valores);
    void limpaParametros();

    // Runs a statement that returns no rows; the number of rows it changed.
    std::uint64_t executa(Transacao* transacao = nullptr);
    Cursor abre(Transacao* transacao = nullptr);

  private:
    struct Escolha;
    Escolha escolheTransacao(Transacao* transacao);
    Firebird::IMessageMetadata* montaEntrada(Firebird::ITransaction* tra);
    // Before every statement: the function between statements, then the observer.
    void anuncia() const;

    Conexao* conexao_ = nullptr;
    QString sql_;
    std::shared_ptr<detalhe::EstadoComando> estado_;
    std::vector<Value> parametros_;
    Firebird::IMessageMetadata* metaEntrada_ = nullptr;
    std::vector<std::uint64_t> assinatura_;
    std::vector<unsigned char> bufferEntrada_;
};

}  // namespace tceto
