/*
 * Loads the Firebird client library at run time and keeps the master, utility and dispatcher
 * interfaces got from it. carrega is the only way to obtain a client, and it returns null with a
 * reason when loading or resolving fails. StatusFb wraps a status object from that master, and
 * when it holds errors it turns them into an ErroBanco. The ErroBanco carries the formatted
 * message and the gds codes.
 */
#include "db/ClienteFirebird.h"

#include <QLibrary>
#include <vector>

#include "core/Win1252.h"
#include "db/ErroBanco.h"

namespace tceto {

namespace {

using FuncaoMaster = Firebird::IMaster* (*)();

}  // namespace

QString ClienteFirebird::bibliotecaPadrao() {
#ifdef Q_OS_WIN
    return QStringLiteral("fbclient.dll");
#else
    return QStringLiteral("libfbclient.so.2");
#endif
}

std::shared_ptr<ClienteFirebird> ClienteFirebird::carrega(const QString& biblioteca,
                                                          QString* erro) {
    QLibrary lib(biblioteca);
    // Keeps the library loaded after this local QLibrary is destroyed, since the interface
    // pointers returned outlive it.
    lib.setLoadHints(QLibrary::PreventUnloadHint);
    auto falha = [&](const QString& motivo) -> std::shared_ptr<ClienteFirebird> {
        if (erro) {
            *erro = motivo;
        }
        return nullptr;
    };
    if (biblioteca.trimmed().isEmpty() || !lib.load()) {
        return falha(lib.errorString());
    }
    auto funcao = reinterpret_cast<FuncaoMaster>(lib.resolve("fb_get_master_interface"));
    if (!funcao) {
        return falha(lib.errorString());
    }
    Firebird::IMaster* master = funcao();
    if (!master) {
        return falha(QStringLiteral("fb_get_master_interface"));
    }
    return std::shared_ptr<ClienteFirebird>(new ClienteFirebird(biblioteca, master));
}

ClienteFirebird::ClienteFirebird(QString biblioteca, Firebird::IMaster* master)
    : biblioteca_(std::move(biblioteca)),
      master_(master),
      util_(master->getUtilInterface()),
      provedor_(master->getDispatcher()) {}

ClienteFirebird::~ClienteFirebird() {
    // Only the dispatcher is released here; the master and utility interfaces are not.
    provedor_->release();
}

StatusFb::StatusFb(const ClienteFirebird& cliente)
    : BaseStatusWrapper(cliente.master()->getStatus()), util_(cliente.util()) {}

StatusFb::~StatusFb() {
    status->dispose();
}

void StatusFb::checkException(StatusFb* s) {
    // Throws only when the wrapper's dirty flag is set and the state carries errors.
    if (s->dirty && (s->getState() & Firebird::IStatus::STATE_ERRORS)) {
        s->lanca();
    }
}

void StatusFb::lanca() {
    // formatStatus writes a NUL-terminated message into 8192 bytes; qstrnlen bounds the read if no
    // NUL appears. Trailing newlines are stripped and the bytes decoded as Windows-1252.
    std::vector<char> buffer(8192);
    util_->formatStatus(buffer.data(), static_cast<unsigned>(buffer.size()), status);
    QByteArrayView bruto(buffer.data(), qstrnlen(buffer.data(), uint(buffer.size())));
    while (bruto.endsWith('\n')) {
        bruto.chop(1);
    }
    QString texto = deWin1252(bruto);
    std::vector<std::intptr_t> codigos;
    // The error vector is a run of type/value entries ending at isc_arg_end. isc_arg_cstring
    // entries carry two values, a length and a pointer, and are skipped whole. Only isc_arg_gds
    // codes are kept, in order.
    for (const std::intptr_t* v = status->getErrors(); *v != isc_arg_end;) {
        const std::intptr_t tipo = *v++;
        if (tipo == isc_arg_cstring) {
            v += 2;
            continue;
        }
        if (tipo == isc_arg_gds) {
            codigos.push_back(*v);
        }
        ++v;
    }
    // The status is cleared before throwing so that it can be reused once the exception has been
    // caught.
    clearException();
    throw ErroBanco(texto, std::move(codigos));
}

}  // namespace tceto
