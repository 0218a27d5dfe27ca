#include "generator/files/GerMovimentoContabil.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include <QHash>

#include "core/Funcoes.h"
#include "db/Comando.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "generator/AcertosBanco.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumPeriodo.h"

namespace tceto {
namespace {

// The 7th remittance adds the year's closing entries to the file.
int limiteIE(const Periodo& periodo) {
    return periodo.bim == QLatin1String("07") ? 34 : 30;
}

// The period's whole days: the journal's dates are timestamps, and a row posted on the last
// day after midnight belongs to the period all the same.
const QString kDias = QStringLiteral("A.DATAE >= ? AND A.DATAE < ?");

std::vector<Value> dias(const Periodo& periodo) {
    return {Value(periodo.inicio), Value(periodo.fim.addDays(1))};
}

// The class that orders the numbering: opening entries, then the year's movement, then the
// closing entries. SISTEMA only orders the rows within an entry.
const QString kTipo = QStringLiteral(
    "CASE WHEN A.IE < 4 THEN '1' WHEN A.IE >= 4 AND A.IE < 32 THEN '2' "
    "WHEN A.IE >= 32 THEN '3' ELSE '0' END");

// The rows the numbering covers: the period's rows of an account of the court's chart.
const QString kLinhasNumeradas =
    QStringLiteral("FROM CONDIA_TCE A INNER JOIN CONPLA_TCE P ON P.BALCO = A.BALCO WHERE ") + kDias;

const QString kSelecao =
    QStringLiteral("SELECT A.SEQUENCIA, ") + kTipo +
    QStringLiteral(
        " AS TIPO, A.DATAE, A.EVENTO, A.CHAVE, "
        "CASE WHEN P.GRUPO = 'O' THEN '1' WHEN P.GRUPO = 'C' THEN '4' WHEN P.GRUPO = 'P' THEN '3' "
        "ELSE '3' END AS SISTEMA, "
        "A.SEQ_SAGRES ") +
    kLinhasNumeradas +
    QStringLiteral(
        " AND (NOT A.BALCO IS NULL) AND (A.SEQ_SAGRES IS NULL) "
        "ORDER BY 2,3,4,5,6");

// The entries of which only some rows have a number, with the lowest of them: what a stop in the
// middle of an entry's numbering left (an older program wrote batches that ended inside an
// entry). The database groups the rows, so the key compares as it compares it.
const QString kEntradasPartidas =
    QStringLiteral("SELECT TIPO, DATAE, EVENTO, CHAVE, MIN(SEQ_SAGRES) AS NUMERO FROM (SELECT ") +
    kTipo + QStringLiteral(" AS TIPO, A.DATAE, A.EVENTO, A.CHAVE, A.SEQ_SAGRES ") +
    kLinhasNumeradas +
    QStringLiteral(
        ") GROUP BY 1, 2, 3, 4 HAVING COUNT(SEQ_SAGRES) > 0 AND COUNT(SEQ_SAGRES) < COUNT(*)");

const QString kAguardePreparando = QStringLiteral("Aguarde\rPreparando Movimento...");
const QString kAguardeSalvando = QStringLiteral("Aguarde\rSalvando Registros...");
const QString kAguardeConcluindo = QStringLiteral("Aguarde\rConcluindo a numeração do diário...");

const QString kProximoNumero = QStringLiteral(
    "SELECT CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, 1)AS INTEGER) AS COD FROM RDB$DATABASE");

// Rows already without a number are left untouched: rewriting them changes nothing but leaves a
// back version of every row of the period for the engine to clean up at the next read.
void limpaNumeros(TDM& dm, const Periodo& periodo) {
    dm.qrAux1.fecha();
    if (periodo.bim == QLatin1String("07")) {
        dm.qrAux1.defineSql(
            QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE (IE = 33 OR IE = 34) AND "
                           "SEQ_SAGRES IS NOT NULL"));
    } else {
        dm.qrAux1.defineSql(
            QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE DATAE >= ? AND DATAE < ? "
                           "AND SEQ_SAGRES IS NOT NULL"));
        dm.qrAux1.defineParametros(dias(periodo));
    }
    dm.qrAux1.executa();
}

qint32 proximoNumero(TDM& dm) {
    dm.qrAux1.defineSql(kProximoNumero);
    dm.qrAux1.abre();
    const std::optional<qint64> cod = dm.qrAux1.inteiro(QStringLiteral("COD"));
    dm.qrAux1.fecha();
    if (!cod) {
        throw std::runtime_error("GEN_CONPLA_SAGRES_ID gave no number");
    }
    return static_cast<qint32>(*cod);
}

QString textoRecusa(const QString& erro) {
    return QStringLiteral("O número de lançamento não pôde ser gravado no diário: %1").arg(erro);
}

// Two values of the entry's key are the same entry when the database's ORDER BY puts them
// together: texts are compared as CHAR/VARCHAR are, trailing blanks ignored ('EMPENHO ' from an
// IIF of two literals is 'EMPENHO').
QStringView semBrancosFinais(const QString& texto) {
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == u' ') {
        --n;
    }
    return QStringView(texto).first(n);
}

bool mesmoValorDaChave(const Value& a, const Value& b) {
    const QString* ta = a.text();
    const QString* tb = b.text();
    if (ta && tb) {
        return semBrancosFinais(*ta) == semBrancosFinais(*tb);
    }
    return a == b;
}

// The columns of the entry's key, in the order they are compared.
const std::array<QString, 4> kCamposChave = {QStringLiteral("TIPO"), QStringLiteral("DATAE"),
                                             QStringLiteral("EVENTO"), QStringLiteral("CHAVE")};

using ChaveEntrada = std::array<Value, 4>;

// One text for an entry's key, equal for the keys mesmoValorDaChave takes as one entry.
QString textoChave(const ChaveEntrada& chave) {
    QString texto;
    for (const Value& v : chave) {
        if (v.isNull()) {
            texto += u'\x1';
        } else if (const QString* t = v.text()) {
            texto += semBrancosFinais(*t);
        } else if (const std::optional<QDateTime> instante = v.toDateTime()) {
            texto += QString::number(instante->toMSecsSinceEpoch());
        } else {
            texto += v.toText();
        }
        texto += u'\x1f';
    }
    return texto;
}

// The 7th remittance keeps the numbers the year's rows have: an entry that has some rows numbered
// and the rest not keeps its number for the rest. Each such entry by its key's text, with the
// number.
QHash<QString, qint32> entradasPartidas(TDM& dm, const Periodo& periodo) {
    QHash<QString, qint32> partidas;
    if (periodo.bim != QLatin1String("07")) {
        // A bimester has just cleared every number of its period.
        return partidas;
    }
    Comando consulta(dm.conexaoAberta(), kEntradasPartidas);
    consulta.defineTodos(dias(periodo));
    Cursor cursor = consulta.abre();
    while (cursor.proximo()) {
        partidas.insert(
            textoChave({cursor.valor(0), cursor.valor(1), cursor.valor(2), cursor.valor(3)}),
            qint32(cursor.inteiro(4).value_or(0)));
    }
    return partidas;
}

// The rows to number, in the numbering's order, with no more of each than the numbering needs:
// the row's key in the journal, whether it opens an entry, and for the few entries that already
// have a number, that number. A 7th remittance of a large journal numbers a million rows; the
// rows held whole took hundreds of megabytes.
class LinhasANumerar {
  public:
    explicit LinhasANumerar(QHash<QString, qint32> partidas) : partidas_(std::move(partidas)) {}

    // Takes the next row, given its SEQUENCIA and its entry key's values.
    void adiciona(const Value& sequencia, ChaveEntrada chave) {
        const std::optional<qint64> s = sequencia.toInt64();
        if (!s) {
            throw std::runtime_error("a journal row without SEQUENCIA");
        }
        bool mesmaEntrada = !sequencias_.empty();
        for (size_t i = 0; i < chave.size() && mesmaEntrada; ++i) {
            mesmaEntrada = mesmoValorDaChave(chave[i], anterior_[i]);
        }
        if (!mesmaEntrada) {
            if (!partidas_.isEmpty()) {
                const auto numero = partidas_.constFind(textoChave(chave));
                if (numero != partidas_.constEnd()) {
                    existentes_.emplace(sequencias_.size(), *numero);
                }
            }
            anterior_ = std::move(chave);
        }
        sequencias_.push_back(*s);
        abremEntrada_.push_back(!mesmaEntrada);
    }

    size_t tamanho() const { return sequencias_.size(); }
    qint64 sequencia(size_t linha) const { return sequencias_[linha]; }
    bool abreEntrada(size_t linha) const { return abremEntrada_[linha]; }
    // The number the entry that row `linha` opens already has elsewhere in the journal.
    std::optional<qint32> numeroExistente(size_t linha) const {
        const auto it = existentes_.find(linha);
        return it == existentes_.end() ? std::nullopt : std::make_optional(it->second);
    }

  private:
    QHash<QString, qint32> partidas_;
    std::vector<qint64> sequencias_;
    std::vector<bool> abremEntrada_;
    ChaveEntrada anterior_;
    std::unordered_map<size_t, qint32> existentes_;
};

// The numbers given since the last write-back, and how they reach the database. A batch the
// database refuses in part ends the renumbering: its rows would go to the court with no entry
// number while the run went on as if nothing had happened.
class GravacaoLote {
  public:
    // `tabela`: the rows read whole, for the form that writes through the table's change log.
    GravacaoLote(TDM& dm, ConsultaTabela* tabela, GravacaoNumeros forma, FrameworkGerador* fw)
        : dm_(dm),
          tabela_(tabela),
          forma_(forma),
          fw_(fw),
          campoNumero_(forma == GravacaoNumeros::Tabela
                           ? tabela->fieldIndexOrThrow(QStringLiteral("SEQ_SAGRES"))
                           : -1) {}

    // Row `linha` of the numbering, whose SEQUENCIA is `sequencia`, takes the number.
    void anota(size_t linha, qint64 sequencia, qint32 numero) {
        if (forma_ == GravacaoNumeros::Tabela) {
            tabela_->moveTo(int(linha));
            tabela_->edit();
            tabela_->setValue(campoNumero_, Value(numero));
            tabela_->post();
        } else {
            pendentes_.push_back({sequencia, numero});
        }
    }

    // Writes the batch in the data module's transaction slot and commits it.
    void grava() {
        try {
            dm_.Transacao.iniciaSeInativa();
            if (forma_ == GravacaoNumeros::Tabela) {
                aplicaTabela();
            } else {
                for (size_t i = 0; i < pendentes_.size();) {
                    const size_t n = forma_ == GravacaoNumeros::Blocos
                                         ? std::min<size_t>(kLinhasPorBloco, pendentes_.size() - i)
                                         : 1;
                    executa(i, n);
                    i += n;
                    // The statements of a batch take longer than the window may wait; a cancel
                    // is only noted here and acted on after the batch.
                    if (fw_) {
                        fw_->pausa();
                    }
                }
                pendentes_.clear();
            }
            dm_.Transacao.commit();
        } catch (...) {
            dm_.Transacao.rollback();
            pendentes_.clear();
            throw;
        }
    }

  private:
    void aplicaTabela() {
        tabela_->post();
        // The first refusal's text is what the user is shown.
        auto recusa = std::make_shared<std::optional<QString>>();
        tabela_->defineReconciliacao([recusa](const Change&, const QString& erro) {
            if (!*recusa) {
                *recusa = erro;
            }
            return ReconcileAction::Keep;
        });
        if (tabela_->changeCount() > 0) {
            tabela_->aplicaAlteracoes();
        }
        if (*recusa) {
            throw std::runtime_error(textoRecusa(**recusa).toStdString());
        }
    }

    // Rows [inicio, inicio + n) of the batch in one statement: an UPDATE for one row, a block of
    // them that counts the rows it reached otherwise.
    void executa(size_t inicio, size_t n) {
        Comando& comando = comandoPara(n);
        std::vector<Value> valores;
        valores.reserve(2 * n);
        for (size_t i = inicio; i < inicio + n; ++i) {
            valores.emplace_back(pendentes_[i].numero);
            valores.emplace_back(pendentes_[i].sequencia);
        }
        comando.defineTodos(valores);
        std::uint64_t alcancadas = 0;
        try {
            if (n == 1 && forma_ == GravacaoNumeros::UpdatePreparado) {
                alcancadas = comando.executa(dm_.Transacao.transacao());
            } else {
                Cursor cursor = comando.abre(dm_.Transacao.transacao());
                alcancadas = cursor.proximo() ? std::uint64_t(cursor.inteiro(0).value_or(0)) : 0;
            }
        } catch (const ErroBanco& erro) {
            throw std::runtime_error(textoRecusa(erro.texto()).toStdString());
        }
        // A row removed meanwhile: its number would not be in the journal.
        if (alcancadas != n) {
            throw std::runtime_error(
                textoRecusa(
                    QStringLiteral("Registro não encontrado ou alterado por outro usuário."))
                    .toStdString());
        }
    }

    Comando& comandoPara(size_t n) {
        auto it = comandos_.find(n);
        if (it != comandos_.end()) {
            return it->second;
        }
        QString sql;
        if (n == 1 && forma_ == GravacaoNumeros::UpdatePreparado) {
            sql = QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = ? WHERE SEQUENCIA = ?");
        } else {
            QStringList entradas;
            QString corpo;
            for (size_t i = 0; i < n; ++i) {
                entradas << QStringLiteral("N%1 INTEGER = ?, S%1 BIGINT = ?").arg(i);
                corpo += QStringLiteral(
                             "UPDATE CONDIA_TCE SET SEQ_SAGRES = :N%1 WHERE SEQUENCIA = :S%1; "
                             "QTD = QTD + ROW_COUNT; ")
                             .arg(i);
            }
            sql = QStringLiteral(
                      "EXECUTE BLOCK (%1) RETURNS (QTD INTEGER) AS BEGIN QTD = 0; %2SUSPEND; END")
                      .arg(entradas.join(QStringLiteral(", ")), corpo);
        }
        return comandos_.emplace(n, Comando(dm_.conexaoAberta(), sql)).first->second;
    }

    struct Pendente {
        qint64 sequencia;
        qint32 numero;
    };

    TDM& dm_;
    ConsultaTabela* tabela_;
    GravacaoNumeros forma_;
    FrameworkGerador* fw_;
    int campoNumero_;
    std::vector<Pendente> pendentes_;
    std::map<size_t, Comando> comandos_;
};

// The rows without a number after the renumbering: those the numbering covers (the run's lock
// must wait for them), and those of the file (rows another user added meanwhile), which the
// court would receive as entry 0.
struct SemNumero {
    qint64 noDiario = 0;
    qint64 noArquivo = 0;
};

SemNumero semNumero(TDM& dm, const Periodo& periodo, qint64 entidade) {
    dm.qrAux1.defineSql(
        QStringLiteral("SELECT COUNT(*) AS QTD, "
                       "SUM(IIF(A.IE <= ? AND (? = 0 OR A.UG = ?), 1, 0)) AS ARQ ") +
        kLinhasNumeradas + QStringLiteral(" AND A.SEQ_SAGRES IS NULL"));
    std::vector<Value> p{Value(qint32(limiteIE(periodo))), Value(entidade), Value(entidade)};
    for (Value& v : dias(periodo)) {
        p.push_back(std::move(v));
    }
    dm.qrAux1.defineParametros(std::move(p));
    dm.qrAux1.abre();
    const SemNumero n{dm.qrAux1.inteiro(QStringLiteral("QTD")).value_or(0),
                      dm.qrAux1.inteiro(QStringLiteral("ARQ")).value_or(0)};
    dm.qrAux1.fecha();
    return n;
}

SqlMontado selecaoSaida(const Periodo& periodo, const char* identificador, const char* valor) {
    const QString coluna = QString::fromLatin1(valor);
    SqlMontado sql;
    sql << "SELECT A.UG AS EMPRESA, E.CGC AS CODUNDGESTORA, A.SEQ_SAGRES AS NUMEROLANCAMENTO, "
           "A.SEQUENCIA AS NUMEROREGISTRO, A.BALCO AS CONTACONTABIL, '"
        << identificador << "' AS IDENTIFICADOR, A.DATAE AS DATALANCAMENTO, A." << coluna
        << " AS VALOR, A.DISCRI AS HISTORICO "
           "FROM CONDIA_TCE A INNER JOIN TABEMPRESA E ON E.EMPRESA = A.UG WHERE CAST(A."
        << coluna << " AS NUMERIC(14,2)) <> 0 AND (A.IE <= ";
    sql.valor(Value(qint32(limiteIE(periodo)))) << ") AND (NOT A.BALCO IS NULL)";
    FiltroPeriodo(periodo).noPeriodo(sql, QStringLiteral("A.DATAE"), false);
    return sql;
}

// Debits and credits of one row are apart only in IDENTIFICADOR, so the two selects never give
// equal rows. Within an entry the rows follow the journal's order, each debit before its credit.
ConsultaGerador consultaSaida(const Periodo& periodo) {
    SqlMontado sql;
    sql << selecaoSaida(periodo, "D", "DEBIT") << "UNION ALL "
        << selecaoSaida(periodo, "C", "CREDI") << "ORDER BY 3, 4, 6 DESC";
    return sql.consulta(true);
}

// The journal for this run alone while it is renumbered: another run on the same database
// (another workstation, a server engine) would clear and take the same entries' numbers, each
// waiting on the other's rows. The parameter row is held, without waiting, in a transaction of
// its own; a second run finds it held and stops before it changes anything.
//
// The hold is taken anew before each batch: a transaction that stays open keeps the engine from
// cleaning up any row version written after it began, so the old versions of the clearing and of
// every batch would all be left to the first read after the renumbering, which then rewrites the
// period's pages one forced write at a time. Between two holds the row is free for an instant;
// another run that got in there takes numbers, and the sequence tells: while the journal is this
// run's, its values follow one another and nothing else moves it.
class PosseDoDiario {
  public:
    explicit PosseDoDiario(Conexao& conexao)
        : conexao_(conexao),
          trava_(conexao, QStringLiteral("SELECT EMPRESA FROM CADCLI WITH LOCK")),
          sequencia_(conexao, QStringLiteral("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM "
                                             "RDB$DATABASE")) {
        toma();
        ultimo_ = valorAtual();
    }
    // The hold's transaction, still open, is rolled back as it goes.
    PosseDoDiario(const PosseDoDiario&) = delete;
    PosseDoDiario& operator=(const PosseDoDiario&) = delete;

    void renova() {
        transacao_.rollback();
        toma();
        confere(valorAtual() == ultimo_);
    }

    // A number this run has just taken from the sequence.
    void anota(qint64 numero) {
        confere(numero == ultimo_ + 1);
        ultimo_ = numero;
    }

  private:
    void toma() {
        transacao_ = conexao_.iniciaTransacaoSemEspera();
        try {
            Cursor cursor = trava_.abre(&transacao_);
            while (cursor.proximo()) {
            }
        } catch (const ErroBanco& erro) {
            transacao_.rollback();
            if (erro.conflitoDeTrava()) {
                throw ErroBanco(kOutraGeracao);
            }
            throw;
        }
    }

    qint64 valorAtual() {
        Cursor cursor = sequencia_.abre(&transacao_);
        return cursor.proximo() ? cursor.inteiro(0).value_or(0) : 0;
    }

    void confere(bool soEsteRun) {
        if (!soEsteRun) {
            transacao_.rollback();
            throw ErroBanco(kOutraGeracao);
        }
    }

    static inline const QString kOutraGeracao =
        QStringLiteral("Outra geração está em andamento nesta base de dados.");

    Conexao& conexao_;
    Comando trava_;
    Comando sequencia_;
    Transacao transacao_;
    qint64 ultimo_ = 0;
};

}  // namespace

void renumeraDiario(TDM& dm, const Periodo& periodo, int tamanhoLote, FrameworkGerador* fw,
                    GravacaoNumeros forma) {
    // The wait windows exist only where a window follows the work.
    const auto aguarde = [fw](const QString& legenda, std::optional<int> passos = std::nullopt) {
        return fw ? std::make_optional<AguardeGeracao>(fw->visao(), legenda, passos) : std::nullopt;
    };
    PosseDoDiario posse(dm.conexaoAberta());
    // Only the form that writes through the table's change log holds the rows whole.
    std::optional<ConsultaTabela> tabela;
    std::optional<LinhasANumerar> linhas;
    {
        // Statements that may take long: the clearing and the reading of the rows.
        const auto preparando = aguarde(kAguardePreparando);
        limpaNumeros(dm, periodo);
        linhas.emplace(entradasPartidas(dm, periodo));
        if (forma == GravacaoNumeros::Tabela) {
            tabela.emplace([&dm]() -> Conexao& { return dm.conexaoAberta(); });
            tabela->defineSql(kSelecao);
            tabela->defineParametros(dias(periodo));
            tabela->defineTabelaAtualizacao(QStringLiteral("CONDIA_TCE"));
            tabela->defineCamposChave({QStringLiteral("SEQUENCIA")});
            tabela->defineModoAtualizacao(ModoAtualizacao::SoChave);
            tabela->abre();
            const int sequencia = tabela->fieldIndexOrThrow(QStringLiteral("SEQUENCIA"));
            std::array<int, 4> chave{};
            for (size_t i = 0; i < chave.size(); ++i) {
                chave[i] = tabela->fieldIndexOrThrow(kCamposChave[i]);
            }
            for (int r = 0; r < tabela->rowCount(); ++r) {
                linhas->adiciona(tabela->valueAt(r, sequencia),
                                 {tabela->valueAt(r, chave[0]), tabela->valueAt(r, chave[1]),
                                  tabela->valueAt(r, chave[2]), tabela->valueAt(r, chave[3])});
            }
        } else {
            Comando selecao(dm.conexaoAberta(), kSelecao);
            selecao.defineTodos(dias(periodo));
            Cursor cursor = selecao.abre();
            const int sequencia = cursor.indice(u"SEQUENCIA");
            std::array<int, 4> chave{};
            for (size_t i = 0; i < chave.size(); ++i) {
                chave[i] = cursor.indice(kCamposChave[i]);
            }
            while (cursor.proximo()) {
                linhas->adiciona(cursor.valor(sequencia),
                                 {cursor.valor(chave[0]), cursor.valor(chave[1]),
                                  cursor.valor(chave[2]), cursor.valor(chave[3])});
            }
        }
    }

    GravacaoLote lote(dm, tabela ? &*tabela : nullptr, forma, fw);
    qint32 numero = 0;
    int noLote = 0;
    const int total = int(linhas->tamanho());
    auto salvando = aguarde(kAguardeSalvando, total);
    bool concluindo = false;
    try {
        for (size_t i = 0; i < linhas->tamanho(); ++i) {
            // A batch ends only where an entry ends: a stop between two batches leaves every
            // entry numbered whole or not at all.
            if (noLote >= tamanhoLote && linhas->abreEntrada(i)) {
                lote.grava();
                noLote = 0;
            }
            if (noLote == 0) {
                posse.renova();
                // A batch takes its numbers in the transaction that writes them: each number
                // taken in a transaction of its own would cost a commit of its own.
                dm.Transacao.iniciaSeInativa();
            }
            if (linhas->abreEntrada(i)) {
                if (const std::optional<qint32> existente = linhas->numeroExistente(i)) {
                    numero = *existente;
                } else {
                    numero = proximoNumero(dm);
                    posse.anota(numero);
                }
            }
            lote.anota(i, linhas->sequencia(i), numero);
            ++noLote;
            if (fw) {
                // A cancel lets the numbering end: stopped halfway, it would leave the rest of the
                // period without numbers under a run that went on to lock it.
                if (!fw->pausa() && !concluindo) {
                    concluindo = true;
                    salvando.reset();
                    salvando.emplace(fw->visao(), kAguardeConcluindo, total);
                }
                salvando->avanca(int(i) + 1);
            }
        }
        salvando.reset();
        const auto gravando = aguarde(concluindo ? kAguardeConcluindo : kAguardeSalvando);
        lote.grava();
    } catch (...) {
        // The lock's restore must not run in the batch's transaction.
        dm.Transacao.rollback();
        throw;
    }
}

GerMovimentoContabil::GerMovimentoContabil(TDM& dm, int tamanhoLote, GravacaoNumeros forma)
    : dm_(dm), tamanhoLote_(tamanhoLote), forma_(forma) {}

const Layout& GerMovimentoContabil::layout() const {
    return *layoutDoDataset("MovimentoContabil");
}

void GerMovimentoContabil::inicia(FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const Periodo& periodo = contexto.periodo;
    cabecalho_.emplace(contexto);
    comDiarioDestravado(
        dm_, [this, &periodo, &fw]() { renumeraDiario(dm_, periodo, tamanhoLote_, &fw, forma_); });

    SemNumero faltam;
    {
        // The first reading of the rows just numbered cleans up the earlier versions the last
        // batches left: on a large period it may take a moment.
        const AguardeGeracao aguarde(fw.visao(), legendaPodeDemorar());
        faltam = semNumero(dm_, periodo, contexto.entidade.toLongLong());
    }
    // Counted also after a cancel: a cancelled run still locks a whole numbering.
    fw.contexto().semNumeroNoDiario = faltam.noDiario;
    if (fw.cancelado()) {
        return;
    }
    if (faltam.noArquivo > 0) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("%1 lançamento(s) do diário do período ficaram sem número de "
                              "lançamento e irão com numeroLancamento zero!!!")
                   .arg(faltam.noArquivo),
               QStringLiteral("Verifique se o diário não está em uso por outro usuário e gere os "
                              "arquivos novamente."));
    }
}

std::vector<ConsultaGerador> GerMovimentoContabil::consultas(
    const ContextoGeracao& contexto) const {
    return {consultaSaida(contexto.periodo)};
}

void GerMovimentoContabil::preenche(const MemTable& linha, MemTable& registro,
                                    FrameworkGerador& /*fw*/) {
    // A row that never took a number (its account is outside the chart) goes as the empty
    // number the formatter gives.
    static constexpr CampoDaColuna kCampos[] = {
        {"numeroRegistro", u'I', 13, "NUMEROREGISTRO"},
        {"numeroLancamento", u'I', 13, "NUMEROLANCAMENTO"},
        {"contaContabil", u'S', 17, "CONTACONTABIL"},
        {"identificador", u'S', 1, "IDENTIFICADOR"},
        {"dataLancamento", u'D', 10, "DATALANCAMENTO"},
        {"valor", u'V', 15, "VALOR"},
        {"historico", u'S', 255, "HISTORICO"},
    };
    cabecalho_->preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    preencheCampos(registro, linha, kCampos);
}

void geraMovimentoContabil(FrameworkGerador& fw, RecursosGerador& recursos) {
    if (recursos.dm == nullptr) {
        throw std::logic_error("the journal file needs the data module");
    }
    GerMovimentoContabil(*recursos.dm).executa(fw);
}

}  // namespace tceto
