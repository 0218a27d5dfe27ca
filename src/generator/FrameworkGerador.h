#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/MemTable.h"
#include "data/Value.h"
#include "generator/ContextoGeracao.h"
#include "generator/FrameworkLayouts.h"
#include "generator/VisaoGeracao.h"

namespace tceto {

// What the generators need of the data module: the shared query table and the problem log.
class DadosGeracao {
  public:
    virtual ~DadosGeracao() = default;
    // Runs a query with its values bound and reads its whole result into cdsGeral(), whose
    // fields become the result's columns. A failure is thrown and reaches the run.
    virtual void consultaGeral(const QString& sql, const std::vector<Value>& parametros) = 0;
    // The generators' query table.
    virtual MemTable& cdsGeral() = 0;
    // The problem log; without fields until a run logs its first problem.
    virtual MemTable& cdsLog() = 0;
};

enum class TipoProblema : char { Indicativo = 'I', Impeditivo = 'E' };

// The state of a closed file: no records first, then the type of its last problem.
EstadoArquivo estadoArquivo(int registros, std::optional<TipoProblema> ultimoProblema);

// A file's size as the file list shows it: kilobytes with three decimals, a decimal comma and
// " Kb" ("2,000 Kb").
QString textoTamanhoKb(qint64 bytes);

// The framework the generators share: opening a file (a row in the view), running a query into
// the shared table with the entity filter, logging problems, and closing a file (the XML writer
// and the row's status). Holds the state of the file in hand and of the whole run.
class FrameworkGerador {
  public:
    FrameworkGerador(ContextoGeracao& contexto, VisaoGeracao& visao, DadosGeracao& dados,
                     ModuloLayouts& layouts);

    ContextoGeracao& contexto() { return contexto_; }
    VisaoGeracao& visao() { return visao_; }
    DadosGeracao& dados() { return dados_; }
    ModuloLayouts& layouts() { return layouts_; }
    MemTable& CdsGeral() { return dados_.cdsGeral(); }
    bool cancelado() const { return contexto_.cancelado; }

    // Start of a run: no problem yet, an empty problem log, the overall bar at 0 of the number
    // of files the run writes.
    void iniciaExecucao(int totalArquivos);

    // Opens a file: its row in the view (name and kind), and the name every problem is logged
    // under. After a cancel it does nothing, and no later close fills any row.
    void CRIAR_ARQ(const QString& tipo, const QString& arq);

    // Reads a query's whole result into CdsGeral. With `filtrar` and an entity other than 0 only
    // the rows whose column EMPRESA holds the entity stay in view (an empty entity is taken as
    // "0"); the database is asked for that entity's rows only (consultaDaEntidade), and the
    // filter decides which of them stay. Shows the file's bar with one part per row in view.
    void SQL(const QString& texto, const std::vector<Value>& parametros, bool filtrar);
    void SQL(const QString& texto, bool filtrar) { SQL(texto, {}, filtrar); }

    // One problem of the file in hand.
    void LOG(TipoProblema tipo, const QString& problema, const QString& correcao);

    // Closes a file: the debug copy under "design", the XML file (a failure is shown and logged
    // as an impeditive problem of the file), and the row's records, date, size and status.
    // `registros` is the count shown. Does nothing after a cancel, also one made while the file
    // was being written (the file is then not written).
    void Fecha_arq(const QString& tipo, const QString& arquivo, MemTable& cds, int registros);

    // After each record: handles pending events and advances the file's bar by one part.
    void avancaRegistro();

    // Between the rows or batches of long work outside a file's record loop (the journal
    // renumbering, the writing of a file): lets the window handle its events (a window keeps them
    // to every few milliseconds, so a fast loop is not slowed), and tells whether the run goes on
    // (false once cancelled).
    bool pausa();

    // The file in hand has a problem, and the type of its last one.
    bool Erro() const { return erro_; }
    std::optional<TipoProblema> ErroTipo() const { return erroTipo_; }
    // The run has a problem; impeditive once any was, else the type of the last one.
    bool ErroGeral() const { return erroGeral_; }
    std::optional<TipoProblema> ErroTipoGeral() const { return erroTipoGeral_; }
    // The name given to the last CRIAR_ARQ.
    const QString& Arquivo() const { return arquivo_; }
    // The files of the run the writer could not write, and how many it wrote.
    const QStringList& arquivosNaoGravados() const { return naoGravados_; }
    int arquivosGravados() const { return gravados_; }

  private:
    ContextoGeracao& contexto_;
    VisaoGeracao& visao_;
    DadosGeracao& dados_;
    ModuloLayouts& layouts_;

    QString arquivo_;
    int linha_ = -1;  // the view's row of the file in hand; -1 when none may be filled
    int feitosArquivo_ = 0;
    int totalArquivo_ = 0;
    int feitosGeral_ = 0;
    int totalGeral_ = 0;
    bool erro_ = false;
    std::optional<TipoProblema> erroTipo_;
    bool erroGeral_ = false;
    std::optional<TipoProblema> erroTipoGeral_;
    QStringList naoGravados_;
    int gravados_ = 0;
};

// One query of a generator: its text, the values bound to it, and whether the entity filter
// applies (true, the context's filtraEntidade, or false, as the file requires).
struct ConsultaGerador {
    QString sql;
    std::vector<Value> parametros;
    bool filtrar = true;
};

// The query narrowed to the rows whose column EMPRESA equals `entidade` in the database's
// comparison: every row that the entity filter keeps, and in the query's order.
ConsultaGerador consultaDaEntidade(const QString& texto, const std::vector<Value>& parametros,
                                   const QString& entidade);

// One output file's generator, written as data and per-row code: its layout, its queries, and how
// a row of CdsGeral becomes a record. executaGerador does the rest; the hooks with a default body
// are for the few files that need more than one record per row.
class GeradorArquivo {
  public:
    virtual ~GeradorArquivo() = default;
    virtual const Layout& layout() const = 0;
    // The name shown in the file list and logged with its problems; by default the file written.
    // A few files are listed under a name that differs from it in letter case.
    virtual QString nomeLista() const { return QString::fromLatin1(layout().arquivo); }
    // Once the file is open and its table empty, before the first query: what the file must
    // read or do first (the sending body its records name, the journal's numbering). A cancel
    // made meanwhile stops the file there.
    virtual void inicia(FrameworkGerador& /*fw*/) {}
    // Run one after another; the rows of each become records in turn.
    virtual std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const = 0;
    // The rows of the query at `indice` in consultas(), the first one current: by default the
    // query read into CdsGeral, its rows shown on the file's bar. A file whose records differ by
    // query notes here which one is open; one may also give rows it read elsewhere, which then
    // count on the bar the query before them set.
    virtual MemTable& abre(size_t indice, const ConsultaGerador& consulta, FrameworkGerador& fw);
    // Whether the current row of `linha` becomes a record: a file may leave some rows out, and
    // log the problems of a row it leaves out. A row left out is not filled, and still counts on
    // the file's bar. By default every row counts.
    virtual bool registra(const MemTable& /*linha*/, FrameworkGerador& /*fw*/) { return true; }
    // Sets the fields of `registro` (being appended) from the current row of `linha`, and logs
    // the row's problems through fw.LOG.
    virtual void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) = 0;
    // Puts a row that registra kept into the table: by default one new record, filled by
    // preenche. A file that sums several rows into one record, or completes one record over
    // several queries, edits the record it already holds instead.
    virtual void escreve(const MemTable& linha, MemTable& tabela, FrameworkGerador& fw);
    // After the last row, unless a cancel stopped the file, before it is closed: the work on the
    // whole table (its order, the rows read outside the bar, the files written beside it).
    virtual void conclui(MemTable& /*tabela*/, FrameworkGerador& /*fw*/) {}

    // Runs this generator through executaGerador.
    bool executa(FrameworkGerador& fw);
};

// The generator pattern: open the file, reset its layout table, prepare (inicia), run each query
// and turn each of its rows that the generator keeps into a record, finish the table (conclui)
// and close the file with the table's record count. Returns false when a cancel stopped it after
// the preparation or a row; the file is then not written. Errors of the queries and of the
// mapping are not caught: they end the run.
bool executaGerador(FrameworkGerador& fw, GeradorArquivo& gerador);

}  // namespace tceto
