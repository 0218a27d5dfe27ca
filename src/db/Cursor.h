#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "core/Decimal.h"
#include "data/Value.h"
#include "db/Coluna.h"
#include "db/Conexao.h"

namespace tceto {

namespace detalhe {
struct EstadoComando;
struct LoteAdiante;

// Waits for the batch the connection's thread is fetching with no one waiting for it, so that
// the thread is free for another call; its cursor takes the rows later.
void recolheLote(EstadoConexao& conexao) noexcept;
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
    void tomaLote();
    // Tells whether the cursor holds rows fetched ahead it has not handed out, when that changed.
    void atualizaRetencao() noexcept;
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
    // Whether it was last told to hold rows fetched ahead.
    bool retem_ = false;
};

}  // namespace tceto
