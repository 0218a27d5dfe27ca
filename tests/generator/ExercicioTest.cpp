#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "core/Caminhos.h"
#include "db/Comando.h"
#include "db/ImportaVinculoTce.h"
#include "db/TDM.h"
#include "generator/Execucao.h"
#include "generator/FrameworkLayouts.h"
#include "generator/Golden.h"
#include "generator/Periodos.h"
#include "generator/VisaoExecucaoTeste.h"
#include "generator/files/GerInfoRemessa.h"
#include "support/TestDatabase.h"
#include "tools/ConferenciaConjunto.h"

using namespace tceto;

namespace {

// The seed's exercise as its users send it: the city hall, the client's own entity, sends the
// initial budget, the six bimesters and the two year-end remittances in order on one copy of the
// database, after the first start has imported the court's link tables; then every other entity
// of the seed sends one period on the same copy. Each run's whole file set, with the lock date
// and the end message the run left, is data/golden/<period>[/<entity>].
struct Rodada {
    const char* bim;
    qint64 entidade;
    const char* golden;
};

constexpr Rodada kRodadas[] = {
    {"00", 1, "00"},
    {"01", 1, "01"},
    {"02", 1, "02"},
    {"03", 1, "03"},
    {"04", 1, "04"},
    {"05", 1, "05"},
    {"06", 1, "06"},
    {"07", 1, "07"},
    {"08", 1, "08"},
    {"03", 2, "03/camara"},
    {"02", 3, "02/fundo-saude"},
    {"03", 4, "03/saae"},
    {"01", 5, "01/urbanizadora"},
};
constexpr size_t kRodadasDaPrefeitura = 9;

// The day of generation every golden InfoRemessa.xml carries.
const QDate kDiaGeracao(2014, 1, 20);

struct ResultadoRodada {
    FimExecucao fim = FimExecucao::Erro;
    QString pasta;  // the period folder the run wrote
    // The lock date, the messages the run showed and the problems it reported, as the golden
    // folder keeps them.
    QString resumo;
    QString trava;
    // Faults of the journal's numbering after the run; empty when every entry has one number.
    QStringList numeracao;
    // Rows numbered before the run whose number the run changed, "row: before -> after".
    QStringList renumeradas;
};

struct ResultadoExercicio {
    QString erro;
    QString mensagensImportacao;
    std::vector<ResultadoRodada> rodadas;
    QStringList empenhosForaDoConjunto;
};

// Journal rows are in one entry when the renumbering puts them together: the class of the entry
// kind, the day, the event and the key.
const QString kClasse =
    QStringLiteral("CASE WHEN A.IE < 4 THEN 1 WHEN A.IE < 32 THEN 2 ELSE 3 END");
const QString kEntrada = kClasse + QStringLiteral(", A.DATAE, A.EVENTO, A.CHAVE");
const QString kNumeraveis =
    QStringLiteral("FROM CONDIA_TCE A JOIN CONPLA_TCE P ON P.BALCO = A.BALCO ");

class Gravador : public ApresentadorMensagens {
  public:
    RespostaMensagem mostra(const Mensagem& m) override {
        textos << m.titulo + QStringLiteral(": ") + m.texto;
        return RespostaMensagem::Ok;
    }
    QStringList textos;
};

class Banco {
  public:
    explicit Banco(TDM& dm) : dm_(dm) {}
    QStringList linhas(const QString& sql, const std::vector<Value>& parametros = {}) {
        Comando c(dm_.conexaoAberta(), sql);
        c.defineTodos(parametros);
        Cursor cur = c.abre();
        QStringList l;
        while (cur.proximo()) {
            QStringList campos;
            for (int i = 0; i < cur.quantidadeColunas(); ++i) {
                campos << cur.texto(i);
            }
            l << campos.join(u'|');
        }
        return l;
    }

  private:
    TDM& dm_;
};

// Every numbered journal row, "SEQUENCIA|SEQ_SAGRES|IE".
std::map<QString, QString> numeros(Banco& banco) {
    std::map<QString, QString> m;
    for (const QString& l : banco.linhas(QStringLiteral("SELECT SEQUENCIA, SEQ_SAGRES, IE FROM "
                                                        "CONDIA_TCE WHERE SEQ_SAGRES IS NOT "
                                                        "NULL"))) {
        const QStringList c = l.split(u'|');
        m[c[0]] = c[1] + u'|' + c[2];
    }
    return m;
}

// After a run of the city hall's sequence, every entry dated up to `ate` has exactly one number
// and no number is shared by two entries.
QStringList faltasDeNumeracao(Banco& banco, const QDate& ate) {
    QStringList faltas;
    for (const QString& l : banco.linhas(QStringLiteral("SELECT A.SEQUENCIA ") + kNumeraveis +
                                             QStringLiteral("WHERE A.DATAE <= ? AND "
                                                            "A.SEQ_SAGRES IS NULL"),
                                         {Value(ate)})) {
        faltas << QStringLiteral("row without a number: ") + l;
    }
    for (const QString& l :
         banco.linhas(QStringLiteral("SELECT ") + kEntrada + u' ' + kNumeraveis +
                          QStringLiteral("WHERE A.DATAE <= ? GROUP BY ") + kEntrada +
                          QStringLiteral(" HAVING COUNT(DISTINCT A.SEQ_SAGRES) > 1"),
                      {Value(ate)})) {
        faltas << QStringLiteral("entry with two numbers: ") + l;
    }
    for (const QString& l : banco.linhas(
             QStringLiteral("SELECT SEQ_SAGRES FROM (SELECT DISTINCT A.SEQ_SAGRES, ") + kClasse +
             QStringLiteral(" AS CLASSE, A.DATAE, A.EVENTO, A.CHAVE ") + kNumeraveis +
             QStringLiteral("WHERE A.SEQ_SAGRES IS NOT NULL) GROUP BY SEQ_SAGRES HAVING "
                            "COUNT(*) > 1"))) {
        faltas << QStringLiteral("number of two entries: ") + l;
    }
    return faltas;
}

// The commitment numbers that no Empenho.xml of the city hall's sequence writes, as the seed
// makes them: the city hall's reinforcements, annulments and returns of advances, which that file
// writes under the commitment they refer to while their liquidations and payments name their own
// number; and the commitments of the other entities, whose fixed assets the consolidated eighth
// remittance carries.
QStringList empenhosForaDoConjunto(Banco& banco) {
    QStringList numeros;
    for (const QString& l : banco.linhas(QStringLiteral(
             "SELECT EXTRACT(YEAR FROM D.DATAE), EXTRACT(MONTH FROM D.DATAE), D.NEMPG "
             "FROM DESPES D JOIN DESDIS F ON F.FICHA = D.FICHA "
             "WHERE F.EMPRESA <> 1 OR D.PKEMPA IS NOT NULL"))) {
        const QStringList c = l.split(u'|');
        numeros << c[0] + c[1].rightJustified(2, u'0') + c[2].rightJustified(7, u'0');
    }
    return numeros;
}

ResultadoExercicio executaExercicio() {
    ResultadoExercicio r;
    const test::InstalacaoTeste inst = test::criaInstalacaoTeste(true);
    definePastaExecutavel(inst.raiz);
    static QTemporaryDir saida;
    TDM dm;
    QStringList recusas;
    dm.defineTratamentoErro([&recusas](const QString& erro) { recusas << erro; });
    dm.conecta();
    Banco banco(dm);

    Gravador apresentador;
    EXPECT_TRUE(importaVinculosTceSeVazio(dm, apresentador));
    r.mensagensImportacao = apresentador.textos.join(u'\n');

    // The run's own generators, but for the day of generation.
    RegistroGeradores registro = registroPadrao();
    registro.registra(QStringLiteral("InfoRemessa"), [](FrameworkGerador& fw, RecursosGerador&) {
        GerInfoRemessa([] { return kDiaGeracao; }).executa(fw);
    });
    ModuloLayouts layouts;
    for (size_t i = 0; i < std::size(kRodadas); ++i) {
        const Rodada& rodada = kRodadas[i];
        teste::VisaoTeste visao;
        Execucao execucao(dm, layouts, visao, registro);
        PedidoExecucao pedido;
        for (const QString& texto : textosReferencia()) {
            if (texto.startsWith(QLatin1String(rodada.bim))) {
                pedido.referencia = texto;
            }
        }
        pedido.entidade = rodada.entidade;
        pedido.pasta = saida.filePath(QString::fromLatin1(rodada.golden)) + u'/';
        QDir().mkpath(pedido.pasta);
        const std::map<QString, QString> antes = numeros(banco);

        ResultadoRodada feito;
        feito.fim = execucao.executa(pedido);
        feito.pasta = QDir(pedido.pasta).filePath(execucao.contexto().periodo.pasta());
        feito.trava = banco.linhas(QStringLiteral("SELECT TRAVADIARIO FROM CADCLI")).value(0);
        feito.resumo = QStringLiteral("TRAVADIARIO: ") + feito.trava + QStringLiteral("\r\n");
        for (const QString& linha : visao.mensagens() + visao.problemas) {
            feito.resumo += linha.split(u'\r').join(u' ') + QStringLiteral("\r\n");
        }
        // Beside the run's files, where the golden folder keeps it.
        QFile resumo(QDir(feito.pasta).filePath(QStringLiteral("execucao.txt")));
        if (resumo.open(QIODevice::WriteOnly)) {
            resumo.write(feito.resumo.toLatin1());
        }
        if (i < kRodadasDaPrefeitura) {
            const Periodo p = execucao.contexto().periodo;
            if (!p.orcamento()) {
                feito.numeracao = faltasDeNumeracao(banco, p.fim);
            }
            const std::map<QString, QString> depois = numeros(banco);
            for (const auto& [linha, numero] : antes) {
                const auto it = depois.find(linha);
                const QString agora = it == depois.end() ? QStringLiteral("-") : it->second;
                if (agora != numero) {
                    feito.renumeradas
                        << linha + QStringLiteral(": ") + numero + QStringLiteral(" -> ") + agora;
                }
            }
        }
        r.rodadas.push_back(feito);
    }
    r.empenhosForaDoConjunto = empenhosForaDoConjunto(banco);
    EXPECT_TRUE(recusas.isEmpty()) << recusas.join(u'\n').toStdString();
    dm.desconecta();
    definePastaExecutavel(QString());
    return r;
}

// The exercise runs once for every test of this file; an error that ends it is every test's
// failure.
const ResultadoExercicio& exercicio() {
    static const ResultadoExercicio r = [] {
        try {
            return executaExercicio();
        } catch (const std::exception& erro) {
            ResultadoExercicio falha;
            falha.erro = QString::fromUtf8(erro.what());
            return falha;
        }
    }();
    if (!r.erro.isEmpty()) {
        ADD_FAILURE() << "the exercise's runs ended in an error: " << r.erro.toStdString();
    }
    return r;
}

const ResultadoRodada& resultado(size_t i) {
    static const ResultadoRodada nenhuma;
    const auto& rodadas = exercicio().rodadas;
    return i < rodadas.size() ? rodadas[i] : nenhuma;
}

class ExercicioGolden : public ::testing::TestWithParam<size_t> {};

TEST_P(ExercicioGolden, RunReachesItsEndAndMatchesItsGoldenFolder) {
    const Rodada& rodada = kRodadas[GetParam()];
    const ResultadoRodada& feito = resultado(GetParam());
    EXPECT_TRUE(feito.fim == FimExecucao::Concluida) << feito.resumo.toStdString();
    const QString golden = QString::fromLatin1(rodada.golden);
    teste::conferePastaGolden(golden, feito.pasta);
}

INSTANTIATE_TEST_SUITE_P(Rodadas, ExercicioGolden, ::testing::Range(size_t(0), std::size(kRodadas)),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             QString nome = QString::fromLatin1(kRodadas[info.param].golden);
                             nome.replace(u'/', u'_').replace(u'-', u'_');
                             return (QStringLiteral("P") + nome).toStdString();
                         });

TEST(Exercicio, FirstStartImportsTheCourtLinksWithoutAMessage) {
    EXPECT_EQ(exercicio().mensagensImportacao, QString());
}

// The lock date moves forward with the periods and never back; each bimester numbers its own
// entries after those of the bimesters before, which keep their numbers, and the seventh
// remittance numbers the closing entries again.
TEST(Exercicio, LockAdvancesAndEveryEntryKeepsExactlyOneNumber) {
    QDate anterior;
    for (size_t i = 0; i < kRodadasDaPrefeitura; ++i) {
        const ResultadoRodada& feito = resultado(i);
        SCOPED_TRACE(kRodadas[i].golden);
        const QDate trava = QDate::fromString(feito.trava.left(10), QStringLiteral("dd/MM/yyyy"));
        if (i > 0) {
            ASSERT_TRUE(trava.isValid()) << feito.trava.toStdString();
            EXPECT_GE(trava, anterior);
            anterior = trava;
        }
        EXPECT_TRUE(feito.numeracao.isEmpty()) << feito.numeracao.join(u'\n').toStdString();
        QStringList renumeradas = feito.renumeradas;
        if (QLatin1String(kRodadas[i].bim) == QLatin1String("07")) {
            // Only the closing entries (kinds 33 and 34) take new numbers.
            renumeradas.removeIf([](const QString& l) {
                const QString ie = l.section(u'|', 1, 1).section(u' ', 0, 0);
                return ie == QLatin1String("33") || ie == QLatin1String("34");
            });
            EXPECT_FALSE(feito.renumeradas.isEmpty());
        }
        EXPECT_TRUE(renumeradas.isEmpty()) << renumeradas.join(u'\n').toStdString();
    }
}

// The references the seed leaves unresolved, in the checker's order: the return of an advance
// (the first bimester) and a reinforcement (the sixth) liquidated and paid, and the other
// entities' assets in the consolidated remittance.
const teste::ReferenciaSolta kSoltas[] = {
    {"BIM012013/Liquidacao.xml", "numeroEmpenho", "2013020000018"},
    {"BIM012013/Pagamento.xml", "numeroEmpenho", "2013020000018"},
    {"BIM012013/PagamentoFinanceiro.xml", "numeroEmpenho", "2013020000018"},
    {"BIM062013/ComprovanteLiquidacao.xml", "numeroEmpenho", "2013040000023"},
    {"BIM062013/ComprovanteLiquidacao.xml", "numeroEmpenho", "2013040000023"},
    {"BIM062013/Liquidacao.xml", "numeroEmpenho", "2013040000023"},
    {"BIM062013/Liquidacao.xml", "numeroEmpenho", "2013040000023"},
    {"BIM062013/Pagamento.xml", "numeroEmpenho", "2013040000023"},
    {"BIM062013/Pagamento.xml", "numeroEmpenho", "2013040000023"},
    {"BIM062013/PagamentoFinanceiro.xml", "numeroEmpenho", "2013040000023"},
    {"BIM062013/PagamentoFinanceiro.xml", "numeroEmpenho", "2013040000023"},
    {"BIM082013/BemAtivoImobilizado.xml", "numeroEmpenho", "2013050000007"},
    {"BIM082013/BemAtivoImobilizado.xml", "numeroEmpenho", "2013050000007"},
    {"BIM082013/BemAtivoImobilizado.xml", "numeroEmpenho", "2013050000007"},
    {"BIM082013/BemAtivoImobilizado.xml", "numeroEmpenho", "2013060000007"},
};

// Every commitment, liquidation and creditor the exercise's files name is defined in a file of
// its period or an earlier one, but for the commitments the seed keeps out of the city hall's
// commitment files.
TEST(Exercicio, FileSetIsConsistentButForTheSeedsOwnUnresolvedReferences) {
    QStringList pastas;
    for (size_t i = 0; i < kRodadasDaPrefeitura; ++i) {
        pastas << resultado(i).pasta;
    }
    const teste::ResultadoConferencia resultado = teste::confereConjunto(pastas);
    EXPECT_TRUE(resultado.problemas.empty()) << teste::textoResultado(resultado).toStdString();
    EXPECT_EQ(resultado.soltas,
              std::vector<teste::ReferenciaSolta>(std::begin(kSoltas), std::end(kSoltas)))
        << teste::textoResultado(resultado).toStdString();
    for (const teste::ReferenciaSolta& solta : kSoltas) {
        EXPECT_TRUE(exercicio().empenhosForaDoConjunto.contains(solta.valor))
            << solta.valor.toStdString();
    }
}

}  // namespace
