// Throughput of the court XML writer on a journal movement file of one million records, the
// largest file a municipality sends, and the peak memory of the process (table included).
#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

#include "data/MemTable.h"
#include "generator/FrameworkLayouts.h"
#include "generator/Layouts.h"
#include "xml/GeraXml.h"

namespace {

// Number of rows loaded into the table and written out.
constexpr int kRegistros = 1'000'000;

// ru_maxrss is the process's peak resident size, read here as kilobytes as Linux reports it. The
// value never decreases, so each reading is the peak up to that moment.
long picoMemoriaKb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Values as the generator leaves them: numbers and dates differ per record, the few account codes
// and histories repeat, some texts carry accents and an ampersand.
void preenche(tceto::MemTable& t) {
    using tceto::Value;
    const QString historicos[] = {
        QStringLiteral("Pagamento ref. NF 4587 & servicos de manutencao"),
        QStringLiteral("Aquisição de material de expediente para a Secretaria de Educação"),
        QStringLiteral("Transferência ao fundo municipal de saúde"),
    };
    const QString contas[] = {QStringLiteral("11111190100000000"),
                              QStringLiteral("21311010000000000"),
                              QStringLiteral("62213010000000000")};
    // Built once and copied into every row, so these values repeat across all records.
    const Value unidade(QStringLiteral("01234567000189"));
    const Value bimestre(QStringLiteral("3"));
    const Value exercicio(QStringLiteral("2013"));
    const Value debito(QStringLiteral("D"));
    const Value credito(QStringLiteral("C"));
    for (int i = 0; i < kRegistros; ++i) {
        // Space for the ten values appended below.
        std::vector<Value> linha;
        linha.reserve(10);
        linha.emplace_back(unidade);
        linha.emplace_back(bimestre);
        linha.emplace_back(exercicio);
        // The record number is zero-padded to 13 digits, so i = 42 gives "0000000000042".
        linha.emplace_back(QStringLiteral("%1").arg(i, 13, 10, QLatin1Char('0')));
        // i / 2 gives each pair of rows the same number, so rows 4 and 5 both get "0000000000002".
        linha.emplace_back(QStringLiteral("%1").arg(i / 2, 13, 10, QLatin1Char('0')));
        linha.emplace_back(contas[i % 3]);
        // Odd rows are credits and even rows are debits.
        linha.emplace_back(i % 2 ? credito : debito);
        // The month is 05 or 06 and the day is 01 to 28. For example, i = 29 gives "2013-06-02".
        linha.emplace_back(QStringLiteral("2013-%1-%2")
                               .arg(5 + i % 2, 2, 10, QLatin1Char('0'))
                               .arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        // The cents are always two digits from 10 to 99. For example, i = 123456 gives "23456.76".
        linha.emplace_back(QString::number(i % 100000) + QStringLiteral(".") +
                           QString::number(10 + i % 90));
        linha.emplace_back(historicos[i % 3]);
        t.loadRow(std::move(linha));
    }
}

}  // namespace

int main() {
    const tceto::Layout* layout = tceto::layoutDoDataset("MovimentoContabil");
    tceto::MemTable tabela(tceto::camposDoLayout(*layout));
    preenche(tabela);
    // Read before the writer runs, so this is the peak that the filled table alone reached.
    const long memoriaTabela = picoMemoriaKb();

    QTemporaryDir pasta;
    const QString nome = QString::fromLatin1(layout->arquivo);
    QElapsedTimer relogio;
    relogio.start();
    // Only the XML write falls inside the timed window.
    const tceto::ResultadoXml r = tceto::GeraXML(pasta.path(), nome, tabela);
    const double segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    if (!r.gravado) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(r.erro));
        return 1;
    }
    // The written file's size in MiB, which sets the MB-per-second figure.
    const double mb = static_cast<double>(QFileInfo(QDir(pasta.path()).filePath(nome)).size()) /
                      (1024.0 * 1024.0);
    // pico minus memoriaTabela is how far the writer raised the peak above the table's own.
    const long pico = picoMemoriaKb();
    std::printf(
        "records: %d\nfile MB: %.1f\nseconds: %.3f\nMB per second: %.1f\ngoal: 200 MB per "
        "second\npeak memory MB: %.1f (table alone %.1f, writer adds %.1f)\n",
        kRegistros, mb, segundos, mb / segundos, static_cast<double>(pico) / 1024.0,
        static_cast<double>(memoriaTabela) / 1024.0,
        static_cast<double>(pico - memoriaTabela) / 1024.0);
    return 0;
}
