#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "db/Coluna.h"
#include "db/Conexao.h"

namespace tceto {

namespace detalhe {

// A prepared statement, shared by its Comando and the cursors opened from it.
struct EstadoComando {
    std::shared_ptr<EstadoConexao> conexao;
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* entrada = nullptr;
    Firebird::IMessageMetadata* saida = nullptr;
    std::vector<Coluna> colunas;
    unsigned tamanhoSaida = 0;
    bool temCursor = false;
    QString sql;
    // Whether the engine calls it a SELECT.
    bool select = false;
    // Whether the statement is a plain read; known once first asked.
    std::optional<bool> leitura;

    EstadoComando() = default;
    ~EstadoComando();
    EstadoComando(const EstadoComando&) = delete;
    EstadoComando& operator=(const EstadoComando&) = delete;
};

// Whether the statement is a plain SELECT: one that reads and changes nothing (a SELECT that
// locks its rows or takes a sequence's next number, or an EXECUTE BLOCK, is not one).
bool eLeitura(EstadoComando& e);

}  // namespace detalhe

}  // namespace tceto
