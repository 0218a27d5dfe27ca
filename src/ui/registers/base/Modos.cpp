/*
 * Switches a register window between browse and edit mode by walking its child widgets
 * depth-first. visita hands each child that is not a window to aplica, which enables, colours or
 * empties it by its kind, tag and bound flag. Only the children of widgets that aplica does not
 * claim are visited in turn. Tags and the bound flag are dynamic properties on the widget itself,
 * which read as 0 or false when never set.
 */
#include "ui/registers/base/Modos.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace tceto {

namespace {

// Property names shared by defineTag/tagDe and marcaVinculado/vinculado.
constexpr char kTag[] = "tcetoTag";
constexpr char kVinculado[] = "tcetoVinculado";

// Colours come from the application palette at switch time, not from the control's own palette.
QColor corJanela() {
    return QApplication::palette().color(QPalette::Base);
}
QColor corBotao() {
    return QApplication::palette().color(QPalette::Button);
}

void pinta(QWidget* w, const QColor& cor) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, cor);
    // A combo box that is not editable draws its face with the Button role, so that role is
    // painted too.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
        p.setColor(QPalette::Button, cor);
    }
    w->setPalette(p);
}

void limpa(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->clear();
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->clear();
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->clear();
    }
}

bool ehMemo(const QWidget* w) {
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

void visita(QWidget* pai, bool edicao);

// Applies the first matching rule of the mode table; false when the control is none of the
// kinds it knows (a panel, a label), whose children are then visited in turn.
bool aplica(QWidget* w, bool edicao) {
    const int tag = tagDe(w);
    const auto campo = [&](bool esvazia) {
        w->setEnabled(edicao);
        pinta(w, edicao ? corJanela() : kCorCampoBloqueado);
        if (esvazia) {
            limpa(w);
        }
    };
    // This rule is tested before the memo and line-edit rules, so date edits and bound fields are
    // switched without being emptied; reordering the tests would clear their values.
    if (qobject_cast<QDateTimeEdit*>(w) ||
        (vinculado(w) &&
         (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || ehMemo(w)))) {
        campo(false);
        return true;
    }
    if (ehMemo(w)) {
        // A memo tagged 99 keeps its enabled state, colour and text.
        if (tag != 99) {
            campo(true);
        }
        return true;
    }
    if (qobject_cast<QLineEdit*>(w)) {
        campo(true);
        return true;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        campo(false);
        if (!edicao) {
            combo->setCurrentIndex(-1);
        }
        return true;
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QToolButton*>(w)) {
        w->setEnabled(edicao);
        return true;
    }
    if (qobject_cast<QTableView*>(w)) {
        bool ativa = !edicao;
        if (tag == 2) {
            ativa = edicao;
        }
        w->setEnabled(ativa);
        // For a plain grid in edit mode: ativa is false, cinza is true, so it gets the button
        // colour. A grid tagged 55 gets that colour while enabled instead.
        const bool cinza = tag == 55 ? ativa : !ativa;
        pinta(w, cinza ? corBotao() : kCorGrade);
        return true;
    }
    if (auto* botao = qobject_cast<QPushButton*>(w)) {
        const QString nome = botao->objectName().toUpper();
        const bool confirma = nome == QLatin1String("BTNOK") || nome == QLatin1String("BTNCANCEL");
        // For example, in edit mode BTNOK is enabled and BtnIncluir disabled; tag 2 reverses both.
        bool ativo = confirma ? edicao : !edicao;
        if (tag == 2) {
            ativo = !ativo;
        }
        w->setEnabled(ativo);
        return true;
    }
    // Returning true stops the generic descent into the viewport, so the content widget is visited
    // directly.
    if (auto* rolagem = qobject_cast<QScrollArea*>(w)) {
        if (rolagem->widget()) {
            visita(rolagem->widget(), edicao);
        }
        return true;
    }
    // Composite controls of other kinds keep their inner parts (editors, viewports) to
    // themselves.
    return qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractScrollArea*>(w);
}

void visita(QWidget* pai, bool edicao) {
    for (QObject* filho : pai->children()) {
        auto* w = qobject_cast<QWidget*>(filho);
        // Child windows parented here, such as an open lookup dialog, keep their own state.
        if (!w || w->isWindow()) {
            continue;
        }
        if (!aplica(w, edicao)) {
            visita(w, edicao);
        }
    }
}

}  // namespace

void ModoConsulta(QWidget* janela) {
    visita(janela, false);
}

void ModoEdicao(QWidget* janela) {
    visita(janela, true);
}

void defineTag(QWidget* controle, int tag) {
    controle->setProperty(kTag, tag);
}

int tagDe(const QWidget* controle) {
    return controle->property(kTag).toInt();
}

void marcaVinculado(QWidget* controle, bool v) {
    controle->setProperty(kVinculado, v);
}

bool vinculado(const QWidget* controle) {
    return controle->property(kVinculado).toBool();
}

QColor corDeFundo(const QWidget* controle) {
    return controle->palette().color(QPalette::Base);
}

}  // namespace tceto
