#pragma once

#include <QString>
#include <QStringView>
#include <stdexcept>

namespace tceto {

// A folder or a settings value that could not be used; the message is the user's text.
class ErroCaminho : public std::runtime_error {
  public:
    explicit ErroCaminho(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// The executable's folder stands for the installation: the settings file and the problem log
// live there. Tests and the headless driver point it elsewhere; an empty text restores the
// application's own folder.
void definePastaExecutavel(const QString& pasta);
// The executable's folder in native form, ending in a separator.
QString pastaExecutavel();

// The value of an environment variable; empty when it is not set.
QString LeVariavelAmbiente(const QString& nome);

// The per-user folder of the product, where terminal servers keep each user's copy of the
// settings: APPDATA + "\Damroske\ZORV_8\" (with "/" when APPDATA holds one). Without APPDATA it
// is empty on Windows and under the XDG configuration folder elsewhere.
QString pastaDoUsuario();

// The folder, ending in a separator, from which the settings file is to be read: the
// executable's folder, or in terminal mode (TERMINAL_SERVICES=S in the executable folder's
// ZORV.INI) the per-user folder, which receives a copy of the file on first use.
QString LocalIni(const QString& arquivo);

// The settings file as it is to be opened: LocalIni("ZORV.INI") + "zorv.ini", found without
// regard to case, in native form.
QString arquivoZorvIni();

// The root of a settings path: everything before the first "ZORV_8" (any case) followed by
// "ZORV_8"; a value without it is its own root. D:\zorv_8\CIDADES\X\ gives D:\ZORV_8.
QString raizZorv(QStringView valor);

// The folder (or database path) of a path code, read anew from the settings on every call. The
// texts are those of the product's Windows installations; pass them to caminhoNativo (files and
// folders) or caminhoBaseDados (the database) before use. The codes that create their folder
// throw ErroCaminho "Não é possível criar o diretório: <folder>" when they cannot; year
// arithmetic on a year or number that is not a whole number throws ErroCaminho as well.
QString PegaCaminho(const QString& codigo);

// A client-side path as the local system opens it: separators made native and, where the exact
// name does not exist, each part found without regard to letter case (ZORV.INI or zorv.ini).
// Parts that exist in no case are kept as given, so the result also names files to be created.
QString caminhoNativo(const QString& caminho);

// A database path for the connection: "server:path" goes to the server unchanged; a local file
// path is made native as above.
QString caminhoBaseDados(const QString& caminho);

}  // namespace tceto
