/*
 * Builds the data module's connection plumbing. Every query chain and transaction slot gets a
 * source that connects on demand. conecta loads the client library named by the settings before
 * attaching, and desconecta closes the chains and slots before the connection. SlotTransacao wraps
 * one transaction so that commit, rollback and a failed commit all leave the slot empty.
 */
#include "db/TDM.h"

#include "db/TrataErro.h"

namespace tceto {

ErroBibliotecaCliente::ErroBibliotecaCliente(Mensagem mensagem, const QString& motivo)
    : ErroBanco(motivo), mensagem_(std::move(mensagem)) {}

Mensagem mensagemBibliotecaAusente(const QString& biblioteca) {
    Mensagem m = mensagemErro(
        QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                       "encontrado (") +
            biblioteca +
            QStringLiteral(") !!! \r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o "
                           "atualizador automático e marque a opção \"Biblioteca para Conexão "
                           "Nova\" .\r\rO Sistema será finalizado."),
        QStringLiteral("Erro na Base de Dados"));
    // The flag asks whoever shows the box to end the program afterwards.
    m.encerraPrograma = true;
    return m;
}

// ---------------------------------------------------------------------------------- SlotTransacao

SlotTransacao::SlotTransacao(FonteConexao conexao) : conexao_(std::move(conexao)) {}

bool SlotTransacao::iniciaSeInativa() {
    // Asking the source connects first when disconnected.
    tceto::Conexao& c = conexao_();
    if (c.emTransacao()) {
        return false;
    }
    transacao_ = c.iniciaTransacao();
    return true;
}

void SlotTransacao::commit() {
    // Emptied even when inactive, so the slot never keeps a finished transaction.
    if (!transacao_.ativa()) {
        transacao_ = {};
        return;
    }
    try {
        transacao_.commit();
    } catch (...) {
        // The rollback empties the slot before the commit's error goes on.
        rollback();
        throw;
    }
    transacao_ = {};
}

void SlotTransacao::rollback() noexcept {
    if (transacao_.ativa()) {
        try {
            transacao_.rollback();
        } catch (...) {
        }
    }
    // Emptied whether or not the rollback succeeded.
    transacao_ = {};
}

// ---------------------------------------------------------------------------------- TDM

TDM::TDM()
    : CdsAux(fonte()),
      CdsGeral(fonte()),
      cdsVer(fonte()),
      CdsCliente(fonte()),
      QrAux(fonte()),
      QrAtualiza(fonte()),
      qrAux1(fonte()),
      Transacao(fonte()),
      TransacaoEntidade(fonte()) {
    CdsCliente.defineSql(QStringLiteral("SELECT * FROM CADCLI"));
    CdsCliente.defineModoAtualizacao(ModoAtualizacao::SoChave);
    CdsCliente.defineReconciliacao([this](const Change& mudanca, const QString& erro) {
        if (trataErro_) {
            trataErro_(erro);
        }
        return mudanca.kind == ChangeKind::Delete ? ReconcileAction::Undo : ReconcileAction::Keep;
    });
}

TDM::~TDM() {
    desconecta();
}

FonteConexao TDM::fonte() {
    // Captures this; TDM cannot be copied, so each chain's source refers to this module.
    return [this]() -> tceto::Conexao& { return conexaoAberta(); };
}

void TDM::defineTratamentoErro(std::function<void(const QString&)> trata) {
    trataErro_ = std::move(trata);
}

std::optional<Mensagem> TDM::antesDeConectar() {
    config_ = leConfigConexao();
    QString motivo;
    auto cliente = ClienteFirebird::carrega(config_.biblioteca, &motivo);
    if (!cliente) {
        // The connection is left with no client, so it holds none from an earlier step.
        Conexao.defineCliente(nullptr);
        return mensagemBibliotecaAusente(config_.biblioteca);
    }
    Conexao.defineCliente(std::move(cliente));
    return std::nullopt;
}

void TDM::conecta() {
    // Already connected: the settings are not read again.
    if (Conexao.conectada()) {
        return;
    }
    // The settings are reread on each connection attempt; a library that cannot be loaded stops
    // here, carrying the box to show.
    if (auto mensagem = antesDeConectar()) {
        throw ErroBibliotecaCliente(
            *mensagem,
            QStringLiteral("Não foi possível carregar a biblioteca %1.").arg(config_.biblioteca));
    }
    try {
        Conexao.conecta(config_.parametros());
    } catch (const ErroBanco& erro) {
        // The engine speaks English and of its own internals; whoever reads the message needs
        // the file and the setting to look at.
        throw ErroBanco(textoFalhaConexao(erro, config_), erro.codigos());
    }
}

void TDM::desconecta() noexcept {
    // Everything opened on the connection ends before it: a read a Cancel or a failure left
    // open, closed once the attachment is gone, would call the engine on freed handles.
    QrAux.libera();
    QrAtualiza.libera();
    qrAux1.libera();
    // The slots' transactions end before the connection they run on.
    Transacao.rollback();
    TransacaoEntidade.rollback();
    Conexao.desconecta();
}

tceto::Conexao& TDM::conexaoAberta() {
    // Every source from fonte() reaches the connection through here, so any chain used while
    // disconnected connects first.
    conecta();
    return Conexao;
}

std::vector<FieldDef> TDM::camposCdsLog() {
    // Four text fields: the file name up to 100 characters, the error type 30, and the problem and
    // the correction 255 each.
    return {FieldDef::text(QStringLiteral("ARQUIVO"), 100),
            FieldDef::text(QStringLiteral("TIPOERRO"), 30),
            FieldDef::text(QStringLiteral("PROBLEMA"), 255),
            FieldDef::text(QStringLiteral("CORRECAO"), 255)};
}

void TDM::criaCdsLog() {
    CdsLog.create(camposCdsLog());
}

}  // namespace tceto
