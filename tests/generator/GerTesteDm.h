#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include "core/Caminhos.h"
#include "db/Comando.h"
#include "db/TDM.h"
#include "generator/FrameworkGerador.h"
#include "generator/FrameworkLayouts.h"
#include "generator/Golden.h"
#include "generator/Periodos.h"
#include "generator/VisaoGeracao.h"
#include "support/TestDatabase.h"

namespace tceto::teste {

// A generator run through the program's data module, for the files that write back to the
// database: a mini installation (with or without the seed), the data module connected to it,
// the framework over its query table and problem log, and an output folder of its own.
class AmbienteDm {
  public:
    explicit AmbienteDm(bool comDados) : inst_(test::criaInstalacaoTeste(comDados)) {
        definePastaExecutavel(inst_.raiz);
        dm.conecta();
        contexto.caminho = pasta_.path();
        fw.iniciaExecucao(1);
    }
    ~AmbienteDm() {
        dm.desconecta();
        definePastaExecutavel(QString());
    }

    void periodo(const char* bim, const char* entidade) {
        contexto.periodo = *tceto::periodo(QString::fromLatin1(bim), 2013);
        contexto.entidade = QString::fromLatin1(entidade);
        contexto.filtraEntidade = !contexto.periodo.consolidado();
        contexto.tipoArq = rotuloTipoArquivo(contexto.periodo.bim, true);
    }

    void sql(const QString& texto) { Comando(dm.conexaoAberta(), texto).executa(); }
    void sql(const QStringList& textos) {
        for (const QString& t : textos) {
            sql(t);
        }
    }
    // The first column of each row, as text.
    QStringList coluna(const QString& texto) {
        Comando c(dm.conexaoAberta(), texto);
        Cursor cur = c.abre();
        QStringList l;
        while (cur.proximo()) {
            l << cur.texto(0);
        }
        return l;
    }

    QByteArray arquivo(const QString& nome) const {
        QFile f(pasta_.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool existe(const QString& nome) const { return QFileInfo::exists(pasta_.filePath(nome)); }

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
        QStringList linhas;
        for (int r = 0; r < dm.CdsLog.rowCount(); ++r) {
            const auto& v = dm.CdsLog.rowValues(r);
            linhas << v[1].toText() + QStringLiteral(": ") + v[2].toText() + QStringLiteral(" / ") +
                          v[3].toText();
        }
        return linhas;
    }

    static std::string linhas(const QStringList& l) { return l.join(u'\n').toStdString(); }

  private:
    class Dados : public DadosGeracao {
      public:
        explicit Dados(TDM& dm) : dm_(dm) {}
        void consultaGeral(const QString& sql, const std::vector<Value>& parametros) override {
            dm_.CdsGeral.defineSql(sql);
            dm_.CdsGeral.defineParametros(parametros);
            dm_.CdsGeral.abre();
        }
        MemTable& cdsGeral() override { return dm_.CdsGeral; }
        MemTable& cdsLog() override { return dm_.CdsLog; }

      private:
        TDM& dm_;
    };

    test::InstalacaoTeste inst_;
    QTemporaryDir pasta_;

  public:
    TDM dm;
    ContextoGeracao contexto;
    VisaoGeracaoMemoria visao;
    ModuloLayouts layouts;

  private:
    Dados dados_{dm};

  public:
    FrameworkGerador fw{contexto, visao, dados_, layouts};
};

}  // namespace tceto::teste
