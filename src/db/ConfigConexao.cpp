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
    c.banco = caminhoBaseDados(PegaCaminho(QStringLiteral("B")) + QStringLiteral("ZORV") + ano +
                               QStringLiteral(".FDB"));
    const IniFile tceto(arquivoTcetoIni());
    c.usuario = tceto.readString(u"CONEXAO", u"USUARIO");
    c.senha = tceto.readString(u"CONEXAO", u"SENHA");
    c.papel = tceto.readString(u"CONEXAO", u"PAPEL");
    return c;
}

}  // namespace tceto
