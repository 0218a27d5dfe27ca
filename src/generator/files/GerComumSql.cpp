/*
 * Builds SQL text together with its bound values. SqlMontado appends plain text, splices in other
 * pieces with their values in order, and turns each value into a "?" placeholder. The helpers give
 * the chosen entity's code as a number, a one-value CNPJ subquery and an ORDER BY over column
 * positions.
 */
#include "generator/files/GerComumSql.h"

#include "core/Funcoes.h"

namespace tceto {

SqlMontado& SqlMontado::operator<<(const QString& texto) {
    texto_ += texto;
    return *this;
}

SqlMontado& SqlMontado::operator<<(const SqlMontado& peca) {
    texto_ += peca.texto_;
    parametros_.insert(parametros_.end(), peca.parametros_.begin(), peca.parametros_.end());
    return *this;
}

SqlMontado& SqlMontado::valor(const Value& v) {
    texto_ += u'?';
    parametros_.push_back(v);
    return *this;
}

Value valorEntidade(const ContextoGeracao& contexto) {
    bool ok = false;
    const qint64 codigo = contexto.entidade.trimmed().toLongLong(&ok);
    // Blank entity text is accepted. The conversion fails and returns 0, and callers read 0 as "no
    // entity filter". Only non-blank text that is not a number throws.
    if (!ok && !contexto.entidade.trimmed().isEmpty()) {
        throw ErroConversao(
            QStringLiteral("\"%1\" não é um código de entidade válido").arg(contexto.entidade));
    }
    return Value(codigo);
}

SqlMontado cnpjDaEntidade(const Value& entidade) {
    SqlMontado s;
    s << "(SELECT E.CGC FROM TABEMPRESA E WHERE E.EMPRESA = ";
    s.valor(entidade) << ")";
    return s;
}

QString porTodasAsColunas(int colunas) {
    QString t = QStringLiteral(" ORDER BY ");
    // For 3 columns this builds " ORDER BY 1, 2, 3". The separator is added before every column
    // but the first.
    for (int c = 1; c <= colunas; ++c) {
        t += (c > 1 ? QStringLiteral(", ") : QString()) + QString::number(c);
    }
    return t;
}

}  // namespace tceto
