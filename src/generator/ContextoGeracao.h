#pragma once

#include <QString>

#include "generator/Periodos.h"

namespace tceto {

// What a generation run decides before its generators start, filled by the run and read by the
// framework and the generators. One run at a time, on the window system's thread.
struct ContextoGeracao {
    Periodo periodo;
    // The chosen entity's code in decimal digits without leading zeros. Empty or "0" turns the
    // framework's entity filter off.
    QString entidade;
    // The folder the files are written to: the chosen output folder with the period's folder, as
    // the local system opens it.
    QString caminho;
    // The file-kind label shown in the file list for the files now being generated.
    QString tipoArq;
    // Off in the consolidated remittance, whose files cover every entity.
    bool filtraEntidade = true;
    // Organ and budget unit under which revenue and bank files report.
    QString orgaoReceita;
    QString unidadeReceita;
    // The "design" switch of the command line: keep a copy of every layout table.
    bool design = false;
    // Where those copies go; empty for pastaDepuracaoPadrao().
    QString pastaDepuracao;
    // Set by the Cancel button while the view handles events; the generators stop after the
    // record in hand and no file is written after it.
    bool cancelado = false;
};

// C:\Temp\TO\ on Windows, the system's temporary folder's TO/ elsewhere.
QString pastaDepuracaoPadrao();

}  // namespace tceto
