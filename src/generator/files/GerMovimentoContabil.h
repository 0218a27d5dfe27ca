#pragma once

#include <optional>

#include "generator/FrameworkGerador.h"
#include "generator/Periodos.h"
#include "generator/Registro.h"
#include "generator/files/GerComum.h"

namespace tceto {

class TDM;

// The fewest rows of a batch of the journal's entry numbers; a batch ends where an entry ends.
inline constexpr int kLoteRenumeracao = 1500;

// How a batch's numbers reach the journal, each batch one committed transaction; the journal ends
// the same whichever is used, each row written by its SEQUENCIA. Inside the engine (the
// renumbering's): one EXECUTE BLOCK per batch walks its rows and writes each its entry's number.
// Row by row: one prepared UPDATE per row, the form the engine's replaced, which
// bench/bench_renumeracao measures beside it.
enum class GravacaoNumeros { Motor, PorLinha };
inline constexpr GravacaoNumeros kGravacaoNumeros = GravacaoNumeros::Motor;

// Gives the journal's entries of a period (CONDIA_TCE.SEQ_SAGRES) their numbers anew, from the
// sequence GEN_CONPLA_SAGRES_ID, one number per entry: rows of equal class (from IE), date, event
// and key, of every entity, share one; each compares as the database compares it: event and key
// with trailing blanks ignored, the date to the ten-thousandth of a second. A bimester clears and
// renumbers all its rows; the 7th remittance clears only the closing entries and the entries of
// the year numbered apart from that rule (see entradasDivididas), and numbers every row of the
// year still without a number, the rows of an entry that already has a number elsewhere taking
// that number. The caller lifts the journal lock around it.
//
// The numbers go back to the database in batches of whole entries, `tamanhoLote` rows or more,
// each in the data module's transaction slot. The entries are numbered in the numbering's order
// but written in the order their rows lie in the journal, so that a batch's rows fill a few pages
// whatever order the journal was written in: the first batch takes every new entry's number from
// the sequence at once, and a stop leaves those of the entries not yet written unused. Each row is
// written only as it was read (its entity and its entry's values unchanged): a batch that misses a
// row another user deleted or changed meanwhile, or that the database refuses, even in part, is
// rolled back and ends the renumbering with an error, as does any other error; the batches
// committed before it keep their numbers, every entry whole. So does another run that holds the
// journal or takes numbers from the sequence meanwhile ("Outra geração está em andamento nesta base
// de dados."). Another user's change of the parameter row is waited for, as the journal lock's
// restore waits for it (see aguardaParametros), in a wait window of its own; a row still held then
// ends the renumbering too, the message naming that change as it names a journal row another user
// holds.
//
// With a run's framework the steps show their wait windows and the window handles its events
// between batches. A Cancel while the rows are read (the clearing done, not yet committed) stops
// the renumbering with the journal as it was: the read interrupted throws ComandoInterrompido,
// and a read that ended before the Cancel was seen gives false. From the first batch on a Cancel
// stops the numbering once the batch in hand is written, every entry numbered whole or not at
// all, and gives false: the next run numbers the rest.
bool renumeraDiario(TDM& dm, const Periodo& periodo, int tamanhoLote = kLoteRenumeracao,
                    FrameworkGerador* fw = nullptr, GravacaoNumeros forma = kGravacaoNumeros);

// The entries of the period, as they now stand, that have two numbers or share their number with
// another entry: what another user's change of rows already numbered leaves (see
// renumeraDiario). The journal is locked over a period only when there are none.
qint64 entradasDivididas(TDM& dm, const Periodo& periodo);

// MovimentoContabil.xml: every debit and every credit of the journal in the period, each with
// its row's number and its entry's number. Renumbers the period's entries first, with the
// journal lock lifted and restored, and tells of rows of the file that were left without a
// number (added by another user meanwhile), which the court would receive as entry 0.
class GerMovimentoContabil : public GeradorArquivo {
  public:
    explicit GerMovimentoContabil(TDM& dm, int tamanhoLote = kLoteRenumeracao,
                                  GravacaoNumeros forma = kGravacaoNumeros);

    const Layout& layout() const override;

    // Renumbers the period's entries, counts the rows left without a number for the run and
    // tells of those of the file and of entries another user's change left with another entry's
    // number. A Cancel stops the file (no file written) and nothing is counted: while the rows
    // are read, with the journal untouched; during the numbering, after the batch in hand.
    void inicia(FrameworkGerador& fw) override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;

  private:
    TDM& dm_;
    int tamanhoLote_;
    GravacaoNumeros forma_;
    std::optional<CabecalhoArquivo> cabecalho_;
};

// The run's entry: the generator over the run's data module.
void geraMovimentoContabil(FrameworkGerador& fw, RecursosGerador& recursos);

// The batch size of the run's entry (kLoteRenumeracao). Tests shorten it, so that a small journal
// is numbered in several batches.
void defineLoteRenumeracao(int linhas);

}  // namespace tceto
