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
// renumbering's): one EXECUTE BLOCK per batch walks its rows in the numbering's order and takes
// one number from the sequence per entry. Row by row: one query of the sequence per entry and one
// prepared UPDATE per row, the form the engine's replaced, which bench/bench_renumeracao measures
// beside it.
enum class GravacaoNumeros { Motor, PorLinha };
inline constexpr GravacaoNumeros kGravacaoNumeros = GravacaoNumeros::Motor;

// Gives the journal's entries of a period (CONDIA_TCE.SEQ_SAGRES) their numbers anew, from the
// sequence GEN_CONPLA_SAGRES_ID, one number per entry: rows of equal class (from IE), date, event
// and key, of every entity, share one; each compares as the database compares it: event and key
// with trailing blanks ignored, the date to the ten-thousandth of a second. A bimester clears and
// renumbers all its rows; the 7th remittance clears only the closing entries and numbers every row
// of the year still without a number, the rows of an entry that already has a number elsewhere
// taking that number. The caller lifts the journal lock around it.
//
// The numbers go back to the database in batches of `tamanhoLote` rows or more, each closed at the
// end of the entry in hand, each in the data module's transaction slot. A batch the database
// refuses, even in part, is rolled back and ends the renumbering with an error, as does any other
// error; the batches committed before it keep their numbers, every entry whole. So does another
// run that holds the journal or takes numbers from the sequence meanwhile ("Outra geração está
// em andamento nesta base de dados."), and another user's change of the parameter row: the
// message then names that change, as it names a journal row another user holds.
//
// With a run's framework the steps show their wait windows and the window handles its events
// between batches. A Cancel while the rows are read (the clearing done, not yet committed) stops
// the renumbering with the journal as it was: the read interrupted throws ComandoInterrompido,
// and a read that ended before the Cancel was seen gives false. From the first batch on a cancel
// lets the numbering run to its end, the wait window saying so.
bool renumeraDiario(TDM& dm, const Periodo& periodo, int tamanhoLote = kLoteRenumeracao,
                    FrameworkGerador* fw = nullptr, GravacaoNumeros forma = kGravacaoNumeros);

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
    // tells of those of the file. A cancel during the numbering stops the file (no file written,
    // the journal renumbered and counted all the same); one while its rows are read stops it with
    // the journal untouched and nothing counted.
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

}  // namespace tceto
