#include "ui/ApresentadorCaixas.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include "RegistroTeste.h"

using namespace tceto;

// A list of seventy lines (the refused rows of a first-run import): the box keeps to the
// screen, with the list whole in a scrolling details area that the user opens, and every
// button speaks Portuguese.
TEST(ApresentadorCaixas, ALongListGoesToScrollingDetailsAndTheBoxFitsTheScreen) {
    QStringList lista;
    for (int i = 1; i <= 70; ++i) {
        lista << QStringLiteral("Erro ao importar o Subgrupo 0001.%1-Subgrupo de número %1")
                     .arg(i, 2, 10, QLatin1Char('0'));
    }
    Mensagem m = mensagemErro(
        QStringLiteral("70 registros não foram importados:\r") + lista.mid(0, 10).join(u'\r') +
        QStringLiteral("\r... e mais 60. A lista completa está nos detalhes."));
    m.detalhes = lista.join(u'\r');

    // What the box shows is noted, and the box always accepted: a check that failed inside it
    // would leave it open over the test.
    QRect tela;
    QList<QRect> caixas;
    QStringList botoes;
    QString detalhes;
    bool rola = false;
    test::naProximaCaixa([&](QMessageBox& caixa) {
        tela = caixa.screen()->availableGeometry();
        caixas << caixa.frameGeometry();
        QAbstractButton* mostra = nullptr;
        for (QAbstractButton* b : caixa.buttons()) {
            botoes << b->text();
            if (caixa.buttonRole(b) == QMessageBox::ActionRole) {
                mostra = b;
            }
        }
        if (mostra) {
            mostra->click();
            QApplication::processEvents();
            caixas << caixa.frameGeometry();
        }
        if (auto* area = caixa.findChild<QTextEdit*>()) {
            detalhes = area->toPlainText();
            rola = area->verticalScrollBar()->maximum() > 0;
        }
        const QString pasta = qEnvironmentVariable("TCETO_BUILD_DIR", QDir::currentPath());
        caixa.grab().save(pasta + QStringLiteral("/caixa-detalhes.png"));
        caixa.accept();
    });
    ApresentadorCaixas apresentador;
    apresentador.mostra(m);

    ASSERT_EQ(caixas.size(), 2);
    for (const QRect& caixa : caixas) {
        EXPECT_LE(caixa.height(), tela.height());
        EXPECT_LE(caixa.width(), tela.width());
    }
    EXPECT_EQ(detalhes, lista.join(u'\n'));
    EXPECT_TRUE(rola);
    botoes.sort();
    EXPECT_EQ(botoes, QStringList({QStringLiteral("Mostrar detalhes..."), QStringLiteral("OK")}));
}
