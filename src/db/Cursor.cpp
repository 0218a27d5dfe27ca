/*
 * Reads a statement's rows into one buffer and decodes fields on demand from each column's
 * offsets. proximo hands out rows from a batch fetched ahead when one is held. Otherwise it
 * refills the batch on the connection's thread through chamaMotor, or waits for a batch the
 * connection's worker is fetching. When neither applies, it fetches a single row. The connection's
 * emVoo names the one batch in flight. recolheLote waits for that batch so that another call can
 * use the thread, and the cursor takes the rows later. tomaLote turns a Cancel met during a batch
 * into the failure of the next row.
 */
#include "db/Cursor.h"

#include <QByteArray>
#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <functional>

#include "core/Win1252.h"
#include "db/ConversaoValores.h"
#include "db/DuranteComandos.h"
#include "db/ErroBanco.h"
#include "db/EstadoComando.h"
#include "db/Trabalhador.h"

namespace tceto {

namespace detalhe {

// A batch of rows fetched on the connection's thread, and what ended it.
struct LoteAdiante {
    // Rows lie back to back, each the size of the cursor's buffer. The storage swaps with the
    // cursor's adiante_ and is reused.
    std::vector<unsigned char> linhas;
    size_t lidas = 0;
    // Set when fetchNext answered something other than RESULT_OK.
    bool fim = false;
    std::exception_ptr falha;
    // Holds a copy of the error only when it carried isc_cancelled.
    std::optional<ErroBanco> cancelamento;
    // The span's count of Cancels as the fetch began.
    std::uint64_t cancelamentosAntes = 0;
    // Set while its call may still run: whoever waits for it first resets it.
    std::shared_ptr<TrabalhadorConexao> trabalhador;
    // The call handed to the worker, kept in the batch that the cursor's voo_ owns.
    std::function<void()> tarefa;
};

// If a batch is in flight, waits in steps of kPassoEspera until it is done, then concludes it and
// drops the worker. Errors from conclui are swallowed because the function is noexcept. The
// cleared trabalhador tells recebeLote that the wait is already over.
void recolheLote(detalhe::EstadoConexao& conexao) noexcept {
    // The pointer is cleared before waiting, so no second caller waits for the same batch.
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

}  // namespace detalhe

namespace {

using detalhe::aguardaChamada;
using detalhe::atendeCancelamentoPendente;
using detalhe::chamaMotor;
using detalhe::decodifica;
using detalhe::eLeitura;
using detalhe::escritasDoProcesso;
using detalhe::kIntervaloEventos;
using detalhe::le;
using detalhe::naThreadDaConexao;
using detalhe::paraData;
using detalhe::paraHora;
using detalhe::potencia10;
using detalhe::recolheLote;
using detalhe::Relogio;

// A batch of rows fetched ahead ends at whichever of these comes first: its rows are handed out
// between two looks at the window's events, and a wide row does not hold much memory.
constexpr size_t kLinhasAdiante = 512;
constexpr size_t kBytesAdiante = size_t(1) << 20;

// Fetches up to `maximo` rows, for at most kIntervaloEventos; the failure that ends the batch is
// kept for the row that met it.
void buscaLote(Firebird::IResultSet* resultado, StatusFb* status, detalhe::LoteAdiante& lote,
               size_t tamanho, size_t maximo) {
    // The batch object is reused from one fetch to the next, so everything from the last one is
    // reset.
    lote.lidas = 0;
    lote.fim = false;
    lote.falha = nullptr;
    lote.cancelamento.reset();
    const Relogio::time_point limite = Relogio::now() + kIntervaloEventos;
    try {
        while (lote.lidas < maximo) {
            // Row k is written at offset k × tamanho. preparaLote sized the storage to
            // linhasPorLote rows, and that is also the maximo passed in.
            if (resultado->fetchNext(status, lote.linhas.data() + lote.lidas * tamanho) !=
                Firebird::IStatus::RESULT_OK) {
                lote.fim = true;
                break;
            }
            ++lote.lidas;
            // At least one row is fetched before the clock is checked, so a slow engine still
            // yields one row per batch.
            if (Relogio::now() >= limite) {
                break;
            }
        }
    } catch (const ErroBanco& erro) {
        // The failure is kept rather than thrown, and the rows read before it stay counted in
        // lidas.
        lote.falha = std::current_exception();
        if (erro.temCodigo(isc_cancelled)) {
            lote.cancelamento = erro;
        }
    } catch (...) {
        lote.falha = std::current_exception();
    }
}

size_t linhasPorLote(size_t tamanho) {
    // A 100-byte row gives 1048576 / 100 = 10485, clamped to 512. A 4 MB row gives 0, raised to 1.
    // A size of 0 is treated as 1.
    return std::clamp<size_t>(kBytesAdiante / std::max<size_t>(tamanho, 1), 1, kLinhasAdiante);
}

bool igualSemCaixa(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

Cursor::Cursor() = default;

Cursor::~Cursor() {
    fecha();
}

// The source's handle, flags and counts are reset, so its own fecha finds no result set or batch
// to deal with. inicio_ and escritasNaAbertura_ are plain values and are copied.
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
      emVoo_(std::exchange(o.emVoo_, false)),
      retem_(std::exchange(o.retem_, false)) {}

Cursor& Cursor::operator=(Cursor&& o) noexcept {
    if (this != &o) {
        // The cursor's own rows, result set and transaction are released before it takes the
        // other's.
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
        retem_ = std::exchange(o.retem_, false);
    }
    return *this;
}

bool Cursor::aberto() const {
    return resultado_ != nullptr || linhaUnica_;
}

// The order matters. First, the in-flight batch is waited for, since the worker writes through
// resultado_ and status_. Then the held rows are dropped and the release is reported. Then the
// result set is closed. Last, the cursor's own transaction ends.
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
    atualizaRetencao();
    if (resultado_ && !comando_->conexao->anexo) {
        // The detach freed what the handle points into: any call on it, even its release, may
        // lock a mutex that is gone. Its few bytes are left to the process's end.
        resultado_ = nullptr;
    }
    if (resultado_) {
        try {
            StatusFb status(*comando_->conexao->cliente);
            // If close throws, release still frees the handle.
            resultado_->close(&status);
        } catch (...) {
            resultado_->release();
        }
        resultado_ = nullptr;
    }
    // The cursor's own transaction is committed. If the commit fails, it is rolled back, and any
    // error from that is swallowed.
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
    // A procedure's single row is already in the buffer and is handed out once.
    if (linhaUnica_) {
        linhaUnica_ = false;
        temLinha_ = true;
        return true;
    }
    if (!resultado_) {
        temLinha_ = false;
        return false;
    }
    if (!comando_->conexao->anexo) {
        // Its connection was closed under it: the handles are gone (see fecha), and so are the
        // rows it still held, whose transaction ended with the connection.
        fecha();
        throw detalhe::conexaoFechada();
    }
    // The status is created on the first fetch and reused for every later one.
    if (!status_) {
        status_ = std::make_unique<StatusFb>(*comando_->conexao->cliente);
    }
    // The guard reports retention on every exit, including throws.
    const auto retencao = qScopeGuard([this] { atualizaRetencao(); });
    // A refill happens only when every held row is handed out and no end or failure is pending.
    if (proximaAdiante_ == linhasAdiante_ && !falhaAdiante_ && !fimAdiante_) {
        if (emVoo_) {
            recebeLote();
        } else if (podeLerAdiante()) {
            leAdiante();
        }
        // In sequence mode, the next batch is launched on the worker once a batch that did not end
        // is taken, so the worker fetches while the caller handles these rows.
        if (emSequencia_ && linhasAdiante_ > 0 && !fimAdiante_ && !falhaAdiante_ &&
            podeLerAdiante()) {
            lancaLote();
        }
    }
    temAnterior_ = temLinha_;
    if (temAnterior_) {
        // buffer_ takes the older storage to be overwritten, and anterior_ keeps the current row.
        // The resize gives anterior_ room the first time, when it is still empty.
        anterior_.resize(buffer_.size());
        buffer_.swap(anterior_);
    }
    if (proximaAdiante_ < linhasAdiante_) {
        // A Cancel handled since the batch was read stops the read as the row's fetch would have.
        if (naThreadDaConexao()) {
            atendeCancelamentoPendente(*comando_);
        }
        // Row k of the batch is copied out from offset k × buffer size.
        std::memcpy(buffer_.data(), adiante_.data() + proximaAdiante_ * buffer_.size(),
                    buffer_.size());
        ++proximaAdiante_;
        temLinha_ = true;
        return true;
    }
    if (falhaAdiante_) {
        // A failure met ahead is thrown only after the rows before it are handed out. The exchange
        // makes sure it is thrown just once.
        std::rethrow_exception(std::exchange(falhaAdiante_, nullptr));
    }
    if (fimAdiante_) {
        fecha();
        return false;
    }
    int resultado = Firebird::IStatus::RESULT_NO_DATA;
    auto busca = [&] { resultado = resultado_->fetchNext(status_.get(), buffer_.data()); };
    // The first call always takes this path, because buscou_ is still false. From the second call
    // on, podeLerAdiante can allow a batch.
    chamaMotor(*comando_, inicio_, busca);
    buscou_ = true;
    if (resultado == Firebird::IStatus::RESULT_OK) {
        temLinha_ = true;
        return true;
    }
    // A fetch that yields no row, at the end or otherwise, closes the cursor.
    fecha();
    return false;
}

// Every condition must hold: a row was already fetched, the call is on the connection's thread, no
// write happened since the statement opened, and the statement is a read.
bool Cursor::podeLerAdiante() const {
    // The first row is fetched alone: a caller that changes the rows it reads does so from then
    // on, and its write keeps every later row from being fetched ahead.
    return buscou_ && naThreadDaConexao() && escritasDoProcesso() == escritasNaAbertura_ &&
           eLeitura(*comando_);
}

void Cursor::preparaLote() {
    if (!voo_) {
        voo_ = std::make_unique<detalhe::LoteAdiante>();
    }
    // The storage may be the batch's old rows, swapped in by tomaLote, so resizing reuses it.
    voo_->linhas.resize(linhasPorLote(buffer_.size()) * buffer_.size());
    // The Cancel count is noted here so that tomaLote can tell whether a Cancel arrived during the
    // fetch.
    voo_->cancelamentosAntes = detalhe::cancelamentosNoPeriodo();
}

// Fetches a batch synchronously through chamaMotor and takes it at once. Only a failure on the
// batch's first row is thrown here; a later failure waits for its row.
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
    chamaMotor(*comando_, inicio_, busca);
    tomaLote();
}

// Hands the next batch to the connection's worker. When there is no worker, or any batch is
// already in flight on the connection, nothing is launched, and the next refill fetches
// synchronously.
void Cursor::lancaLote() {
    detalhe::EstadoConexao& conexao = *comando_->conexao;
    if (!conexao.trabalhador || conexao.emVoo) {
        return;
    }
    preparaLote();
    detalhe::LoteAdiante& lote = *voo_;
    // The task captures raw pointers. fecha and recolheLote wait for it before the batch or the
    // handles go away.
    lote.tarefa = [resultado = resultado_, status = status_.get(), lote = &lote,
                   tamanho = buffer_.size()] {
        buscaLote(resultado, status, *lote, tamanho, linhasPorLote(tamanho));
    };
    lote.trabalhador = conexao.trabalhador;
    // Marking the batch on the connection makes any other call wait for it through recolheLote.
    conexao.emVoo = &lote;
    emVoo_ = true;
    lote.trabalhador->inicia(lote.tarefa);
}

// If recolheLote already waited, trabalhador is null and only the rows are taken. Otherwise the
// connection's mark is cleared if it still names this batch, and the wait goes through
// aguardaChamada.
void Cursor::recebeLote() {
    emVoo_ = false;
    detalhe::LoteAdiante& lote = *voo_;
    std::exception_ptr falhaEventos;
    if (lote.trabalhador) {
        detalhe::EstadoConexao& conexao = *comando_->conexao;
        if (conexao.emVoo == &lote) {
            conexao.emVoo = nullptr;
        }
        const std::shared_ptr<detalhe::TrabalhadorConexao> trabalhador =
            std::exchange(lote.trabalhador, nullptr);
        // The batch's own call throws nothing (its failure is kept with its rows): what is thrown
        // here is the events'. The batch is taken all the same, for a caller that reads on.
        try {
            aguardaChamada(conexao, comando_.get(), inicio_, trabalhador);
        } catch (...) {
            falhaEventos = std::current_exception();
        }
    }
    tomaLote();
    if (falhaEventos) {
        std::rethrow_exception(falhaEventos);
    }
}

// The swap gives adiante_ the fetched rows and gives the batch the old storage to reuse.
void Cursor::tomaLote() {
    detalhe::LoteAdiante& lote = *voo_;
    adiante_.swap(lote.linhas);
    linhasAdiante_ = lote.lidas;
    proximaAdiante_ = 0;
    fimAdiante_ = lote.fim;
    falhaAdiante_ = std::exchange(lote.falha, nullptr);
    // Under a Cancel the rows held are discarded, and the next row throws ComandoInterrompido.
    if (lote.cancelamento && detalhe::canceladoNoPeriodo()) {
        // The Cancel stops the read at once: the rows fetched before it are not worth waiting for.
        linhasAdiante_ = 0;
        falhaAdiante_ = std::make_exception_ptr(
            ComandoInterrompido(lote.cancelamento->texto(), lote.cancelamento->codigos()));
    } else if (lote.cancelamentosAntes != detalhe::cancelamentosNoPeriodo() &&
               leiturasInterrompiveis() && !falhaAdiante_) {
        // A Cancel met the batch's fetch as it ended, too late for the engine to act on it.
        linhasAdiante_ = 0;
        fimAdiante_ = false;
        falhaAdiante_ = std::make_exception_ptr(detalhe::leituraCancelada());
    }
}

void Cursor::atualizaRetencao() noexcept {
    // Rows are retained while a batch is in flight or while rows remain to be handed out.
    const bool retem = emVoo_ || proximaAdiante_ < linhasAdiante_;
    // Only changes are reported, so calls to retemLinhasAdiante alternate between true and false.
    if (retem != retem_) {
        retem_ = retem;
        detalhe::retemLinhasAdiante(retem);
    }
}

int Cursor::quantidadeColunas() const {
    return comando_ ? int(comando_->colunas.size()) : 0;
}

const Coluna& Cursor::coluna(int i) const {
    return comando_->colunas.at(size_t(i));
}

// The search is linear, and with duplicate names the first match wins.
int Cursor::indice(QStringView nome) const {
    for (int i = 0; i < quantidadeColunas(); ++i) {
        if (igualSemCaixa(comando_->colunas[size_t(i)].nome, nome)) {
            return i;
        }
    }
    return -1;
}

// With no current row this throws ErroBanco. An index out of range throws from at().
const unsigned char* Cursor::campo(int i) const {
    if (!temLinha_) {
        throw ErroBanco(QStringLiteral("Não há registro corrente."));
    }
    const Coluna& c = coluna(i);
    return buffer_.data() + c.offset;
}

bool Cursor::nulo(int i) const {
    // campo is called only for its checks. A nonzero null indicator means NULL.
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
    // The blob is opened in the cursor's transaction, looked up by id. That lookup fails once the
    // transaction has ended.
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
            // RESULT_SEGMENT marks a segment larger than the 32 KiB part, whose rest comes on the
            // next call. Any other result ends the loop.
            const int cc = blob->getSegment(&status, sizeof parte, parte, &lidos);
            if (cc != Firebird::IStatus::RESULT_OK && cc != Firebird::IStatus::RESULT_SEGMENT) {
                break;
            }
            r.append(parte, lidos);
        }
        blob->close(&status);
    } catch (...) {
        // On a throw, the blob handle is released before the error is passed on.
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
            // CHAR returns its full declared width, blanks included. VARYING starts with a 2-byte
            // length.
            return QByteArray(reinterpret_cast<const char*>(p), c.tamanho);
        case SQL_VARYING:
            return QByteArray(reinterpret_cast<const char*>(p) + sizeof(unsigned short),
                              le<unsigned short>(p));
        case SQL_BLOB:
            return leBlob(i);
        default:
            // Any other type is written as text and then encoded as Windows-1252.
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
            // A negative scale makes the integer a fixed-point number, so it is written as a
            // Decimal.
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
            // A text converts only if, once trimmed, it is a whole integer.
            const qint64 v = texto(i).trimmed().toLongLong(&ok);
            if (!ok) {
                falhaConversao(i, "inteiro");
            }
            return v;
        }
        default:
            falhaConversao(i, "inteiro");
    }
    // A scaled value converts only when it is whole. With scale -2, 1200 gives 12, and 1250
    // throws.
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
    // A positive scale is treated as 0.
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
            // These types go through their text form. Floating values therefore parse the text
            // that textoReal wrote.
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
            // A Decimal with units 12345 and scale 2 gives 12345 / 100 = 123.45.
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
            // A DATE becomes that day at midnight, UTC.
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
            // Unscaled SHORT and LONG become qint32, and unscaled INT64 becomes qint64.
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
            // A floating value becomes a Decimal when its text parses as one; otherwise the text
            // itself is kept.
            if (auto d = Decimal::fromText(t)) {
                return Value(*d);
            }
            return Value(t);
        }
        case SQL_TYPE_DATE:
            return Value(*data(i));
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP ts = le<ISC_TIMESTAMP>(p);
            // A TIMESTAMP is kept as its date and time pair, without the UTC conversion that
            // dataHora makes.
            return Value(paraData(ts.timestamp_date), paraHora(ts.timestamp_time));
        }
        default:
            // Texts, blobs, times and booleans arrive as their text.
            return Value(texto(i));
    }
}

}  // namespace tceto
