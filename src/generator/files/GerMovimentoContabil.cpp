#include "generator/files/GerMovimentoContabil.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "core/Funcoes.h"
#include "core/Win1252.h"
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

// A timestamp as the engine writes it, to the ten-thousandth of a second it keeps: two rows of
// one entry have the same text, two rows apart by less than a millisecond do not (a QDateTime
// keeps milliseconds only).
const QString kDataExata = QStringLiteral("CAST(A.DATAE AS VARCHAR(24))");

const QString kSelecao =
    QStringLiteral("SELECT A.SEQUENCIA, ") + kTipo + QStringLiteral(" AS TIPO, ") + kDataExata +
    QStringLiteral(
        " AS DATAE, A.EVENTO, A.CHAVE, A.UG, "
        "CASE WHEN P.GRUPO = 'O' THEN '1' WHEN P.GRUPO = 'C' THEN '4' WHEN P.GRUPO = 'P' THEN '3' "
        "ELSE '3' END AS SISTEMA, "
        "A.SEQ_SAGRES ") +
    kLinhasNumeradas +
    QStringLiteral(
        " AND (NOT A.BALCO IS NULL) AND (A.SEQ_SAGRES IS NULL) "
        "ORDER BY 2, A.DATAE, 4, 5, 7");

// The entries of which only some rows have a number, with the lowest of them: what a stop in the
// middle of an entry's numbering left (an older program wrote batches that ended inside an
// entry). The database groups the rows, so the key compares as it compares it. Only an entry with
// a row still without a number can be one, and in a journal numbered before there are a few such
// rows among a year's million: their keys are found first, in one pass over the period, and only
// their entries' rows are read again, by their instant, and grouped. Key parts compare as the
// grouping compares them: an absent part matches an absent one, trailing blanks are ignored.
QString sqlEntradasPartidas() {
    QString tipoR = kTipo;
    tipoR.replace(QStringLiteral("A.IE"), QStringLiteral("R.IE"));
    return QStringLiteral(
               "SELECT TIPO, DATAE, EVENTO, CHAVE, MIN(SEQ_SAGRES) AS NUMERO FROM "
               "(SELECT N.TIPO, CAST(R.DATAE AS VARCHAR(24)) AS DATAE, R.EVENTO, "
               "R.CHAVE, R.SEQ_SAGRES FROM (SELECT DISTINCT ") +
           kTipo + QStringLiteral(" AS TIPO, A.DATAE, A.EVENTO, A.CHAVE ") + kLinhasNumeradas +
           QStringLiteral(
               " AND A.SEQ_SAGRES IS NULL) N INNER JOIN CONDIA_TCE R ON R.DATAE = N.DATAE "
               "INNER JOIN CONPLA_TCE Q ON Q.BALCO = R.BALCO WHERE ") +
           tipoR +
           QStringLiteral(
               " = N.TIPO AND R.EVENTO IS NOT DISTINCT FROM N.EVENTO AND R.CHAVE IS "
               "NOT DISTINCT FROM N.CHAVE) GROUP BY 1, 2, 3, 4 "
               "HAVING COUNT(SEQ_SAGRES) > 0 AND COUNT(SEQ_SAGRES) < COUNT(*)");
}

const QString kAguardePreparando = QStringLiteral("Aguarde\rPreparando Movimento...");
const QString kAguardeSalvando = QStringLiteral("Aguarde\rSalvando Registros...");
const QString kAguardeParametros =
    QStringLiteral("Aguarde\rParâmetros em uso por outro usuário:\rnumerando o diário...");

const QString kReservaNumeros = QStringLiteral(
    "SELECT CAST(GEN_ID(GEN_CONPLA_SAGRES_ID, CAST(? AS BIGINT)) AS INTEGER) AS COD FROM "
    "RDB$DATABASE");

const QString kNaoGravado = QStringLiteral("O número de lançamento não pôde ser gravado no diário");

QString textoRecusa(const QString& erro) {
    return kNaoGravado + QStringLiteral(": ") + erro;
}

// A refusal of the journal's writes: a row another user holds is named as such.
[[noreturn]] void recusa(const ErroBanco& erro) {
    throw ErroBanco(erro.textoPara(kNaoGravado), erro.codigos());
}

// Whether the period holds any number yet. A first 7th remittance has none, and the groupings
// of the year's rows that look for numbers to keep or to mend cost about as much as their reading.
bool temNumeros(TDM& dm, const Periodo& periodo) {
    Comando algum(dm.conexaoAberta(), QStringLiteral("SELECT FIRST 1 1 FROM CONDIA_TCE A WHERE ") +
                                          kDias + QStringLiteral(" AND A.SEQ_SAGRES IS NOT NULL"));
    algum.defineTodos(dias(periodo));
    return algum.abre().proximo();
}

void executaLimpeza(TDM& dm, const QString& sql, std::vector<Value> parametros) {
    dm.qrAux1.defineSql(sql);
    dm.qrAux1.defineParametros(std::move(parametros));
    try {
        dm.qrAux1.executa();
    } catch (const ErroBanco& erro) {
        recusa(erro);
    }
}

// Rows already without a number are left untouched: rewriting them changes nothing but leaves a
// back version of every row of the period for the engine to clean up at the next read.
void limpaNumeros(TDM& dm, const Periodo& periodo) {
    dm.qrAux1.fecha();
    if (periodo.bim != QLatin1String("07")) {
        executaLimpeza(dm,
                       QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE DATAE >= ? "
                                      "AND DATAE < ? AND SEQ_SAGRES IS NOT NULL"),
                       dias(periodo));
        return;
    }
    executaLimpeza(dm,
                   QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE (IE = 33 OR IE = "
                                  "34) AND SEQ_SAGRES IS NOT NULL"),
                   {});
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
        } else {
            texto += v.toText();
        }
        texto += u'\x1f';
    }
    return texto;
}

// The period's numbered rows of the court's chart, each with its entry's key and its number, in
// no order: the scan costs about what a count of the rows does, where grouping them by entry and
// by number would sort them twice.
const QString kNumeradas = QStringLiteral("SELECT A.SEQUENCIA, ") + kTipo +
                           QStringLiteral(" AS TIPO, ") + kDataExata +
                           QStringLiteral(" AS DATAE, A.EVENTO, A.CHAVE, A.SEQ_SAGRES ") +
                           kLinhasNumeradas + QStringLiteral(" AND A.SEQ_SAGRES IS NOT NULL");

// The entries of the period, as they stand in `transacao` (none: the connection's own), whose
// numbers break the numbering's rule: an entry with two numbers, or one whose number another
// entry has too. Only another user's change can leave them: a row moved to another instant or key
// after it was numbered, or a row deleted and another added in its place, keeps the number of the
// entry it left. Each entry by a hash of its key's text (textoChave): two keys of a year with the
// same hash are as likely as not to occur in billions of years of remittances.
class EntradasDivididas {
  public:
    EntradasDivididas(TDM& dm, const Periodo& periodo, Transacao* transacao)
        : consulta_(dm.conexaoAberta(), kNumeradas) {
        QHash<quint64, qint32> numeroDaEntrada;
        QHash<qint32, quint64> entradaDoNumero;
        le(periodo, transacao, [&](qint64, quint64 entrada, qint32 numero) {
            const auto n = numeroDaEntrada.constFind(entrada);
            if (n == numeroDaEntrada.constEnd()) {
                numeroDaEntrada.insert(entrada, numero);
            } else if (*n != numero) {
                divididas_.insert(entrada);
            }
            const auto e = entradaDoNumero.constFind(numero);
            if (e == entradaDoNumero.constEnd()) {
                entradaDoNumero.insert(numero, entrada);
            } else if (*e != entrada) {
                divididas_.insert(entrada);
                divididas_.insert(*e);
            }
        });
    }

    qint64 quantas() const { return divididas_.size(); }

    // The SEQUENCIA of every numbered row of those entries, read again.
    std::vector<qint64> linhas(const Periodo& periodo, Transacao* transacao) {
        std::vector<qint64> linhas;
        if (!divididas_.isEmpty()) {
            le(periodo, transacao, [&](qint64 sequencia, quint64 entrada, qint32) {
                if (divididas_.contains(entrada)) {
                    linhas.push_back(sequencia);
                }
            });
        }
        return linhas;
    }

  private:
    template <typename F>
    void le(const Periodo& periodo, Transacao* transacao, F&& linha) {
        consulta_.defineTodos(dias(periodo));
        Cursor cursor = consulta_.abre(transacao);
        cursor.leEmSequencia();
        while (cursor.proximo()) {
            const QString chave =
                textoChave({cursor.valor(1), cursor.valor(2), cursor.valor(3), cursor.valor(4)});
            linha(cursor.inteiro(0).value_or(0), quint64(qHash(chave, kSemente)),
                  qint32(cursor.inteiro(5).value_or(0)));
        }
    }

    static constexpr size_t kSemente = 0x5eed;
    Comando consulta_;
    QSet<quint64> divididas_;
};

// A 7th remittance keeps the year's numbers, but not those of an entry numbered apart from the
// rule (see EntradasDivididas): its numbered rows are cleared, so that the numbering gives it one
// anew.
void limpaEntradasDivididas(TDM& dm, const Periodo& periodo) {
    EntradasDivididas divididas(dm, periodo, dm.Transacao.transacao());
    const std::vector<qint64> linhas = divididas.linhas(periodo, dm.Transacao.transacao());
    if (linhas.empty()) {
        return;
    }
    Comando limpa(dm.conexaoAberta(),
                  QStringLiteral("UPDATE CONDIA_TCE SET SEQ_SAGRES = NULL WHERE SEQUENCIA = ?"));
    for (const qint64 sequencia : linhas) {
        limpa.defineTodos({Value(sequencia)});
        try {
            limpa.executa(dm.Transacao.transacao());
        } catch (const ErroBanco& erro) {
            recusa(erro);
        }
    }
}

// The 7th remittance keeps the numbers the year's rows have: an entry that has some rows numbered
// and the rest not keeps its number for the rest. Each such entry by its key's text, with the
// number.
// `anteriores`: whether the year held numbers before this run (see temNumeros).
QHash<QString, qint32> entradasPartidas(TDM& dm, const Periodo& periodo, bool anteriores) {
    QHash<QString, qint32> partidas;
    if (periodo.bim != QLatin1String("07") || !anteriores) {
        // A bimester has just cleared every number of its period.
        return partidas;
    }
    Comando consulta(dm.conexaoAberta(), sqlEntradasPartidas());
    consulta.defineTodos(dias(periodo));
    Cursor cursor = consulta.abre();
    cursor.leEmSequencia();
    while (cursor.proximo()) {
        partidas.insert(
            textoChave({cursor.valor(0), cursor.valor(1), cursor.valor(2), cursor.valor(3)}),
            qint32(cursor.inteiro(4).value_or(0)));
    }
    return partidas;
}

// An entry's key as the batches carry it to the database: per value, its length in two digits
// ("-1": absent) and its text in the database's bytes (it gave them, one byte per character), in
// the order of kCamposChave.
void anexaValorDaChave(QByteArray& destino, const Value& valor) {
    if (valor.isNull()) {
        destino += "-1";
        return;
    }
    const QByteArray texto = paraWin1252(valor.text() ? *valor.text() : valor.toText());
    if (texto.size() > 99) {
        throw std::runtime_error("a journal entry key value longer than 99 characters");
    }
    destino += QByteArray::number(texto.size()).rightJustified(2, '0');
    destino += texto;
}

ChaveEntrada leChave(QByteArrayView texto) {
    ChaveEntrada chave;
    qsizetype p = 0;
    for (Value& v : chave) {
        const int n = texto.sliced(p, 2).toInt();
        p += 2;
        if (n >= 0) {
            v = Value(deWin1252(texto.sliced(p, n)));
            p += n;
        }
    }
    return chave;
}

// The rows to number, in the numbering's order, with no more of each than the numbering needs:
// the row's key in the journal and its entity, whether it opens an entry, each entry's key as it
// was read, and for the few entries that already have a number, that number. A 7th remittance of
// a large journal numbers a million rows; the rows held whole took hundreds of megabytes.
class LinhasANumerar {
  public:
    explicit LinhasANumerar(QHash<QString, qint32> partidas) : partidas_(std::move(partidas)) {}

    // Takes the next row, given its SEQUENCIA, its entity and its entry key's values.
    void adiciona(const Value& sequencia, const Value& entidade, ChaveEntrada chave) {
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
                    existentes_.emplace(primeiras_.size(), *numero);
                }
            }
            inicios_.push_back(chaves_.size());
            primeiras_.push_back(sequencias_.size());
            for (const Value& v : chave) {
                anexaValorDaChave(chaves_, v);
            }
            anterior_ = std::move(chave);
        }
        sequencias_.push_back(*s);
        entidades_.push_back(entidade.toInt64().value_or(kSemEntidade));
    }

    size_t tamanho() const { return sequencias_.size(); }
    size_t entradas() const { return primeiras_.size(); }
    // The rows of the `entrada`-th entry (from 0), [first, end), in the numbering's order.
    std::pair<size_t, size_t> linhasDaEntrada(size_t entrada) const {
        return {primeiras_[entrada],
                entrada + 1 < primeiras_.size() ? primeiras_[entrada + 1] : sequencias_.size()};
    }
    qint64 sequencia(size_t linha) const { return sequencias_[linha]; }
    // The row's UG, or kSemEntidade.
    qint64 entidade(size_t linha) const { return entidades_[linha]; }
    // The key of the `entrada`-th entry (from 0), as anexaValorDaChave writes it.
    QByteArrayView chave(size_t entrada) const {
        const qsizetype inicio = inicios_[entrada];
        const qsizetype fim =
            entrada + 1 < inicios_.size() ? inicios_[entrada + 1] : chaves_.size();
        return QByteArrayView(chaves_).sliced(inicio, fim - inicio);
    }
    // The number the `entrada`-th entry already has elsewhere in the journal.
    std::optional<qint32> numeroExistente(size_t entrada) const {
        const auto it = existentes_.find(entrada);
        return it == existentes_.end() ? std::nullopt : std::make_optional(it->second);
    }

    static constexpr qint64 kSemEntidade = std::numeric_limits<qint64>::min();

  private:
    QHash<QString, qint32> partidas_;
    std::vector<qint64> sequencias_;
    std::vector<qint64> entidades_;
    QByteArray chaves_;
    std::vector<qsizetype> inicios_;
    std::vector<size_t> primeiras_;
    ChaveEntrada anterior_;
    std::unordered_map<size_t, qint32> existentes_;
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
    // The entity's rows are reached by its index, whose dates are the exercise's own: a year's
    // range of dates looked up by the date's index alone (as the engine picks it when the
    // indexes have no statistics) would read every entity's rows to keep one entity's.
    FiltroPeriodo(periodo).noPeriodo(sql, semIndice(QStringLiteral("A.DATAE")), false);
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
// its own; a second run finds it held and stops before it changes anything. A row held where no
// other run is seen is another user's change of the parameters: it is waited for as the lock's
// restore waits for it, and a row still held then stops the numbering with a message that says
// so. Waiting cannot let a run in unseen: whatever run gets the row first, the other finds the
// sequence moved once it holds the row again, and stops.
//
// The hold is taken anew before each batch: a transaction that stays open keeps the engine from
// cleaning up any row version written after it began, so the old versions of the clearing and of
// every batch would all be left to the first read after the renumbering, which then rewrites the
// period's pages one forced write at a time. Between two holds the row is free for an instant;
// another run that got in there takes numbers, and the sequence tells: while the journal is this
// run's, its values follow one another and nothing else moves it.
class PosseDoDiario {
  public:
    // `fw`: where a wait for the row shows and a Cancel ends it, if anywhere.
    PosseDoDiario(Conexao& conexao, FrameworkGerador* fw)
        : conexao_(conexao),
          fw_(fw),
          trava_(conexao, QStringLiteral("SELECT EMPRESA FROM CADCLI WITH LOCK")),
          sequencia_(conexao, QStringLiteral("SELECT GEN_ID(GEN_CONPLA_SAGRES_ID, 0) FROM "
                                             "RDB$DATABASE")) {
        if (aguarda()) {
            ultimo_ = valorAtual();
        }
    }
    // The hold's transaction, still open, is rolled back as it goes.
    PosseDoDiario(const PosseDoDiario&) = delete;
    PosseDoDiario& operator=(const PosseDoDiario&) = delete;

    // Holds the row anew at once; false while another user is changing it (see aguardaRenovar).
    bool renova() {
        transacao_.rollback();
        try {
            toma();
        } catch (const ErroBanco& erro) {
            if (!erro.conflitoDeTrava()) {
                throw;
            }
            return false;
        }
        confere(valorAtual() == ultimo_);
        return true;
    }

    // Holds it anew once the other user lets it go; false when a Cancel ended the wait.
    bool aguardaRenovar() {
        if (!aguarda()) {
            return false;
        }
        confere(valorAtual() == ultimo_);
        return true;
    }

    // Whether a Cancel ended a wait for the row: the numbering then stops where it is.
    bool desistiu() const { return desistiu_; }

    // The numbers this run has just taken from the sequence: `quantos` of them, from `primeiro`
    // to `ultimo`.
    void anota(qint64 primeiro, qint64 ultimo, qint64 quantos) {
        confere(primeiro == ultimo_ + 1 && ultimo - primeiro + 1 == quantos);
        ultimo_ = ultimo;
    }

  private:
    // Holds the row without waiting. Refused: the engine's conflict when another user is changing
    // it, or why another run has it.
    void toma() {
        transacao_ = conexao_.iniciaTransacaoSemEspera();
        try {
            Cursor cursor = trava_.abre(&transacao_);
            while (cursor.proximo()) {
            }
        } catch (const ErroBanco& erro) {
            transacao_.rollback();
            if (erro.conflitoDeTrava() && outraGeracaoVisivel(conexao_)) {
                throw ErroBanco(textoOutraGeracao());
            }
            throw;
        }
    }

    // Holds the row, waiting while another user changes it; false when a Cancel ended the wait.
    // The wait lasts up to a minute: the Cancel must not. Only the lock's restore, which follows,
    // waits for the row as long as it must.
    bool aguarda() {
        VisaoGeracao* visao = fw_ ? &fw_->visao() : nullptr;
        const std::optional<ErroBanco> recusa =
            aguardaParametros(visao, kAguardeParametros, esperaParametros(visao), [this] {
                if (fw_ && fw_->cancelado()) {
                    desistiu_ = true;
                    return;
                }
                toma();
            });
        if (recusa && recusa->conflitoDeTrava()) {
            throw ErroBanco(textoParametrosPresos(conexao_, *recusa), recusa->codigos());
        }
        if (recusa) {
            throw *recusa;
        }
        return !desistiu_;
    }

    qint64 valorAtual() {
        Cursor cursor = sequencia_.abre(&transacao_);
        return cursor.proximo() ? cursor.inteiro(0).value_or(0) : 0;
    }

    void confere(bool soEsteRun) {
        if (!soEsteRun) {
            transacao_.rollback();
            throw ErroBanco(textoOutraGeracao());
        }
    }

    Conexao& conexao_;
    FrameworkGerador* fw_;
    Comando trava_;
    Comando sequencia_;
    Transacao transacao_;
    qint64 ultimo_ = 0;
    bool desistiu_ = false;
};

// A row is written only as it was read: its SEQUENCIA, its entity and the values its entry was
// formed from. A row another user changed meanwhile (moved to another instant, given another key,
// deleted and another added under its SEQUENCIA) is missed, as a row deleted is: its entry's
// number would no longer be its entry's. The placeholders name the row's SEQUENCIA, UG, class,
// exact date, event and key.
QString condicaoDaLinha(const std::array<QString, 6>& p) {
    return QStringLiteral("A.SEQUENCIA = %1 AND A.UG IS NOT DISTINCT FROM %2 AND ")
               .arg(p[0], p[1]) +
           kTipo +
           QStringLiteral(
               " = %1 AND CAST(A.DATAE AS VARCHAR(24)) = %2 AND A.EVENTO IS NOT "
               "DISTINCT FROM %3 AND A.CHAVE IS NOT DISTINCT FROM %4")
               .arg(p[2], p[3], p[4], p[5]);
}

// The order the entries are written in and the number each takes. The numbers follow the
// numbering's order: the period's new entries take the values of one reservation of the
// sequence, one each in that order, and an entry numbered elsewhere keeps its number. The entries
// are written in the order their rows lie, by their first row's SEQUENCIA (the journal's rows
// are stored as they are written, and numbered so): a batch taken in the numbering's order lies
// wherever the journal's writing put its rows, and a journal written one document kind after
// another spreads a day's entries over hundreds of pages, every one of them written again at
// every batch's commit; a batch taken in the order the rows lie fills a few pages, each written
// about once.
class PlanoDeNumeros {
  public:
    explicit PlanoDeNumeros(const LinhasANumerar& linhas)
        : ordem_(linhas.entradas()), posicoes_(linhas.entradas()) {
        std::vector<qint64> primeiraSequencia(linhas.entradas());
        for (size_t e = 0; e < linhas.entradas(); ++e) {
            const auto [inicio, fim] = linhas.linhasDaEntrada(e);
            qint64 menor = std::numeric_limits<qint64>::max();
            for (size_t l = inicio; l < fim; ++l) {
                menor = std::min(menor, linhas.sequencia(l));
            }
            primeiraSequencia[e] = menor;
            if (const std::optional<qint32> existente = linhas.numeroExistente(e)) {
                posicoes_[e] = Posicao{true, *existente};
            } else {
                posicoes_[e] = Posicao{false, qint32(novas_++)};
            }
        }
        std::iota(ordem_.begin(), ordem_.end(), size_t(0));
        std::stable_sort(ordem_.begin(), ordem_.end(), [&](size_t a, size_t b) {
            return primeiraSequencia[a] < primeiraSequencia[b];
        });
    }

    // The entries in the order they are written.
    const std::vector<size_t>& ordem() const { return ordem_; }
    // How many numbers the new entries take.
    qint64 novas() const { return novas_; }
    // The number of the `entrada`-th entry, the reservation's first number given.
    qint32 numero(size_t entrada, qint32 primeiro) const {
        const Posicao& p = posicoes_[entrada];
        return p.existente ? p.valor : primeiro + p.valor;
    }

  private:
    // An entry's number elsewhere, or its place among the new entries.
    struct Posicao {
        bool existente;
        qint32 valor;
    };
    std::vector<size_t> ordem_;
    std::vector<Posicao> posicoes_;
    qint64 novas_ = 0;
};

// Takes `quantos` numbers from the sequence at once, in the batch's transaction, and gives the
// first of them.
qint32 reservaNumeros(TDM& dm, PosseDoDiario& posse, qint64 quantos) {
    dm.qrAux1.defineSql(kReservaNumeros);
    dm.qrAux1.defineParametros({Value(quantos)});
    dm.qrAux1.abre();
    const std::optional<qint64> ultimo = dm.qrAux1.inteiro(QStringLiteral("COD"));
    dm.qrAux1.fecha();
    if (!ultimo) {
        throw std::runtime_error("GEN_CONPLA_SAGRES_ID gave no number");
    }
    posse.anota(*ultimo - quantos + 1, *ultimo, quantos);
    return qint32(*ultimo - quantos + 1);
}

// How one batch's numbers reach the database, each batch one committed transaction in the data
// module's slot. A batch the database refuses in part ends the renumbering: its rows would go to
// the court with no entry number while the run went on as if nothing had happened.
class GravacaoLote {
  public:
    GravacaoLote(TDM& dm, const LinhasANumerar& linhas, GravacaoNumeros forma)
        : dm_(dm), linhas_(linhas), forma_(forma) {}

    // The rows of the `entrada`-th entry join the batch with the entry's number; the batch's
    // transaction is open.
    void anota(size_t entrada, qint32 numero) {
        const auto [inicio, fim] = linhas_.linhasDaEntrada(entrada);
        for (size_t linha = inicio; linha < fim; ++linha) {
            if (forma_ == GravacaoNumeros::Motor) {
                anotaNoBloco(linha, entrada, numero, linha == inicio);
            } else {
                pendentes_.push_back({linha, entrada, numero});
            }
        }
    }

    // Writes the batch and commits it.
    void grava() {
        try {
            dm_.Transacao.iniciaSeInativa();
            if (forma_ == GravacaoNumeros::Motor) {
                executaBloco();
            } else {
                for (const Pendente& p : pendentes_) {
                    const ChaveEntrada chave = leChave(linhas_.chave(p.entrada));
                    const qint64 ug = linhas_.entidade(p.linha);
                    executa(porLinha(),
                            {Value(p.numero), Value(linhas_.sequencia(p.linha)),
                             ug == LinhasANumerar::kSemEntidade ? Value() : Value(ug), chave[0],
                             chave[1], chave[2], chave[3]},
                            1, false);
                }
                pendentes_.clear();
            }
            dm_.Transacao.commit();
        } catch (...) {
            dm_.Transacao.rollback();
            marcas_.clear();
            linhasNoBloco_ = 0;
            pendentes_.clear();
            throw;
        }
    }

  private:
    // The engine's form: per row one mark ('E' a row whose entry's number and key follow, 'S' a
    // row of the entry of the row before), its SEQUENCIA right-aligned in 20 characters and its
    // UG in 11 (blank: none); then for 'E' the entry's number right-aligned in 11 and its key
    // (see anexaValorDaChave).
    void anotaNoBloco(size_t linha, size_t entrada, qint32 numero, bool abre) {
        // A block that begins inside an entry is told the entry again.
        const bool diz = abre || marcas_.isEmpty();
        marcas_ += diz ? 'E' : 'S';
        marcas_ += QByteArray::number(linhas_.sequencia(linha)).rightJustified(20, ' ');
        const qint64 ug = linhas_.entidade(linha);
        marcas_ += ug == LinhasANumerar::kSemEntidade
                       ? QByteArray(11, ' ')
                       : QByteArray::number(ug).rightJustified(11, ' ');
        if (diz) {
            marcas_ += QByteArray::number(numero).rightJustified(11, ' ');
            marcas_ += linhas_.chave(entrada);
        }
        ++linhasNoBloco_;
        // A batch larger than a block (a large entry at its end) goes on in another block, in the
        // same transaction.
        if (marcas_.size() >= kLimiteBloco) {
            dm_.Transacao.iniciaSeInativa();
            executaBloco();
        }
    }

    void executaBloco() {
        if (marcas_.isEmpty()) {
            return;
        }
        if (!bloco_) {
            bloco_.emplace(dm_.conexaoAberta(), textoBloco());
        }
        executa(*bloco_, {Value(deWin1252(marcas_))}, linhasNoBloco_, true);
        marcas_.clear();
        linhasNoBloco_ = 0;
    }

    Comando& porLinha() {
        if (!porLinha_) {
            porLinha_.emplace(dm_.conexaoAberta(),
                              QStringLiteral("UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = ? WHERE ") +
                                  condicaoDaLinha({QStringLiteral("?"), QStringLiteral("?"),
                                                   QStringLiteral("?"), QStringLiteral("?"),
                                                   QStringLiteral("?"), QStringLiteral("?")}));
        }
        return *porLinha_;
    }

    // Runs a statement of the batch that must reach `linhas` rows: an UPDATE of one, or the
    // block, which tells how many it reached.
    void executa(Comando& comando, const std::vector<Value>& valores, qint64 linhas, bool bloco) {
        comando.defineTodos(valores);
        qint64 alcancadas = 0;
        try {
            if (bloco) {
                Cursor cursor = comando.abre(dm_.Transacao.transacao());
                alcancadas = cursor.proximo() ? cursor.inteiro(0).value_or(0) : 0;
            } else {
                alcancadas = qint64(comando.executa(dm_.Transacao.transacao()));
            }
        } catch (const ErroBanco& erro) {
            recusa(erro);
        }
        // A row removed or changed meanwhile: its number would not be its entry's.
        if (alcancadas != linhas) {
            throw std::runtime_error(
                textoRecusa(
                    QStringLiteral("Registro não encontrado ou alterado por outro usuário."))
                    .toStdString());
        }
    }

    // One value of an entry's key, at P of the marks, into the variable `variavel`.
    static QString leValor(const char* variavel) {
        return QStringLiteral(
                   "N = CAST(SUBSTRING(LINHAS FROM P FOR 2) AS INTEGER); P = P + 2; %1 = NULL; "
                   "IF (N >= 0) THEN BEGIN %1 = SUBSTRING(LINHAS FROM P FOR N); P = P + N; END ")
            .arg(QLatin1String(variavel));
    }

    // Walks the rows of its marks and writes each row's entry number by its SEQUENCIA, as the row
    // was read (condicaoDaLinha): a row removed or changed meanwhile is missed and counted, and a
    // row added meanwhile, never read, is never written. Returns the rows written.
    static QString textoBloco() {
        return QStringLiteral(
                   "EXECUTE BLOCK (LINHAS VARCHAR(32000) CHARACTER SET NONE = ?) "
                   "RETURNS (ESCRITAS INTEGER) AS "
                   "DECLARE P INTEGER = 1; DECLARE T INTEGER; DECLARE N INTEGER; "
                   "DECLARE M CHAR(1) CHARACTER SET NONE; DECLARE S BIGINT; DECLARE U INTEGER; "
                   "DECLARE NUMERO INTEGER; DECLARE TP VARCHAR(1); DECLARE D VARCHAR(24); "
                   "DECLARE EV TYPE OF COLUMN CONDIA_TCE.EVENTO; "
                   "DECLARE CH TYPE OF COLUMN CONDIA_TCE.CHAVE; "
                   "BEGIN "
                   "ESCRITAS = 0; T = CHAR_LENGTH(LINHAS); "
                   "WHILE (P < T) DO BEGIN "
                   "M = SUBSTRING(LINHAS FROM P FOR 1); "
                   "S = CAST(SUBSTRING(LINHAS FROM P + 1 FOR 20) AS BIGINT); "
                   "U = CAST(NULLIF(TRIM(SUBSTRING(LINHAS FROM P + 21 FOR 11)), '') AS INTEGER); "
                   "P = P + 32; "
                   "IF (M = 'E') THEN BEGIN "
                   "NUMERO = CAST(TRIM(SUBSTRING(LINHAS FROM P FOR 11)) AS INTEGER); P = P + "
                   "11; ") +
               leValor("TP") + leValor("D") + leValor("EV") + leValor("CH") +
               QStringLiteral("END UPDATE CONDIA_TCE A SET A.SEQ_SAGRES = :NUMERO WHERE ") +
               condicaoDaLinha({QStringLiteral(":S"), QStringLiteral(":U"), QStringLiteral(":TP"),
                                QStringLiteral(":D"), QStringLiteral(":EV"),
                                QStringLiteral(":CH")}) +
               QStringLiteral("; ESCRITAS = ESCRITAS + ROW_COUNT; END SUSPEND; END");
    }
    // A block's marks end after the row that reaches this size: a row takes at most 32 + 11 +
    // 4 * 101 characters, and the parameter holds 32000.
    static constexpr qsizetype kLimiteBloco = 32000 - 32 - 11 - 4 * 101;

    struct Pendente {
        size_t linha;
        size_t entrada;
        qint32 numero;
    };

    TDM& dm_;
    const LinhasANumerar& linhas_;
    GravacaoNumeros forma_;
    QByteArray marcas_;
    qint64 linhasNoBloco_ = 0;
    std::vector<Pendente> pendentes_;
    std::optional<Comando> bloco_;
    std::optional<Comando> porLinha_;
};

}  // namespace

qint64 entradasDivididas(TDM& dm, const Periodo& periodo) {
    return EntradasDivididas(dm, periodo, nullptr).quantas();
}

bool renumeraDiario(TDM& dm, const Periodo& periodo, int tamanhoLote, FrameworkGerador* fw,
                    GravacaoNumeros forma) {
    // The wait windows exist only where a window follows the work.
    const auto aguarde = [fw](const QString& legenda, std::optional<int> passos = std::nullopt) {
        return fw ? std::make_optional<AguardeGeracao>(fw->visao(), legenda, passos) : std::nullopt;
    };
    PosseDoDiario posse(dm.conexaoAberta(), fw);
    if (posse.desistiu()) {
        return false;
    }
    std::optional<LinhasANumerar> linhas;
    // Set from the first batch on: a batch's write is never interrupted (the batch would be rolled
    // back whole all the same, but the engine's interruption of a write is no stop the numbering
    // chose). Until then a Cancel may stop the reading of the rows, which at full size lasts
    // seconds.
    std::optional<SemInterrupcao> ateOFim;
    try {
        {
            // Statements that may take long: the clearing and the reading of the rows. The
            // clearing is the first batch's, so that a stop before that batch leaves the journal
            // as it was.
            const auto preparando = aguarde(kAguardePreparando);
            dm.Transacao.iniciaSeInativa();
            const bool anteriores = periodo.bim == QLatin1String("07") && temNumeros(dm, periodo);
            limpaNumeros(dm, periodo);
            if (anteriores) {
                limpaEntradasDivididas(dm, periodo);
            }
            linhas.emplace(entradasPartidas(dm, periodo, anteriores));
            Comando selecao(dm.conexaoAberta(), kSelecao);
            selecao.defineTodos(dias(periodo));
            Cursor cursor = selecao.abre();
            cursor.leEmSequencia();
            const int sequencia = cursor.indice(u"SEQUENCIA");
            const int entidade = cursor.indice(u"UG");
            std::array<int, 4> chave{};
            for (size_t i = 0; i < chave.size(); ++i) {
                chave[i] = cursor.indice(kCamposChave[i]);
            }
            while (cursor.proximo()) {
                linhas->adiciona(cursor.valor(sequencia), cursor.valor(entidade),
                                 {cursor.valor(chave[0]), cursor.valor(chave[1]),
                                  cursor.valor(chave[2]), cursor.valor(chave[3])});
            }
        }
        // A Cancel seen once the last row was in hand, too late to stop its read.
        if (fw && fw->cancelado()) {
            dm.Transacao.rollback();
            return false;
        }
        ateOFim.emplace();

        const PlanoDeNumeros plano(*linhas);
        GravacaoLote lote(dm, *linhas, forma);
        std::optional<qint32> primeiro;
        int noLote = 0;
        int feitas = 0;
        const int total = int(linhas->tamanho());
        auto salvando = aguarde(kAguardeSalvando, total);
        for (const size_t entrada : plano.ordem()) {
            // A batch holds whole entries: a stop between two batches leaves every entry
            // numbered whole or not at all, and the next run numbers the rest.
            if (noLote >= tamanhoLote) {
                lote.grava();
                noLote = 0;
                // Between two batches the window shows how far the numbering is and handles its
                // events; a Cancel stops the numbering there.
                if (fw) {
                    salvando->avanca(feitas);
                    if (!fw->pausa()) {
                        return false;
                    }
                }
            }
            if (noLote == 0 && !posse.renova()) {
                // Another user is changing the parameter row: the wait's own window takes the
                // bar's place meanwhile.
                salvando.reset();
                if (!posse.aguardaRenovar()) {
                    // Before the first batch this undoes the clearing too.
                    dm.Transacao.rollback();
                    return false;
                }
                if (fw) {
                    salvando.emplace(fw->visao(), kAguardeSalvando, total);
                    salvando->avanca(feitas);
                }
            }
            if (noLote == 0) {
                // A batch takes numbers in the transaction that writes them: each number taken
                // in a transaction of its own would cost a commit of its own. The first takes
                // every new entry's number: the entries' numbers follow the numbering's order,
                // and the batches do not. A stop leaves the numbers of the entries not yet
                // written unused, as a batch rolled back does.
                dm.Transacao.iniciaSeInativa();
                if (!primeiro && plano.novas() > 0) {
                    primeiro = reservaNumeros(dm, posse, plano.novas());
                }
            }
            lote.anota(entrada, plano.numero(entrada, primeiro.value_or(0)));
            const auto [inicio, fim] = linhas->linhasDaEntrada(entrada);
            noLote += int(fim - inicio);
            feitas += int(fim - inicio);
        }
        salvando.reset();
        const auto gravando = aguarde(kAguardeSalvando);
        lote.grava();
    } catch (...) {
        // The lock's restore must not run in the batch's transaction.
        dm.Transacao.rollback();
        throw;
    }
    return true;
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
    bool numerado = false;
    qint64 divididas = 0;
    comDiarioDestravado(
        dm_,
        [this, &periodo, &fw, &numerado, &divididas]() {
            numerado = renumeraDiario(dm_, periodo, tamanhoLote_, &fw, forma_);
            // Another user may have changed rows already numbered; the rows up to the lock date
            // only while it is lifted, so the numbering is looked at as the entries now stand
            // before the lock comes back.
            if (numerado && !fw.cancelado()) {
                const AguardeGeracao aguarde(fw.visao(), legendaPodeDemorar());
                divididas = entradasDivididas(dm_, periodo);
            }
        },
        &fw.visao());
    // A Cancel ends the run without the count: nothing counted, the run does not lock the journal.
    // A Cancel during the count interrupts it, to the same end.
    if (!numerado || fw.cancelado()) {
        return;
    }
    SemNumero faltam;
    {
        // The first reading of the rows just numbered cleans up the earlier versions the last
        // batches left: on a large period it may take a moment.
        const AguardeGeracao aguarde(fw.visao(), legendaPodeDemorar());
        faltam = semNumero(dm_, periodo, contexto.entidade.toLongLong());
    }
    fw.contexto().semNumeroNoDiario = faltam.noDiario + divididas;
    if (fw.cancelado()) {
        return;
    }
    if (divididas > 0) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("%1 lançamento(s) do diário do período foram alterados por outro "
                              "usuário durante a numeração e ficaram com o número de lançamento "
                              "de outro lançamento!!!")
                   .arg(divididas),
               QStringLiteral("Gere os arquivos novamente: a nova geração numera esses "
                              "lançamentos outra vez."));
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

namespace {
int loteDaExecucao = kLoteRenumeracao;
}  // namespace

void defineLoteRenumeracao(int linhas) {
    loteDaExecucao = linhas;
}

void geraMovimentoContabil(FrameworkGerador& fw, RecursosGerador& recursos) {
    if (recursos.dm == nullptr) {
        throw std::logic_error("the journal file needs the data module");
    }
    GerMovimentoContabil(*recursos.dm, loteDaExecucao).executa(fw);
}

}  // namespace tceto
