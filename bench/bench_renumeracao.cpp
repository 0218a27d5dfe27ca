// The journal renumbering in each of the forms its write-back may take: every form clears and
// numbers the period's entries as a run does (one sequence value per entry, batches of whole
// entries of 1500 rows or more in the order the rows lie, each one committed transaction) and
// differs only in how a batch reaches the database. Each pass starts from the run's own starting state: a fresh copy of
// the database as the installation holds it (in period 07 of a journal never numbered, a fresh
// 7th remittance), copied back before the pass, untimed.
//
// bench_renumeracao --dir DIR --periodo NN [--repeticoes K]
//   DIR holds ZORV.INI and TCETO.INI, as for gerador_teste, with an embedded database file; the
//   file is overwritten by its own copy before each pass, so give it a copy. Each form runs K
//   times, the forms taking turns; its best time is reported.
// Prints one line per form, "<form> segundos=S", then
// "renumeracao: mais-rapida=<form> segundos=S programa=P" with P the form the run uses.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <array>
#include <exception>
#include <limits>
#include <stdexcept>

#include "Ferramenta.h"
#include "core/Caminhos.h"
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
    {"motor", GravacaoNumeros::Motor},
    {"por-linha", GravacaoNumeros::PorLinha},
};

// Puts the database file back as it was before the first pass.
void restaura(TDM& dm, const QString& banco, const QString& original) {
    dm.desconecta();
    if (!QFile::remove(banco) || !QFile::copy(original, banco)) {
        throw std::runtime_error("a cópia do banco não pôde ser restaurada");
    }
    dm.conecta();
}

qint64 renumera(TDM& dm, const Periodo& periodo, GravacaoNumeros forma) {
    QElapsedTimer relogio;
    relogio.start();
    comDiarioDestravado(dm,
                        [&]() { renumeraDiario(dm, periodo, kLoteRenumeracao, nullptr, forma); });
    return relogio.nsecsElapsed();
}

int uso(const QString& motivo) {
    return bench::uso(motivo, "bench_renumeracao --dir DIR --periodo NN [--repeticoes K]");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString dir, bim;
    int repeticoes = 1;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size()) {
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
    QString original;
    try {
        dm.conecta();
        const std::optional<Periodo> p = bench::periodoDoExercicio(dm, bim);
        if (!p || !p->fim.isValid()) {
            return uso(QStringLiteral("período sem diário: ") + bim);
        }
        const QString banco = dm.config().banco;
        if (!QFileInfo(banco).isFile()) {
            return uso(QStringLiteral("o banco não é um arquivo local: ") + banco);
        }
        original = banco + QStringLiteral(".original");
        dm.desconecta();
        QFile::remove(original);
        if (!QFile::copy(banco, original)) {
            throw std::runtime_error("o banco não pôde ser copiado");
        }
        dm.conecta();

        constexpr size_t kQuantas = std::size(kFormas);
        std::array<qint64, kQuantas> melhor;
        melhor.fill(std::numeric_limits<qint64>::max());
        for (int passo = 0; passo < repeticoes; ++passo) {
            for (size_t f = 0; f < kQuantas; ++f) {
                restaura(dm, banco, original);
                melhor[f] = std::min(melhor[f], renumera(dm, *p, kFormas[f].forma));
            }
        }
        restaura(dm, banco, original);
        dm.desconecta();
        QFile::remove(original);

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
        if (!original.isEmpty()) {
            QFile::remove(original);
        }
        return 1;
    }
    return 0;
}
