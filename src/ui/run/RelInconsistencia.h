#pragma once

#include <vector>

#include "generator/Verificacoes.h"
#include "ui/run/RelatorioBandas.h"

class QWidget;

namespace tceto {

// The report of the commitments whose resource link carries another court code than their
// allocation's link: one block per commitment, with both links side by side.
DefinicaoRelatorio definicaoRelInconsistencia();

// The report's records: GRUPO_EMP, CODIGO_EMP, VIN_TCE_EMPENHO, GRUPO_FICHA, CODIGO_FICHA,
// VINCULO_FICHA, NEMPG, FICHA and VALOR (written #,0.00).
TabelaRelatorio fonteInconsistencias(const std::vector<InconsistenciaVinculo>& linhas);

// Opens the report's preview, from which it is printed or saved.
void imprimeRelInconsistencia(const std::vector<InconsistenciaVinculo>& linhas, QWidget* dono);

}  // namespace tceto
