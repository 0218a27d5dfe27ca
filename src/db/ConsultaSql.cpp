#include "db/ConsultaSql.h"

#include "db/ErroBanco.h"

namespace tceto {

ConsultaSql::ConsultaSql(FonteConexao conexao) : conexao_(std::move(conexao)) {}

void ConsultaSql::defineSql(const QString& sql) {
    fecha();
    if (sql != sql_) {
        comando_.reset();
    }
    sql_ = sql;
    parametros_.clear();
}

void ConsultaSql::defineParametros(std::vector<Value> valores) {
    parametros_ = std::move(valores);
}

Comando& ConsultaSql::prepara() {
    Conexao& c = conexao_();
    // A statement prepared on an attachment that has since been closed cannot be reused.
    if (!comando_ || preparadoEm_ != c.estado()) {
        comando_.reset();
        comando_.emplace(c, sql_);
        preparadoEm_ = c.estado();
    }
    comando_->defineTodos(parametros_);
    return *comando_;
}

std::uint64_t ConsultaSql::executa() {
    fecha();
    return prepara().executa();
}

void ConsultaSql::abre() {
    fecha();
    cursor_ = prepara().abre();
    ativa_ = true;
    avanca();
}

void ConsultaSql::fecha() {
    cursor_.fecha();
    ativa_ = false;
    temLinha_ = false;
}

void ConsultaSql::proximo() {
    if (ativa_ && temLinha_) {
        avanca();
    }
}

void ConsultaSql::avanca() {
    try {
        temLinha_ = cursor_.proximo();
    } catch (...) {
        // A read that failed or was interrupted ends here: left open, its result set and the
        // transaction it began would last until the query is reused, or until the connection is
        // closed under them.
        fecha();
        throw;
    }
}

void ConsultaSql::libera() noexcept {
    fecha();
    comando_.reset();
    preparadoEm_.reset();
}

int ConsultaSql::indice(const QString& campo) const {
    const int i = cursor_.indice(campo);
    if (i < 0) {
        throw ErroBanco(QStringLiteral("Campo não encontrado: %1").arg(campo));
    }
    return i;
}

QString ConsultaSql::texto(const QString& campo) {
    return cursor_.texto(indice(campo));
}
Value ConsultaSql::valor(const QString& campo) {
    return cursor_.valor(indice(campo));
}
bool ConsultaSql::nulo(const QString& campo) {
    return cursor_.nulo(indice(campo));
}
std::optional<qint64> ConsultaSql::inteiro(const QString& campo) {
    return cursor_.inteiro(indice(campo));
}
std::optional<Decimal> ConsultaSql::decimal(const QString& campo) {
    return cursor_.decimal(indice(campo));
}
std::optional<QDate> ConsultaSql::data(const QString& campo) {
    return cursor_.data(indice(campo));
}

}  // namespace tceto
