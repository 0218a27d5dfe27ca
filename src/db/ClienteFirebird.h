#pragma once

#include <firebird/Interface.h>

#include <QString>
#include <memory>

namespace tceto {

// The Firebird client library, loaded at run time so that the settings can name it (key DLL) and
// a missing library becomes a message instead of a program that does not start. The library stays
// loaded until the process ends: the engine it may embed keeps threads and exit handlers of its
// own that must not lose their code.
class ClienteFirebird {
  public:
    // The platform's client library when the settings name none.
    static QString bibliotecaPadrao();

    // Loads `biblioteca` (a file name looked up the platform's way, or a path). nullptr when it
    // cannot be loaded or is no Firebird 3 client; `erro` then receives the loader's reason.
    static std::shared_ptr<ClienteFirebird> carrega(const QString& biblioteca,
                                                    QString* erro = nullptr);

    ~ClienteFirebird();
    ClienteFirebird(const ClienteFirebird&) = delete;
    ClienteFirebird& operator=(const ClienteFirebird&) = delete;

    const QString& biblioteca() const { return biblioteca_; }
    Firebird::IMaster* master() const { return master_; }
    Firebird::IUtil* util() const { return util_; }
    // The dispatcher: opens local files through the embedded engine and "host:path" through the
    // network, by the same calls.
    Firebird::IProvider* provedor() const { return provedor_; }

  private:
    ClienteFirebird(QString biblioteca, Firebird::IMaster* master);

    QString biblioteca_;
    Firebird::IMaster* master_;
    Firebird::IUtil* util_;
    Firebird::IProvider* provedor_;
};

// A status for the client's calls that throws ErroBanco, with the full formatted text, as soon as
// a call reports an error.
class StatusFb : public Firebird::BaseStatusWrapper<StatusFb> {
  public:
    explicit StatusFb(const ClienteFirebird& cliente);
    ~StatusFb();
    StatusFb(const StatusFb&) = delete;
    StatusFb& operator=(const StatusFb&) = delete;

    static void checkException(StatusFb* status);

  private:
    [[noreturn]] void lanca();

    Firebird::IUtil* util_;
};

}  // namespace tceto
