#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tceto::teste {

// A fault of one file's own form: not well-formed, a wrong declaration, a line not ended by CRLF,
// an element the file's layout does not have in that place.
struct ProblemaArquivo {
    QString arquivo;  // "<period folder>/<file>"
    QString texto;

    bool operator==(const ProblemaArquivo&) const = default;
};

// A reference that no defining file of its period or of an earlier one holds.
struct ReferenciaSolta {
    QString arquivo;  // "<period folder>/<file>" of the record that refers
    QString campo;    // "numeroEmpenho", "numeroEmpenho/numeroLiquidacao", "idCredor", ...
    QString valor;    // the value as written; a pair joined by "/"

    bool operator==(const ReferenciaSolta&) const = default;
};

struct ResultadoConferencia {
    std::vector<ProblemaArquivo> problemas;
    std::vector<ReferenciaSolta> soltas;
};

// Checks the file set of one exercise: pastas are the period folders in the order the periods
// were sent (00, 01 to 06, 07, 08; any subset), each holding one run's files. Every .xml file of
// a folder is checked on its own against its layout; then each reference of a file of period n
// must be defined in a file of period n or of an earlier one:
//   - numeroEmpenho of Liquidacao, ComprovanteLiquidacao, Pagamento, PagamentoFinanceiro and,
//     when not "0", BemAtivoImobilizado, in an Empenho.xml;
//   - the pair (numeroEmpenho, numeroLiquidacao) of ComprovanteLiquidacao and Pagamento, and
//     PagamentoFinanceiro's (numeroEmpenho, numeroRegistro), in a Liquidacao.xml; the financial
//     record carries the liquidation's sequence without its year, so it matches by that sequence;
//     a payment's "000000000" and a financial record's thirteen zeros name no liquidation;
//   - every non-empty idCredor of Empenho and Liquidacao in a Credor.xml.
// A commitment of an earlier exercise than the record's is not looked for. Sub-folders are not
// read (another entity's run goes to a folder of its own).
ResultadoConferencia confereConjunto(const QStringList& pastas);

// One line per finding, for a failure message or the tool's output.
QString textoResultado(const ResultadoConferencia& resultado);

}  // namespace tceto::teste
