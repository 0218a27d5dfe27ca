#include "ui/ApresentadorCaixas.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace tceto {

QString textoParaTela(const QString& texto) {
    QString tela = texto;
    tela.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tela.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return tela;
}

namespace {

// A box wraps its text at blanks; a word wider than the screen (a path, an engine's text) would
// widen the box past the screen's edge. Such a word may break after a separator, or else after
// every so many characters, with no mark drawn.
QString quebraPalavrasLongas(const QString& texto) {
    constexpr qsizetype kMaximo = 40;
    const QChar quebra(0x200B);
    QString saida;
    saida.reserve(texto.size());
    qsizetype inicio = 0;
    while (inicio < texto.size()) {
        qsizetype fim = inicio;
        while (fim < texto.size() && !texto[fim].isSpace()) {
            ++fim;
        }
        const QStringView palavra = QStringView(texto).mid(inicio, fim - inicio);
        if (palavra.size() <= kMaximo) {
            saida += palavra;
        } else {
            qsizetype semQuebra = 0;
            for (const QChar c : palavra) {
                saida += c;
                if (++semQuebra >= kMaximo || c == u'/' || c == u'\\') {
                    saida += quebra;
                    semQuebra = 0;
                }
            }
        }
        if (fim < texto.size()) {
            saida += texto[fim];
        }
        inicio = fim + 1;
    }
    return saida;
}

}  // namespace

RespostaMensagem ApresentadorCaixas::mostra(const Mensagem& mensagem) {
    // Pending events run first, so the windows behind the box are drawn as they now are.
    QCoreApplication::processEvents();
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    switch (mensagem.icone) {
        case IconeMensagem::Nenhum:
            break;
        case IconeMensagem::Informacao:
            icone = QMessageBox::Information;
            break;
        case IconeMensagem::Aviso:
            icone = QMessageBox::Warning;
            break;
        case IconeMensagem::Erro:
            icone = QMessageBox::Critical;
            break;
        case IconeMensagem::Pergunta:
            icone = QMessageBox::Question;
            break;
    }
    QWidget* dono = nullptr;
    if (mensagem.dono == DonoMensagem::Aplicacao) {
        dono = janelaPrincipal_.data();
    } else if (mensagem.dono == DonoMensagem::Janela) {
        dono = qobject_cast<QWidget*>(mensagem.janela);
    }
    QMessageBox caixa(icone, mensagem.titulo, quebraPalavrasLongas(textoParaTela(mensagem.texto)),
                      QMessageBox::NoButton, dono);
    caixa.setTextFormat(Qt::PlainText);
    if (!mensagem.detalhes.isEmpty()) {
        caixa.setDetailedText(textoParaTela(mensagem.detalhes));
    }
    // A box may wait where no one looks (a screen no one sees, a program started from a
    // terminal): the terminal is told, once the box waits.
    QTimer::singleShot(0, &caixa, [&mensagem] {
        const QString linha = QStringLiteral("TCE-TO: a caixa \"%1\" espera uma resposta: %2\n")
                                  .arg(mensagem.titulo, textoParaTela(mensagem.texto).simplified());
        std::fputs(linha.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    });
    RespostaMensagem resposta = RespostaMensagem::Ok;
    if (mensagem.botoes != BotoesMensagem::Ok) {
        QPushButton* sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* nao = caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        caixa.setDefaultButton(mensagem.botoes == BotoesMensagem::SimNaoPadraoSim ? sim : nao);
        caixa.setEscapeButton(nao);
        caixa.exec();
        resposta = caixa.clickedButton() == sim ? RespostaMensagem::Sim : RespostaMensagem::Nao;
    } else {
        caixa.addButton(QMessageBox::Ok);
        caixa.exec();
    }
    if (mensagem.encerraPrograma) {
        // The program ends once control is back in the event loop, as the caller finishes.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    return resposta;
}

}  // namespace tceto
