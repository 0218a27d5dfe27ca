#pragma once

#include <QColor>

class QWidget;

namespace tceto {

// Browse mode and edit mode of a register window, switched over every control the window holds
// (at any depth of panels) by the control's kind, its name and its tag:
//
// - fields: a plain QLineEdit (masked or not), a QPlainTextEdit/QTextEdit memo and a QComboBox
//   are locked and light grey (#E8E8E8) in browse mode and open with the window colour in edit
//   mode; plain edits and memos are emptied on both switches, a combo box loses its selection in
//   browse mode only. A field bound to the register's data (marcaVinculado, done by the register
//   base when it binds a control to a field) and every QDateEdit/QDateTimeEdit is switched the
//   same way but never emptied. A memo with tag 99 is left alone in both modes.
// - check boxes and QToolButtons (the pickers' buttons): disabled in browse mode, enabled in
//   edit mode.
// - grids (QTableView): enabled in browse mode on #EFEFE6, disabled in edit mode on the button
//   face colour; tag 2 makes a grid follow edit mode instead, tag 55 gives it the other colour.
// - QPushButtons named (in capitals) "BTNOK" or "BTNCANCEL" follow edit mode, every other push
//   button follows browse mode; tag 2 turns either round.
// - anything else is left as it is.
//
// A register window calls ModoConsulta when it is shown and after a confirm or a cancel, and
// ModoEdicao when the user starts an insertion or a change. Neither touches the data.
void ModoConsulta(QWidget* janela);
void ModoEdicao(QWidget* janela);

// The tag of a control (0 when none was given): 2, 55 and 99 as above.
void defineTag(QWidget* controle, int tag);
int tagDe(const QWidget* controle);

// A field whose value comes from the register's data: switched but never emptied.
void marcaVinculado(QWidget* controle, bool vinculado = true);
bool vinculado(const QWidget* controle);

// The colours the switch gives: the locked fields' grey and the enabled grid's colour.
inline const QColor kCorCampoBloqueado = QColor(0xE8, 0xE8, 0xE8);
inline const QColor kCorGrade = QColor(0xEF, 0xEF, 0xE6);

// The colour a switch gave a control (the base colour of its palette).
QColor corDeFundo(const QWidget* controle);

}  // namespace tceto
