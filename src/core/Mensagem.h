#pragma once

#include <QObject>
#include <QString>

namespace tceto {

enum class IconeMensagem { Nenhum, Informacao, Aviso, Erro, Pergunta };

// Who owns the box: nobody, the application's main window, or the window named in the message
// (the box then stays above its owner, centred on it).
enum class DonoMensagem { Nenhum, Aplicacao, Janela };

// Sim/Não has "Não" as the default button, so that Enter never confirms by accident; only a
// question the users always answered with Enter for Yes (a register's delete question) takes
// SimNaoPadraoSim.
enum class BotoesMensagem { Ok, SimNao, SimNaoPadraoSim };

enum class RespostaMensagem { Ok, Sim, Nao };

// A message box as the logic decides it; the presenter only shows it. Texts keep the carriage
// returns the users' texts are written with; the presenter turns them into line breaks.
struct Mensagem {
    QString texto;
    QString titulo;
    IconeMensagem icone = IconeMensagem::Erro;
    DonoMensagem dono = DonoMensagem::Nenhum;
    BotoesMensagem botoes = BotoesMensagem::Ok;
    // After this box the program must end (once control returns to the event loop).
    bool encerraPrograma = false;
    // The owner when `dono` is Janela.
    QObject* janela = nullptr;
    // A list too long for the box's text (which then says what it holds), shown in a scrolling
    // area of its own when the user asks for it.
    QString detalhes{};

    bool operator==(const Mensagem&) const = default;
};

Mensagem mensagemErro(const QString& texto, const QString& titulo = QStringLiteral("Erro"));
Mensagem mensagemAtencao(const QString& texto);
Mensagem mensagemInformacao(const QString& texto, const QString& titulo);

// A failure's text as Qt hands it over ("No such file or directory", or "<file>: <reason>"), in
// the language of the translations the program loaded where they carry it; else unchanged.
QString textoErroSistema(const QString& texto);

// Shows message boxes: a QMessageBox in the program, a recorder in tests.
class ApresentadorMensagens {
  public:
    virtual ~ApresentadorMensagens() = default;
    virtual RespostaMensagem mostra(const Mensagem& mensagem) = 0;
};

}  // namespace tceto
