#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "generator/GerTeste.h"
#include "generator/files/GerLiquidacao.h"

using namespace tceto;

namespace {

// Pairs of records that the file's leading fields cannot tell apart, each pair stored in one
// order and then in the other. The engine hands tied rows over in an order of its own: on a large
// table the order in which they lie (and the plan), on a small one an order of their other
// columns, here set against the order the file must keep, that of the rows' keys.
constexpr int kPares = 4;

// The statements of pair `i` (1 to kPares) that store one of its rows.
using Linha = std::function<QStringList(int i)>;

struct Empate {
    const char* nome;
    std::function<std::unique_ptr<GeradorArquivo>()> gerador;
    QStringList cadastros;
    Linha primeiro;  // the row that comes first in the file
    Linha segundo;
    const char* campo;     // a field of the file that tells the two apart
    const char* noInicio;  // its value in the file's first record, pair 1's first
};

// A failed case is named, not dumped.
void PrintTo(const Empate& e, std::ostream* os) {
    *os << e.nome;
}

template <class G>
std::unique_ptr<GeradorArquivo> novo() {
    return std::make_unique<G>();
}

const QStringList kCadastros = {
    "INSERT INTO CADCLI (EMPRESA, MEXER) VALUES (10, 2013)",
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, CGC) VALUES (10, 'PREFEITURA', '01.234.567/0001-95')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, VINGRUPO, VINCODIGO, "
    "DOTAC) VALUES (1, 10, 'N', '02', '05', '01', '001', '001', 1000)",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCULO_TCE) VALUES ('001', '001', '001000000')",
    "INSERT INTO DESFOR (CODIF, CODTIP, INSMF) VALUES (1, '01', '12.345.678/0001-90')",
};

// A row of pair `i` (1 to kPares): statements with "%1" for the pair's number and "%2" for a
// number of the row's own.
Linha linha(int propria, const QStringList& sqls) {
    return [propria, sqls](int i) {
        QStringList r;
        for (QString s : sqls) {
            r << s.replace(QStringLiteral("%2"), QString::number(propria * 1000 + i))
                     .replace(QStringLiteral("%1"), QString::number(i));
        }
        return r;
    };
}

// Commitment 100 + i of 2013 and commitment 100 + i of 2012, still being paid: each number
// restarts every year. The older one has the higher key.
QString empenho(const char* data) {
    return QStringLiteral(
               "INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, REFORCO, FICHA, CODIF) VALUES "
               "(%2, 100 + %1, '") +
           QString::fromLatin1(data) + QStringLiteral("', 5000, 'N', 1, 1)");
}

// Each of the two commitments liquidated once, as its liquidation 1, in March.
QStringList liquidado(const char* data) {
    return {empenho(data),
            "INSERT INTO DESLIQ VALUES (%2, 1, '2013-03-05', %2, 'Medição', 'RECIBO')"};
}

const Empate kEmpates[] = {
    {"LiquidationsOfOneNumberInTwoYears", novo<GerLiquidacao>, kCadastros,
     linha(1, liquidado("2013-01-15")), linha(2, liquidado("2012-11-10")), "numeroEmpenho",
     "2013010000101"},
    {"DocumentsOfOneNumberInTwoYears", novo<GerComprovanteLiquidacao>, kCadastros,
     linha(1, liquidado("2013-01-15")), linha(2, liquidado("2012-11-10")), "numeroEmpenho",
     "2013010000101"},
};

class Empates : public ::testing::TestWithParam<Empate> {
  protected:
    struct Arquivo {
        QByteArray bytes;
        int registros;
        QString primeiro;  // the case's field in the first record
    };

    // The file of the second bimester with each pair's rows stored in the given order.
    static Arquivo gera(const Linha& antes, const Linha& depois) {
        const Empate& e = GetParam();
        teste::AmbienteGerador a(false);
        a.executa(e.cadastros);
        for (int i = 1; i <= kPares; ++i) {
            a.executa(antes(i));
            a.executa(depois(i));
        }
        a.periodo("02", "10");
        const std::unique_ptr<GeradorArquivo> g = e.gerador();
        EXPECT_TRUE(executaGerador(a.fw, *g));
        const MemTable& t = a.layouts.tabela(g->layout());
        return {a.arquivo(QString::fromLatin1(g->layout().arquivo)), t.rowCount(),
                t.rowCount() > 0
                    ? t.valueAt(0, t.fieldIndexOrThrow(QString::fromLatin1(e.campo))).toText()
                    : QString()};
    }
};

TEST_P(Empates, TiedRecordsComeByTheirKeysWhicheverWayTheyAreStored) {
    const Empate& e = GetParam();
    const Arquivo assim = gera(e.primeiro, e.segundo);
    const Arquivo invertido = gera(e.segundo, e.primeiro);
    EXPECT_EQ(assim.registros, 2 * kPares);
    EXPECT_EQ(assim.primeiro.toStdString(), e.noInicio);
    EXPECT_EQ(invertido.bytes, assim.bytes);
}

INSTANTIATE_TEST_SUITE_P(Arquivos, Empates, ::testing::ValuesIn(kEmpates),
                         [](const ::testing::TestParamInfo<Empate>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
