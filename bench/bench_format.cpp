// Fields per second of FormataCampo over a mix of field kinds like that of a commitment or
// journal file: dates, amounts, texts and codes in roughly the proportions the layouts have.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "core/Funcoes.h"

namespace {

// One field to format: the kind letter passed as FormataCampo's first argument, the raw text, and
// the size passed as its third.
struct Campo {
    QChar tipo;
    QString valor;
    int tamanho;
};

// Builds 1000 records of 11 fields each, 11000 fields in all. Each list is indexed modulo its own
// size, so the lists cycle at different periods and a record's mix of values shifts from one
// record to the next. The empty QString entries make empty input part of the mix.
std::vector<Campo> mistura() {
    const QStringList datas = {QStringLiteral("05/03/2013"), QStringLiteral("31/12/2013 00:00:00"),
                               QStringLiteral("1/2/2013"), QString()};
    const QStringList valores = {QStringLiteral("1234,5"),   QStringLiteral("-12,3"),
                                 QStringLiteral("0,004999"), QStringLiteral("1234567,891"),
                                 QStringLiteral("150000"),   QString()};
    const QStringList textos = {
        QStringLiteral("Aquisição de material de expediente para a Secretaria de Educação"),
        QStringLiteral("Rua X, 123 - Centro"), QStringLiteral("FUNDO MUNICIPAL DE SAÚDE"),
        QStringLiteral("Pagamento ref. NF nº 4587 & serviços")};
    const QStringList codigos = {QStringLiteral("0001234"), QStringLiteral("12.345.678/0001-90"),
                                 QStringLiteral("3.3.90.30.00"), QStringLiteral("4294967296"),
                                 QString()};
    std::vector<Campo> campos;
    for (int i = 0; i < 1000; ++i) {
        // Per record: 2 dates, 3 amounts, 2 texts, 4 codes.
        campos.push_back({u'D', datas[i % datas.size()], 10});
        // Offset by one so that each record's two dates are different entries.
        campos.push_back({u'D', datas[(i + 1) % datas.size()], 10});
        for (int k = 0; k < 3; ++k) {
            // Consecutive amounts per record: for i = 0 the indices are 0, 1, 2, and for i = 5
            // they are 5, 0, 1.
            campos.push_back({u'V', valores[(i + k) % valores.size()], 2});
        }
        campos.push_back({u'S', textos[i % textos.size()], 255});
        campos.push_back({u'S', textos[(i + 1) % textos.size()], 50});
        for (int k = 0; k < 4; ++k) {
            // Sizes 4, 7, 10 and 13 for the four codes. Because the code index shifts with i, each
            // code text meets several sizes over the run.
            campos.push_back({u'I', codigos[(i + k) % codigos.size()], 4 + 3 * k});
        }
    }
    return campos;
}

}  // namespace

int main() {
    const std::vector<Campo> campos = mistura();
    qsizetype soma = 0;  // keeps the work from being optimised away
    // The untimed warm-up pass is also added to soma.
    for (const Campo& c : campos) {
        soma += tceto::FormataCampo(c.tipo, c.valor, c.tamanho).size();
    }
    // 2000 passes over 11000 fields gives 22,000,000 timed calls.
    constexpr int kVoltas = 2000;
    QElapsedTimer relogio;
    relogio.start();
    for (int v = 0; v < kVoltas; ++v) {
        for (const Campo& c : campos) {
            soma += tceto::FormataCampo(c.tipo, c.valor, c.tamanho).size();
        }
    }
    const double segundos = static_cast<double>(relogio.nsecsElapsed()) / 1e9;
    // Equals campos.size() times kVoltas, for example 11000 × 2000.
    const double total = static_cast<double>(campos.size()) * kVoltas;
    // soma is printed so that every call's result is used.
    std::printf(
        "fields: %.0f\nseconds: %.3f\nfields per second: %.0f\nns per field: %.1f\n"
        "goal: 10000000 fields per second\n(check %lld)\n",
        total, segundos, total / segundos, segundos * 1e9 / total, static_cast<long long>(soma));
    return 0;
}
