// The record loop of real generators on a real query result: from the rows of the generators'
// query table to the formatted fields of the file's records.
//
// bench_laco --dir DIR --periodo NN --entidade N [--geradores NOME,NOME...] [--repeticoes K]
//   DIR holds ZORV.INI and TCETO.INI, as for gerador_teste; the database may be changed (the
//   journal file numbers the journal), so give it a copy. The generators (by default the journal
//   movement and commitment files) run as a run of the period calls them, each once untimed and
//   then K times (default 3), its best pass reported. Files are written to a temporary folder.
//
// The time is the processor time of the program's thread from a query's rows in the table to the
// last of its records, the window's share (its event handling after each record) included; the
// database's work and the file's writing are outside it. Prints one line per generator,
//   "laco: <file> | registros=R | campos=F | ms=T | campos_s=S"
// with F the records' fields (records times the layout's fields) and S = F / T, and a last line
// "laco-total: campos=F | ms=T | campos_s=S" over every generator.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <exception>
#include <limits>

#include "Ferramenta.h"
#include "MedidaLaco.h"
#include "core/Caminhos.h"
#include "db/TDM.h"
#include "generator/Execucao.h"
#include "generator/FrameworkLayouts.h"
#include "generator/Layouts.h"

using namespace tceto;

namespace {

QTextStream& saida() {
    static QTextStream s(stdout);
    return s;
}

// A window that handles its events as the generator window does, and marks
// when a file's rows are in hand (its bar at zero) and when its last row is done.
class VisaoMedida : public VisaoGeracao {
  public:
    bench::MedidaLaco laco;
    int registros = 0;
    QString arquivo;

    int adicionaArquivo(const QString& nome, const QString&) override {
        arquivo = nome;
        return 0;
    }
    void atualizaArquivo(int, const FechamentoArquivo& f) override { registros = f.registros; }
    void progressoArquivo(int, int feitos, int total) override { laco.progresso(feitos, total); }
    void progressoGeral(int, int) override {}
    void processaEventos() override {
        if (intervalo_.devido()) {
            QCoreApplication::processEvents();
        }
    }
    void mostraMensagem(const Mensagem&) override {}
    void abreAguarde(const QString&, std::optional<int>) override {}
    void fechaAguarde() override {}

  private:
    IntervaloEventos intervalo_;
};

struct Passo {
    qint64 lacoNs = 0;
    int registros = 0;
    qint64 campos = 0;
    QString arquivo;
};

Passo executa(TDM& dm, ContextoGeracao& contexto, ModuloLayouts& layouts,
              const FuncaoGerador& gerador) {
    VisaoMedida visao;
    DadosTDM dados(dm);
    FrameworkGerador fw(contexto, visao, dados, layouts);
    RecursosGerador recursos{&dm};
    fw.iniciaExecucao(1);
    gerador(fw, recursos);
    Passo p;
    p.lacoNs = visao.laco.ns();
    p.registros = visao.registros;
    p.arquivo = visao.arquivo;
    const Layout* layout = layoutDoArquivo(visao.arquivo);
    p.campos = qint64(p.registros) * qint64(layout ? layout->campos.size() : 0);
    return p;
}

QString camposPorSegundo(qint64 campos, qint64 ns) {
    return ns > 0 ? QString::number(double(campos) * 1e9 / double(ns), 'f', 0)
                  : QStringLiteral("-");
}

QString ms(qint64 ns) {
    return QString::number(double(ns) / 1e6, 'f', 1);
}

int uso(const QString& motivo) {
    return bench::uso(motivo,
                      "bench_laco --dir DIR --periodo NN --entidade N [--geradores NOME,NOME...] "
                      "[--repeticoes K]");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QString dir, bim;
    qint64 entidade = -1;
    QStringList nomes = {QStringLiteral("MovimentoContabil"), QStringLiteral("Empenhos")};
    int repeticoes = 3;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (i + 1 >= args.size()) {
            return uso(QStringLiteral("falta o valor de ") + a);
        }
        const QString& valor = args[++i];
        if (a == QLatin1String("--dir")) {
            dir = valor;
        } else if (a == QLatin1String("--periodo")) {
            bim = valor;
        } else if (a == QLatin1String("--entidade")) {
            bool ok = false;
            entidade = valor.toLongLong(&ok);
            if (!ok || entidade < 0) {
                return uso(QStringLiteral("entidade inválida: ") + valor);
            }
        } else if (a == QLatin1String("--geradores")) {
            nomes = valor.split(QLatin1Char(','), Qt::SkipEmptyParts);
        } else if (a == QLatin1String("--repeticoes")) {
            repeticoes = valor.toInt();
        } else {
            return uso(QStringLiteral("argumento desconhecido: ") + a);
        }
    }
    if (dir.isEmpty() || entidade < 0 || repeticoes < 1) {
        return uso(QStringLiteral("argumentos incompletos"));
    }
    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        return uso(QStringLiteral("sem pasta temporária"));
    }

    definePastaExecutavel(QDir(dir).absolutePath());
    TDM dm;
    try {
        dm.conecta();
        const std::optional<Periodo> p = bench::periodoDoExercicio(dm, bim);
        if (!p) {
            return uso(QStringLiteral("período inválido: ") + bim);
        }
        ContextoGeracao contexto = bench::contextoDaRodada(*p, entidade, pasta.path());
        ModuloLayouts layouts;

        Passo soma;
        for (const QString& nome : nomes) {
            const FuncaoGerador* gerador = registroPadrao().procura(nome);
            if (!gerador) {
                return uso(QStringLiteral("gerador desconhecido: ") + nome);
            }
            // The first pass warms the database's pages (and numbers the journal).
            executa(dm, contexto, layouts, *gerador);
            Passo melhor;
            melhor.lacoNs = std::numeric_limits<qint64>::max();
            for (int r = 0; r < repeticoes; ++r) {
                const Passo passo = executa(dm, contexto, layouts, *gerador);
                if (passo.lacoNs < melhor.lacoNs) {
                    melhor = passo;
                }
            }
            saida() << "laco: " << melhor.arquivo << " | registros=" << melhor.registros
                    << " | campos=" << melhor.campos << " | ms=" << ms(melhor.lacoNs)
                    << " | campos_s=" << camposPorSegundo(melhor.campos, melhor.lacoNs) << Qt::endl;
            soma.campos += melhor.campos;
            soma.lacoNs += melhor.lacoNs;
        }
        saida() << "laco-total: campos=" << soma.campos << " | ms=" << ms(soma.lacoNs)
                << " | campos_s=" << camposPorSegundo(soma.campos, soma.lacoNs) << Qt::endl;
    } catch (const std::exception& erro) {
        QTextStream(stderr) << "bench_laco: " << erro.what() << Qt::endl;
        return 1;
    }
    return 0;
}
