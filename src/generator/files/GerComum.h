#pragma once

#include <QString>

#include "data/MemTable.h"
#include "generator/ContextoGeracao.h"

namespace tceto {

// Every court file that describes the budget's structure begins with the same three elements:
// who sends it, for which period and for which exercise. The period and the year come from the
// run, not from the row, so that a file always names the remittance it belongs to.
struct CabecalhoArquivo {
    explicit CabecalhoArquivo(const ContextoGeracao& contexto);

    // Sets idUnidadeGestora from the CNPJ text (punctuated or not), bimestre and exercicio.
    void preenche(MemTable& registro, const QString& cnpj) const;

    QString bimestre;  // formatted once per file: it is the same for every record
    QString exercicio;
};

// A query column of the current row by name: as read, as text, and as an amount (null is 0).
inline const Value& valorColuna(const MemTable& linha, const char* coluna) {
    return linha.value(QLatin1StringView(coluna));
}
inline QString textoColuna(const MemTable& linha, const char* coluna) {
    return valorColuna(linha, coluna).toText();
}
inline Decimal decimalColuna(const MemTable& linha, const char* coluna) {
    return valorColuna(linha, coluna).toDecimal().value_or(Decimal());
}

// Sets a record's field to a query column formatted as the layout wants it: FormataCampo's kind
// ('S' text, 'I' digits, 'D' date, 'V' amount) and size.
void campoFormatado(MemTable& registro, const char* campo, const MemTable& linha,
                    const char* coluna, QChar tipo, int tamanho);

// A record's field filled from a query column, as campoFormatado takes it. A file whose fields
// are mostly columns lists them in a table of these, in the layout's order.
struct CampoDaColuna {
    const char* campo;
    char16_t tipo;
    int tamanho;
    const char* coluna;
};

// The one row of a file that writes one record whatever its query found: CGC holding `cnpj`
// (empty when the query found no row). Returned with that row current.
MemTable& linhaDoCnpj(MemTable& tabela, const QString& cnpj);

template <typename Campos>
void preencheCampos(MemTable& registro, const MemTable& linha, const Campos& campos) {
    for (const CampoDaColuna& c : campos) {
        campoFormatado(registro, c.campo, linha, c.coluna, c.tipo, c.tamanho);
    }
}

}  // namespace tceto
