/*
 * Keeps a database failure's text with the engine's error codes, so callers can tell failures
 * apart by code. Code lookups scan the stored list, two fixed groups of codes mark lock conflicts
 * and lost connections, and the lock test picks the user's text for a failed write.
 */
#include "db/ErroBanco.h"

#include <firebird/Interface.h>

#include <algorithm>

namespace tceto {

// The base what() holds the same text converted by toStdString, which gives UTF-8.
ErroBanco::ErroBanco(const QString& texto, std::vector<std::intptr_t> codigos)
    : std::runtime_error(texto.toStdString()), texto_(texto), codigos_(std::move(codigos)) {}

bool ErroBanco::temCodigo(std::intptr_t codigo) const {
    // Linear scan: an error built with no codes matches nothing, so every test here is false for
    // it.
    return std::find(codigos_.begin(), codigos_.end(), codigo) != codigos_.end();
}

bool ErroBanco::conflitoDeTrava() const {
    return temCodigo(isc_lock_conflict) || temCodigo(isc_deadlock) ||
           temCodigo(isc_update_conflict) || temCodigo(isc_lock_timeout);
}

bool ErroBanco::conexaoPerdida() const {
    return temCodigo(isc_net_read_err) || temCodigo(isc_net_write_err) ||
           temCodigo(isc_network_error) || temCodigo(isc_lost_db_connection) ||
           temCodigo(isc_conn_lost) || temCodigo(isc_att_shutdown);
}

QString ErroBanco::textoPara(const QString& acao, const QString& registro) const {
    // Any failure other than a lock conflict gives just "acao: " followed by the engine text.
    if (!conflitoDeTrava()) {
        return acao + QStringLiteral(": ") + texto_;
    }
    return acao + QStringLiteral(": ") + registro +
           QStringLiteral(
               " está sendo alterado por outro usuário. Tente novamente quando ele "
               "concluir a alteração.\r\rMensagem do banco de dados:\r") +
           texto_;
}

}  // namespace tceto
