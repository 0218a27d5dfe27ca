#include <gtest/gtest.h>

#include <memory>

#include "BancoTemporario.h"
#include "core/Caminhos.h"
#include "db/Comando.h"
#include "db/ConsultaSql.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "support/TestDatabase.h"

using namespace tceto;
using tceto::teste::anexoDe;
using tceto::teste::BancoTemporario;
using tceto::teste::transacoesAbertas;

namespace {

// A read that lasts seconds in the engine before its one row: long enough for a Cancel to meet
// it wherever it is.
const QString kLeituraLonga = QStringLiteral(
    "SELECT COUNT(*) FROM RDB$TYPES A CROSS JOIN RDB$TYPES B CROSS JOIN RDB$TYPES C");

// Rows that each take the engine a moment: a batch fetched ahead lasts.
const QString kLinhasLentas = QStringLiteral(
    "SELECT A.RDB$TYPE, (SELECT COUNT(*) FROM RDB$TYPES B CROSS JOIN RDB$TYPES C "
    "WHERE B.RDB$TYPE + C.RDB$TYPE <> A.RDB$TYPE) FROM RDB$TYPES A");

// Whether the engine still holds the attachment, as another connection sees it.
bool anexoAberto(Conexao& observador, qint64 anexo) {
    Comando c(observador,
              QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"));
    c.define(0, Value(anexo));
    Cursor cursor = c.abre();
    return cursor.proximo() && cursor.inteiro(0) != 0;
}

// Runs `abre` with a Cancel clicked as soon as the read has lasted a moment; true when the read
// was interrupted.
template <typename F>
bool comCancelamento(F abre) {
    duranteComandos([] { interrompeLeitura(); });
    bool interrompida = false;
    try {
        abre();
    } catch (const ComandoInterrompido&) {
        interrompida = true;
    }
    duranteComandos({});
    return interrompida;
}

class Fechamento : public ::testing::Test {
  protected:
    void TearDown() override { duranteComandos({}); }
};

// A query whose read a Cancel or a failure stopped is closed at once, and the transaction its
// read began ends with it, instead of both lasting until the query is used again (or until the
// connection is closed under them).
TEST_F(Fechamento, AReadStoppedByACancelOrAFailureClosesItsQueryAtOnce) {
    std::unique_ptr<Conexao> conexao = BancoTemporario::instancia().conecta();
    std::unique_ptr<Conexao> observador = BancoTemporario::instancia().conecta();
    const qint64 anexo = anexoDe(*conexao);
    ConsultaSql consulta([&]() -> Conexao& { return *conexao; });

    consulta.defineSql(kLeituraLonga);
    ASSERT_TRUE(comCancelamento([&] { consulta.abre(); }));
    EXPECT_FALSE(consulta.ativa());
    EXPECT_FALSE(consulta.cursor().aberto());
    EXPECT_EQ(transacoesAbertas(*observador, anexo), 0);

    // A row the engine refuses halfway through the rows, met by the next row's fetch.
    consulta.defineSql(
        QStringLiteral("SELECT 1 / (2 - RDB$TYPE) FROM RDB$TYPES WHERE RDB$TYPE IN (1, 2) "
                       "ORDER BY RDB$TYPE"));
    consulta.abre();
    ASSERT_FALSE(consulta.eof());
    EXPECT_THROW(
        {
            while (!consulta.eof()) {
                consulta.proximo();
            }
        },
        ErroBanco);
    EXPECT_FALSE(consulta.ativa());
    EXPECT_EQ(transacoesAbertas(*observador, anexo), 0);

    // The query is as good as new.
    consulta.defineSql(QStringLiteral("SELECT 7 FROM RDB$DATABASE"));
    consulta.abre();
    ASSERT_FALSE(consulta.eof());
    EXPECT_EQ(consulta.cursor().inteiro(0), 7);
}

// A cursor, a statement or a transaction left over once its connection is closed finds it gone:
// closing or freeing it then makes no call on the handles the detach freed.
TEST_F(Fechamento, WhatOutlivesItsConnectionClosesWithoutTheEngine) {
    std::unique_ptr<Conexao> conexao = BancoTemporario::instancia().conecta();
    auto comando =
        std::make_unique<Comando>(*conexao, QStringLiteral("SELECT RDB$TYPE_NAME FROM RDB$TYPES"));
    Cursor lida = comando->abre();
    ASSERT_TRUE(lida.proximo());
    Comando longo(*conexao, kLeituraLonga);
    Cursor interrompida;
    ASSERT_TRUE(comCancelamento([&] {
        interrompida = longo.abre();
        interrompida.proximo();
    }));
    Transacao transacao = conexao->iniciaTransacao();

    conexao->desconecta();
    EXPECT_FALSE(transacao.ativa());
    EXPECT_THROW(transacao.commit(), ErroBanco);
    // The read left open refuses its next row, and says why: not an error from the engine.
    try {
        lida.proximo();
        ADD_FAILURE() << "a row read without a connection";
    } catch (const ErroBanco& erro) {
        EXPECT_TRUE(erro.codigos().empty()) << erro.texto().toStdString();
    }
    EXPECT_FALSE(lida.aberto());
    lida.fecha();
    EXPECT_FALSE(lida.aberto());
    comando.reset();
}

// A connection closed while its thread still fetches a read's next batch waits for that batch
// before anything is closed under it: the detach is made, and the read refuses its next row.
TEST_F(Fechamento, AConnectionClosedWhileABatchIsFetchedWaitsForTheBatch) {
    std::unique_ptr<Conexao> conexao = BancoTemporario::instancia().conecta();
    std::unique_ptr<Conexao> observador = BancoTemporario::instancia().conecta();
    const qint64 anexo = anexoDe(*conexao);
    duranteComandos([] {});
    Comando comando(*conexao, kLinhasLentas);
    Cursor cursor = comando.abre();
    cursor.leEmSequencia();
    ASSERT_TRUE(cursor.proximo());
    // From the second row on, the next batch is fetched meanwhile.
    ASSERT_TRUE(cursor.proximo());
    // The span of statements ends with the batch in flight, as a run that stops may leave it.
    duranteComandos({});
    conexao->desconecta();
    EXPECT_FALSE(anexoAberto(*observador, anexo));
    EXPECT_THROW(cursor.proximo(), ErroBanco);
}

// The data module closes its queries, a read a Cancel stopped among them, before it closes the
// connection; destroyed, it leaves nothing open behind.
TEST_F(Fechamento, TheDataModuleClosesItsQueriesBeforeItsConnection) {
    const test::InstalacaoTeste instalacao = test::criaInstalacaoTeste(false);
    definePastaExecutavel(instalacao.raiz);
    auto dm = std::make_unique<TDM>();
    dm->conecta();
    Conexao observador(dm->Conexao.clienteCompartilhado());
    observador.conecta(dm->config().parametros());
    const qint64 anexo = anexoDe(dm->Conexao);

    dm->QrAux.defineSql(QStringLiteral("SELECT RDB$TYPE_NAME FROM RDB$TYPES"));
    dm->QrAux.abre();
    ASSERT_FALSE(dm->QrAux.eof());
    dm->QrAtualiza.defineSql(kLeituraLonga);
    ASSERT_TRUE(comCancelamento([&] { dm->QrAtualiza.abre(); }));
    // The stopped read's transaction has ended; the read left open keeps its own.
    EXPECT_EQ(transacoesAbertas(observador, anexo), 1);

    dm->desconecta();
    EXPECT_FALSE(dm->conectado());
    for (ConsultaSql* consulta : {&dm->QrAux, &dm->QrAtualiza, &dm->qrAux1}) {
        EXPECT_FALSE(consulta->ativa());
        EXPECT_FALSE(consulta->cursor().aberto());
    }

    // Connected again, the queries prepare anew; destroyed with a read open, the module closes it.
    dm->QrAux.abre();
    ASSERT_FALSE(dm->QrAux.eof());
    dm.reset();
    definePastaExecutavel(QString());
}

}  // namespace
