#pragma once

#include <QSet>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

#include "generator/FrameworkGerador.h"
#include "generator/Registro.h"
#include "generator/files/GerComum.h"

namespace tceto {

// ContaReceitaOrcamentaria.xml: the chart of budget revenue accounts the later revenue files
// refer to. First the revenue codes of the local table that count (valid, imported or hung
// under an imported synthetic code, not yet sent), then the court's deduction codes (917...) of
// its revenue table, one record per code: a court code the local table already gave is not
// repeated. On the way it leaves two things for the revenue files that run after it:
// the revenue codes with their level and kind, which PossuiContaAnalitica answers from, and
// RECEITAS_9_TO.XML in the auxiliary-tables folder, the file's codes beginning with 9.
class GerContaReceita : public GeradorArquivo {
  public:
    // Runs the revenue codes' query into the table the later files read and returns it.
    using CarregaContas = std::function<MemTable&(const ConsultaGerador&)>;

    // `pastaTabelas` is the auxiliary-tables folder, ending in a separator: the court's table
    // is read there and RECEITAS_9_TO.XML written there.
    GerContaReceita(CarregaContas carregaContas, QString pastaTabelas);

    const Layout& layout() const override;
    // The revenue codes that count, with their level and kind, for PossuiContaAnalitica.
    static ConsultaGerador consultaContas();
    // The file's records from the local table; the codes of deductions (95) and of
    // extra-budgetary revenue (9999) are left to the court's codes and to no file.
    static ConsultaGerador consulta(const ContextoGeracao& contexto);

    // The shared loop's hooks (GeradorArquivo): the files that need them declare the same
    // overrides.
    // Loads the revenue codes; they stay loaded when a cancel stops the file.
    void inicia(FrameworkGerador& fw) override;
    // The local table's query, then the court's codes, which are no query: abre reads them.
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    MemTable& abre(size_t indice, const ConsultaGerador& consulta, FrameworkGerador& fw) override;
    // A court code the local table already gave is left out.
    bool registra(const MemTable& linha, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
    // Writes RECEITAS_9_TO.XML: neither file is written when a cancel stopped the file.
    void conclui(MemTable& tabela, FrameworkGerador& fw) override;

  private:
    CarregaContas carregaContas_;
    QString pastaTabelas_;

    std::optional<CabecalhoArquivo> cabecalho_;
    MemTable contas9_;
    QSet<QString> escritas_;  // the 16-digit codes already in the file
    // The court's deduction codes (917...), once abre reached them, and the chosen entity's CNPJ
    // they carry.
    std::optional<MemTable> tribunal_;
    QString cnpj_;
};

// Whether the loaded revenue codes hold an analytic code under `codigo` at `nivel` ("05" and "5"
// alike): a code beginning with the level's prefix of `codigo` (1, 2, 3, 4, 8, 11, 14, 17, 20 or
// 23 characters of the dotted code for the levels 1 to 10), whatever the table's filter. Leaves
// the table's cursor, order and filter as they were. A level outside 1 to 10 has no prefix and
// answers false; one that is not a number throws ErroConversao.
bool PossuiContaAnalitica(MemTable& contas, QStringView codigo, QStringView nivel);

// The table the revenue codes are loaded into during a run: the data module's, or, in a run
// without one (tests), a table of this unit's own that lives as long as the program.
MemTable& contasReceita(RecursosGerador& recursos);

// The loader of GerContaReceita for a run: the data module's query chain, or, without a data
// module, the framework's query copied into contasReceita(recursos).
GerContaReceita::CarregaContas carregaContasReceita(FrameworkGerador& fw,
                                                    RecursosGerador& recursos);

// The file in a run: the revenue codes go to contasReceita(recursos), and the auxiliary-tables
// folder is the one the settings name.
void geraContaReceita(FrameworkGerador& fw, RecursosGerador& recursos);

}  // namespace tceto
