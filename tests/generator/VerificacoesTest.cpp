/*
 * Runs verificaAntesDaGeracao, the checks made before files are generated, against a database
 * created from the schema for each test. The messages it would show are recorded instead of
 * displayed. Each test inserts rows with raw SQL and runs the checks for a 2013 period and an
 * entity. It then inspects the recorded messages, the boolean result and the commitment mismatch
 * report handed to the callback. The result is false where generation must stop, and true when
 * only warnings were shown. The file also covers formataMilhares, which formats the amounts in
 * those messages, and cancellation, which is traced through observaComandos.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "db/Comando.h"
#include "db/ConsultaSql.h"
#include "generator/Verificacoes.h"
#include "support/TestDatabase.h"

using namespace tceto;

namespace {

// Records each message in order and always answers Ok, so any check that asks the user goes on as
// if the user accepted.
class Gravador : public ApresentadorMensagens {
  public:
    RespostaMensagem mostra(const Mensagem& m) override {
        mensagens.push_back(m);
        return RespostaMensagem::Ok;
    }
    std::vector<Mensagem> mensagens;
};

// A schema-only database with the parameter row of 2013 and whatever each test adds.
class Verificacoes : public ::testing::Test {
  protected:
    // The client library must load, or the test stops at the ASSERT. ConsultaSql receives a
    // lambda, not the connection itself, so it reaches the connection owned by this fixture on
    // each use.
    void SetUp() override {
        banco = test::criaBancoTeste(false);
        cliente = ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao());
        ASSERT_TRUE(cliente);
        conexao = std::make_unique<Conexao>(cliente);
        conexao->conecta({banco, QString::fromLatin1(test::kUsuario),
                          QString::fromLatin1(test::kSenha), QString::fromLatin1(test::kPapel)});
        consulta = std::make_unique<ConsultaSql>([this]() -> Conexao& { return *conexao; });
        // Inserts the one parameter row every check reads: entity 1 and year 2013.
        sql("INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (1, 2013)");
    }
    void TearDown() override {
        // consulta goes first because its lambda refers to conexao. The connection is closed
        // before the database file is removed.
        consulta.reset();
        conexao.reset();
        QFile::remove(banco);
    }

    void sql(const char* texto) { Comando(*conexao, QString::fromUtf8(texto)).executa(); }

    // The year is fixed at 2013, and periodo is dereferenced, so bim must be a valid code.
    // "TCE-TO" is the title given to the stop message. The report callback overwrites relatorio,
    // and an empty cancelada means the checks are never cancelled.
    bool verifica(const char* bim, qint64 entidade = 1,
                  const std::function<bool()>& cancelada = {}) {
        return verificaAntesDaGeracao(
            *consulta, *periodo(QString::fromLatin1(bim), 2013), entidade, gravador,
            QStringLiteral("TCE-TO"),
            [this](const std::vector<InconsistenciaVinculo>& l) { relatorio = l; }, cancelada);
    }

    // Joins each message as "title: text" so a failure prints what the user would have seen.
    QStringList textos() const {
        QStringList t;
        for (const Mensagem& m : gravador.mensagens) {
            t << m.titulo + QStringLiteral(": ") + m.texto;
        }
        return t;
    }

    QString banco;
    std::shared_ptr<ClienteFirebird> cliente;
    std::unique_ptr<Conexao> conexao;
    std::unique_ptr<ConsultaSql> consulta;
    Gravador gravador;
    std::vector<InconsistenciaVinculo> relatorio;
};

// The input uses a decimal comma. Output rounds to two places and puts points between thousands.
// 999,999 carries into 1.000,00, and -0,004 rounds to zero and loses its minus sign, while -0,1
// keeps it.
TEST(FormataMilhares, WritesThousandsWithPointsAndTwoDecimalsWithAComma) {
    const struct {
        const char* valor;
        const char* texto;
    } casos[] = {{"0", "0,00"},
                 {"12,5", "12,50"},
                 {"999,999", "1.000,00"},
                 {"1234,5", "1.234,50"},
                 {"-1234567,89", "-1.234.567,89"},
                 {"-0,004", "0,00"},
                 {"-0,1", "-0,10"},
                 {"100000", "100.000,00"}};
    for (const auto& c : casos) {
        EXPECT_EQ(formataMilhares(*Decimal::fromText(QString::fromLatin1(c.valor))),
                  QString::fromLatin1(c.texto))
            << c.valor;
    }
}

// The journal row with IE 33 on December 31 meets the closing-entry rule of 07. With no other
// data, every period passes without a message.
TEST_F(Verificacoes, CleanDataPassesEveryPeriodWithoutAMessage) {
    sql("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI) "
        "VALUES (1, 1, '2013-12-31', 33, '1', 0, 0)");
    for (const char* bim : {"00", "01", "03", "06", "07", "08"}) {
        EXPECT_TRUE(verifica(bim)) << bim;
    }
    EXPECT_TRUE(gravador.mensagens.empty());
}

// Order 7 has no RATEIO_PAGAMENTO row and belongs to entity 2, yet it still counts. Order 8 has a
// row and never counts. The warning appears only once the period's end reaches April 30, as in
// bimester 02. Even then verifica returns true, with one error-icon message.
TEST_F(Verificacoes, UndistributedPaymentsOfAnyEntityUpToThePeriodWarnOnly) {
    sql("INSERT INTO ORDPAG (ORDPG, EMPRESA, COMP, DTPAG) VALUES (7, 2, 'S', '2013-04-30')");
    sql("INSERT INTO ORDPAG (ORDPG, EMPRESA, COMP, DTPAG) VALUES (8, 1, 'S', '2013-05-02')");
    sql("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG) VALUES (1, 8)");
    EXPECT_TRUE(verifica("01"));
    EXPECT_TRUE(gravador.mensagens.empty()) << "April lies after the first bimester";
    EXPECT_TRUE(verifica("00"));
    EXPECT_TRUE(gravador.mensagens.empty()) << "the initial budget skips the warnings";
    EXPECT_TRUE(verifica("02"));
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    EXPECT_EQ(gravador.mensagens[0], mensagemPagamentosSemRateio());
    EXPECT_EQ(gravador.mensagens[0].titulo, QStringLiteral("Geração Com Problemas!!!"));
    EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Erro);
    EXPECT_TRUE(gravador.mensagens[0].texto.contains(
        QStringLiteral("empenho!\rEntre no módulo contas, no menu \"Conta Corrente\"")));
}

// At first the revenue side matches: 1234,50 in the accounts against a credit of 1234,50 on
// account 621200000 in the journal. The expense side, 1500 against 0, must stay silent while that
// holds.
TEST_F(Verificacoes, ExpenseTotalsAreComparedOnlyAfterARevenueMismatch) {
    sql("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')");
    sql("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')");
    // The expense side differs from the start; it must stay silent while revenue agrees.
    sql("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, TPEM) "
        "VALUES (1, 1, '2013-06-30 17:00', 1500, 'OR')");
    // A receipt in the afternoon of the period's last day belongs to the period.
    sql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN) VALUES (1, 1234.5, '2013-06-30 15:00')");
    sql("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI) "
        "VALUES (1, 1, '2013-05-01', 10, '621200000', 0, 1234.5)");
    EXPECT_TRUE(verifica("03"));
    EXPECT_TRUE(gravador.mensagens.empty()) << textos().join('\n').toStdString();

    // A journal line of a closing type does not count; now revenue differs, and expense too.
    sql("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI) "
        "VALUES (2, 1, '2013-05-01', 32, '621300000', 0, 999)");
    sql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN) VALUES (1, 1000000, '2013-05-10')");
    EXPECT_TRUE(verifica("03"));
    // Lines are separated by \r, and each text ends in its own run of dashes, 61 and 65 long.
    const QStringList esperado{
        QStringLiteral("Atenção: Receitas orçamentárias lançadas no periodo não estão atualizadas "
                       "no diário Razão.\rEfetue novamente no diário razão os lançamentos de "
                       "rotina do periodo! \r\r----------------TOTAL ORÇAMENTÁRIO DE "
                       "RECEITAS---------------\rMÓDULO CONTAS           = 1.001.234,50\r"
                       "MÓDULO DIÁRIO-SICAP = 1.234,50\r") +
            QString(61, u'-'),
        QStringLiteral("Atenção: Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não "
                       "estão atualizadas no diário Razão. \rEfetue novamente no diário razão os "
                       "lançamentos de rotina do periodo!\r\r-------------TOTAL ORÇAMENTÁRIO DE "
                       "DESPESAS EMPENHADAS-----------\rMÓDULO CONTAS           = 1.500,00\r"
                       "MÓDULO DIÁRIO-SICAP = 0,00\r") +
            QString(65, u'-')};
    EXPECT_EQ(textos(), esperado);
    // Both are warnings with the Aviso icon, and verifica still returns true.
    EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Aviso);
}

// A Cancel that comes while a check's statement runs ends the checks after that statement: no
// further statement and no further message.
TEST_F(Verificacoes, ACancelEndsTheChecksAfterTheStatementInHand) {
    // Revenue and expense both differ from the journal: each side has its warning.
    sql("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')");
    // The fragments trace the order of the statements: payments, revenue on both sides, expense on
    // both sides, the link check, and for 07 the closing-entry query. The expected count is the
    // number of warnings already shown when the click comes.
    sql("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (1, 1, 'N')");
    sql("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, TPEM) VALUES (1, 1, '2013-06-30', 1500, "
        "'OR')");
    sql("INSERT INTO RECEIT (FICHA, VAREC, DTLAN) VALUES (1, 1234.5, '2013-06-30')");
    const struct {
        const char* bim;
        const char* durante;  // a fragment of the statement during which the click comes
        size_t mensagens;     // the warnings shown before it
    } casos[] = {
        {"03", "RATEIO_PAGAMENTO", 0},  {"03", "FROM RECEIT ", 0},  {"03", "LIKE '6212%'", 0},
        {"03", "FROM DESPES INNER", 1}, {"03", "LIKE '52292%'", 1}, {"03", "VINCODIGO", 2},
        {"07", "IE IN (33,34)", 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.durante);
        gravador.mensagens.clear();
        bool cancelado = false;
        int depois = 0;
        // The observer sees each statement as it runs and sets cancelado during the matching one.
        // Any statement seen afterwards counts in depois, which must stay 0.
        observaComandos([&](const ExecucaoComando& e) {
            depois += cancelado ? 1 : 0;
            cancelado = cancelado || e.sql.contains(QLatin1String(c.durante));
        });
        EXPECT_FALSE(verifica(c.bim, 1, [&cancelado] { return cancelado; }));
        // Removes the observer before the captured locals go out of scope.
        observaComandos({});
        EXPECT_TRUE(cancelado) << "the check never ran";
        EXPECT_EQ(depois, 0);
        EXPECT_EQ(gravador.mensagens.size(), c.mensagens) << textos().join('\n').toStdString();
    }
}

// VINCODIGO maps a local group and code to a court code. Ficha 10 resolves through 01/001 to
// 001000000, and so does commitment 5 through 02/005, so it is consistent. Commitment 6 resolves
// through 03/009 to 102000000 and is listed: 80,25 plus its DA annulment of -20 gives 60,25.
// Commitment 7 is reversed by an RD row and left out.
TEST_F(Verificacoes, CommitmentsWhoseCourtLinkDisagreesStopEveryPeriod) {
    sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('01', '001', "
        "'001000000')");
    sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('02', '005', "
        "'001000000')");
    sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('03', '009', "
        "'102000000')");
    sql("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, DOTAC) "
        "VALUES (10, 1, 'N', '01', '001', 100)");
    // Other local codes, same court code: consistent.
    sql("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO) "
        "VALUES (1, 5, 10, '2013-03-01', 50, 'OR', '02', '005')");
    // Another court code: listed, its annulment summed into it.
    sql("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO) "
        "VALUES (2, 6, 10, '2013-03-01', 80.25, 'OR', '03', '009')");
    sql("INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, TPEM, VINGRUPO, "
        "VINCODIGO) VALUES (3, 2, 6, 10, '2013-04-01', -20, 'DA', '03', '009')");
    // Reversed by an 'RD' row: left out.
    sql("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO) "
        "VALUES (4, 7, 10, '2013-03-01', 10, 'OR', '03', '009')");
    sql("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, VINGRUPO, VINCODIGO) "
        "VALUES (5, 8, 10, '2013-03-01', -10, 'RD', '03', '009')");
    // The reversal link is set after both rows exist, pointing row 4 at its RD row 5.
    sql("UPDATE DESPES SET PKEMPA = 5 WHERE PKEMP = 4");

    // Entity 2 has no allocations, so the same data passes.
    EXPECT_TRUE(verifica("03", 2)) << "another entity's allocations are not checked";
    // The mismatch stops every period kind: the budget, a bimester and a year-end remittance each
    // show the stop message and report the same single line.
    for (const char* bim : {"00", "03", "08"}) {
        gravador.mensagens.clear();
        relatorio.clear();
        EXPECT_FALSE(verifica(bim)) << bim;
        ASSERT_EQ(gravador.mensagens.size(), 1u) << bim;
        EXPECT_EQ(gravador.mensagens[0].texto,
                  QStringLiteral("Inconsistência encontrada, operação cancelada!"));
        EXPECT_EQ(gravador.mensagens[0].titulo, QStringLiteral("TCE-TO"));
        EXPECT_EQ(gravador.mensagens[0].icone, IconeMensagem::Nenhum);
        ASSERT_EQ(relatorio.size(), 1u) << bim;
        const InconsistenciaVinculo& l = relatorio[0];
        EXPECT_EQ(l.nempg, 6);
        EXPECT_EQ(l.ficha, 10);
        // Concatenates the commitment's group, code and court code into one string.
        EXPECT_EQ(l.grupoEmp + l.codigoEmp + l.vinTceEmpenho, QStringLiteral("03009102000000"));
        EXPECT_EQ(l.grupoFicha + l.codigoFicha + l.vinculoFicha, QStringLiteral("01001001000000"));
        EXPECT_EQ(l.valor, *Decimal::fromText(u"60,25"));
    }
}

// Code 08 passes without closing entries, while 07 fails with the message below.
TEST_F(Verificacoes, TheSeventhRemittanceNeedsClosingEntries) {
    EXPECT_TRUE(verifica("08"));
    EXPECT_FALSE(verifica("07"));
    ASSERT_EQ(gravador.mensagens.size(), 1u);
    EXPECT_EQ(textos()[0],
              QStringLiteral("Geração Com Problemas!!!: Não foram encontrados Lançamentos de "
                             "Finalização!\rFinalize o Diário antes de Gerar as Remessas 7ª e 8ª"));
    // A closing entry of another entity is enough, on the year's last day or before it.
    for (const char* entrada :
         {"VALUES (1, 9, '2013-12-31 10:00', 34, '1')", "VALUES (1, 9, '2013-03-15', 33, '1')"}) {
        SCOPED_TRACE(entrada);
        // Clears the journal so that each case is judged on its single row.
        sql("DELETE FROM CONDIA_TCE");
        sql((QByteArray("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO) ") + entrada)
                .constData());
        EXPECT_TRUE(verifica("07"));
    }
}

}  // namespace
