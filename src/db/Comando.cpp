#include "db/Comando.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Win1252.h"
#include "db/ErroBanco.h"
#include "db/Trabalhador.h"

namespace tceto {

namespace detalhe {

struct EstadoComando {
    std::shared_ptr<EstadoConexao> conexao;
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* entrada = nullptr;
    Firebird::IMessageMetadata* saida = nullptr;
    std::vector<Coluna> colunas;
    unsigned tamanhoSaida = 0;
    bool temCursor = false;
    QString sql;
    // Whether the engine calls it a SELECT.
    bool select = false;
    // Whether the statement is a plain read; known once first asked.
    std::optional<bool> leitura;

    ~EstadoComando() {
        if (saida) {
            saida->release();
        }
        if (entrada) {
            entrada->release();
        }
        if (stmt) {
            stmt->release();
        }
    }
};

// A batch of rows fetched on the connection's thread, and what ended it.
struct LoteAdiante {
    std::vector<unsigned char> linhas;
    size_t lidas = 0;
    bool fim = false;
    std::exception_ptr falha;
    std::optional<ErroBanco> cancelamento;
    // Set while its call may still run: whoever waits for it first resets it.
    std::shared_ptr<TrabalhadorConexao> trabalhador;
    std::function<void()> tarefa;
};

}  // namespace detalhe

namespace {

constexpr int kDiasAteMjd = 2400001;  // Julian day of 17 Nov 1858, day 0 of ISC_DATE
constexpr unsigned kMaxVarchar = 32765;
// Character set ids of the server (fixed by the on-disk structure).
constexpr unsigned kCsNone = 0;
constexpr unsigned kCsUnicodeFss = 3;
constexpr unsigned kCsUtf8 = 4;

QDate paraData(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + kDiasAteMjd);
}
QTime paraHora(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
ISC_DATE deData(QDate d) {
    return ISC_DATE(d.toJulianDay() - kDiasAteMjd);
}
ISC_TIME deHora(QTime t) {
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

template <typename T>
T le(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void escreve(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

QString decodifica(QByteArrayView bytes, unsigned charset) {
    // The server's own tables are in UNICODE_FSS / UTF8; everything of the accounting product is
    // Windows-1252 (or NONE holding Windows-1252 bytes).
    if (charset == kCsUnicodeFss || charset == kCsUtf8) {
        return QString::fromUtf8(bytes);
    }
    return deWin1252(bytes);
}

qint64 potencia10(int n) {
    qint64 p = 1;
    while (n-- > 0) {
        p *= 10;
    }
    return p;
}

bool igualSemCaixa(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString latin1(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

}  // namespace

QString textoReal(double valor) {
    if (std::isnan(valor)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(valor)) {
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    if (valor == 0) {
        return QStringLiteral("0");
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", valor);
    // buf: [-]d.dddddddddddddde[+-]xx
    const char* p = buf;
    const bool negativo = *p == '-';
    if (negativo) {
        ++p;
    }
    QByteArray digitos;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.') {
            digitos.append(*p);
        }
    }
    const int expoente = std::atoi(p + 1);
    while (digitos.size() > 1 && digitos.endsWith('0')) {
        digitos.chop(1);
    }
    QString r;
    if (negativo) {
        r += u'-';
    }
    if (expoente >= 15 || expoente < -4) {
        r += QLatin1Char(digitos[0]);
        if (digitos.size() > 1) {
            r += u',' + QString::fromLatin1(digitos.mid(1));
        }
        r += u'E' + QString::number(expoente);
        return r;
    }
    if (expoente < 0) {
        r += QStringLiteral("0,") + QString(-expoente - 1, u'0') + QString::fromLatin1(digitos);
        return r;
    }
    const int inteiros = expoente + 1;
    if (digitos.size() <= inteiros) {
        r += QString::fromLatin1(digitos) + QString(inteiros - digitos.size(), u'0');
    } else {
        r += QString::fromLatin1(digitos.left(inteiros)) + u',' +
             QString::fromLatin1(digitos.mid(inteiros));
    }
    return r;
}

bool Coluna::exato() const {
    return escala < 0 && (tipo == SQL_SHORT || tipo == SQL_LONG || tipo == SQL_INT64);
}

// ---------------------------------------------------------------------------------- Comando

namespace {

using Relogio = std::chrono::steady_clock;

// A statement that lasts lets the window handle its events this often, as between records.
constexpr std::chrono::milliseconds kIntervaloEventos{20};
// How long the caller sleeps at most while a call runs before it looks whether events are due.
constexpr std::chrono::milliseconds kPassoEspera{10};
// A batch of rows fetched ahead ends at whichever of these comes first: its rows are handed out
// between two looks at the window's events, and a wide row does not hold much memory.
constexpr size_t kLinhasAdiante = 512;
constexpr size_t kBytesAdiante = size_t(1) << 20;

ObservadorComandos& observador() {
    static ObservadorComandos o;
    return o;
}
std::function<void()>& funcaoEntreComandos() {
    static std::function<void()> f;
    return f;
}
std::function<void()>& funcaoDuranteComandos() {
    static std::function<void()> f;
    return f;
}
// Set while the window handles events for the statements, between or during them: statements run
// from an event run on the calling thread and handle no events again, in the middle of the event
// the window is handling.
bool emEventos = false;
int semInterrupcao = 0;
// A Cancel handled while no call was in the engine to stop, most often in the pass of events
// that precedes each statement: the next read that may be interrupted is stopped before it runs,
// or a long read begun right after the click would go on to its end. The span's end forgets it.
bool cancelamentoPendente = false;
Relogio::time_point ultimosEventos;
// Statements run that may change what a read sees (anything but a plain read), on any connection:
// a read's rows are not fetched ahead once one has run since it began, as its caller may be
// changing the rows it reads as it goes.
std::uint64_t escritasDoProcesso = 0;

// The engine call now running on its connection's thread while the caller handles events.
struct ChamadaEmCurso {
    detalhe::EstadoConexao& conexao;
    // nullptr for a call of the connection's own (a transaction's start or end).
    detalhe::EstadoComando* comando;
    bool interrompivel;
    bool interrompida = false;
};
ChamadaEmCurso* chamadaEmCurso = nullptr;

void comoEventos(const std::function<void()>& funcao) {
    emEventos = true;
    const auto fim = qScopeGuard([] { emEventos = false; });
    // A copy: an event may end the function's span.
    const std::function<void()> copia = funcao;
    copia();
}

bool eLeitura(detalhe::EstadoComando& e) {
    if (!e.leitura) {
        // Known only when asked: a pattern search over every statement's text would cost every
        // prepare of the program.
        static const QRegularExpression kEscrita(
            QStringLiteral(R"(\bWITH\s+LOCK\b|\bGEN_ID\s*\(|\bNEXT\s+VALUE\s+FOR\b|)"
                           R"(^\s*EXECUTE\s+BLOCK\b)"),
            QRegularExpression::CaseInsensitiveOption);
        // The engine calls a SELECT that locks or takes numbers a SELECT all the same, and a
        // block that returns rows too, whatever it writes.
        e.leitura = e.select && !e.sql.contains(kEscrita);
    }
    return *e.leitura;
}

// A cancel sent as the call was ending stays with the attachment and would fail its next call.
void descartaCancelamento(detalhe::EstadoConexao& conexao) noexcept {
    if (!conexao.anexo) {
        return;
    }
    try {
        StatusFb status(*conexao.cliente);
        conexao.anexo->cancelOperation(&status, fb_cancel_disable);
        conexao.anexo->cancelOperation(&status, fb_cancel_enable);
    } catch (...) {
    }
}

bool naThreadDaConexao() {
    return funcaoDuranteComandos() && !emEventos;
}

// Stops the read about to be made when a Cancel was handled while nothing was in the engine.
void atendeCancelamentoPendente(detalhe::EstadoComando& e) {
    if (cancelamentoPendente && semInterrupcao == 0 && e.conexao->anexo && eLeitura(e)) {
        cancelamentoPendente = false;
        throw ComandoInterrompido(QStringLiteral("Leitura interrompida pelo cancelamento."),
                                  {isc_cancelled});
    }
}

bool aguardaChamada(detalhe::EstadoConexao& conexao, detalhe::EstadoComando* e,
                    Relogio::time_point inicio,
                    const std::shared_ptr<detalhe::TrabalhadorConexao>& trabalhador);

// Waits for the batch the connection's thread is fetching with no one waiting for it, so that
// the thread is free for another call; its cursor takes the rows later.
void recolheLote(detalhe::EstadoConexao& conexao) noexcept {
    detalhe::LoteAdiante* const lote = std::exchange(conexao.emVoo, nullptr);
    if (!lote || !lote->trabalhador) {
        return;
    }
    while (!lote->trabalhador->aguarda(kPassoEspera)) {
    }
    try {
        lote->trabalhador->conclui();
    } catch (...) {
    }
    lote->trabalhador.reset();
}

// Fetches up to `maximo` rows, for at most kIntervaloEventos; the failure that ends the batch is
// kept for the row that met it.
void buscaLote(Firebird::IResultSet* resultado, StatusFb* status, detalhe::LoteAdiante& lote,
               size_t tamanho, size_t maximo) {
    lote.lidas = 0;
    lote.fim = false;
    lote.falha = nullptr;
    lote.cancelamento.reset();
    const Relogio::time_point limite = Relogio::now() + kIntervaloEventos;
    try {
        while (lote.lidas < maximo) {
            if (resultado->fetchNext(status, lote.linhas.data() + lote.lidas * tamanho) !=
                Firebird::IStatus::RESULT_OK) {
                lote.fim = true;
                break;
            }
            ++lote.lidas;
            if (Relogio::now() >= limite) {
                break;
            }
        }
    } catch (const ErroBanco& erro) {
        lote.falha = std::current_exception();
        if (erro.temCodigo(isc_cancelled)) {
            lote.cancelamento = erro;
        }
    } catch (...) {
        lote.falha = std::current_exception();
    }
}

size_t linhasPorLote(size_t tamanho) {
    return std::clamp<size_t>(kBytesAdiante / std::max<size_t>(tamanho, 1), 1, kLinhasAdiante);
}

// Makes one engine call of a statement begun at `inicio`. While a function is set for the span of
// statements, the call runs on its connection's thread and this thread calls the function
// meanwhile, once the statement has lasted kIntervaloEventos and as often from then on. Whether
// a Cancel was sent to the engine during the call.
template <typename F>
bool chamaMotor(detalhe::EstadoComando& e, Relogio::time_point inicio, F& chamada) {
    const std::function<void()>& durante = funcaoDuranteComandos();
    if (!durante || emEventos) {
        chamada();
        return false;
    }
    detalhe::EstadoConexao& conexao = *e.conexao;
    if (!conexao.trabalhador) {
        conexao.trabalhador = std::make_shared<detalhe::TrabalhadorConexao>();
    }
    atendeCancelamentoPendente(e);
    recolheLote(conexao);
    // Held here: an event may close the connection while its thread is still in the call.
    const std::shared_ptr<detalhe::TrabalhadorConexao> trabalhador = conexao.trabalhador;
    trabalhador->inicia(chamada);
    return aguardaChamada(conexao, &e, inicio, trabalhador);
}

// Waits for the call handed to the connection's thread, handling events meanwhile as above;
// whether a Cancel was sent to the engine during the wait. Only a statement's call may be.
bool aguardaChamada(detalhe::EstadoConexao& conexao, detalhe::EstadoComando* e,
                    Relogio::time_point inicio,
                    const std::shared_ptr<detalhe::TrabalhadorConexao>& trabalhador) {
    const std::function<void()>& durante = funcaoDuranteComandos();
    ChamadaEmCurso atual{conexao, e, e && semInterrupcao == 0};
    ChamadaEmCurso* const anterior = std::exchange(chamadaEmCurso, &atual);
    std::exception_ptr falhaEventos;
    for (;;) {
        if (durante && !emEventos && !falhaEventos &&
            Relogio::now() - std::max(inicio, ultimosEventos) >= kIntervaloEventos) {
            try {
                comoEventos(durante);
            } catch (...) {
                // The call still uses this frame: the failure waits for its end.
                falhaEventos = std::current_exception();
            }
            ultimosEventos = Relogio::now();
        }
        if (trabalhador->aguarda(kPassoEspera)) {
            break;
        }
    }
    chamadaEmCurso = anterior;
    if (atual.interrompida) {
        descartaCancelamento(conexao);
    }
    if (falhaEventos) {
        try {
            trabalhador->conclui();
        } catch (...) {
        }
        std::rethrow_exception(falhaEventos);
    }
    try {
        trabalhador->conclui();
    } catch (const ErroBanco& erro) {
        if (atual.interrompida && erro.temCodigo(isc_cancelled)) {
            throw ComandoInterrompido(erro.texto(), erro.codigos());
        }
        throw;
    }
    return atual.interrompida;
}

// Counts a statement that may change what a read sees: the plain reads need no pattern search
// outside a span of statements, where nothing is fetched ahead.
void contaEscrita(detalhe::EstadoComando& e) {
    if (!e.select || (funcaoDuranteComandos() && !eLeitura(e))) {
        ++escritasDoProcesso;
    }
}

}  // namespace

namespace detalhe {

void chamaConexao(EstadoConexao& conexao, std::function<void()> chamada) {
    if (!naThreadDaConexao() || !conexao.anexo) {
        chamada();
        return;
    }
    const Relogio::time_point inicio = Relogio::now();
    if (!conexao.trabalhador) {
        conexao.trabalhador = std::make_shared<TrabalhadorConexao>();
    }
    recolheLote(conexao);
    const std::shared_ptr<TrabalhadorConexao> trabalhador = conexao.trabalhador;
    trabalhador->inicia(chamada);
    aguardaChamada(conexao, nullptr, inicio, trabalhador);
}

}  // namespace detalhe

void observaComandos(ObservadorComandos o) {
    observador() = std::move(o);
}

void entreComandos(std::function<void()> funcao) {
    funcaoEntreComandos() = std::move(funcao);
}

void duranteComandos(std::function<void()> funcao) {
    funcaoDuranteComandos() = std::move(funcao);
    cancelamentoPendente = false;
}

void interrompeLeitura() {
    ChamadaEmCurso* const c = chamadaEmCurso;
    if (!c || !c->interrompivel || !eLeitura(*c->comando)) {
        // Nothing in the engine that may be stopped: the next read that may is.
        cancelamentoPendente = bool(funcaoDuranteComandos());
        return;
    }
    if (c->interrompida || !c->conexao.anexo) {
        return;
    }
    c->interrompida = true;
    try {
        // From this thread while the connection's own is in the call, as the engine allows.
        StatusFb status(*c->conexao.cliente);
        c->conexao.anexo->cancelOperation(&status, fb_cancel_raise);
    } catch (const ErroBanco&) {
        // Nothing to interrupt any more: the call ends as it would have.
    }
}

bool leiturasInterrompiveis() {
    return semInterrupcao == 0;
}

SemInterrupcao::SemInterrupcao() {
    ++semInterrupcao;
}

SemInterrupcao::~SemInterrupcao() {
    --semInterrupcao;
}

void Comando::anuncia() const {
    if (funcaoEntreComandos() && !emEventos) {
        comoEventos(funcaoEntreComandos());
    }
    const ObservadorComandos& o = observador();
    if (!o) {
        return;
    }
    o(ExecucaoComando{sql_, parametros_, eLeitura(*estado_)});
}

struct Comando::Escolha {
    Transacao propria;
    std::uint64_t id = 0;
    Firebird::ITransaction* handle = nullptr;
};

Comando::Comando(Conexao& conexao, const QString& sql, Transacao* transacao)
    : conexao_(&conexao), sql_(sql) {
    Escolha escolha = escolheTransacao(transacao);
    auto estado = std::make_shared<detalhe::EstadoComando>();
    estado->conexao = conexao.estado();
    StatusFb status(conexao.cliente());
    const QByteArray texto = paraWin1252(sql);
    estado->stmt = conexao.anexo()->prepare(&status, escolha.handle, 0, texto.constData(), 3,
                                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    estado->entrada = estado->stmt->getInputMetadata(&status);
    estado->saida = estado->stmt->getOutputMetadata(&status);
    estado->temCursor =
        (estado->stmt->getFlags(&status) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
    estado->sql = sql;
    estado->select = estado->stmt->getType(&status) == isc_info_sql_stmt_select;
    Firebird::IMessageMetadata* m = estado->saida;
    const unsigned n = m->getCount(&status);
    estado->tamanhoSaida = m->getMessageLength(&status);
    estado->colunas.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        Coluna c;
        c.nome = latin1(m->getAlias(&status, i));
        c.campo = latin1(m->getField(&status, i));
        c.tabela = latin1(m->getRelation(&status, i));
        c.tipo = m->getType(&status, i) & ~1u;
        c.subtipo = m->getSubType(&status, i);
        c.escala = m->getScale(&status, i);
        c.tamanho = m->getLength(&status, i);
        c.charset = m->getCharSet(&status, i);
        c.anulavel = m->isNullable(&status, i);
        c.offset = m->getOffset(&status, i);
        c.offsetNulo = m->getNullOffset(&status, i);
        estado->colunas.push_back(std::move(c));
    }
    parametros_.resize(estado->entrada->getCount(&status));
    estado_ = std::move(estado);
    if (escolha.propria.ativa()) {
        escolha.propria.commit();
    }
}

Comando::~Comando() {
    if (metaEntrada_) {
        metaEntrada_->release();
    }
}

Comando::Comando(Comando&& o) noexcept
    : conexao_(o.conexao_),
      sql_(std::move(o.sql_)),
      estado_(std::move(o.estado_)),
      parametros_(std::move(o.parametros_)),
      metaEntrada_(std::exchange(o.metaEntrada_, nullptr)),
      assinatura_(std::move(o.assinatura_)),
      bufferEntrada_(std::move(o.bufferEntrada_)) {}

Comando& Comando::operator=(Comando&& o) noexcept {
    if (this != &o) {
        if (metaEntrada_) {
            metaEntrada_->release();
        }
        conexao_ = o.conexao_;
        sql_ = std::move(o.sql_);
        estado_ = std::move(o.estado_);
        parametros_ = std::move(o.parametros_);
        metaEntrada_ = std::exchange(o.metaEntrada_, nullptr);
        assinatura_ = std::move(o.assinatura_);
        bufferEntrada_ = std::move(o.bufferEntrada_);
    }
    return *this;
}

int Comando::quantidadeParametros() const {
    return int(parametros_.size());
}

const std::vector<Coluna>& Comando::colunas() const {
    return estado_->colunas;
}

void Comando::define(int indice, const Value& valor) {
    if (indice < 0 || indice >= int(parametros_.size())) {
        throw ErroBanco(
            QStringLiteral("Parâmetro %1 inexistente no comando: %2").arg(indice + 1).arg(sql_));
    }
    parametros_[size_t(indice)] = valor;
}

void Comando::defineTodos(const std::vector<Value>& valores) {
    if (valores.size() > parametros_.size()) {
        throw ErroBanco(QStringLiteral("O comando tem %1 parâmetros e recebeu %2: %3")
                            .arg(parametros_.size())
                            .arg(valores.size())
                            .arg(sql_));
    }
    limpaParametros();
    for (size_t i = 0; i < valores.size(); ++i) {
        parametros_[i] = valores[i];
    }
}

void Comando::limpaParametros() {
    for (Value& v : parametros_) {
        v = Value();
    }
}

Comando::Escolha Comando::escolheTransacao(Transacao* transacao) {
    Escolha e;
    if (transacao) {
        e.handle = transacao->handle();
        if (!e.handle) {
            throw ErroBanco(QStringLiteral("A transação não está ativa."));
        }
        e.id = transacao->id();
        return e;
    }
    if (const std::uint64_t atual = conexao_->idTransacaoAtual()) {
        e.id = atual;
        e.handle = conexao_->estado()->handle(atual);
        return e;
    }
    e.propria = conexao_->iniciaTransacaoInterna();
    e.id = e.propria.id();
    e.handle = e.propria.handle();
    return e;
}

// The input message follows the values given, not the parameters' declared types: the server
// converts ('10' into an INTEGER column, a date into a TIMESTAMP), as it would a literal.
Firebird::IMessageMetadata* Comando::montaEntrada(Firebird::ITransaction* tra) {
    const detalhe::EstadoComando& e = *estado_;
    StatusFb status(conexao_->cliente());
    const unsigned n = unsigned(parametros_.size());
    if (n == 0) {
        return nullptr;
    }
    // Per parameter: the kind of value, the scale of a decimal, and for texts a capacity that
    // changes rarely, so that a statement run row after row rebuilds its message layout only
    // when a longer text or another scale comes.
    std::vector<std::uint64_t> assinatura(n);
    std::vector<QByteArray> textos(n);
    for (unsigned i = 0; i < n; ++i) {
        const Value& v = parametros_[i];
        std::uint64_t capacidade = 0;
        if (v.kind() == Value::Kind::Decimal) {
            capacidade = std::uint64_t(v.toDecimal()->scale());
        } else if (v.kind() == Value::Kind::Text) {
            textos[i] = paraWin1252(*v.text());
            if ((e.entrada->getType(&status, i) & ~1u) != SQL_BLOB) {
                if (unsigned(textos[i].size()) > kMaxVarchar) {
                    throw ErroBanco(
                        QStringLiteral("Texto longo demais para o parâmetro %1 do comando: %2")
                            .arg(i + 1)
                            .arg(sql_));
                }
                capacidade = 64;
                while (capacidade < std::uint64_t(textos[i].size())) {
                    capacidade *= 2;
                }
                capacidade = std::min<std::uint64_t>(capacidade, kMaxVarchar);
            }
        }
        assinatura[i] = (capacidade << 8) | std::uint64_t(v.kind());
    }
    if (!metaEntrada_ || assinatura != assinatura_) {
        Firebird::IMetadataBuilder* b = e.entrada->getBuilder(&status);
        struct Libera {
            Firebird::IMetadataBuilder* b;
            ~Libera() { b->release(); }
        } libera{b};
        for (unsigned i = 0; i < n; ++i) {
            const unsigned original = e.entrada->getType(&status, i) & ~1u;
            const Value& v = parametros_[i];
            switch (v.kind()) {
                case Value::Kind::Null:
                    b->setType(&status, i, original | 1);
                    break;
                case Value::Kind::Text:
                    if (original == SQL_BLOB) {
                        b->setType(&status, i, SQL_BLOB | 1);
                    } else {
                        b->setType(&status, i, SQL_VARYING | 1);
                        b->setLength(&status, i, unsigned(assinatura[i] >> 8));
                        b->setCharSet(&status, i, kCsNone);
                    }
                    break;
                case Value::Kind::Int32:
                    b->setType(&status, i, SQL_LONG | 1);
                    b->setLength(&status, i, sizeof(ISC_LONG));
                    b->setScale(&status, i, 0);
                    break;
                case Value::Kind::Int64:
                case Value::Kind::Decimal:
                    b->setType(&status, i, SQL_INT64 | 1);
                    b->setLength(&status, i, sizeof(ISC_INT64));
                    b->setScale(&status, i,
                                v.kind() == Value::Kind::Decimal ? -v.toDecimal()->scale() : 0);
                    break;
                case Value::Kind::Date:
                    b->setType(&status, i, SQL_TYPE_DATE | 1);
                    b->setLength(&status, i, sizeof(ISC_DATE));
                    break;
                case Value::Kind::Timestamp:
                    b->setType(&status, i, SQL_TIMESTAMP | 1);
                    b->setLength(&status, i, sizeof(ISC_TIMESTAMP));
                    break;
            }
        }
        Firebird::IMessageMetadata* nova = b->getMetadata(&status);
        if (metaEntrada_) {
            metaEntrada_->release();
        }
        metaEntrada_ = nova;
        assinatura_ = std::move(assinatura);
        bufferEntrada_.assign(metaEntrada_->getMessageLength(&status), 0);
    }
    Firebird::IMessageMetadata* m = metaEntrada_;
    unsigned char* buf = bufferEntrada_.data();
    for (unsigned i = 0; i < n; ++i) {
        const Value& v = parametros_[i];
        unsigned char* dado = buf + m->getOffset(&status, i);
        escreve<short>(buf + m->getNullOffset(&status, i), v.isNull() ? -1 : 0);
        switch (v.kind()) {
            case Value::Kind::Null:
                break;
            case Value::Kind::Text:
                if ((m->getType(&status, i) & ~1u) == SQL_BLOB) {
                    ISC_QUAD id{};
                    Firebird::IBlob* blob =
                        conexao_->anexo()->createBlob(&status, tra, &id, 0, nullptr);
                    try {
                        const QByteArray& t = textos[i];
                        for (qsizetype pos = 0; pos < t.size(); pos += 32768) {
                            const qsizetype parte = std::min<qsizetype>(32768, t.size() - pos);
                            blob->putSegment(&status, unsigned(parte), t.constData() + pos);
                        }
                        blob->close(&status);
                    } catch (...) {
                        blob->release();
                        throw;
                    }
                    escreve(dado, id);
                } else {
                    const QByteArray& t = textos[i];
                    escreve<unsigned short>(dado, static_cast<unsigned short>(t.size()));
                    std::memcpy(dado + sizeof(unsigned short), t.constData(), size_t(t.size()));
                }
                break;
            case Value::Kind::Int32:
                escreve<ISC_LONG>(dado, ISC_LONG(*v.toInt64()));
                break;
            case Value::Kind::Int64:
                escreve<ISC_INT64>(dado, *v.toInt64());
                break;
            case Value::Kind::Decimal:
                escreve<ISC_INT64>(dado, v.toDecimal()->units());
                break;
            case Value::Kind::Date:
                escreve<ISC_DATE>(dado, deData(*v.toDate()));
                break;
            case Value::Kind::Timestamp: {
                const QDateTime dt = *v.toDateTime();
                ISC_TIMESTAMP ts{deData(dt.date()), deHora(dt.time())};
                escreve(dado, ts);
                break;
            }
        }
    }
    return m;
}

std::uint64_t Comando::executa(Transacao* transacao) {
    const Relogio::time_point inicio = Relogio::now();
    anuncia();
    Escolha escolha = escolheTransacao(transacao);
    detalhe::EstadoComando& e = *estado_;
    contaEscrita(e);
    StatusFb status(conexao_->cliente());
    Firebird::IMessageMetadata* meta = montaEntrada(escolha.handle);
    void* entrada = meta ? bufferEntrada_.data() : nullptr;
    std::uint64_t afetadas = 0;
    auto chamada = [&] {
        if (e.temCursor) {
            Firebird::IResultSet* rs =
                e.stmt->openCursor(&status, escolha.handle, meta, entrada, nullptr, 0);
            rs->close(&status);
        } else {
            std::vector<unsigned char> saida(e.tamanhoSaida);
            e.stmt->execute(&status, escolha.handle, meta, entrada,
                            e.colunas.empty() ? nullptr : e.saida,
                            e.colunas.empty() ? nullptr : saida.data());
            afetadas = e.stmt->getAffectedRecords(&status);
        }
    };
    chamaMotor(e, inicio, chamada);
    if (escolha.propria.ativa()) {
        escolha.propria.commit();
    }
    return afetadas;
}

Cursor Comando::abre(Transacao* transacao) {
    const Relogio::time_point inicio = Relogio::now();
    anuncia();
    Escolha escolha = escolheTransacao(transacao);
    detalhe::EstadoComando& e = *estado_;
    contaEscrita(e);
    StatusFb status(conexao_->cliente());
    Firebird::IMessageMetadata* meta = montaEntrada(escolha.handle);
    void* entrada = meta ? bufferEntrada_.data() : nullptr;
    Cursor c;
    c.comando_ = estado_;
    c.inicio_ = inicio;
    c.escritasNaAbertura_ = escritasDoProcesso;
    c.buffer_.assign(e.tamanhoSaida, 0);
    auto chamada = [&] {
        if (e.temCursor) {
            c.resultado_ = e.stmt->openCursor(&status, escolha.handle, meta, entrada, e.saida, 0);
        } else {
            e.stmt->execute(&status, escolha.handle, meta, entrada,
                            e.colunas.empty() ? nullptr : e.saida,
                            e.colunas.empty() ? nullptr : c.buffer_.data());
            c.linhaUnica_ = !e.colunas.empty();
        }
    };
    chamaMotor(e, inicio, chamada);
    c.idTransacao_ = escolha.id;
    c.propria_ = std::move(escolha.propria);
    return c;
}

// ---------------------------------------------------------------------------------- Cursor

Cursor::Cursor() = default;

Cursor::~Cursor() {
    fecha();
}

Cursor::Cursor(Cursor&& o) noexcept
    : comando_(std::move(o.comando_)),
      status_(std::move(o.status_)),
      resultado_(std::exchange(o.resultado_, nullptr)),
      buffer_(std::move(o.buffer_)),
      anterior_(std::move(o.anterior_)),
      propria_(std::move(o.propria_)),
      idTransacao_(std::exchange(o.idTransacao_, 0)),
      inicio_(o.inicio_),
      linhaUnica_(std::exchange(o.linhaUnica_, false)),
      temLinha_(std::exchange(o.temLinha_, false)),
      temAnterior_(std::exchange(o.temAnterior_, false)),
      adiante_(std::move(o.adiante_)),
      linhasAdiante_(std::exchange(o.linhasAdiante_, 0)),
      proximaAdiante_(std::exchange(o.proximaAdiante_, 0)),
      fimAdiante_(std::exchange(o.fimAdiante_, false)),
      falhaAdiante_(std::exchange(o.falhaAdiante_, nullptr)),
      escritasNaAbertura_(o.escritasNaAbertura_),
      buscou_(std::exchange(o.buscou_, false)),
      emSequencia_(std::exchange(o.emSequencia_, false)),
      voo_(std::move(o.voo_)),
      emVoo_(std::exchange(o.emVoo_, false)) {}

Cursor& Cursor::operator=(Cursor&& o) noexcept {
    if (this != &o) {
        fecha();
        comando_ = std::move(o.comando_);
        status_ = std::move(o.status_);
        resultado_ = std::exchange(o.resultado_, nullptr);
        buffer_ = std::move(o.buffer_);
        anterior_ = std::move(o.anterior_);
        propria_ = std::move(o.propria_);
        idTransacao_ = std::exchange(o.idTransacao_, 0);
        inicio_ = o.inicio_;
        linhaUnica_ = std::exchange(o.linhaUnica_, false);
        temLinha_ = std::exchange(o.temLinha_, false);
        temAnterior_ = std::exchange(o.temAnterior_, false);
        adiante_ = std::move(o.adiante_);
        linhasAdiante_ = std::exchange(o.linhasAdiante_, 0);
        proximaAdiante_ = std::exchange(o.proximaAdiante_, 0);
        fimAdiante_ = std::exchange(o.fimAdiante_, false);
        falhaAdiante_ = std::exchange(o.falhaAdiante_, nullptr);
        escritasNaAbertura_ = o.escritasNaAbertura_;
        buscou_ = std::exchange(o.buscou_, false);
        emSequencia_ = std::exchange(o.emSequencia_, false);
        voo_ = std::move(o.voo_);
        emVoo_ = std::exchange(o.emVoo_, false);
    }
    return *this;
}

bool Cursor::aberto() const {
    return resultado_ != nullptr || linhaUnica_;
}

void Cursor::fecha() noexcept {
    if (emVoo_) {
        emVoo_ = false;
        recolheLote(*comando_->conexao);
    }
    temLinha_ = false;
    temAnterior_ = false;
    linhaUnica_ = false;
    linhasAdiante_ = 0;
    proximaAdiante_ = 0;
    fimAdiante_ = false;
    falhaAdiante_ = nullptr;
    if (resultado_) {
        try {
            StatusFb status(*comando_->conexao->cliente);
            resultado_->close(&status);
        } catch (...) {
            resultado_->release();
        }
        resultado_ = nullptr;
    }
    if (propria_.ativa()) {
        try {
            propria_.commit();
        } catch (...) {
            try {
                propria_.rollback();
            } catch (...) {
            }
        }
    }
}

bool Cursor::proximo() {
    if (linhaUnica_) {
        linhaUnica_ = false;
        temLinha_ = true;
        return true;
    }
    if (!resultado_) {
        temLinha_ = false;
        return false;
    }
    if (!status_) {
        status_ = std::make_unique<StatusFb>(*comando_->conexao->cliente);
    }
    if (proximaAdiante_ == linhasAdiante_ && !falhaAdiante_ && !fimAdiante_) {
        if (emVoo_) {
            recebeLote();
        } else if (podeLerAdiante()) {
            leAdiante();
        }
        if (emSequencia_ && linhasAdiante_ > 0 && !fimAdiante_ && !falhaAdiante_ &&
            podeLerAdiante()) {
            lancaLote();
        }
    }
    temAnterior_ = temLinha_;
    if (temAnterior_) {
        anterior_.resize(buffer_.size());
        buffer_.swap(anterior_);
    }
    if (proximaAdiante_ < linhasAdiante_) {
        // A Cancel handled since the batch was read stops the read as the row's fetch would have.
        if (naThreadDaConexao()) {
            atendeCancelamentoPendente(*comando_);
        }
        std::memcpy(buffer_.data(), adiante_.data() + proximaAdiante_ * buffer_.size(),
                    buffer_.size());
        ++proximaAdiante_;
        temLinha_ = true;
        return true;
    }
    if (falhaAdiante_) {
        std::rethrow_exception(std::exchange(falhaAdiante_, nullptr));
    }
    if (fimAdiante_) {
        fecha();
        return false;
    }
    int resultado = Firebird::IStatus::RESULT_NO_DATA;
    auto busca = [&] { resultado = resultado_->fetchNext(status_.get(), buffer_.data()); };
    chamaMotor(*comando_, inicio_, busca);
    buscou_ = true;
    if (resultado == Firebird::IStatus::RESULT_OK) {
        temLinha_ = true;
        return true;
    }
    fecha();
    return false;
}

bool Cursor::podeLerAdiante() const {
    // The first row is fetched alone: a caller that changes the rows it reads does so from then
    // on, and its write keeps every later row from being fetched ahead.
    return buscou_ && naThreadDaConexao() && escritasDoProcesso == escritasNaAbertura_ &&
           eLeitura(*comando_);
}

void Cursor::preparaLote() {
    if (!voo_) {
        voo_ = std::make_unique<detalhe::LoteAdiante>();
    }
    voo_->linhas.resize(linhasPorLote(buffer_.size()) * buffer_.size());
}

void Cursor::leAdiante() {
    preparaLote();
    detalhe::LoteAdiante& lote = *voo_;
    const size_t tamanho = buffer_.size();
    auto busca = [&] {
        buscaLote(resultado_, status_.get(), lote, tamanho, linhasPorLote(tamanho));
        // The row asked for failed: thrown now, as its own fetch would have.
        if (lote.lidas == 0 && lote.falha) {
            std::rethrow_exception(std::exchange(lote.falha, nullptr));
        }
    };
    tomaLote(chamaMotor(*comando_, inicio_, busca));
}

void Cursor::lancaLote() {
    detalhe::EstadoConexao& conexao = *comando_->conexao;
    if (!conexao.trabalhador || conexao.emVoo) {
        return;
    }
    preparaLote();
    detalhe::LoteAdiante& lote = *voo_;
    lote.tarefa = [resultado = resultado_, status = status_.get(), lote = &lote,
                   tamanho = buffer_.size()] {
        buscaLote(resultado, status, *lote, tamanho, linhasPorLote(tamanho));
    };
    lote.trabalhador = conexao.trabalhador;
    conexao.emVoo = &lote;
    emVoo_ = true;
    lote.trabalhador->inicia(lote.tarefa);
}

void Cursor::recebeLote() {
    emVoo_ = false;
    detalhe::LoteAdiante& lote = *voo_;
    bool interrompida = false;
    if (lote.trabalhador) {
        detalhe::EstadoConexao& conexao = *comando_->conexao;
        if (conexao.emVoo == &lote) {
            conexao.emVoo = nullptr;
        }
        const std::shared_ptr<detalhe::TrabalhadorConexao> trabalhador =
            std::exchange(lote.trabalhador, nullptr);
        interrompida = aguardaChamada(conexao, comando_.get(), inicio_, trabalhador);
    }
    tomaLote(interrompida);
}

void Cursor::tomaLote(bool interrompida) {
    detalhe::LoteAdiante& lote = *voo_;
    adiante_.swap(lote.linhas);
    linhasAdiante_ = lote.lidas;
    proximaAdiante_ = 0;
    fimAdiante_ = lote.fim;
    falhaAdiante_ = std::exchange(lote.falha, nullptr);
    if (interrompida && lote.cancelamento) {
        // The Cancel stops the read at once: the rows fetched before it are not worth waiting for.
        linhasAdiante_ = 0;
        falhaAdiante_ = nullptr;
        throw ComandoInterrompido(lote.cancelamento->texto(), lote.cancelamento->codigos());
    }
}

int Cursor::quantidadeColunas() const {
    return comando_ ? int(comando_->colunas.size()) : 0;
}

const Coluna& Cursor::coluna(int i) const {
    return comando_->colunas.at(size_t(i));
}

int Cursor::indice(QStringView nome) const {
    for (int i = 0; i < quantidadeColunas(); ++i) {
        if (igualSemCaixa(comando_->colunas[size_t(i)].nome, nome)) {
            return i;
        }
    }
    return -1;
}

const unsigned char* Cursor::campo(int i) const {
    if (!temLinha_) {
        throw ErroBanco(QStringLiteral("Não há registro corrente."));
    }
    const Coluna& c = coluna(i);
    return buffer_.data() + c.offset;
}

bool Cursor::nulo(int i) const {
    campo(i);
    return le<short>(buffer_.data() + coluna(i).offsetNulo) != 0;
}

void Cursor::falhaConversao(int i, const char* tipo) const {
    throw ErroBanco(QStringLiteral("O campo %1 não pode ser lido como %2.")
                        .arg(coluna(i).nome, QString::fromLatin1(tipo)));
}

QByteArray Cursor::leBlob(int i) {
    detalhe::EstadoConexao& conexao = *comando_->conexao;
    // The connection's thread may be fetching this cursor's next batch.
    recolheLote(conexao);
    Firebird::ITransaction* tra = conexao.handle(idTransacao_);
    if (!tra || !conexao.anexo) {
        throw ErroBanco(QStringLiteral("A transação do cursor terminou."));
    }
    ISC_QUAD id = le<ISC_QUAD>(campo(i));
    StatusFb status(*conexao.cliente);
    Firebird::IBlob* blob = conexao.anexo->openBlob(&status, tra, &id, 0, nullptr);
    QByteArray r;
    try {
        char parte[32768];
        for (;;) {
            unsigned lidos = 0;
            const int cc = blob->getSegment(&status, sizeof parte, parte, &lidos);
            if (cc != Firebird::IStatus::RESULT_OK && cc != Firebird::IStatus::RESULT_SEGMENT) {
                break;
            }
            r.append(parte, lidos);
        }
        blob->close(&status);
    } catch (...) {
        blob->release();
        throw;
    }
    return r;
}

QByteArray Cursor::bytes(int i) {
    if (nulo(i)) {
        return {};
    }
    const Coluna& c = coluna(i);
    const unsigned char* p = campo(i);
    switch (c.tipo) {
        case SQL_TEXT:
            return QByteArray(reinterpret_cast<const char*>(p), c.tamanho);
        case SQL_VARYING:
            return QByteArray(reinterpret_cast<const char*>(p) + sizeof(unsigned short),
                              le<unsigned short>(p));
        case SQL_BLOB:
            return leBlob(i);
        default:
            return paraWin1252(texto(i));
    }
}

QString Cursor::texto(int i) {
    if (nulo(i)) {
        return {};
    }
    const Coluna& c = coluna(i);
    const unsigned char* p = campo(i);
    switch (c.tipo) {
        case SQL_TEXT:
            return decodifica(QByteArrayView(p, c.tamanho), c.charset);
        case SQL_VARYING:
            return decodifica(QByteArrayView(p + sizeof(unsigned short), le<unsigned short>(p)),
                              c.charset);
        case SQL_BLOB:
            return decodifica(leBlob(i), c.charset);
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            if (c.escala < 0) {
                return decimal(i)->toText();
            }
            return QString::number(*inteiro(i));
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return textoReal(*real(i));
        case SQL_TYPE_DATE:
            return textoData(*data(i));
        case SQL_TIMESTAMP:
            return textoDataHora(*dataHora(i));
        case SQL_TYPE_TIME:
            return paraHora(le<ISC_TIME>(p)).toString(QStringLiteral("hh:mm:ss"));
        case SQL_BOOLEAN:
            return *p ? QStringLiteral("True") : QStringLiteral("False");
        default:
            falhaConversao(i, "texto");
    }
}

std::optional<qint64> Cursor::inteiro(int i) {
    if (nulo(i)) {
        return std::nullopt;
    }
    const Coluna& c = coluna(i);
    const unsigned char* p = campo(i);
    qint64 bruto = 0;
    switch (c.tipo) {
        case SQL_SHORT:
            bruto = le<ISC_SHORT>(p);
            break;
        case SQL_LONG:
            bruto = le<ISC_LONG>(p);
            break;
        case SQL_INT64:
            bruto = le<ISC_INT64>(p);
            break;
        case SQL_TEXT:
        case SQL_VARYING: {
            bool ok = false;
            const qint64 v = texto(i).trimmed().toLongLong(&ok);
            if (!ok) {
                falhaConversao(i, "inteiro");
            }
            return v;
        }
        default:
            falhaConversao(i, "inteiro");
    }
    if (c.escala < 0) {
        const qint64 divisor = potencia10(-c.escala);
        if (bruto % divisor != 0) {
            falhaConversao(i, "inteiro");
        }
        return bruto / divisor;
    }
    return bruto;
}

std::optional<Decimal> Cursor::decimal(int i) {
    if (nulo(i)) {
        return std::nullopt;
    }
    const Coluna& c = coluna(i);
    const unsigned char* p = campo(i);
    const int escala = c.escala < 0 ? -c.escala : 0;
    switch (c.tipo) {
        case SQL_SHORT:
            return Decimal::fromScaled(le<ISC_SHORT>(p), escala);
        case SQL_LONG:
            return Decimal::fromScaled(le<ISC_LONG>(p), escala);
        case SQL_INT64:
            return Decimal::fromScaled(le<ISC_INT64>(p), escala);
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
        case SQL_TEXT:
        case SQL_VARYING: {
            const QString t = texto(i);
            if (auto d = Decimal::fromText(t)) {
                return d;
            }
            falhaConversao(i, "decimal");
        }
        default:
            falhaConversao(i, "decimal");
    }
}

std::optional<double> Cursor::real(int i) {
    if (nulo(i)) {
        return std::nullopt;
    }
    const Coluna& c = coluna(i);
    const unsigned char* p = campo(i);
    switch (c.tipo) {
        case SQL_FLOAT:
            return double(le<float>(p));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return le<double>(p);
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            const Decimal d = *decimal(i);
            return double(d.units()) / double(potencia10(d.scale()));
        }
        default:
            falhaConversao(i, "número real");
    }
}

std::optional<QDate> Cursor::data(int i) const {
    const std::optional<QDateTime> lido = instante(i, "data");
    return lido ? std::optional<QDate>(lido->date()) : std::nullopt;
}

std::optional<QDateTime> Cursor::dataHora(int i) const {
    return instante(i, "data e hora");
}

std::optional<QDateTime> Cursor::instante(int i, const char* tipo) const {
    if (nulo(i)) {
        return std::nullopt;
    }
    const Coluna& c = coluna(i);
    const unsigned char* p = campo(i);
    switch (c.tipo) {
        case SQL_TYPE_DATE:
            return dataHoraUtc(paraData(le<ISC_DATE>(p)), QTime(0, 0));
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP ts = le<ISC_TIMESTAMP>(p);
            return dataHoraUtc(paraData(ts.timestamp_date), paraHora(ts.timestamp_time));
        }
        default:
            falhaConversao(i, tipo);
    }
}

bool Cursor::textoComoAnterior(int i) const {
    if (!temLinha_ || !temAnterior_) {
        return false;
    }
    const Coluna& c = coluna(i);
    if (c.tipo != SQL_TEXT && c.tipo != SQL_VARYING) {
        return false;
    }
    const unsigned char* atual = buffer_.data();
    const unsigned char* antes = anterior_.data();
    if (le<short>(atual + c.offsetNulo) != 0 || le<short>(antes + c.offsetNulo) != 0) {
        return false;
    }
    // A varying text's length comes first: texts of different lengths differ there.
    const size_t tamanho = c.tipo == SQL_TEXT
                               ? size_t(c.tamanho)
                               : sizeof(unsigned short) + le<unsigned short>(atual + c.offset);
    return std::memcmp(atual + c.offset, antes + c.offset, tamanho) == 0;
}

Value Cursor::valor(int i) {
    if (nulo(i)) {
        return Value();
    }
    const Coluna& c = coluna(i);
    const unsigned char* p = campo(i);
    switch (c.tipo) {
        case SQL_SHORT:
        case SQL_LONG:
            if (c.escala < 0) {
                return Value(*decimal(i));
            }
            return Value(qint32(*inteiro(i)));
        case SQL_INT64:
            if (c.escala < 0) {
                return Value(*decimal(i));
            }
            return Value(qint64(le<ISC_INT64>(p)));
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            const QString t = texto(i);
            if (auto d = Decimal::fromText(t)) {
                return Value(*d);
            }
            return Value(t);
        }
        case SQL_TYPE_DATE:
            return Value(*data(i));
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP ts = le<ISC_TIMESTAMP>(p);
            return Value(paraData(ts.timestamp_date), paraHora(ts.timestamp_time));
        }
        default:
            return Value(texto(i));
    }
}

}  // namespace tceto
