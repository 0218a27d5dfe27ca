#include "generator/AcertosBanco.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTime>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "core/Caminhos.h"
#include "core/ParametrosGerador.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "generator/VisaoGeracao.h"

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

// The lock as the database holds it (instanteExato): a Value keeps milliseconds, the database
// ten-thousandths of a second, and a lock put back must be the very one lifted.
std::optional<QString> travaExata(TDM& dm) {
    Comando comando(dm.conexaoAberta(),
                    QStringLiteral("SELECT CAST(TRAVADIARIO AS VARCHAR(24)) FROM CADCLI"));
    Cursor cursor = comando.abre();
    if (!cursor.proximo() || cursor.nulo(0)) {
        return std::nullopt;
    }
    return instanteExato(cursor.texto(0));
}

// An exact lock to the millisecond, as the parameter row's dataset holds it.
Value valorDaTrava(const QString& exata) {
    return Value(QDate::fromString(exata.left(10), QStringLiteral("yyyy-MM-dd")),
                 QTime::fromString(exata.mid(11, 12), QStringLiteral("HH:mm:ss.zzz")));
}

// Writes an exact lock back: the dataset writes it to the millisecond (and tells the user of a
// refusal), then the database takes the ten-thousandths from its own text. The number of changes
// refused; a lock left at the millisecond counts as refused, its note stays for the next start.
int gravaTravaExata(TDM& dm, const QString& exata) {
    const Value valor = valorDaTrava(exata);
    const int recusadas = gravaTrava(dm, valor);
    if (recusadas > 0 || exata.endsWith(QLatin1Char('0'))) {
        return recusadas;
    }
    try {
        Comando comando(dm.conexaoAberta(),
                        QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = CAST(? AS TIMESTAMP) "
                                       "WHERE TRAVADIARIO = ?"));
        comando.defineTodos({Value(exata), valor});
        comando.executa();
    } catch (const ErroBanco&) {
        return 1;
    }
    return 0;
}

ParametrosGerador parametros() {
    return ParametrosGerador(PegaCaminho(QStringLiteral("D")));
}

// The mark of a connection that runs a generation, and its two values.
const QString kMarcaGeracao = QStringLiteral("TCETO_GERACAO");
const QString kPedindo = QStringLiteral("P");
const QString kGerando = QStringLiteral("G");
// How long a run waits for a younger connection that asks at the same time to give up: it only
// has to read the monitoring tables once more.
constexpr qint64 kEsperaMaximaMs = 1500;

// Sets this connection's mark (nothing drops it); returns the connection's id.
qint64 marca(Conexao& conexao, const Value& valor) {
    Comando comando(conexao,
                    QStringLiteral("SELECT CURRENT_CONNECTION, RDB$SET_CONTEXT(?, ?, ?) FROM "
                                   "RDB$DATABASE"));
    comando.defineTodos({Value(QStringLiteral("USER_SESSION")), Value(kMarcaGeracao), valor});
    Transacao transacao = conexao.iniciaTransacaoInterna();
    qint64 id = 0;
    {
        Cursor cursor = comando.abre(&transacao);
        if (cursor.proximo()) {
            id = cursor.inteiro(0).value_or(0);
        }
    }
    transacao.commit();
    return id;
}

struct Marca {
    qint64 conexao;
    QString valor;
};

// The other connections' marks as the engine sees them now: the monitoring tables are read once
// per transaction, so each look is a transaction of its own.
std::vector<Marca> marcasDeOutras(Conexao& conexao) {
    Comando comando(
        conexao,
        QStringLiteral("SELECT MON$ATTACHMENT_ID, MON$VARIABLE_VALUE FROM MON$CONTEXT_VARIABLES "
                       "WHERE MON$VARIABLE_NAME = ? AND MON$TRANSACTION_ID IS NULL AND "
                       "MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
    comando.defineTodos({Value(kMarcaGeracao)});
    Transacao transacao = conexao.iniciaTransacaoInterna();
    std::vector<Marca> marcas;
    {
        Cursor cursor = comando.abre(&transacao);
        while (cursor.proximo()) {
            marcas.push_back({cursor.inteiro(0).value_or(0), cursor.texto(1).trimmed()});
        }
    }
    transacao.rollback();
    return marcas;
}

struct Sessao {
    qint64 conexao = 0;
    QString usuario;
    // Whether the monitoring tables show this user every connection: the database's owner and
    // an administrator see them all, any other user only its own.
    bool veTodas = false;
};

Sessao sessaoAtual(Conexao& conexao) {
    Comando comando(conexao, QStringLiteral("SELECT CURRENT_CONNECTION, CURRENT_USER, "
                                            "CURRENT_ROLE, (SELECT RDB$OWNER_NAME FROM "
                                            "RDB$RELATIONS WHERE RDB$RELATION_NAME = ?) "
                                            "FROM RDB$DATABASE"));
    comando.defineTodos({Value(QStringLiteral("RDB$DATABASE"))});
    Cursor cursor = comando.abre();
    Sessao sessao;
    if (cursor.proximo()) {
        sessao.conexao = cursor.inteiro(0).value_or(0);
        sessao.usuario = cursor.texto(1).trimmed();
        sessao.veTodas = sessao.usuario == QLatin1String("SYSDBA") ||
                         cursor.texto(2).trimmed() == QLatin1String("RDB$ADMIN") ||
                         sessao.usuario == cursor.texto(3).trimmed();
    }
    return sessao;
}

// Whether a run (of this computer or of one that shares the folder's locks) holds the lock file;
// a file that cannot be opened tells nothing.
bool travaDeGeracaoOcupada(const ReservaGeracao* reserva) {
    if (reserva && reserva->obtida()) {
        return false;
    }
    return TravaArquivo(arquivoTravaGeracao()).estado() == TravaArquivo::Estado::Ocupada;
}

std::chrono::milliseconds esperaRestauroTrava = kEsperaRestauroTrava;

const QString kAguardeRestauro = QStringLiteral(
    "Aguarde\rParâmetros em uso por outro usuário:\rrestaurando a trava do diário...");

// Whether no other user is changing the parameter row: a hold taken without waiting and given
// back at once. Any other failure says nothing: the write that follows meets it.
bool parametrosLivres(Conexao& conexao) {
    try {
        Comando trava(conexao, QStringLiteral("SELECT EMPRESA FROM CADCLI WITH LOCK"));
        Transacao transacao = conexao.iniciaTransacaoSemEspera();
        {
            Cursor cursor = trava.abre(&transacao);
            while (cursor.proximo()) {
            }
        }
        transacao.rollback();
        return true;
    } catch (const ErroBanco& erro) {
        return !erro.conflitoDeTrava();
    }
}

// Waits until no other user is changing the parameter row, at most esperaRestauroTrava, the
// window handling its events meanwhile; whether it is free.
bool aguardaParametrosLivres(TDM& dm, VisaoGeracao* visao) {
    QElapsedTimer relogio;
    relogio.start();
    std::optional<AguardeGeracao> aguarde;
    while (!parametrosLivres(dm.conexaoAberta())) {
        if (relogio.hasExpired(esperaRestauroTrava.count())) {
            return false;
        }
        if (visao) {
            if (!aguarde) {
                aguarde.emplace(*visao, kAguardeRestauro);
            }
            visao->processaEventos();
        }
        QThread::msleep(50);
    }
    return true;
}

const QString kAindaEmUso = QStringLiteral(
    ": o registro de parâmetros da base de dados (CADCLI) continua sendo alterado por outro "
    "usuário. O diário fica destravado até o próximo início do programa, que restaura a data.");
const QString kInformeNovamente =
    QStringLiteral(". Informe-a novamente no módulo contas antes de continuar.");

QString textoNaoRestaurada(const Value& trava) {
    return QStringLiteral("A data de travamento do diário (%1) não pôde ser restaurada")
        .arg(trava.toText());
}

// Whether the connection that wrote a note of the lock is another run still in progress.
bool geracaoEmAndamento(TDM& dm, qint64 conexao) {
    for (const Marca& marca : marcasDeOutras(dm.conexaoAberta())) {
        if (marca.conexao == conexao) {
            return true;
        }
    }
    return false;
}

}  // namespace

QString arquivoTravaGeracao() {
    return caminhoNativo(PegaCaminho(QStringLiteral("D")) + QStringLiteral("TCETOGERACAO.LCK"));
}

QString textoOutraGeracao() {
    return QStringLiteral("Outra geração está em andamento nesta base de dados.");
}

QString textoParametrosPresos(Conexao& conexao, const ErroBanco& erro) {
    if (!marcasDeOutras(conexao).empty()) {
        return textoOutraGeracao();
    }
    return erro.textoPara(QStringLiteral("A numeração do diário foi interrompida"),
                          QStringLiteral("o registro de parâmetros da base de dados (CADCLI)"));
}

void defineEsperaRestauroTrava(std::chrono::milliseconds espera) {
    esperaRestauroTrava = espera;
}

ReservaGeracao::ReservaGeracao(TDM& dm) : dm_(dm) {
    trava_ = std::make_unique<TravaArquivo>(arquivoTravaGeracao());
    if (trava_->estado() == TravaArquivo::Estado::Falha) {
        const QString erro = trava_->erro();
        trava_.reset();
        throw std::runtime_error(
            QStringLiteral("O arquivo de controle das gerações (%1) não pôde ser aberto: %2. "
                           "Verifique se a pasta de dados permite gravação.")
                .arg(arquivoTravaGeracao(), erro)
                .toStdString());
    }
    if (!trava_->obtida()) {
        trava_.reset();
        return;
    }
    try {
        Conexao& conexao = dm_.conexaoAberta();
        marcada_ = true;
        const qint64 propria = marca(conexao, Value(kPedindo));
        QElapsedTimer espera;
        espera.start();
        for (;;) {
            bool cede = false;
            bool aguarda = false;
            for (const Marca& outra : marcasDeOutras(conexao)) {
                if (outra.valor == kPedindo && outra.conexao > propria) {
                    aguarda = true;
                } else {
                    cede = true;
                }
            }
            if (cede || (aguarda && espera.hasExpired(kEsperaMaximaMs))) {
                libera();
                return;
            }
            if (!aguarda) {
                break;
            }
            QThread::msleep(20);
        }
        marca(conexao, Value(kGerando));
        obtida_ = true;
    } catch (...) {
        libera();
        throw;
    }
}

ReservaGeracao::~ReservaGeracao() {
    libera();
}

void ReservaGeracao::libera() noexcept {
    obtida_ = false;
    // The mark goes first: a run that finds the file free must not find the mark still there.
    const std::unique_ptr<TravaArquivo> trava = std::move(trava_);
    if (!marcada_) {
        return;
    }
    marcada_ = false;
    try {
        if (dm_.Conexao.conectada()) {
            marca(dm_.Conexao, Value());
        }
    } catch (...) {
        // A connection that cannot be reached any more has taken its mark with it.
    }
}

void comDiarioDestravado(TDM& dm, const std::function<void()>& escrita, VisaoGeracao* visao) {
    std::optional<QString> salva;
    std::exception_ptr falha;
    // A Cancel interrupts none of the reads that lift the lock or put it back: a lock lifted must
    // come back. What `escrita` reads is its own to guard: a read before its first write may stop.
    std::optional<SemInterrupcao> ateOFim(std::in_place);
    try {
        releCliente(dm);
        if (const std::optional<Value> trava = travaAtual(dm)) {
            const std::optional<QString> exata = travaExata(dm);
            const Sessao sessao = sessaoAtual(dm.conexaoAberta());
            if (!exata ||
                !parametros().anotaTravaSuspensa(*exata, sessao.conexao, sessao.usuario)) {
                throw ErroTravaDiario(
                    QStringLiteral("A data de travamento do diário (%1) não pôde ser anotada em "
                                   "TCETOPARAM.INI. Verifique se a pasta de dados permite "
                                   "gravação.")
                        .arg(trava->toText()));
            }
            if (gravaTrava(dm, Value()) == 0) {
                salva = exata;
            } else {
                // Refused (the data module told the user): the lock stays, nothing to put back.
                (void)parametros().removeTravaSuspensa();
            }
        }
        ateOFim.reset();
        escrita();
    } catch (...) {
        falha = std::current_exception();
    }
    ateOFim.emplace();
    releCliente(dm);
    QString naoRestaurada;
    if (salva) {
        // A save waits a few seconds for a row another user holds; the journal would stay open to
        // changes, so the restore waits for that user far longer.
        const bool livres = aguardaParametrosLivres(dm, visao);
        if (livres && gravaTravaExata(dm, *salva) == 0) {
            // The date is back in the database; a note left behind would only be restored again.
            (void)parametros().removeTravaSuspensa();
        } else if (!livres || dm.CdsCliente.recusouRegistroEmUso()) {
            naoRestaurada = textoNaoRestaurada(valorDaTrava(*salva)) + kAindaEmUso;
        } else {
            naoRestaurada = textoNaoRestaurada(valorDaTrava(*salva)) + kInformeNovamente;
        }
    }
    if (naoRestaurada.isEmpty()) {
        if (falha) {
            std::rethrow_exception(falha);
        }
        return;
    }
    // The user must learn both why the work stopped and that the journal is open.
    if (falha) {
        try {
            std::rethrow_exception(falha);
        } catch (const std::exception& erro) {
            naoRestaurada = QString::fromUtf8(erro.what()) + QStringLiteral("\r\r") + naoRestaurada;
        } catch (...) {
        }
    }
    throw ErroTravaDiario(naoRestaurada);
}

std::optional<Mensagem> geracaoIncertaDeOutroUsuario(TDM& dm, const ReservaGeracao* reserva) {
    const ParametrosGerador nota = parametros();
    const std::optional<QString> suspensa = nota.travaSuspensa();
    const QString usuario = nota.usuarioTravaSuspensa();
    if (!suspensa || usuario.isEmpty()) {
        return std::nullopt;
    }
    const Sessao sessao = sessaoAtual(dm.conexaoAberta());
    if (sessao.veTodas || usuario == sessao.usuario || travaDeGeracaoOcupada(reserva)) {
        return std::nullopt;
    }
    return mensagemAtencao(
        QStringLiteral("Uma geração do usuário %1 da base de dados pode estar em andamento em "
                       "outro computador: ela retirou a data de travamento do diário (%2) e "
                       "ainda não a restaurou. Aguarde o fim dessa geração antes de gerar. Se "
                       "nenhuma geração estiver em andamento, abra o programa com o usuário %1 "
                       "(ou com o dono da base de dados), que restaura a data.")
            .arg(usuario, valorDaTrava(*suspensa).toText()));
}

std::optional<Mensagem> restauraTravaInterrompida(TDM& dm, const ReservaGeracao* reserva) {
    ParametrosGerador nota = parametros();
    const std::optional<QString> suspensa = nota.travaSuspensa();
    if (!suspensa) {
        return std::nullopt;
    }
    if (travaDeGeracaoOcupada(reserva)) {
        return std::nullopt;
    }
    if (const std::optional<qint64> dono = nota.conexaoTravaSuspensa();
        dono && geracaoEmAndamento(dm, *dono)) {
        return std::nullopt;
    }
    if (std::optional<Mensagem> incerta = geracaoIncertaDeOutroUsuario(dm, reserva)) {
        return incerta;
    }
    releCliente(dm);
    if (dm.CdsCliente.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QString> atual = travaExata(dm);
    const Value anotada = valorDaTrava(*suspensa);
    bool restaurada = false;
    if (!atual || *atual < *suspensa) {
        if (gravaTravaExata(dm, *suspensa) > 0) {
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

void ACERTA_ERRO(TDM& dm, VisaoGeracao* visao) {
    static const char* const kTabelas[] = {
        "UPDATE CONPLA_TCE SET BALCO = ? where BALCO = ?",
        "UPDATE DESCON SET BALCO_TCE = ? where BALCO = ?",
        "UPDATE CONDIA_TCE SET BALCO = ? where BALCO = ?",
    };
    const auto corrige = [&dm]() {
        for (const char* sql : kTabelas) {
            dm.QrAtualiza.defineSql(QString::fromLatin1(sql));
            dm.QrAtualiza.defineParametros(
                {Value("11111021000000000"), Value("111110210000000000")});
            try {
                dm.QrAtualiza.executa();
            } catch (const ErroBanco& erro) {
                if (!erro.conflitoDeTrava()) {
                    throw;
                }
                throw ErroBanco(erro.textoPara(QStringLiteral(
                                    "O código da conta bancária 111110210000000000 não pôde ser "
                                    "corrigido para 11111021000000000")),
                                erro.codigos());
            }
        }
    };
    comDiarioDestravado(dm, corrige, visao);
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
