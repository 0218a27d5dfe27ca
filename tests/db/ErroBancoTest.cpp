/*
 * Checks the text ErroBanco builds for the user when a write fails on a fresh test database. A
 * LinhaPresa keeps its own update of CADCLI pending, so this connection's updates of that table
 * are refused. Those refusals must count as lock conflicts both with and without a wait, and must
 * name the given subject. An update of a table that does not exist must not count as a lock
 * conflict, and only prefixes the action.
 */
#include <gtest/gtest.h>

#include "db/ClienteFirebird.h"
#include "db/Comando.h"
#include "db/Conexao.h"
#include "db/ErroBanco.h"
#include "support/LinhaPresa.h"
#include "support/TestDatabase.h"

using namespace tceto;

namespace {

// The text of a failed write for the user: a row another user holds, met with and without a
// wait, is named in Portuguese before the engine's text; any other refusal is the engine's text
// after what could not be done.
TEST(ErroBanco, AHeldRowIsTheReasonInPortugueseAndAnyOtherRefusalTheEnginesText) {
    const ParametrosConexao parametros{
        test::criaBancoTeste(true), QString::fromUtf8(test::kUsuario),
        QString::fromUtf8(test::kSenha), QString::fromUtf8(test::kPapel)};
    QString motivo;
    auto cliente = ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao(), &motivo);
    ASSERT_TRUE(cliente) << motivo.toStdString();
    Conexao conexao(cliente);
    conexao.conecta(parametros);
    // Kept alive for the whole test so that both of the loop's updates meet the row it holds.
    const test::LinhaPresa outroUsuario(cliente, parametros,
                                        QStringLiteral("UPDATE CADCLI SET BLOQMSG = 'em uso'"));
    // Returns the ErroBanco raised when preparing or running `sql`, or nullopt if the statement
    // succeeds. `espera` chooses a waiting transaction or a no-wait one.
    const auto erroDe = [&](const char* sql, bool espera) -> std::optional<ErroBanco> {
        try {
            Transacao t =
                espera ? conexao.iniciaTransacaoInterna() : conexao.iniciaTransacaoSemEspera();
            Comando(conexao, QString::fromLatin1(sql), &t).executa(&t);
        } catch (const ErroBanco& erro) {
            return erro;
        }
        return std::nullopt;
    };
    const QString acao = QStringLiteral("A gravação falhou");
    for (const bool espera : {false, true}) {
        SCOPED_TRACE(espera ? "after a wait" : "without a wait");
        const std::optional<ErroBanco> presa =
            erroDe("UPDATE CADCLI SET BLOQMSG = 'outro'", espera);
        ASSERT_TRUE(presa.has_value());
        EXPECT_TRUE(presa->conflitoDeTrava());
        // The engine's own message follows the carriage returns unchanged, so it is compared
        // through texto() rather than written out.
        EXPECT_EQ(presa->textoPara(acao, QStringLiteral("o registro de parâmetros")),
                  acao +
                      QStringLiteral(": o registro de parâmetros está sendo alterado por outro "
                                     "usuário. Tente novamente quando ele concluir a "
                                     "alteração.\r\rMensagem do banco de dados:\r") +
                      presa->texto());
    }
    const std::optional<ErroBanco> outra = erroDe("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1", true);
    ASSERT_TRUE(outra.has_value());
    EXPECT_FALSE(outra->conflitoDeTrava());
    // Without a subject, the text is just the action, ": " and the engine's message, as in "A
    // gravação falhou: <engine text>".
    EXPECT_EQ(outra->textoPara(acao), acao + QStringLiteral(": ") + outra->texto());
}

}  // namespace
