#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/MemTable.h"
#include "db/ConsultaSql.h"
#include "db/PreparadosRecentes.h"

namespace tceto {

class ErroBanco;

// How a pending change finds its row in the database.
enum class ModoAtualizacao {
    // By the key: the given key fields, else the table's primary key. A table without one is
    // located as in TodosCampos.
    SoChave,
    // By every value read that the database compares exactly; the others (blobs, floating
    // point, times and timestamps) are read again and compared as read before the write, so that
    // another user's change of any column read refuses the change.
    TodosCampos,
};

// A query chain into an in-memory table: set the SQL (with bound values), open it, and the
// table holds the rows with one field per column (its name, type and size). Changes made to the
// table (append, edit, delete) wait in its change log until aplicaAlteracoes writes them back to
// the table the query reads: an INSERT of the values given, an UPDATE of the changed columns
// only, a DELETE, each row located as the update mode says, every value a bound parameter.
class ConsultaTabela : public MemTable {
  public:
    explicit ConsultaTabela(FonteConexao conexao);

    // Closes the table (its fields and rows are dropped) and takes a new text.
    void defineSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void defineParametros(std::vector<Value> valores);

    // Runs the query; the table then holds its rows, the cursor on the first.
    void abre();
    void fecha();
    bool ativa() const { return ativa_; }

    void defineModoAtualizacao(ModoAtualizacao modo) { modo_ = modo; }
    // The table written to; by default the table of the query's first column.
    void defineTabelaAtualizacao(const QString& tabela);
    // Fields (names of this table's fields) that locate a row in the SoChave mode; by default
    // the primary key of the table written to.
    void defineCamposChave(const QStringList& campos) { chaveDada_ = campos; }
    // Told of each change the database refuses; what it returns decides whether the change
    // stays in the change log or is undone. Without it refused changes stay.
    void defineReconciliacao(Reconciler reconciliacao) {
        reconciliacao_ = std::move(reconciliacao);
    }
    // The refusal's text when the row is held by another user's change not yet committed (the
    // write waited as long as a transaction waits, then gave up, or the other user's change came
    // first).
    static const QString& textoRegistroEmUso();
    // Whether the last aplicaAlteracoes had a change refused so.
    bool recusouRegistroEmUso() const { return recusouEmUso_; }
    // Whether the last aplicaAlteracoes found no row as it was read for a change: another user
    // changed or deleted it since (what the table holds is no longer what the database holds).
    bool recusouRegistroAlterado() const { return recusouAlterado_; }
    // The refusal's text of such a change.
    static const QString& textoRegistroAlterado();

    // All or nothing (the registers' save): when any change is refused every change stays
    // pending, since the caller rolls back its transaction (a transaction of aplicaAlteracoes' own
    // is rolled back here).
    void defineTudoOuNada(bool tudoOuNada) { tudoOuNada_ = tudoOuNada; }

    // Writes every pending change, without stopping at a refusal, in the connection's active
    // transaction, or in one of its own committed at the end. A change that fails, or whose row
    // is not found exactly once (an UPDATE or DELETE that changes no row or more than one), is
    // refused: it goes to the reconciliation. Values are bound in their columns' types (a
    // floating-point column gets the number typed, never text). Returns the number of refused
    // changes.
    int aplicaAlteracoes();

    // Reads the current record again from the database (found among the query's rows by the
    // primary key of the table written to, else as a change locates it) and drops its pending
    // change. False when the database no longer has it.
    bool releRegistro();

  private:
    struct Escrita;
    std::optional<QString> escreve(const Change& mudanca, Escrita& escrita);
    // Before a row is changed or deleted: the row the condition finds is the one read, and holds
    // what was read in the columns the condition leaves out. The refusal's text when not.
    std::optional<QString> confereLinha(const Change& mudanca, Escrita& escrita,
                                        const QString& condicao,
                                        const std::vector<Value>& valoresOnde);
    // A refusal by the database: the row held by another user, or the engine's text.
    QString recusaDoBanco(const ErroBanco& erro);
    const QString& tabelaAtualizacao() const;
    std::vector<int> camposChave();
    struct Localizacao {
        std::vector<int> campos;
        // The fields hold the whole primary key: they find one row at most.
        bool unico = false;
        // By every value read that the database compares exactly (no key to locate it by).
        bool porValoresLidos = false;
    };
    Localizacao localizacao();
    Comando& comando(const QString& sql);
    Conexao& conexao();

    FonteConexao fonte_;
    QString sql_;
    std::vector<Value> parametros_;
    bool ativa_ = false;
    std::vector<Coluna> colunas_;
    ModoAtualizacao modo_ = ModoAtualizacao::SoChave;
    QString tabelaDada_;
    QStringList chaveDada_;
    Reconciler reconciliacao_;
    bool tudoOuNada_ = false;
    bool recusouEmUso_ = false;
    bool recusouAlterado_ = false;
    QHash<QString, QStringList> chavesPrimarias_;
    // The saves' statements: a table's few texts (a write per kind of change, the row read
    // again), far fewer than this.
    PreparadosRecentes gravacoes_{64};
    // Enough for a file that reads its statements in turn, one per level (ten) and a few more,
    // each again for every month.
    PreparadosRecentes leituras_{16};
};

}  // namespace tceto
