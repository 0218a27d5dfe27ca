#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Mensagem.h"
#include "data/MemTable.h"
#include "db/Conexao.h"
#include "db/ConfigConexao.h"
#include "db/ConsultaSql.h"
#include "db/ConsultaTabela.h"
#include "db/ErroBanco.h"

namespace tceto {

// The client library named by the settings could not be loaded: the connection fails, and the
// user must first be shown `mensagem()` (after which the program ends).
class ErroBibliotecaCliente : public ErroBanco {
  public:
    ErroBibliotecaCliente(Mensagem mensagem, const QString& motivo);
    const Mensagem& mensagem() const { return mensagem_; }

  private:
    Mensagem mensagem_;
};

// A transaction slot shared by several windows: begun only when the connection has no active
// transaction, ended by commit or rollback, which also empties it. It never stays half-open: a
// commit that fails is rolled back before its error is passed on.
class SlotTransacao {
  public:
    explicit SlotTransacao(FonteConexao conexao);

    bool ativa() const { return transacao_.ativa(); }
    // Begins a transaction into the slot unless the connection already has one; true when it
    // began one.
    bool iniciaSeInativa();
    // Commits the slot's transaction and empties the slot (nothing to do when it is empty).
    void commit();
    // Rolls back and empties; never throws for a connection that is gone.
    void rollback() noexcept;
    Transacao* transacao() { return ativa() ? &transacao_ : nullptr; }

  private:
    FonteConexao conexao_;
    Transacao transacao_;
};

// The database data module: the one connection to the exercise's database, the query chains
// every part of the program reads and writes through, the problem log, the run's cancel flag and
// the shared transaction slot. Creating it opens nothing; the first connection (asked for by
// the main window, or by any chain used while disconnected) runs the before-connect step.
//
// One thread: everything here runs on the window system's thread, one statement at a time.
class TDM {
  public:
    TDM();
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // The before-connect step: reads the settings, loads the client library they name and sets
    // the database file. The message to show when the library cannot be loaded.
    std::optional<Mensagem> antesDeConectar();
    // Connects when not connected. ErroBibliotecaCliente when the library cannot be loaded,
    // ErroBanco with the server's text when the database refuses.
    void conecta();
    // Closes the queries and rolls back the slots' transactions, then the connection.
    void desconecta() noexcept;
    bool conectado() const { return Conexao.conectada(); }
    // The connection, connected first when it is not.
    tceto::Conexao& conexaoAberta();
    // The settings of the last before-connect step.
    const ConfigConexao& config() const { return config_; }

    // The problem log's record, in the order of its fields.
    static std::vector<FieldDef> camposCdsLog();
    // Creates the problem log empty (a log without fields has never been opened).
    void criaCdsLog();

    // Tells the user of a change of the parameter row that the database refused (the error
    // messages of the program are built elsewhere).
    void defineTratamentoErro(std::function<void(const QString& erro)> trata);

    tceto::Conexao Conexao;
    ConsultaTabela CdsAux;
    ConsultaTabela CdsGeral;
    ConsultaTabela cdsVer;
    // The parameter row CADCLI; its changes are applied key-only, each refused change reported
    // through defineTratamentoErro: a deletion goes back to the record it was, an insertion or a
    // modification keeps its changed values in the change log.
    ConsultaTabela CdsCliente;
    ConsultaSql QrAux;
    ConsultaSql QrAtualiza;
    ConsultaSql qrAux1;
    MemTable CdsLog;
    bool Cancelado = false;
    SlotTransacao Transacao;
    // The first-run import's and the entity register's own slot.
    SlotTransacao TransacaoEntidade;

  private:
    FonteConexao fonte();

    ConfigConexao config_;
    std::function<void(const QString&)> trataErro_;
};

// The before-connect message for a client library that cannot be loaded.
Mensagem mensagemBibliotecaAusente(const QString& biblioteca);

}  // namespace tceto
