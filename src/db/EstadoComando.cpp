#include "db/EstadoComando.h"

#include <QRegularExpression>

namespace tceto {

namespace detalhe {

EstadoComando::~EstadoComando() {
    if (saida) {
        saida->release();
    }
    if (entrada) {
        entrada->release();
    }
    // A statement of a connection since closed is left alone, as a cursor is (see Cursor::fecha).
    if (stmt && conexao && conexao->anexo) {
        stmt->release();
    }
}

bool eLeitura(EstadoComando& e) {
    if (!e.leitura) {
        // Known only when asked: a pattern search over every statement's text would cost every
        // prepare of the program.
        static const QRegularExpression kEscrita(
            QStringLiteral(R"(\bWITH\s+LOCK\b|\bGEN_ID\s*\(|\bNEXT\s+VALUE\s+FOR\b|)"
                           R"(^\s*EXECUTE\s+BLOCK\b)"),
            QRegularExpression::CaseInsensitiveOption);
        // The engine calls a SELECT that locks or takes numbers a SELECT all the same, and a
        // block that returns rows too, whatever it writes.
        e.leitura = e.select && !e.sql.contains(kEscrita);
    }
    return *e.leitura;
}

}  // namespace detalhe

}  // namespace tceto
