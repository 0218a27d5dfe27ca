// Runs one generation headless, for developers: the same run the generator window starts, with
// every message box and every file row written to standard output.
//
// gerador_teste --dir DIR --periodo NN --entidade N --saida OUT [--responder-sim]
//               [--cancela-apos MS] [--grava-consultas ARQ] [--geradores NOME,NOME...]
//               [--lote-diario N] [--pausa-apos-lote N]
//   DIR holds ZORV.INI and TCETO.INI (it stands for the executable's folder; LOG_TCEAL.XML is
//   written there). Exit status: 0 when the run reached its end (also after a cancel), 1 when it
//   stopped, 2 on bad arguments.
//   As the program's first show does, the court's link tables are imported before the run while
//   TCEAL_GRUPO is empty, so that a run sees the links a user sees from the second start on.
//   The wait windows print as "aguarde: caption", their bar's moves as "aguarde: avanço N"; each
//   is also shown as the generator window shows it (a real window, on the offscreen platform
//   unless QT_QPA_PLATFORM names another), the time its showing takes counted as the window's.
//   At the end it prints the longest stretch in which the run handled no events (what a window
//   would show as frozen), from the click that starts the run (its wait for another run that
//   starts at once included) to its end, the longest outside the wait windows, and the longest
//   outside them over two statements or more (the window may be held by one statement, never by
//   a series), and with --cancela-apos the delays of a Cancel clicked MS milliseconds into the
//   run (on the monotonic clock): until the click is handled and until the run has ended.
//   It also prints the time of each stretch of the run ("trecho: name | ms | renumbering ms"):
//   the start before the first file, each file from its row's appearance to the next file's, and
//   the end after the last; the journal renumbering is the time its wait windows are open. And
//   each written file's record loop ("laco: name | records | fields | ms"): the processor time
//   from its query's rows in hand to its last record, the event handling included.
//   "reserva: FIRST LAST": the instants (monotonic clock, microseconds) of the first and the last
//   statement that set the run's mark on its connection, the time it held the database.
//   --grava-consultas writes every statement the run issues, with its stretch and its bound
//   values, to ARQ (one a line) for the benchmark to replay, once the run has ended. --geradores
//   calls the named generators, as the period's run would call them, instead of a run (for the
//   files no run writes); a generator that fails is reported as the run reports it, the next one is
//   called, and the exit status is 1.
//   --lote-diario numbers the journal in batches of N rows (the run's are larger), so that a small
//   journal takes several. --pausa-apos-lote holds the run once its N-th batch is committed, at
//   its "aguarde: avanço" line, until a line comes on standard input: another process may then
//   change the database between two batches.
//
// gerador_teste --dir DIR --segura-trava
//   Takes the lock file that a run holds on DIR's data folder, prints "trava: obtida" (or
//   "trava: ocupada", and exits 1) and holds it until the process is killed: a run of another
//   process, for the tests, without its database connection.

#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "Ferramenta.h"
#include "MedidaLaco.h"
#include "RegistroConsultas.h"
#include "core/Caminhos.h"
#include "core/TravaArquivo.h"
#include "data/MemTable.h"
#include "db/Comando.h"
#include "db/ImportaVinculoTce.h"
#include "db/TDM.h"
#include "db/TrataErro.h"
#include "generator/AcertosBanco.h"
#include "generator/Execucao.h"
#include "generator/FrameworkLayouts.h"
#include "generator/Layouts.h"
#include "generator/files/GerMovimentoContabil.h"
#include "ui/AguardeVista.h"

using namespace tceto;

namespace {

QTextStream& saida() {
    static QTextStream s(stdout);
    return s;
}

QString umaLinha(QString texto) {
    return texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

class Apresentador : public ApresentadorMensagens {
  public:
    explicit Apresentador(bool responderSim) : responderSim_(responderSim) {}
    RespostaMensagem mostra(const Mensagem& m) override {
        saida() << m.titulo << ": " << umaLinha(m.texto) << Qt::endl;
        if (m.botoes == BotoesMensagem::SimNao) {
            return responderSim_ ? RespostaMensagem::Sim : RespostaMensagem::Nao;
        }
        return RespostaMensagem::Ok;
    }

  private:
    bool responderSim_;
};

class VisaoTexto : public VisaoExecucao {
  public:
    explicit VisaoTexto(ApresentadorMensagens& apresentador) : apresentador_(apresentador) {
        relogioTrechos_.start();
        trechos_.push_back({QStringLiteral("(início)"), 0, 0});
    }

    // The click that starts the run: the window handles no event from here until the run pumps
    // them, the wait for another run that starts at once included.
    void comeca() {
        relogio_.start();
        ultimo_ = 0;
        foraDesde_ = 0;
        instrucoesFora_ = 0;
    }
    void inicioGeracao() override { linhas_.clear(); }
    // A new row handles no event: the stretch goes on through it.
    int adicionaArquivo(const QString& arquivo, const QString&) override {
        arquivo_ = arquivo;
        linhas_.push_back({arquivo, false});
        novoTrecho(arquivo);
        laco_.zera();
        return static_cast<int>(linhas_.size()) - 1;
    }
    void fimGeracao() override { novoTrecho(QStringLiteral("(fim)")); }
    void atualizaArquivo(int linha, const FechamentoArquivo& f) override {
        Linha& l = linhas_.at(static_cast<size_t>(linha));
        l.fechada = true;
        const Layout* layout = layoutDoArquivo(l.arquivo);
        lacos_.push_back({l.arquivo, f.registros,
                          qint64(f.registros) * qint64(layout ? layout->campos.size() : 0),
                          laco_.ns()});
        laco_.zera();
        saida() << l.arquivo << " | " << textoEstado(f.estado) << " | " << f.registros << Qt::endl;
    }
    void progressoArquivo(int, int feitos, int total) override { laco_.progresso(feitos, total); }
    void progressoGeral(int, int) override {}
    // As the generator window: events handled at most every IntervaloEventos, and the stretches
    // measured between the times they really are.
    void processaEventos() override {
        if (!intervaloEventos_.devido()) {
            return;
        }
        anota();
        QCoreApplication::processEvents();
        ultimo_ = relogio_.nsecsElapsed();
    }
    // As the window: paced by the statement layer, apart from the pacing above.
    void processaEventosDuranteInstrucao() override {
        anota();
        QCoreApplication::processEvents();
        ultimo_ = relogio_.nsecsElapsed();
    }
    void abreAguarde(const QString& legenda, std::optional<int> passos) override {
        saida() << "aguarde: " << textoAguarde(legenda, passos) << Qt::endl;
        anotaFora();
        aguardeAberto_ = true;
        // Shown as the generator window shows it: its wait to be mapped handles no input.
        aguarde_ = std::make_unique<AguardeVista>(nullptr, legenda, passos);
        // The journal file's wait windows are its renumbering's.
        if (arquivo_ == QLatin1String("MovimentoContabil.xml")) {
            renumerando_ = true;
            inicioRenumeracao_ = relogioTrechos_.nsecsElapsed();
        }
    }
    // A bar moved: the journal's numbering has committed a batch.
    void avancaAguarde(int feitos) override {
        saida() << "aguarde: avanço " << feitos << Qt::endl;
        if (aguarde_) {
            aguarde_->janela().setPosicao(feitos);
        }
        if (++avancos_ == pausaAposAvanco_) {
            QTextStream(stdin).readLine();
        }
    }
    // At the `avanco`-th bar move the run waits for a line on standard input.
    void pausaApos(int avanco) { pausaAposAvanco_ = avanco; }
    void fechaAguarde() override {
        aguarde_.reset();
        aguardeAberto_ = false;
        foraDesde_ = relogio_.nsecsElapsed();
        if (renumerando_) {
            renumerando_ = false;
            trechos_.back().renumeracaoNs += relogioTrechos_.nsecsElapsed() - inicioRenumeracao_;
        }
    }
    // A statement starts (after the event pump that may come before it).
    void instrucao() {
        if (!aguardeAberto_) {
            ++instrucoesFora_;
        }
    }
    const QString& trecho() const { return trechos_.back().nome; }
    bool renumerando() const { return renumerando_; }
    double msDesdeInicio() const { return double(relogioTrechos_.nsecsElapsed()) / 1e6; }
    void mostraMensagem(const Mensagem& m) override { apresentador_.mostra(m); }
    void imprimeLog(const MemTable& log) override {
        for (int r = 0; r < log.rowCount(); ++r) {
            QStringList campos;
            for (int c = 0; c < log.fieldCount(); ++c) {
                campos << log.valueAt(r, c).toText();
            }
            saida() << "relatório: " << campos.join(QStringLiteral(" | ")) << Qt::endl;
        }
    }
    void imprimeInconsistencias(const std::vector<InconsistenciaVinculo>& linhas) override {
        for (const InconsistenciaVinculo& l : linhas) {
            saida() << "inconsistência: empenho " << l.nempg << " | ficha " << l.ficha << " | "
                    << l.vinTceEmpenho << " <> " << l.vinculoFicha << " | "
                    << formataMilhares(l.valor) << Qt::endl;
        }
    }
    // Files a cancel left open have a row without a status.
    void fecha() {
        for (const Linha& l : linhas_) {
            if (!l.fechada) {
                saida() << l.arquivo << " |  | " << Qt::endl;
            }
        }
    }

    void imprimeTrechos() {
        novoTrecho({});
        const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1); };
        for (const Trecho& t : trechos_) {
            if (!t.nome.isEmpty()) {
                saida() << "trecho: " << t.nome << " | " << ms(t.ns) << " | " << ms(t.renumeracaoNs)
                        << Qt::endl;
            }
        }
    }

    // Each closed file's record loop: its records, their fields and the loop's processor time.
    void imprimeLacos() {
        for (const Laco& l : lacos_) {
            saida() << "laco: " << l.arquivo << " | " << l.registros << " | " << l.campos << " | "
                    << QString::number(double(l.ns) / 1e6, 'f', 1) << Qt::endl;
        }
    }

    // The longest stretches without event processing, the run's end included.
    void imprimeIntervalos() {
        anota();
        const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1); };
        saida() << "eventos: maior intervalo sem processar eventos " << ms(maior_.ns) << " ms ("
                << maior_.onde << "); fora das janelas de espera " << ms(maiorFora_.ns) << " ms ("
                << maiorFora_.onde << "); entre instruções " << ms(maiorEntre_.ns) << " ms ("
                << maiorEntre_.onde << ")" << Qt::endl;
    }

  private:
    struct Linha {
        QString arquivo;
        bool fechada;
    };
    struct Intervalo {
        qint64 ns = 0;
        QString onde;
    };
    struct Laco {
        QString arquivo;
        int registros;
        qint64 campos;
        qint64 ns;
    };
    struct Trecho {
        QString nome;
        qint64 ns = 0;
        qint64 renumeracaoNs = 0;
    };
    void novoTrecho(const QString& nome) {
        const qint64 agora = relogioTrechos_.nsecsElapsed();
        trechos_.back().ns += agora - inicioTrecho_;
        inicioTrecho_ = agora;
        trechos_.push_back({nome, 0, 0});
    }
    // The stretch since the last event pump ends here (a file opened counts as its start).
    void anota() {
        if (!relogio_.isValid()) {
            return;
        }
        const qint64 agora = relogio_.nsecsElapsed();
        const Intervalo intervalo{agora - ultimo_, onde()};
        if (intervalo.ns > maior_.ns) {
            maior_ = intervalo;
        }
        anotaFora();
        ultimo_ = agora;
    }
    // A wait window tells the user to wait: the stretch outside them counts from the last event
    // pump or the last window's close, whichever came later, to a pump or a window's opening.
    // The statements begun in it tell whether more than one held the window.
    void anotaFora() {
        if (!relogio_.isValid() || aguardeAberto_) {
            return;
        }
        const qint64 agora = relogio_.nsecsElapsed();
        const qint64 ns = agora - std::max(ultimo_, foraDesde_);
        if (ns > maiorFora_.ns) {
            maiorFora_ = {ns, onde()};
        }
        if (instrucoesFora_ >= 2 && ns > maiorEntre_.ns) {
            maiorEntre_ = {ns, onde()};
        }
        instrucoesFora_ = 0;
    }
    QString onde() const { return arquivo_.isEmpty() ? QStringLiteral("início") : arquivo_; }

    ApresentadorMensagens& apresentador_;
    std::vector<Linha> linhas_;
    QElapsedTimer relogio_;
    qint64 ultimo_ = 0;
    QString arquivo_;
    bool aguardeAberto_ = false;
    qint64 foraDesde_ = 0;
    Intervalo maior_;
    Intervalo maiorFora_;
    Intervalo maiorEntre_;
    int instrucoesFora_ = 0;
    IntervaloEventos intervaloEventos_;
    bench::MedidaLaco laco_;
    std::vector<Laco> lacos_;
    QElapsedTimer relogioTrechos_;
    qint64 inicioTrecho_ = 0;
    std::vector<Trecho> trechos_;
    bool renumerando_ = false;
    qint64 inicioRenumeracao_ = 0;
    std::unique_ptr<AguardeVista> aguarde_;
    int avancos_ = 0;
    int pausaAposAvanco_ = 0;
};

// Calls the named generators as a run of the period would, without the run around them. Each
// writes a file of its own: one that fails is reported as the run reports it, and the next is
// called all the same. False when one failed, a file was not written or a name is unknown.
bool executaGeradores(TDM& dm, VisaoTexto& visao, const QStringList& nomes,
                      const QString& periodoBim, qint64 entidade, const QString& pasta) {
    const Periodo p = *bench::periodoDoExercicio(dm, periodoBim);
    ContextoGeracao contexto =
        bench::contextoDaRodada(p, entidade, QDir(pasta).filePath(p.pasta()));
    QDir().mkpath(contexto.caminho);
    ModuloLayouts layouts;
    DadosTDM dados(dm);
    FrameworkGerador fw(contexto, visao, dados, layouts);
    RecursosGerador recursos{&dm};
    visao.comeca();
    visao.inicioGeracao();
    fw.iniciaExecucao(static_cast<int>(nomes.size()));
    bool ok = true;
    for (const QString& nome : nomes) {
        const FuncaoGerador* gerador = registroPadrao().procura(nome);
        if (!gerador) {
            saida() << "gerador desconhecido: " << nome << Qt::endl;
            return false;
        }
        try {
            (*gerador)(fw, recursos);
        } catch (...) {
            visao.mostraMensagem(mensagemFalha(std::current_exception()));
            ok = false;
        }
    }
    if (const std::exception_ptr falha = falhaDeGravacao(fw, contexto)) {
        visao.mostraMensagem(mensagemFalha(falha));
        ok = false;
    }
    visao.fimGeracao();
    return ok;
}

// Where the window's entity list, ordered by name, would show the entity; it is remembered for
// the window's next opening as the window does.
int posicaoNaLista(TDM& dm, qint64 entidade) {
    ConsultaSql& q = dm.QrAux;
    q.defineSql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY NOME"));
    int posicao = 0;
    for (q.abre(); !q.eof(); q.proximo(), ++posicao) {
        if (q.inteiro(QStringLiteral("EMPRESA")) == entidade) {
            q.fecha();
            return posicao;
        }
    }
    q.fecha();
    return -1;
}

int uso(const QString& motivo) {
    return bench::uso(motivo,
                      "gerador_teste --dir DIR --periodo NN --entidade N --saida OUT "
                      "[--responder-sim] [--cancela-apos MS] [--grava-consultas ARQ] "
                      "[--geradores NOME,NOME...] [--lote-diario N] [--pausa-apos-lote N]");
}

}  // namespace

int main(int argc, char* argv[]) {
    // A developer tool without a screen: the wait windows are real, drawn off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Without a session's runtime folder Qt uses one of its own and says so on the output that the
    // tool's callers read: the same folder, made beforehand, keeps the output the run's alone.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString pasta =
            QDir::tempPath() + QStringLiteral("/runtime-") + QString::number(getuid());
        QDir().mkpath(pasta);
        QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", pasta.toLocal8Bit());
    }
    QApplication app(argc, argv);
    QString dir, periodo, saidaPasta, arquivoConsultas;
    QStringList geradores;
    std::optional<qint64> entidade;
    bool responderSim = false;
    bool seguraTrava = false;
    std::optional<int> cancelaApos;
    int pausaAposLote = 0;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--responder-sim")) {
            responderSim = true;
            continue;
        }
        if (a == QLatin1String("--segura-trava")) {
            seguraTrava = true;
            continue;
        }
        if (a == QLatin1String("--cancela-apos") && i + 1 < args.size()) {
            bool ok = false;
            cancelaApos = args[++i].toInt(&ok);
            if (!ok || *cancelaApos < 0) {
                return uso(QStringLiteral("tempo inválido: ") + args[i]);
            }
            continue;
        }
        if (i + 1 >= args.size()) {
            return uso(QStringLiteral("falta o valor de ") + a);
        }
        const QString valor = args[++i];
        if (a == QLatin1String("--dir")) {
            dir = valor;
        } else if (a == QLatin1String("--periodo")) {
            periodo = valor;
        } else if (a == QLatin1String("--entidade")) {
            bool ok = false;
            entidade = valor.toLongLong(&ok);
            if (!ok) {
                return uso(QStringLiteral("entidade inválida: ") + valor);
            }
        } else if (a == QLatin1String("--saida")) {
            saidaPasta = valor;
        } else if (a == QLatin1String("--grava-consultas")) {
            arquivoConsultas = valor;
        } else if (a == QLatin1String("--geradores")) {
            geradores = valor.split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (a == QLatin1String("--lote-diario") || a == QLatin1String("--pausa-apos-lote")) {
            bool ok = false;
            const int n = valor.toInt(&ok);
            if (!ok || n < 1) {
                return uso(QStringLiteral("número inválido: ") + valor);
            }
            if (a == QLatin1String("--lote-diario")) {
                defineLoteRenumeracao(n);
            } else {
                pausaAposLote = n;
            }
        } else {
            return uso(QStringLiteral("argumento desconhecido: ") + a);
        }
    }
    if (seguraTrava && QDir(dir).exists()) {
        definePastaExecutavel(QDir(dir).absolutePath());
        const TravaArquivo trava(arquivoTravaGeracao());
        saida() << "trava: " << (trava.obtida() ? "obtida" : "ocupada") << Qt::endl;
        return trava.obtida() ? app.exec() : 1;
    }
    int indice = -1;
    for (int i = 0; i < textosReferencia().size(); ++i) {
        if (periodo.size() == 2 && textosReferencia()[i].startsWith(periodo)) {
            indice = i;
        }
    }
    if (dir.isEmpty() || saidaPasta.isEmpty() || !entidade || periodo.size() != 2 || indice < 0) {
        return uso(QStringLiteral("argumentos incompletos ou período inválido"));
    }
    if (!QDir(dir).exists()) {
        return uso(QStringLiteral("pasta inexistente: ") + dir);
    }

    definePastaExecutavel(QDir(dir).absolutePath());
    Apresentador apresentador(responderSim);
    TDM dm;
    dm.defineTratamentoErro(
        [&apresentador](const QString& erro) { TrataErro(erro, apresentador); });
    int posicao = -1;
    try {
        dm.conecta();
        // What the window does before a run is no part of it: the benchmark takes it off.
        QElapsedTimer preparo;
        preparo.start();
        importaVinculosTceSeVazio(dm, apresentador, [](const QString& legenda) {
            saida() << "aguarde: " << legenda << Qt::endl;
            return std::shared_ptr<void>();
        });
        posicao = posicaoNaLista(dm, *entidade);
        // The program has drawn its windows before a run: the fonts' first load is no part of it.
        AguardeVista(nullptr).janela().mostra();
        saida() << "preparo: " << QString::number(double(preparo.nsecsElapsed()) / 1e6, 'f', 1)
                << " ms" << Qt::endl;
    } catch (const ErroBibliotecaCliente& erro) {
        apresentador.mostra(erro.mensagem());
        return 1;
    } catch (const std::exception& erro) {
        apresentador.mostra(
            mensagemErro(QString::fromUtf8(erro.what()), QString::fromUtf16(kTituloAplicacao)));
        return 1;
    }

    VisaoTexto visao(apresentador);
    visao.pausaApos(pausaAposLote);
    QFile consultas(arquivoConsultas);
    if (!arquivoConsultas.isEmpty() &&
        !consultas.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return uso(QStringLiteral("não foi possível gravar ") + arquivoConsultas);
    }
    // Kept in memory and written once the run has ended: the values share the run's own texts, so
    // the renumbering's blocks of 32 000 characters cost the run nothing, where writing each out
    // as it ran held the run up for seconds over a year's journal.
    std::vector<bench::ConsultaRegistrada> registro;
    const auto gravaRegistro = [&consultas, &registro] {
        for (const bench::ConsultaRegistrada& c : registro) {
            bench::gravaConsulta(consultas, c);
        }
        registro.clear();
    };
    // The instants (the monotonic clock's microseconds, alike for every process of the machine)
    // of the first and the last statement that set this connection's run mark: within them the
    // run held the database, which tells two runs at once from two runs in turn.
    std::optional<qint64> primeiraMarca;
    qint64 ultimaMarca = 0;
    observaComandos(
        [&consultas, &registro, &visao, &primeiraMarca, &ultimaMarca](const ExecucaoComando& c) {
            if (c.sql.contains(QLatin1String("RDB$SET_CONTEXT"))) {
                ultimaMarca = std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
                if (!primeiraMarca) {
                    primeiraMarca = ultimaMarca;
                }
            }
            visao.instrucao();
            if (consultas.isOpen()) {
                registro.push_back({visao.trecho(), visao.msDesdeInicio(), visao.renumerando(),
                                    c.leitura, c.sql, c.parametros});
            }
        });
    if (!geradores.isEmpty()) {
        const bool ok = executaGeradores(dm, visao, geradores, periodo, *entidade, saidaPasta);
        observaComandos({});
        gravaRegistro();
        visao.fecha();
        visao.imprimeTrechos();
        visao.imprimeLacos();
        return ok ? 0 : 1;
    }

    ModuloLayouts layouts;
    Execucao execucao(dm, layouts, visao);
    PedidoExecucao pedido;
    pedido.referencia = textosReferencia().at(indice);
    pedido.entidade = entidade;
    pedido.posicaoEntidade = posicao;
    pedido.pasta = saidaPasta;
    // The click reaches the run only when it handles events, as it would in the window. A timer
    // may fire early (a coarse one by up to 5 %): the click is never handled before its time.
    QElapsedTimer relogio;
    relogio.start();
    qint64 atendido = -1;
    std::function<void()> clique = [&] {
        if (const qint64 falta = *cancelaApos - relogio.elapsed(); falta > 0) {
            QTimer::singleShot(std::chrono::milliseconds(falta), Qt::PreciseTimer, &app, clique);
            return;
        }
        atendido = relogio.elapsed();
        execucao.cancela();
    };
    if (cancelaApos) {
        QTimer::singleShot(std::chrono::milliseconds(*cancelaApos), Qt::PreciseTimer, &app, clique);
    }
    visao.comeca();
    const FimExecucao fim = execucao.executa(pedido);
    const qint64 encerrado = relogio.elapsed();
    observaComandos({});
    gravaRegistro();
    visao.fecha();
    visao.imprimeTrechos();
    visao.imprimeLacos();
    visao.imprimeIntervalos();
    if (primeiraMarca) {
        saida() << "reserva: " << *primeiraMarca << ' ' << ultimaMarca << Qt::endl;
    }
    if (cancelaApos) {
        if (atendido < 0) {
            saida() << "cancelamento: a execução terminou antes do clique" << Qt::endl;
        } else {
            saida() << "cancelamento: clique aos " << *cancelaApos << " ms, atendido "
                    << atendido - *cancelaApos << " ms depois, execução encerrada "
                    << encerrado - *cancelaApos << " ms depois" << Qt::endl;
        }
    }
    return fim == FimExecucao::Concluida || fim == FimExecucao::Cancelada ? 0 : 1;
}
