#include "db/Conexao.h"

#include <QFile>
#include <QScopeGuard>

#include "core/Win1252.h"
#include "db/Cursor.h"
#include "db/ErroBanco.h"

namespace tceto {

namespace detalhe {

Firebird::ITransaction* EstadoConexao::handle(std::uint64_t id) const {
    auto it = transacoes.find(id);
    return it == transacoes.end() ? nullptr : it->second.handle;
}

void EstadoConexao::encerraTransacao(std::uint64_t id, bool commit) {
    auto it = transacoes.find(id);
    if (it == transacoes.end()) {
        throw ErroBanco(QStringLiteral("A transação não está ativa."));
    }
    Firebird::ITransaction* tra = it->second.handle;
    StatusFb status(*cliente);
    if (commit) {
        // On failure the handle stays registered, still active, for the caller's rollback. A
        // failure of the events handled meanwhile may come after the commit was made, which
        // freed the handle. Found again by its id: those events may have begun or ended others.
        bool feito = false;
        const auto esquece = qScopeGuard([&] {
            if (feito) {
                transacoes.erase(id);
            }
        });
        chamaConexao(*this, [&] {
            tra->commit(&status);
            feito = true;
        });
        return;
    }
    transacoes.erase(it);
    chamaConexao(*this, [&] {
        try {
            tra->rollback(&status);
        } catch (const ErroBanco&) {
            // The server is gone or refused: the client's handle must still be freed, and the
            // transaction counts as ended, as the server ends it with the attachment.
            tra->release();
            throw;
        }
    });
}

ErroBanco conexaoFechada() {
    return ErroBanco(QStringLiteral("A conexão com a base de dados não está aberta."));
}

void EstadoConexao::descartaTodas() noexcept {
    while (!transacoes.empty()) {
        try {
            encerraTransacao(transacoes.rbegin()->first, false);
        } catch (...) {
        }
    }
}

}  // namespace detalhe

// ---------------------------------------------------------------------------------- Transacao

Transacao::Transacao(std::shared_ptr<detalhe::EstadoConexao> conexao, std::uint64_t id)
    : conexao_(std::move(conexao)), id_(id) {}

Transacao::~Transacao() {
    abandona();
}

Transacao::Transacao(Transacao&& outra) noexcept
    : conexao_(std::move(outra.conexao_)), id_(std::exchange(outra.id_, 0)) {}

Transacao& Transacao::operator=(Transacao&& outra) noexcept {
    if (this != &outra) {
        abandona();
        conexao_ = std::move(outra.conexao_);
        id_ = std::exchange(outra.id_, 0);
    }
    return *this;
}

void Transacao::abandona() noexcept {
    if (ativa()) {
        try {
            rollback();
        } catch (...) {
        }
    }
    conexao_.reset();
    id_ = 0;
}

bool Transacao::ativa() const {
    return conexao_ && conexao_->handle(id_) != nullptr;
}

Firebird::ITransaction* Transacao::handle() const {
    return conexao_ ? conexao_->handle(id_) : nullptr;
}

void Transacao::commit() {
    if (!conexao_) {
        throw ErroBanco(QStringLiteral("A transação não está ativa."));
    }
    conexao_->encerraTransacao(id_, true);
}

void Transacao::rollback() {
    if (!conexao_) {
        throw ErroBanco(QStringLiteral("A transação não está ativa."));
    }
    conexao_->encerraTransacao(id_, false);
}

// ---------------------------------------------------------------------------------- Conexao

Conexao::Conexao(std::shared_ptr<ClienteFirebird> cliente) : cliente_(std::move(cliente)) {}

Conexao::~Conexao() {
    desconecta();
}

void Conexao::defineCliente(std::shared_ptr<ClienteFirebird> cliente) {
    desconecta();
    cliente_ = std::move(cliente);
}

const ClienteFirebird& Conexao::cliente() const {
    if (!cliente_) {
        throw ErroBanco(QStringLiteral("A biblioteca cliente do Firebird não foi carregada."));
    }
    return *cliente_;
}

void Conexao::conecta(const ParametrosConexao& parametros) {
    abre(parametros, false, {});
}

void Conexao::criaBanco(const ParametrosConexao& parametros, const QString& charset) {
    abre(parametros, true, charset);
}

void Conexao::abre(const ParametrosConexao& parametros, bool criar, const QString& charset) {
    desconecta();
    StatusFb status(cliente());
    Firebird::IXpbBuilder* dpb =
        cliente_->util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    struct Descarta {
        Firebird::IXpbBuilder* b;
        ~Descarta() { b->dispose(); }
    } descarta{dpb};
    auto texto = [&](unsigned char tag, const QString& valor) {
        const QByteArray bytes = paraWin1252(valor);
        dpb->insertBytes(&status, tag, bytes.constData(), unsigned(bytes.size()));
    };
    texto(isc_dpb_user_name, parametros.usuario);
    texto(isc_dpb_password, parametros.senha);
    if (!parametros.papel.isEmpty()) {
        texto(isc_dpb_sql_role_name, parametros.papel);
    }
    dpb->insertString(&status, isc_dpb_lc_ctype, "NONE");
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    // No page cache size of our own: the engine's (2048 pages, or what the database or its
    // configuration sets) serves a run as well as larger ones, which only add their size to the
    // program's memory. The attachment's buffer count would not change it anyway: a shared cache
    // takes its size from the configuration alone.
    if (criar) {
        dpb->insertInt(&status, isc_dpb_page_size, 8192);
        dpb->insertString(&status, isc_dpb_set_db_charset, charset.toLatin1().constData());
    }
    const QByteArray caminho = QFile::encodeName(parametros.banco);
    const unsigned tamanho = dpb->getBufferLength(&status);
    const unsigned char* buffer = dpb->getBuffer(&status);
    Firebird::IAttachment* anexo =
        criar ? cliente_->provedor()->createDatabase(&status, caminho.constData(), tamanho, buffer)
              : cliente_->provedor()->attachDatabase(&status, caminho.constData(), tamanho, buffer);
    estado_ = std::make_shared<detalhe::EstadoConexao>();
    estado_->cliente = cliente_;
    estado_->anexo = anexo;
}

void Conexao::desconecta() noexcept {
    if (!estado_) {
        return;
    }
    std::shared_ptr<detalhe::EstadoConexao> estado = std::move(estado_);
    // A batch of rows its thread may still be fetching ends before anything is closed under it.
    detalhe::recolheLote(*estado);
    estado->descartaTodas();
    if (estado->anexo) {
        try {
            StatusFb status(*estado->cliente);
            estado->anexo->detach(&status);
        } catch (...) {
            // A connection that cannot say goodbye (server gone) is dropped all the same.
            estado->anexo->release();
        }
        estado->anexo = nullptr;
    }
}

bool Conexao::conectada() const {
    return estado_ && estado_->anexo;
}

Firebird::IAttachment* Conexao::anexo() const {
    if (!conectada()) {
        throw detalhe::conexaoFechada();
    }
    return estado_->anexo;
}

Transacao Conexao::iniciaTransacao() {
    return inicia(true, true);
}

Transacao Conexao::iniciaTransacaoInterna() {
    return inicia(false, true);
}

Transacao Conexao::iniciaTransacaoSemEspera() {
    return inicia(false, false);
}

Transacao Conexao::inicia(bool explicita, bool espera) {
    Firebird::IAttachment* att = anexo();
    // A row another user holds in an open transaction is waited for a few seconds, never for
    // ever: the window would hang as long as the other user keeps it. The write then fails as a
    // conflict does.
    const unsigned char tpb[] = {isc_tpb_version3,
                                 isc_tpb_write,
                                 isc_tpb_read_committed,
                                 isc_tpb_rec_version,
                                 static_cast<unsigned char>(espera ? isc_tpb_wait : isc_tpb_nowait),
                                 isc_tpb_lock_timeout,
                                 1,
                                 static_cast<unsigned char>(kEsperaTravaSegundos)};
    // Without waiting the timeout means nothing and is left out.
    const unsigned tamanho = espera ? sizeof tpb : sizeof tpb - 3;
    StatusFb status(*cliente_);
    Firebird::ITransaction* tra = nullptr;
    try {
        chamaConexao(*estado_, [&] { tra = att->startTransaction(&status, tamanho, tpb); });
    } catch (...) {
        if (tra) {
            // Begun, but the events handled meanwhile failed: no one would end it.
            try {
                StatusFb fim(*cliente_);
                tra->rollback(&fim);
            } catch (...) {
                tra->release();
            }
        }
        throw;
    }
    const std::uint64_t id = estado_->proximoId++;
    estado_->transacoes[id] = {tra, explicita};
    return Transacao(estado_, id);
}

bool Conexao::emTransacao() const {
    return idTransacaoAtual() != 0;
}

std::uint64_t Conexao::idTransacaoAtual() const {
    if (!estado_) {
        return 0;
    }
    for (auto it = estado_->transacoes.rbegin(); it != estado_->transacoes.rend(); ++it) {
        if (it->second.explicita) {
            return it->first;
        }
    }
    return 0;
}

}  // namespace tceto
