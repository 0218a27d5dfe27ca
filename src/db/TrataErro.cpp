/*
 * Turns database error texts into user message boxes and describes failed connections. TrataErro
 * looks for keywords in an ASCII-uppercased copy of the text and appends one box per recognised
 * kind in a fixed order. It calls the lock check only for the locked-database or
 * catastrophic-failure texts, and that check opens a separate connection from the settings.
 * textoFalhaConexao picks a Portuguese explanation from the settings and the engine's codes and
 * always ends with the engine's own text.
 */
#include "db/TrataErro.h"

#include <firebird/Interface.h>

#include "core/Win1252.h"
#include "db/ClienteFirebird.h"
#include "db/Comando.h"
#include "db/Conexao.h"
#include "db/ConfigConexao.h"
#include "db/ErroBanco.h"

namespace tceto {

namespace {

const QString kAtencaoInicio = QStringLiteral("Atenção!!! \r\r");

Mensagem caixaBloqueio(const QString& mensagem, const BloqueioBanco& bloqueio) {
    // Only an exact "S" counts as locked; any other value, including the empty one of a parameter
    // table with no row, gives the plain error box.
    if (bloqueio.bloqueado != QStringLiteral("S")) {
        return mensagemErro(mensagem);
    }
    return mensagemErro(kAtencaoInicio +
                        QStringLiteral("Operação não permitida, banco de dados bloqueado para "
                                       "manutenção!\r\rA Operação será cancelada.\r\rUsuário "
                                       "responsável pelo bloqueio: ") +
                        bloqueio.usuario + QStringLiteral("\rMensagem do usuário: ") +
                        bloqueio.mensagem + QStringLiteral("\r\rErro:") + mensagem);
}

}  // namespace

QString ExtraiTrecho(const QString& mensagem, qsizetype posicao) {
    // The 1-based position becomes a 0-based start, never below 0. Example: "FK_" found at index
    // 20 is passed as 21 and starts at 20; with the next quote at 25, the piece is the six
    // characters from 20 to 25, quote included. With no quote, it runs to the end.
    const qsizetype inicio = qMax<qsizetype>(posicao - 1, 0);
    const qsizetype aspas = mensagem.indexOf(QLatin1Char('"'), inicio);
    const qsizetype fim = aspas < 0 ? mensagem.size() : aspas + 1;
    return QLatin1Char('\n') + mensagem.mid(inicio, fim - inicio);
}

QList<Mensagem> TrataErro(const QString& mensagem, const ConsultaBloqueio& consultaBloqueio) {
    // Only a-z are raised: the lock keywords below keep their lower-case accented letters.
    const QString maiusculas = maiusculasAscii(mensagem);
    const auto posicao = [&](const char* chave) {
        return maiusculas.indexOf(QString::fromUtf8(chave));
    };
    QList<Mensagem> caixas;
    bool reconhecida = false;
    // Set when the lock check was asked for but returned nothing.
    bool checagemFalhou = false;

    // The checks are independent, so one message can yield several boxes, in the order of these
    // tests; deadlock comes first and is marked to end the program.
    if (posicao("DEADLOCK") >= 0) {
        reconhecida = true;
        Mensagem caixa = mensagemAtencao(
            QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! "
                           "Se persistir o problema entre em contato com seu representante ou "
                           "suporte técnico, informando o problema abaixo.\r\rDescrição do "
                           "problema: \r") +
            mensagem);
        caixa.dono = DonoMensagem::Aplicacao;
        caixa.encerraPrograma = true;
        caixas.append(caixa);
    }
    // p is 0-based; p + 1 is the 1-based position ExtraiTrecho expects, so the piece starts at the
    // keyword itself.
    if (const qsizetype p = posicao("VALOR_MENOR_ANULADO"); p >= 0) {
        reconhecida = true;
        caixas.append(mensagemErro(
            kAtencaoInicio +
            QStringLiteral("Erro de checagem! Com essa alteração o valor poderá ficar negativo "
                           "devido já existir uma anulação! \rA Operação será cancelada.\r\r "
                           "Checagem:") +
            ExtraiTrecho(mensagem, p + 1)));
    }
    if (const qsizetype p = posicao("FK_"); p >= 0) {
        reconhecida = true;
        caixas.append(mensagemErro(
            kAtencaoInicio +
            QStringLiteral("Existem Registros que dependem do Registro que você está tentando "
                           "alterar ou excluir...\rA Operação será cancelada.\r\r Erro de chave "
                           "estrangeira:") +
            ExtraiTrecho(mensagem, p + 1)));
    }
    // Either a unique index or a constraint named with PK_ counts; this box appends the raised
    // copy of the text, not the original.
    if (posicao("UNIQUE INDEX") >= 0 || posicao("PK_") >= 0) {
        reconhecida = true;
        caixas.append(mensagemErro(kAtencaoInicio +
                                   QStringLiteral("Violação de Chave Primária! Registro já "
                                                  "Existe...\r\rA Operação será cancelada.\r") +
                                   maiusculas));
    }
    if (posicao("MUST HAVE A VALUE") >= 0) {
        reconhecida = true;
        caixas.append(mensagemErro(
            kAtencaoInicio +
            QStringLiteral("Campo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor")));
    }
    if (posicao("COLUMN UNKNOWN") >= 0) {
        reconhecida = true;
        caixas.append(mensagemErro(
            kAtencaoInicio +
            QStringLiteral("Campo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                           "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do "
                           "Exercicio Anterior\r\rErro Campo Não Encontrado:") +
            maiusculas));
    }
    if (posicao("OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") >= 0 ||
        posicao("FALHA CATASTRóFICA") >= 0) {
        reconhecida = true;
        std::optional<BloqueioBanco> bloqueio;
        // Without a check to run, the lock state counts as unknown, just as when the check fails.
        if (consultaBloqueio) {
            bloqueio = consultaBloqueio();
        }
        if (bloqueio) {
            caixas.append(caixaBloqueio(mensagem, *bloqueio));
        } else {
            checagemFalhou = true;
        }
    }
    // The generic box comes last, with the original text; it is also added after recognised boxes
    // when only the lock check failed.
    if (checagemFalhou || !reconhecida) {
        caixas.append(mensagemErro(QStringLiteral("Ocorreram Problemas...\r") + mensagem));
    }
    return caixas;
}

std::optional<BloqueioBanco> consultaBloqueioBanco() {
    // Every std::exception below, from reading the settings to the query, becomes an empty result
    // instead of propagating.
    try {
        const ConfigConexao config = leConfigConexao();
        std::shared_ptr<ClienteFirebird> cliente = ClienteFirebird::carrega(config.biblioteca);
        if (!cliente) {
            return std::nullopt;
        }
        Conexao conexao(cliente);
        conexao.conecta(config.parametros());
        BloqueioBanco bloqueio;
        {
            // The block ends the statement and its cursor before the connection is closed.
            Comando consulta(conexao,
                             QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            Cursor linha = consulta.abre();
            // Only the first row is read; with no row the fields stay empty, which caixaBloqueio
            // shows as not locked.
            if (linha.proximo()) {
                bloqueio = {linha.texto(0), linha.texto(1), linha.texto(2)};
            }
        }
        conexao.desconecta();
        return bloqueio;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QString textoFalhaConexao(const ErroBanco& erro, const ConfigConexao& config) {
    const bool localComoServidor = config.caminhoLocalLidoComoServidor();
    // A path that was never a local file's is shown as the settings write it.
    const QString& nomeBanco = localComoServidor ? config.bancoEscrito : config.banco;
    // A name that no folder can have (a text pasted into the setting) is shown by its ends: the
    // start tells the setting's folder, the end the exercise's file.
    constexpr qsizetype kPonta = 100;
    // Example: a 350-character name shows its first 100 characters, "..." and its last 100; a name
    // of 300 or fewer is shown whole.
    const QString banco =
        nomeBanco.size() <= 3 * kPonta
            ? nomeBanco
            : nomeBanco.left(kPonta) + QStringLiteral("...") + nomeBanco.right(kPonta);
    const QString configuracao = QStringLiteral(
        "Verifique a pasta informada em Caminho_Base_Dados e o ano informado em "
        "Ano, no arquivo ZORV.INI.");
    QString texto;
    if (localComoServidor) {
        // Whatever the engine then says (a host it cannot reach, an account a server refuses)
        // is about a server the user never meant.
        texto = QStringLiteral("O caminho da base de dados não é válido numa instalação local:\r") +
                banco +
                QStringLiteral(
                    "\r\rSem Servidor informado, Caminho_Base_Dados deve ser uma pasta deste "
                    "computador (no Windows, como C:\\ZORV_8\\CIDADES\\X\\; no Linux, como "
                    "/home/zorv/ZORV_8/CIDADES/X/): o que vem antes de dois-pontos é lido como o "
                    "nome de um servidor. Verifique a pasta informada em Caminho_Base_Dados e o "
                    "servidor informado em Servidor, no arquivo ZORV.INI.");
    } else if (erro.temCodigo(isc_already_opened)) {
        texto = QStringLiteral("A base de dados está aberta por outro programa:\r") + banco +
                QStringLiteral(
                    "\r\rOutro programa usa a base de dados sem passar pelo servidor. "
                    "Feche esse programa e tente novamente.");
    } else if (erro.texto().contains(QLatin1String("length exceeds predefined limit"))) {
        // The engine refuses the name before it looks for any file.
        texto = QStringLiteral("O caminho da base de dados não é válido:\r") + banco +
                QStringLiteral("\r\r") + configuracao;
    } else if (erro.temCodigo(isc_io_error)) {
        // An I/O error covers both a missing file and one that cannot be read, so the text names
        // both.
        texto = QStringLiteral("A base de dados não foi encontrada ou não pode ser lida:\r") +
                banco + QStringLiteral("\r\r") + configuracao;
    } else {
        texto = QStringLiteral("Não foi possível abrir a base de dados:\r") + banco;
    }
    return texto + QStringLiteral("\r\rMensagem do banco de dados:\r") + erro.texto();
}

void TrataErro(const QString& mensagem, ApresentadorMensagens& apresentador) {
    // Uses the real lock check, so a lock-related message opens a second connection before its
    // boxes are shown.
    for (const Mensagem& caixa : TrataErro(mensagem, consultaBloqueioBanco)) {
        apresentador.mostra(caixa);
    }
}

}  // namespace tceto
