#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <atomic>
#include <thread>

#include "core/Caminhos.h"
#include "data/Pacote.h"
#include "db/Comando.h"
#include "db/ImportaVinculoTce.h"
#include "db/TDM.h"
#include "support/TestDatabase.h"

using namespace tceto;

namespace {

using Linhas = std::vector<QStringList>;

const QStringList kCamposGrupo = {"GRUPO", "DESCRICAO", "TCE", "DESDOBRA"};
const QStringList kCamposSubgrupo = {"GRUPO", "SUBGRUPO", "DESCRICAO", "TCE", "DESDOBRA"};
const QStringList kCamposDesdobro = {"GRUPO", "SUBGRUPO", "DESDOBRO", "DESCRICAO", "TCE"};

const Linhas kGrupos = {{"0001", "Educação", "S", "S"}, {"0002", "Saúde Pública", "S", "N"}};
const Linhas kSubgrupos = {{"0001", "01", "Educação", "S", "S"},
                           {"0001", "02", "Educação Infantil", "S", "S"}};
const Linhas kDesdobros = {{"0001", "01", "001", "Manutenção - Exercício", "S"},
                           {"0001", "02", "001", "Creches e Pré-escolas", "S"}};

const QString kArquivosAusentes =
    QStringLiteral("Efetue a atualização dos Arquivos Auxiliares do TABDEF(AUXTD8)!");

struct Caixa {
    Mensagem mensagem;
    bool esperaAberta;
};

// A first start on a copy of the seed, whose link tables are empty; the auxiliary-tables
// folder holds the test's own small files.
class ImportaVinculo : public ::testing::Test {
  protected:
    void SetUp() override {
        inst_ = test::criaInstalacaoTeste(true);
        definePastaExecutavel(inst_.raiz);
        grava("TCEAL_GRUPO.XML", kCamposGrupo, kGrupos);
        grava("TCEAL_SUBGRUPO.XML", kCamposSubgrupo, kSubgrupos);
        grava("TCEAL_DESDOBRO.XML", kCamposDesdobro, kDesdobros);
        dm_.conecta();
    }
    void TearDown() override {
        dm_.desconecta();
        definePastaExecutavel(QString());
    }

    void grava(const QString& arquivo, const QStringList& campos, const Linhas& linhas) {
        std::vector<FieldDef> defs;
        for (const QString& c : campos) {
            defs.push_back(FieldDef::text(c, 255));
        }
        MemTable t(std::move(defs));
        for (const QStringList& l : linhas) {
            t.loadRow(std::vector<Value>(l.begin(), l.end()));
        }
        // As the court's files come: Windows-1252.
        gravaPacote(t, inst_.pastaTabdef + u'/' + arquivo, CodificacaoPacote::Win1252);
    }

    // Runs the first show's import and records each box with whether the wait window was
    // still up when it came.
    bool importa() {
        auto aberta = std::make_shared<bool>(false);
        struct Gravador : ApresentadorMensagens {
            std::vector<Caixa>* caixas;
            std::shared_ptr<bool> aberta;
            RespostaMensagem mostra(const Mensagem& m) override {
                caixas->push_back({m, *aberta});
                return RespostaMensagem::Ok;
            }
        } gravador;
        gravador.caixas = &caixas_;
        gravador.aberta = aberta;
        return importaVinculosTceSeVazio(
            dm_, gravador, [this, aberta](const QString& legenda) -> std::shared_ptr<void> {
                legendas_ << legenda;
                *aberta = true;
                if (aoEsperar_) {
                    aoEsperar_();
                }
                return std::shared_ptr<void>(nullptr, [aberta](void*) { *aberta = false; });
            });
    }

    // Read through a connection of its own: only what was committed.
    Linhas le(const QString& sql) {
        TDM outro;
        outro.conecta();
        Comando c(outro.conexaoAberta(), sql);
        Cursor cur = c.abre();
        Linhas linhas;
        while (cur.proximo()) {
            QStringList l;
            for (int i = 0; i < cur.quantidadeColunas(); ++i) {
                l << cur.texto(i).trimmed();
            }
            linhas.push_back(l);
        }
        return linhas;
    }
    Linhas grupos() {
        return le("SELECT GRUPO, DESCRICAO, TCE, DESDOBRA FROM TCEAL_GRUPO ORDER BY 1");
    }
    Linhas subgrupos() {
        return le(
            "SELECT GRUPO, SUBGRUPO, DESCRICAO, TCE, DESDOBRA FROM TCEAL_SUBGRUPO ORDER BY 1, 2");
    }
    Linhas desdobros() {
        return le(
            "SELECT GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, TCE FROM TCEAL_VINCULO "
            "ORDER BY 1, 2, 3");
    }
    void executa(const QString& sql) { Comando(dm_.conexaoAberta(), sql).executa(); }

    test::InstalacaoTeste inst_;
    TDM dm_;
    std::vector<Caixa> caixas_;
    QStringList legendas_;
    // Runs once the check has found the groups empty, before the import writes anything.
    std::function<void()> aoEsperar_;
};

Mensagem erro(const QString& texto) {
    Mensagem m = mensagemErro(texto);
    m.dono = DonoMensagem::Aplicacao;
    return m;
}

// The other program's import of one link with its group and subgroup, written in `aberta` and
// left for the caller to commit.
void escreveImportacaoDoOutro(TDM& outro, Transacao& aberta) {
    for (const char* insercao :
         {"INSERT INTO TCEAL_GRUPO (GRUPO, DESCRICAO, TCE, DESDOBRA) "
          "VALUES ('0001', 'Educação', 'S', 'S')",
          "INSERT INTO TCEAL_SUBGRUPO (GRUPO, SUBGRUPO, DESCRICAO, TCE, DESDOBRA) "
          "VALUES ('0001', '01', 'Educação', 'S', 'S')",
          "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, TCE) "
          "VALUES ('0001', '01', '001', 'Manutenção - Exercício', 'S')"}) {
        Comando(outro.conexaoAberta(), QString::fromUtf8(insercao), &aberta).executa();
    }
}

}  // namespace

TEST_F(ImportaVinculo, TheThreeFilesFillTheEmptyTablesWithTheirAccents) {
    EXPECT_TRUE(importa());
    EXPECT_TRUE(caixas_.empty());
    EXPECT_EQ(legendas_, QStringList{QStringLiteral("Importando Vínculo do TCE/AL")});
    EXPECT_EQ(grupos(), kGrupos);
    EXPECT_EQ(subgrupos(), kSubgrupos);
    EXPECT_EQ(desdobros(), kDesdobros);
    EXPECT_FALSE(dm_.TransacaoEntidade.ativa());
    EXPECT_FALSE(dm_.Conexao.emTransacao());
}

TEST_F(ImportaVinculo, AMissingFileWritesNothingAndIsToldOnce) {
    for (const char* ausente : {"TCEAL_GRUPO.XML", "TCEAL_SUBGRUPO.XML", "TCEAL_DESDOBRO.XML"}) {
        SCOPED_TRACE(ausente);
        caixas_.clear();
        const QString arquivo = inst_.pastaTabdef + u'/' + QString::fromLatin1(ausente);
        QFile copia(arquivo);
        ASSERT_TRUE(copia.rename(arquivo + ".bak"));
        EXPECT_TRUE(importa());
        ASSERT_EQ(caixas_.size(), 1u);
        EXPECT_EQ(caixas_[0].mensagem, erro(kArquivosAusentes));
        EXPECT_TRUE(grupos().empty());
        EXPECT_TRUE(subgrupos().empty());
        EXPECT_TRUE(desdobros().empty());
        ASSERT_TRUE(QFile::rename(arquivo + ".bak", arquivo));
    }
    // Nothing began: no wait window.
    EXPECT_TRUE(legendas_.isEmpty());
}

TEST_F(ImportaVinculo, ARowThatCannotBeReadRollsBackEveryTable) {
    grava("TCEAL_SUBGRUPO.XML", {"GRUPO", "SUBGRUPO", "DESCRICAO", "TCE"},
          {{"0001", "01", "Educação", "S"}});
    EXPECT_TRUE(importa());
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].mensagem, erro("Erro ao importar o Subgrupo 0001.01-Educação"));
    EXPECT_FALSE(caixas_[0].esperaAberta);
    EXPECT_TRUE(grupos().empty());
    EXPECT_TRUE(subgrupos().empty());
    EXPECT_TRUE(desdobros().empty());
    EXPECT_FALSE(dm_.TransacaoEntidade.ativa());
}

TEST_F(ImportaVinculo, AFileThatCannotBeLoadedIsTheImportsOwnError) {
    QFile ruim(inst_.pastaTabdef + QStringLiteral("/TCEAL_DESDOBRO.XML"));
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ruim.write("<DATAPACKET");
    ruim.close();
    EXPECT_TRUE(importa());
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].mensagem, erro("Erro ao Importar os Vinculos do TCE/AL"));
    EXPECT_FALSE(caixas_[0].esperaAberta);
    EXPECT_TRUE(grupos().empty());
    EXPECT_TRUE(subgrupos().empty());
}

// Link tables that already hold rows while the groups are empty: the files' rows go in beside
// them, and the rows the database refuses are named, one a line, after the commit.
TEST_F(ImportaVinculo, RowsAlreadyThereAreKeptAndTheRefusedOnesNamedInOneBox) {
    executa(
        "INSERT INTO TCEAL_SUBGRUPO (GRUPO, SUBGRUPO, DESCRICAO, TCE, DESDOBRA) "
        "VALUES ('0001', '01', 'Municipal', 'N', 'S')");
    executa(
        "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, TCE) "
        "VALUES ('0001', '01', '001', 'Próprio', 'N')");
    EXPECT_TRUE(importa());
    ASSERT_EQ(caixas_.size(), 1u);
    EXPECT_EQ(caixas_[0].mensagem,
              erro("2 registros não foram importados:\r"
                   "Erro ao importar o Subgrupo 0001.01-Educação\r"
                   "Erro ao importar o Desdobro 0001.01.001-Manutenção - Exercício"));
    EXPECT_FALSE(caixas_[0].esperaAberta);
    EXPECT_EQ(grupos(), kGrupos);
    EXPECT_EQ(subgrupos(), (Linhas{{"0001", "01", "Municipal", "N", "S"}, kSubgrupos[1]}));
    EXPECT_EQ(desdobros(), (Linhas{{"0001", "01", "001", "Próprio", "N"}, kDesdobros[1]}));
}

// Seventy refused rows: the box's text holds their count and the first ten, short enough for
// any screen; the whole list goes to its details.
TEST_F(ImportaVinculo, ManyRefusedRowsAreCountedWithTheWholeListInTheDetails) {
    Linhas subgrupos;
    QStringList nomes;
    for (int i = 1; i <= 70; ++i) {
        const QString codigo = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        subgrupos.push_back({"0001", codigo, "Sub " + codigo, "S", "S"});
        nomes << "Erro ao importar o Subgrupo 0001." + codigo + "-Sub " + codigo;
        executa(
            "INSERT INTO TCEAL_SUBGRUPO (GRUPO, SUBGRUPO, DESCRICAO, TCE, DESDOBRA) "
            "VALUES ('0001', '" +
            codigo + "', 'Municipal', 'N', 'S')");
    }
    grava("TCEAL_SUBGRUPO.XML", kCamposSubgrupo, subgrupos);
    grava("TCEAL_DESDOBRO.XML", kCamposDesdobro, {});
    EXPECT_TRUE(importa());
    ASSERT_EQ(caixas_.size(), 1u);
    Mensagem esperada = erro("70 registros não foram importados:\r" + nomes.mid(0, 10).join('\r') +
                             "\r... e mais 60. A lista completa está nos detalhes.");
    esperada.detalhes = nomes.join('\r');
    EXPECT_EQ(caixas_[0].mensagem, esperada);
}

TEST_F(ImportaVinculo, ASecondStartNeitherImportsNorReadsTheFiles) {
    ASSERT_TRUE(importa());
    for (const char* arquivo : {"TCEAL_GRUPO.XML", "TCEAL_SUBGRUPO.XML", "TCEAL_DESDOBRO.XML"}) {
        ASSERT_TRUE(QFile::remove(inst_.pastaTabdef + u'/' + QString::fromLatin1(arquivo)));
    }
    legendas_.clear();
    EXPECT_FALSE(importa());
    EXPECT_TRUE(caixas_.empty());
    EXPECT_TRUE(legendas_.isEmpty());
    EXPECT_EQ(grupos(), kGrupos);
}

// Two programs starting at once on a database without links, each finding the groups empty:
// the rows the other program imports meanwhile are its rows, not rows this import failed to
// write, whether its import committed before this one began or while this one was writing.
TEST_F(ImportaVinculo, AnotherProgramImportingAtTheSameTimeLeavesNothingToReport) {
    // Committed between this import's check and its transaction.
    aoEsperar_ = [this] {
        TDM outro;
        outro.conecta();
        struct : ApresentadorMensagens {
            int caixas = 0;
            RespostaMensagem mostra(const Mensagem&) override {
                ++caixas;
                return RespostaMensagem::Ok;
            }
        } apresentador;
        EXPECT_TRUE(importaVinculosTceSeVazio(outro, apresentador));
        EXPECT_EQ(apresentador.caixas, 0);
    };
    EXPECT_TRUE(importa());
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().mensagem.texto.toStdString();
    EXPECT_EQ(grupos(), kGrupos);
    EXPECT_EQ(subgrupos(), kSubgrupos);
    EXPECT_EQ(desdobros(), kDesdobros);
}

TEST_F(ImportaVinculo, AnImportCommittedWhileThisOneWaitsOnItsRowsLeavesNothingToReport) {
    // The other program's import, written and not yet committed: this one's first group waits
    // for it, and it commits once that write is seen waiting.
    TDM outro;
    outro.conecta();
    Transacao aberta = outro.conexaoAberta().iniciaTransacao();
    escreveImportacaoDoOutro(outro, aberta);
    qint64 conexao = 0;
    {
        Cursor c = Comando(dm_.conexaoAberta(),
                           QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                       .abre();
        ASSERT_TRUE(c.proximo());
        conexao = c.inteiro(0).value_or(0);
    }
    std::atomic<bool> vistaEsperando{false};
    std::thread comete([&] {
        TDM vigia;
        vigia.conecta();
        Comando esperando(vigia.conexaoAberta(),
                          QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE "
                                         "MON$ATTACHMENT_ID = ? AND MON$STATE = 1 AND "
                                         "MON$SQL_TEXT CONTAINING ?"));
        esperando.defineTodos(
            {Value(conexao), Value(QStringLiteral("INSERT INTO \"TCEAL_GRUPO\""))});
        QDeadlineTimer limite(60000);
        while (!vistaEsperando && !limite.hasExpired()) {
            Cursor c = esperando.abre();
            vistaEsperando = c.proximo() && c.inteiro(0).value_or(0) > 0;
        }
        aberta.commit();
    });
    EXPECT_TRUE(importa());
    comete.join();
    EXPECT_TRUE(vistaEsperando);
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().mensagem.texto.toStdString();
    EXPECT_EQ(grupos(), kGrupos);
    EXPECT_EQ(subgrupos(), kSubgrupos);
    EXPECT_EQ(desdobros(), kDesdobros);
}

// The other program's import commits while this one reads the keys already there, between two of
// its tables: the groups, read last, hold its rows, so this import finds it done; the subgroups
// and links read before them hold none, and none of its rows is taken for one this import lost.
TEST_F(ImportaVinculo, AnImportCommittedBetweenTheReadsOfTheKeysThereLeavesNothingToReport) {
    TDM outro;
    outro.conecta();
    Transacao aberta = outro.conexaoAberta().iniciaTransacao();
    escreveImportacaoDoOutro(outro, aberta);
    bool cometida = false;
    observaComandos([&](const ExecucaoComando& c) {
        if (!cometida && c.sql.startsWith(u"SELECT GRUPO, SUBGRUPO FROM TCEAL_SUBGRUPO")) {
            aberta.commit();
            cometida = true;
        }
    });
    EXPECT_TRUE(importa());
    observaComandos({});
    EXPECT_TRUE(cometida);
    EXPECT_TRUE(caixas_.empty()) << caixas_.front().mensagem.texto.toStdString();
    EXPECT_EQ(grupos(), Linhas{kGrupos[0]});
    EXPECT_EQ(subgrupos(), Linhas{kSubgrupos[0]});
    EXPECT_EQ(desdobros(), Linhas{kDesdobros[0]});
}
