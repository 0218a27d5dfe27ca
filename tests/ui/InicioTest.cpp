#include <gtest/gtest.h>

#include <QStatusBar>

#include <csignal>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "ApresentadorGravador.h"
#include "core/Caminhos.h"
#include "core/Ini.h"
#include "core/ParametrosGerador.h"
#include "db/Comando.h"
#include "db/TDM.h"
#include "generator/AcertosBanco.h"
#include "support/TestDatabase.h"
#include "ui/AguardeVista.h"
#include "ui/main/Programa.h"
#include "ui/registers/base/FormBase.h"
#include "ui/run/Gerador.h"

using namespace tceto;

namespace {

const QStringList kArgs = {QStringLiteral("Quintarel")};

Mensagem falhaConexao() {
    Mensagem m = mensagemErro(
        QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!"));
    m.encerraPrograma = true;
    return m;
}

class Inicio : public ::testing::Test {
  protected:
    void SetUp() override {
        instalacao_ = test::criaInstalacaoTeste(true);
        definePastaExecutavel(instalacao_.raiz);
    }
    void TearDown() override { definePastaExecutavel({}); }

    void defineZorv(const char* chave, const QString& valor) {
        IniFile zorv(instalacao_.zorvIni);
        ASSERT_TRUE(zorv.writeString(u"ZORV", QString::fromUtf8(chave), valor));
    }

    test::InstalacaoTeste instalacao_;
    test::ApresentadorGravador apresentador_;
};

}  // namespace

TEST_F(Inicio, OpensOnTheDemoDatabaseWithYearAndClient) {
    QFile programa(instalacao_.raiz + QStringLiteral("/Quintarel"));
    ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
    programa.close();

    Programa p(kArgs, apresentador_);
    TFrmPrincipalQuintarel& janela = p.criaJanela();
    ASSERT_TRUE(p.conecta());
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
    EXPECT_TRUE(janela.isMaximized());
    EXPECT_TRUE(janela.windowTitle().startsWith(
        QStringLiteral("ZORV 8.0 - MÓDULO TCE-TO - Atualizado dia ")));
    EXPECT_EQ(janela.textoExercicio(), QStringLiteral("Ex: 2013"));
    EXPECT_EQ(janela.textoCliente(), QStringLiteral("PREFEITURA MUNICIPAL DE CAPIM DOURADO - TO"));

    // A picture of the window for a person to look at.
    const QString build = qEnvironmentVariable("TCETO_BUILD_DIR");
    if (!build.isEmpty()) {
        QDir().mkpath(build + QStringLiteral("/test-artifacts"));
        janela.resize(1280, 800);
        EXPECT_TRUE(janela.grab().save(
            build + QStringLiteral("/test-artifacts/FrmPrincipalQuintarel.png")));
    }
}

// The demo database comes with empty link tables: its first start fills them from the court's
// files, the next one leaves them alone.
TEST_F(Inicio, TheFirstStartImportsTheCourtsLinksOnce) {
    const QString contagem = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM TCEAL_GRUPO) || '/' || (SELECT COUNT(*) FROM "
        "TCEAL_SUBGRUPO) || '/' || (SELECT COUNT(*) FROM TCEAL_VINCULO) FROM RDB$DATABASE;");
    ASSERT_EQ(test::consultaIsql(instalacao_.banco, contagem), QStringList{"0/0/0"});
    {
        Programa p(kArgs, apresentador_);
        p.criaJanela();
        ASSERT_TRUE(p.conecta());
        EXPECT_EQ(frmAguardeVista(), nullptr);
    }
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
    EXPECT_EQ(test::consultaIsql(instalacao_.banco, contagem), QStringList{"15/30/40"});

    test::consultaIsql(instalacao_.banco, QStringLiteral("DELETE FROM TCEAL_VINCULO;"));
    Programa segundo(kArgs, apresentador_);
    segundo.criaJanela();
    ASSERT_TRUE(segundo.conecta());
    segundo.dm().desconecta();
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
    EXPECT_EQ(test::consultaIsql(instalacao_.banco, contagem), QStringList{"15/30/0"});
}

// A generation killed while the journal was unlocked left its lock date noted: the program puts
// it back as it starts, and says so. A note whose run is still in progress on another connection
// (another workstation) is that run's: the start leaves the lock to it.
TEST_F(Inicio, OnlyADeadRunsLockDateComesBackAtStart) {
    for (const bool viva : {true, false}) {
        SCOPED_TRACE(viva ? "run in progress" : "run gone");
        apresentador_.caixas.clear();
        test::consultaIsql(instalacao_.banco,
                           QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL;"));
        auto outra = std::make_unique<TDM>();
        outra->conecta();
        auto reserva = std::make_unique<ReservaGeracao>(*outra);
        ASSERT_TRUE(reserva->obtida());
        std::optional<qint64> conexao;
        {
            Cursor c = Comando(outra->conexaoAberta(),
                               QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"))
                           .abre();
            ASSERT_TRUE(c.proximo());
            conexao = c.inteiro(0);
        }
        ParametrosGerador nota(instalacao_.pastaDados + QLatin1Char('/'));
        ASSERT_TRUE(nota.anotaTravaSuspensa(QStringLiteral("2013-04-30 00:00:00"), conexao));
        if (!viva) {
            // As a killed process's: the engine drops the connection and its mark.
            reserva.reset();
            outra->desconecta();
        }

        Programa p(kArgs, apresentador_);
        p.criaJanela();
        ASSERT_TRUE(p.conecta());
        p.dm().desconecta();
        reserva.reset();
        outra.reset();
        const QStringList trava = test::consultaIsql(
            instalacao_.banco,
            QStringLiteral("SELECT COALESCE(CAST(CAST(TRAVADIARIO AS DATE) AS VARCHAR(10)), "
                           "'nula') FROM CADCLI;"));
        const bool anotada = ParametrosGerador(instalacao_.pastaDados + QLatin1Char('/'))
                                 .travaSuspensa()
                                 .has_value();
        if (viva) {
            EXPECT_TRUE(apresentador_.caixas.isEmpty());
            EXPECT_EQ(trava, QStringList{QStringLiteral("nula")});
            EXPECT_TRUE(anotada);
            continue;
        }
        ASSERT_EQ(apresentador_.caixas.size(), 1);
        EXPECT_EQ(apresentador_.caixas[0].titulo, QStringLiteral("Atenção"));
        EXPECT_EQ(apresentador_.caixas[0].texto,
                  QStringLiteral("A data de travamento do diário foi restaurada para 30/04/2013 "
                                 "após uma geração interrompida."));
        EXPECT_EQ(trava, QStringList{QStringLiteral("2013-04-30")});
        EXPECT_FALSE(anotada);
    }
}

// Each register's command opens its window modally on the program's database.
TEST_F(Inicio, RegisterCommandsOpenTheirWindows) {
    Programa p(kArgs, apresentador_);
    TFrmPrincipalQuintarel& janela = p.criaJanela();
    ASSERT_TRUE(p.conecta());
    const struct {
        ComandoPrincipal comando;
        const char* titulo;
    } casos[] = {
        {ComandoPrincipal::PublicacaoRgfRreo, "   Declaração de Publicação RGF/RREO"},
        {ComandoPrincipal::ReceitasDeducao, "   Relacionamento das Receitas de Dedução"},
    };
    for (const auto& c : casos) {
        QString titulo;
        QTimer::singleShot(0, &janela, [&titulo] {
            if (auto* registro = qobject_cast<TFormBase*>(QApplication::activeModalWidget())) {
                titulo = registro->PnTitulo->text();
                registro->reject();
            }
        });
        janela.botao(c.comando)->click();
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
    }
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
}

TEST_F(Inicio, GeradorXmlOpensTheGeneratorAndARunLocksTheMainWindowsCommands) {
    Programa p(kArgs, apresentador_);
    TFrmPrincipalQuintarel& janela = p.criaJanela();
    ASSERT_TRUE(p.conecta());
    ASSERT_TRUE(janela.botao(ComandoPrincipal::GeradorXml)->isEnabled());
    EXPECT_TRUE(janela.botao(ComandoPrincipal::PublicacaoRgfRreo)->isEnabled());
    for (ComandoPrincipal c :
         {ComandoPrincipal::ReceitasDeducao, ComandoPrincipal::TipoUnidadeOrcamentaria,
          ComandoPrincipal::TipoContaBancaria, ComandoPrincipal::VinculoTce,
          ComandoPrincipal::TipoFichaExtra, ComandoPrincipal::CadastroVinculo}) {
        EXPECT_TRUE(janela.botao(c)->isEnabled());
    }
    janela.botao(ComandoPrincipal::GeradorXml)->click();
    ASSERT_EQ(janela.areaMdi()->subWindowList().size(), 1);
    auto* gerador = qobject_cast<TFrmGerador*>(janela.areaMdi()->subWindowList().first()->widget());
    ASSERT_NE(gerador, nullptr);

    // What the generator window announces while its run is in progress.
    emit gerador->execucaoEmAndamento(true);
    for (ComandoPrincipal c :
         {ComandoPrincipal::GeradorXml, ComandoPrincipal::LogDeErros,
          ComandoPrincipal::PublicacaoRgfRreo, ComandoPrincipal::CadastroVinculo}) {
        EXPECT_FALSE(janela.botao(c)->isEnabled());
    }
    // "Sair" and the close box are refused, and the user is told why.
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    EXPECT_EQ(janela.textoStatus(), textoGeracaoEmAndamento());
    janela.statusBar()->clearMessage();
    janela.botao(ComandoPrincipal::Sair)->click();
    EXPECT_EQ(janela.textoStatus(), textoGeracaoEmAndamento());
    EXPECT_EQ(janela.areaMdi()->subWindowList().size(), 1);
    EXPECT_TRUE(apresentador_.caixas.isEmpty());

    emit gerador->execucaoEmAndamento(false);
    for (ComandoPrincipal c :
         {ComandoPrincipal::GeradorXml, ComandoPrincipal::LogDeErros, ComandoPrincipal::Sair,
          ComandoPrincipal::PublicacaoRgfRreo, ComandoPrincipal::CadastroVinculo}) {
        EXPECT_TRUE(janela.botao(c)->isEnabled());
    }
    EXPECT_EQ(janela.textoStatus(), QString());
}

// Qt's own texts (standard buttons, dialogs, the system's reasons) speak Portuguese.
TEST(Traducoes, QtsOwnTextsArePortuguese) {
    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
    const QString razao = QStringLiteral("No such file or directory");
    const QString traduzida = textoErroSistema(razao);
    EXPECT_NE(traduzida, razao);
    EXPECT_EQ(textoErroSistema(QStringLiteral("/saida/Orgao.xml: ") + razao),
              QStringLiteral("/saida/Orgao.xml: ") + traduzida);
    // What the catalogue lacks stays as it came.
    EXPECT_EQ(textoErroSistema(QStringLiteral("Read-only file system")),
              QStringLiteral("Read-only file system"));
}

TEST_F(Inicio, MissingClientLibraryIsReportedAndEndsTheProgram) {
    const QString biblioteca = instalacao_.raiz + QStringLiteral("/nao-existe/libfbclient.so");
    defineZorv("DLL", biblioteca);
    Programa p(kArgs, apresentador_);
    p.criaJanela();
    EXPECT_FALSE(p.conecta());
    EXPECT_EQ(apresentador_.caixas, (QList{mensagemBibliotecaAusente(biblioteca), falhaConexao()}));
    EXPECT_EQ(p.janela().textoExercicio(), QString());
}

// Another program's embedded engine holding the database: the engine of a second isql, with a lock
// folder of its own, attached until the object goes.
class OutroMotor {
  public:
    explicit OutroMotor(const QString& banco) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), trava_.path());
        isql_.setProcessEnvironment(ambiente);
        isql_.setProcessChannelMode(QProcess::MergedChannels);
        isql_.start(QStringLiteral("isql-fb"),
                    {QStringLiteral("-u"), QStringLiteral("XQTZORV8"), QStringLiteral("-p"),
                     QStringLiteral("wuxt"), banco});
        isql_.write("SELECT 'ANEXADO' FROM RDB$DATABASE;\n");
        while (!saida_.contains("\nANEXADO") && isql_.waitForReadyRead(20000)) {
            saida_ += isql_.readAll();
        }
    }
    ~OutroMotor() {
        isql_.closeWriteChannel();
        if (!isql_.waitForFinished(20000)) {
            isql_.kill();
            isql_.waitForFinished();
        }
    }
    bool anexado() const { return saida_.contains("\nANEXADO"); }
    const QByteArray& saida() const { return saida_; }

  private:
    QTemporaryDir trava_;
    QProcess isql_;
    QByteArray saida_;
};

// Wrong settings, or a database another program holds, are told in Portuguese: what kept the
// database from opening, its file (by its ends when the name is absurdly long) and what to check,
// then the engine's own text; the program then ends as on any failed connection.
TEST_F(Inicio, ADatabaseThatCannotBeOpenedIsExplainedAndEndsTheProgram) {
    const QString pasta =
        IniFile(instalacao_.zorvIni).readString(u"ZORV", u"Caminho_Base_Dados", QString());
    const QString configuracao = QStringLiteral(
        "\r\rVerifique a pasta informada em Caminho_Base_Dados e o ano informado "
        "em Ano, no arquivo ZORV.INI.");
    const struct {
        const char* nome;
        QString ano;
        QString pasta;
        bool outroPrograma;
        QString banco;
        QString explicacao;
        QString conselho;
        const char* doMotor;
    } casos[] = {
        {"missing", QStringLiteral("1999"), pasta, false,
         pasta + QStringLiteral("ARQ1999/ZORV1999.FDB"),
         QStringLiteral("A base de dados não foi encontrada ou não pode ser lida:\r"), configuracao,
         "I/O error during \"open\" operation for file"},
        {"absurd path", QStringLiteral("2013"), pasta + QString(70000, u'x') + u'/', false,
         pasta + QString(70000, u'x') + QStringLiteral("/ARQ2013/ZORV2013.FDB"),
         QStringLiteral("O caminho da base de dados não é válido:\r"), configuracao,
         "length exceeds predefined limit"},
        {"another engine", QStringLiteral("2013"), pasta, true, instalacao_.banco,
         QStringLiteral("A base de dados está aberta por outro programa:\r"),
         QStringLiteral("\r\rOutro programa usa a base de dados sem passar pelo servidor. Feche "
                        "esse programa e tente novamente."),
         "Database already opened with engine instance, incompatible with current"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        defineZorv("Ano", caso.ano);
        defineZorv("Caminho_Base_Dados", caso.pasta);
        std::optional<OutroMotor> outro;
        if (caso.outroPrograma) {
            outro.emplace(instalacao_.banco);
            ASSERT_TRUE(outro->anexado()) << outro->saida().data();
        }
        test::ApresentadorGravador apresentador;
        Programa p(kArgs, apresentador);
        p.criaJanela();
        EXPECT_FALSE(p.conecta());
        ASSERT_EQ(apresentador.caixas.size(), 2);
        EXPECT_EQ(apresentador.caixas[1], falhaConexao());
        EXPECT_EQ(apresentador.caixas[0].titulo, QStringLiteral("Erro"));
        const QString& texto = apresentador.caixas[0].texto;
        EXPECT_TRUE(texto.startsWith(caso.explicacao + caso.banco.left(60)))
            << texto.left(300).toStdString();
        const QString fim = caso.banco.right(30) + caso.conselho +
                            QStringLiteral("\r\rMensagem do banco de dados:\r");
        const qsizetype motor = texto.indexOf(fim);
        ASSERT_GE(motor, 0) << texto.left(300).toStdString();
        EXPECT_TRUE(texto.mid(motor + fim.size()).contains(QLatin1String(caso.doMotor)))
            << texto.mid(motor + fim.size()).left(300).toStdString();
        EXPECT_LT(texto.size(), 1000);
    }
}

// A local installation (no Servidor) whose folder holds a colon that names no drive: the client
// library reads what comes before it as a server's name, and the engine speaks of that server
// (a host it cannot reach, an account refused). The user is told which settings to check.
TEST_F(Inicio, ALocalPathWithAColonNamesTheSettingsToCheck) {
    // Each folder as written in ZORV.INI, and the database as the text shows it.
    const struct {
        QString pasta;
        QString banco;
    } casos[] = {
#ifndef Q_OS_WIN
        {QStringLiteral("C:\\ZORV_8\\CIDADES\\X\\"),
         QStringLiteral("C:\\ZORV_8\\CIDADES\\X\\ARQ2013\\ZORV2013.FDB")},
#endif
        {QStringLiteral("*:?<>|\\NADA\\"), QStringLiteral("*:?<>|\\NADA\\ARQ2013\\ZORV2013.FDB")},
        {instalacao_.raiz + QStringLiteral("/dois:pontos/"),
         instalacao_.raiz + QStringLiteral("/dois:pontos/ARQ2013/ZORV2013.FDB")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.pasta.toStdString());
        defineZorv("Caminho_Base_Dados", caso.pasta);
        test::ApresentadorGravador apresentador;
        Programa p(kArgs, apresentador);
        p.criaJanela();
        EXPECT_FALSE(p.conecta());
        ASSERT_EQ(apresentador.caixas.size(), 2);
        EXPECT_EQ(apresentador.caixas[1], falhaConexao());
        const QString& texto = apresentador.caixas[0].texto;
        const qsizetype motor = texto.indexOf(QStringLiteral("\r\rMensagem do banco de dados:\r"));
        ASSERT_GT(motor, 0) << texto.toStdString();
        const QString explicacao = texto.left(motor);
        EXPECT_TRUE(explicacao.startsWith(
            QStringLiteral("O caminho da base de dados não é válido numa instalação local:\r") +
            caso.banco + u'\r'))
            << explicacao.toStdString();
        for (const char* nome : {"ZORV.INI", "Caminho_Base_Dados", "Servidor"}) {
            EXPECT_TRUE(explicacao.contains(QLatin1String(nome))) << nome;
        }
        EXPECT_GT(texto.size(), motor + 32) << "the engine's own text follows";
    }
}

TEST_F(Inicio, RefusedChangeOfTheParameterRowIsExplainedAndKept) {
    Programa p(kArgs, apresentador_);
    p.criaJanela();
    ASSERT_TRUE(p.conecta());
    TDM& dm = p.dm();
    for (const char* ddl :
         {"CREATE EXCEPTION E_TESTE 'violation of FOREIGN KEY constraint \"FK_CADCLI_EMPRESA\"'",
          "CREATE TRIGGER CADCLI_RECUSA FOR CADCLI BEFORE UPDATE AS BEGIN EXCEPTION E_TESTE; "
          "END"}) {
        Comando(dm.Conexao, QString::fromUtf8(ddl)).executa();
    }
    dm.CdsCliente.abre();
    dm.CdsCliente.edit();
    dm.CdsCliente.setValue(QStringLiteral("CLNT1"), Value(QStringLiteral("OUTRO NOME")));
    dm.CdsCliente.post();
    EXPECT_EQ(dm.CdsCliente.aplicaAlteracoes(), 1);
    ASSERT_EQ(apresentador_.caixas.size(), 1);
    EXPECT_EQ(apresentador_.caixas[0],
              mensagemErro(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do "
                                          "Registro que você está tentando alterar ou excluir..."
                                          "\rA Operação será cancelada.\r\r Erro de chave "
                                          "estrangeira:\nFK_CADCLI_EMPRESA\"")));
    EXPECT_EQ(dm.CdsCliente.asText(QStringLiteral("CLNT1")), QStringLiteral("OUTRO NOME"));
}

// One switch for the whole program: the caption and the generator's debug copies follow the same
// argument, the second after the program's name, written exactly so.
TEST(InicioSemBanco, DesignSwitchIsTheSecondArgumentForCaptionAndGenerator) {
    const struct {
        QStringList argumentos;
        bool design;
    } casos[] = {
        {{"Quintarel"}, false},
        {{"Quintarel", "design"}, false},
        {{"Quintarel", "x", "design"}, true},
        {{"Quintarel", "x", "Design"}, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(u' ').toStdString());
        test::ApresentadorGravador apresentador;
        Programa p(caso.argumentos, apresentador);
        EXPECT_EQ(p.design(), caso.design);
        EXPECT_EQ(p.criaJanela().windowTitle().endsWith(QStringLiteral(" (Debug)")), caso.design);
    }
}

// The show reads the parameter row before the first-run import: an empty row still labels the
// year pane, and a row that cannot be read is reported and stops the show before the import.
TEST_F(Inicio, TheImportRunsOnlyAfterTheParameterRowWasRead) {
    const struct {
        const char* sql;
        QString exercicio;
        int caixas;
        bool importou;
    } casos[] = {
        {"DELETE FROM CADCLI;", QStringLiteral("Ex: "), 0, true},
        {"ALTER TABLE CADCLI DROP CLNT1;", QString(), 1, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        instalacao_ = test::criaInstalacaoTeste(true);
        definePastaExecutavel(instalacao_.raiz);
        test::consultaIsql(instalacao_.banco, QString::fromUtf8(caso.sql));
        test::ApresentadorGravador apresentador;
        Programa p(kArgs, apresentador);
        bool importou = false;
        p.criaJanela().defineCargaInicial([&] { importou = true; });
        ASSERT_TRUE(p.conecta());
        EXPECT_EQ(p.janela().textoExercicio(), caso.exercicio);
        EXPECT_EQ(p.janela().textoCliente(), QString());
        EXPECT_EQ(apresentador.caixas.size(), caso.caixas);
        EXPECT_EQ(importou, caso.importou);
    }
}

namespace {

// Whether a process catches SIGTERM: the database engine installs its handler with the first
// attachment, when the program's connection is being made.
bool capturaSigterm(qint64 processo) {
    QFile status(QStringLiteral("/proc/%1/status").arg(processo));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& linha : status.readAll().split('\n')) {
        if (linha.startsWith("SigCgt:")) {
            return ((linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        }
    }
    return false;
}

}  // namespace

// The database engine takes SIGINT and SIGTERM for itself; the program must still end on one of
// them, normally: through its own event loop once connected, or from the box that tells the
// connection failed, whose loop is not the program's.
TEST_F(Inicio, TheProgramEndsOnOneSigterm) {
    const QString executavel =
        qEnvironmentVariable("TCETO_BUILD_DIR") + QStringLiteral("/src/app/Quintarel");
    if (!QFileInfo(executavel).isExecutable()) {
        GTEST_SKIP() << "the program is not built beside the tests: " << executavel.toStdString();
    }
    const QString copia = instalacao_.raiz + QStringLiteral("/Quintarel");
    ASSERT_TRUE(QFile::copy(executavel, copia));
    // What the program says once it waits for the user, in its loop or in the box's.
    const struct {
        const char* nome;
        QString ano;
        QProcess::ProcessChannel canal;
        QByteArray esperando;
        int saida;
    } casos[] = {
        {"connected", QStringLiteral("2013"), QProcess::StandardOutput,
         "TCE-TO: a janela do programa está aberta", 0},
        {"box of a missing database", QStringLiteral("1999"), QProcess::StandardError,
         "TCE-TO: a caixa \"Erro\" espera uma resposta: A base de dados não foi encontrada", 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        defineZorv("Ano", caso.ano);
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        programa.setProcessEnvironment(ambiente);
        programa.start(copia, {});
        ASSERT_TRUE(programa.waitForStarted());
        programa.setReadChannel(caso.canal);
        QByteArray dito;
        while (!dito.contains(caso.esperando) && programa.waitForReadyRead(30000)) {
            dito += programa.readAll();
        }
        ASSERT_TRUE(dito.contains(caso.esperando))
            << dito.data() << programa.readAllStandardError().data();
        ASSERT_EQ(programa.state(), QProcess::Running);
        // The engine's handler came with the attachment, made or failed.
        ASSERT_TRUE(capturaSigterm(programa.processId()));
        programa.terminate();
        const bool terminou = programa.waitForFinished(20000);
        if (!terminou) {
            programa.kill();
            programa.waitForFinished();
        }
        EXPECT_TRUE(terminou);
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), caso.saida);
    }
}
