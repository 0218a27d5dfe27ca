/*
 * Checks TrataErro with consultaBloqueioBanco against a test database: the helper writes lock
 * values over a connection of its own, and each call is compared with the one box the stored lock
 * should give, ending with the general box once the settings lead to a database that cannot be
 * reached.
 */
#include <gtest/gtest.h>

#include "core/Caminhos.h"
#include "core/Ini.h"
#include "db/ClienteFirebird.h"
#include "db/Comando.h"
#include "db/Conexao.h"
#include "db/TrataErro.h"
#include "support/TestDatabase.h"

using namespace tceto;

namespace {

void gravaBloqueio(const QString& banco, const QString& bloqueado, const QString& usuario,
                   const QString& mensagem) {
    Conexao conexao(ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao()));
    conexao.conecta({banco, QString::fromUtf8(test::kUsuario), QString::fromUtf8(test::kSenha),
                     QString::fromUtf8(test::kPapel)});
    // No WHERE clause, so every CADCLI row takes the same three values.
    Comando atualiza(conexao,
                     QStringLiteral("UPDATE CADCLI SET BLOQBANCO = ?, BLOQNOME = ?, BLOQMSG = ?"));
    atualiza.defineTodos({Value(bloqueado), Value(usuario), Value(mensagem)});
    atualiza.executa();
}

}  // namespace

TEST(TrataErroBloqueio, ReadsTheLockOnAConnectionOfItsOwnFromTheSettings) {
    const test::InstalacaoTeste instalacao = test::criaInstalacaoTeste(true);
    // Points the settings lookup at the test installation; it is set back to empty at the end so
    // later tests start without it.
    definePastaExecutavel(instalacao.raiz);
    const QString erro = QStringLiteral(
        "exception 7\nE_BLOQUEIO\nOperação não permitida, banco de dados bloqueado!");

    gravaBloqueio(instalacao.banco, QStringLiteral("S"), QStringLiteral("JOÃO"),
                  QStringLiteral("Virada do exercício"));
    EXPECT_EQ(TrataErro(erro, consultaBloqueioBanco),
              QList{mensagemErro(
                  QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados "
                                 "bloqueado para manutenção!\r\rA Operação será cancelada.\r\r"
                                 "Usuário responsável pelo bloqueio: JOÃO\rMensagem do usuário: "
                                 "Virada do exercício\r\rErro:") +
                  erro)});

    // BLOQBANCO "N" means no lock: the user and message are not shown and only the plain error box
    // remains.
    gravaBloqueio(instalacao.banco, QStringLiteral("N"), QString(), QString());
    EXPECT_EQ(TrataErro(erro, consultaBloqueioBanco), QList{mensagemErro(erro)});

    // A database the settings cannot reach: the check fails and the general box says so.
    IniFile zorv(instalacao.zorvIni);
    ASSERT_TRUE(zorv.writeString(u"ZORV", u"Ano", QStringLiteral("1999")));
    EXPECT_EQ(TrataErro(erro, consultaBloqueioBanco),
              QList{mensagemErro(QStringLiteral("Ocorreram Problemas...\r") + erro)});
    definePastaExecutavel({});
}
