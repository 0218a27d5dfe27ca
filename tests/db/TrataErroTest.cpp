/*
 * Pins the boxes TrataErro builds from a database error text. A table of cases compares only the
 * box texts, in order, while separate tests check the deadlock box's other fields, how often and
 * with what results the lock check runs, and the excerpt ExtraiTrecho cuts. The lock check is
 * passed in as a callable, so these tests need no database.
 */
#include <gtest/gtest.h>

#include "db/TrataErro.h"

using namespace tceto;

namespace {

// The foreign-key excerpt starts at FK_, matched in any case as the lower-case fk_sem_aspas case
// shows, and ends at the next quote, here giving FK_TCEAL_VINCULO_1 and its quote.
const QString kFk = QStringLiteral(
    "violation of FOREIGN KEY constraint \"FK_TCEAL_VINCULO_1\" on table \"TCEAL_VINCULO\"");

const QString kPk = QStringLiteral(
    "violation of PRIMARY or UNIQUE KEY constraint \"PK_TCEAL_GRUPO\" on table "
    "\"TCEAL_GRUPO\"\nProblematic key value is (\"CODIGO\" = 'a')");

// m is expected to be the whole error in capitals, as the primary-key box shows it.
QString textoPk(const QString& m) {
    return QStringLiteral(
               "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação "
               "será cancelada.\r") +
           m;
}

// trecho is the excerpt as ExtraiTrecho returns it, leading newline included.
QString textoFk(const QString& trecho) {
    return QStringLiteral(
               "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando "
               "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave "
               "estrangeira:") +
           trecho;
}

QString textoGeral(const QString& m) {
    return QStringLiteral("Ocorreram Problemas...\r") + m;
}

// A lock check that fails the test if TrataErro calls it; it still returns no row, the value that
// would add the general box.
ConsultaBloqueio semChecagem() {
    return []() -> std::optional<BloqueioBanco> {
        ADD_FAILURE() << "the lock check must not run for this message";
        return std::nullopt;
    };
}

struct Caso {
    const char* nome;
    QString mensagem;
    QStringList textos;
};

}  // namespace

TEST(TrataErro, EachRuleGivesItsBoxesInOrder) {
    const QString deadlock = QStringLiteral("lock conflict: Deadlock on update");
    // The excerpt begins at VALOR_MENOR_ANULADO and stops at the quote after it, so the sentence
    // that follows is not shown.
    const QString anulado =
        QStringLiteral("exception 12 \"VALOR_MENOR_ANULADO\" O valor ficaria menor que o anulado");
    const QString semAspas = QStringLiteral("violation of constraint fk_sem_aspas on table X");
    const QString unico = QStringLiteral(
        "attempt to store duplicate value in unique index "
        "\"RDB$1\"");
    const QString obrigatorio = QStringLiteral(
        "validation error for column \"NOME\", value \"*** null ***\" must have "
        "a value");
    // Upper-casing raises only the ASCII letters here: x.ção becomes X.çãO, the o raised while ç
    // and ã are kept.
    const QString coluna = QStringLiteral("Dynamic SQL Error\nColumn unknown\nx.ção");
    const QString nada = QStringLiteral("connection lost to database");
    // The constraint name holds both FK_ and PK_, so the foreign-key box comes first and the
    // primary-key box follows.
    const QString fkPk = QStringLiteral("violation of FOREIGN KEY constraint \"FK_PK_GRUPO\"");

    const std::vector<Caso> casos = {
        {"deadlock in mixed case",
         deadlock,
         {QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se "
                         "persistir o problema entre em contato com seu representante ou suporte "
                         "técnico, informando o problema abaixo.\r\rDescrição do problema: \r") +
          deadlock}},
        {"check excerpt stops at the quote after the keyword",
         anulado,
         {QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá "
                         "ficar negativo devido já existir uma anulação! \rA Operação será "
                         "cancelada.\r\r Checagem:\nVALOR_MENOR_ANULADO\"")}},
        {"foreign key", kFk, {textoFk(QStringLiteral("\nFK_TCEAL_VINCULO_1\""))}},
        {"excerpt runs to the end without a quote",
         semAspas,
         {textoFk(QStringLiteral("\nfk_sem_aspas on table X"))}},
        {"primary key shows the whole message in capitals",
         kPk,
         {textoPk(QStringLiteral("VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT \"PK_TCEAL_GRUPO\" "
                                 "ON TABLE \"TCEAL_GRUPO\"\nPROBLEMATIC KEY VALUE IS (\"CODIGO\" "
                                 "= 'A')"))}},
        {"unique index", unico, {textoPk(unico.toUpper())}},
        {"foreign key named after a primary key gives two boxes",
         fkPk,
         {textoFk(QStringLiteral("\nFK_PK_GRUPO\"")), textoPk(fkPk.toUpper())}},
        {"required column",
         obrigatorio,
         {QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar "
                         "um Valor")}},
        {"unknown column leaves accented letters as they are",
         coluna,
         {QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\r"
                         "Efetuar Atualização do TABDEF...\r\rPode ser Necessário Atualizar o "
                         "Banco do Exercicio Anterior\r\rErro Campo Não Encontrado:DYNAMIC SQL "
                         "ERROR\nCOLUMN UNKNOWN\nX.çãO")}},
        {"lock text with accented capitals is not the lock keyword",
         QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"),
         {textoGeral(QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"))}},
        {"no rule", nada, {textoGeral(nada)}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QList<Mensagem> caixas = TrataErro(caso.mensagem, semChecagem());
        // Compared as std::string vectors so a failure prints every text of both lists side by
        // side.
        std::vector<std::string> textos;
        std::vector<std::string> esperados;
        for (const Mensagem& caixa : caixas) {
            textos.push_back(caixa.texto.toStdString());
        }
        for (const QString& texto : caso.textos) {
            esperados.push_back(texto.toStdString());
        }
        EXPECT_EQ(textos, esperados);
    }
}

TEST(TrataErro, DeadlockIsAWarningOwnedByTheApplicationThatEndsTheProgram) {
    // Lower-case deadlock still matches, and the FK_X excerpt yields the second box.
    const QList<Mensagem> caixas =
        TrataErro(QStringLiteral("deadlock; FK_X\" violated"), semChecagem());
    ASSERT_EQ(caixas.size(), 2);
    EXPECT_EQ(caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(caixas[0].icone, IconeMensagem::Aviso);
    EXPECT_EQ(caixas[0].dono, DonoMensagem::Aplicacao);
    EXPECT_TRUE(caixas[0].encerraPrograma);
    // The later rules are still tested after a deadlock.
    EXPECT_EQ(caixas[1], mensagemErro(textoFk(QStringLiteral("\nFK_X\""))));
    EXPECT_FALSE(caixas[1].encerraPrograma);
}

TEST(TrataErro, LockCheck) {
    const QString bloqueado = QStringLiteral(
        "exception 1 E_BLOQ Operação não permitida, banco de dados bloqueado! tente depois");
    const QString catastrofe = QStringLiteral("Falha catastrófica");
    const QString textoBloqueio = QStringLiteral(
        "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
        "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: MARIA\rMensagem do "
        "usuário: Fechamento do mês\r\rErro:");
    int chamadas = 0;
    // Builds a lock check that counts its calls and returns the given row; each check holds its
    // own copy of the row and shares the one counter.
    const auto retorna = [&](std::optional<BloqueioBanco> linha) {
        return [&chamadas, linha]() {
            ++chamadas;
            return linha;
        };
    };
    const BloqueioBanco sim{QStringLiteral("S"), QStringLiteral("MARIA"),
                            QStringLiteral("Fechamento do mês")};
    const BloqueioBanco nao{QStringLiteral("N"), QStringLiteral("MARIA"), QStringLiteral("x")};

    EXPECT_EQ(TrataErro(bloqueado, retorna(sim)), QList{mensagemErro(textoBloqueio + bloqueado)});
    // The catastrophic-failure message also runs the check, and with a lock row it gets the lock
    // box too.
    EXPECT_EQ(TrataErro(catastrofe, retorna(sim)), QList{mensagemErro(textoBloqueio + catastrofe)});
    EXPECT_EQ(TrataErro(bloqueado, retorna(nao)), QList{mensagemErro(bloqueado)});
    // A lower-case "s" is not a lock.
    EXPECT_EQ(TrataErro(bloqueado, retorna(BloqueioBanco{QStringLiteral("s"), {}, {}})),
              QList{mensagemErro(bloqueado)});
    // No row means the check failed: the general box replaces the plain one.
    EXPECT_EQ(TrataErro(bloqueado, retorna(std::nullopt)),
              QList{mensagemErro(textoGeral(bloqueado))});
    // A failed check adds the general box even after an earlier rule matched.
    const QString comFk = QStringLiteral("FK_A\" ") + catastrofe;
    EXPECT_EQ(TrataErro(comFk, retorna(std::nullopt)),
              (QList{mensagemErro(textoFk(QStringLiteral("\nFK_A\""))),
                     mensagemErro(textoGeral(comFk))}));
    // One call per TrataErro call above, six in all.
    EXPECT_EQ(chamadas, 6);
}

TEST(ExtraiTrecho, TakesFromThePositionToTheNextQuote) {
    // The position counts from 1: 4 is the c at index 3, and the text runs up to and including the
    // next quote.
    EXPECT_EQ(ExtraiTrecho(QStringLiteral("ab\"cd\"ef"), 4), QStringLiteral("\ncd\""));
    // Position 3 is the quote itself, which ends the excerpt at once.
    EXPECT_EQ(ExtraiTrecho(QStringLiteral("ab\"cd\"ef"), 3), QStringLiteral("\n\""));
    // With no quote the excerpt runs to the end: position 5 is e, giving ef.
    EXPECT_EQ(ExtraiTrecho(QStringLiteral("abcdef"), 5), QStringLiteral("\nef"));
}
