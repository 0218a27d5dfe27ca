#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tceto {

// Every failure of the database layer: the server's refusals, a lost connection, a client library
// that cannot be loaded, a value that cannot be read as the type asked for. The text is the full
// status text, every line of it, as the server wrote it (decoded from Windows-1252): the user's
// error messages look for keywords and constraint names anywhere in it.
class ErroBanco : public std::runtime_error {
  public:
    explicit ErroBanco(const QString& texto, std::vector<std::intptr_t> codigos = {});

    const QString& texto() const { return texto_; }

    // The engine's error codes (isc_...), in the order of the status, for callers that must tell
    // one refusal from another without parsing the text.
    const std::vector<std::intptr_t>& codigos() const { return codigos_; }
    bool temCodigo(std::intptr_t codigo) const;
    // A row held by another transaction (a lock conflict, a deadlock, a concurrent update, a
    // wait on it that timed out).
    bool conflitoDeTrava() const;
    // The connection is gone: the server died or was cut off, or the attachment was shut down.
    bool conexaoPerdida() const;

    // The text for the user of a write that failed: what could not be done (`acao`), for a row
    // another user holds the reason in Portuguese, naming the row (`registro`; the engine speaks
    // of a deadlock, which it is not), then the engine's text as it came (the support reads it).
    QString textoPara(const QString& acao,
                      const QString& registro = QStringLiteral("um registro")) const;

  private:
    QString texto_;
    std::vector<std::intptr_t> codigos_;
};

// A read stopped by interrompeLeitura: the user cancelled the work it was part of.
class ComandoInterrompido : public ErroBanco {
  public:
    using ErroBanco::ErroBanco;
};

}  // namespace tceto
