#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/Decimal.h"
#include "data/Value.h"
#include "db/Conexao.h"

namespace tceto {

// One column of a statement's result, as the server describes it.
struct Coluna {
    QString nome;          // the name the query gives it (its alias)
    QString campo;         // its name in its table; empty for an expression
    QString tabela;        // its table; empty for an expression
    unsigned tipo = 0;     // SQL_TEXT, SQL_VARYING, SQL_LONG... (without the nullable bit)
    int subtipo = 0;       // 1 for text blobs
    int escala = 0;        // negative for NUMERIC and DECIMAL
    unsigned tamanho = 0;  // bytes in the row buffer (the declared size for texts)
    unsigned charset = 0;
    bool anulavel = false;
    unsigned offset = 0;
    unsigned offsetNulo = 0;

    // NUMERIC or DECIMAL held as a scaled integer.
    bool exato() const;
};

namespace detalhe {
struct EstadoComando;
struct LoteAdiante;
}  // namespace detalhe

// The rows of an open statement, read one at a time into one buffer laid out from the statement's
// metadata: nothing is decoded until asked for, and no row allocates unless a text is read.
// While the engine calls run on the connection's thread (duranteComandos), a plain read's rows are
// fetched there ahead in batches, so that a row costs no hand-off between the threads; the caller
// sees the same rows, and an error met ahead only when it asks for the row that met it.
// Columns are numbered from 0. Reading a null gives "" as text and nullopt when typed. A value
// that cannot be read as the type asked for throws ErroBanco.
class Cursor {
  public:
    Cursor();
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Fetches the next row; false after the last. The first call fetches the first row.
    bool proximo();
    // For a caller that reads the rows to their end at once: while it handles a batch fetched
    // ahead, the connection's thread fetches the next.
    void leEmSequencia() { emSequencia_ = true; }
    void fecha() noexcept;
    bool aberto() const;

    int quantidadeColunas() const;
    const Coluna& coluna(int i) const;
    // The column named so (case-insensitive), -1 when there is none.
    int indice(QStringView nome) const;

    bool nulo(int i) const;
    // The value as the original program's datasets showed it: integers as digits, NULL as "",
    // DATE dd/mm/yyyy, TIMESTAMP dd/mm/yyyy (with " hh:mm:ss" unless at midnight), NUMERIC and
    // DECIMAL exact with a decimal comma and no trailing zeros, DOUBLE PRECISION with 15
    // significant digits and a decimal comma, CHAR with its trailing blanks, text blobs in full.
    QString texto(int i);
    // The raw Windows-1252 bytes of a text or blob column.
    QByteArray bytes(int i);
    std::optional<qint64> inteiro(int i);
    std::optional<Decimal> decimal(int i);
    std::optional<double> real(int i);
    std::optional<QDate> data(int i) const;
    std::optional<QDateTime> dataHora(int i) const;
    // The value for an in-memory table: integers, exact decimals, dates, timestamps, texts.
    Value valor(int i);
    // Whether the text column holds the same bytes, not null, as in the row fetched just before:
    // a reader that kept that row's text may take it again instead of decoding the bytes anew.
    bool textoComoAnterior(int i) const;

  private:
    friend class Comando;
    bool podeLerAdiante() const;
    void leAdiante();
    void preparaLote();
    void lancaLote();
    void recebeLote();
    // Takes the batch fetched as the rows to hand out next.
    void tomaLote(bool interrompida);
    const unsigned char* campo(int i) const;
    QByteArray leBlob(int i);
    // A DATE (at midnight) or TIMESTAMP column; `tipo` names what was asked for in the error.
    std::optional<QDateTime> instante(int i, const char* tipo) const;
    [[noreturn]] void falhaConversao(int i, const char* tipo) const;

    std::shared_ptr<detalhe::EstadoComando> comando_;
    // One status for every fetch: a row must not cost an allocation.
    std::unique_ptr<StatusFb> status_;
    Firebird::IResultSet* resultado_ = nullptr;
    std::vector<unsigned char> buffer_;
    // The row fetched before the current one: the buffers take turns, each fetch writing over
    // the older.
    std::vector<unsigned char> anterior_;
    Transacao propria_;
    std::uint64_t idTransacao_ = 0;
    // When its statement began: a long read lets the window handle events as it goes.
    std::chrono::steady_clock::time_point inicio_;
    bool linhaUnica_ = false;  // a procedure's output: one row, already in the buffer
    bool temLinha_ = false;
    bool temAnterior_ = false;

    // Rows fetched ahead, one after the other, each laid out as buffer_; the next to hand out.
    std::vector<unsigned char> adiante_;
    size_t linhasAdiante_ = 0;
    size_t proximaAdiante_ = 0;
    // What the engine answered after the rows fetched ahead: the end, or a failure.
    bool fimAdiante_ = false;
    std::exception_ptr falhaAdiante_;
    // The process's writes counted when the statement began, and whether a row was fetched since.
    std::uint64_t escritasNaAbertura_ = 0;
    bool buscou_ = false;
    bool emSequencia_ = false;
    // The next batch, while the connection's thread fetches it and until it is taken.
    std::unique_ptr<detalhe::LoteAdiante> voo_;
    bool emVoo_ = false;
};

// A prepared SQL statement with parameters (?), bound by position from 0. Values travel as bound
// parameters only; texts are sent as Windows-1252. The statement can be run many times.
//
// Given no transaction, a statement runs in the connection's active transaction, or in one of its
// own that is committed when it ends (for a cursor: when it reaches its end or is closed).
class Comando {
  public:
    Comando(Conexao& conexao, const QString& sql, Transacao* transacao = nullptr);
    ~Comando();
    Comando(Comando&&) noexcept;
    Comando& operator=(Comando&&) noexcept;
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    const QString& sql() const { return sql_; }
    int quantidadeParametros() const;
    const std::vector<Coluna>& colunas() const;

    // A parameter not given is NULL.
    void define(int indice, const Value& valor);
    void defineTodos(const std::vector<Value>& valores);
    void limpaParametros();

    // Runs a statement that returns no rows; the number of rows it changed.
    std::uint64_t executa(Transacao* transacao = nullptr);
    Cursor abre(Transacao* transacao = nullptr);

  private:
    struct Escolha;
    Escolha escolheTransacao(Transacao* transacao);
    Firebird::IMessageMetadata* montaEntrada(Firebird::ITransaction* tra);
    // Before every statement: the function between statements, then the observer.
    void anuncia() const;

    Conexao* conexao_ = nullptr;
    QString sql_;
    std::shared_ptr<detalhe::EstadoComando> estado_;
    std::vector<Value> parametros_;
    Firebird::IMessageMetadata* metaEntrada_ = nullptr;
    std::vector<std::uint64_t> assinatura_;
    std::vector<unsigned char> bufferEntrada_;
};

// One execution of a statement, as a tool that follows a process's database work sees it (the
// benchmark records a run's statements to replay them). `leitura` is a plain SELECT: it reads
// and changes nothing (a SELECT that locks its rows or takes a sequence's next number, or an
// EXECUTE BLOCK, is not one).
struct ExecucaoComando {
    const QString& sql;
    const std::vector<Value>& parametros;
    bool leitura;
};
using ObservadorComandos = std::function<void(const ExecucaoComando&)>;

// Calls the observer before every statement of the process runs; an empty function stops it.
// The observer must not run statements itself.
void observaComandos(ObservadorComandos observador);

// Calls the function before every statement of the process runs, ahead of the observer, so that
// a window can handle its events between any two statements of long work; an empty function
// stops it. A statement run from inside the function does not call it again.
void entreComandos(std::function<void()> funcao);

// While the function is set, the engine calls of every statement (its execution and each row's
// fetch) run on a thread of their connection, and the calling thread calls the function while it
// waits, once the statement has lasted a moment (20 ms) and as often from then on, so that a window
// handles its events through a long statement too; an empty function (the default) makes every
// call on the calling thread. Statements stay synchronous: what a call throws is thrown to its
// caller. A statement run from inside this function or the one between statements waits without
// calling either again.
void duranteComandos(std::function<void()> funcao);

// Interrupts the statement whose call the caller is now waiting for (from inside the function
// above), when it is a plain read begun outside a span of SemInterrupcao: the engine stops it,
// and its caller receives ComandoInterrompido. Otherwise nothing happens.
void interrompeLeitura();

// For its span no statement is interrupted: work that must reach its end once begun.
class SemInterrupcao {
  public:
    SemInterrupcao();
    ~SemInterrupcao();
    SemInterrupcao(const SemInterrupcao&) = delete;
    SemInterrupcao& operator=(const SemInterrupcao&) = delete;
};
// Whether a read running now could be interrupted (no SemInterrupcao is alive).
bool leiturasInterrompiveis();

// DOUBLE PRECISION as the original's datasets wrote it: 15 significant digits, a decimal comma,
// exponent form ("1E20", "1,5E-7") outside the fixed range.
QString textoReal(double valor);

}  // namespace tceto
