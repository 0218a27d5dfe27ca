#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "db/Comando.h"

namespace tceto {

// Where a query chain finds its connection: the data module connects on first use, as a dataset
// of the original connected its connection by itself.
using FonteConexao = std::function<Conexao&()>;

// A plain SQL query: set its text (and bound values), then run it as a statement or open it and
// walk its rows forward. For statements, single lookups and long forward-only reads.
class ConsultaSql {
  public:
    explicit ConsultaSql(FonteConexao conexao);

    // Closes the query; the values bound before are dropped.
    void defineSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void defineParametros(std::vector<Value> valores);

    // Runs a statement; the number of rows it changed.
    std::uint64_t executa();
    // Opens on the first row (eof() when there is none).
    void abre();
    void fecha();
    // Closes and drops the prepared statement: done before its connection is closed.
    void libera() noexcept;
    bool ativa() const { return ativa_; }
    bool eof() const { return !ativa_ || !temLinha_; }
    void proximo();

    // The current row's fields, by name (case-insensitive). An unknown name is an ErroBanco.
    QString texto(const QString& campo);
    Value valor(const QString& campo);
    bool nulo(const QString& campo);
    std::optional<qint64> inteiro(const QString& campo);
    std::optional<Decimal> decimal(const QString& campo);
    std::optional<QDate> data(const QString& campo);
    // Positional access and the column descriptions.
    Cursor& cursor() { return cursor_; }
    int indice(const QString& campo) const;

  private:
    Comando& prepara();
    void avanca();

    FonteConexao conexao_;
    QString sql_;
    std::vector<Value> parametros_;
    std::optional<Comando> comando_;
    std::shared_ptr<detalhe::EstadoConexao> preparadoEm_;
    Cursor cursor_;
    bool ativa_ = false;
    bool temLinha_ = false;
};

}  // namespace tceto
