#pragma once

#include <QString>
#include <vector>

#include "data/Value.h"
#include "generator/FrameworkGerador.h"

namespace tceto {

// A statement put together in pieces, each value bound where its "?" stands, so that the
// text and its values can never drift apart however the pieces are combined.
class SqlMontado {
  public:
    SqlMontado() = default;
    explicit SqlMontado(const QString& texto) : texto_(texto) {}

    // Plain statement text, chosen by the program.
    SqlMontado& operator<<(const QString& texto);
    SqlMontado& operator<<(const char* texto) { return *this << QString::fromLatin1(texto); }
    // Another piece, text and values in their order.
    SqlMontado& operator<<(const SqlMontado& peca);
    // A value: "?" in the text and the value among the parameters.
    SqlMontado& valor(const Value& v);

    const QString& texto() const { return texto_; }
    const std::vector<Value>& parametros() const { return parametros_; }
    ConsultaGerador consulta(bool filtrar) const { return {texto_, parametros_, filtrar}; }

  private:
    QString texto_;
    std::vector<Value> parametros_;
};

// The chosen entity's code as the number the database compares it with.
Value valorEntidade(const ContextoGeracao& contexto);

// The entity's CNPJ as a one-value subquery, for the files that carry the chosen entity's CNPJ
// whatever their rows' own entity.
SqlMontado cnpjDaEntidade(const Value& entidade);

// " ORDER BY 1, 2, ..., n": a distinct select's rows by all of its n columns, in their order, so
// that only equal records tie.
QString porTodasAsColunas(int colunas);

}  // namespace tceto
