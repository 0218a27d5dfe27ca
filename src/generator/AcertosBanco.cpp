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
#include "db/Conexao.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "generator/VisaoGeracao.h"

namespace tceto {

namespace {

void releCliente(TDM& dm) {
    dm.CdsCliente.fecha();
    dm.CdsCliente.abre();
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

// An exact lock as the user reads it.
QString textoDaTrava(const QString& exata) {
    return Value(QDate::fromString(exata.left(10), QStringLiteral("yyyy-MM-dd")),
                 QTime::fromString(exata.mid(11, 12), QStringLiteral("HH:mm:ss.zzz")))
        .toText();
}

// The lock's writes touch TRAVADIARIO alone, and only where it holds what the write expects
// there: another user who saves the rest of the parameter row meanwhile is no obstacle, and a
// lock that user moved forward is never moved back.
const QString kRetiraTrava =
    QStringLiteral("UPDATE CADCLI SET TRAVADIARIO = NULL WHERE TRAVADIARIO = CAST(? AS TIMESTAMP)");
const QString kAvancaTrava = QStringLiteral(
    "UPDATE CADCLI SET TRAVADIARIO = CAST(? AS TIMESTAMP) WHERE TRAVADIARIO IS NULL "
    "OR TRAVADIARIO < CAST(? AS TIMESTAMP)");

// How a write of the lock ended: the rows it changed, or why the database refused it.
struct EscritaTrava {
    std::uint64_t linhas = 0;
    std::optional<ErroBanco> erro;
};

// Runs a write of the lock, committed on its own, in a transaction that does not wait on locks,
// tried again while another user holds the parameter row (see aguardaParametros).
EscritaTrava escreveTrava(TDM& dm, VisaoGeracao* visao, const QString& legenda,
                          std::chrono::milliseconds espera, const QString& sql,
                          const std::vector<Value>& valores) {
    EscritaTrava escrita;
    escrita.erro = aguardaParametros(visao, legenda, espera, [&] {
        Conexao& conexao = dm.conexaoAberta();
        Comando comando(conexao, sql);
        comando.defineTodos(valores);
        Transacao transacao = conexao.iniciaTransacaoSemEspera();
        const std::uint64_t linhas = comando.executa(&transacao);
        transacao.commit();
        escrita.linhas = linhas;
    });
    return escrita;
}

// Moves the lock forward to an exact instant (a later one stays).
EscritaTrava avancaTrava(TDM& dm, VisaoGeracao* visao, const QString& legenda,
                         std::chrono::milliseconds espera, const QString& exata) {
    return escreveTrava(dm, visao, legenda, espera, kAvancaTrava, {Value(exata), Value(exata)});
}

const QString kRegistroParametros =
    QStringLiteral("o registro de parâmetros da base de dados (CADCLI)");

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

const QString kAguardeRetirada =
    QStringLiteral("Aguarde\rParâmetros em uso por outro usuário:\rretirando a trava do diário...");
const QString kAguardeRestauro = QStringLiteral(
    "Aguarde\rParâmetros em uso por outro usuário:\rrestaurando a trava do diário...");
const QString kAguardeAvanco =
    QStringLiteral("Aguarde\rParâmetros em uso por outro usuário:\rtravando o diário...");

// Why a lifted lock is not back, the journal left open until the next start restores the note.
QString textoNaoRestaurada(const QString& exata, const ErroBanco& erro) {
    const QString inicio =
        QStringLiteral("A data de travamento do diário (%1) não pôde ser restaurada: ")
            .arg(textoDaTrava(exata));
    const QString fim = QStringLiteral(
        " O diário fica destravado até o próximo início do programa, que restaura a data.");
    if (erro.conflitoDeTrava()) {
        return inicio + kRegistroParametros +
               QStringLiteral(" continua sendo alterado por outro usuário.") + fim;
    }
    return inicio + QStringLiteral("a base de dados recusou a alteração.") + fim +
           QStringLiteral("\r\rMensagem do banco de dados:\r") + erro.texto();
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

bool outraGeracaoVisivel(Conexao& conexao) {
    return !marcasDeOutras(conexao).empty();
}

QString textoParametrosPresos(Conexao& conexao, const ErroBanco& erro) {
    if (outraGeracaoVisivel(conexao)) {
        return textoOutraGeracao();
    }
    return erro.textoPara(QStringLiteral("A numeração do diário foi interrompida"),
                          QStringLiteral("o registro de parâmetros da base de dados (CADCLI)"));
}

void defineEsperaRestauroTrava(std::chrono::milliseconds espera) {
    esperaRestauroTrava = espera;
}

std::chrono::milliseconds esperaParametros(const VisaoGeracao* visao) {
    return visao ? esperaRestauroTrava : std::chrono::seconds(kEsperaTravaSegundos);
}

std::optional<ErroBanco> aguardaParametros(VisaoGeracao* visao, const QString& legenda,
                                           std::chrono::milliseconds espera,
                                           const std::function<void()>& tentativa) {
    QElapsedTimer relogio;
    relogio.start();
    std::optional<AguardeGeracao> aguarde;
    for (;;) {
        try {
            tentativa();
            return std::nullopt;
        } catch (const ErroBanco& erro) {
            if (!erro.conflitoDeTrava() || relogio.hasExpired(espera.count())) {
                return erro;
            }
        }
        if (visao) {
            if (!aguarde) {
                aguarde.emplace(*visao, legenda);
            }
            visao->processaEventos();
        }
        QThread::msleep(50);
    }
}

ReservaGeracao::ReservaGeracao(TDM& dm) : dm_(dm) {
    trava_ = std::make_unique<TravaArquivo>(arquivoTravaGeracao());
    if (trava_->estado() == TravaArquivo::Estado::Falha) {
        const QString erro = trava_->erro();
        trava_.reset();
        throw std::runtime_error(
            (QStringLiteral("O arquivo de controle das gerações (%1) não pôde ser aberto. "
                            "Verifique se a pasta de dados permite gravação.\rErro: ")
                 .arg(arquivoTravaGeracao()) +
             textoErroSistema(erro))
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
        if (const std::optional<QString> exata = travaExata(dm)) {
            const Sessao sessao = sessaoAtual(dm.conexaoAberta());
            if (!parametros().anotaTravaSuspensa(*exata, sessao.conexao, sessao.usuario)) {
                throw ErroTravaDiario(
                    QStringLiteral("A data de travamento do diário (%1) não pôde ser anotada em "
                                   "TCETOPARAM.INI. Verifique se a pasta de dados permite "
                                   "gravação.")
                        .arg(textoDaTrava(*exata)));
            }
            // Lifted as a save of the row would be: another user's change is waited for as
            // long as a save waits.
            const EscritaTrava retirada = escreveTrava(dm, visao, kAguardeRetirada,
                                                       std::chrono::seconds(kEsperaTravaSegundos),
                                                       kRetiraTrava, {Value(*exata)});
            if (retirada.linhas > 0) {
                salva = exata;
            } else {
                // Refused, or another user moved the lock meanwhile: it stays, nothing to put
                // back, and the writing meets the lock as it is.
                (void)parametros().removeTravaSuspensa();
                if (retirada.erro && visao) {
                    visao->mostraMensagem(mensagemErro(retirada.erro->textoPara(
                        QStringLiteral("A data de travamento do diário (%1) não pôde ser retirada")
                            .arg(textoDaTrava(*exata)),
                        kRegistroParametros)));
                }
            }
        }
        ateOFim.reset();
        escrita();
    } catch (...) {
        falha = std::current_exception();
    }
    ateOFim.emplace();
    QString naoRestaurada;
    if (salva) {
        // A save waits a few seconds for a row another user holds; the journal would stay open to
        // changes, so the restore waits for that user far longer.
        const EscritaTrava volta =
            avancaTrava(dm, visao, kAguardeRestauro, esperaRestauroTrava, *salva);
        if (!volta.erro) {
            // The date is back in the database; a note left behind would only be restored again.
            (void)parametros().removeTravaSuspensa();
        } else {
            naoRestaurada = textoNaoRestaurada(*salva, *volta.erro);
        }
    }
    releCliente(dm);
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
            .arg(usuario, textoDaTrava(*suspensa)));
}

std::optional<Mensagem> restauraTravaInterrompida(TDM& dm, const ReservaGeracao* reserva,
                                                  VisaoGeracao* visao) {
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
    // Without a window to handle its events, no longer than a save waits.
    const EscritaTrava volta =
        avancaTrava(dm, visao, kAguardeRestauro, esperaParametros(visao), *suspensa);
    releCliente(dm);
    if (volta.erro) {
        // The note stays for the next attempt.
        return mensagemErro(volta.erro->textoPara(
            QStringLiteral("A data de travamento do diário (%1), retirada por uma geração "
                           "interrompida, não pôde ser restaurada")
                .arg(textoDaTrava(*suspensa)),
            kRegistroParametros));
    }
    (void)nota.removeTravaSuspensa();
    if (volta.linhas == 0) {
        return std::nullopt;
    }
    return mensagemAtencao(QStringLiteral("A data de travamento do diário foi restaurada para %1 "
                                          "após uma geração interrompida.")
                               .arg(textoDaTrava(*suspensa)));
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

bool TRAVA_DIARIO(TDM& dm, QDate data, VisaoGeracao* visao) {
    // A lock later the same day covers the period's last day already: the day's start is no
    // later than it.
    const EscritaTrava avanco =
        avancaTrava(dm, visao, kAguardeAvanco, esperaRestauroTrava,
                    data.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.0000"));
    releCliente(dm);
    if (avanco.erro && visao) {
        visao->mostraMensagem(mensagemErro(
            avanco.erro->textoPara(QStringLiteral("O diário não pôde ser travado até %1")
                                       .arg(data.toString(QStringLiteral("dd/MM/yyyy"))),
                                   kRegistroParametros)));
    }
    return !avanco.erro;
}

}  // namespace tceto
