/*
 * Reads and writes the generator's settings through one IniFile loaded when the object is built.
 * Each getter reads a key of the PCETO section from that loaded copy. Each writer changes keys in
 * memory and then saves the whole file. instanteExato brings a database timestamp text to four
 * decimals, so that the lifted lock date kept in the note can be compared as text.
 */
#include "core/ParametrosGerador.h"

#include "core/Caminhos.h"
#include "core/Funcoes.h"

#include <QRegularExpression>

namespace tceto {

namespace {
const QString kSecao = QStringLiteral("PCETO");
const QString kCaminho = QStringLiteral("CAMINHO");
const QString kUnidade = QStringLiteral("UNIDADE");
const QString kTravaSuspensa = QStringLiteral("TRAVADIARIOSUSPENSA");
const QString kConexaoTrava = QStringLiteral("TRAVADIARIOCONEXAO");
const QString kUsuarioTrava = QStringLiteral("TRAVADIARIOUSUARIO");
}  // namespace

std::optional<QString> instanteExato(const QString& texto) {
    static const QRegularExpression forma(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2})(?:\\.(\\d{1,4}))?$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    // The pattern only checks how many digits there are; the QDateTime parse then rejects
    // impossible values such as month 13.
    if (!m.hasMatch() ||
        !QDateTime::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) {
        return std::nullopt;
    }
    // The fraction is padded on the right, so a fraction "5" becomes "5000" and a missing one
    // becomes "0000"; texts of equal length then sort in time order.
    return m.captured(1) + QLatin1Char('.') + m.captured(2).leftJustified(4, QLatin1Char('0'));
}

ParametrosGerador::ParametrosGerador(const QString& pastaDados)
    : ini_(caminhoNativo(pastaDados + QStringLiteral("TCETOPARAM.INI"))) {}

QString ParametrosGerador::caminho() const {
    return ini_.readString(kSecao, kCaminho);
}

QString ParametrosGerador::unidadeTexto() const {
    return ini_.readString(kSecao, kUnidade);
}

// A text that SoNumeros reduces to blanks gives nothing at once; otherwise the whole trimmed text
// must read as an int, so any stray character makes toInt fail.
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

std::optional<QString> ParametrosGerador::travaSuspensa() const {
    return instanteExato(ini_.readString(kSecao, kTravaSuspensa));
}

std::optional<qint64> ParametrosGerador::conexaoTravaSuspensa() const {
    bool ok = false;
    const qint64 conexao = ini_.readString(kSecao, kConexaoTrava).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(conexao) : std::nullopt;
}

QString ParametrosGerador::usuarioTravaSuspensa() const {
    return ini_.readString(kSecao, kUsuarioTrava).trimmed();
}

// An absent connection or an empty user removes its key instead of writing a blank, so the note
// never keeps the connection or user of an earlier run.
bool ParametrosGerador::anotaTravaSuspensa(const QString& trava, std::optional<qint64> conexao,
                                           const QString& usuario) {
    ini_.setString(kSecao, kTravaSuspensa, trava);
    if (conexao) {
        ini_.setString(kSecao, kConexaoTrava, QString::number(*conexao));
    } else {
        ini_.removeKey(kSecao, kConexaoTrava);
    }
    if (!usuario.isEmpty()) {
        ini_.setString(kSecao, kUsuarioTrava, usuario);
    } else {
        ini_.removeKey(kSecao, kUsuarioTrava);
    }
    return ini_.save();
}

bool ParametrosGerador::removeTravaSuspensa() {
    // All three removals run, since none of them is short-circuited, and the file is saved only
    // when one of them removed something; with no note at all this succeeds without writing.
    const bool havia = ini_.removeKey(kSecao, kTravaSuspensa);
    const bool haviaConexao = ini_.removeKey(kSecao, kConexaoTrava);
    const bool haviaUsuario = ini_.removeKey(kSecao, kUsuarioTrava);
    return !(havia || haviaConexao || haviaUsuario) || ini_.save();
}

}  // namespace tceto
