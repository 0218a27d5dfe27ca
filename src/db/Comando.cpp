/*
 * Prepares one SQL statement on a connection, then binds values and runs it as often as asked,
 * either for a row count (executa) or as an open Cursor (abre). The constructor reads the
 * statement's input and output metadata into a detalhe::EstadoComando that is held through a
 * shared_ptr, so an open Cursor keeps it alive after the Comando is gone. Before each run,
 * escolheTransacao picks the transaction and montaEntrada turns the current parameters into an
 * input message, rebuilding that message's layout only when the values' shape changes. The engine
 * is called through chamaMotor, and a transaction begun only for that run is committed once it
 * succeeds.
 */
#include "db/Comando.h"

#include <algorithm>
#include <cstring>

#include "core/Win1252.h"
#include "db/ConversaoValores.h"
#include "db/ErroBanco.h"
#include "db/EstadoComando.h"

namespace tceto {

namespace {

using detalhe::anunciaComando;
using detalhe::chamaMotor;
using detalhe::contaEscrita;
using detalhe::deData;
using detalhe::deHora;
using detalhe::escreve;
using detalhe::escritasDoProcesso;
using detalhe::kCsNone;
using detalhe::Relogio;

// Byte limit for a text sent as a VARYING parameter; a text longer than this into a non-blob
// parameter is rejected in montaEntrada.
constexpr unsigned kMaxVarchar = 32765;

// Decodes as UTF-8 whatever the name says; a null pointer gives an empty QString.
QString latin1(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

}  // namespace

void Comando::anuncia() const {
    anunciaComando(*estado_, parametros_);
}

// The transaction one call uses: `propria` is active only when it was begun just for that call,
// and its destructor rolls it back if the call throws before the commit.
struct Comando::Escolha {
    Transacao propria;
    std::uint64_t id = 0;
    Firebird::ITransaction* handle = nullptr;
};

Comando::Comando(Conexao& conexao, const QString& sql, Transacao* transacao)
    : conexao_(&conexao), sql_(sql) {
    // Preparing needs a transaction handle, so the constructor makes the same choice a run would.
    Escolha escolha = escolheTransacao(transacao);
    auto estado = std::make_shared<detalhe::EstadoComando>();
    estado->conexao = conexao.estado();
    StatusFb status(conexao.cliente());
    // The connection's character set is NONE, so the SQL travels as Windows-1252 bytes, prepared
    // in dialect 3.
    const QByteArray texto = paraWin1252(sql);
    estado->stmt = conexao.anexo()->prepare(&status, escolha.handle, 0, texto.constData(), 3,
                                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    estado->entrada = estado->stmt->getInputMetadata(&status);
    estado->saida = estado->stmt->getOutputMetadata(&status);
    // This flag decides whether executa and abre open a cursor or call execute.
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
        // Masks off the nullable bit, e.g. SQL_VARYING|1 (449) is stored as SQL_VARYING (448).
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
    // Only a transaction begun for the prepare is committed here; a borrowed one is left to its
    // owner.
    if (escolha.propria.ativa()) {
        escolha.propria.commit();
    }
}

// Only the cached input layout belongs to this object; the prepared statement lives in estado_,
// which cursors may share.
Comando::~Comando() {
    if (metaEntrada_) {
        metaEntrada_->release();
    }
}

// exchange nulls the source's metadata pointer, so only one of the two objects releases it.
Comando::Comando(Comando&& o) noexcept
    : conexao_(o.conexao_),
      sql_(std::move(o.sql_)),
      estado_(std::move(o.estado_)),
      parametros_(std::move(o.parametros_)),
      metaEntrada_(std::exchange(o.metaEntrada_, nullptr)),
      assinatura_(std::move(o.assinatura_)),
      bufferEntrada_(std::move(o.bufferEntrada_)) {}

// The current cached layout is released before the other's is taken, or its reference would leak.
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

// indice counts from 0, while the error message numbers parameters from 1.
void Comando::define(int indice, const Value& valor) {
    if (indice < 0 || indice >= int(parametros_.size())) {
        throw ErroBanco(
            QStringLiteral("Parâmetro %1 inexistente no comando: %2").arg(indice + 1).arg(sql_));
    }
    parametros_[size_t(indice)] = valor;
}

// Fewer values than parameters is allowed: the rest are reset to NULL by limpaParametros. More
// values throw.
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

// Order of preference: the transaction given, which must still be active; then the connection's
// most recent explicit transaction; then a new internal one.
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
    // An internal transaction does not count for Conexao::emTransacao.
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
    // With no parameters the callers pass null metadata and a null buffer.
    if (n == 0) {
        return nullptr;
    }
    // Per parameter: the kind of value, the scale of a decimal, and for texts a capacity that
    // changes rarely, so that a statement run row after row rebuilds its message layout only
    // when a longer text or another scale comes.
    std::vector<std::uint64_t> assinatura(n);
    // The encoded bytes are kept so the second pass writes exactly what was measured here.
    std::vector<QByteArray> textos(n);
    for (unsigned i = 0; i < n; ++i) {
        const Value& v = parametros_[i];
        std::uint64_t capacidade = 0;
        if (v.kind() == Value::Kind::Decimal) {
            capacidade = std::uint64_t(v.toDecimal()->scale());
        } else if (v.kind() == Value::Kind::Text) {
            textos[i] = paraWin1252(*v.text());
            // A text for a blob parameter keeps capacity 0: it is streamed into a blob whatever
            // its length.
            if ((e.entrada->getType(&status, i) & ~1u) != SQL_BLOB) {
                if (unsigned(textos[i].size()) > kMaxVarchar) {
                    throw ErroBanco(
                        QStringLiteral("Texto longo demais para o parâmetro %1 do comando: %2")
                            .arg(i + 1)
                            .arg(sql_));
                }
                // Capacity doubles from 64 up to the text's size and is clipped to kMaxVarchar.
                // For example, 100 bytes gives 128, 5000 gives 8192, and 20000 reaches 32768 and
                // is clipped to 32765.
                capacidade = 64;
                while (capacidade < std::uint64_t(textos[i].size())) {
                    capacidade *= 2;
                }
                capacidade = std::min<std::uint64_t>(capacidade, kMaxVarchar);
            }
        }
        // The capacity (or a decimal's scale) goes above the low 8 bits, which hold the value's
        // kind.
        assinatura[i] = (capacidade << 8) | std::uint64_t(v.kind());
    }
    // The layout is rebuilt only when none is cached or some parameter's kind, scale or text
    // capacity changed. Otherwise the buffer from the last run is reused.
    if (!metaEntrada_ || assinatura != assinatura_) {
        Firebird::IMetadataBuilder* b = e.entrada->getBuilder(&status);
        // Releases the builder on every exit, including when a status call throws.
        struct Libera {
            Firebird::IMetadataBuilder* b;
            ~Libera() { b->release(); }
        } libera{b};
        for (unsigned i = 0; i < n; ++i) {
            const unsigned original = e.entrada->getType(&status, i) & ~1u;
            const Value& v = parametros_[i];
            switch (v.kind()) {
                // A NULL keeps the declared type with the nullable bit set, and its data bytes are
                // never written.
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
                // A decimal travels as a scaled INT64. For example, units 12345 with scale 2 is
                // sent with scale -2 and read by the server as 123.45.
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
        // The buffer is resized and zeroed only when the layout changes.
        bufferEntrada_.assign(metaEntrada_->getMessageLength(&status), 0);
    }
    Firebird::IMessageMetadata* m = metaEntrada_;
    unsigned char* buf = bufferEntrada_.data();
    for (unsigned i = 0; i < n; ++i) {
        const Value& v = parametros_[i];
        unsigned char* dado = buf + m->getOffset(&status, i);
        // The indicator is written for every parameter because the buffer keeps the previous run's
        // bytes.
        escreve<short>(buf + m->getNullOffset(&status, i), v.isNull() ? -1 : 0);
        switch (v.kind()) {
            case Value::Kind::Null:
                break;
            case Value::Kind::Text:
                if ((m->getType(&status, i) & ~1u) == SQL_BLOB) {
                    // The blob is created in the run's transaction and filled in 32768-byte
                    // segments. For example, 70000 bytes go as 32768, 32768 and 4464. If writing
                    // fails the blob is released here, since nothing else refers to it.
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
                    // VARYING layout: a 2-byte length, then the bytes. The length fits because the
                    // capacity is never below the text's size.
                    escreve<unsigned short>(dado, static_cast<unsigned short>(t.size()));
                    std::memcpy(dado + sizeof(unsigned short), t.constData(), size_t(t.size()));
                }
                break;
            case Value::Kind::Int32:
                // An Int32 value is read as 64 bits and narrowed to the declared SQL_LONG.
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

// The start time is taken before the announcement and the transaction choice, so the time passed
// to chamaMotor includes them. If the call throws, a transaction of its own is rolled back by
// Escolha's destructor rather than committed.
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
        // A statement with a cursor is opened and closed at once, without fetching; afetadas then
        // stays 0.
        if (e.temCursor) {
            Firebird::IResultSet* rs =
                e.stmt->openCursor(&status, escolha.handle, meta, entrada, nullptr, 0);
            rs->close(&status);
        } else {
            // A singleton result needs a buffer to land in, but its row is discarded.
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

// The Cursor shares estado_ and takes over a transaction of the call's own, so both outlive this
// Comando and that transaction ends with the cursor.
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
    c.escritasNaAbertura_ = escritasDoProcesso();
    c.buffer_.assign(e.tamanhoSaida, 0);
    auto chamada = [&] {
        if (e.temCursor) {
            c.resultado_ = e.stmt->openCursor(&status, escolha.handle, meta, entrada, e.saida, 0);
        } else {
            e.stmt->execute(&status, escolha.handle, meta, entrada,
                            e.colunas.empty() ? nullptr : e.saida,
                            e.colunas.empty() ? nullptr : c.buffer_.data());
            // Without a cursor, a statement with output columns has already placed its single row
            // in the cursor's buffer.
            c.linhaUnica_ = !e.colunas.empty();
        }
    };
    chamaMotor(e, inicio, chamada);
    // These are set only after the engine call succeeded. If it throws, the own transaction is
    // rolled back with `escolha`.
    c.idTransacao_ = escolha.id;
    c.propria_ = std::move(escolha.propria);
    return c;
}

}  // namespace tceto
