#include "core/ParametrosGerador.h"

#include "core/Caminhos.h"
#include "core/Funcoes.h"

namespace tceto {

namespace {
const QString kSecao = QStringLiteral("PCETO");
const QString kCaminho = QStringLiteral("CAMINHO");
const QString kUnidade = QStringLiteral("UNIDADE");
const QString kTravaSuspensa = QStringLiteral("TRAVADIARIOSUSPENSA");
const QString kConexaoTrava = QStringLiteral("TRAVADIARIOCONEXAO");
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

std::optional<qint64> ParametrosGerador::conexaoTravaSuspensa() const {
    bool ok = false;
    const qint64 conexao = ini_.readString(kSecao, kConexaoTrava).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(conexao) : std::nullopt;
}

bool ParametrosGerador::anotaTravaSuspensa(const QDateTime& trava, std::optional<qint64> conexao) {
    ini_.setString(kSecao, kTravaSuspensa, trava.toString(kFormatoTrava));
    if (conexao) {
        ini_.setString(kSecao, kConexaoTrava, QString::number(*conexao));
    } else {
        ini_.removeKey(kSecao, kConexaoTrava);
    }
    return ini_.save();
}

bool ParametrosGerador::removeTravaSuspensa() {
    const bool havia = ini_.removeKey(kSecao, kTravaSuspensa);
    const bool haviaConexao = ini_.removeKey(kSecao, kConexaoTrava);
    return !(havia || haviaConexao) || ini_.save();
}

}  // namespace tceto
