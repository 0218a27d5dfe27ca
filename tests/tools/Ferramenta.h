#pragma once

#include <QString>
#include <QTextStream>
#include <optional>

#include "db/TDM.h"
#include "generator/ContextoGeracao.h"
#include "generator/Periodos.h"

// What the developer tools that run generators outside the window share.
namespace tceto::bench {

// Wrong arguments: the reason and the usage line on standard error; the exit status to return.
inline int uso(const QString& motivo, const char* sintaxe) {
    QTextStream(stderr) << motivo << Qt::endl << "uso: " << sintaxe << Qt::endl;
    return 2;
}

// A period of the database's exercise (the year its parameter row names); nullopt when there is
// no such period.
inline std::optional<Periodo> periodoDoExercicio(TDM& dm, const QString& bim) {
    dm.CdsAux.defineSql(QStringLiteral("SELECT MEXER FROM CADCLI"));
    dm.CdsAux.abre();
    const int ano = static_cast<int>(dm.CdsAux.asInt(QStringLiteral("MEXER")).value_or(0));
    return periodo(bim, ano);
}

// What a run of the period gives its generators for one entity, the files going to `caminho`.
inline ContextoGeracao contextoDaRodada(const Periodo& periodo, qint64 entidade,
                                        const QString& caminho) {
    ContextoGeracao contexto;
    contexto.periodo = periodo;
    contexto.entidade = QString::number(entidade);
    contexto.caminho = caminho;
    contexto.filtraEntidade = !periodo.consolidado();
    return contexto;
}

}  // namespace tceto::bench
