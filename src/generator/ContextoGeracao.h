#pragma once

#include <QString>
#include <optional>

#include "generator/Periodos.h"

namespace tceto {

// The flag that cancels a run. A run binds it to the data module's flag, which the rest of the
// program sees, so that there is one flag to set and to clear; unbound (a generator run alone)
// it holds its own value.
class SinalCancelamento {
  public:
    SinalCancelamento() = default;
    // A copy of a bound flag stays bound to the same flag.
    SinalCancelamento(const SinalCancelamento& outro) { *this = outro; }
    SinalCancelamento& operator=(const SinalCancelamento& outro) {
        if (this != &outro) {
            proprio_ = outro.proprio_;
            origem_ = outro.origem_ == &outro.proprio_ ? &proprio_ : outro.origem_;
        }
        return *this;
    }

    // From now on the flag is `origem`, which must outlive this one.
    void liga(bool& origem) { origem_ = &origem; }

    SinalCancelamento& operator=(bool valor) {
        *origem_ = valor;
        return *this;
    }
    operator bool() const { return *origem_; }

  private:
    bool proprio_ = false;
    bool* origem_ = &proprio_;
};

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
    SinalCancelamento cancelado;
    // The journal rows the renumbering should have numbered and that still have no number, and
    // the entries another user's change left with another entry's number, counted once it has
    // ended; empty until then. The journal is locked over a period only when its numbering is
    // whole.
    std::optional<qint64> semNumeroNoDiario;
};

// C:\Temp\TO\ on Windows, the system's temporary folder's TO/ elsewhere.
QString pastaDepuracaoPadrao();

}  // namespace tceto
