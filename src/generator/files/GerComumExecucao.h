#pragma once

#include <QString>

#include "data/MemTable.h"
#include "data/Value.h"
#include "generator/files/GerComum.h"

namespace tceto {

// The budget execution files (commitments, liquidations, payments, fixed assets) name the same
// commitment and liquidation in the same forms, so that the court can tie their records together.

// A whole number of a query column as the datasets read it: null is 0. A text that is not a
// whole number throws ErroConversao, which ends the generator.
qint64 inteiroDe(const Value& valor);

// The number written with at least `digitos` digits, zeros on the left ("0000123").
QString comZeros(qint64 numero, int digitos);

// Year, month in two digits and commitment number in seven: "2013030000123".
QString numeroEmpenho(const Value& ano, const Value& mes, const Value& numero);

// Year and liquidation number in nine digits: "2013000000002".
QString numeroLiquidacao(const Value& ano, const Value& numero);

// The same numbers from a query row's columns ANOEMPENHO, MESEMPENHO and NUMEMPENHO, and
// ANOLIQUIDACAO and NUMLIQUIDACAO.
QString empenhoDaLinha(const MemTable& linha);
QString liquidacaoDaLinha(const MemTable& linha);

// The commitment number in fifteen digits.
QString numeroProcesso(const Value& numero);

// A creditor's taxpayer number: 14 digits for a company ("01"), 11 for a person ("02"); a null
// value for any other creditor type, so that the element is written empty.
Value idCredor(const QString& tipoCredor, const QString& inscricao);

// The budget classification a commitment, an allocation or a change is booked under, as text
// codes: organ, unit, function, subfunction, programme and action, from the query's columns
// CODORGAO, CODUNDORCAMENTARIA, CODFUNCAO, CODSUBFUNCAO, CODPROGRAMA and CODPROJATIVIDADE.
void preencheClassificacao(MemTable& registro, const MemTable& linha);

// The bank and agency of a bank account as the court takes them: the bank code read as a whole
// number in at least three digits, the agency's digits read as a whole number in at least five,
// then cut to three and five characters. A code that is no whole number (empty, or an agency
// without a digit) throws ErroConversao naming the value as read and the account, which ends the
// generator.
QString codigoBanco(const QString& banco, const QString& conta);
QString codigoAgencia(const QString& agencia, const QString& conta);

}  // namespace tceto
