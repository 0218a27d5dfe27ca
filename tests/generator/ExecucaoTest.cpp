#include "generator/Execucao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>
#include <tuple>

#include "core/Caminhos.h"
#include "core/Ini.h"
#include "core/ParametrosGerador.h"
#include "core/TravaArquivo.h"
#include "data/Pacote.h"
#include "db/Comando.h"
#include "db/DuranteComandos.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "generator/AcertosBanco.h"
#include "generator/FrameworkGerador.h"
#include "generator/FrameworkLayouts.h"
#include "generator/VisaoExecucaoTeste.h"
#include "generator/files/GerMovimentoContabil.h"
#include "support/DiscoPequeno.h"
#include "support/LinhaPresa.h"
#include "support/TestDatabase.h"

using namespace tceto;

namespace {

using teste::VisaoTeste;

// Stands in for every generator of the order table: opens its file, runs a query through the
// framework (with the run's entity filter) and writes the file. `extra` runs before the close.
// The journal's stands in for a numbering that left no row without a number.
struct GeradoresFalsos {
    std::function<void(FrameworkGerador&, const QString& nome)> extra;
    QStringList chamados;
    RegistroGeradores registro;

    GeradoresFalsos() {
        for (const char* bim : {"00", "03", "07"}) {
            for (const EntradaOrdem& e : ordemGeradores(QString::fromLatin1(bim))) {
                const QString nome = QString::fromLatin1(e.gerador);
                const QString arquivo = QString::fromLatin1(e.arquivo);
                registro.registra(
                    nome, [this, nome, arquivo](FrameworkGerador& fw, RecursosGerador& recursos) {
                        EXPECT_NE(recursos.dm, nullptr);
                        chamados << nome;
                        // The journal's numbering, whole, as the run needs it to lock the journal.
                        if (nome == QLatin1String("MovimentoContabil")) {
                            fw.contexto().semNumeroNoDiario = 0;
                        }
                        const QString tipo = fw.contexto().tipoArq;
                        fw.CRIAR_ARQ(tipo, arquivo);
                        fw.SQL(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA"),
                               fw.contexto().filtraEntidade);
                        const Layout& layout = *layoutDoArquivo(arquivo);
                        MemTable& tabela = fw.layouts().tabela(layout);
                        reiniciaTabelaLayout(tabela, layout);
                        if (extra) {
                            extra(fw, nome);
                        }
                        fw.Fecha_arq(tipo, arquivo, tabela, fw.CdsGeral().recordCount());
                    });
            }
        }
    }
};

// A local installation with the seed database, the run's data module connected to it, and an
// empty output folder.
class ExecucaoTeste : public ::testing::Test {
  protected:
    void SetUp() override {
        inst = test::criaInstalacaoTeste(true);
        definePastaExecutavel(inst.raiz);
        dm = std::make_unique<TDM>();
        dm->defineTratamentoErro([this](const QString& erro) { recusas << erro; });
        dm->conecta();
        // The entity the runs choose, with its revenue unit, whatever the seed holds.
        sql("MERGE INTO TABEMPRESA T USING RDB$DATABASE ON T.EMPRESA = 1 WHEN NOT MATCHED THEN "
            "INSERT (EMPRESA, NOME, CGC, TIPO) VALUES (1, 'PREFEITURA', '00000000000191', 0)");
        sql("UPDATE TABEMPRESA SET CODLO_TCE = COALESCE(CODLO_TCE, '0102001') WHERE EMPRESA = 1");
        sql("MERGE INTO CONDIA_TCE C USING RDB$DATABASE ON C.SEQUENCIA = 900001 WHEN NOT MATCHED "
            "THEN INSERT (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI) "
            "VALUES (900001, 1, '2013-12-31', 33, '999', 0, 0)");
        ASSERT_TRUE(saida.isValid());
        execucao = std::make_unique<Execucao>(*dm, layouts, visao, falsos.registro);
    }
    void TearDown() override {
        execucao.reset();
        dm.reset();
        definePastaExecutavel(QString());
    }

    void sql(const QString& texto) { Comando(dm->conexaoAberta(), texto).executa(); }
    QString um(const QString& texto) {
        Comando c(dm->conexaoAberta(), texto);
        Cursor cur = c.abre();
        return cur.proximo() ? cur.texto(0) : QStringLiteral("<nenhuma linha>");
    }

    FimExecucao executa(const char* referencia, std::optional<qint64> entidade = 1) {
        PedidoExecucao p;
        p.referencia = QString::fromUtf8(referencia);
        p.entidade = entidade;
        p.posicaoEntidade = 2;
        p.pasta = saida.path() + QLatin1Char('/');
        return execucao->executa(p);
    }

    // The next run finds the seed's lock date of a run that ended without putting it back: it
    // restores it first, says so, and then moves it to the bimester's end as any run does.
    void terceiroBimestreRestauraATrava() {
        visao.m.mensagens.clear();
        EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida)
            << ultimaMensagem().toStdString();
        ASSERT_FALSE(visao.mensagens().isEmpty());
        EXPECT_EQ(visao.mensagens().first(),
                  QStringLiteral("Atenção: A data de travamento do diário foi restaurada para "
                                 "28/02/2013 após uma geração interrompida."));
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/06/2013"));
    }

    QString ultimaMensagem() const {
        const QStringList m = visao.mensagens();
        return m.isEmpty() ? QString() : m.last();
    }
    QStringList arquivosGravados(const QString& pasta) const {
        return QDir(saida.filePath(pasta)).entryList(QDir::Files, QDir::Name);
    }
    QString arquivoLog() const { return inst.raiz + QStringLiteral("/LOG_TCEAL.XML"); }

    // A run stopped by a period folder it cannot write: one message naming the folder and the
    // system's reason, no generator called, the journal's lock left as it was.
    void paradaPorPasta(const QString& periodo) {
        sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL"));
        falsos.chamados.clear();
        visao.m.mensagens.clear();
        EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Interrompida);
        ASSERT_EQ(visao.m.mensagens.size(), 1u);
        const Mensagem& m = visao.m.mensagens.front();
        EXPECT_EQ(m.titulo, QStringLiteral("Geração Interrompida!!!"));
        const QString inicio = QStringLiteral("Não é possível gravar os arquivos na pasta ") +
                               QDir::toNativeSeparators(periodo) + QStringLiteral("!\rErro: ");
        EXPECT_TRUE(m.texto.startsWith(inicio)) << m.texto.toStdString();
        EXPECT_GT(m.texto.size(), inicio.size());
        EXPECT_TRUE(falsos.chamados.isEmpty());
        EXPECT_TRUE(visao.m.linhas.empty());
        EXPECT_EQ(um(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI")), QString());
    }

    test::InstalacaoTeste inst;
    std::unique_ptr<TDM> dm;
    QStringList recusas;
    ModuloLayouts layouts;
    VisaoTeste visao;
    GeradoresFalsos falsos;
    QTemporaryDir saida;
    std::unique_ptr<Execucao> execucao;
};

TEST_F(ExecucaoTeste, ThirdBimesterWritesItsFilesInOrderAndLocksTheJournal) {
    sql("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI) "
        "VALUES (900002, 1, '2013-06-10', 10, '111110210000000000', 0, 0)");
    ASSERT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida) << ultimaMensagem().toStdString();

    QStringList esperados;
    for (const EntradaOrdem& e : ordemGeradores(QStringLiteral("03"))) {
        esperados << QString::fromLatin1(e.arquivo);
    }
    EXPECT_EQ(visao.arquivos(), esperados);
    EXPECT_EQ(falsos.chamados.size(), 27);
    EXPECT_EQ(visao.m.geralFeitos, 27);
    EXPECT_EQ(visao.m.geralTotal, 27);
    EXPECT_EQ(arquivosGravados(QStringLiteral("BIM032013")).size(), 27);
    EXPECT_EQ(visao.m.linhas[9].tipo, QStringLiteral("Relacional"));     // Credor.xml
    EXPECT_EQ(visao.m.linhas[10].tipo, QStringLiteral("03º Bimestre"));  // MovimentoContabil.xml
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("OK: Arquivos gerados com sucesso!"));
    EXPECT_EQ(visao.problemasImpressos, -1);

    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/06/2013"));
    EXPECT_EQ(um("SELECT BALCO FROM CONDIA_TCE WHERE SEQUENCIA = 900002"),
              QStringLiteral("11111021000000000"));
    const ParametrosGerador parametros(PegaCaminho(QStringLiteral("D")));
    EXPECT_EQ(parametros.caminho(), saida.path() + QLatin1Char('/'));
    EXPECT_EQ(parametros.unidade(), 2);
    EXPECT_EQ(execucao->contexto().orgaoReceita + execucao->contexto().unidadeReceita,
              um("SELECT SUBSTRING(CODLO_TCE FROM 1 FOR 6) FROM TABEMPRESA WHERE EMPRESA = 1"));
}

TEST_F(ExecucaoTeste, YearEndRemittancesAndTheBudgetFollowTheirOwnTables) {
    const struct {
        const char* referencia;
        const char* pasta;
        int arquivos;
        const char* rotulo;
        const char* trava;
        bool filtra;
    } casos[] = {
        {"07ª  REMESSA", "BIM072013", 19, "07ª Remessa", "31/12/2013", true},
        {"08ª  REMESSA", "BIM082013", 18, "08ª Remessa", "31/12/2013", false},
        {"00 - ORÇAMENTO", "ORC_INICIAL", 15, "Relacional", "", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia);
        sql("UPDATE CADCLI SET TRAVADIARIO = NULL");
        falsos.chamados.clear();
        visao.m.mensagens.clear();
        std::optional<bool> filtrou;
        falsos.extra = [&](FrameworkGerador& fw, const QString&) {
            filtrou = fw.contexto().filtraEntidade;
        };
        ASSERT_EQ(executa(c.referencia), FimExecucao::Concluida) << ultimaMensagem().toStdString();
        EXPECT_EQ(arquivosGravados(QString::fromLatin1(c.pasta)).size(), c.arquivos);
        EXPECT_EQ(int(visao.m.linhas.size()), c.arquivos);
        EXPECT_EQ(visao.m.linhas.front().tipo, QString::fromUtf8(c.rotulo));
        EXPECT_EQ(filtrou, c.filtra);
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QString::fromUtf8(c.trava));
    }
}

TEST_F(ExecucaoTeste, StopsLeaveFilesAndDatabaseUntouched) {
    const QString dados = inst.pastaDados + QStringLiteral("/EMP_ORGAO_UNIDADE_RECEITA_TO.XML");
    const QString receitas = inst.pastaTabdef + QStringLiteral("/TCETO_RECEITAS_2013.XML");
    const struct {
        const char* nome;
        std::function<void()> prepara;
        const char* referencia;
        std::optional<qint64> entidade;
        FimExecucao fim;
        const char* mensagem;
        IconeMensagem icone;
    } casos[] = {
        {"no period", [] {}, "", 1, FimExecucao::SemReferencia,
         "Atenção: Selecione o Bimestre de Referência!", IconeMensagem::Aviso},
        {"no entity", [] {}, "03 - BIMESTRE", std::nullopt, FimExecucao::SemEntidade,
         "Atenção: Selecione a Entidade!", IconeMensagem::Aviso},
        {"revenue unit file missing", [&] { QFile::rename(dados, dados + ".bak"); },
         "03 - BIMESTRE", 1, FimExecucao::Interrompida,
         "Geração Interrompida!!!: Parâmetros para Orgão/Unidade das Receitas não Informado, "
         "Preencha em Parâmetros!",
         IconeMensagem::Erro},
        {"entity without a row", [&] { QFile::rename(dados + ".bak", dados); }, "03 - BIMESTRE",
         424242, FimExecucao::Interrompida,
         "Geração Interrompida!!!: Parâmetros para Orgão/Unidade das Receitas Incorreto, "
         "Preencha em Parâmetros!",
         IconeMensagem::Erro},
        {"blank revenue unit",
         [&] {
             sql("UPDATE TABEMPRESA SET CODLO_TCE = '  ' WHERE "
                 "EMPRESA = 1");
         },
         "03 - BIMESTRE", 1, FimExecucao::Interrompida,
         "Geração Interrompida!!!: Parâmetros para Orgão/Unidade das Receitas Incorreto, "
         "Preencha em Parâmetros!",
         IconeMensagem::Erro},
        {"court revenue table missing",
         [&] {
             sql("UPDATE TABEMPRESA SET CODLO_TCE = '0102001' WHERE EMPRESA = 1");
             QFile::rename(receitas, receitas + ".bak");
         },
         "03 - BIMESTRE", 1, FimExecucao::Interrompida,
         "Erro: Arquivo Auxiliar não Encontrado!, Efetue a atualização dos Arquivos Auxiliares "
         "do TABDEF(AUXTD8)!",
         IconeMensagem::Erro},
        {"inconsistent links",
         [&] {
             QFile::rename(receitas + ".bak", receitas);
             sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) "
                 "VALUES ('T1', 'T01', '001000000')");
             sql("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) "
                 "VALUES ('T2', 'T02', '102000000')");
             sql("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, VINGRUPO, VINCODIGO, DOTAC) "
                 "VALUES (900001, 1, 'N', 'T1', 'T01', 10)");
             sql("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, VINGRUPO, "
                 "VINCODIGO) VALUES (900001, 77, 900001, '2013-03-01', 5, 'OR', 'T2', 'T02')");
         },
         "03 - BIMESTRE", 1, FimExecucao::Interrompida,
         "TCE-TO: Inconsistência encontrada, operação cancelada!", IconeMensagem::Nenhum},
        {"seventh remittance without closing entries",
         [&] {
             sql("DELETE FROM DESPES WHERE PKEMP = 900001");
             sql("DELETE FROM CONDIA_TCE WHERE IE IN (33, 34)");
         },
         "07ª  REMESSA", 1, FimExecucao::Interrompida,
         "Geração Com Problemas!!!: Não foram encontrados Lançamentos de Finalização!\rFinalize "
         "o Diário antes de Gerar as Remessas 7ª e 8ª",
         IconeMensagem::Erro},
    };
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'");
    sql("INSERT INTO CONPLA_TCE (BALCO) VALUES ('111110210000000000')");
    QFile log(arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("anterior");
    log.close();

    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        visao.m.mensagens.clear();
        visao.inconsistencias.clear();
        PedidoExecucao p;
        p.referencia = QString::fromUtf8(c.referencia);
        p.entidade = c.entidade;
        p.pasta = saida.path();
        EXPECT_EQ(execucao->executa(p), c.fim);
        EXPECT_EQ(ultimaMensagem(), QString::fromUtf8(c.mensagem));
        ASSERT_FALSE(visao.m.mensagens.empty());
        EXPECT_EQ(visao.m.mensagens.back().icone, c.icone);
        EXPECT_EQ(
            visao.inconsistencias.size(),
            c.fim == FimExecucao::Interrompida && ultimaMensagem().startsWith("TCE-TO") ? 1u : 0u);
        EXPECT_TRUE(falsos.chamados.isEmpty());
        EXPECT_TRUE(visao.m.linhas.empty());
        EXPECT_TRUE(QDir(saida.path()).isEmpty());
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013"));
        EXPECT_EQ(um("SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO = '111110210000000000'"),
                  QStringLiteral("1"));
        QFile anterior(arquivoLog());
        ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
        EXPECT_EQ(anterior.readAll(), QByteArray("anterior"));
    }
}

TEST_F(ExecucaoTeste, TheRevenueUnitFileIsOnlyCheckedToBeThereNotParsed) {
    // Nothing reads its content: in the binary packet form it must not stop the run.
    QFile dados(inst.pastaDados + QStringLiteral("/EMP_ORGAO_UNIDADE_RECEITA_TO.XML"));
    ASSERT_TRUE(dados.open(QIODevice::WriteOnly));
    dados.write(QByteArray("\x96\x19\xE0\xBD\x01\x00\x00\x00\x00\x00\x00\x00", 12));
    dados.close();
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    EXPECT_EQ(falsos.chamados.size(), 27);
}

TEST_F(ExecucaoTeste, AMissingOrForeignExerciseYearStopsBeforeAnythingIsWritten) {
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'");
    const QString parametros = ParametrosGerador(PegaCaminho(QStringLiteral("D"))).arquivo();
    QFile::remove(parametros);
    const struct {
        const char* sql;
        QString mensagem;
    } casos[] = {
        {"UPDATE CADCLI SET MEXER = NULL",
         QStringLiteral("Geração Interrompida!!!: Ano do exercício não informado nos parâmetros "
                        "da base de dados!")},
        // Which setting to correct, or which database to choose.
        {"UPDATE CADCLI SET MEXER = 1999",
         QStringLiteral("Geração Interrompida!!!: O ano do exercício da base de dados (1999) "
                        "difere do ano das configurações (2013)!\r\rA base de dados aberta, ") +
             QDir::toNativeSeparators(inst.banco) +
             QStringLiteral(", guarda o exercício de 1999. Para gerar esse exercício, informe "
                            "Ano=1999 no arquivo ZORV.INI; para gerar o de 2013, escolha a base "
                            "de dados de 2013 (o arquivo ZORV2013.FDB da pasta ARQ2013 da "
                            "prefeitura, que Caminho_Base_Dados indica no mesmo arquivo).")},
        {"DELETE FROM CADCLI",
         QStringLiteral("Geração Interrompida!!!: Ano do exercício não informado nos parâmetros "
                        "da base de dados!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        sql(QString::fromLatin1(c.sql));
        const QString trava = um("SELECT TRAVADIARIO FROM CADCLI");
        EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Interrompida);
        EXPECT_EQ(ultimaMensagem(), c.mensagem);
        EXPECT_TRUE(falsos.chamados.isEmpty());
        EXPECT_TRUE(QDir(saida.path()).isEmpty());
        EXPECT_FALSE(QFile::exists(parametros));
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), trava);
    }
}

TEST_F(ExecucaoTeste, FolderStopsComeBeforeTheRunStarts) {
    PedidoExecucao p;
    p.referencia = QStringLiteral("03 - BIMESTRE");
    p.entidade = 1;
    p.pasta = QStringLiteral("   ");
    EXPECT_EQ(execucao->executa(p), FimExecucao::SemPasta);
    EXPECT_EQ(ultimaMensagem(),
              QStringLiteral("Atenção: Local onde o Arquivo será gerado deve ser informado!"));
    p.pasta = saida.filePath(QStringLiteral("nao-existe"));
    EXPECT_EQ(execucao->executa(p), FimExecucao::PastaInexistente);
    EXPECT_EQ(ultimaMensagem(),
              QStringLiteral("Atenção: Local onde o Arquivo será gerado Inexistente!"));
    EXPECT_EQ(visao.m.mensagens.back().icone, IconeMensagem::Aviso);
    EXPECT_EQ(visao.inicios, 0);
    EXPECT_EQ(visao.m.geralTotal, 27);
}

TEST_F(ExecucaoTeste, ProblemsDecideTheEndMessageAndAreSavedBesideTheExecutable) {
    falsos.extra = [](FrameworkGerador& fw, const QString& nome) {
        if (nome == QLatin1String("Funcao")) {
            fw.LOG(TipoProblema::Impeditivo, QStringLiteral("p1"), QStringLiteral("c1"));
        }
        if (nome == QLatin1String("Credor")) {
            fw.LOG(TipoProblema::Indicativo, QStringLiteral("p2"), QStringLiteral("c2"));
        }
    };
    ASSERT_EQ(executa("01 - BIMESTRE"), FimExecucao::Concluida);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Erro: Arquivos gerados com erros Impeditivos!"));
    EXPECT_EQ(visao.m.mensagens.back().icone, IconeMensagem::Erro);
    EXPECT_EQ(visao.problemasImpressos, 2);
    const MemTable salvo = lePacote(arquivoLog());
    ASSERT_EQ(salvo.rowCount(), 2);
    EXPECT_EQ(salvo.valueAt(0, 0).toText(), QStringLiteral("Funcao.xml"));
    EXPECT_EQ(salvo.valueAt(1, 1).toText(), QStringLiteral("Indicativo"));
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013"));

    // The next run empties the log; only indicative problems now.
    falsos.extra = [](FrameworkGerador& fw, const QString& nome) {
        if (nome == QLatin1String("Orgao")) {
            fw.LOG(TipoProblema::Indicativo, QStringLiteral("p3"), QStringLiteral("c3"));
        }
    };
    ASSERT_EQ(executa("01 - BIMESTRE"), FimExecucao::Concluida);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Atenção: Arquivos gerados com erros Indicativos!"));
    EXPECT_EQ(visao.m.mensagens.back().icone, IconeMensagem::Aviso);
    EXPECT_EQ(visao.problemasImpressos, 1);
    EXPECT_EQ(lePacote(arquivoLog()).rowCount(), 1);

    // A clean run deletes the old log and, with an empty log, writes none.
    falsos.extra = {};
    dm->CdsLog.create({});
    ASSERT_EQ(executa("01 - BIMESTRE"), FimExecucao::Concluida);
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("OK: Arquivos gerados com sucesso!"));
    EXPECT_EQ(visao.m.mensagens.back().icone, IconeMensagem::Informacao);
    EXPECT_FALSE(QFileInfo::exists(arquivoLog()));
}

TEST_F(ExecucaoTeste, AnErrorStopsTheGeneratorsAndNeverEndsInSuccess) {
    falsos.extra = [](FrameworkGerador& fw, const QString& nome) {
        if (nome == QLatin1String("Funcao")) {
            fw.LOG(TipoProblema::Indicativo, QStringLiteral("p"), QStringLiteral("c"));
        }
        if (nome == QLatin1String("Programa")) {
            throw ErroBanco(QStringLiteral("Dynamic SQL Error\nColumn unknown"));
        }
    };
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Erro);
    EXPECT_EQ(falsos.chamados.last(), QStringLiteral("Programa"));
    EXPECT_EQ(arquivosGravados(QStringLiteral("BIM032013")).size(), 4);
    // The failure is the run's one outcome: no word of the problems logged before it, whose log
    // is kept for its reprint.
    EXPECT_EQ(visao.mensagens(),
              QStringList{QStringLiteral("TCE-TO: Dynamic SQL Error\nColumn unknown")});
    EXPECT_EQ(visao.problemasImpressos, -1);
    EXPECT_EQ(lePacote(arquivoLog()).rowCount(), 1);
    EXPECT_EQ(um("SELECT COALESCE(CAST(TRAVADIARIO AS VARCHAR(30)), 'nula') FROM CADCLI"),
              QStringLiteral("nula"));

    falsos.extra = [](FrameworkGerador&, const QString& nome) {
        if (nome == QLatin1String("Orgao")) {
            throw ErroBanco(QStringLiteral("falhou"));
        }
    };
    visao.m.mensagens.clear();
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Erro);
    EXPECT_EQ(visao.mensagens(), QStringList{QStringLiteral("TCE-TO: falhou")});
}

// A connection lost during a run (here shut down from another attachment, as a dead server
// or a cut network ends it) ends the run with one message in Portuguese: what was lost, what the
// run leaves in the folder and in the journal, what to do, then the engine's text.
TEST_F(ExecucaoTeste, ALostConnectionEndsTheRunSayingWhatItLeavesAndWhatToDo) {
    sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'"));
    const QString anexo = um(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    TDM outra;
    outra.conecta();
    falsos.extra = [&](FrameworkGerador& fw, const QString& nome) {
        if (nome == QLatin1String("Funcao")) {
            fw.LOG(TipoProblema::Impeditivo, QStringLiteral("p"), QStringLiteral("c"));
        }
        if (nome == QLatin1String("Programa")) {
            Comando corta(
                outra.conexaoAberta(),
                QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"));
            corta.define(0, Value(anexo.toLongLong()));
            corta.executa();
            fw.SQL(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA"), false);
        }
    };
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Erro);
    EXPECT_EQ(falsos.chamados.last(), QStringLiteral("Programa"));
    ASSERT_EQ(visao.m.mensagens.size(), 1u) << visao.mensagens().join(u'\n').toStdString();
    const Mensagem& m = visao.m.mensagens.front();
    EXPECT_EQ(m.titulo, QStringLiteral("TCE-TO"));
    const QString pasta = QDir::toNativeSeparators(saida.filePath(QStringLiteral("BIM032013")));
    const QString inicio =
        QStringLiteral(
            "A conexão com a base de dados foi perdida.\rA geração parou: os arquivos gravados "
            "até aqui em %1 estão incompletos e não devem ser enviados ao Tribunal.\rA numeração "
            "dos lançamentos do diário ficou como estava na queda (os lotes já numerados "
            "continuam gravados); a próxima geração do período a refaz.\rA data de travamento "
            "do diário ficou como estava antes da geração.\rVerifique a rede e o servidor da "
            "base de dados; depois feche o programa, abra-o novamente e gere os arquivos de "
            "novo.\r\rMensagem do banco de dados:\r")
            .arg(pasta);
    EXPECT_TRUE(m.texto.startsWith(inicio)) << m.texto.toStdString();
    EXPECT_GT(m.texto.size(), inicio.size());
    EXPECT_EQ(visao.problemasImpressos, -1);
    EXPECT_EQ(lePacote(arquivoLog()).rowCount(), 1);
    Comando trava(outra.conexaoAberta(), QStringLiteral("SELECT TRAVADIARIO FROM CADCLI"));
    Cursor linha = trava.abre();
    ASSERT_TRUE(linha.proximo());
    EXPECT_EQ(linha.texto(0), QStringLiteral("28/02/2013"));
}

// The text of a lost connection is chosen by the engine's codes, whichever way it was lost, and
// by nothing else.
TEST(MensagemFalha, ALostConnectionIsToldInPortugueseAnyOtherErrorAsItCame) {
    const struct {
        std::intptr_t codigo;
        bool perdida;
    } casos[] = {{isc_net_read_err, true},   {isc_net_write_err, true},
                 {isc_network_error, true},  {isc_lost_db_connection, true},
                 {isc_conn_lost, true},      {isc_att_shutdown, true},
                 {isc_lock_conflict, false}, {isc_io_error, false}};
    const QString motor = QStringLiteral("texto do motor");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const Mensagem m = mensagemFalha(std::make_exception_ptr(ErroBanco(motor, {c.codigo})),
                                         QStringLiteral("situação"));
        EXPECT_EQ(m.texto, c.perdida ? QStringLiteral("A conexão com a base de dados foi "
                                                      "perdida.\rsituação\r\rMensagem do banco "
                                                      "de dados:\rtexto do motor")
                                     : motor);
    }
}

// A file that could not be written makes the set unfit to send: the run ends as an error and the
// journal stays as it was. A folder that cannot be written at all stops the run before any
// generator (its test is below, with the period folder's clearing).
TEST_F(ExecucaoTeste, AFullDiskNeverPassesAsSuccess) {
    test::DiscoPequeno disco(200);
    if (!disco.montado()) {
        GTEST_SKIP() << disco.motivo().toStdString();
    }
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'");
    // Room for the first two files only, then none at all.
    const struct {
        qint64 livres;
        int gravados;
        FimExecucao fim;
        const char* mensagem;
        int impeditivos;
    } casos[] = {
        {2 * 4096, 2, FimExecucao::Erro,
         "TCE-TO: Os arquivos a seguir não puderam ser gravados em ", 25},
        // Not even the check's probe file fits: nothing is generated.
        {0, 0, FimExecucao::Interrompida,
         "Geração Interrompida!!!: Não é possível gravar os arquivos na pasta ", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.livres);
        QDir(disco.caminho() + QStringLiteral("/BIM032013")).removeRecursively();
        disco.esvazia();
        disco.deixaLivres(c.livres);
        visao.m.mensagens.clear();
        PedidoExecucao p;
        p.referencia = QStringLiteral("03 - BIMESTRE");
        p.entidade = 1;
        p.pasta = disco.caminho() + QLatin1Char('/');
        EXPECT_EQ(execucao->executa(p), c.fim);
        EXPECT_TRUE(ultimaMensagem().startsWith(QString::fromUtf8(c.mensagem)))
            << ultimaMensagem().toStdString();
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013"));

        // What is on the disk is whole; nothing else is there, not even a temporary file.
        const QDir periodo(disco.caminho() + QStringLiteral("/BIM032013"));
        const QStringList gravados = periodo.entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(gravados.size(), c.gravados) << gravados.join(' ').toStdString();
        for (const QString& nome : gravados) {
            QFile f(periodo.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().endsWith("</Sicap>\r\n")) << nome.toStdString();
        }
        int impeditivos = 0;
        for (const auto& linha : visao.m.linhas) {
            impeditivos +=
                linha.fechamento && linha.fechamento->estado == EstadoArquivo::Impeditivo;
        }
        EXPECT_EQ(impeditivos, c.impeditivos);
    }
}

// A cancelled run locks the journal only over a whole numbering: cancelled before the journal's
// generator, whose numbering then never ran, it leaves the lock where it was.
TEST_F(ExecucaoTeste, CancelCallsNoFurtherGeneratorAndLocksTheJournalOnlyAfterItsNumbering) {
    // The window cancels through the run; the rest of the program sees (and may set) the data
    // module's flag: either way it is the one flag the generators obey.
    const struct {
        const char* nome;
        std::function<void()> cancela;
        const char* gerador;
        const char* trava;
    } casos[] = {
        {"through the run, before the journal", [this] { execucao->cancela(); }, "Funcao", ""},
        {"through the data module, after the journal", [this] { dm->Cancelado = true; },
         "MovimentoContabil", "30/04/2013"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("UPDATE CADCLI SET TRAVADIARIO = NULL");
        // An earlier run's files, in any letter case, and a file of the user's.
        QDir periodo(saida.filePath(QStringLiteral("BIM022013")));
        periodo.removeRecursively();
        ASSERT_TRUE(periodo.mkpath(QStringLiteral(".")));
        for (const char* nome : {"InfoRemessa.xml", "CREDOR.XML", "Orgao.xml", "notas.txt"}) {
            QFile f(periodo.filePath(QString::fromLatin1(nome)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        QFile log(arquivoLog());
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("anterior");
        log.close();
        // The generators up to the one that is cancelled, and the files of those before it.
        QStringList chamados;
        QStringList gravados{QStringLiteral("notas.txt")};
        for (const EntradaOrdem& e : ordemGeradores(QStringLiteral("02"))) {
            chamados << QString::fromLatin1(e.gerador);
            if (chamados.last() == QLatin1String(c.gerador)) {
                break;
            }
            gravados << QString::fromLatin1(e.arquivo);
        }
        gravados.sort(Qt::CaseInsensitive);
        falsos.chamados.clear();
        visao.m.mensagens.clear();
        falsos.extra = [&c](FrameworkGerador& fw, const QString& nome) {
            if (nome == QLatin1String(c.gerador)) {
                c.cancela();
                fw.LOG(TipoProblema::Impeditivo, QStringLiteral("p"), QStringLiteral("c"));
            }
        };
        EXPECT_EQ(executa("02 - BIMESTRE"), FimExecucao::Cancelada);
        EXPECT_EQ(falsos.chamados, chamados);
        // The folder holds this run's files alone, and the user's.
        QStringList noDisco = arquivosGravados(QStringLiteral("BIM022013"));
        noDisco.sort(Qt::CaseInsensitive);
        EXPECT_EQ(noDisco, gravados);
        EXPECT_FALSE(visao.m.linhas[size_t(chamados.size() - 1)].fechamento);
        EXPECT_TRUE(visao.m.mensagens.empty());
        QFile anterior(arquivoLog());
        ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
        EXPECT_EQ(anterior.readAll(), QByteArray("anterior"));
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QString::fromLatin1(c.trava));
        EXPECT_TRUE(dm->Cancelado);
        EXPECT_TRUE(execucao->contexto().cancelado);

        // The next run starts afresh.
        falsos.extra = {};
        falsos.chamados.clear();
        EXPECT_EQ(executa("02 - BIMESTRE"), FimExecucao::Concluida);
        EXPECT_EQ(falsos.chamados.size(), 27);
        EXPECT_FALSE(dm->Cancelado);
    }
}

// A journal numbering that left rows without a number keeps the period open: the lock date stays
// where it was, so that the next run can number them.
TEST_F(ExecucaoTeste, RowsLeftWithoutANumberKeepTheJournalUnlocked) {
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'");
    falsos.extra = [](FrameworkGerador& fw, const QString& nome) {
        if (nome == QLatin1String("MovimentoContabil")) {
            fw.contexto().semNumeroNoDiario = 3;
        }
    };
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida);
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013"));
}

// The same with the program's journal file: a row another user adds to the period while the
// numbering runs is left without a number. The lock stays where it was and the run logs the row,
// which the file would carry as entry zero.
TEST_F(ExecucaoTeste, AJournalRowAddedDuringTheNumberingKeepsTheJournalUnlockedAndIsLogged) {
    falsos.registro.registra(QStringLiteral("MovimentoContabil"), geraMovimentoContabil);
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'");
    const QString conta = um("SELECT FIRST 1 BALCO FROM CONPLA_TCE ORDER BY BALCO");
    Comando linha(dm->conexaoAberta(),
                  QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, "
                                 "CREDI) VALUES (900003, 1, '2013-05-15', 10, ?, 1, 0)"));
    linha.defineTodos({Value(conta)});
    linha.executa();
    sql("CREATE TRIGGER TESTE_OUTRO_USUARIO FOR CONDIA_TCE AFTER UPDATE AS BEGIN "
        "IF (NEW.SEQ_SAGRES IS NOT NULL AND "
        "NOT EXISTS (SELECT 1 FROM CONDIA_TCE WHERE SEQUENCIA = 900004)) THEN "
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI) "
        "VALUES (900004, 1, '2013-05-16', 10, NEW.BALCO, 1, 0); END");

    ASSERT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    EXPECT_EQ(um("SELECT IIF(SEQ_SAGRES IS NULL, 'sem', 'com') FROM CONDIA_TCE "
                 "WHERE SEQUENCIA = 900004"),
              QStringLiteral("sem"));
    EXPECT_EQ(um("SELECT IIF(SEQ_SAGRES IS NULL, 'sem', 'com') FROM CONDIA_TCE "
                 "WHERE SEQUENCIA = 900003"),
              QStringLiteral("com"));
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013"));
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Erro: Arquivos gerados com erros Impeditivos!"));
    const MemTable log = lePacote(arquivoLog());
    QStringList problemas;
    for (int r = 0; r < log.rowCount(); ++r) {
        problemas << log.valueAt(r, 0).toText() + QLatin1Char('|') + log.valueAt(r, 1).toText() +
                         QLatin1Char('|') + log.valueAt(r, 2).toText();
    }
    EXPECT_EQ(problemas, QStringList{QStringLiteral(
                             "MovimentoContabil.xml|Impeditivo|1 lançamento(s) do diário do "
                             "período ficaram sem número de lançamento e irão com "
                             "numeroLancamento zero!!!")});
}

// A Cancel clicked while a check's statement runs is handled before the next statement, and the
// run stops after the statement in hand: no further check, message, file or database write.
TEST_F(ExecucaoTeste, ACancelDuringTheChecksStopsTheRunAfterTheStatementInHand) {
    // Each case: a fragment of the check's statement during which the click comes.
    for (const char* durante :
         {"RATEIO_PAGAMENTO", "FROM RECEIT ", "LIKE '6212%'", "VINCODIGO", "IE IN (33,34)"}) {
        SCOPED_TRACE(durante);
        sql("UPDATE CADCLI SET TRAVADIARIO = NULL");
        QDir(saida.filePath(QStringLiteral("BIM072013"))).removeRecursively();
        falsos.chamados.clear();
        visao.m.mensagens.clear();
        std::vector<QString> instrucoes;
        std::vector<bool> leituras;
        std::optional<size_t> clique;
        size_t mensagensNoClique = 0;
        bool armado = false;
        observaComandos([&](const ExecucaoComando& c) {
            // The run's mark on the database, taken and dropped around any run, is no part of it.
            if (c.sql.contains(QLatin1String("RDB$SET_CONTEXT"))) {
                return;
            }
            instrucoes.push_back(c.sql);
            leituras.push_back(c.leitura);
            armado = armado || c.sql.contains(QLatin1String(durante));
        });
        visao.m.aoProcessarEventos = [&] {
            if (armado && !clique) {
                clique = instrucoes.size();
                mensagensNoClique = visao.m.mensagens.size();
                execucao->cancela();
            }
        };
        const FimExecucao fim = executa("07ª  REMESSA");
        observaComandos({});
        visao.m.aoProcessarEventos = {};
        ASSERT_TRUE(clique) << "the check never ran";
        EXPECT_EQ(fim, FimExecucao::Cancelada);
        EXPECT_LE(instrucoes.size() - *clique, 1u);
        for (size_t i = *clique; i < instrucoes.size(); ++i) {
            EXPECT_TRUE(leituras[i]) << instrucoes[i].toStdString();
        }
        EXPECT_TRUE(falsos.chamados.isEmpty());
        EXPECT_TRUE(visao.m.linhas.empty());
        EXPECT_EQ(visao.m.mensagens.size(), mensagensNoClique)
            << visao.mensagens().join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("BIM072013"))));
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QString());
        EXPECT_EQ(visao.inicios, visao.fins);
    }
    // The next run starts afresh, and calls every generator of the period.
    EXPECT_EQ(executa("07ª  REMESSA"), FimExecucao::Concluida);
    QStringList todos;
    for (const EntradaOrdem& e : ordemGeradores(QStringLiteral("07"))) {
        todos << QString::fromLatin1(e.gerador);
    }
    EXPECT_EQ(falsos.chamados, todos);
}

// The run handles its events before every statement from the moment the window's choices are
// locked until they are unlocked, except inside a wait window; a statement run by an event
// handled there does not handle events again.
TEST_F(ExecucaoTeste, EventsAreHandledBetweenStatementsOnlyWhileTheRunHoldsTheWindow) {
    const auto duas = [this] {
        um(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        um(QStringLiteral("SELECT 2 FROM RDB$DATABASE"));
    };
    int foraDaExecucao = 0;
    int profundidade = 0;
    int maiorProfundidade = 0;
    bool instrucaoNoEvento = false;
    visao.m.aoProcessarEventos = [&] {
        if (visao.inicios != 1 || visao.fins != 0) {
            ++foraDaExecucao;
        }
        ++profundidade;
        maiorProfundidade = std::max(maiorProfundidade, profundidade);
        if (!instrucaoNoEvento) {
            instrucaoNoEvento = true;
            um(QStringLiteral("SELECT 3 FROM RDB$DATABASE"));
        }
        --profundidade;
    };
    std::optional<int> naEspera;
    std::optional<int> foraDaEspera;
    falsos.extra = [&](FrameworkGerador& fw, const QString& nome) {
        if (nome == QLatin1String("Orgao")) {
            const AguardeGeracao aguarde(fw.visao(), legendaPodeDemorar());
            const int antes = visao.m.eventosProcessados;
            duas();
            naEspera = visao.m.eventosProcessados - antes;
        }
        if (nome == QLatin1String("Funcao")) {
            const int antes = visao.m.eventosProcessados;
            duas();
            foraDaEspera = visao.m.eventosProcessados - antes;
        }
    };
    ASSERT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    visao.m.aoProcessarEventos = {};
    EXPECT_TRUE(instrucaoNoEvento);
    EXPECT_EQ(maiorProfundidade, 1);
    EXPECT_EQ(foraDaExecucao, 0);
    EXPECT_EQ(naEspera, 0);
    EXPECT_EQ(foraDaEspera, 2);
    // Outside a run no statement handles events.
    const int depois = visao.m.eventosProcessados;
    duas();
    EXPECT_EQ(visao.m.eventosProcessados, depois);
}

// Statements made slow on purpose: ESPERA_SINAL runs until another connection commits a row in
// SINAL; CONTA_ATE counts to its limit.
void criaEsperaSinal(const std::function<void(const QString&)>& sql) {
    sql(QStringLiteral("CREATE TABLE SINAL (ID INTEGER)"));
    sql(
        QStringLiteral("CREATE PROCEDURE ESPERA_SINAL RETURNS (N INTEGER) AS BEGIN N = 0; "
                       "WHILE (NOT EXISTS (SELECT 1 FROM SINAL)) DO N = N + 1; SUSPEND; END"));
    sql(
        QStringLiteral("CREATE PROCEDURE CONTA_ATE (LIMITE INTEGER) RETURNS (N INTEGER) AS BEGIN "
                       "N = 0; WHILE (N < LIMITE) DO N = N + 1; SUSPEND; END"));
}

// While a generator's statement lasts, in a wait window or not, the run handles its events:
// one at a time, and a second click on Generate among them starts no second run.
TEST_F(ExecucaoTeste, ALongStatementHandlesEventsWithoutReenteringTheRun) {
    criaEsperaSinal([this](const QString& s) { sql(s); });
    TDM outra;
    outra.conecta();
    const auto sinaliza = [&] {
        Comando(outra.conexaoAberta(), QStringLiteral("INSERT INTO SINAL (ID) VALUES (1)"))
            .executa();
    };
    const struct {
        const char* gerador;
        bool emEspera;
    } casos[] = {{"Orgao", true}, {"Funcao", false}};
    std::map<QString, int> eventosNaInstrucao;
    bool naInstrucao = false;
    int inicioInstrucao = 0;
    int profundidade = 0;
    int maiorProfundidade = 0;
    std::vector<FimExecucao> cliquesEmGerar;
    visao.m.aoProcessarEventos = [&] {
        ++profundidade;
        maiorProfundidade = std::max(maiorProfundidade, profundidade);
        if (naInstrucao) {
            cliquesEmGerar.push_back(executa("03 - BIMESTRE"));
            if (visao.m.eventosDuranteInstrucoes - inicioInstrucao == 3) {
                sinaliza();
            }
        }
        --profundidade;
    };
    falsos.extra = [&](FrameworkGerador& fw, const QString& nome) {
        for (const auto& caso : casos) {
            if (nome != QLatin1String(caso.gerador)) {
                continue;
            }
            std::optional<AguardeGeracao> aguarde;
            if (caso.emEspera) {
                aguarde.emplace(fw.visao(), legendaPodeDemorar());
            }
            Comando(outra.conexaoAberta(), QStringLiteral("DELETE FROM SINAL")).executa();
            inicioInstrucao = visao.m.eventosDuranteInstrucoes;
            naInstrucao = true;
            EXPECT_NE(um(QStringLiteral("SELECT N FROM ESPERA_SINAL")), QStringLiteral("0"));
            naInstrucao = false;
            eventosNaInstrucao[nome] = visao.m.eventosDuranteInstrucoes - inicioInstrucao;
        }
    };
    ASSERT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    visao.m.aoProcessarEventos = {};
    for (const auto& caso : casos) {
        EXPECT_GE(eventosNaInstrucao[QString::fromLatin1(caso.gerador)], 3) << caso.gerador;
    }
    EXPECT_EQ(maiorProfundidade, 1);
    EXPECT_GE(cliquesEmGerar.size(), 6u);
    for (const FimExecucao fim : cliquesEmGerar) {
        EXPECT_EQ(fim, FimExecucao::Erro);
    }
    EXPECT_EQ(visao.inicios, 1);
    EXPECT_EQ(falsos.chamados.size(),
              QSet<QString>(falsos.chamados.begin(), falsos.chamados.end()).size());
    // Outside a run no statement handles events while it lasts.
    const int depois = visao.m.eventosDuranteInstrucoes;
    EXPECT_EQ(um(QStringLiteral("SELECT MAX(N) FROM CONTA_ATE(3000000)")),
              QStringLiteral("3000000"));
    EXPECT_EQ(visao.m.eventosDuranteInstrucoes, depois);
}

// A Cancel clicked while a generator's read lasts interrupts the read, and the run ends as a
// cancelled run does: no further generator, no message, no error, the journal left unlocked.
TEST_F(ExecucaoTeste, ACancelInterruptsALongReadAndTheRunEndsAsCancelled) {
    criaEsperaSinal([this](const QString& s) { sql(s); });
    sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL"));
    TDM outra;
    outra.conecta();
    bool clicado = false;
    bool sinalizado = false;
    bool naLeitura = false;
    int inicioLeitura = 0;
    visao.m.aoProcessarEventos = [&] {
        if (!naLeitura || visao.m.eventosDuranteInstrucoes == inicioLeitura) {
            return;
        }
        if (!clicado) {
            clicado = true;
            execucao->cancela();
        } else if (!sinalizado && visao.m.eventosDuranteInstrucoes - inicioLeitura >= 1000) {
            // An interruption that never comes fails the test instead of holding it.
            sinalizado = true;
            Comando(outra.conexaoAberta(), QStringLiteral("INSERT INTO SINAL (ID) VALUES (1)"))
                .executa();
        }
    };
    falsos.extra = [&](FrameworkGerador& fw, const QString& nome) {
        if (nome == QLatin1String("Funcao")) {
            inicioLeitura = visao.m.eventosDuranteInstrucoes;
            naLeitura = true;
            fw.SQL(QStringLiteral("SELECT N FROM ESPERA_SINAL"), false);
            naLeitura = false;
        }
    };
    EXPECT_EQ(executa("02 - BIMESTRE"), FimExecucao::Cancelada);
    visao.m.aoProcessarEventos = {};
    EXPECT_TRUE(clicado);
    EXPECT_FALSE(sinalizado);
    ASSERT_FALSE(falsos.chamados.isEmpty());
    EXPECT_EQ(falsos.chamados.last(), QStringLiteral("Funcao"));
    EXPECT_FALSE(visao.m.linhas.back().fechamento);
    EXPECT_TRUE(visao.m.mensagens.empty()) << visao.mensagens().join(u'\n').toStdString();
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QString());
    EXPECT_EQ(visao.inicios, visao.fins);

    // The next run starts afresh, on a connection the interruption left usable.
    falsos.extra = {};
    falsos.chamados.clear();
    EXPECT_EQ(executa("02 - BIMESTRE"), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    EXPECT_EQ(falsos.chamados.size(), 27);
}

// A Cancel clicked as a read's call was ending in the engine has nothing there to stop, and
// leaves nothing pending: the reads that follow in the run are interrupted all the same as soon
// as one lasts long enough to let the window handle its events.
TEST_F(ExecucaoTeste, ACancelThatCameAsAReadEndedStopsTheReadsThatFollow) {
    criaEsperaSinal([this](const QString& s) { sql(s); });
    bool clicado = false;
    bool interrompida = false;
    falsos.extra = [&](FrameworkGerador& fw, const QString& nome) {
        if (nome != QLatin1String("Funcao")) {
            return;
        }
        // Within a transaction begun before, the reads' first calls are their own.
        Transacao transacao = dm->conexaoAberta().iniciaTransacao();
        // The click, handled as the engine has just ended the first read's opening: too late
        // for the engine, and the read ends as it would have.
        const auto semClique = qScopeGuard([] { detalhe::aoFimDaChamada({}); });
        detalhe::aoFimDaChamada([&] {
            if (!std::exchange(clicado, true)) {
                execucao->cancela();
            }
        });
        fw.SQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), false);
        detalhe::aoFimDaChamada({});
        try {
            fw.SQL(QStringLiteral("SELECT MAX(N) FROM CONTA_ATE(30000000)"), false);
        } catch (const ComandoInterrompido&) {
            interrompida = true;
            throw;
        }
    };
    EXPECT_EQ(executa("02 - BIMESTRE"), FimExecucao::Cancelada);
    EXPECT_TRUE(clicado);
    EXPECT_TRUE(interrompida);
    EXPECT_EQ(falsos.chamados.last(), QStringLiteral("Funcao"));
}

// A Cancel clicked while the journal's rows to number are read interrupts the read: the run ends
// as cancelled before the numbering writes anything, the clearing of the numbers undone and the
// lock back where it was, and the next run numbers the period whole.
TEST_F(ExecucaoTeste, ACancelWhileTheJournalsRowsAreReadLeavesTheJournalAsItWas) {
    falsos.registro.registra(QStringLiteral("MovimentoContabil"), geraMovimentoContabil);
    criaEsperaSinal([this](const QString& s) { sql(s); });
    // The chart's group, which only the rows' query reads, waits for the signal.
    sql("ALTER TABLE CONPLA_TCE ALTER COLUMN GRUPO TO GRUPO_GRAVADO");
    sql("CREATE FUNCTION GRUPO_APOS_SINAL (G CHAR(1)) RETURNS CHAR(1) AS DECLARE N INTEGER = 0; "
        "BEGIN WHILE (NOT EXISTS (SELECT 1 FROM SINAL)) DO N = N + 1; RETURN G; END");
    sql("ALTER TABLE CONPLA_TCE ADD GRUPO COMPUTED BY (GRUPO_APOS_SINAL(GRUPO_GRAVADO))");
    TDM outra;
    outra.conecta();
    const auto numeros = [this] {
        QStringList l;
        Comando c(dm->conexaoAberta(),
                  QStringLiteral("SELECT SEQUENCIA || '=' || COALESCE(SEQ_SAGRES, '-') FROM "
                                 "CONDIA_TCE ORDER BY SEQUENCIA"));
        for (Cursor cur = c.abre(); cur.proximo();) {
            l << cur.texto(0);
        }
        return l.join(u' ').toStdString();
    };
    const struct {
        const char* referencia;
        const char* trava;
        const char* limpas;  // the rows whose numbers the period's run clears first
    } casos[] = {
        {"03 - BIMESTRE", "30/06/2013", "DATAE >= '2013-05-01' AND DATAE < '2013-07-01'"},
        {"07ª  REMESSA", "31/12/2013", "IE IN (33, 34)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.referencia);
        // A whole run first: the rows the run clears have numbers to lose.
        sql("INSERT INTO SINAL (ID) VALUES (1)");
        ASSERT_EQ(executa(c.referencia), FimExecucao::Concluida) << ultimaMensagem().toStdString();
        ASSERT_NE(um(QStringLiteral("SELECT COUNT(SEQ_SAGRES) FROM CONDIA_TCE WHERE ") +
                     QString::fromLatin1(c.limpas)),
                  QStringLiteral("0"));
        const std::string antes = numeros();
        sql("DELETE FROM SINAL");

        bool naLeitura = false;
        bool clicado = false;
        bool sinalizado = false;
        int clique = 0;
        observaComandos([&](const ExecucaoComando& e) {
            naLeitura = e.sql.startsWith(QLatin1String("SELECT A.SEQUENCIA,"));
        });
        visao.m.aoProcessarEventos = [&] {
            if (!clicado) {
                if (naLeitura) {
                    clicado = true;
                    clique = visao.m.eventosDuranteInstrucoes;
                    execucao->cancela();
                }
            } else if (!sinalizado && visao.m.eventosDuranteInstrucoes - clique >= 1000) {
                // An interruption that never comes fails the test instead of holding it.
                sinalizado = true;
                Comando(outra.conexaoAberta(), QStringLiteral("INSERT INTO SINAL (ID) VALUES (1)"))
                    .executa();
            }
        };
        visao.m.mensagens.clear();
        EXPECT_EQ(executa(c.referencia), FimExecucao::Cancelada) << ultimaMensagem().toStdString();
        observaComandos({});
        visao.m.aoProcessarEventos = {};
        EXPECT_TRUE(clicado);
        EXPECT_FALSE(sinalizado);
        EXPECT_TRUE(visao.m.mensagens.empty()) << visao.mensagens().join(u'\n').toStdString();
        EXPECT_EQ(visao.m.linhas.back().arquivo, QStringLiteral("MovimentoContabil.xml"));
        EXPECT_FALSE(visao.m.linhas.back().fechamento);
        EXPECT_EQ(numeros(), antes);
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QString::fromUtf8(c.trava));
        EXPECT_FALSE(ParametrosGerador(inst.pastaDados + QLatin1Char('/')).travaSuspensa());
        EXPECT_FALSE(dm->Conexao.emTransacao());

        // The next run numbers the period whole: only then does it lock the journal.
        sql("INSERT INTO SINAL (ID) VALUES (1)");
        sql("UPDATE CADCLI SET TRAVADIARIO = NULL");
        EXPECT_EQ(executa(c.referencia), FimExecucao::Concluida) << ultimaMensagem().toStdString();
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QString::fromUtf8(c.trava));
        sql("DELETE FROM SINAL");
    }
}

// A folder the run cannot write (a file holds its name: unlike a read-only folder, this stops the
// superuser too, so the case runs everywhere).
TEST_F(ExecucaoTeste, AFileInThePlaceOfThePeriodFolderStopsTheRunBeforeAnyGenerator) {
    const QString periodo = saida.filePath(QStringLiteral("BIM032013"));
    {
        QFile f(periodo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    paradaPorPasta(periodo);
}

// ---- the database fix-ups ----

TEST_F(ExecucaoTeste, BankCodeRewriteLiftsTheJournalLockAndRestoresIt) {
    sql("INSERT INTO CONPLA_TCE (BALCO) VALUES ('111110210000000000')");
    sql("INSERT INTO DESCON (CONTA, BALCO, BALCO_TCE) VALUES ('T1', '111110210000000000', 'x')");
    sql("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO) "
        "VALUES (900003, 1, '2013-03-15', 10, '111110210000000000')");
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-04-30 10:00'");

    ACERTA_ERRO(*dm);
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/04/2013 10:00:00"));
    EXPECT_EQ(um("SELECT BALCO FROM CONDIA_TCE WHERE SEQUENCIA = 900003"),
              QStringLiteral("11111021000000000"));
    EXPECT_EQ(um("SELECT BALCO || '|' || BALCO_TCE FROM DESCON WHERE CONTA = 'T1'"),
              QStringLiteral("111110210000000000|11111021000000000"));
    EXPECT_EQ(um("SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO = '11111021000000000'"),
              QStringLiteral("1"));
    EXPECT_TRUE(recusas.isEmpty());

    // Without lifting the lock, the journal's trigger refuses the same update.
    EXPECT_THROW(sql("UPDATE CONDIA_TCE SET BALCO = 'X' WHERE SEQUENCIA = 900003"), ErroBanco);
}

// The journal's entries of the period as they now stand, each entry its class, instant, event and
// key: "entries numbered in part, entries with more than one number, numbers in more than one
// entry, rows without a number".
const QString kInteireza = QStringLiteral(
    "SELECT (SELECT COUNT(*) FROM (SELECT 1 AS X FROM L GROUP BY T, DATAE, EVENTO, CHAVE HAVING "
    "COUNT(SEQ_SAGRES) > 0 AND COUNT(SEQ_SAGRES) < COUNT(*))) || ' ' || (SELECT COUNT(*) FROM "
    "(SELECT 1 AS X FROM L GROUP BY T, DATAE, EVENTO, CHAVE HAVING COUNT(DISTINCT SEQ_SAGRES) > "
    "1)) || "
    "' ' || (SELECT COUNT(*) FROM (SELECT SEQ_SAGRES FROM (SELECT DISTINCT T, DATAE, EVENTO, "
    "CHAVE, SEQ_SAGRES FROM L WHERE SEQ_SAGRES IS NOT NULL) GROUP BY SEQ_SAGRES HAVING COUNT(*) > "
    "1)) || ' ' || (SELECT COUNT(*) FROM L WHERE SEQ_SAGRES IS NULL) FROM RDB$DATABASE");

// The period's rows of the court's chart, as L for kInteireza.
QString inteireza(const char* inicio, const char* fim) {
    return QStringLiteral(
               "WITH L AS (SELECT CASE WHEN A.IE < 4 THEN 1 WHEN A.IE < 32 THEN 2 WHEN A.IE >= 32 "
               "THEN 3 END AS T, A.DATAE, A.EVENTO, A.CHAVE, A.SEQ_SAGRES FROM CONDIA_TCE A JOIN "
               "CONPLA_TCE P ON P.BALCO = A.BALCO WHERE A.DATAE >= '%1' AND A.DATAE < '%2') ")
               .arg(QLatin1String(inicio), QLatin1String(fim)) +
           kInteireza;
}

// A Cancel clicked at any statement from the database fix-ups to the end of the journal's
// numbering (the lock's reads, the rows' read, each batch, the checks after them) ends the run as
// cancelled: the lock date lifted comes back exactly and its note goes, no entry is numbered in
// part, none has two numbers, and the next run numbers the period whole and locks it.
TEST_F(ExecucaoTeste, ACancelAtAnyStatementOfTheNumberingLeavesEntriesWholeAndTheLockExact) {
    falsos.registro.registra(QStringLiteral("MovimentoContabil"),
                             [](FrameworkGerador& fw, RecursosGerador& recursos) {
                                 // Small batches: many stops between them.
                                 GerMovimentoContabil(*recursos.dm, 200).executa(fw);
                             });
    const QString estado = inteireza("2013-05-01", "2013-07-01");
    int alvo = 0;
    int instrucoes = 0;
    bool contando = false;
    // From the fix-ups' first read of the lock to the count of the rows the numbering left.
    observaComandos([&](const ExecucaoComando& c) {
        if (!contando && visao.inicios == 1 && visao.fins == 0 && c.leitura &&
            c.sql.endsWith(QLatin1String(" FROM CADCLI"))) {
            contando = true;
        }
        if (contando && ++instrucoes == alvo) {
            execucao->cancela();
        }
        if (c.sql.startsWith(QLatin1String("SELECT COUNT(*) AS QTD"))) {
            contando = false;
        }
    });
    const auto roda = [&](int emQual) {
        alvo = emQual;
        instrucoes = 0;
        contando = false;
        visao.inicios = visao.fins = 0;
        visao.m.mensagens.clear();
        return executa("03 - BIMESTRE");
    };
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28 10:00'");
    // The first run reads the database's metadata once more.
    ASSERT_EQ(roda(0), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28 10:00'");
    ASSERT_EQ(roda(0), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    const int total = instrucoes;
    ASSERT_GT(total, 10);
    for (int k = 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28 10:00'");
        EXPECT_EQ(roda(k), FimExecucao::Cancelada) << ultimaMensagem().toStdString();
        EXPECT_TRUE(visao.m.mensagens.empty()) << visao.mensagens().join(u'\n').toStdString();
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013 10:00:00"));
        EXPECT_FALSE(ParametrosGerador(inst.pastaDados + QLatin1Char('/')).travaSuspensa());
        EXPECT_FALSE(dm->Conexao.emTransacao());
        EXPECT_EQ(um(estado).left(6), QStringLiteral("0 0 0 "));
    }
    // The next run numbers the rest.
    EXPECT_EQ(roda(0), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    observaComandos({});
    EXPECT_EQ(um(estado), QStringLiteral("0 0 0 0"));
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/06/2013"));
}

// Another user moves a row already numbered into another entry of the period, which leaves that
// entry two numbers: while the numbering runs (between two batches), or once the journal's file is
// written. The run ends, says so, and leaves the lock date where it was; the next run numbers the
// period whole and locks it.
TEST_F(ExecucaoTeste, ARowMovedIntoAnotherEntryMeanwhileKeepsTheLockWhereItWas) {
    const QString conta = um("SELECT FIRST 1 BALCO FROM CONPLA_TCE ORDER BY BALCO");
    // ZA, of the opening class and the journal's first row, is numbered and written first; ZB, on
    // the period's last instant and its last rows, last.
    Comando linha(dm->conexaoAberta(),
                  QStringLiteral("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, "
                                 "BALCO, DEBIT, CREDI) VALUES (?, 1, ?, ?, ?, ?, ?, 1, 0)"));
    for (const auto& [seq, data, ie, chave] :
         {std::tuple{0, "2013-05-01", 1, "ZA"}, std::tuple{900011, "2013-06-30 23:59", 10, "ZB"},
          std::tuple{900012, "2013-06-30 23:59", 10, "ZB"}}) {
        linha.defineTodos({Value(qint64(seq)), Value(QString::fromLatin1(data)), Value(qint32(ie)),
                           Value(QString::fromLatin1(chave)), Value(QString::fromLatin1(chave)),
                           Value(conta)});
        linha.executa();
    }
    TDM outra;
    outra.conecta();
    const auto moveZA = [&outra] {
        Comando(outra.conexaoAberta(),
                QStringLiteral("UPDATE CONDIA_TCE SET IE = 10, DATAE = '2013-06-30 23:59', "
                               "EVENTO = 'ZB', CHAVE = 'ZB' WHERE SEQUENCIA = 0"))
            .executa();
    };
    const QString estado = inteireza("2013-05-01", "2013-07-01");
    for (const bool naNumeracao : {true, false}) {
        SCOPED_TRACE(naNumeracao ? "during the numbering" : "after the journal's file");
        sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28 10:00'");
        sql("UPDATE CONDIA_TCE SET IE = 1, DATAE = '2013-05-01', EVENTO = 'ZA', CHAVE = 'ZA' "
            "WHERE SEQUENCIA = 0");
        int lotes = 0;
        if (naNumeracao) {
            falsos.registro.registra(QStringLiteral("MovimentoContabil"),
                                     [](FrameworkGerador& fw, RecursosGerador& recursos) {
                                         GerMovimentoContabil(*recursos.dm, 20).executa(fw);
                                     });
            // The second batch's write: the first batch is committed.
            observaComandos([&](const ExecucaoComando& c) {
                if (c.sql.startsWith(u"EXECUTE BLOCK (LINHAS") && ++lotes == 2) {
                    moveZA();
                }
            });
        } else {
            falsos.registro.registra(QStringLiteral("MovimentoContabil"), geraMovimentoContabil);
            falsos.extra = [&](FrameworkGerador&, const QString& nome) {
                if (nome == QLatin1String("RecDespExtraOrcamentarias")) {
                    moveZA();
                }
            };
        }
        visao.m.mensagens.clear();
        executa("03 - BIMESTRE");
        observaComandos({});
        falsos.extra = {};
        EXPECT_EQ(um(estado).left(4), QStringLiteral("0 1 "));
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013 10:00:00"));
        // The numbering's own look after its last batch tells of it in the run's log; the look
        // at the end, in a message.
        EXPECT_EQ(ultimaMensagem(),
                  naNumeracao
                      ? QStringLiteral("Erro: Arquivos gerados com erros Impeditivos!")
                      : QStringLiteral(
                            "Atenção: Lançamentos do diário foram alterados por outro usuário "
                            "durante a geração e ficaram com o número de lançamento de outro "
                            "lançamento: a data de travamento do diário não foi avançada. Gere os "
                            "arquivos novamente."));
        EXPECT_EQ(visao.problemas.join(u'\n').contains(
                      QStringLiteral("1 lançamento(s) do diário do período foram alterados")),
                  naNumeracao)
            << visao.problemas.join(u'\n').toStdString();

        visao.problemas.clear();
        falsos.registro.registra(QStringLiteral("MovimentoContabil"), geraMovimentoContabil);
        EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida)
            << ultimaMensagem().toStdString();
        EXPECT_EQ(um(estado).left(6), QStringLiteral("0 0 0 "));
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/06/2013"));
    }
}

TEST_F(ExecucaoTeste, BankCodeRewriteRestoresTheLockWhenAStatementFails) {
    sql("INSERT INTO CONPLA_TCE (BALCO) VALUES ('111110210000000000')");
    sql("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO) "
        "VALUES (900003, 1, '2013-03-15', 10, '111110210000000000')");
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-04-30'");
    sql("CREATE EXCEPTION TESTE_FALHA 'descon recusado'");
    sql("CREATE TRIGGER DESCON_FALHA FOR DESCON BEFORE UPDATE AS BEGIN EXCEPTION TESTE_FALHA; END");
    sql("INSERT INTO DESCON (CONTA, BALCO) VALUES ('T1', '111110210000000000')");

    EXPECT_THROW(ACERTA_ERRO(*dm), ErroBanco);
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/04/2013"));
    EXPECT_EQ(um("SELECT COUNT(*) FROM CONPLA_TCE WHERE BALCO = '11111021000000000'"),
              QStringLiteral("1"));
    EXPECT_EQ(um("SELECT BALCO FROM CONDIA_TCE WHERE SEQUENCIA = 900003"),
              QStringLiteral("111110210000000000"));

    // Within a run the failure ends the generation before any file, without the lock moving.
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Erro);
    EXPECT_TRUE(falsos.chamados.isEmpty());
    EXPECT_TRUE(ultimaMensagem().startsWith(QStringLiteral("TCE-TO: ")));
    EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("descon recusado")));
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/04/2013"));
}

TEST_F(ExecucaoTeste, ARefusedRestoreOfTheLockIsAnErrorOfTheRun) {
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-04-30'");
    sql("CREATE EXCEPTION TESTE_TRAVA 'trava recusada'");
    sql("CREATE TRIGGER CADCLI_RECUSA FOR CADCLI BEFORE UPDATE AS BEGIN "
        "IF (NEW.TRAVADIARIO IS NOT NULL) THEN EXCEPTION TESTE_TRAVA; END");

    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Erro);
    EXPECT_TRUE(falsos.chamados.isEmpty());
    EXPECT_FALSE(visao.mensagens().join('\n').contains(QStringLiteral("sucesso")));
    // The note stays, and the message says what the next start does with it.
    EXPECT_TRUE(ultimaMensagem().startsWith(
        QStringLiteral("TCE-TO: A data de travamento do diário (30/04/2013) não pôde ser "
                       "restaurada: a base de dados recusou a alteração. O diário fica destravado "
                       "até o próximo início do programa, que restaura a data.\r\rMensagem do "
                       "banco de dados:\r")))
        << ultimaMensagem().toStdString();
    EXPECT_TRUE(ultimaMensagem().contains(QStringLiteral("trava recusada")));
    EXPECT_TRUE(ParametrosGerador(PegaCaminho(QStringLiteral("D"))).travaSuspensa());
}

TEST_F(ExecucaoTeste, JournalLockOnlyMovesForward) {
    const struct {
        const char* antes;
        QDate data;
        const char* depois;
    } casos[] = {
        {"NULL", QDate(2013, 6, 30), "30/06/2013"},
        {"'2013-04-30'", QDate(2013, 6, 30), "30/06/2013"},
        {"'2013-12-31'", QDate(2013, 6, 30), "31/12/2013"},
        {"'2013-06-30'", QDate(2013, 6, 30), "30/06/2013"},
        {"'2013-06-30 18:00'", QDate(2013, 6, 30), "30/06/2013 18:00:00"},
        {"'2013-07-01'", QDate(2013, 6, 30), "01/07/2013"},
    };
    for (const auto& c : casos) {
        sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = ") + QString::fromLatin1(c.antes));
        EXPECT_TRUE(TRAVA_DIARIO(*dm, c.data)) << c.antes;
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QString::fromLatin1(c.depois)) << c.antes;
    }
}

// ---- the lock and other users of the parameter row ----

const QString kAguardeRestauro =
    QStringLiteral("Aguarde Parâmetros em uso por outro usuário: restaurando a trava do diário...");
const QString kAguardeAvanco =
    QStringLiteral("Aguarde Parâmetros em uso por outro usuário: travando o diário...");

bool abriu(const VisaoGeracaoMemoria& visao, const QString& aguarde) {
    return std::find(visao.aguardes.begin(), visao.aguardes.end(), aguarde) != visao.aguardes.end();
}

// Another user saves the parameter row while the journal is unlocked, before the restore or held
// across it (waited for, in a wait window that says so, then saved). The lock comes back to the
// ten-thousandth of a second whatever else that user saved, a later lock that user set is kept,
// an earlier one moves up to the lifted one, and that user's save stays.
TEST_F(ExecucaoTeste, TheLockComesBackOverAnotherUsersSaveOfTheParameterRow) {
    const struct {
        const char* caso;
        const char* outroUsuario;
        bool presoNoRestauro;
        const char* depois;
    } casos[] = {
        {"another column saved", "UPDATE CADCLI SET BLOQMSG = 'outro'", false,
         "2013-04-30 10:00:00.1234"},
        {"another column held across the restore", "UPDATE CADCLI SET BLOQMSG = 'outro'", true,
         "2013-04-30 10:00:00.1234"},
        {"a later lock saved", "UPDATE CADCLI SET BLOQMSG = 'outro', TRAVADIARIO = '2013-06-30'",
         false, "2013-06-30 00:00:00.0000"},
        {"a later lock held across the restore",
         "UPDATE CADCLI SET BLOQMSG = 'outro', TRAVADIARIO = '2013-06-30'", true,
         "2013-06-30 00:00:00.0000"},
        {"an earlier lock saved", "UPDATE CADCLI SET BLOQMSG = 'outro', TRAVADIARIO = '2013-02-28'",
         false, "2013-04-30 10:00:00.1234"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql("UPDATE CADCLI SET BLOQMSG = NULL, TRAVADIARIO = '2013-04-30 10:00:00.1234'");
        visao.m.aguardes.clear();
        std::optional<test::LinhaPresa> outro;
        visao.m.aoProcessarEventos = [&] {
            if (outro && visao.m.aguardeAberto && visao.m.aguardes.back() == kAguardeRestauro) {
                outro->confirma();
            }
        };
        comDiarioDestravado(
            *dm,
            [&] {
                outro.emplace(dm->Conexao.clienteCompartilhado(), dm->config().parametros(),
                              QString::fromLatin1(c.outroUsuario));
                if (!c.presoNoRestauro) {
                    outro->confirma();
                }
            },
            &visao.m);
        visao.m.aoProcessarEventos = {};
        outro.reset();
        EXPECT_EQ(um("SELECT CAST(TRAVADIARIO AS VARCHAR(24)) FROM CADCLI"),
                  QString::fromLatin1(c.depois));
        EXPECT_EQ(um("SELECT BLOQMSG FROM CADCLI"), QStringLiteral("outro"));
        EXPECT_EQ(abriu(visao.m, kAguardeRestauro), c.presoNoRestauro);
        EXPECT_TRUE(visao.m.mensagens.empty());
        EXPECT_TRUE(recusas.isEmpty()) << recusas.join(u'\n').toStdString();
        EXPECT_FALSE(ParametrosGerador(PegaCaminho(QStringLiteral("D"))).travaSuspensa());
    }
}

// The restore waits for another user far longer than a save does: a row held a second beyond a
// save's wait is waited for, and the lock comes back.
TEST_F(ExecucaoTeste, TheRestoreOutwaitsAnotherUsersSave) {
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-04-30'");
    std::optional<test::LinhaPresa> outro;
    QElapsedTimer espera;
    visao.m.aoProcessarEventos = [&] {
        if (!visao.m.aguardeAberto) {
            return;
        }
        if (!espera.isValid()) {
            espera.start();
        } else if (espera.hasExpired((kEsperaTravaSegundos + 1) * 1000)) {
            outro->confirma();
        }
    };
    comDiarioDestravado(
        *dm,
        [&] {
            outro.emplace(dm->Conexao.clienteCompartilhado(), dm->config().parametros(),
                          QStringLiteral("UPDATE CADCLI SET BLOQMSG = 'outro'"),
                          std::chrono::seconds(120));
        },
        &visao.m);
    visao.m.aoProcessarEventos = {};
    EXPECT_TRUE(espera.isValid());
    EXPECT_EQ(um("SELECT TRAVADIARIO || ' ' || BLOQMSG FROM CADCLI"),
              QStringLiteral("2013-04-30 00:00:00.0000 outro"));
}

// The end-of-run advance meets the parameter row held by another user: it waits as the restore
// does, the window handling its events in a wait window, and advances the lock once the row is
// saved; a row held to the end of the wait leaves the lock where it was and the user told.
TEST_F(ExecucaoTeste, TheEndOfRunAdvanceWaitsForAHeldParameterRowWithTheWindowAlive) {
    struct Restaura {
        ~Restaura() { defineEsperaRestauroTrava(kEsperaRestauroTrava); }
    } restaura;
    for (const bool soltaNaEspera : {true, false}) {
        SCOPED_TRACE(soltaNaEspera ? "saved during the wait" : "held to its end");
        sql("UPDATE CADCLI SET BLOQMSG = NULL, TRAVADIARIO = '2013-04-30'");
        defineEsperaRestauroTrava(soltaNaEspera ? kEsperaRestauroTrava
                                                : std::chrono::milliseconds(300));
        visao.m.aguardes.clear();
        visao.m.mensagens.clear();
        test::LinhaPresa outro(dm->Conexao.clienteCompartilhado(), dm->config().parametros(),
                               QStringLiteral("UPDATE CADCLI SET BLOQMSG = 'outro'"));
        visao.m.aoProcessarEventos = [&] {
            if (soltaNaEspera && visao.m.aguardeAberto &&
                visao.m.aguardes.back() == kAguardeAvanco) {
                outro.confirma();
            }
        };
        EXPECT_EQ(TRAVA_DIARIO(*dm, QDate(2013, 6, 30), &visao.m), soltaNaEspera);
        visao.m.aoProcessarEventos = {};
        EXPECT_TRUE(abriu(visao.m, kAguardeAvanco));
        if (soltaNaEspera) {
            EXPECT_EQ(um("SELECT TRAVADIARIO || ' ' || BLOQMSG FROM CADCLI"),
                      QStringLiteral("2013-06-30 00:00:00.0000 outro"));
            EXPECT_TRUE(visao.m.mensagens.empty());
        } else {
            EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/04/2013"));
            ASSERT_EQ(visao.m.mensagens.size(), 1u);
            EXPECT_TRUE(visao.m.mensagens[0].texto.startsWith(
                QStringLiteral("O diário não pôde ser travado até 30/06/2013: o registro de "
                               "parâmetros da base de dados (CADCLI) está sendo alterado por "
                               "outro usuário.")))
                << visao.m.mensagens[0].texto.toStdString();
        }
    }
}

// The lock file of the data folder removed, or replaced by a copy renamed over it, while another
// user's run holds it (a run whose connection this user cannot see): a run here still stops at
// once, before it writes anything.
TEST_F(ExecucaoTeste, ALockFileRemovedOrReplacedUnderARunStillStopsASecondRun) {
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'");
    for (const bool substitui : {false, true}) {
        SCOPED_TRACE(substitui ? "replaced" : "removed");
        const QString arquivo = arquivoTravaGeracao();
        const TravaArquivo outraGeracao(arquivo);
        ASSERT_TRUE(outraGeracao.obtida());
        if (substitui) {
            const QString copia = arquivo + QStringLiteral(".TMP");
            ASSERT_TRUE(QFile::copy(arquivo, copia));
            ASSERT_EQ(std::rename(QFile::encodeName(copia).constData(),
                                  QFile::encodeName(arquivo).constData()),
                      0);
        } else {
            ASSERT_TRUE(QFile::remove(arquivo));
        }
        visao.m.mensagens.clear();
        EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Interrompida);
        EXPECT_EQ(visao.mensagens(),
                  QStringList{QStringLiteral("Geração Interrompida!!!: Outra geração está em "
                                             "andamento nesta base de dados.")});
        EXPECT_TRUE(falsos.chamados.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("BIM032013"))));
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013"));
    }
}

// A lock file the run cannot open stops it before anything is written, the reason in Portuguese
// first and the system's text after a label.
TEST_F(ExecucaoTeste, ALockFileThatCannotBeOpenedStopsTheRunWithTheSystemsReasonLast) {
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'");
    // A folder in its place: no one, the superuser included, opens it as a file.
    ASSERT_TRUE(QDir().mkpath(arquivoTravaGeracao()));
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Erro);
    const QString inicio = QStringLiteral("O arquivo de controle das gerações (") +
                           arquivoTravaGeracao() +
                           QStringLiteral(
                               ") não pôde ser aberto. Verifique se a pasta de dados permite "
                               "gravação.\rErro: ");
    ASSERT_EQ(visao.m.mensagens.size(), 1u);
    EXPECT_TRUE(visao.m.mensagens[0].texto.startsWith(inicio))
        << visao.m.mensagens[0].texto.toStdString();
    EXPECT_GT(visao.m.mensagens[0].texto.size(), inicio.size());
    EXPECT_TRUE(falsos.chamados.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("BIM032013"))));
    EXPECT_NE(ParametrosGerador(PegaCaminho(QStringLiteral("D"))).caminho(),
              saida.path() + QLatin1Char('/'));
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("28/02/2013"));
}

// ---- the lock date of an interrupted run ----

TEST_F(ExecucaoTeste, ALiftedLockIsNotedUntilItIsBack) {
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-04-30 10:00'");
    std::optional<QString> durante;
    std::optional<qint64> conexaoDaNota;
    QString usuarioDaNota;
    comDiarioDestravado(*dm, [&] {
        const ParametrosGerador nota(PegaCaminho(QStringLiteral("D")));
        durante = nota.travaSuspensa();
        conexaoDaNota = nota.conexaoTravaSuspensa();
        usuarioDaNota = nota.usuarioTravaSuspensa();
        EXPECT_EQ(um("SELECT COALESCE(TRAVADIARIO, 'nula') FROM CADCLI"), QStringLiteral("nula"));
    });
    EXPECT_EQ(durante, QStringLiteral("2013-04-30 10:00:00.0000"));
    // The note names the connection that lifted the lock, which tells a run in progress from an
    // interrupted one.
    EXPECT_EQ(conexaoDaNota, um("SELECT CURRENT_CONNECTION FROM RDB$DATABASE").toLongLong());
    EXPECT_EQ(usuarioDaNota, um("SELECT CURRENT_USER FROM RDB$DATABASE").trimmed());
    EXPECT_FALSE(ParametrosGerador(PegaCaminho(QStringLiteral("D"))).travaSuspensa());
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/04/2013 10:00:00"));
}

TEST_F(ExecucaoTeste, ANotedLockComesBackWithoutMovingALaterOneBack) {
    const struct {
        const char* atual;
        const char* anotada;
        const char* depois;
        bool avisa;
    } casos[] = {
        {"NULL", "2013-04-30 10:00:00", "30/04/2013 10:00:00", true},
        {"'2013-02-28'", "2013-04-30 00:00:00", "30/04/2013", true},
        {"'2013-06-30'", "2013-04-30 00:00:00", "30/06/2013", false},
        {"'2013-04-30'", "2013-04-30 00:00:00", "30/04/2013", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.atual);
        sql(QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = ") + QString::fromLatin1(c.atual));
        ParametrosGerador nota(PegaCaminho(QStringLiteral("D")));
        ASSERT_TRUE(nota.anotaTravaSuspensa(QString::fromLatin1(c.anotada)));
        const std::optional<Mensagem> aviso = restauraTravaInterrompida(*dm);
        EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QString::fromLatin1(c.depois));
        EXPECT_EQ(aviso.has_value(), c.avisa);
        EXPECT_FALSE(ParametrosGerador(PegaCaminho(QStringLiteral("D"))).travaSuspensa());
        EXPECT_FALSE(restauraTravaInterrompida(*dm).has_value());
    }
}

// The database holds the lock to a ten-thousandth of a second: the lift and restore of a run, the
// note of a lifted lock and the restore of that note keep that very instant.
TEST_F(ExecucaoTeste, TheLockComesBackToTheTenThousandthOfASecond) {
    const QString exata = QStringLiteral("2013-12-31 13:14:15.6789");
    const auto trava = [this] {
        return um(QStringLiteral("SELECT CAST(TRAVADIARIO AS VARCHAR(24)) FROM CADCLI"));
    };
    const auto defineTrava = [this](const Value& valor) {
        Comando c(dm->conexaoAberta(),
                  QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = CAST(? AS TIMESTAMP)"));
        c.defineTodos({valor});
        c.executa();
    };
    defineTrava(Value(exata));
    std::optional<QString> anotada;
    comDiarioDestravado(*dm, [&] {
        anotada = ParametrosGerador(PegaCaminho(QStringLiteral("D"))).travaSuspensa();
    });
    EXPECT_EQ(anotada, exata);
    EXPECT_EQ(trava(), exata);
    // A run lifts it for the bank-code rewrite and leaves a later lock where it finds it.
    ASSERT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    EXPECT_EQ(trava(), exata);
    // An interrupted run's note, the lock gone or put back to the millisecond only.
    for (const Value& atual : {Value(), Value(QStringLiteral("2013-12-31 13:14:15.678"))}) {
        SCOPED_TRACE(atual.toText().toStdString());
        defineTrava(atual);
        ASSERT_TRUE(ParametrosGerador(PegaCaminho(QStringLiteral("D"))).anotaTravaSuspensa(exata));
        EXPECT_TRUE(restauraTravaInterrompida(*dm).has_value());
        EXPECT_EQ(trava(), exata);
    }
}

// A lock date that cannot be noted before it is lifted stops the run before anything is written:
// a run killed while the lock was lifted would leave nothing to put it back.
TEST_F(ExecucaoTeste, ALockDateThatCannotBeNotedStopsTheRunWithTheLockUntouched) {
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-04-30'");
    sql("INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO) "
        "VALUES (900003, 1, '2013-05-15', 10, '111110210000000000')");
    // A folder in the place of the settings file: no one, the superuser included, writes it.
    const QString parametros =
        caminhoNativo(PegaCaminho(QStringLiteral("D")) + QStringLiteral("TCETOPARAM.INI"));
    QFile::remove(parametros);
    ASSERT_TRUE(QDir().mkpath(parametros)) << parametros.toStdString();

    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Erro);
    EXPECT_TRUE(falsos.chamados.isEmpty());
    EXPECT_TRUE(ultimaMensagem().startsWith(
        QStringLiteral("TCE-TO: A data de travamento do diário (30/04/2013) não pôde ser "
                       "anotada")))
        << ultimaMensagem().toStdString();
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/04/2013"));
    EXPECT_EQ(um("SELECT BALCO FROM CONDIA_TCE WHERE SEQUENCIA = 900003"),
              QStringLiteral("111110210000000000"));
}

// Runs the run tool for `periodo` and kills it in the middle of the renumbering: the lock date
// noted and lifted, a first batch committed and the next held by a trigger that never returns.
// While the run's engine holds the database file no other process may open it: the run's own
// report that its numbering moved past a batch tells when the first is committed. False, with
// the reason added as a failure, when the run did not get there.
bool mataNaRenumeracao(const test::InstalacaoTeste& inst, const QString& saida,
                       const QString& periodo) {
    const QString ferramenta =
        qEnvironmentVariable("TCETO_BUILD_DIR") + QStringLiteral("/tests/tools/gerador_teste");
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(ferramenta, {QStringLiteral("--dir"), inst.raiz, QStringLiteral("--periodo"), periodo,
                           QStringLiteral("--entidade"), QStringLiteral("1"),
                           QStringLiteral("--saida"), saida, QStringLiteral("--responder-sim")});
    if (!run.waitForStarted()) {
        ADD_FAILURE() << "the run tool did not start";
        return false;
    }
    QByteArray dito;
    const auto loteGravado = [&] {
        dito += run.readAll();
        return dito.contains("aguarde: avanço ");
    };
    for (int i = 0; i < 2400 && run.state() == QProcess::Running && !loteGravado(); ++i) {
        run.waitForReadyRead(50);
    }
    if (!loteGravado() || run.state() != QProcess::Running) {
        ADD_FAILURE() << "the run did not stop inside its numbering: " << dito.data();
        return false;
    }
    if (!ParametrosGerador(inst.pastaDados + QLatin1Char('/')).travaSuspensa()) {
        ADD_FAILURE() << "no lock date was noted: " << dito.data();
        return false;
    }
    run.kill();
    return run.waitForFinished(20000);
}

// ---- one run at a time ----

// A connection's mark as a claiming run leaves it (nothing: no mark).
void marcaConexao(TDM& tdm, std::optional<const char*> valor) {
    Comando c(tdm.conexaoAberta(),
              QStringLiteral("SELECT RDB$SET_CONTEXT(?, ?, ?) FROM RDB$DATABASE"));
    c.defineTodos({Value(QStringLiteral("USER_SESSION")), Value(QStringLiteral("TCETO_GERACAO")),
                   valor ? Value(QString::fromLatin1(*valor)) : Value()});
    Cursor cursor = c.abre();
    ASSERT_TRUE(cursor.proximo());
}

qint64 conexaoDe(TDM& tdm) {
    Cursor c =
        Comando(tdm.conexaoAberta(), QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
            .abre();
    return c.proximo() ? c.inteiro(0).value_or(0) : 0;
}

// Another workstation's run holds the database and has lifted the lock: this run stops at once
// and changes nothing, not even the settings file that holds that run's note, and a start of the
// program leaves the note to that run. Once that run is over, its note is an interrupted run's.
TEST_F(ExecucaoTeste, ARunInProgressElsewhereStopsThisOneBeforeItChangesAnything) {
    TDM outra;
    outra.conecta();
    auto reserva = std::make_unique<ReservaGeracao>(outra);
    ASSERT_TRUE(reserva->obtida());
    ParametrosGerador nota(PegaCaminho(QStringLiteral("D")));
    ASSERT_TRUE(nota.anotaTravaSuspensa(QStringLiteral("2013-02-28 00:00:00"), conexaoDe(outra)));
    sql("UPDATE CADCLI SET TRAVADIARIO = NULL");
    sql("UPDATE CONDIA_TCE SET SEQ_SAGRES = 77 WHERE SEQUENCIA = 900001");
    const auto conteudo = [&] {
        QFile f(nota.arquivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray antes = conteudo();

    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Interrompida);
    EXPECT_EQ(visao.mensagens(),
              QStringList{QStringLiteral("Geração Interrompida!!!: Outra geração está em "
                                         "andamento nesta base de dados.")});
    EXPECT_TRUE(falsos.chamados.isEmpty());
    EXPECT_TRUE(visao.m.linhas.empty());
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("BIM032013"))));
    EXPECT_EQ(conteudo(), antes);
    EXPECT_FALSE(restauraTravaInterrompida(*dm).has_value());
    EXPECT_EQ(conteudo(), antes);
    EXPECT_EQ(um("SELECT COALESCE(TRAVADIARIO, 'nula') FROM CADCLI"), QStringLiteral("nula"));
    EXPECT_EQ(um("SELECT SEQ_SAGRES FROM CONDIA_TCE WHERE SEQUENCIA = 900001"),
              QStringLiteral("77"));

    // Its connection is still there, but its run has ended without putting the date back.
    reserva.reset();
    terceiroBimestreRestauraATrava();
}

QString usuarioDe(TDM& tdm) {
    Cursor c = Comando(tdm.conexaoAberta(), QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE"))
                   .abre();
    return c.proximo() ? c.texto(0).trimmed() : QString();
}

QByteArray conteudoArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A run in another process holds the lock file of the data folder (the only sign of a run of
// another database user, whose connection the monitoring tables hide): a run here stops at once,
// before it writes anything, and a start leaves that run's note. The process killed, its lock is
// gone with it: the next run restores the note and goes on.
TEST_F(ExecucaoTeste, ARunHoldingTheDataFoldersLockInAnotherProcessStopsThisOneUntilItDies) {
    const QString ferramenta =
        qEnvironmentVariable("TCETO_BUILD_DIR") + QStringLiteral("/tests/tools/gerador_teste");
    if (!QFileInfo(ferramenta).isExecutable()) {
        GTEST_SKIP() << "the run tool is not built beside the tests";
    }
    const QString arquivoNota =
        caminhoNativo(PegaCaminho(QStringLiteral("D")) + QStringLiteral("TCETOPARAM.INI"));
    ASSERT_TRUE(
        ParametrosGerador(PegaCaminho(QStringLiteral("D")))
            .anotaTravaSuspensa(QStringLiteral("2013-02-28 00:00:00"), 999999, usuarioDe(*dm)));
    sql("UPDATE CADCLI SET TRAVADIARIO = NULL");
    QProcess outra;
    outra.start(ferramenta, {QStringLiteral("--dir"), inst.raiz, QStringLiteral("--segura-trava")});
    ASSERT_TRUE(outra.waitForStarted());
    while (!outra.canReadLine() && outra.waitForReadyRead(60000)) {
    }
    ASSERT_EQ(outra.readLine().trimmed(), QByteArray("trava: obtida"));
    const QByteArray nota = conteudoArquivo(arquivoNota);

    EXPECT_FALSE(restauraTravaInterrompida(*dm).has_value());
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Interrompida);
    EXPECT_EQ(visao.mensagens(),
              QStringList{QStringLiteral("Geração Interrompida!!!: Outra geração está em "
                                         "andamento nesta base de dados.")});
    EXPECT_TRUE(falsos.chamados.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("BIM032013"))));
    EXPECT_FALSE(QFileInfo::exists(arquivoLog()));
    EXPECT_EQ(conteudoArquivo(arquivoNota), nota);
    EXPECT_EQ(um("SELECT COALESCE(TRAVADIARIO, 'nula') FROM CADCLI"), QStringLiteral("nula"));

    outra.kill();
    ASSERT_TRUE(outra.waitForFinished(20000));
    terceiroBimestreRestauraATrava();
}

// A note of another database user's run, whose connections this user (neither the owner nor an
// administrator) cannot see, with the lock file free: that run may be going on at a computer
// that does not share the folder's locks. Neither a start nor a run restores it, and a run does
// not go on; the message names the user and what to do. The owner sees every connection: for
// the owner the note is an interrupted run's.
TEST_F(ExecucaoTeste, ANoteOfAnotherUsersRunThatCannotBeSeenIsNeitherRestoredNorRunOver) {
    const QString dono = usuarioDe(*dm);
    const QString arquivoNota =
        caminhoNativo(PegaCaminho(QStringLiteral("D")) + QStringLiteral("TCETOPARAM.INI"));
    ASSERT_TRUE(ParametrosGerador(PegaCaminho(QStringLiteral("D")))
                    .anotaTravaSuspensa(QStringLiteral("2013-02-28 13:14:15.6789"), 999999, dono));
    sql("UPDATE CADCLI SET TRAVADIARIO = NULL");
    const QByteArray nota = conteudoArquivo(arquivoNota);
    execucao.reset();
    dm.reset();
    IniFile tceto(inst.raiz + QStringLiteral("/TCETO.INI"));
    tceto.setString(QStringLiteral("CONEXAO"), QStringLiteral("USUARIO"),
                    QStringLiteral("TESTE_OUTRO"));
    ASSERT_TRUE(tceto.save());
    dm = std::make_unique<TDM>();
    dm->conecta();
    ASSERT_EQ(usuarioDe(*dm), QStringLiteral("TESTE_OUTRO"));
    execucao = std::make_unique<Execucao>(*dm, layouts, visao, falsos.registro);
    const QString texto =
        QStringLiteral("Uma geração do usuário ") + dono +
        QStringLiteral(
            " da base de dados pode estar em andamento em outro computador: ela "
            "retirou a data de travamento do diário (28/02/2013 13:14:15) e ainda não "
            "a restaurou. Aguarde o fim dessa geração antes de gerar. Se nenhuma "
            "geração estiver em andamento, abra o programa com o usuário ") +
        dono + QStringLiteral(" (ou com o dono da base de dados), que restaura a data.");

    const std::optional<Mensagem> inicio = restauraTravaInterrompida(*dm);
    ASSERT_TRUE(inicio.has_value());
    EXPECT_EQ(inicio->texto, texto);
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Interrompida);
    EXPECT_EQ(visao.mensagens(), QStringList{QStringLiteral("Geração Interrompida!!!: ") + texto})
        << visao.mensagens().join(u'\n').toStdString();
    EXPECT_TRUE(falsos.chamados.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("BIM032013"))));
    EXPECT_EQ(conteudoArquivo(arquivoNota), nota);
    EXPECT_EQ(um("SELECT COALESCE(TRAVADIARIO, 'nula') FROM CADCLI"), QStringLiteral("nula"));

    // The owner's start: the connection named is no run, the note an interrupted run's.
    TDM doDono;
    tceto.setString(QStringLiteral("CONEXAO"), QStringLiteral("USUARIO"), dono);
    ASSERT_TRUE(tceto.save());
    doDono.conecta();
    EXPECT_TRUE(restauraTravaInterrompida(doDono).has_value());
    EXPECT_EQ(um("SELECT CAST(TRAVADIARIO AS VARCHAR(24)) FROM CADCLI"),
              QStringLiteral("2013-02-28 13:14:15.6789"));
}

// Whose note of a lifted lock a start restores without asking whose run it was: a note of its own
// user's, and any note for the owner, who sees every connection; another user's note stays (see
// above).
TEST_F(ExecucaoTeste, AStartRestoresANoteOfItsOwnUserAndTheOwnerAnyNote) {
    const QString dono = usuarioDe(*dm);
    const QString outro = QStringLiteral("TESTE_OUTRO");
    execucao.reset();
    dm.reset();
    const struct {
        QString anotadoPor;
        QString inicioPor;
    } casos[] = {{outro, dono}, {outro, outro}};
    for (const auto& c : casos) {
        SCOPED_TRACE(
            (c.anotadoPor + QStringLiteral(" noted, ") + c.inicioPor + " starts").toStdString());
        IniFile tceto(inst.raiz + QStringLiteral("/TCETO.INI"));
        tceto.setString(QStringLiteral("CONEXAO"), QStringLiteral("USUARIO"), c.inicioPor);
        ASSERT_TRUE(tceto.save());
        TDM inicio;
        inicio.conecta();
        ASSERT_EQ(usuarioDe(inicio), c.inicioPor);
        Comando(inicio.conexaoAberta(), QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL"))
            .executa();
        ASSERT_TRUE(
            ParametrosGerador(PegaCaminho(QStringLiteral("D")))
                .anotaTravaSuspensa(QStringLiteral("2013-02-28 00:00:00"), 999999, c.anotadoPor));
        const std::optional<Mensagem> aviso = restauraTravaInterrompida(inicio);
        ASSERT_TRUE(aviso.has_value());
        EXPECT_EQ(aviso->texto, QStringLiteral("A data de travamento do diário foi restaurada "
                                               "para 28/02/2013 após uma geração interrompida."));
        EXPECT_FALSE(ParametrosGerador(PegaCaminho(QStringLiteral("D"))).travaSuspensa());
    }
}

// A run gives the database back with its mark first: a run that then finds the lock file free
// finds no mark of it either.
TEST_F(ExecucaoTeste, ARunDropsItsMarkBeforeItFreesTheLockFile) {
    auto reserva = std::make_unique<ReservaGeracao>(*dm);
    ASSERT_TRUE(reserva->obtida());
    std::optional<TravaArquivo::Estado> aoDesmarcar;
    observaComandos([&](const ExecucaoComando& c) {
        if (c.sql.contains(QLatin1String("RDB$SET_CONTEXT"))) {
            aoDesmarcar = TravaArquivo(arquivoTravaGeracao()).estado();
        }
    });
    reserva.reset();
    observaComandos({});
    EXPECT_EQ(aoDesmarcar, TravaArquivo::Estado::Ocupada);
    EXPECT_EQ(TravaArquivo(arquivoTravaGeracao()).estado(), TravaArquivo::Estado::Obtida);
}

// Claims made at once: each run marks its connection as asking ("P") before it looks, and is
// marked as running ("G") once the database is its. The older connection's claim wins.
TEST_F(ExecucaoTeste, OfTwoClaimsAtOnceOnlyOneGoesOn) {
    TDM velha;
    velha.conecta();
    TDM nova;
    nova.conecta();
    ASSERT_LT(conexaoDe(velha), conexaoDe(nova));
    const struct {
        const char* caso;
        TDM* marcada;
        const char* marca;
        TDM* pede;
        int desisteAposMs;  // when the marked connection gives up its claim; -1 never
        bool obtida;
    } casos[] = {
        {"no other run", nullptr, nullptr, &nova, -1, true},
        {"a run in progress", &velha, "G", &nova, -1, false},
        {"a run in progress on a younger connection", &nova, "G", &velha, -1, false},
        {"an older connection asking", &velha, "P", &nova, -1, false},
        {"a younger connection asking, which gives up", &nova, "P", &velha, 300, true},
        {"a younger connection asking that never decides", &nova, "P", &velha, -1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.marcada) {
            marcaConexao(*c.marcada, c.marca);
        }
        std::thread desiste;
        if (c.desisteAposMs >= 0) {
            desiste = std::thread([&c] {
                QThread::msleep(c.desisteAposMs);
                marcaConexao(*c.marcada, std::nullopt);
            });
        }
        {
            const ReservaGeracao reserva(*c.pede);
            EXPECT_EQ(reserva.obtida(), c.obtida);
            if (desiste.joinable()) {
                desiste.join();
            }
            if (c.obtida) {
                // Held: the other connection's claim gives up; given back: it goes on.
                TDM& outra = c.pede == &nova ? velha : nova;
                EXPECT_FALSE(ReservaGeracao(outra).obtida());
            }
        }
        if (c.marcada) {
            marcaConexao(*c.marcada, std::nullopt);
        }
        EXPECT_TRUE(ReservaGeracao(velha).obtida());
        EXPECT_TRUE(ReservaGeracao(nova).obtida());
    }
}

// Two runs claiming the database at the same instant, many times over: one goes on each time.
TEST_F(ExecucaoTeste, TwoRunsStartingTogetherLeaveOneRun) {
    TDM a;
    a.conecta();
    TDM b;
    b.conecta();
    for (int vez = 0; vez < 20; ++vez) {
        std::atomic<int> prontos{0};
        std::atomic<int> decididos{0};
        std::atomic<int> obtidas{0};
        const auto corre = [&](TDM& tdm) {
            ++prontos;
            while (prontos.load() < 2) {
            }
            const ReservaGeracao reserva(tdm);
            obtidas += reserva.obtida() ? 1 : 0;
            ++decididos;
            // Held until both have decided, as a run holds it to its end.
            while (decididos.load() < 2) {
                QThread::msleep(1);
            }
        };
        std::thread outra(corre, std::ref(b));
        corre(a);
        outra.join();
        EXPECT_EQ(obtidas.load(), 1) << "round " << vez;
    }
}

// The run process is killed in the middle of the renumbering, its first batch committed and the
// second held by a trigger that never returns: the program's next start puts the lock date back,
// to the ten-thousandth of a second, and says so.
TEST_F(ExecucaoTeste, AKilledRunLeavesTheLockDateForTheNextRunToRestore) {
    if (!QFileInfo(qEnvironmentVariable("TCETO_BUILD_DIR") +
                   QStringLiteral("/tests/tools/gerador_teste"))
             .isExecutable()) {
        GTEST_SKIP() << "the run tool is not built beside the tests";
    }
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28 13:14:15.6789'");
    // More rows than a batch in the bimester, all of one account of the chart.
    sql("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C VARCHAR(18); BEGIN "
        "SELECT FIRST 1 BALCO FROM CONPLA_TCE ORDER BY BALCO INTO :C; "
        "WHILE (I < 1600) DO BEGIN "
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI) "
        "VALUES (800000 + :I, 1, '2013-05-15', 10, 'TESTE', :I, :C, 1, 0); I = I + 1; END END");
    sql("CREATE SEQUENCE TESTE_NUMERADOS");
    sql("CREATE TRIGGER TESTE_PARA FOR CONDIA_TCE BEFORE UPDATE AS DECLARE N INTEGER; BEGIN "
        "IF (NEW.SEQ_SAGRES IS NOT NULL) THEN BEGIN "
        "N = GEN_ID(TESTE_NUMERADOS, 1); "
        "IF (N > " +
        QString::number(kLoteRenumeracao) + ") THEN WHILE (1 = 1) DO N = N + 0; END END");
    // The embedded engine lets one process at a time open the file.
    dm->desconecta();
    ASSERT_TRUE(mataNaRenumeracao(inst, saida.path(), QStringLiteral("03")));

    dm->conecta();
    EXPECT_EQ(um("SELECT COALESCE(TRAVADIARIO, 'nula') FROM CADCLI"), QStringLiteral("nula"));
    // One batch of the bimester's rows went through before the kill.
    EXPECT_EQ(um("SELECT COUNT(*) FROM CONDIA_TCE WHERE DATAE >= '2013-05-01' AND "
                 "DATAE < '2013-07-01' AND SEQ_SAGRES IS NOT NULL"),
              QString::number(kLoteRenumeracao));
    sql("DROP TRIGGER TESTE_PARA");

    const std::optional<Mensagem> aviso = restauraTravaInterrompida(*dm);
    ASSERT_TRUE(aviso.has_value());
    EXPECT_EQ(aviso->texto, QStringLiteral("A data de travamento do diário foi restaurada para "
                                           "28/02/2013 13:14:15 após uma geração interrompida."));
    EXPECT_EQ(um("SELECT CAST(TRAVADIARIO AS VARCHAR(24)) FROM CADCLI"),
              QStringLiteral("2013-02-28 13:14:15.6789"));
    EXPECT_FALSE(ParametrosGerador(inst.pastaDados + QLatin1Char('/')).travaSuspensa());
    EXPECT_EQ(executa("03 - BIMESTRE"), FimExecucao::Concluida) << ultimaMensagem().toStdString();
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("30/06/2013"));
}

// A 7th remittance killed after its first committed batch, with an entry across the batch size:
// the batch ended where that entry ends, and the next 7th remittance leaves one number per entry
// and no row without one.
TEST_F(ExecucaoTeste, AKilledSeventhRemittanceLeavesNoEntryUnderTwoNumbers) {
    if (!QFileInfo(qEnvironmentVariable("TCETO_BUILD_DIR") +
                   QStringLiteral("/tests/tools/gerador_teste"))
             .isExecutable()) {
        GTEST_SKIP() << "the run tool is not built beside the tests";
    }
    // The seed's year numbered first: the entries below are all the remittance has to number,
    // besides the closing ones.
    comDiarioDestravado(*dm, [this] { renumeraDiario(*dm, *periodo(QStringLiteral("07"), 2013)); });
    // Entries A and B of 1000 rows each, then C of 10: the first batch mark falls inside B. C
    // holds the batch after it.
    sql("EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE C VARCHAR(18); BEGIN "
        "SELECT FIRST 1 BALCO FROM CONPLA_TCE ORDER BY BALCO INTO :C; "
        "WHILE (I < 2010) DO BEGIN "
        "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, EVENTO, CHAVE, BALCO, DEBIT, CREDI) "
        "VALUES (800000 + :I, 1, '2013-05-15', 10, 'TESTE', "
        "IIF(:I < 1000, 'A', IIF(:I < 2000, 'B', 'C')), :C, 1, 0); I = I + 1; END END");
    sql("UPDATE CADCLI SET TRAVADIARIO = '2013-02-28'");
    sql("CREATE TRIGGER TESTE_PARA FOR CONDIA_TCE BEFORE UPDATE AS DECLARE N INTEGER = 0; BEGIN "
        "IF (NEW.SEQ_SAGRES IS NOT NULL AND NEW.CHAVE = 'C') THEN "
        "WHILE (1 = 1) DO N = N + 0; END");
    dm->desconecta();
    ASSERT_TRUE(mataNaRenumeracao(inst, saida.path(), QStringLiteral("07")));

    // Entry, how many numbers it has, how many rows without one.
    const auto entradas = [this] {
        QStringList linhas;
        Comando c(dm->conexaoAberta(),
                  QStringLiteral("SELECT CHAVE || ' ' || COUNT(DISTINCT SEQ_SAGRES) || ' ' || "
                                 "(COUNT(*) - COUNT(SEQ_SAGRES)) FROM CONDIA_TCE "
                                 "WHERE SEQUENCIA BETWEEN 800000 AND 802009 GROUP BY CHAVE"));
        for (Cursor cur = c.abre(); cur.proximo();) {
            linhas << cur.texto(0);
        }
        return linhas.join(u' ').toStdString();
    };
    dm->conecta();
    // Killed with A and B numbered, B whole though the batch size falls inside it, and C not.
    EXPECT_EQ(entradas(), "A 1 0 B 1 0 C 0 10");
    sql("DROP TRIGGER TESTE_PARA");
    dm->desconecta();
    // The next run with the program's own generators.
    QProcess proxima;
    proxima.setProcessChannelMode(QProcess::MergedChannels);
    proxima.start(
        qEnvironmentVariable("TCETO_BUILD_DIR") + QStringLiteral("/tests/tools/gerador_teste"),
        {QStringLiteral("--dir"), inst.raiz, QStringLiteral("--periodo"), QStringLiteral("07"),
         QStringLiteral("--entidade"), QStringLiteral("1"), QStringLiteral("--saida"), saida.path(),
         QStringLiteral("--responder-sim")});
    ASSERT_TRUE(proxima.waitForFinished(120000));
    const QByteArray saidaProxima = proxima.readAll();
    EXPECT_EQ(proxima.exitCode(), 0) << saidaProxima.data();
    EXPECT_TRUE(saidaProxima.contains("restaurada para 28/02/2013")) << saidaProxima.data();
    dm->conecta();
    EXPECT_EQ(entradas(), "A 1 0 B 1 0 C 1 0");
    EXPECT_EQ(um("SELECT COUNT(DISTINCT SEQ_SAGRES) FROM CONDIA_TCE WHERE SEQUENCIA BETWEEN "
                 "800000 AND 802009"),
              QStringLiteral("3"));
    EXPECT_EQ(um("SELECT TRAVADIARIO FROM CADCLI"), QStringLiteral("31/12/2013"));
}

// The run tool's calls of single generators (the files no run writes): each writes a file of its
// own, so one that fails is reported as a run reports it and the next is still called; either
// failure, a generator's error or a file the writer could not write, makes the tool exit 1.
TEST_F(ExecucaoTeste, TheRunToolGoesOnAfterAFailedGeneratorAndExitsWithAnError) {
    const QString ferramenta =
        qEnvironmentVariable("TCETO_BUILD_DIR") + QStringLiteral("/tests/tools/gerador_teste");
    if (!QFileInfo(ferramenta).isExecutable()) {
        GTEST_SKIP() << "the run tool is not built beside the tests: " << ferramenta.toStdString();
    }
    // A second plan law makes the plan file's query fail.
    sql("INSERT INTO PPA_CADASTRO (CODLEI, MODULO, LEI, DTLEI, DTPUBL, DTINIALT) "
        "VALUES (9, 'PPA', '9/2013', '2013-01-02', '2013-01-03', '2013-01-04')");
    dm->desconecta();
    const QString pasta = saida.filePath(QStringLiteral("BIM032013"));
    const struct {
        const char* geradores;
        const char* bloqueado;  // a folder of this name keeps the file from being written
        const char* naoGravado;
        const char* gravado;
        const char* mensagem;
    } casos[] = {
        {"PPALOA,DeclaracaoPublicacaoRGF", nullptr, "PpaLoa.xml", "DeclaracaoPublicacaoRGF.xml",
         "TCE-TO: multiple rows in singleton select"},
        {"DeclaracaoPublicacaoRREO,DeclaracaoPublicacaoRGF", "DeclaracaoPublicacaoRREO.xml",
         "DeclaracaoPublicacaoRREO.xml", "DeclaracaoPublicacaoRGF.xml",
         "TCE-TO: Os arquivos a seguir não puderam ser gravados em "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.geradores);
        QDir(pasta).removeRecursively();
        if (c.bloqueado) {
            ASSERT_TRUE(QDir().mkpath(pasta + QLatin1Char('/') + QString::fromLatin1(c.bloqueado)));
        }
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(ferramenta, {QStringLiteral("--dir"), inst.raiz, QStringLiteral("--periodo"),
                               QStringLiteral("03"), QStringLiteral("--entidade"),
                               QStringLiteral("1"), QStringLiteral("--saida"), saida.path(),
                               QStringLiteral("--geradores"), QString::fromLatin1(c.geradores)});
        ASSERT_TRUE(run.waitForFinished(120000));
        const QString texto = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << texto.toStdString();
        EXPECT_EQ(run.exitCode(), 1) << texto.toStdString();
        QStringList mensagens;
        for (const QString& linha : texto.split(QLatin1Char('\n'))) {
            if (linha.startsWith(QLatin1String("TCE-TO: "))) {
                mensagens << linha;
            }
        }
        // The run's end message comes last.
        ASSERT_FALSE(mensagens.isEmpty()) << texto.toStdString();
        EXPECT_TRUE(mensagens.last().startsWith(QString::fromUtf8(c.mensagem)))
            << texto.toStdString();
        EXPECT_FALSE(
            QFileInfo(pasta + QLatin1Char('/') + QString::fromLatin1(c.naoGravado)).isFile());
        EXPECT_TRUE(QFileInfo(pasta + QLatin1Char('/') + QString::fromLatin1(c.gravado)).isFile())
            << texto.toStdString();
    }
}

}  // namespace
