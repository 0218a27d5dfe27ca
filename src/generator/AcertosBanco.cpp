#include "generator/AcertosBanco.h"

#include <QTime>
#include <exception>
#include <optional>

#include "core/Caminhos.h"
#include "core/ParametrosGerador.h"
#include "db/TDM.h"

namespace tceto {

namespace {

const QString kTrava = QStringLiteral("TRAVADIARIO");

void releCliente(TDM& dm) {
    dm.CdsCliente.fecha();
    dm.CdsCliente.abre();
}

// The lock as read, nothing when it is null (or when the parameter row is missing).
std::optional<Value> travaAtual(TDM& dm) {
    if (dm.CdsCliente.isEmpty() || dm.CdsCliente.isNull(kTrava)) {
        return std::nullopt;
    }
    return dm.CdsCliente.value(kTrava);
}

// Writes the lock and applies it at once; the number of changes the database refused.
int gravaTrava(TDM& dm, const Value& valor) {
    ConsultaTabela& cliente = dm.CdsCliente;
    if (cliente.isEmpty()) {
        return 0;
    }
    if (cliente.state() == MemTable::State::Browse) {
        cliente.edit();
    }
    cliente.setValue(kTrava, valor);
    cliente.post();
    return cliente.aplicaAlteracoes();
}

ParametrosGerador parametros() {
    return ParametrosGerador(PegaCaminho(QStringLiteral("D")));
}

}  // namespace

void comDiarioDestravado(TDM& dm, const std::function<void()>& escrita) {
    std::optional<Value> salva;
    std::exception_ptr falha;
    try {
        releCliente(dm);
        if (const std::optional<Value> trava = travaAtual(dm)) {
            const std::optional<QDateTime> data = trava->toDateTime();
            if (!data || !parametros().anotaTravaSuspensa(*data)) {
                throw ErroTravaDiario(
                    QStringLiteral("A data de travamento do diário (%1) não pôde ser anotada em "
                                   "TCETOPARAM.INI. Verifique se a pasta de dados permite "
                                   "gravação.")
                        .arg(trava->toText()));
            }
            salva = trava;
            gravaTrava(dm, Value());
        }
        escrita();
    } catch (...) {
        falha = std::current_exception();
    }
    releCliente(dm);
    int recusadas = 0;
    if (salva) {
        recusadas = gravaTrava(dm, *salva);
        if (recusadas == 0) {
            // The date is back in the database; a note left behind would only be restored again.
            (void)parametros().removeTravaSuspensa();
        }
    }
    if (falha) {
        std::rethrow_exception(falha);
    }
    if (recusadas > 0) {
        throw ErroTravaDiario(
            QStringLiteral("A data de travamento do diário (%1) não pôde ser restaurada. "
                           "Informe-a novamente no módulo contas antes de continuar.")
                .arg(salva->toText()));
    }
}

std::optional<Mensagem> restauraTravaInterrompida(TDM& dm) {
    ParametrosGerador nota = parametros();
    const std::optional<QDateTime> suspensa = nota.travaSuspensa();
    if (!suspensa) {
        return std::nullopt;
    }
    releCliente(dm);
    if (dm.CdsCliente.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<Value> atual = travaAtual(dm);
    const Value anotada(suspensa->date(), suspensa->time());
    bool restaurada = false;
    if (!atual || !atual->toDateTime() || *atual->toDateTime() < *anotada.toDateTime()) {
        if (gravaTrava(dm, anotada) > 0) {
            // Refused (the data module told the user): the note stays for the next attempt.
            return std::nullopt;
        }
        restaurada = true;
    }
    (void)nota.removeTravaSuspensa();
    if (!restaurada) {
        return std::nullopt;
    }
    return mensagemAtencao(QStringLiteral("A data de travamento do diário foi restaurada para %1 "
                                          "após uma geração interrompida.")
                               .arg(anotada.toText()));
}

void ACERTA_ERRO(TDM& dm) {
    static const char* const kTabelas[] = {
        "UPDATE CONPLA_TCE SET BALCO = ? where BALCO = ?",
        "UPDATE DESCON SET BALCO_TCE = ? where BALCO = ?",
        "UPDATE CONDIA_TCE SET BALCO = ? where BALCO = ?",
    };
    comDiarioDestravado(dm, [&dm]() {
        for (const char* sql : kTabelas) {
            dm.QrAtualiza.defineSql(QString::fromLatin1(sql));
            dm.QrAtualiza.defineParametros(
                {Value("11111021000000000"), Value("111110210000000000")});
            dm.QrAtualiza.executa();
        }
    });
}

bool TRAVA_DIARIO(TDM& dm, QDate data) {
    releCliente(dm);
    const std::optional<Value> atual = travaAtual(dm);
    // A lock later the same day covers the period's last day already; rewriting it with the
    // day's start would move it back.
    if (atual && atual->toDate() && *atual->toDate() >= data) {
        return true;
    }
    return gravaTrava(dm, Value(data, QTime(0, 0))) == 0;
}

}  // namespace tceto
