/*
 * Tests ModoEdicao and ModoConsulta, which switch every control of a window between edit and view
 * mode. The switch sets each control's enabled state and background colour and clears some
 * contents. Janela builds a window holding one control of each kind the switch knows, some inside
 * a QFrame. The fields, tags, object names, input mask and link mark cover each special case the
 * test asserts. The round trip runs twice to show that a switch leaves nothing behind that changes
 * the next pass.
 */
#include "ui/registers/base/Modos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace tceto;

namespace {

// A window with a control of every kind the switch knows, some of them inside a panel.
struct Janela {
    // Declared first so it exists before the members below take it as parent. The children die
    // with it, so the raw pointers need no delete.
    QWidget janela;
    QFrame* painel = new QFrame(&janela);
    QLineEdit* busca = new QLineEdit(painel);
    QLineEdit* mascara = new QLineEdit(&janela);
    QLineEdit* vinculado = new QLineEdit(painel);
    QPlainTextEdit* memo = new QPlainTextEdit(&janela);
    QPlainTextEdit* memo99 = new QPlainTextEdit(&janela);
    QComboBox* combo = new QComboBox(&janela);
    QDateEdit* data = new QDateEdit(&janela);
    QCheckBox* marca = new QCheckBox(&janela);
    QToolButton* rapido = new QToolButton(&janela);
    QTableView* grade = new QTableView(&janela);
    QTableView* grade2 = new QTableView(&janela);
    QTableView* grade55 = new QTableView(&janela);
    QPushButton* ok = new QPushButton(&janela);
    QPushButton* cancela = new QPushButton(painel);
    QPushButton* alterar = new QPushButton(&janela);
    QPushButton* outro2 = new QPushButton(&janela);
    QPushButton* ok2 = new QPushButton(&janela);
    QLabel* rotulo = new QLabel(&janela);

    // The controls are marked here: an input mask, the link mark, tag 99 on a memo, tags 2 and 55
    // on grids, and button names differing only in case. The two buttons with tag 2 end up in the
    // opposite state from their untagged counterparts.
    Janela() {
        mascara->setInputMask(QStringLiteral("99.99"));
        marcaVinculado(vinculado);
        defineTag(memo99, 99);
        combo->addItems({QStringLiteral("RGF"), QStringLiteral("RREO")});
        defineTag(grade2, 2);
        defineTag(grade55, 55);
        ok->setObjectName(QStringLiteral("btnok"));
        cancela->setObjectName(QStringLiteral("BtnCancel"));
        alterar->setObjectName(QStringLiteral("BtnAlterar"));
        outro2->setObjectName(QStringLiteral("BtnNovo"));
        defineTag(outro2, 2);
        ok2->setObjectName(QStringLiteral("BTNOK"));
        defineTag(ok2, 2);
        rotulo->setEnabled(false);
    }

    // Refills every clearable control before each switch, so each mode's clearing is observed
    // afresh rather than inherited from the previous mode.
    void preenche() {
        busca->setText(QStringLiteral("busca"));
        mascara->setText(QStringLiteral("12.34"));
        vinculado->setText(QStringLiteral("do registro"));
        memo->setPlainText(QStringLiteral("texto"));
        combo->setCurrentIndex(1);
    }
};

}  // namespace

// The tag-99 memo is filled, disabled and its colour recorded before any switch. The test expects
// both modes to leave it exactly so.
TEST(Modos, SwitchEveryKindOfControlBothWaysTwice) {
    const QColor kJanela = QApplication::palette().color(QPalette::Base);
    const QColor kBotao = QApplication::palette().color(QPalette::Button);
    Janela j;
    j.memo99->setPlainText(QStringLiteral("fica"));
    j.memo99->setEnabled(false);
    const QColor corMemo99 = corDeFundo(j.memo99);
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        j.preenche();
        // In edit mode, entry fields are enabled on the palette's Base colour. The search box and
        // memo are emptied, the mask keeps only its literal, and the linked field keeps its text.
        // The untagged grid is disabled, while the tag-2 grid stays enabled.
        ModoEdicao(&j.janela);
        for (QWidget* campo : std::initializer_list<QWidget*>{j.busca, j.mascara, j.vinculado,
                                                              j.memo, j.combo, j.data}) {
            EXPECT_TRUE(campo->isEnabled());
            EXPECT_EQ(corDeFundo(campo), kJanela);
        }
        EXPECT_TRUE(j.busca->text().isEmpty());
        EXPECT_EQ(j.mascara->text(), QStringLiteral("."));  // the mask's separator stays
        EXPECT_EQ(j.vinculado->text(), QStringLiteral("do registro"));
        EXPECT_TRUE(j.memo->toPlainText().isEmpty());
        EXPECT_EQ(j.combo->currentIndex(), 1);  // edit mode keeps the choice
        EXPECT_TRUE(j.marca->isEnabled());
        EXPECT_TRUE(j.rapido->isEnabled());
        EXPECT_FALSE(j.grade->isEnabled());
        EXPECT_EQ(corDeFundo(j.grade), kBotao);
        EXPECT_TRUE(j.grade2->isEnabled());
        EXPECT_EQ(corDeFundo(j.grade2), kCorGrade);
        EXPECT_FALSE(j.grade55->isEnabled());
        EXPECT_EQ(corDeFundo(j.grade55), kCorGrade);
        EXPECT_TRUE(j.ok->isEnabled());
        EXPECT_TRUE(j.cancela->isEnabled());
        EXPECT_FALSE(j.alterar->isEnabled());
        EXPECT_TRUE(j.outro2->isEnabled());
        EXPECT_FALSE(j.ok2->isEnabled());

        j.preenche();
        // View mode reverses this: fields are disabled on a fixed grey and the combo loses its
        // choice (index -1). The buttons swap state, and the tag-2 grid is now the disabled one.
        ModoConsulta(&j.janela);
        for (QWidget* campo : std::initializer_list<QWidget*>{j.busca, j.mascara, j.vinculado,
                                                              j.memo, j.combo, j.data}) {
            EXPECT_FALSE(campo->isEnabled());
            EXPECT_EQ(corDeFundo(campo), QColor(0xE8, 0xE8, 0xE8));
        }
        EXPECT_TRUE(j.busca->text().isEmpty());
        EXPECT_EQ(j.vinculado->text(), QStringLiteral("do registro"));
        EXPECT_TRUE(j.memo->toPlainText().isEmpty());
        EXPECT_EQ(j.combo->currentIndex(), -1);
        EXPECT_FALSE(j.marca->isEnabled());
        EXPECT_FALSE(j.rapido->isEnabled());
        EXPECT_TRUE(j.grade->isEnabled());
        EXPECT_EQ(corDeFundo(j.grade), QColor(0xEF, 0xEF, 0xE6));
        EXPECT_FALSE(j.grade2->isEnabled());
        EXPECT_EQ(corDeFundo(j.grade2), kBotao);
        EXPECT_TRUE(j.grade55->isEnabled());
        EXPECT_EQ(corDeFundo(j.grade55), kBotao);
        EXPECT_FALSE(j.ok->isEnabled());
        EXPECT_FALSE(j.cancela->isEnabled());
        EXPECT_TRUE(j.alterar->isEnabled());
        EXPECT_FALSE(j.outro2->isEnabled());
        EXPECT_TRUE(j.ok2->isEnabled());

        // Out of both modes: the tag 99 memo and the label.
        EXPECT_EQ(j.memo99->toPlainText(), QStringLiteral("fica"));
        EXPECT_FALSE(j.memo99->isEnabled());
        EXPECT_EQ(corDeFundo(j.memo99), corMemo99);
        EXPECT_FALSE(j.rotulo->isEnabled());
    }
}

TEST(Modos, AWindowWithoutControlsIsLeftAlone) {
    // A window with no children; its own disabled state must survive both switches.
    QWidget vazia;
    vazia.setEnabled(false);
    ModoEdicao(&vazia);
    ModoConsulta(&vazia);
    EXPECT_FALSE(vazia.isEnabled());
}
