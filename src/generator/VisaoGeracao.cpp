/*
 * Gives each file state its status text, and implements the in-memory view that records everything
 * a run shows. Also builds the wait windows' captions and the guard that opens and closes a wait
 * window. While the guard is alive it raises the view's count of open waits, which emEspera reads.
 */
#include "generator/VisaoGeracao.h"

namespace tceto {

QString textoEstado(EstadoArquivo estado) {
    switch (estado) {
        case EstadoArquivo::Indicativo:
            return QStringLiteral("Arquivo com Erros Indicativos");
        case EstadoArquivo::Sucesso:
            return QStringLiteral("Arquivo Gerado com Sucesso");
        case EstadoArquivo::SemRegistros:
            return QStringLiteral("Arquivo sem Registros");
        case EstadoArquivo::Impeditivo:
            return QStringLiteral("Arquivo com Erros Impeditivos");
    }
    // Reached only by a value outside the four enumerators, e.g. an int cast to EstadoArquivo; it
    // gives an empty status.
    return {};
}

// The row number is the index in `linhas`: the first file gets 0, the next 1.
int VisaoGeracaoMemoria::adicionaArquivo(const QString& arquivo, const QString& tipo) {
    linhas.push_back(Linha{arquivo, tipo, std::nullopt, 0, 0, false});
    return static_cast<int>(linhas.size()) - 1;
}

void VisaoGeracaoMemoria::atualizaArquivo(int linha, const FechamentoArquivo& fechamento) {
    // at() throws std::out_of_range for a number adicionaArquivo never returned.
    Linha& l = linhas.at(static_cast<size_t>(linha));
    l.fechamento = fechamento;
    l.barraVisivel = false;
}

void VisaoGeracaoMemoria::progressoArquivo(int linha, int feitos, int total) {
    Linha& l = linhas.at(static_cast<size_t>(linha));
    l.feitos = feitos;
    l.total = total;
    l.barraVisivel = true;
}

void VisaoGeracaoMemoria::progressoGeral(int feitos, int total) {
    geralFeitos = feitos;
    geralTotal = total;
}

void VisaoGeracaoMemoria::processaEventos() {
    ++eventosProcessados;
    if (aoProcessarEventos) {
        aoProcessarEventos();
    }
}

// Calls the same hook as processaEventos, so a test's Cancel also fires while a statement runs.
void VisaoGeracaoMemoria::processaEventosDuranteInstrucao() {
    ++eventosDuranteInstrucoes;
    if (aoProcessarEventos) {
        aoProcessarEventos();
    }
}

void VisaoGeracaoMemoria::mostraMensagem(const Mensagem& mensagem) {
    mensagens.push_back(mensagem);
}

void VisaoGeracaoMemoria::abreAguarde(const QString& legenda, std::optional<int> passos) {
    aguardes.push_back(textoAguarde(legenda, passos));
    // A flag, not a count: closing any wait clears it even if another opened before it.
    aguardeAberto = true;
}

void VisaoGeracaoMemoria::fechaAguarde() {
    aguardeAberto = false;
}

// For example, legendaPodeDemorar() with 5 steps gives "Aguarde Pode Demorar! [5]".
QString textoAguarde(const QString& legenda, std::optional<int> passos) {
    QString texto = legenda;
    texto.replace(u'\r', u' ');
    if (passos) {
        texto += QStringLiteral(" [%1]").arg(*passos);
    }
    return texto;
}

QString legendaPodeDemorar() {
    return QStringLiteral("Aguarde\rPode Demorar!");
}

AguardeGeracao::AguardeGeracao(VisaoGeracao& visao, const QString& legenda,
                               std::optional<int> passos)
    : visao_(visao) {
    visao_.abreAguarde(legenda, passos);
    ++visao_.esperas_;
}

// Runs on every way out of the scope, exceptions included, so emEspera never stays true after the
// work ends.
AguardeGeracao::~AguardeGeracao() {
    visao_.fechaAguarde();
    --visao_.esperas_;
}

}  // namespace tceto
