#pragma once

#include <QString>

#include "db/Conexao.h"

namespace tceto {

// The connection as the settings describe it: the client library and the exercise's database from
// ZORV.INI (keys DLL and Ano, and the database folder of PegaCaminho), and the account from
// TCETO.INI beside the executable (section CONEXAO: USUARIO, SENHA, PAPEL), so that no credential
// is written into the program.
struct ConfigConexao {
    QString biblioteca;  // DLL as read when it is not blank, else the platform's client library
    QString banco;       // ready for the connection: "server:path" or a native file path
    // The same path as ZORV.INI writes it, for the user's texts: the clerk finds there what to
    // correct (C:\ZORV_8\... stays so where the connection's path has "/").
    QString bancoEscrito;
    QString usuario;
    QString senha;
    QString papel;
    QString servidor;  // Servidor as read: empty on a local installation (embedded engine)

    ParametrosConexao parametros() const { return {banco, usuario, senha, papel}; }
    // A local installation whose database path the client library reads as "server:path" (a
    // colon that is no drive's), so that it looks for a server instead of opening the file.
    bool caminhoLocalLidoComoServidor() const;
};

// TCETO.INI in the executable's folder (found without regard to case).
QString arquivoTcetoIni();

// Reads the settings anew. Missing files and keys give empty texts; the connection then reports
// what the server makes of them.
ConfigConexao leConfigConexao();

}  // namespace tceto
