// The floor of a generation run: how long the database alone takes to deliver the rows that the
// run reads. Every registered generator of the period is called in the run's order with a data
// source that runs its queries, fetches every row and keeps none, so the generators issue the
// same queries with the same values and write only empty files. The checks before a run are run
// as the run runs them, since their queries (totals over the whole journal) are database work of
// every run too. What a full run spends beyond this figure is the program's own work (tables,
// formatting, files) and the few writes around a run.
//
// bench_piso --dir DIR --periodo NN --entidade N [--repeticoes K]
//   DIR holds ZORV.INI and TCETO.INI, as for gerador_teste. The best of K passes is reported (the
//   first pass also warms the database's pages).
// Prints one line per generator, one for the checks, and a final line
// "piso: consultas=Q linhas=R segundos=S geradores=G verificacoes=V" (seconds).

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <exception>
#include <map>

#include "core/Caminhos.h"
#include "db/Comando.h"
#include "db/TDM.h"
#include "generator/FrameworkGerador.h"
#include "generator/FrameworkLayouts.h"
#include "generator/Periodos.h"
#include "generator/Registro.h"
#include "generator/Verificacoes.h"

using namespace tceto;

namespace {

QTextStream& saida() {
    static QTextStream s(stdout);
    return s;
}

// Runs each query to its last row and hands the generators an empty result with the query's
// columns, so that the entity filter still finds its column.
class DadosDescarte : public DadosGeracao {
  public:
    explicit DadosDescarte(TDM& dm) : dm_(dm) {}

    void consultaGeral(const QString& sql, const std::vector<Value>& parametros) override {
        Comando comando(dm_.conexaoAberta(), sql);
        comando.defineTodos(parametros);
        Cursor cursor = comando.abre();
        while (cursor.proximo()) {
            ++linhas;
        }
        ++consultas;
        std::vector<FieldDef> campos;
        for (const Coluna& c : comando.colunas()) {
            campos.push_back(FieldDef::text(c.nome, 0));
        }
        geral_.create(std::move(campos));
    }
    MemTable& cdsGeral() override { return geral_; }
    MemTable& cdsLog() override { return log_; }

    long long consultas = 0;
    long long linhas = 0;

  private:
    TDM& dm_;
    MemTable geral_;
    MemTable log_;
};

class SemMensagens : public ApresentadorMensagens {
  public:
    RespostaMensagem mostra(const Mensagem&) override { return RespostaMensagem::Ok; }
};

struct Medida {
    long long consultas = 0;
    long long linhas = 0;
    qint64 ns = 0;
};

int uso(const QString& motivo) {
    QTextStream(stderr) << motivo << Qt::endl
                        << "uso: bench_piso --dir DIR --periodo NN --entidade N [--repeticoes K]"
                        << Qt::endl;
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString dir, bim, entidade;
    int repeticoes = 3;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& valor = args[i + 1];
        if (args[i] == QLatin1String("--dir")) {
            dir = valor;
        } else if (args[i] == QLatin1String("--periodo")) {
            bim = valor;
        } else if (args[i] == QLatin1String("--entidade")) {
            entidade = valor;
        } else if (args[i] == QLatin1String("--repeticoes")) {
            repeticoes = valor.toInt();
        } else {
            return uso(QStringLiteral("argumento desconhecido: ") + args[i]);
        }
    }
    if (dir.isEmpty() || entidade.isEmpty() || repeticoes < 1 || ordemGeradores(bim).empty()) {
        return uso(QStringLiteral("argumentos incompletos"));
    }

    definePastaExecutavel(QDir(dir).absolutePath());
    TDM dm;
    try {
        dm.conecta();
    } catch (const std::exception& erro) {
        QTextStream(stderr) << "bench_piso: " << erro.what() << Qt::endl;
        return 1;
    }
    dm.CdsAux.defineSql(QStringLiteral("SELECT MEXER FROM CADCLI"));
    dm.CdsAux.abre();
    const int ano = static_cast<int>(dm.CdsAux.asInt(QStringLiteral("MEXER")).value_or(0));

    QTemporaryDir pasta;
    ContextoGeracao contexto;
    contexto.periodo = *periodo(bim, ano);
    contexto.entidade = entidade;
    contexto.caminho = pasta.path();
    contexto.filtraEntidade = !contexto.periodo.consolidado();

    std::map<QString, Medida> melhor;
    Medida total;
    qint64 verificacoes = 0;
    for (int passo = 0; passo < repeticoes; ++passo) {
        SemMensagens semMensagens;
        QElapsedTimer relogioVerificacoes;
        relogioVerificacoes.start();
        verificaAntesDaGeracao(dm.QrAtualiza, contexto.periodo, entidade.toLongLong(), semMensagens,
                               QString(), [](const std::vector<InconsistenciaVinculo>&) {});
        const qint64 nsVerificacoes = relogioVerificacoes.nsecsElapsed();

        VisaoGeracaoMemoria visao;
        ModuloLayouts layouts;
        DadosDescarte dados(dm);
        FrameworkGerador fw(contexto, visao, dados, layouts);
        RecursosGerador recursos{&dm};
        const auto ordem = ordemGeradores(bim);
        fw.iniciaExecucao(static_cast<int>(ordem.size()));
        Medida passoTotal;
        for (const EntradaOrdem& e : ordem) {
            const QString nome = QString::fromLatin1(e.gerador);
            const FuncaoGerador* gerador = registroPadrao().procura(nome);
            if (!gerador) {
                continue;
            }
            contexto.tipoArq = rotuloTipoArquivo(bim, e.doPeriodo);
            const long long c0 = dados.consultas;
            const long long l0 = dados.linhas;
            QElapsedTimer relogio;
            relogio.start();
            (*gerador)(fw, recursos);
            const Medida m{dados.consultas - c0, dados.linhas - l0, relogio.nsecsElapsed()};
            auto [it, novo] = melhor.try_emplace(nome, m);
            if (!novo && m.ns < it->second.ns) {
                it->second = m;
            }
            passoTotal.consultas += m.consultas;
            passoTotal.linhas += m.linhas;
            passoTotal.ns += m.ns;
        }
        if (passo == 0 || passoTotal.ns + nsVerificacoes < total.ns + verificacoes) {
            total = passoTotal;
            verificacoes = nsVerificacoes;
        }
    }

    for (const EntradaOrdem& e : ordemGeradores(bim)) {
        const auto it = melhor.find(QString::fromLatin1(e.gerador));
        if (it != melhor.end()) {
            saida() << QStringLiteral("%1 consultas=%2 linhas=%3 ms=%4")
                           .arg(QString::fromLatin1(e.gerador), -28)
                           .arg(it->second.consultas)
                           .arg(it->second.linhas)
                           .arg(static_cast<double>(it->second.ns) / 1e6, 0, 'f', 1)
                    << Qt::endl;
        }
    }
    saida() << QStringLiteral("%1 ms=%2")
                   .arg(QStringLiteral("(verificações)"), -28)
                   .arg(static_cast<double>(verificacoes) / 1e6, 0, 'f', 1)
            << Qt::endl;
    saida() << QStringLiteral(
                   "piso: consultas=%1 linhas=%2 segundos=%3 geradores=%4 "
                   "verificacoes=%5")
                   .arg(total.consultas)
                   .arg(total.linhas)
                   .arg(static_cast<double>(total.ns + verificacoes) / 1e9, 0, 'f', 3)
                   .arg(static_cast<double>(total.ns) / 1e9, 0, 'f', 3)
                   .arg(static_cast<double>(verificacoes) / 1e9, 0, 'f', 3)
            << Qt::endl;
    return 0;
}
