#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "generator/GerTeste.h"
#include "generator/Golden.h"
#include "generator/Registro.h"

namespace tceto::teste {

// Runs one generator of the run's registry for a period and entity of the seed database and
// compares the file it writes, byte for byte, with tests/generator/data/golden/<period>/<file>.
inline void confereGolden(const char* gerador, const char* arquivo, const char* periodo,
                          const char* entidade) {
    SCOPED_TRACE(std::string(gerador) + " " + periodo + " " + entidade);
    AmbienteGerador a(true);
    a.periodo(periodo, entidade);
    a.contexto.tipoArq = rotuloTipoArquivo(QString::fromLatin1(periodo), true);
    const FuncaoGerador* g = registroPadrao().procura(QString::fromLatin1(gerador));
    ASSERT_NE(g, nullptr);
    RecursosGerador recursos;
    (*g)(a.fw, recursos);
    const QByteArray obtido = a.arquivo(QString::fromLatin1(arquivo));
    ASSERT_FALSE(obtido.isEmpty());

    confereArquivoGolden(QString::fromLatin1(periodo) + u'/' + QString::fromLatin1(arquivo),
                         obtido);
}

}  // namespace tceto::teste
