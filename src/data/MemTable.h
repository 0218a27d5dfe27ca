#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/Value.h"

namespace tceto {

// A failure of a table operation (unknown field, a value the field cannot hold, an operation in
// the wrong state). The message is the user's text, in Portuguese.
class MemTableError : public std::runtime_error {
  public:
    explicit MemTableError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

enum class FieldType : quint8 { Text, Integer, BigInt, Date, Timestamp, Decimal };

struct FieldDef {
    QString name;
    QString label;  // display label; the name when empty
    FieldType type = FieldType::Text;
    int size = 0;   // Text: most characters kept (0: no limit). Decimal: total digits.
    int scale = 0;  // Decimal: digits after the comma; values are rounded to it (-1: kept).
    bool required = false;

    static FieldDef text(QString name, int size, QString label = {}) {
        return {std::move(name), std::move(label), FieldType::Text, size, 0, false};
    }
    static FieldDef integer(QString name, QString label = {}) {
        return {std::move(name), std::move(label), FieldType::Integer, 0, 0, false};
    }
    static FieldDef bigInt(QString name, QString label = {}) {
        return {std::move(name), std::move(label), FieldType::BigInt, 0, 0, false};
    }
    static FieldDef date(QString name, QString label = {}) {
        return {std::move(name), std::move(label), FieldType::Date, 0, 0, false};
    }
    static FieldDef timestamp(QString name, QString label = {}) {
        return {std::move(name), std::move(label), FieldType::Timestamp, 0, 0, false};
    }
    static FieldDef decimal(QString name, int precision, int scale, QString label = {}) {
        return {std::move(name), std::move(label), FieldType::Decimal, precision, scale, false};
    }

    QString displayLabel() const { return label.isEmpty() ? name : label; }
};

class MemTable;

// Read access to one record, as a filter predicate sees it.
class RowView {
  public:
    RowView(const MemTable& table, const std::vector<Value>& values)
        : table_(&table), values_(&values) {}
    const Value& value(int field) const { return (*values_)[static_cast<size_t>(field)]; }
    const Value& value(const QString& field) const;
    QString asText(const QString& field) const { return value(field).toText(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    const std::vector<Value>& values() const { return *values_; }

  private:
    const MemTable* table_;
    const std::vector<Value>* values_;
};

enum class ChangeKind : quint8 { Insert, Modify, Delete };

// One pending change, as the apply step hands it to the code that writes it to the database.
struct Change {
    ChangeKind kind;
    const MemTable* table;
    // Insert and Modify: the record as it is now. Delete: the record as it was.
    const std::vector<Value>* values;
    // Modify and Delete: the record as it was read; nullptr for Insert.
    const std::vector<Value>* original;

    const Value& value(int field) const { return (*values)[static_cast<size_t>(field)]; }
    const Value& originalValue(int field) const { return (*original)[static_cast<size_t>(field)]; }
};

// What to do with a change the database refused: keep it in the change log (to apply again
// later) or undo it (the record goes back to what it was before the change).
enum class ReconcileAction : quint8 { Keep, Undo };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // text fields: the value starts with the one searched for
};

// An in-memory table in the manner of a client dataset: field definitions, rows, a cursor with
// browse, edit and insert states, an order by field names, a filter predicate, and a change log
// that can be applied to a database through a callback.
//
// Reads go to the record under the cursor (its edit buffer while editing or inserting). Bulk
// readers that do not want to move the cursor use rowCount()/valueAt(). Not thread-safe.
class MemTable {
  public:
    enum class State : quint8 { Browse, Edit, Insert };

    using Filter = std::function<bool(const RowView&)>;
    // Writes one change; returns the database's error text when the change is refused. An
    // exception thrown by it counts as a refusal with the exception's message.
    using Applier = std::function<std::optional<QString>(const Change&)>;
    using Reconciler = std::function<ReconcileAction(const Change&, const QString& error)>;

    MemTable() = default;
    explicit MemTable(std::vector<FieldDef> fields) { create(std::move(fields)); }
    MemTable(const MemTable&) = delete;
    MemTable& operator=(const MemTable&) = delete;
    MemTable(MemTable&&) = default;
    MemTable& operator=(MemTable&&) = default;

    // Defines the fields and leaves the table empty, in browse state, with no order or filter.
    void create(std::vector<FieldDef> fields);
    // Removes every record and forgets the change log; fields, order and filter stay.
    void emptyTable();

    const std::vector<FieldDef>& fields() const { return fields_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // The field's position, without regard to case; -1 when there is none. A name written as the
    // field's own or in capitals is found without allocating, so that a record loop may look its
    // fields up by name.
    int fieldIndex(const QString& name) const { return fieldIndex(QStringView(name)); }
    int fieldIndex(QStringView name) const;
    int fieldIndex(QLatin1StringView name) const;
    // As fieldIndex, but an unknown field is an error.
    int fieldIndexOrThrow(const QString& name) const {
        return fieldIndexOrThrow(QStringView(name));
    }
    int fieldIndexOrThrow(QStringView name) const;
    int fieldIndexOrThrow(QLatin1StringView name) const;
    const FieldDef& field(int index) const { return fields_[static_cast<size_t>(index)]; }

    // ---- cursor ----
    State state() const { return state_; }
    // Records that the filter lets through.
    int recordCount() const { return static_cast<int>(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    // Position of the cursor among the records that the filter lets through, from 0; -1 when
    // there are none.
    int recNo() const { return pos_; }
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    // Moves to the given position (clamped to the records shown).
    void moveTo(int position);

    // ---- reading the current record ----
    const Value& value(int field) const;
    const Value& value(const QString& field) const { return value(fieldIndexOrThrow(field)); }
    const Value& value(QLatin1StringView field) const { return value(fieldIndexOrThrow(field)); }
    QString asText(int field) const { return value(field).toText(); }
    QString asText(const QString& field) const { return value(field).toText(); }
    bool isNull(const QString& field) const { return value(field).isNull(); }
    std::optional<qint64> asInt(const QString& field) const { return value(field).toInt64(); }
    std::optional<QDate> asDate(const QString& field) const { return value(field).toDate(); }
    std::optional<Decimal> asDecimal(const QString& field) const {
        return value(field).toDecimal();
    }

    // ---- reading without the cursor (row is a position among the records shown) ----
    int rowCount() const { return recordCount(); }
    const Value& valueAt(int row, int field) const {
        return rows_[static_cast<size_t>(view_[static_cast<size_t>(row)])]
            .values[static_cast<size_t>(field)];
    }
    const std::vector<Value>& rowValues(int row) const {
        return rows_[static_cast<size_t>(view_[static_cast<size_t>(row)])].values;
    }

    // ---- every stored record, whatever the filter, in the order of entry ----
    int storedRowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<Value>& storedRow(int index) const {
        return rows_[static_cast<size_t>(index)].values;
    }

    // ---- editing ----
    // Starts a new record at the end (placed by the order when it is posted).
    void append();
    // Starts editing the current record; an error when there is none.
    void edit();
    // Sets a field of the record being edited or inserted, converted to the field's type; an
    // error in browse state or when the value does not convert.
    void setValue(int field, const Value& value);
    void setValue(const QString& field, const Value& value) {
        setValue(fieldIndexOrThrow(field), value);
    }
    void setValue(QLatin1StringView field, const Value& value) {
        setValue(fieldIndexOrThrow(field), value);
    }
    void setNull(const QString& field) { setValue(field, Value()); }
    // Stores the edit buffer. The cursor stays on the record when the filter still lets it
    // through.
    void post();
    // Drops the edit buffer.
    void cancel();
    // Removes the current record.
    void deleteRecord();

    // Adds a record as read from a data source: not logged as a change and the cursor is not
    // moved. Values are converted to the fields' types; missing trailing values are null.
    void loadRow(std::vector<Value> values);

    // ---- order and filter ----
    // Field names separated by ";" (empty: the order of entry). Ascending, nulls first.
    void setIndexFieldNames(const QString& names);
    QString indexFieldNames() const { return indexNames_; }
    void setFilter(Filter filter);
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    // Clears the filter and switches filtering off.
    void clearFilter();

    // ---- search ----
    // Moves to the first record (in the current order, through the filter) whose fields equal
    // the values; returns false and leaves the cursor when there is none. `fields` are names
    // separated by ";".
    bool locate(const QString& fields, const std::vector<Value>& values,
                LocateOptions options = {});
    bool locate(const QString& fields, std::initializer_list<Value> values,
                LocateOptions options = {}) {
        return locate(fields, std::vector<Value>(values), options);
    }
    bool locate(const QString& field, const Value& value, LocateOptions options = {}) {
        return locate(field, std::vector<Value>{value}, options);
    }
    // Exact match on the first keys.size() fields of the current order; an error without one.
    bool findKey(const std::vector<Value>& keys);

    // ---- change log ----
    void setLogChanges(bool on) { logChanges_ = on; }
    bool logChanges() const { return logChanges_; }
    // Records inserted, modified or deleted since the last merge.
    int changeCount() const { return static_cast<int>(logIndex_.size()); }
    // Takes the current records as they are, without changes pending.
    void mergeChangeLog();
    // Undoes every pending change.
    void cancelUpdates();
    // Hands every pending change to `apply`, in the order the changes were first made, without
    // stopping at a refusal. An accepted change leaves the log. A refused one is passed to
    // `reconcile` (when given; otherwise it is kept). Returns the number of refused changes.
    // `allOrNothing`: when any change is refused, the accepted ones stay in the log as well (the
    // caller rolls back what they wrote, so none of them reached the data source).
    int applyUpdates(const Applier& apply, const Reconciler& reconcile = {},
                     bool allOrNothing = false);
    // Replaces the current record's values with fresh ones read from the data source and drops
    // its pending change.
    void refreshRecord(std::vector<Value> fresh);

  private:
    struct Row {
        std::vector<Value> values;
        quint64 id = 0;
    };
    struct LogEntry {
        quint64 id = 0;
        ChangeKind kind = ChangeKind::Insert;
        bool alive = true;
        std::vector<Value> original;  // Modify and Delete
        int rowPosition = -1;         // Delete: where the record stood
    };

    Value converte(int field, const Value& value) const;
    void exigeEdicao() const;
    bool passaFiltro(const std::vector<Value>& values) const;
    bool menor(int rowA, int rowB) const;
    void refazVisao();
    void posicionaNaLinha(int rowIndex);
    int posicaoNaVisao(int rowIndex) const;
    int linhaPorId(quint64 id) const;
    void registra(quint64 id, ChangeKind kind, const std::vector<Value>* original,
                  int rowPosition = -1);
    void esqueceEntrada(quint64 id);
    void compactaLog();
    void desfaz(const std::vector<LogEntry*>& entries);
    void ajustaCursor();

    // The names a field answers to (its own and in capitals, a later field taking a name from an
    // earlier one) in an open-addressed table of positions into nomes_.
    struct NomeCampo {
        QString nome;
        int campo;
    };
    template <typename Texto>
    int procuraNome(Texto nome) const;
    std::vector<FieldDef> fields_;
    std::vector<NomeCampo> nomes_;
    std::vector<int> tabelaNomes_;
    std::vector<Row> rows_;
    std::vector<int> view_;  // indexes into rows_, in order, through the filter
    std::vector<int> orderFields_;
    QString indexNames_;
    Filter filter_;
    bool filtered_ = false;

    State state_ = State::Browse;
    std::vector<Value> buffer_;
    int pos_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    bool logChanges_ = true;
    quint64 nextId_ = 1;
    std::vector<LogEntry> log_;
    QHash<quint64, int> logIndex_;  // row id -> entry in log_
};

}  // namespace tceto
