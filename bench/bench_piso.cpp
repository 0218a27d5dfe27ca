// The floor of a generation run: how long the database alone takes to deliver what the run
// reads. It replays the statements that a real run recorded (gerador_teste --grava-consultas),
// with their bound values, in a process that starts the engine and connects as the program does,
// so with an empty database cache: every statement that only reads is run and its rows fetched
// and thrown away, each text prepared once. What changes the database (the fix-ups, the journal
// lock) is left out, and so are the journal renumbering's statements: the benchmark sets the
// renumbering against its own fastest form instead.
//
// bench_piso --dir DIR --consultas ARQ
//   DIR holds ZORV.INI and TCETO.INI, as for gerador_teste; ARQ is the run's record.
// Prints one line per stretch of the run (its start, each file, its end), in the run's order:
// "piso: NAME | statements | rows | ms", a line "piso-total: consultas=Q linhas=R segundos=S",
// and the longest single read, the renumbering's own reads included (run after the floor, out of
// its time; its batches are writes): "piso-maior: MS | NAME | the statement's first words".

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <exception>
#include <memory>
#include <vector>

#include "RegistroConsultas.h"
#include "core/Caminhos.h"
#include "db/Comando.h"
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
    QTextStream(stderr) << motivo << Qt::endl
                        << "uso: bench_piso --dir DIR --consultas ARQ" << Qt::endl;
    return 2;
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
    std::vector<bench::ConsultaRegistrada> daRenumeracao;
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
        if (c->leitura) {
            (c->renumeracao ? daRenumeracao : consultas).push_back(std::move(*c));
        }
    }

    QElapsedTimer relogio;
    relogio.start();
    definePastaExecutavel(QDir(dir).absolutePath());
    TDM dm;
    try {
        dm.conecta();
    } catch (const std::exception& erro) {
        QTextStream(stderr) << "bench_piso: " << erro.what() << Qt::endl;
        return 1;
    }
    const qint64 conexaoNs = relogio.nsecsElapsed();

    QHash<QString, std::shared_ptr<Comando>> preparados;
    struct Maior {
        qint64 ns = -1;
        const bench::ConsultaRegistrada* consulta = nullptr;
    } maior;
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
        if (ns > maior.ns) {
            maior = {ns, &c};
        }
        return ns;
    };
    size_t t = 0;
    long long linhas = 0;
    qint64 totalNs = 0;
    try {
        for (const bench::ConsultaRegistrada& c : consultas) {
            while (trechos[t].nome != c.trecho) {
                ++t;
            }
            long long n = 0;
            trechos[t].ns += replay(c, n);
            trechos[t].linhas += n;
            ++trechos[t].consultas;
            linhas += n;
        }
        totalNs = relogio.nsecsElapsed();
        for (const bench::ConsultaRegistrada& c : daRenumeracao) {
            long long n = 0;
            replay(c, n);
        }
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
    if (maior.consulta) {
        saida() << "piso-maior: " << ms(maior.ns) << " | " << maior.consulta->trecho << " | "
                << maior.consulta->sql.simplified().left(100) << Qt::endl;
    }
    return 0;
}
