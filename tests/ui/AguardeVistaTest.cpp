/*
 * Exercises the wait window in its two modes and through its lifetime. In progress mode a
 * percentage bar shows only for more than one step, and the caption becomes the default one. Plain
 * mode keeps the caller's caption at a fixed size. mostra() returns with the window already
 * exposed. Leaving the scope, even through an exception, clears frmAguardeVista() and restores the
 * cursor.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWindow>
#include <stdexcept>

#include "ui/AguardeVista.h"

using namespace tceto;

// Worked steps: with a maximum of 3, one step is 1/3 = 33.3% shown as 33%, and two steps are 66.7%
// shown as 67%. With 40, one step is 2.5%, which rounds up to 3%, and two steps are exactly 5%.
TEST(AguardeVista, ProgressModeShowsTheBarOnlyForMoreThanOneStep) {
    struct Caso {
        int maximo;
        bool barra;
        // The bar's text after each of the first two steps: a rounded percentage, halves up.
        const char* passos[2];
    };
    // Maxima of 0 and 1 expect no bar and leave their steps empty, since the step loop runs only
    // when a bar is shown.
    for (const Caso caso : {Caso{0, false, {}}, Caso{1, false, {}}, Caso{2, true, {"50%", "100%"}},
                            Caso{3, true, {"33%", "67%"}}, Caso{40, true, {"3%", "5%"}}}) {
        SCOPED_TRACE(caso.maximo);
        AguardeVista aguarde;
        aguarde->setLegenda(QStringLiteral("Renumerando o diário"));
        aguarde->setModoProgresso(true);
        aguarde->setMaximo(caso.maximo);
        aguarde->setPosicao(0);
        aguarde->show();
        EXPECT_EQ(aguarde->barraVisivel(), caso.barra);
        // Progress mode always says the default caption, whatever was set before showing.
        EXPECT_EQ(aguarde->legenda(), QStringLiteral("Aguarde..."));
        if (caso.barra) {
            EXPECT_EQ(aguarde->textoBarra(), QStringLiteral("0%"));
            for (const char* texto : caso.passos) {
                aguarde->avanca();
                EXPECT_EQ(aguarde->textoBarra(), QString::fromLatin1(texto));
            }
        }
    }
}

TEST(AguardeVista, PlainModeKeepsTheCallersCaptionWithoutBar) {
    AguardeVista aguarde;
    aguarde->setLegenda(QStringLiteral("Importando Vínculo do TCE/AL"));
    aguarde->setMaximo(10);
    aguarde->show();
    EXPECT_FALSE(aguarde->barraVisivel());
    EXPECT_EQ(aguarde->legenda(), QStringLiteral("Importando Vínculo do TCE/AL"));
    EXPECT_EQ(aguarde->mensagem(), QStringLiteral("..."));
    EXPECT_EQ(aguarde->size(), QSize(400, 100));
}

// Shown already drawn (never an empty box while its caller works), a caption of two lines whole.
TEST(AguardeVista, ShowsPaintedWithBothLinesOfItsCaption) {
    AguardeVista aguarde;
    aguarde->setLegenda(QStringLiteral("Aguarde\nPode Demorar!"));
    aguarde->mostra();
    ASSERT_NE(aguarde->windowHandle(), nullptr);
    EXPECT_TRUE(aguarde->windowHandle()->isExposed());
    const auto* legenda = aguarde->findChild<QLabel*>(QStringLiteral("lblCaption"));
    ASSERT_NE(legenda, nullptr);
    EXPECT_GE(legenda->height(), 2 * legenda->fontMetrics().height());
    EXPECT_GE(legenda->y(), 0);
}

TEST(AguardeVista, LeavingTheScopeFreesTheWindowAndGivesTheCursorBack) {
    // No override cursor may be left over from an earlier test, or the checks after the scope
    // could not tell whether this window restored it.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        AguardeVista aguarde;
        EXPECT_EQ(frmAguardeVista(), &aguarde.janela());
        aguarde->show();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Leaving the try block by a throw proves that the cleanup runs during unwinding, not only
        // on a normal exit.
        throw std::runtime_error("falha no trabalho");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(frmAguardeVista(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Hidden before it is freed: the cursor comes back once, not twice.
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    {
        AguardeVista aguarde;
        aguarde->show();
        aguarde->hide();
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();
}
