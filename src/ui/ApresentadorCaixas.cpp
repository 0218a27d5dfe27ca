#include "ui/ApresentadorCaixas.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tceto {

QString textoParaTela(const QString& texto) {
    QString tela = texto;
    tela.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    tela.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return tela;
}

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
    QMessageBox caixa(icone, mensagem.titulo, textoParaTela(mensagem.texto), QMessageBox::NoButton,
                      dono);
    caixa.setTextFormat(Qt::PlainText);
    if (!mensagem.detalhes.isEmpty()) {
        caixa.setDetailedText(textoParaTela(mensagem.detalhes));
    }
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
