#pragma once

#include <QString>

#include "db/ClienteFirebird.h"

namespace tceto {

// One column of a statement's result, as the server describes it.
struct Coluna {
    QString nome;          // the name the query gives it (its alias)
    QString campo;         // its name in its table; empty for an expression
    QString tabela;        // its table; empty for an expression
    unsigned tipo = 0;     // SQL_TEXT, SQL_VARYING, SQL_LONG... (without the nullable bit)
    int subtipo = 0;       // 1 for text blobs
    int escala = 0;        // negative for NUMERIC and DECIMAL
    unsigned tamanho = 0;  // bytes in the row buffer (the declared size for texts)
    unsigned charset = 0;
    bool anulavel = false;
    unsigned offset = 0;
    unsigned offsetNulo = 0;

    // NUMERIC or DECIMAL held as a scaled integer.
    bool exato() const {
        return escala < 0 && (tipo == SQL_SHORT || tipo == SQL_LONG || tipo == SQL_INT64);
    }
};

}  // namespace tceto
