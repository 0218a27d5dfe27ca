// The floor of a generation run: how long the database alone takes to do what the run asks of
// it. It replays the statements that a real run recorded (gerador_teste --grava-consultas), with
// their bound values, in the run's order, in a process that starts the engine and connects as the
// program does, so with an empty database cache: every statement is run, writes included, each
// text prepared once, and every row it returns fetched and thrown away. Given a fresh copy of the
// database the run started from, every statement meets the state the run met it in: the journal
// renumbering's reads see the rows its clearing has just cleared, the journal file's read the
// rows its batches have just written. Each write runs in a transaction of its own, committed as
// it ends (the renumbering commits each batch as it goes too). Before its clock starts it does
// what gerador_teste does before its run (the import of the court's links into a fresh copy) and
// connects anew.
//
// bench_piso --dir DIR --consultas ARQ
//   DIR holds ZORV.INI and TCETO.INI, as for gerador_teste; ARQ is the run's record.
// Prints one line per stretch of the run (its start, each file, its end), in the run's order:
// "piso: NAME | statements | rows | ms", a line "piso-total: consultas=Q linhas=R segundos=S",
// the renumbering's share of it ("piso-renumeracao: ms=T") and the longest single read and
// write: "piso-maior: MS | NAME | the statement's first words", "piso-maior-escrita: ..." alike.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <exception>
#include <memory>
#include <vector>

#include "Ferramenta.h"
#include "RegistroConsultas.h"
#include "core/Caminhos.h"
#include "core/Mensagem.h"
#include "db/Comando.h"
#include "db/ImportaVinculoTce.h"
#include "db/TDM.h"

using namespace tceto;

namespace {

QTextStream& saida() {
    static QTextStream s(stdout);
    return s;
}

struct Trecho {
    QString nome;
    long long consultas = 0;
    long long linhas = 0;
    qint64 ns = 0;
};

int uso(const QString& motivo) {
    return bench::uso(motivo, "bench_piso --dir DIR --consultas ARQ");
}

// The import's messages, were there any, go to standard error: none of them needs an answer.
class ApresentadorErro : public ApresentadorMensagens {
  public:
    RespostaMensagem mostra(const Mensagem& m) override {
        QTextStream(stderr) << m.titulo << ": " << m.texto << Qt::endl;
        return RespostaMensagem::Ok;
    }
};

struct Maior {
    qint64 ns = -1;
    const bench::ConsultaRegistrada* consulta = nullptr;
};

void imprimeMaior(const char* rotulo, const Maior& maior) {
    if (maior.consulta) {
        saida() << rotulo << QString::number(double(maior.ns) / 1e6, 'f', 1) << " | "
                << maior.consulta->trecho << " | " << maior.consulta->sql.simplified().left(100)
                << Qt::endl;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString dir, arquivo;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& valor = args[i + 1];
        if (args[i] == QLatin1String("--dir")) {
            dir = valor;
        } else if (args[i] == QLatin1String("--consultas")) {
            arquivo = valor;
        } else {
            return uso(QStringLiteral("argumento desconhecido: ") + args[i]);
        }
    }
    if (dir.isEmpty() || arquivo.isEmpty()) {
        return uso(QStringLiteral("argumentos incompletos"));
    }
    // Read first: the record's reading is no database work.
    QFile registro(arquivo);
    if (!registro.open(QIODevice::ReadOnly)) {
        return uso(QStringLiteral("não foi possível ler ") + arquivo);
    }
    std::vector<bench::ConsultaRegistrada> consultas;
    std::vector<Trecho> trechos;
    while (!registro.atEnd()) {
        const QByteArray linha = registro.readLine();
        if (linha.trimmed().isEmpty()) {
            continue;
        }
        std::optional<bench::ConsultaRegistrada> c = bench::leConsulta(linha);
        if (!c) {
            return uso(QStringLiteral("linha inválida em ") + arquivo);
        }
        if (trechos.empty() || trechos.back().nome != c->trecho) {
            trechos.push_back({c->trecho});
        }
        consultas.push_back(std::move(*c));
    }

    definePastaExecutavel(QDir(dir).absolutePath());
    TDM dm;
    QElapsedTimer relogio;
    try {
        dm.conecta();
        ApresentadorErro apresentador;
        importaVinculosTceSeVazio(dm, apresentador);
        dm.desconecta();
        relogio.start();
        dm.conecta();
    } catch (const std::exception& erro) {
        QTextStream(stderr) << "bench_piso: " << erro.what() << Qt::endl;
        return 1;
    }
    const qint64 conexaoNs = relogio.nsecsElapsed();

    QHash<QString, std::shared_ptr<Comando>> preparados;
    Maior maiorLeitura;
    Maior maiorEscrita;
    // One statement with every row fetched: its rows and its time.
    const auto replay = [&](const bench::ConsultaRegistrada& c, long long& n) {
        QElapsedTimer r;
        r.start();
        std::shared_ptr<Comando>& comando = preparados[c.sql];
        if (!comando) {
            comando = std::make_shared<Comando>(dm.conexaoAberta(), c.sql);
        }
        comando->defineTodos(c.parametros);
        Cursor cursor = comando->abre();
        while (cursor.proximo()) {
            ++n;
        }
        cursor.fecha();
        const qint64 ns = r.nsecsElapsed();
        Maior& maior = c.leitura ? maiorLeitura : maiorEscrita;
        if (ns > maior.ns) {
            maior = {ns, &c};
        }
        return ns;
    };
    size_t t = 0;
    long long linhas = 0;
    qint64 totalNs = 0;
    qint64 renumeracaoNs = 0;
    try {
        for (const bench::ConsultaRegistrada& c : consultas) {
            while (trechos[t].nome != c.trecho) {
                ++t;
            }
            long long n = 0;
            const qint64 ns = replay(c, n);
            trechos[t].ns += ns;
            trechos[t].linhas += n;
            ++trechos[t].consultas;
            linhas += n;
            if (c.renumeracao) {
                renumeracaoNs += ns;
            }
        }
        totalNs = relogio.nsecsElapsed();
    } catch (const std::exception& erro) {
        QTextStream(stderr) << "bench_piso: " << erro.what() << Qt::endl;
        return 1;
    }

    const auto ms = [](qint64 ns) { return QString::number(double(ns) / 1e6, 'f', 1); };
    saida() << "piso: (conexão) | 0 | 0 | " << ms(conexaoNs) << Qt::endl;
    for (const Trecho& tr : trechos) {
        saida() << "piso: " << tr.nome << " | " << tr.consultas << " | " << tr.linhas << " | "
                << ms(tr.ns) << Qt::endl;
    }
    saida() << QStringLiteral("piso-total: consultas=%1 linhas=%2 segundos=%3")
                   .arg(consultas.size())
                   .arg(linhas)
                   .arg(double(totalNs) / 1e9, 0, 'f', 3)
            << Qt::endl;
    saida() << "piso-renumeracao: ms=" << ms(renumeracaoNs) << Qt::endl;
    imprimeMaior("piso-maior: ", maiorLeitura);
    imprimeMaior("piso-maior-escrita: ", maiorEscrita);
    return 0;
}
