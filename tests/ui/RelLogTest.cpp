/*
 * Tests the error-log report. Each test fills a TabelaRelatorio whose rows follow kCampos, then
 * checks the outcome in one of two ways. Most tests have renderiza export the table to PDF with
 * definicaoRelLog and read back the text of each page. The preview test instead inspects the modal
 * print preview that imprimeRelLog opens, from a zero-delay timer. The checks cover page breaks
 * per file group, wrapped long texts, whole error-type groups on one page, the proposed document
 * name, and how the preview opens.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include "PdfTexto.h"
#include "ui/run/RelLog.h"

using namespace tceto;

namespace {

// Column order of every row passed to adiciona below: file, error type, problem, correction.
const QStringList kCampos = {QStringLiteral("ARQUIVO"), QStringLiteral("TIPOERRO"),
                             QStringLiteral("PROBLEMA"), QStringLiteral("CORRECAO")};

// Exports the log and returns one string per PDF page. EXPECT_TRUE is used because gtest's ASSERT
// macros only work in functions returning void.
QStringList renderiza(const TabelaRelatorio& log) {
    // The folder and the PDF in it are deleted when pasta goes out of scope, so the pages must be
    // read before returning.
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("log.pdf"));
    EXPECT_TRUE(exportaRelatorioPdf(definicaoRelLog(), log, arquivo));
    // The name is built from the running test, e.g.
    // RelLog-LongTextsWrapAndPushTheSolutionDown.pdf, so each test's PDF gets its own name.
    test::guardaArtefato(arquivo,
                         QStringLiteral("RelLog-%1.pdf")
                             .arg(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    return test::paginasPdf(arquivo);
}

// Drops every run of whitespace so text split across wrapped lines still matches, e.g. "fim
// do\nproblema" becomes "fimdoproblema".
QString semEspacos(QString texto) {
    return texto.remove(QRegularExpression(QStringLiteral("\\s+")));
}

}  // namespace

// The four rows come in the file order Empenho, Empenho, Credor, Empenho, which gives three groups
// and so three pages.
TEST(RelLog, EachFileStartsAPageUnderTheTitleWithItsLabels) {
    TabelaRelatorio log(kCampos);
    log.adiciona({"Empenho.xml", "Indicativo", "Credor sem CPF", "Informe o CPF do credor"});
    log.adiciona({"Empenho.xml", "Impeditivo", "Ficha sem vínculo", "Vincule a ficha"});
    log.adiciona({"Credor.xml", "Indicativo", "Nome vazio", "Preencha o nome"});
    log.adiciona({"Empenho.xml", "Indicativo", "Outra vez", "Corrija"});

    const QStringList paginas = renderiza(log);
    // The groups break on every change from one record to the next, not on distinct values.
    ASSERT_EQ(paginas.size(), 3);
    // The file label expected on each page, in page order.
    const QStringList arquivos = {"Empenho.xml", "Credor.xml", "Empenho.xml"};
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i);
        const QString& pagina = paginas[i];
        EXPECT_TRUE(pagina.trimmed().startsWith(
            QStringLiteral("Log de Erros da Geração de Arquivos do TCE/TO")));
        EXPECT_TRUE(pagina.contains(QRegularExpression("Arquivo:\\s*" + arquivos[i])));
        // Exactly one label per page shows that a group never shares its page with another file's
        // group.
        EXPECT_EQ(pagina.count(QStringLiteral("Arquivo:")), 1);
        EXPECT_TRUE(pagina.contains(QStringLiteral("Problema")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Solução")));
    }
    // Both error types of the first group land on page 0, in the order their rows were added, as
    // the indexOf check below confirms.
    EXPECT_TRUE(paginas[0].contains(QRegularExpression("Tipo de Erro:\\s+Indicativo")));
    EXPECT_TRUE(paginas[0].contains(QRegularExpression("Tipo de Erro:\\s+Impeditivo")));
    EXPECT_TRUE(paginas[0].contains(QRegularExpression("Credor sem CPF")));
    EXPECT_TRUE(paginas[0].contains(QRegularExpression("Informe o CPF do credor")));
    EXPECT_TRUE(paginas[0].indexOf("Indicativo") < paginas[0].indexOf("Impeditivo"));
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Outra vez")));
}

TEST(RelLog, LongTextsWrapAndPushTheSolutionDown) {
    // The problem text is 19 + 28 × 8 + 15 = 258 characters, with distinct words at both ends so
    // its first and last lines can be located.
    const QString problema = QStringLiteral("Começo do problema ") +
                             QStringLiteral("palavra ").repeated(28) +
                             QStringLiteral("fim do problema");
    // The correction text is built the same way: 19 + 36 × 6 + 15 = 250 characters.
    const QString correcao = QStringLiteral("Início da correção ") +
                             QStringLiteral("termo ").repeated(36) +
                             QStringLiteral("fim da correção");
    TabelaRelatorio log(kCampos);
    log.adiciona({"Empenho.xml", "Indicativo", problema, correcao});
    // A second row of the same file and error type stays on the same page and must come after the
    // whole wrapped correction.
    log.adiciona({"Empenho.xml", "Indicativo", "Seguinte", "Depois"});

    const QStringList paginas = renderiza(log);
    ASSERT_EQ(paginas.size(), 1);
    const QString& pagina = paginas[0];
    // Nothing is cut: every word of both texts is printed.
    EXPECT_TRUE(semEspacos(pagina).contains(semEspacos(problema)));
    EXPECT_TRUE(semEspacos(pagina).contains(semEspacos(correcao)));
    // And nothing overlaps: the texts read in order, each line after the one above it.
    const qsizetype fimProblema = pagina.indexOf(QStringLiteral("fim do problema"));
    const qsizetype solucao = pagina.indexOf(QStringLiteral("Solução"));
    const qsizetype fimCorrecao = pagina.indexOf(QStringLiteral("fim da correção"));
    const qsizetype seguinte = pagina.indexOf(QStringLiteral("Seguinte"));
    EXPECT_LT(fimProblema, solucao);
    EXPECT_LT(solucao, pagina.indexOf(QStringLiteral("Início da correção")));
    EXPECT_LT(fimCorrecao, seguinte);
}

// There are 20 "Indicativo" rows and then 5 "Impeditivo" rows of one file. The second group may
// not straddle pages, so it starts page 2 with its own heading.
TEST(RelLog, AnErrorTypeGroupMovesWholeToTheNextPageWhenItWouldBeSplit) {
    TabelaRelatorio log(kCampos);
    for (int i = 1; i <= 20; ++i) {
        log.adiciona({"Pagamento.xml", "Indicativo", QStringLiteral("Aviso %1").arg(i), "Ok"});
    }
    for (int i = 1; i <= 5; ++i) {
        log.adiciona({"Pagamento.xml", "Impeditivo", QStringLiteral("Erro %1").arg(i), "Ok"});
    }
    const QStringList paginas = renderiza(log);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Aviso 20")));
    // Not even the heading of the second group may stay on page 1.
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("Impeditivo")));
    EXPECT_TRUE(paginas[1].contains(QRegularExpression("Tipo de Erro:\\s+Impeditivo")));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(paginas[1].contains(QStringLiteral("Erro %1").arg(i)));
    }
    // The continuation page repeats the report title.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Log de Erros da Geração")));
}

TEST(RelLog, ProposedFileNamesHoldNoCharacterAFileNameCannotHave) {
    DefinicaoRelatorio def = definicaoRelLog();
    EXPECT_EQ(nomeDocumentoRelatorio(def),
              QStringLiteral("Log de Erros da Geração de Arquivos do TCE-TO"));
    def.titulo = QStringLiteral(" a\\b:c*d?e\"f<g>h|i ");
    EXPECT_EQ(nomeDocumentoRelatorio(def), QStringLiteral("a-b-c-d-e-f-g-h-i"));
}

// The zero-delay timer fires once the preview's modal loop is running inside imprimeRelLog. An
// ASSERT failure in the lambda only leaves the lambda, so visto shows whether the checks ran at
// all.
TEST(RelLog, PreviewOpensMaximisedAtActualSizeWithAPdfCommand) {
    TabelaRelatorio log(kCampos);
    log.adiciona({"Empenho.xml", "Indicativo", "Credor sem CPF", "Informe o CPF do credor"});
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        visto = true;
        EXPECT_TRUE(dialogo->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(dialogo->windowTitle(),
                  QStringLiteral("Log de Erros da Geração de Arquivos do TCE/TO"));
        // The print dialog proposes its file from the document's name: no "/" may make it a
        // folder.
        EXPECT_EQ(dialogo->printer()->docName(),
                  QStringLiteral("Log de Erros da Geração de Arquivos do TCE-TO"));
        auto* previa = dialogo->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(previa, nullptr);
        // A zoom of 1.0 means the page is shown at actual size.
        EXPECT_DOUBLE_EQ(previa->zoomFactor(), 1.0);
        // A single row fits on one page.
        EXPECT_EQ(previa->pageCount(), 1);
        bool temPdf = false;
        // Looks for a toolbar action labelled "PDF".
        for (QAction* acao : dialogo->findChild<QToolBar*>()->actions()) {
            temPdf = temPdf || acao->text() == QStringLiteral("PDF");
        }
        EXPECT_TRUE(temPdf);
        // The screenshot is taken only when the build folder is set. It restores the normal state
        // and a fixed size so the image has stable dimensions.
        const QString build = qEnvironmentVariable("TCETO_BUILD_DIR");
        if (!build.isEmpty()) {
            QDir().mkpath(build + QStringLiteral("/test-artifacts"));
            dialogo->setWindowState(Qt::WindowNoState);
            dialogo->resize(1000, 800);
            dialogo->grab().save(build + QStringLiteral("/test-artifacts/RelLog-preview.png"));
        }
        // Closing the dialog ends its modal loop, so imprimeRelLog returns and the test can go on.
        dialogo->reject();
    });
    // Passes no parent widget.
    imprimeRelLog(log, nullptr);
    EXPECT_TRUE(visto);
}
