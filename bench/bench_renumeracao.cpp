// The journal renumbering in each of the forms its write-back may take, on one database: every
// form clears and numbers the period's entries as a run does (one sequence value per entry,
// batches of 1500 rows, each one committed transaction, each row found by SEQUENCIA) and differs
// only in how a batch reaches the database. The fastest is the measure the run's renumbering is
// held to.
//
// bench_renumeracao --dir DIR --periodo NN [--repeticoes K] [--sem-numeros]
//   DIR holds ZORV.INI and TCETO.INI, as for gerador_teste; the database is changed (journal
//   numbers), so give it a copy. One untimed pass first warms the database's pages (and, in
//   period 07, numbers the year). With --sem-numeros every pass starts from a period without
//   numbers (cleared untimed before it): period 07 on a journal never numbered. Each form runs K
//   times, the forms taking turns; its best time is reported.
// Prints one line per form, "<form> segundos=S", then
// "renumeracao: mais-rapida=<form> segundos=S programa=P" with P the form the run uses.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <array>
#include <exception>
#include <limits>

#include "Ferramenta.h"
#include "core/Caminhos.h"
#include "db/Comando.h"
#include "db/TDM.h"
#include "generator/AcertosBanco.h"
#include "generator/Periodos.h"
#include "generator/files/GerMovimentoContabil.h"

using namespace tceto;

namespace {

QTextStream& saida() {
    static QTextStream s(stdout);
    return s;
}

struct Forma {
    const char* nome;
    GravacaoNumeros forma;
};

constexpr Forma kFormas[] = {
    {"tabela", GravacaoNumeros::Tabela},
    {"update-preparado", GravacaoNumeros::UpdatePreparado},
    {"execute-block", GravacaoNumeros::Blocos},
};

void limpaPeriodo(TDM& dm, const Periodo& periodo) {
    comDiarioDestravado(dm, [&dm, &periodo]() {
        Comando limpa(dm.conexaoAberta(), QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL "
                                                         "WHERE DATAE >= ? AND DATAE < ?"));
        limpa.defineTodos({Value(periodo.inicio), Value(periodo.fim.addDays(1))});
        limpa.executa();
    });
}

qint64 renumera(TDM& dm, const Periodo& periodo, GravacaoNumeros forma) {
    QElapsedTimer relogio;
    relogio.start();
    comDiarioDestravado(dm,
                        [&]() { renumeraDiario(dm, periodo, kLoteRenumeracao, nullptr, forma); });
    return relogio.nsecsElapsed();
}

int uso(const QString& motivo) {
    return bench::uso(motivo,
                      "bench_renumeracao --dir DIR --periodo NN [--repeticoes K] [--sem-numeros]");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString dir, bim;
    int repeticoes = 1;
    bool semNumeros = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--sem-numeros")) {
            semNumeros = true;
        } else if (i + 1 >= args.size()) {
            return uso(QStringLiteral("falta o valor de ") + a);
        } else if (a == QLatin1String("--dir")) {
            dir = args[++i];
        } else if (a == QLatin1String("--periodo")) {
            bim = args[++i];
        } else if (a == QLatin1String("--repeticoes")) {
            repeticoes = args[++i].toInt();
        } else {
            return uso(QStringLiteral("argumento desconhecido: ") + a);
        }
    }
    if (dir.isEmpty() || repeticoes < 1) {
        return uso(QStringLiteral("argumentos incompletos"));
    }

    definePastaExecutavel(QDir(dir).absolutePath());
    TDM dm;
    try {
        dm.conecta();
        const std::optional<Periodo> p = bench::periodoDoExercicio(dm, bim);
        if (!p || !p->fim.isValid()) {
            return uso(QStringLiteral("período sem diário: ") + bim);
        }

        renumera(dm, *p, kGravacaoNumeros);
        constexpr size_t kQuantas = std::size(kFormas);
        std::array<qint64, kQuantas> melhor;
        melhor.fill(std::numeric_limits<qint64>::max());
        for (int passo = 0; passo < repeticoes; ++passo) {
            for (size_t f = 0; f < kQuantas; ++f) {
                if (semNumeros) {
                    limpaPeriodo(dm, *p);
                }
                melhor[f] = std::min(melhor[f], renumera(dm, *p, kFormas[f].forma));
            }
        }

        size_t maisRapida = 0;
        QString programa;
        for (size_t f = 0; f < kQuantas; ++f) {
            saida() << QStringLiteral("%1 segundos=%2")
                           .arg(QString::fromLatin1(kFormas[f].nome), -20)
                           .arg(double(melhor[f]) / 1e9, 0, 'f', 3)
                    << Qt::endl;
            if (melhor[f] < melhor[maisRapida]) {
                maisRapida = f;
            }
            if (kFormas[f].forma == kGravacaoNumeros) {
                programa = QString::fromLatin1(kFormas[f].nome);
            }
        }
        saida() << QStringLiteral("renumeracao: mais-rapida=%1 segundos=%2 programa=%3")
                       .arg(QString::fromLatin1(kFormas[maisRapida].nome))
                       .arg(double(melhor[maisRapida]) / 1e9, 0, 'f', 3)
                       .arg(programa)
                << Qt::endl;
    } catch (const std::exception& erro) {
        QTextStream(stderr) << "bench_renumeracao: " << erro.what() << Qt::endl;
        return 1;
    }
    return 0;
}
