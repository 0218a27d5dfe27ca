#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/Mensagem.h"

namespace tceto {

class TDM;

// Shows the wait window with the given caption; the window stays up as long as the returned
// object lives. Without a window (headless runs) it may show nothing and return nothing.
using MostraEspera = std::function<std::shared_ptr<void>(const QString& legenda)>;

// The first-run import of the court's link tables: the three packet files of the auxiliary
// tables (groups, subgroups, links) appended, value by value as text, to TCEAL_GRUPO,
// TCEAL_SUBGRUPO and TCEAL_VINCULO in one transaction of the TransacaoEntidade slot. A missing
// file writes nothing; a row that cannot be written rolls everything back; a row the database
// refuses (a key already there) is left out, the rest committed, and the refused rows are then
// named in one box. Another program doing the same import at the same time is no refusal: groups
// it committed before this transaction began leave nothing to do, and a row whose key it wrote
// meanwhile is its row. Every outcome is told through `apresentador`; nothing is thrown.
void importaVinculosTce(TDM& dm, ApresentadorMensagens& apresentador,
                        const MostraEspera& espera = {});

// What the program's first show does: the import, only while TCEAL_GRUPO holds no row. True
// when the import ran (whatever its outcome).
bool importaVinculosTceSeVazio(TDM& dm, ApresentadorMensagens& apresentador,
                               const MostraEspera& espera = {});

}  // namespace tceto
