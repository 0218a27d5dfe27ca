#include "generator/Execucao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "core/Caminhos.h"
#include "core/Ini.h"
#include "core/ParametrosGerador.h"
#include "data/Pacote.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "generator/AcertosBanco.h"
#include "generator/FrameworkGerador.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerMovimentoContabil.h"

namespace tceto {

namespace {

const QString kArquivoOrgaoUnidade = QStringLiteral("EMP_ORGAO_UNIDADE_RECEITA_TO.XML");
const QString kTabelaReceitas = QStringLiteral("TCETO_RECEITAS_2013.XML");
const QString kArquivoLog = QStringLiteral("LOG_TCEAL.XML");

// The checks show their messages through the run's view.
class ApresentadorVisao : public ApresentadorMensagens {
  public:
    explicit ApresentadorVisao(VisaoGeracao& visao) : visao_(visao) {}
    RespostaMensagem mostra(const Mensagem& mensagem) override {
        visao_.mostraMensagem(mensagem);
        return RespostaMensagem::Ok;
    }

  private:
    VisaoGeracao& visao_;
};

// A file of the product's folders, found whatever the letter case of its name.
QString arquivoEm(const QString& pasta, const QString& nome) {
    return caminhoNativo(pasta + nome);
}

class ErroGravacaoArquivos : public std::runtime_error {
  public:
    explicit ErroGravacaoArquivos(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

Mensagem interrompida(const QString& texto) {
    return mensagemErro(texto, QStringLiteral("Geração Interrompida!!!"));
}

// Writes and removes a probe file in an existing folder. Empty when it could; else the system's
// reason.
QString provaArquivo(const QString& pasta) {
    QTemporaryFile prova(QDir(pasta).filePath(QStringLiteral("tceto-XXXXXX.tmp")));
    if (!prova.open()) {
        return prova.errorString();
    }
    if (prova.write("0", 1) != 1 || !prova.flush()) {
        return prova.errorString();
    }
    prova.close();
    if (!prova.remove()) {
        return prova.errorString();
    }
    return {};
}

// Files can be written in the period folder: it is created (one level) when missing, then
// probed. Empty when it can; else the system's reason.
QString provaGravacao(const QString& pasta) {
    const QFileInfo destino(pasta);
    if (!destino.isDir() && !destino.dir().mkdir(destino.fileName())) {
        // Probes name the reason: the folder above refused it, or a file holds the name.
        QString razao = provaArquivo(destino.absolutePath());
        if (razao.isEmpty()) {
            razao = provaArquivo(pasta);
        }
        return razao.isEmpty() ? QStringLiteral("a pasta não pôde ser criada") : razao;
    }
    return provaArquivo(pasta);
}

// A folder holds one run's files: an earlier run's files would make a cancelled or failed run's
// set look whole (its InfoRemessa.xml among them). Only the names this period writes go, in any
// letter case.
void removeArquivosDoPeriodo(const QString& pasta, const std::vector<EntradaOrdem>& ordem) {
    QSet<QString> nomes;
    for (const EntradaOrdem& entrada : ordem) {
        nomes.insert(QString::fromLatin1(entrada.arquivo).toLower());
    }
    const QDir dir(pasta);
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (nomes.contains(nome.toLower())) {
            QFile::remove(dir.filePath(nome));
        }
    }
}

// Whether the period's run numbers the journal (its order has the journal's file).
bool numeraDiario(const Periodo& periodo) {
    const std::vector<EntradaOrdem> ordem = ordemGeradores(periodo.bim);
    return std::any_of(ordem.begin(), ordem.end(), [](const EntradaOrdem& e) {
        return QLatin1String(e.gerador) == QLatin1String("MovimentoContabil");
    });
}

// The lock date closes the period's journal as the court received it. Where the run numbers the
// journal, that holds only when the numbering reached its end and left no row without a number
// and no entry with another's number: a run cancelled before or during the numbering, or one that
// left such rows, leaves the lock where it was, so that the next run can still number them.
bool numeracaoInteira(const ContextoGeracao& contexto) {
    return !numeraDiario(contexto.periodo) || contexto.semNumeroNoDiario == 0;
}

Mensagem mensagemNumeracaoDividida() {
    return mensagemAtencao(
        QStringLiteral("Lançamentos do diário foram alterados por outro usuário durante a geração "
                       "e ficaram com o número de lançamento de outro lançamento: a data de "
                       "travamento do diário não foi avançada. Gere os arquivos novamente."));
}

}  // namespace

void DadosTDM::consultaGeral(const QString& sql, const std::vector<Value>& parametros) {
    dm_.CdsGeral.defineSql(sql);
    dm_.CdsGeral.defineParametros(parametros);
    dm_.CdsGeral.abre();
}

MemTable& DadosTDM::cdsGeral() {
    return dm_.CdsGeral;
}

MemTable& DadosTDM::cdsLog() {
    return dm_.CdsLog;
}

// A file set with a file missing, or with none at all, is no file set to send: the run ends as
// an error and the journal stays unlocked.
std::exception_ptr falhaDeGravacao(const FrameworkGerador& fw, const ContextoGeracao& contexto) {
    if (contexto.cancelado) {
        return nullptr;
    }
    if (fw.arquivosGravados() == 0 && !fw.arquivosNaoGravados().isEmpty()) {
        return std::make_exception_ptr(ErroGravacaoArquivos(
            QStringLiteral("Nenhum arquivo pôde ser gravado em %1.").arg(contexto.caminho)));
    }
    if (!fw.arquivosNaoGravados().isEmpty()) {
        return std::make_exception_ptr(ErroGravacaoArquivos(
            QStringLiteral("Os arquivos a seguir não puderam ser gravados em %1: %2.\rGere os "
                           "arquivos novamente.")
                .arg(contexto.caminho, fw.arquivosNaoGravados().join(QStringLiteral(", ")))));
    }
    return nullptr;
}

Mensagem mensagemFalha(const std::exception_ptr& falha, const QString& situacao) {
    QString texto;
    try {
        std::rethrow_exception(falha);
    } catch (const ErroBanco& erro) {
        // The engine's words for it ("Error reading data from the connection.") tell the user
        // neither what happened nor what to do.
        texto = erro.conexaoPerdida()
                    ? QStringLiteral("A conexão com a base de dados foi perdida.\r") + situacao +
                          QStringLiteral("\r\rMensagem do banco de dados:\r") + erro.texto()
                    : erro.texto();
    } catch (const std::exception& erro) {
        texto = QString::fromUtf8(erro.what());
    } catch (...) {
        texto = QStringLiteral("Erro desconhecido.");
    }
    return mensagemErro(texto, QString::fromUtf16(kTituloAplicacao));
}

Mensagem mensagemSemReferencia() {
    return mensagemAtencao(QStringLiteral("Selecione o Bimestre de Referência!"));
}

Mensagem mensagemSemEntidade() {
    return mensagemAtencao(QStringLiteral("Selecione a Entidade!"));
}

Mensagem mensagemPastaNaoInformada() {
    return mensagemAtencao(QStringLiteral("Local onde o Arquivo será gerado deve ser informado!"));
}

Mensagem mensagemPastaInexistente() {
    return mensagemAtencao(QStringLiteral("Local onde o Arquivo será gerado Inexistente!"));
}

Mensagem mensagemSemArquivoOrgaoUnidade() {
    return interrompida(
        QStringLiteral("Parâmetros para Orgão/Unidade das Receitas não Informado, Preencha em "
                       "Parâmetros!"));
}

Mensagem mensagemOrgaoUnidadeIncorreto() {
    return interrompida(QStringLiteral(
        "Parâmetros para Orgão/Unidade das Receitas Incorreto, Preencha em Parâmetros!"));
}

Mensagem mensagemSemExercicio() {
    return interrompida(
        QStringLiteral("Ano do exercício não informado nos parâmetros da base de dados!"));
}

Mensagem mensagemExercicioDivergente(const QString& exercicio, const QString& anoConfiguracao,
                                     const QString& banco) {
    return interrompida(
        QStringLiteral("O ano do exercício da base de dados (%1) difere do ano das configurações "
                       "(%2)!\r\rA base de dados aberta, %3, guarda o exercício de %1. Para gerar "
                       "esse exercício, informe Ano=%1 no arquivo ZORV.INI; para gerar o de %2, "
                       "escolha a base de dados de %2 (o arquivo ZORV%2.FDB da pasta ARQ%2 da "
                       "prefeitura, que Caminho_Base_Dados indica no mesmo arquivo).")
            .arg(exercicio, anoConfiguracao, banco));
}

Mensagem mensagemSemTabelaReceitas() {
    return mensagemErro(
        QStringLiteral("Arquivo Auxiliar não Encontrado!, Efetue a atualização dos Arquivos "
                       "Auxiliares do TABDEF(AUXTD8)!"));
}

Mensagem mensagemPastaSemGravacao(const QString& pasta, const QString& razao) {
    return interrompida(QStringLiteral("Não é possível gravar os arquivos na pasta ") + pasta +
                        QStringLiteral("!\rErro: ") + razao);
}

Mensagem mensagemOutraGeracao() {
    return interrompida(textoOutraGeracao());
}

Mensagem mensagemSucesso() {
    return mensagemInformacao(QStringLiteral("Arquivos gerados com sucesso!"),
                              QStringLiteral("OK"));
}

Mensagem mensagemErrosIndicativos() {
    return mensagemAtencao(QStringLiteral("Arquivos gerados com erros Indicativos!"));
}

Mensagem mensagemErrosImpeditivos() {
    return mensagemErro(QStringLiteral("Arquivos gerados com erros Impeditivos!"));
}

Mensagem mensagemCancelamento() {
    return mensagemInformacao(QStringLiteral("Geração dos Arquivos!"), QStringLiteral("Atenção"));
}

Execucao::Execucao(TDM& dm, ModuloLayouts& layouts, VisaoExecucao& visao,
                   const RegistroGeradores& registro)
    : dm_(dm), layouts_(layouts), visao_(visao), registro_(registro) {
    contexto_.cancelado.liga(dm_.Cancelado);
}

void Execucao::defineDesign(bool design, const QString& pasta) {
    contexto_.design = design;
    contexto_.pastaDepuracao = pasta;
}

void Execucao::cancela() {
    if (emAndamento_) {
        contexto_.cancelado = true;
        // A read in progress is stopped at once; the rest of the run sees the flag.
        interrompeLeitura();
    }
}

void Execucao::encerraGeracao() {
    if (iniciada_) {
        iniciada_ = false;
        entreComandos({});
        duranteComandos({});
        visao_.fimGeracao();
    }
}

FimExecucao Execucao::interrompe(const Mensagem& mensagem) {
    encerraGeracao();
    mostra(mensagem);
    return FimExecucao::Interrompida;
}

void Execucao::mostra(const Mensagem& mensagem) {
    visao_.mostraMensagem(mensagem);
}

void Execucao::mostraErro(const QString& texto) {
    mostra(mensagemErro(texto, QString::fromUtf16(kTituloAplicacao)));
}

QString Execucao::situacaoAposQueda() const {
    const QString fazer = QStringLiteral(
        "\rVerifique a rede e o servidor da base de dados; depois feche o programa, abra-o "
        "novamente e gere os arquivos de novo.");
    if (etapa_ == Etapa::Trava) {
        return QStringLiteral(
                   "Os arquivos foram gerados em %1, mas a data de travamento do "
                   "diário pode não ter sido levada ao fim do período.")
                   .arg(QDir::toNativeSeparators(contexto_.caminho)) +
               fazer;
    }
    if (etapa_ == Etapa::Verificacoes) {
        return QStringLiteral(
                   "A geração parou antes do primeiro arquivo: nenhum arquivo foi "
                   "gravado e o diário ficou como estava.") +
               fazer;
    }
    QString texto = QStringLiteral(
                        "A geração parou: os arquivos gravados até aqui em %1 estão "
                        "incompletos e não devem ser enviados ao Tribunal.")
                        .arg(QDir::toNativeSeparators(contexto_.caminho));
    if (!numeracaoInteira(contexto_)) {
        texto += QStringLiteral(
            "\rA numeração dos lançamentos do diário ficou como estava na queda (os lotes já "
            "numerados continuam gravados); a próxima geração do período a refaz.");
    }
    if (ParametrosGerador(PegaCaminho(QStringLiteral("D"))).travaSuspensa()) {
        texto += QStringLiteral(
            "\rA data de travamento do diário ficou retirada para a numeração: ela está anotada "
            "em TCETOPARAM.INI e volta à base de dados quando o programa for aberto novamente.");
    } else {
        texto +=
            QStringLiteral("\rA data de travamento do diário ficou como estava antes da geração.");
    }
    return texto + fazer;
}

FimExecucao Execucao::executa(const PedidoExecucao& pedido) {
    if (emAndamento_) {
        // One run at a time: a second click while a run is in progress is ignored.
        return FimExecucao::Erro;
    }
    emAndamento_ = true;
    etapa_ = Etapa::Verificacoes;
    FimExecucao fim = FimExecucao::Erro;
    try {
        fim = executaEtapas(pedido);
    } catch (const ComandoInterrompido&) {
        // A check's read stopped by the Cancel: the run ends as cancelled, with nothing written.
        encerraGeracao();
        fim = FimExecucao::Cancelada;
    } catch (...) {
        // A database error in the checks, or a settings folder that cannot be used.
        encerraGeracao();
        mostra(mensagemFalha(std::current_exception(), situacaoAposQueda()));
        fim = FimExecucao::Erro;
    }
    encerraGeracao();
    emAndamento_ = false;
    return fim;
}

FimExecucao Execucao::executaEtapas(const PedidoExecucao& pedido) {
    if (pedido.referencia.trimmed().isEmpty()) {
        mostra(mensagemSemReferencia());
        return FimExecucao::SemReferencia;
    }
    if (!pedido.entidade) {
        mostra(mensagemSemEntidade());
        return FimExecucao::SemEntidade;
    }
    dm_.CdsAux.defineSql(QStringLiteral("SELECT MEXER FROM CADCLI"));
    dm_.CdsAux.abre();
    const std::optional<qint64> exercicio =
        dm_.CdsAux.isEmpty() ? std::nullopt : dm_.CdsAux.asInt(QStringLiteral("MEXER"));
    // Without its year a run would write a period folder, dates and numbers of year 0, and with
    // another year than the settings' it would lock the journal in that year.
    if (!exercicio) {
        mostra(mensagemSemExercicio());
        return FimExecucao::Interrompida;
    }
    const QString anoConfiguracao = IniFile(arquivoZorvIni())
                                        .readString(QStringLiteral("ZORV"), QStringLiteral("Ano"))
                                        .trimmed();
    if (anoConfiguracao != QString::number(*exercicio)) {
        mostra(mensagemExercicioDivergente(QString::number(*exercicio), anoConfiguracao,
                                           dm_.config().bancoEscrito));
        return FimExecucao::Interrompida;
    }
    const auto periodo = tceto::periodo(pedido.referencia.left(2), static_cast<int>(*exercicio));
    if (!periodo) {
        mostra(mensagemSemReferencia());
        return FimExecucao::SemReferencia;
    }
    const std::vector<EntradaOrdem> ordem = ordemGeradores(periodo->bim);
    const int totalArquivos = static_cast<int>(ordem.size());
    visao_.progressoGeral(0, totalArquivos);

    if (pedido.pasta.trimmed().isEmpty()) {
        mostra(mensagemPastaNaoInformada());
        return FimExecucao::SemPasta;
    }
    const QString pasta = caminhoNativo(pedido.pasta);
    if (!QFileInfo(pasta).isDir()) {
        mostra(mensagemPastaInexistente());
        return FimExecucao::PastaInexistente;
    }

    // Another run in progress on this database keeps it: this one stops before it writes
    // anything, its settings included (the settings file holds the other run's note of the lock).
    const ReservaGeracao reserva(dm_);
    if (!reserva.obtida()) {
        mostra(mensagemOutraGeracao());
        return FimExecucao::Interrompida;
    }
    // So does a note of the lock that may be a run of another user that nothing here can see.
    if (const std::optional<Mensagem> incerta = geracaoIncertaDeOutroUsuario(dm_, &reserva)) {
        mostra(interrompida(incerta->texto));
        return FimExecucao::Interrompida;
    }
    const QString pastaDados = PegaCaminho(QStringLiteral("D"));
    {
        ParametrosGerador parametros(pastaDados);
        // Remembering the choices is a convenience: a settings file that cannot be written
        // must not keep the user from generating.
        (void)parametros.grava(pedido.pasta, pedido.posicaoEntidade);
    }
    // A run killed while the journal was unlocked left its lock date noted: put it back before
    // this run saves the lock it finds.
    if (const std::optional<Mensagem> restaurada =
            restauraTravaInterrompida(dm_, &reserva, &visao_)) {
        mostra(*restaurada);
    }

    contexto_.periodo = *periodo;
    contexto_.entidade = QString::number(*pedido.entidade);
    contexto_.cancelado = false;
    contexto_.semNumeroNoDiario.reset();
    contexto_.orgaoReceita.clear();
    contexto_.unidadeReceita.clear();
    visao_.inicioGeracao();
    iniciada_ = true;
    // From here on the window's choices are locked and the rest of the program told: it may
    // handle its events between any two statements, and a Cancel is seen there. Inside a wait
    // window the work paces them itself.
    entreComandos([this] {
        if (!visao_.emEspera()) {
            visao_.processaEventos();
        }
    });
    // A statement that lasts, in a wait window too, lets the window handle its events while
    // it runs: the wait windows and the bars keep painting, and a Cancel is seen. A read that
    // lasts after a Cancel (clicked between statements, or as the engine was ending the call
    // before) is interrupted as well.
    duranteComandos([this] {
        visao_.processaEventosDuranteInstrucao();
        if (contexto_.cancelado) {
            interrompeLeitura();
        }
    });
    DadosTDM dados(dm_);
    FrameworkGerador fw(contexto_, visao_, dados, layouts_);
    fw.iniciaExecucao(totalArquivos);

    const QString arquivoOrgaoUnidade = arquivoEm(pastaDados, kArquivoOrgaoUnidade);
    if (!QFileInfo(arquivoOrgaoUnidade).isFile()) {
        return interrompe(mensagemSemArquivoOrgaoUnidade());
    }
    // Nothing reads its content, so it is not parsed (it may be in the binary packet form); it
    // must only be there and readable.
    conferePacoteLegivel(arquivoOrgaoUnidade);

    dm_.qrAux1.defineSql(QStringLiteral(
        "SELECT SUBSTRING(TABEMPRESA.CODLO_TCE FROM 1 FOR 2) AS ORGAO, "
        "SUBSTRING(TABEMPRESA.CODLO_TCE FROM 3 FOR 4) AS UNIDADE, TABEMPRESA.CODLO_TCE, "
        "TABUNIDADE.NOME AS DESCRICAO FROM TABEMPRESA LEFT JOIN TABUNIDADE ON "
        "TABUNIDADE.CODLO = TABEMPRESA.CODLO_TCE WHERE TABEMPRESA.EMPRESA = ?"));
    dm_.qrAux1.defineParametros({Value(*pedido.entidade)});
    dm_.qrAux1.abre();
    if (!dm_.qrAux1.eof()) {
        contexto_.orgaoReceita = dm_.qrAux1.texto(QStringLiteral("ORGAO"));
        contexto_.unidadeReceita = dm_.qrAux1.texto(QStringLiteral("UNIDADE"));
    }
    const bool achou = !dm_.qrAux1.eof();
    dm_.qrAux1.fecha();
    if (!achou || contexto_.orgaoReceita.trimmed().isEmpty() ||
        contexto_.unidadeReceita.trimmed().isEmpty()) {
        return interrompe(mensagemOrgaoUnidadeIncorreto());
    }

    if (!QFileInfo(arquivoEm(PegaCaminho(QStringLiteral("TD")), kTabelaReceitas)).isFile()) {
        return interrompe(mensagemSemTabelaReceitas());
    }

    // The checks are statements over the whole exercise: the window handles its events between
    // them, and a Cancel clicked meanwhile stops the run before its first file, with nothing
    // written in the folder or the database.
    visao_.processaEventos();
    const auto cancelada = [this] { return bool(contexto_.cancelado); };
    ApresentadorVisao apresentador(visao_);
    if (!cancelada() && !verificaAntesDaGeracao(
                            dm_.QrAtualiza, *periodo, *pedido.entidade, apresentador,
                            QString::fromUtf16(kTituloAplicacao),
                            [this](const std::vector<InconsistenciaVinculo>& linhas) {
                                visao_.imprimeInconsistencias(linhas);
                            },
                            cancelada)) {
        return cancelada() ? FimExecucao::Cancelada : FimExecucao::Interrompida;
    }
    visao_.processaEventos();
    if (cancelada()) {
        return FimExecucao::Cancelada;
    }
    contexto_.caminho = QDir(pasta).filePath(periodo->pasta());
    if (const QString razao = provaGravacao(contexto_.caminho); !razao.isEmpty()) {
        return interrompe(mensagemPastaSemGravacao(QDir::toNativeSeparators(contexto_.caminho),
                                                   textoErroSistema(razao)));
    }
    removeArquivosDoPeriodo(contexto_.caminho, ordem);
    return gera(fw);
}

FimExecucao Execucao::gera(FrameworkGerador& fw) {
    RecursosGerador recursos{&dm_};
    std::exception_ptr falha;
    etapa_ = Etapa::Arquivos;
    // Whether the journal's numbering gives a number to two entries or two to one, looked at
    // again at the end; unknown when the run does not number the journal, or was cancelled (the
    // numbering's own look, after its last batch, then stands alone).
    std::optional<bool> dividida;
    try {
        ACERTA_ERRO(dm_, &visao_);
        visao_.processaEventos();
        contexto_.filtraEntidade = !contexto_.periodo.consolidado();
        for (const EntradaOrdem& entrada : ordemGeradores(contexto_.periodo.bim)) {
            if (contexto_.cancelado) {
                break;
            }
            contexto_.tipoArq = rotuloTipoArquivo(contexto_.periodo.bim, entrada.doPeriodo);
            if (const FuncaoGerador* gerador =
                    registro_.procura(QString::fromLatin1(entrada.gerador))) {
                (*gerador)(fw, recursos);
            }
        }
        falha = falhaDeGravacao(fw, contexto_);
        // The rows after the lock date stay open to other users all along: once the last file is
        // written, the journal's numbering is looked at again as the entries now stand, in a
        // wait window (it reads every numbered row of the period), before the lock may close it.
        if (!falha && !contexto_.cancelado && contexto_.periodo.travaDiario() &&
            numeracaoInteira(contexto_) && numeraDiario(contexto_.periodo)) {
            const AguardeGeracao aguarde(visao_, legendaPodeDemorar());
            dividida = entradasDivididas(dm_, contexto_.periodo) > 0;
        }
    } catch (const ComandoInterrompido&) {
        // The Cancel stopped a generator's read: the run ends as cancelled runs do.
        if (!contexto_.cancelado) {
            falha = std::current_exception();
        }
    } catch (...) {
        falha = std::current_exception();
    }

    encerraGeracao();
    if (!contexto_.cancelado) {
        const QString arquivoLog = arquivoEm(pastaExecutavel(), kArquivoLog);
        QFile::remove(arquivoLog);
        if (dm_.CdsLog.fieldCount() > 0) {
            try {
                gravaPacote(dm_.CdsLog, arquivoLog);
            } catch (const std::exception& erro) {
                // The files are written all the same; only the reprint will be missing.
                mostraErro(QString::fromUtf8(erro.what()));
            }
        }
        if (falha) {
            // A run that failed has not generated its files: the failure is its one outcome,
            // whatever the files before it logged (the log stays for its reprint).
        } else if (!fw.ErroGeral()) {
            mostra(mensagemSucesso());
        } else {
            mostra(fw.ErroTipoGeral() == TipoProblema::Indicativo ? mensagemErrosIndicativos()
                                                                  : mensagemErrosImpeditivos());
            visao_.imprimeLog(dm_.CdsLog);
        }
    }
    if (falha) {
        mostra(mensagemFalha(falha, situacaoAposQueda()));
        return FimExecucao::Erro;
    }
    if (dividida.value_or(false)) {
        mostra(mensagemNumeracaoDividida());
    } else if (contexto_.periodo.travaDiario() && numeracaoInteira(contexto_) &&
               (dividida || contexto_.cancelado || !numeraDiario(contexto_.periodo))) {
        etapa_ = Etapa::Trava;
        TRAVA_DIARIO(dm_, contexto_.periodo.fim, &visao_);
    }
    return contexto_.cancelado ? FimExecucao::Cancelada : FimExecucao::Concluida;
}

}  // namespace tceto
