#include "core/Mensagem.h"

#include <QCoreApplication>

namespace tceto {

Mensagem mensagemErro(const QString& texto, const QString& titulo) {
    return Mensagem{texto, titulo, IconeMensagem::Erro};
}

Mensagem mensagemAtencao(const QString& texto) {
    return Mensagem{texto, QStringLiteral("Atenção"), IconeMensagem::Aviso};
}

Mensagem mensagemInformacao(const QString& texto, const QString& titulo) {
    return Mensagem{texto, titulo, IconeMensagem::Informacao};
}

QString textoErroSistema(const QString& texto) {
    // Qt names the system's reasons in English and leaves their translation to the caller; they
    // are among the device texts of its own catalogue.
    const auto traduz = [](const QString& razao) {
        const QByteArray original = razao.toUtf8();
        return QCoreApplication::translate("QIODevice", original.constData());
    };
    const QString inteiro = traduz(texto);
    if (inteiro != texto) {
        return inteiro;
    }
    const qsizetype separador = texto.lastIndexOf(QStringLiteral(": "));
    if (separador < 0) {
        return texto;
    }
    return texto.first(separador + 2) + traduz(texto.mid(separador + 2));
}

}  // namespace tceto
