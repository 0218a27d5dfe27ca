#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/ClienteFirebird.h"
#include "db/Comando.h"
#include "db/Conexao.h"
#include "db/ConsultaTabela.h"
#include "generator/FrameworkGerador.h"
#include "generator/FrameworkLayouts.h"
#include "support/TestDatabase.h"

namespace tceto::teste {

// A generator run against a real embedded database: a fresh copy of the schema (with or
// without the seed), the framework wired to it, and an output folder of its own. Generators are
// called directly, one file at a time, as the run calls them.
class AmbienteGerador {
  public:
    explicit AmbienteGerador(bool comDados)
        : banco_(test::criaBancoTeste(comDados)),
          dados_(conexao_),
          fw(contexto, visao, dados_, layouts) {
        QString erro;
        auto cliente = ClienteFirebird::carrega(ClienteFirebird::bibliotecaPadrao(), &erro);
        if (!cliente) {
            throw std::runtime_error(erro.toStdString());
        }
        conexao_ = std::make_unique<Conexao>(cliente);
        conexao_->conecta({banco_, QString::fromLatin1(test::kUsuario),
                           QString::fromLatin1(test::kSenha), QString::fromLatin1(test::kPapel)});
        contexto.caminho = pasta_.path();
        contexto.tipoArq = QStringLiteral("Relacional");
        fw.iniciaExecucao(1);
    }
    ~AmbienteGerador() { conexao_->desconecta(); }

    // The period and entity of a run ("03", "10"); the consolidated remittance drops the filter.
    void periodo(const char* bim, const char* entidade, int ano = 2013) {
        contexto.periodo = *tceto::periodo(QString::fromLatin1(bim), ano);
        contexto.entidade = QString::fromLatin1(entidade);
        contexto.filtraEntidade = !contexto.periodo.consolidado();
    }

    // Fixture statements, each committed on its own.
    void executa(const QStringList& sqls) {
        for (const QString& sql : sqls) {
            Comando(*conexao_, sql).executa();
        }
    }

    // The bytes of a file of the output folder; empty when it was not written.
    QByteArray arquivo(const QString& nome) const {
        QFile f(pasta_.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The file's records, one line per record: the fields' texts joined by "|".
    QStringList registros(const char* dataset) {
        MemTable& t = layouts.tabela(dataset);
        QStringList linhas;
        for (int r = 0; r < t.rowCount(); ++r) {
            QStringList campos;
            for (const Value& v : t.rowValues(r)) {
                campos << v.toText();
            }
            linhas << campos.join(u'|');
        }
        return linhas;
    }

    // The problems logged, "type: problem / correction".
    QStringList problemas() {
        MemTable& log = dados_.cdsLog();
        QStringList linhas;
        for (int r = 0; r < log.rowCount(); ++r) {
            const auto& v = log.rowValues(r);
            linhas << v[1].toText() + QStringLiteral(": ") + v[2].toText() + QStringLiteral(" / ") +
                          v[3].toText();
        }
        return linhas;
    }

    const QString& banco() const { return banco_; }

    // Writes the generator's file, runs `reescrita` (rows deleted and written again, which the
    // database then keeps elsewhere, often last) and writes the file again: its bytes must not
    // have moved, since the file's order is its keys' and not the storage's.
    void confereOrdemAposReescrita(GeradorArquivo& gerador, const QStringList& reescrita) {
        const QString nome = QString::fromLatin1(gerador.layout().arquivo);
        ASSERT_TRUE(executaGerador(fw, gerador));
        const QByteArray antes = arquivo(nome);
        ASSERT_FALSE(antes.isEmpty()) << nome.toStdString();
        executa(reescrita);
        ASSERT_TRUE(executaGerador(fw, gerador));
        EXPECT_EQ(arquivo(nome), antes) << nome.toStdString();
    }

    // Lines as one text, so that a failed comparison shows them readably.
    static std::string linhas(const QStringList& l) { return l.join(u'\n').toStdString(); }

  private:
    class Dados : public DadosGeracao {
      public:
        explicit Dados(std::unique_ptr<Conexao>& conexao)
            : geral_([&conexao]() -> Conexao& { return *conexao; }) {}
        void consultaGeral(const QString& sql, const std::vector<Value>& parametros) override {
            geral_.defineSql(sql);
            geral_.defineParametros(parametros);
            geral_.abre();
        }
        MemTable& cdsGeral() override { return geral_; }
        MemTable& cdsLog() override { return log_; }

      private:
        ConsultaTabela geral_;
        MemTable log_;
    };

    QString banco_;
    QTemporaryDir pasta_;
    std::unique_ptr<Conexao> conexao_;
    Dados dados_;

  public:
    ContextoGeracao contexto;
    VisaoGeracaoMemoria visao;
    ModuloLayouts layouts;
    FrameworkGerador fw;
};

}  // namespace tceto::teste
