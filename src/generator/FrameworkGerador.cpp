#include "generator/FrameworkGerador.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "data/Pacote.h"
#include "db/TDM.h"
#include "xml/GeraXml.h"

namespace tceto {

EstadoArquivo estadoArquivo(int registros, std::optional<TipoProblema> ultimoProblema) {
    if (registros == 0) {
        return EstadoArquivo::SemRegistros;
    }
    if (!ultimoProblema) {
        return EstadoArquivo::Sucesso;
    }
    return *ultimoProblema == TipoProblema::Impeditivo ? EstadoArquivo::Impeditivo
                                                       : EstadoArquivo::Indicativo;
}

QString textoTamanhoKb(qint64 bytes) {
    // bytes / 1024 to three decimals, halves up: exact in integers, as bytes * 1000 / 1024 is
    // bytes * 125 / 128.
    const qint64 milesimos = (bytes * 125 + 64) / 128;
    return QString::number(milesimos / 1000) + QLatin1Char(',') +
           QStringLiteral("%1").arg(milesimos % 1000, 3, 10, QLatin1Char('0')) +
           QStringLiteral(" Kb");
}

namespace {

QString textoTipo(TipoProblema tipo) {
    return tipo == TipoProblema::Impeditivo ? QStringLiteral("Impeditivo")
                                            : QStringLiteral("Indicativo");
}

void removeSeExiste(const QString& caminho) {
    // A file that cannot be removed is replaced by the writer or reported by it. A few files are
    // opened under a name that differs in case from the one written ("X.XML" for "X.xml"); the
    // written one must go all the same, or a cancelled run would leave an earlier run's file.
    QFile::remove(caminhoNativo(caminho));
}

}  // namespace

ConsultaGerador consultaDaEntidade(const QString& texto, const std::vector<Value>& parametros,
                                   const QString& entidade) {
    // The query stays whole, its own order included, as a derived table; the engine takes the
    // condition down into it (into every branch of a union), so the other entities' rows are
    // never read out. The text goes as it is typed: the engine converts it to the column's
    // type, and its comparison (a text's trailing blanks ignored) keeps every row that the
    // filter keeps.
    std::vector<Value> todos = parametros;
    todos.emplace_back(entidade);
    return {QStringLiteral("SELECT * FROM (\n") + texto +
                QStringLiteral("\n) DA_ENTIDADE WHERE DA_ENTIDADE.EMPRESA = ?"),
            std::move(todos), false};
}

FrameworkGerador::FrameworkGerador(ContextoGeracao& contexto, VisaoGeracao& visao,
                                   DadosGeracao& dados, ModuloLayouts& layouts)
    : contexto_(contexto), visao_(visao), dados_(dados), layouts_(layouts) {}

void FrameworkGerador::iniciaExecucao(int totalArquivos) {
    erro_ = false;
    erroTipo_.reset();
    erroGeral_ = false;
    erroTipoGeral_.reset();
    naoGravados_.clear();
    gravados_ = 0;
    arquivo_.clear();
    linha_ = -1;
    feitosGeral_ = 0;
    totalGeral_ = totalArquivos;
    MemTable& log = dados_.cdsLog();
    if (log.fieldCount() > 0) {
        log.emptyTable();
    }
    visao_.progressoGeral(0, totalGeral_);
}

void FrameworkGerador::CRIAR_ARQ(const QString& tipo, const QString& arq) {
    if (contexto_.cancelado) {
        // The row in hand belongs to the file the cancel stopped; a later close must not fill it.
        linha_ = -1;
        return;
    }
    removeSeExiste(QDir(contexto_.caminho).filePath(arq));
    arquivo_ = arq;
    linha_ = visao_.adicionaArquivo(arq, tipo);
    feitosArquivo_ = 0;
    totalArquivo_ = 0;
    visao_.processaEventos();
    erro_ = false;
    erroTipo_.reset();
}

void FrameworkGerador::SQL(const QString& texto, const std::vector<Value>& parametros,
                           bool filtrar) {
    visao_.processaEventos();
    MemTable& cds = dados_.cdsGeral();
    cds.clearFilter();
    qint64 entidade = 0;
    if (filtrar) {
        if (contexto_.entidade.isEmpty()) {
            contexto_.entidade = QStringLiteral("0");
        }
        bool ok = false;
        entidade = contexto_.entidade.toLongLong(&ok);
        if (!ok) {
            throw ErroConversao(QStringLiteral("\"%1\" não é um código de entidade válido")
                                    .arg(contexto_.entidade));
        }
    }
    if (entidade != 0) {
        const ConsultaGerador daEntidade =
            consultaDaEntidade(texto, parametros, contexto_.entidade);
        dados_.consultaGeral(daEntidade.sql, daEntidade.parametros);
    } else {
        dados_.consultaGeral(texto, parametros);
    }
    cds.clearFilter();
    if (entidade != 0) {
        const int coluna = cds.fieldIndexOrThrow(QStringLiteral("EMPRESA"));
        const bool texto = cds.field(coluna).type == FieldType::Text;
        const QString codigo = contexto_.entidade;
        cds.setFilter([coluna, texto, entidade, codigo](const RowView& linha) {
            const Value& v = linha.value(coluna);
            if (texto) {
                return !v.isNull() && v.toText() == codigo;
            }
            const auto n = v.toInt64();
            return n && *n == entidade;
        });
        cds.setFiltered(true);
    }
    cds.first();
    feitosArquivo_ = 0;
    totalArquivo_ = cds.recordCount();
    if (linha_ >= 0) {
        visao_.progressoArquivo(linha_, feitosArquivo_, totalArquivo_);
    }
}

void FrameworkGerador::LOG(TipoProblema tipo, const QString& problema, const QString& correcao) {
    erro_ = true;
    erroGeral_ = true;
    erroTipo_ = tipo;
    if (erroTipoGeral_ != TipoProblema::Impeditivo) {
        erroTipoGeral_ = tipo;
    }
    MemTable& log = dados_.cdsLog();
    if (log.fieldCount() == 0) {
        log.create(TDM::camposCdsLog());
    }
    log.append();
    log.setValue(0, Value(arquivo_));
    log.setValue(1, Value(textoTipo(tipo)));
    log.setValue(2, Value(problema));
    log.setValue(3, Value(correcao));
    log.post();
}

void FrameworkGerador::Fecha_arq(const QString& /*tipo*/, const QString& arquivo, MemTable& cds,
                                 int registros) {
    if (contexto_.cancelado) {
        return;
    }
    if (contexto_.design) {
        const QString pasta =
            contexto_.pastaDepuracao.isEmpty() ? pastaDepuracaoPadrao() : contexto_.pastaDepuracao;
        QDir().mkpath(pasta);
        gravaPacote(cds, QDir(pasta).filePath(arquivo));
    }
    const QString caminho = QDir(contexto_.caminho).filePath(arquivo);
    removeSeExiste(caminho);
    // A large file takes a while to write: the window keeps handling its events, and a cancel
    // stops the file there, leaving nothing of it.
    const ResultadoXml gravacao =
        GeraXML(contexto_.caminho, arquivo, cds, [this]() { return pausa(); });
    if (gravacao.interrompido) {
        return;
    }
    if (gravacao.gravado) {
        ++gravados_;
    } else {
        naoGravados_ << arquivo;
        const QString erro = textoErroSistema(gravacao.erro);
        visao_.mostraMensagem(mensagemFalhaXml(elementoRegistro(arquivo), erro));
        LOG(TipoProblema::Impeditivo,
            QStringLiteral("Falha ao gravar o arquivo ") + arquivo + QStringLiteral(": ") + erro,
            QStringLiteral("Verifique a pasta de destino e gere os arquivos novamente."));
    }

    if (linha_ >= 0) {
        FechamentoArquivo f;
        f.registros = registros;
        f.data = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        // A file that was never written has no size to show.
        if (gravacao.gravado) {
            f.tamanho = textoTamanhoKb(QFileInfo(caminho).size());
        }
        // A file that could not be written is never one to send, whatever its record count.
        f.estado = gravacao.gravado ? estadoArquivo(registros, erro_ ? erroTipo_ : std::nullopt)
                                    : EstadoArquivo::Impeditivo;
        visao_.atualizaArquivo(linha_, f);
    }
    erro_ = false;
    visao_.progressoGeral(++feitosGeral_, totalGeral_);
    visao_.processaEventos();
}

void FrameworkGerador::avancaRegistro() {
    visao_.processaEventos();
    ++feitosArquivo_;
    if (linha_ >= 0) {
        visao_.progressoArquivo(linha_, feitosArquivo_, totalArquivo_);
    }
}

bool FrameworkGerador::pausa() {
    visao_.processaEventos();
    return !contexto_.cancelado;
}

MemTable& GeradorArquivo::abre(size_t /*indice*/, const ConsultaGerador& consulta,
                               FrameworkGerador& fw) {
    fw.SQL(consulta.sql, consulta.parametros, consulta.filtrar);
    return fw.CdsGeral();
}

void GeradorArquivo::escreve(const MemTable& linha, MemTable& tabela, FrameworkGerador& fw) {
    tabela.append();
    preenche(linha, tabela, fw);
    tabela.post();
}

bool GeradorArquivo::executa(FrameworkGerador& fw) {
    return executaGerador(fw, *this);
}

bool executaGerador(FrameworkGerador& fw, GeradorArquivo& gerador) {
    const Layout& layout = gerador.layout();
    const QString arquivo = QString::fromLatin1(layout.arquivo);
    fw.CRIAR_ARQ(fw.contexto().tipoArq, gerador.nomeLista());
    MemTable& tabela = fw.layouts().tabela(layout);
    reiniciaTabelaLayout(tabela, layout);
    gerador.inicia(fw);
    if (fw.cancelado()) {
        return false;
    }
    const std::vector<ConsultaGerador> consultas = gerador.consultas(fw.contexto());
    for (size_t i = 0; i < consultas.size(); ++i) {
        MemTable& linha = gerador.abre(i, consultas[i], fw);
        for (; !linha.eof(); linha.next()) {
            if (gerador.registra(linha, fw)) {
                gerador.escreve(linha, tabela, fw);
            }
            fw.avancaRegistro();
            if (fw.cancelado()) {
                return false;
            }
        }
    }
    gerador.conclui(tabela, fw);
    // The query's rows go with their file: a large result freed by the next file's query would
    // hold that file up.
    fw.CdsGeral().emptyTable();
    fw.Fecha_arq(fw.contexto().tipoArq, arquivo, tabela, tabela.recordCount());
    return true;
}

}  // namespace tceto
