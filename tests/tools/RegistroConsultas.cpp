/*
 * Turns a recorded statement into one compact JSON line and back, each bound value stored as a
 * two-element array of a one-letter kind and its text so the replay rebuilds the same Value kind.
 * gravaConsulta writes the object and a newline; leConsulta parses one such line and rejects the
 * whole record if any parameter pair is not one valorJson writes.
 */
#include "RegistroConsultas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tceto::bench {

namespace {

QJsonArray valorJson(const Value& v) {
    const auto par = [](const char* tipo, const QString& texto) {
        return QJsonArray{QString::fromLatin1(tipo), texto};
    };
    switch (v.kind()) {
        case Value::Kind::Null:
            return par("0", {});
        case Value::Kind::Text:
            return par("T", *v.text());
        case Value::Kind::Int32:
            // Read through toInt64 but tagged "I", so valorDeJson rebuilds a qint32 rather than a
            // 64-bit value.
            return par("I", QString::number(*v.toInt64()));
        case Value::Kind::Int64:
            return par("L", QString::number(*v.toInt64()));
        case Value::Kind::Date:
            return par("D", v.toDate()->toString(Qt::ISODate));
        case Value::Kind::Timestamp:
            return par("H", v.toDateTime()->toString(Qt::ISODateWithMs));
        case Value::Kind::Decimal: {
            const Decimal d = *v.toDecimal();
            // Units and scale are kept as integers, not a decimal text: units 12345 with scale 2
            // is written as ["N","12345/2"].
            return par("N", QStringLiteral("%1/%2").arg(d.units()).arg(d.scale()));
        }
    }
    // A kind the switch does not name is written as null.
    return par("0", {});
}

// An unknown kind letter, or an "N" text without exactly one "/", gives nullopt; other texts are
// not checked, so an unparsable number reads as 0.
std::optional<Value> valorDeJson(const QJsonArray& par) {
    const QString tipo = par.at(0).toString();
    const QString texto = par.at(1).toString();
    if (tipo == QLatin1String("0")) {
        return Value();
    }
    if (tipo == QLatin1String("T")) {
        return Value(texto);
    }
    if (tipo == QLatin1String("I")) {
        return Value(static_cast<qint32>(texto.toInt()));
    }
    if (tipo == QLatin1String("L")) {
        return Value(texto.toLongLong());
    }
    if (tipo == QLatin1String("D")) {
        return Value(QDate::fromString(texto, Qt::ISODate));
    }
    if (tipo == QLatin1String("H")) {
        const QDateTime instante = QDateTime::fromString(texto, Qt::ISODateWithMs);
        // The instant is split because Value takes a timestamp as a date and a time.
        return Value(instante.date(), instante.time());
    }
    if (tipo == QLatin1String("N")) {
        const QStringList partes = texto.split(QLatin1Char('/'));
        if (partes.size() == 2) {
            return Value(Decimal::fromScaled(partes[0].toLongLong(), partes[1].toInt()));
        }
    }
    return std::nullopt;
}

}  // namespace

void gravaConsulta(QIODevice& saida, const ConsultaRegistrada& consulta) {
    QJsonArray parametros;
    for (const Value& v : consulta.parametros) {
        parametros.append(valorJson(v));
    }
    const QJsonObject objeto{{QStringLiteral("trecho"), consulta.trecho},
                             {QStringLiteral("ms"), consulta.ms},
                             {QStringLiteral("renumeracao"), consulta.renumeracao},
                             {QStringLiteral("leitura"), consulta.leitura},
                             {QStringLiteral("sql"), consulta.sql},
                             {QStringLiteral("parametros"), parametros}};
    // Compact output keeps each object on one line, so the newline that follows separates records.
    saida.write(QJsonDocument(objeto).toJson(QJsonDocument::Compact));
    saida.write("\n");
}

std::optional<ConsultaRegistrada> leConsulta(const QByteArray& linha) {
    const QJsonDocument documento = QJsonDocument::fromJson(linha);
    if (!documento.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = documento.object();
    ConsultaRegistrada c;
    c.trecho = o.value(QStringLiteral("trecho")).toString();
    // A missing key reads as 0, false or empty; only the parameters can make the line fail.
    c.ms = o.value(QStringLiteral("ms")).toDouble();
    c.renumeracao = o.value(QStringLiteral("renumeracao")).toBool();
    c.leitura = o.value(QStringLiteral("leitura")).toBool();
    c.sql = o.value(QStringLiteral("sql")).toString();
    for (const QJsonValue& p : o.value(QStringLiteral("parametros")).toArray()) {
        std::optional<Value> v = valorDeJson(p.toArray());
        if (!v) {
            // One unreadable parameter drops the whole record, so a replay never binds fewer
            // values than the statement was given.
            return std::nullopt;
        }
        c.parametros.push_back(std::move(*v));
    }
    return c;
}

}  // namespace tceto::bench
