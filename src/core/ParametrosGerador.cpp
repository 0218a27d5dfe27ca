#include "core/ParametrosGerador.h"

#include "core/Caminhos.h"
#include "core/Funcoes.h"

namespace tceto {

namespace {
const QString kSecao = QStringLiteral("PCETO");
const QString kCaminho = QStringLiteral("CAMINHO");
const QString kUnidade = QStringLiteral("UNIDADE");
const QString kTravaSuspensa = QStringLiteral("TRAVADIARIOSUSPENSA");
// Written by the program only, so one fixed form that no locale changes.
const QString kFormatoTrava = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}  // namespace

ParametrosGerador::ParametrosGerador(const QString& pastaDados)
    : ini_(caminhoNativo(pastaDados + QStringLiteral("TCETOPARAM.INI"))) {}

QString ParametrosGerador::caminho() const {
    return ini_.readString(kSecao, kCaminho);
}

QString ParametrosGerador::unidadeTexto() const {
    return ini_.readString(kSecao, kUnidade);
}

std::optional<int> ParametrosGerador::unidade() const {
    const QString texto = unidadeTexto();
    if (SoNumeros(texto).trimmed().isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

bool ParametrosGerador::grava(const QString& caminho, int unidade) {
    ini_.setString(kSecao, kCaminho, caminho);
    ini_.setString(kSecao, kUnidade, QString::number(unidade));
    return ini_.save();
}

std::optional<QDateTime> ParametrosGerador::travaSuspensa() const {
    const QDateTime trava =
        QDateTime::fromString(ini_.readString(kSecao, kTravaSuspensa), kFormatoTrava);
    return trava.isValid() ? std::optional<QDateTime>(trava) : std::nullopt;
}

bool ParametrosGerador::anotaTravaSuspensa(const QDateTime& trava) {
    ini_.setString(kSecao, kTravaSuspensa, trava.toString(kFormatoTrava));
    return ini_.save();
}

bool ParametrosGerador::removeTravaSuspensa() {
    return !ini_.removeKey(kSecao, kTravaSuspensa) || ini_.save();
}

}  // namespace tceto
