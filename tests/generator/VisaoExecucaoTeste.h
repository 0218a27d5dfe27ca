#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/MemTable.h"
#include "generator/Execucao.h"
#include "generator/VisaoGeracao.h"

namespace tceto::teste {

// Keeps what a run shows, as the window would show it.
class VisaoTeste : public VisaoExecucao {
  public:
    int adicionaArquivo(const QString& a, const QString& t) override {
        return m.adicionaArquivo(a, t);
    }
    void atualizaArquivo(int l, const FechamentoArquivo& f) override { m.atualizaArquivo(l, f); }
    void progressoArquivo(int l, int f, int t) override { m.progressoArquivo(l, f, t); }
    void progressoGeral(int f, int t) override { m.progressoGeral(f, t); }
    void processaEventos() override { m.processaEventos(); }
    void processaEventosDuranteInstrucao() override { m.processaEventosDuranteInstrucao(); }
    void mostraMensagem(const Mensagem& msg) override { m.mostraMensagem(msg); }
    void inicioGeracao() override {
        ++inicios;
        // Clearing at each start makes arquivos() show only the latest run's files. The messages
        // in m are not cleared here, so they build up across runs.
        m.linhas.clear();
    }
    void fimGeracao() override { ++fins; }
    void imprimeLog(const MemTable& log) override {
        // Stays -1 until a log is printed, so a test can tell a run that printed no log from one
        // that printed an empty log.
        problemasImpressos = log.recordCount();
        for (int r = 0; r < log.rowCount(); ++r) {
            QStringList campos;
            for (const Value& v : log.rowValues(r)) {
                campos << v.toText();
            }
            problemas << campos.join(QStringLiteral(" | "));
        }
    }
    void imprimeInconsistencias(const std::vector<InconsistenciaVinculo>& l) override {
        inconsistencias = l;
    }

    QStringList mensagens() const {
        QStringList t;
        for (const Mensagem& msg : m.mensagens) {
            // A message titled "Erro" with text "x" becomes "Erro: x".
            t << msg.titulo + QStringLiteral(": ") + msg.texto;
        }
        return t;
    }
    QStringList arquivos() const {
        QStringList t;
        for (const auto& l : m.linhas) {
            t << l.arquivo;
        }
        return t;
    }

    VisaoGeracaoMemoria m;
    int inicios = 0;
    int fins = 0;
    int problemasImpressos = -1;
    // The report's rows, their fields joined by " | ".
    QStringList problemas;
    std::vector<InconsistenciaVinculo> inconsistencias;
};

}  // namespace tceto::teste
