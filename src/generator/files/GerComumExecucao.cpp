/*
 * Builds the fixed-width identifiers that the execution files share: commitment, liquidation and
 * process numbers, bank and agency codes, a creditor's taxpayer number and the six classification
 * fields. Each numeric part goes through inteiroDe, which turns null into 0 and throws
 * ErroConversao on any other non-integer. comZeros then pads it with zeros, and FormataCampo fits
 * the joined text to the layout's kind and size.
 */
#include "generator/files/GerComumExecucao.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"

namespace tceto {

qint64 inteiroDe(const Value& valor) {
    if (valor.isNull()) {
        return 0;
    }
    // toInt64 gives an empty optional for text that does not read as a whole number; that case,
    // not zero, is what throws.
    const auto n = valor.toInt64();
    if (!n) {
        throw ErroConversao(
            QStringLiteral("'%1' não é um número inteiro válido").arg(valor.toText()));
    }
    return *n;
}

QString comZeros(qint64 numero, int digitos) {
    // As a numeric picture writes it: the sign ahead of the zeros.
    const QString absoluto =
        QString::number(numero < 0 ? -static_cast<quint64>(numero) : static_cast<quint64>(numero))
            .rightJustified(digitos, u'0');
    return numero < 0 ? QLatin1Char('-') + absoluto : absoluto;
}

namespace {

QString codigoBancario(const QString& lido, const QString& numero, int digitos,
                       const QString& conta) {
    bool ok = false;
    // Surrounding spaces are allowed. Any other non-digit, or an empty text, leaves ok false. The
    // message still quotes `lido`, the value as read, and not the digits extracted from it.
    const qint64 n = numero.trimmed().toLongLong(&ok);
    if (!ok) {
        throw ErroConversao(
            QStringLiteral("'%1' não é um número inteiro válido (Conta: %2)").arg(lido, conta));
    }
    // Header rule: the padded number is then cut to `digitos` characters, so bank 1 gives "001".
    return FormataCampo(u'S', comZeros(n, digitos), digitos);
}

}  // namespace

QString codigoBanco(const QString& banco, const QString& conta) {
    // The bank code is read as it stands, so a code with a non-digit inside it throws. Only the
    // agency is reduced to its digits first.
    return codigoBancario(banco, banco, 3, conta);
}

QString codigoAgencia(const QString& agencia, const QString& conta) {
    return codigoBancario(agencia, SoNumeros(agencia), 5, conta);
}

QString numeroEmpenho(const Value& ano, const Value& mes, const Value& numero) {
    // Year as text, unpadded, then month and number padded. "2013", 3 and 123 give "2013" + "03" +
    // "0000123" = "2013030000123", which fills the 13 characters.
    return FormataCampo(
        u'S', ano.toText() + comZeros(inteiroDe(mes), 2) + comZeros(inteiroDe(numero), 7), 13);
}

QString numeroLiquidacao(const Value& ano, const Value& numero) {
    // "2013" and 2 give "2013" + "000000002".
    return FormataCampo(u'S', ano.toText() + comZeros(inteiroDe(numero), 9), 13);
}

QString empenhoDaLinha(const MemTable& linha) {
    return numeroEmpenho(valorColuna(linha, "ANOEMPENHO"), valorColuna(linha, "MESEMPENHO"),
                         valorColuna(linha, "NUMEMPENHO"));
}

QString liquidacaoDaLinha(const MemTable& linha) {
    return numeroLiquidacao(valorColuna(linha, "ANOLIQUIDACAO"),
                            valorColuna(linha, "NUMLIQUIDACAO"));
}

QString numeroProcesso(const Value& numero) {
    return FormataCampo(u'S', comZeros(inteiroDe(numero), 15), 15);
}

Value idCredor(const QString& tipoCredor, const QString& inscricao) {
    // Creditor type "01" gives 14 digits and "02" gives 11. Any other type falls through to a null
    // Value.
    if (tipoCredor == QLatin1String("01")) {
        return FormataCampo(u'I', inscricao, 14);
    }
    if (tipoCredor == QLatin1String("02")) {
        return FormataCampo(u'I', inscricao, 11);
    }
    return {};
}

void preencheClassificacao(MemTable& registro, const MemTable& linha) {
    campoFormatado(registro, "idOrgao", linha, "CODORGAO", u'S', 2);
    campoFormatado(registro, "idUnidadeOrcamentaria", linha, "CODUNDORCAMENTARIA", u'S', 4);
    campoFormatado(registro, "idFuncao", linha, "CODFUNCAO", u'S', 2);
    campoFormatado(registro, "idSubFuncao", linha, "CODSUBFUNCAO", u'S', 3);
    campoFormatado(registro, "idPrograma", linha, "CODPROGRAMA", u'S', 4);
    campoFormatado(registro, "idProjetoAtividade", linha, "CODPROJATIVIDADE", u'S', 4);
}

}  // namespace tceto
