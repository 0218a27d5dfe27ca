/*
 * Builds the connection settings from two INI files: the client library, server, exercise year and
 * database folder from ZORV.INI, and the account from TCETO.INI in the executable's folder. Each
 * call to leConfigConexao reads both files again. caminhoLocalLidoComoServidor then looks for a
 * colon in the resulting path that the client library would take as a server separator.
 */
#include "db/ConfigConexao.h"

#include "core/Caminhos.h"
#include "core/Ini.h"

namespace tceto {

QString arquivoTcetoIni() {
    return caminhoNativo(pastaExecutavel() + QStringLiteral("TCETO.INI"));
}

ConfigConexao leConfigConexao() {
    ConfigConexao c;
    const IniFile zorv(arquivoZorvIni());
    const QString ano = zorv.readString(u"ZORV", u"Ano");
    const QString dll = zorv.readString(u"ZORV", u"DLL");
    c.biblioteca = dll.trimmed().isEmpty() ? ClienteFirebird::bibliotecaPadrao() : dll;
    c.servidor = zorv.readString(u"ZORV", u"Servidor");
    // The file name is ZORV followed by Ano, so an Ano of 7 gives ZORV7.FDB inside PegaCaminho's
    // folder.
    const QString banco =
        PegaCaminho(QStringLiteral("B")) + QStringLiteral("ZORV") + ano + QStringLiteral(".FDB");
    c.banco = caminhoBaseDados(banco);
    // The program joins the folders of the path with a backslash (its Windows settings' way); a
    // setting written with "/" alone reads better with "/" throughout.
    c.bancoEscrito = zorv.readString(u"ZORV", u"Caminho_Base_Dados").contains(u'\\')
                         ? banco
                         : QString(banco).replace(u'\\', u'/');
    const IniFile tceto(arquivoTcetoIni());
    c.usuario = tceto.readString(u"CONEXAO", u"USUARIO");
    c.senha = tceto.readString(u"CONEXAO", u"SENHA");
    c.papel = tceto.readString(u"CONEXAO", u"PAPEL");
    return c;
}

bool ConfigConexao::caminhoLocalLidoComoServidor() const {
    if (!servidor.isEmpty()) {
        return false;
    }
#ifdef Q_OS_WIN
    // "C:\..." names a drive.
    const bool unidade =
        banco.size() >= 2 && banco[1] == u':' && banco[0].isLetter() && banco[0].unicode() < 128;
    // Searching past a drive colon: "C:\DB\A.FDB" starts at index 2 and finds none, so false.
    // "srv:C:\A.FDB" has no drive at index 1, so its colon at 3 counts.
    return banco.indexOf(u':', unidade ? 2 : 0) >= 0;
#else
    return banco.contains(u':');
#endif
}

}  // namespace tceto
