/*
 * Keeps one Firebird test database per process: the first call to instancia loads the client
 * library, creates the database file in the temporary test folder and keeps its path, and later
 * calls reuse it. conecta opens a new connection each time, and executa runs one statement on a
 * connection of its own. anexoDe and transacoesAbertas read the server's current attachment and
 * monitoring data to count open transactions.
 */
#include "BancoTemporario.h"

#include <stdexcept>

#include "support/TestDatabase.h"

namespace tceto::teste {

BancoTemporario& BancoTemporario::instancia() {
    // A function-local static is built once, on first use; if its constructor throws, the next
    // call tries again.
    static BancoTemporario banco;
    return banco;
}

BancoTemporario::BancoTemporario() {
    test::garanteFirebirdLock();
    QString erro;
    cliente_ = ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao(), &erro);
    if (!cliente_) {
        throw std::runtime_error(erro.toStdString());
    }
    caminho_ = test::pastaTemporaria() + QStringLiteral("/CAMADA.FDB");
    Conexao c(cliente_);
    c.criaBanco(parametros());
}

ParametrosConexao BancoTemporario::parametros() const {
    return {caminho_, QStringLiteral("TESTADOR"), QStringLiteral("segredo"), QString()};
}

std::unique_ptr<Conexao> BancoTemporario::conecta() const {
    auto c = std::make_unique<Conexao>(cliente_);
    c->conecta(parametros());
    return c;
}

void BancoTemporario::executa(const QString& sql) const {
    auto c = conecta();
    Comando(*c, sql).executa();
}

namespace {

qint64 umInteiro(Comando& comando) {
    Cursor cursor = comando.abre();
    // -1 stands for both no row and a null result.
    return cursor.proximo() ? cursor.inteiro(0).value_or(-1) : -1;
}

}  // namespace

qint64 anexoDe(Conexao& conexao) {
    Comando c(conexao, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    return umInteiro(c);
}

qint64 transacoesAbertas(Conexao& observador, qint64 anexo) {
    Comando c(observador,
              QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = ?"));
    c.define(0, Value(anexo));
    return umInteiro(c);
}

}  // namespace tceto::teste
