#include <gtest/gtest.h>

#include <memory>

#include "BancoTemporario.h"
#include "db/Comando.h"
#include "db/ConsultaTabela.h"

using namespace tceto;
using tceto::teste::BancoTemporario;

namespace {

qint64 umValor(Conexao& conexao, const QString& sql, const Value& parametro) {
    Comando c(conexao, sql);
    c.define(0, parametro);
    Cursor cursor = c.abre();
    return cursor.proximo() ? cursor.inteiro(0).value_or(-1) : -1;
}

// The statements an attachment holds prepared, as another attachment sees them.
qint64 preparados(Conexao& observador, qint64 anexo) {
    return umValor(
        observador,
        QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ?"),
        Value(anexo));
}

const QString kDobro = QStringLiteral("SELECT CAST(? AS INTEGER) * 2 AS DOBRO FROM RDB$DATABASE");
const QString kCentena =
    QStringLiteral("SELECT CAST(? AS INTEGER) + 100 AS CENTENA, 'x' AS OUTRA FROM RDB$DATABASE");

// A query table reads a text again through the statement it prepared for it: each read takes its
// own values and its own text's columns, whatever was read between, also once the text's
// statement was prepared on a connection since closed, and the statements kept prepared stay few
// however many texts a run reads.
TEST(LeituraRepetida, ATextReadAgainTakesItsOwnValuesColumnsAndConnection) {
    std::unique_ptr<Conexao> conexao = BancoTemporario::instancia().conecta();
    std::unique_ptr<Conexao> observador = BancoTemporario::instancia().conecta();
    ConsultaTabela tabela([&]() -> Conexao& { return *conexao; });
    const auto le = [&](const QString& sql, qint32 valor) {
        tabela.defineSql(sql);
        tabela.defineParametros({Value(valor)});
        tabela.abre();
        return tabela.fieldCount() == 0
                   ? QString()
                   : tabela.field(0).name + u'=' + tabela.valueAt(0, 0).toText() + u'/' +
                         QString::number(tabela.fieldCount());
    };
    const struct {
        const QString& sql;
        qint32 valor;
        const char* esperado;
    } leituras[] = {
        {kDobro, 1, "DOBRO=2/1"}, {kDobro, 5, "DOBRO=10/1"},      {kCentena, 1, "CENTENA=101/2"},
        {kDobro, 3, "DOBRO=6/1"}, {kCentena, 2, "CENTENA=102/2"},
    };
    for (const auto& l : leituras) {
        EXPECT_EQ(le(l.sql, l.valor), QString::fromLatin1(l.esperado)) << l.sql.toStdString();
    }

    conexao->desconecta();
    conexao->conecta(BancoTemporario::instancia().parametros());
    EXPECT_EQ(le(kDobro, 4), QStringLiteral("DOBRO=8/1"));

    const qint64 anexo =
        umValor(*conexao, QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE WHERE 1 = ?"),
                Value(qint32(1)));
    for (qint32 n = 0; n < 40; ++n) {
        const QString texto =
            QStringLiteral("SELECT CAST(? AS INTEGER) + %1 AS SOMA FROM RDB$DATABASE").arg(n);
        ASSERT_EQ(le(texto, 1), QStringLiteral("SOMA=%1/1").arg(n + 1));
    }
    EXPECT_LE(preparados(*observador, anexo), 20);
    EXPECT_EQ(le(kCentena, 7), QStringLiteral("CENTENA=107/2"));
}

}  // namespace
