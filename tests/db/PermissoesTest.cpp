#include <gtest/gtest.h>

#include "db/ClienteFirebird.h"
#include "db/Comando.h"
#include "db/Conexao.h"
#include "db/ErroBanco.h"
#include "support/TestDatabase.h"

using namespace tceto;

namespace {

// A database made from the schema lets the module's user, its role and every other user of the
// accounting product read and write every table, without a grant made by hand.
TEST(PermissoesDoEsquema, EveryTableIsGrantedToTheRoleTheModulesUserAndEveryone) {
    const QString banco = test::criaBancoTeste(true);
    const QStringList semConcessao = test::consultaIsql(
        banco,
        QStringLiteral(
            "SELECT TRIM(R.RDB$RELATION_NAME) || ' ' || G.NOME FROM RDB$RELATIONS R CROSS JOIN "
            "(SELECT 'ROLENAME' AS NOME FROM RDB$DATABASE UNION ALL SELECT 'XQTZORV8' FROM "
            "RDB$DATABASE UNION ALL SELECT 'PUBLIC' FROM RDB$DATABASE) G "
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND (SELECT COUNT(DISTINCT "
            "P.RDB$PRIVILEGE) FROM RDB$USER_PRIVILEGES P WHERE P.RDB$RELATION_NAME = "
            "R.RDB$RELATION_NAME AND P.RDB$USER = G.NOME AND P.RDB$PRIVILEGE IN ('S', 'I', "
            "'U', 'D', 'R')) < 5 ORDER BY 1;"));
    EXPECT_TRUE(semConcessao.isEmpty()) << semConcessao.join(u'\n').toStdString();

    // Another user of the product, through the embedded engine, which takes the name as given.
    QString erro;
    auto cliente = ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao(), &erro);
    ASSERT_TRUE(cliente) << erro.toStdString();
    Conexao outro(cliente);
    outro.conecta({banco, QStringLiteral("OUTRO_USUARIO"), QStringLiteral("x"), {}});
    Transacao t = outro.iniciaTransacao();
    try {
        Comando(outro, QStringLiteral("UPDATE CADCLI SET BLOQMSG = 'teste'"), &t).executa(&t);
        Comando le(outro, QStringLiteral("SELECT COUNT(*) FROM CONDIA_TCE"), &t);
        Cursor linha = le.abre(&t);
        ASSERT_TRUE(linha.proximo());
        EXPECT_GT(linha.inteiro(0).value_or(0), 0);
    } catch (const ErroBanco& e) {
        ADD_FAILURE() << e.texto().toStdString();
    }
    t.rollback();
}

}  // namespace
