/*
 * Keeps records in rows_ in storage order and keeps view_, a list of row indices holding only the
 * rows that pass the filter, sorted by the order fields. The cursor pos_ is a position in view_,
 * not in rows_. Editing goes through buffer_: append or edit fills it, setValue converts each
 * value to its field's type, and post stores it and puts the row at its sorted place in view_.
 * When logChanges_ is set, each posted insert, change or delete is noted once per record id in
 * log_. applyUpdates hands that log to a caller's applier, and cancelUpdates or a reconciler's
 * Undo reverses it.
 */
#include "data/MemTable.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace tceto {

namespace {

// Returned by value() when the cursor is on no record, so that callers always get a reference.
const Value kNulo;

QString aspas(const QString& texto) {
    return u'\'' + texto + u'\'';
}

}  // namespace

namespace {

// A Latin-1 byte is the UTF-16 unit of the same number.
size_t unidade(QChar c) {
    return c.unicode();
}
size_t unidade(char c) {
    return static_cast<unsigned char>(c);
}

// The same for a name held as UTF-16 or as Latin-1.
template <typename Texto>
size_t hashNome(Texto nome) {
    // Code units are mixed in one at a time, so a Latin-1 name and its UTF-16 form land in the
    // same slot; procuraNome can then take either without converting.
    size_t h = 14695981039346656037ull;
    for (const auto c : nome) {
        h = (h ^ unidade(c)) * 1099511628211ull;
    }
    return h;
}

}  // namespace

// Goes through the name table, so an unknown name throws MemTableError.
const Value& RowView::value(const QString& field) const {
    return value(table_->fieldIndexOrThrow(field));
}

// Each field goes in under its own name and under its upper-case form. QHash replaces a duplicate
// key, so when two names collide (including one field's capitals equal to another's name) the
// later field wins.
void MemTable::create(std::vector<FieldDef> fields) {
    fields_ = std::move(fields);
    QHash<QString, int> porNome;
    for (int i = 0; i < fieldCount(); ++i) {
        porNome.insert(fields_[static_cast<size_t>(i)].name, i);
        porNome.insert(fields_[static_cast<size_t>(i)].name.toUpper(), i);
    }
    nomes_.clear();
    nomes_.reserve(static_cast<size_t>(porNome.size()));
    // The slot count is the smallest power of two that is at least 8 and at least twice the number
    // of names, so the table is at most half full and a probe always reaches an empty slot; 5
    // fields with lower-case names give 10 names and 32 slots.
    size_t capacidade = 8;
    while (capacidade < 2 * static_cast<size_t>(porNome.size())) {
        capacidade *= 2;
    }
    tabelaNomes_.assign(capacidade, -1);
    for (auto it = porNome.cbegin(); it != porNome.cend(); ++it) {
        // Linear probing: a taken slot moves on to the next one, wrapping around through the mask.
        size_t h = hashNome(QStringView(it.key())) & (capacidade - 1);
        while (tabelaNomes_[h] >= 0) {
            h = (h + 1) & (capacidade - 1);
        }
        tabelaNomes_[h] = static_cast<int>(nomes_.size());
        nomes_.push_back({it.key(), it.value()});
    }
    // A new layout drops the order, the filter and all records, because their field indices belong
    // to the old fields.
    orderFields_.clear();
    indexNames_.clear();
    filter_ = nullptr;
    filtered_ = false;
    emptyTable();
}

void MemTable::emptyTable() {
    rows_.clear();
    view_.clear();
    log_.clear();
    logIndex_.clear();
    state_ = State::Browse;
    buffer_.clear();
    ajustaCursor();
}

template <typename Texto>
int MemTable::procuraNome(Texto nome) const {
    // Before create there are no slots, and the mask below would underflow.
    if (tabelaNomes_.empty()) {
        return -1;
    }
    // An empty slot ends the probe: names are never removed, so no later slot can hold this name.
    const size_t mascara = tabelaNomes_.size() - 1;
    for (size_t h = hashNome(nome) & mascara;; h = (h + 1) & mascara) {
        const int k = tabelaNomes_[h];
        if (k < 0) {
            return -1;
        }
        const NomeCampo& n = nomes_[static_cast<size_t>(k)];
        if (n.nome == nome) {
            return n.campo;
        }
    }
}

// The exact spelling is tried first, then the upper-case form that create also entered; an empty
// name stops after the first lookup.
int MemTable::fieldIndex(QStringView name) const {
    const int i = procuraNome(name);
    if (i >= 0 || name.isEmpty()) {
        return i;
    }
    // Written in another case: the capitals are among the names.
    constexpr qsizetype kCurto = 64;
    // A short ASCII name is upper-cased into a stack buffer to avoid allocating. A longer or
    // non-ASCII name goes through QString::toUpper, which maps accented letters the way create
    // did.
    if (name.size() <= kCurto) {
        char16_t maiusculas[kCurto];
        bool ascii = true;
        for (qsizetype k = 0; k < name.size() && ascii; ++k) {
            const char16_t c = name[k].unicode();
            ascii = c < 0x80;
            maiusculas[k] = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
        }
        if (ascii) {
            return procuraNome(QStringView(maiusculas, name.size()));
        }
    }
    return procuraNome(QStringView(name.toString().toUpper()));
}

int MemTable::fieldIndex(QLatin1StringView name) const {
    const int i = procuraNome(name);
    if (i >= 0 || name.isEmpty()) {
        return i;
    }
    // Only a miss pays for the conversion to UTF-16, which then retries the case-insensitive
    // forms.
    return fieldIndex(QStringView(QString(name)));
}

int MemTable::fieldIndexOrThrow(QStringView name) const {
    const int i = fieldIndex(name);
    if (i < 0) {
        throw MemTableError(QStringLiteral("Campo '%1' não encontrado").arg(name));
    }
    return i;
}

int MemTable::fieldIndexOrThrow(QLatin1StringView name) const {
    const int i = fieldIndex(name);
    // The error, with its message, is the UTF-16 form's: only a missing name pays the copy.
    return i >= 0 ? i : fieldIndexOrThrow(QStringView(QString(name)));
}

// ---- cursor ----

void MemTable::ajustaCursor() {
    // Brings pos_ back into the view after rows were added or removed. An empty view has no
    // position, a cursor before the first record moves onto it, and a cursor past the end moves to
    // the last record with eof_ set.
    const int n = recordCount();
    if (n == 0) {
        pos_ = -1;
        bof_ = eof_ = true;
        return;
    }
    if (pos_ < 0) {
        pos_ = 0;
        bof_ = true;
        eof_ = false;
    } else if (pos_ >= n) {
        pos_ = n - 1;
        eof_ = true;
    }
}

void MemTable::first() {
    // Every cursor move posts a pending insert or edit first, so navigating never loses it; post
    // throws when a required field is empty, and the cursor then stays where it was.
    post();
    pos_ = isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = isEmpty();
}

void MemTable::last() {
    post();
    pos_ = recordCount() - 1;
    eof_ = true;
    bof_ = isEmpty();
}

// At the last record, next stays there and sets eof_; bof_ and eof_ are both set only when the
// view is empty.
void MemTable::next() {
    post();
    if (isEmpty()) {
        bof_ = eof_ = true;
    } else if (pos_ < recordCount() - 1) {
        ++pos_;
        bof_ = eof_ = false;
    } else {
        eof_ = true;
        bof_ = false;
    }
}

void MemTable::prior() {
    post();
    if (isEmpty()) {
        bof_ = eof_ = true;
    } else if (pos_ > 0) {
        --pos_;
        bof_ = eof_ = false;
    } else {
        bof_ = true;
        eof_ = false;
    }
}

void MemTable::moveTo(int position) {
    post();
    if (isEmpty()) {
        pos_ = -1;
        bof_ = eof_ = true;
        return;
    }
    // A position out of range is clamped rather than refused: moveTo(-5) goes to the first record
    // and moveTo(1000) on 10 records goes to the last, both with bof_ and eof_ cleared.
    pos_ = std::clamp(position, 0, recordCount() - 1);
    bof_ = eof_ = false;
}

const Value& MemTable::value(int field) const {
    if (field < 0 || field >= fieldCount()) {
        throw MemTableError(QStringLiteral("Campo de número %1 não existe").arg(field));
    }
    // During an insert or edit the buffer is read, so a value just set is seen before post.
    if (state_ != State::Browse) {
        return buffer_[static_cast<size_t>(field)];
    }
    if (pos_ < 0) {
        return kNulo;
    }
    return valueAt(pos_, field);
}

// ---- conversion ----

Value MemTable::converte(int field, const Value& value) const {
    // A null passes through unconverted for every type; required fields are checked only at post.
    if (value.isNull()) {
        return value;
    }
    const FieldDef& f = fields_[static_cast<size_t>(field)];
    const auto invalido = [&](const QString& tipo) {
        return MemTableError(
            QStringLiteral("%1 não é %2 para o campo %3").arg(aspas(value.toText()), tipo, f.name));
    };
    // Asked only where it matters: trimming a text with blanks at its ends copies it.
    const auto textoVazio = [&value]() {
        return value.kind() == Value::Kind::Text && value.text()->trimmed().isEmpty();
    };
    switch (f.type) {
        case FieldType::Text: {
            // A text that already fits is returned as it is, without a copy. A longer text, or a
            // value of another kind, is turned into text and cut to f.size, so with size 3 "abcde"
            // becomes "abc"; a size of zero or less means no limit.
            if (value.kind() == Value::Kind::Text &&
                (f.size <= 0 || value.text()->size() <= f.size)) {
                return value;
            }
            QString t = value.toText();
            if (f.size > 0 && t.size() > f.size) {
                t.truncate(f.size);
            }
            return Value(std::move(t));
        }
        case FieldType::Integer:
        case FieldType::BigInt: {
            // A blank text means null for number and date fields, instead of an error.
            if (textoVazio()) {
                return {};
            }
            // Dates and timestamps are refused as numbers without trying toInt64.
            const bool data =
                value.kind() == Value::Kind::Date || value.kind() == Value::Kind::Timestamp;
            const auto n = data ? std::nullopt : value.toInt64();
            if (!n) {
                throw invalido(QStringLiteral("um valor inteiro válido"));
            }
            if (f.type == FieldType::BigInt) {
                return Value(*n);
            }
            // Integer fields hold 32 bits, so 3000000000 is refused here, while a BigInt field
            // stores it.
            if (*n < std::numeric_limits<qint32>::min() ||
                *n > std::numeric_limits<qint32>::max()) {
                throw invalido(QStringLiteral("um valor inteiro de 32 bits"));
            }
            return Value(static_cast<qint32>(*n));
        }
        case FieldType::Date: {
            if (value.kind() == Value::Kind::Date) {
                return value;
            }
            if (textoVazio()) {
                return {};
            }
            const auto d = value.toDate();
            if (!d) {
                throw invalido(QStringLiteral("uma data válida"));
            }
            return Value(*d);
        }
        case FieldType::Timestamp: {
            if (value.kind() == Value::Kind::Timestamp) {
                return value;
            }
            if (textoVazio()) {
                return {};
            }
            const auto dt = value.toDateTime();
            if (!dt) {
                throw invalido(QStringLiteral("uma data e hora válida"));
            }
            return Value(*dt);
        }
        case FieldType::Decimal: {
            if (textoVazio()) {
                return {};
            }
            const bool data =
                value.kind() == Value::Kind::Date || value.kind() == Value::Kind::Timestamp;
            const auto d = data ? std::nullopt : value.toDecimal();
            if (!d) {
                throw invalido(QStringLiteral("um valor decimal válido"));
            }
            // A negative field scale keeps the decimal as given. Otherwise the value is rounded to
            // the field's scale, half away from zero, so at scale 2 the value 1.235 becomes 1.24
            // and -1.235 becomes -1.24. A failed rescale is reported as a value the field cannot
            // hold.
            if (f.scale < 0 || d->scale() == f.scale) {
                return Value(*d);
            }
            try {
                return Value(d->rescaled(f.scale, Decimal::Rounding::HalfAwayFromZero));
            } catch (const std::exception&) {
                throw invalido(QStringLiteral("um valor que o campo comporte"));
            }
        }
    }
    // Reached only for a type that the switch does not name.
    return value;
}

// ---- editing ----

void MemTable::exigeEdicao() const {
    if (state_ == State::Browse) {
        throw MemTableError(QStringLiteral("A tabela não está em modo de edição ou inclusão"));
    }
}

// A pending edit is stored first; the new buffer starts all null and is not in the view until
// post.
void MemTable::append() {
    post();
    buffer_.assign(fields_.size(), Value());
    state_ = State::Insert;
}

void MemTable::edit() {
    // Calling edit while already editing or inserting keeps the buffer as it is.
    if (state_ != State::Browse) {
        return;
    }
    // With no current record, edit starts an insert instead.
    if (pos_ < 0) {
        append();
        return;
    }
    buffer_ = rowValues(pos_);
    state_ = State::Edit;
}

void MemTable::setValue(int field, const Value& value) {
    exigeEdicao();
    if (field < 0 || field >= fieldCount()) {
        throw MemTableError(QStringLiteral("Campo de número %1 não existe").arg(field));
    }
    // Conversion happens here, so a bad value throws at setValue and the field keeps its previous
    // buffered value.
    buffer_[static_cast<size_t>(field)] = converte(field, value);
}

void MemTable::post() {
    if (state_ == State::Browse) {
        return;
    }
    for (size_t i = 0; i < fields_.size(); ++i) {
        // The required check runs before anything moves, so a post that throws leaves the state
        // and the buffer as they were, ready to be fixed.
        if (fields_[i].required && buffer_[i].isNull()) {
            throw MemTableError(
                QStringLiteral("O campo '%1' precisa de um valor").arg(fields_[i].displayLabel()));
        }
    }
    int linha = 0;
    if (state_ == State::Insert) {
        // Ids only grow, so inserts keep rows_ in id order, which linhaPorId relies on.
        rows_.push_back(Row{std::move(buffer_), nextId_++});
        linha = static_cast<int>(rows_.size()) - 1;
        registra(rows_.back().id, ChangeKind::Insert, nullptr);
    } else {
        linha = view_[static_cast<size_t>(pos_)];
        Row& row = rows_[static_cast<size_t>(linha)];
        // The log is told before the values are replaced, so it keeps the values as they stood
        // before this change.
        registra(row.id, ChangeKind::Modify, &row.values);
        row.values = std::move(buffer_);
        buffer_.clear();
        state_ = State::Browse;
        // Walking a large table and editing every record must not shift the whole view each
        // time: a record whose place in the order is unchanged stays where it is.
        const auto p = static_cast<size_t>(pos_);
        // The record stays in place when it still passes the filter and still sorts strictly
        // between its neighbours; menor breaks ties by row index, so no two records compare equal.
        if (passaFiltro(row.values) && (p == 0 || menor(view_[p - 1], linha)) &&
            (p + 1 == view_.size() || menor(linha, view_[p + 1]))) {
            bof_ = eof_ = false;
            return;
        }
        // Otherwise the record leaves the view and is put back by the same sorted insertion that a
        // new record gets.
        view_.erase(view_.begin() + pos_);
    }
    buffer_.clear();
    state_ = State::Browse;
    if (passaFiltro(rows_[static_cast<size_t>(linha)].values)) {
        // upper_bound with menor finds the sorted place; with no order fields menor compares row
        // indices, so the record goes in storage order.
        const auto onde = std::upper_bound(view_.begin(), view_.end(), linha,
                                           [this](int a, int b) { return menor(a, b); });
        const auto inserido = view_.insert(onde, linha);
        pos_ = static_cast<int>(inserido - view_.begin());
        bof_ = eof_ = false;
    } else {
        // A record that fails the filter is stored but not shown, and the cursor is clamped to the
        // view.
        ajustaCursor();
    }
}

void MemTable::cancel() {
    buffer_.clear();
    state_ = State::Browse;
}

void MemTable::deleteRecord() {
    // A record not yet posted is only dropped; an edit in progress is also dropped before the
    // current record is deleted.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (pos_ < 0) {
        throw MemTableError(QStringLiteral("Não há registro para excluir"));
    }
    const int linha = view_[static_cast<size_t>(pos_)];
    Row& row = rows_[static_cast<size_t>(linha)];
    // The storage index goes into the log, so that an undo can put the record back where it stood.
    registra(row.id, ChangeKind::Delete, &row.values, linha);
    rows_.erase(rows_.begin() + linha);
    view_.erase(view_.begin() + pos_);
    // Removing a row shifts every later storage index down by one, so view entries above it are
    // lowered to keep pointing at the same records.
    for (int& v : view_) {
        if (v > linha) {
            --v;
        }
    }
    // After deleting the last record the cursor goes to the new last one with eof_ set; otherwise
    // it lands on the record that followed.
    if (pos_ >= recordCount()) {
        pos_ = recordCount() - 1;
        eof_ = true;
        bof_ = isEmpty();
    } else {
        bof_ = eof_ = false;
    }
}

void MemTable::loadRow(std::vector<Value> values) {
    // Missing trailing values become null and extra ones are dropped. Each value is converted as
    // setValue would convert it, so a bad value throws before the row is added. Loading a row is
    // never logged.
    values.resize(fields_.size());
    for (int i = 0; i < fieldCount(); ++i) {
        Value& v = values[static_cast<size_t>(i)];
        v = converte(i, v);
    }
    rows_.push_back(Row{std::move(values), nextId_++});
    const int linha = static_cast<int>(rows_.size()) - 1;
    if (passaFiltro(rows_.back().values)) {
        // Without an order, a loaded row goes to the end of the view, which keeps storage order.
        if (orderFields_.empty()) {
            view_.push_back(linha);
        } else {
            const auto onde = std::upper_bound(view_.begin(), view_.end(), linha,
                                               [this](int a, int b) { return menor(a, b); });
            view_.insert(onde, linha);
        }
    }
    // The cursor is adjusted only when it had no position, so loading never moves a cursor that is
    // already placed.
    if (pos_ < 0) {
        ajustaCursor();
    }
}

// ---- order and filter ----

bool MemTable::passaFiltro(const std::vector<Value>& values) const {
    // The filter applies only when filtered_ is on and a filter is also set.
    return !filtered_ || !filter_ || filter_(RowView(*this, values));
}

bool MemTable::menor(int rowA, int rowB) const {
    const auto& a = rows_[static_cast<size_t>(rowA)].values;
    const auto& b = rows_[static_cast<size_t>(rowB)].values;
    for (const int f : orderFields_) {
        const auto c = compare(a[static_cast<size_t>(f)], b[static_cast<size_t>(f)]);
        if (c != std::strong_ordering::equal) {
            return c == std::strong_ordering::less;
        }
    }
    // Equal keys fall back to the storage index, which makes the order total and stable.
    return rowA < rowB;
}

// Rebuilds the view from all rows; it is called whenever the filter, the order or many rows change
// at once.
void MemTable::refazVisao() {
    view_.clear();
    view_.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (passaFiltro(rows_[i].values)) {
            view_.push_back(static_cast<int>(i));
        }
    }
    if (!orderFields_.empty()) {
        std::sort(view_.begin(), view_.end(), [this](int a, int b) { return menor(a, b); });
    }
}

int MemTable::posicaoNaVisao(int rowIndex) const {
    const auto it = std::find(view_.begin(), view_.end(), rowIndex);
    return it == view_.end() ? -1 : static_cast<int>(it - view_.begin());
}

void MemTable::posicionaNaLinha(int rowIndex) {
    // A record that is no longer in the view, because it was filtered out or removed, sends the
    // cursor to the first record.
    const int p = rowIndex < 0 ? -1 : posicaoNaVisao(rowIndex);
    if (p >= 0) {
        pos_ = p;
        bof_ = eof_ = false;
    } else {
        first();
    }
}

void MemTable::setIndexFieldNames(const QString& names) {
    post();
    std::vector<int> campos;
    for (const QString& nome : names.split(u';', Qt::SkipEmptyParts)) {
        const QString n = nome.trimmed();
        if (!n.isEmpty()) {
            // Every name is resolved before anything changes, so an unknown name throws and the
            // old order stays.
            campos.push_back(fieldIndexOrThrow(n));
        }
    }
    // The current record is taken by its storage index before the view is rebuilt, so the cursor
    // follows that record to its new place.
    const int atual = pos_ < 0 ? -1 : view_[static_cast<size_t>(pos_)];
    orderFields_ = std::move(campos);
    indexNames_ = names;
    refazVisao();
    posicionaNaLinha(atual);
}

void MemTable::setFilter(Filter filter) {
    post();
    filter_ = std::move(filter);
    // Changing the filter, switching it on or off, or clearing it always puts the cursor on the
    // first record.
    refazVisao();
    first();
}

void MemTable::setFiltered(bool on) {
    post();
    filtered_ = on;
    refazVisao();
    first();
}

void MemTable::clearFilter() {
    post();
    filter_ = nullptr;
    filtered_ = false;
    refazVisao();
    first();
}

// ---- search ----

bool MemTable::locate(const QString& fields, const std::vector<Value>& values,
                      LocateOptions options) {
    post();
    std::vector<int> campos;
    for (const QString& nome : fields.split(u';', Qt::SkipEmptyParts)) {
        campos.push_back(fieldIndexOrThrow(nome.trimmed()));
    }
    if (campos.size() != values.size()) {
        throw MemTableError(
            QStringLiteral("Número de valores diferente do número de campos em %1").arg(fields));
    }
    std::vector<Value> procurados;
    procurados.reserve(values.size());
    for (size_t i = 0; i < campos.size(); ++i) {
        // A text key is not cut to the field's size as converte would cut it, so a longer key
        // finds nothing instead of matching a truncated one; keys of other types are converted to
        // the field's type.
        const bool texto = fields_[static_cast<size_t>(campos[i])].type == FieldType::Text;
        procurados.push_back(texto && !values[i].isNull() ? Value(values[i].toText())
                                                          : converte(campos[i], values[i]));
    }
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const auto confere = [&](const std::vector<Value>& linha) {
        for (size_t i = 0; i < campos.size(); ++i) {
            const Value& v = linha[static_cast<size_t>(campos[i])];
            const Value& p = procurados[i];
            // A null matches only a null.
            if (v.isNull() || p.isNull()) {
                if (v.isNull() != p.isNull()) {
                    return false;
                }
                continue;
            }
            // When both sides are texts, the match is a prefix under partialKey and the whole text
            // otherwise, under the chosen case rule; any other pair must be equal as values.
            if (const QString* t = v.text(); t && p.text()) {
                const bool ok = options.partialKey ? t->startsWith(*p.text(), cs)
                                                   : t->compare(*p.text(), cs) == 0;
                if (!ok) {
                    return false;
                }
            } else if (!(v == p)) {
                return false;
            }
        }
        return true;
    };
    // The walk follows the view, so locate finds the first match in the current order and filter;
    // when nothing matches, the cursor stays where it was.
    for (int i = 0; i < recordCount(); ++i) {
        if (confere(rowValues(i))) {
            pos_ = i;
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

bool MemTable::findKey(const std::vector<Value>& keys) {
    post();
    // The binary search needs an order. The keys match the first order fields in turn, so under
    // the order "A;B" one key searches A alone and two keys search both.
    if (orderFields_.empty()) {
        throw MemTableError(QStringLiteral("A tabela não tem ordem definida para a busca"));
    }
    if (keys.empty() || keys.size() > orderFields_.size()) {
        throw MemTableError(QStringLiteral("Número de valores de chave inválido"));
    }
    std::vector<Value> chave;
    for (size_t i = 0; i < keys.size(); ++i) {
        const int f = orderFields_[i];
        const bool texto = fields_[static_cast<size_t>(f)].type == FieldType::Text;
        chave.push_back(texto && !keys[i].isNull() ? Value(keys[i].toText())
                                                   : converte(f, keys[i]));
    }
    const auto compara = [&](int linha) {
        const auto& v = rows_[static_cast<size_t>(linha)].values;
        for (size_t i = 0; i < chave.size(); ++i) {
            const auto c = compare(v[static_cast<size_t>(orderFields_[i])], chave[i]);
            if (c != std::strong_ordering::equal) {
                return c;
            }
        }
        return std::strong_ordering::equal;
    };
    // partition_point finds the first record that is not below the key; because the view is sorted
    // by these fields, that is the first match even when the key is shorter than the order.
    const auto it = std::partition_point(view_.begin(), view_.end(), [&](int linha) {
        return compara(linha) == std::strong_ordering::less;
    });
    if (it == view_.end() || compara(*it) != std::strong_ordering::equal) {
        return false;
    }
    pos_ = static_cast<int>(it - view_.begin());
    bof_ = eof_ = false;
    return true;
}

// ---- change log ----

void MemTable::registra(quint64 id, ChangeKind kind, const std::vector<Value>* original,
                        int rowPosition) {
    if (!logChanges_) {
        return;
    }
    // One entry per record id: the first change fixes the entry's kind and its original values.
    const auto it = logIndex_.constFind(id);
    if (it == logIndex_.cend()) {
        LogEntry e;
        e.id = id;
        e.kind = kind;
        if (original) {
            e.original = *original;
        }
        e.rowPosition = rowPosition;
        logIndex_.insert(id, static_cast<int>(log_.size()));
        log_.push_back(std::move(e));
        return;
    }
    LogEntry& e = log_[static_cast<size_t>(it.value())];
    if (kind != ChangeKind::Delete) {
        return;  // a later edit of an inserted or modified record is still that one change
    }
    if (e.kind == ChangeKind::Insert) {
        esqueceEntrada(id);  // inserted and deleted again: nothing to apply
        return;
    }
    e.kind = ChangeKind::Delete;  // keeps the values as first read
    e.rowPosition = rowPosition;
}

void MemTable::esqueceEntrada(quint64 id) {
    const auto it = logIndex_.constFind(id);
    if (it == logIndex_.cend()) {
        return;
    }
    // Entries are marked dead rather than erased, so the positions in logIndex_ stay valid; the
    // log is compacted once it holds more than 64 entries and fewer than half of them are still
    // indexed.
    log_[static_cast<size_t>(it.value())].alive = false;
    logIndex_.erase(it);
    if (log_.size() > 64 && static_cast<size_t>(logIndex_.size()) * 2 < log_.size()) {
        compactaLog();
    }
}

void MemTable::compactaLog() {
    // Erasing shifts positions, so logIndex_ is rebuilt from scratch.
    std::erase_if(log_, [](const LogEntry& e) { return !e.alive; });
    logIndex_.clear();
    for (size_t i = 0; i < log_.size(); ++i) {
        logIndex_.insert(log_[i].id, static_cast<int>(i));
    }
}

int MemTable::linhaPorId(quint64 id) const {
    // Records are stored in the order of their ids (appended with a growing id, removed, and put
    // back where they stood), so a binary search finds one without walking the table; the walk
    // stays for a table whose order an undo did not restore.
    const auto it =
        std::lower_bound(rows_.begin(), rows_.end(), id,
                         [](const Row& r, quint64 procurado) { return r.id < procurado; });
    if (it != rows_.end() && it->id == id) {
        return static_cast<int>(it - rows_.begin());
    }
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MemTable::desfaz(const std::vector<LogEntry*>& entries) {
    if (entries.empty()) {
        return;
    }
    // In bulk: undoing a large log one record at a time would search the rows once per change.
    QSet<quint64> inseridos;
    // The rows of inserted records are removed first, all in one pass.
    for (const LogEntry* e : entries) {
        if (e->kind == ChangeKind::Insert) {
            inseridos.insert(e->id);
        }
    }
    if (!inseridos.isEmpty()) {
        std::erase_if(rows_, [&](const Row& r) { return inseridos.contains(r.id); });
    }
    // A fresh id-to-row map is built after those removals, because positions have changed.
    QHash<quint64, int> linhas;
    for (size_t i = 0; i < rows_.size(); ++i) {
        linhas.insert(rows_[i].id, static_cast<int>(i));
    }
    for (LogEntry* e : entries) {
        if (e->kind == ChangeKind::Modify) {
            const int linha = linhas.value(e->id, -1);
            if (linha >= 0) {
                // The original values are moved out of the entry, which is marked dead at the end.
                rows_[static_cast<size_t>(linha)].values = std::move(e->original);
            }
        }
    }
    // Deleted records go back where they stood, the latest deletion first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        LogEntry* e = *it;
        if (e->kind == ChangeKind::Delete) {
            // A stored position is clamped to the current size, so a restore never inserts past
            // the end of rows_.
            const size_t onde =
                std::min(static_cast<size_t>(std::max(e->rowPosition, 0)), rows_.size());
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(onde),
                         Row{std::move(e->original), e->id});
        }
    }
    for (LogEntry* e : entries) {
        e->alive = false;
    }
}

// Takes every change as accepted and forgets it; the records stay as they are.
void MemTable::mergeChangeLog() {
    log_.clear();
    logIndex_.clear();
}

// Every live change is undone, then the view is rebuilt and the cursor sent to the first record,
// because the current one may be gone.
void MemTable::cancelUpdates() {
    cancel();
    std::vector<LogEntry*> todas;
    for (LogEntry& e : log_) {
        if (e.alive) {
            todas.push_back(&e);
        }
    }
    desfaz(todas);
    mergeChangeLog();
    refazVisao();
    first();
}

int MemTable::applyUpdates(const Applier& apply, const Reconciler& reconcile, bool allOrNothing) {
    post();
    // Compacting first leaves only live entries, so only real changes are handed to the applier.
    compactaLog();
    int recusadas = 0;
    std::vector<LogEntry*> desfazer;
    std::vector<LogEntry*> aceitas;
    for (size_t i = 0; i < log_.size(); ++i) {
        LogEntry& e = log_[i];
        Change c{e.kind, this, &e.original, nullptr};
        // Inserted and modified records are handed over with their current values, found by id; a
        // record whose id is no longer found is dropped from the log. Deletes carry no current
        // values.
        if (e.kind != ChangeKind::Delete) {
            // Found by its id alone: a batch of changes to a large table must not cost a pass
            // over the whole table.
            const int linha = linhaPorId(e.id);
            if (linha < 0) {
                e.alive = false;
                continue;
            }
            c.values = &rows_[static_cast<size_t>(linha)].values;
        }
        if (e.kind != ChangeKind::Insert) {
            c.original = &e.original;
        }
        std::optional<QString> erro;
        // An exception from the applier counts as a refusal with its message, just like a returned
        // error.
        try {
            erro = apply(c);
        } catch (const MemTableError& ex) {
            erro = ex.message();
        } catch (const std::exception& ex) {
            erro = QString::fromUtf8(ex.what());
        }
        if (!erro) {
            aceitas.push_back(&e);
            continue;
        }
        ++recusadas;
        // A refused change stays in the log unless the reconciler answers Undo, in which case it
        // is reverted below.
        if (reconcile && reconcile(c, *erro) == ReconcileAction::Undo) {
            desfazer.push_back(&e);
        }
    }
    // With allOrNothing and any refusal, the accepted changes also stay in the log.
    if (recusadas == 0 || !allOrNothing) {
        for (LogEntry* e : aceitas) {
            e->alive = false;
        }
    }
    // The current record's id is taken before the undo, because undoing moves rows and changes
    // storage indices.
    const int atual = pos_ < 0 ? -1 : view_[static_cast<size_t>(pos_)];
    const quint64 idAtual = atual < 0 ? 0 : rows_[static_cast<size_t>(atual)].id;
    desfaz(desfazer);
    compactaLog();
    if (!desfazer.empty()) {
        refazVisao();
        posicionaNaLinha(idAtual == 0 ? -1 : linhaPorId(idAtual));
    }
    return recusadas;
}

void MemTable::refreshRecord(std::vector<Value> fresh) {
    // Any pending edit is dropped, not posted.
    cancel();
    if (pos_ < 0) {
        throw MemTableError(QStringLiteral("Não há registro para reler"));
    }
    fresh.resize(fields_.size());
    for (int i = 0; i < fieldCount(); ++i) {
        Value& v = fresh[static_cast<size_t>(i)];
        v = converte(i, v);
    }
    const int linha = view_[static_cast<size_t>(pos_)];
    Row& row = rows_[static_cast<size_t>(linha)];
    row.values = std::move(fresh);
    // The record now holds the fresh values, so any pending change to it is forgotten rather than
    // applied.
    esqueceEntrada(row.id);
    refazVisao();
    posicionaNaLinha(linha);
}

}  // namespace tceto
