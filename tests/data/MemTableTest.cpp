/*
 * Exercises MemTable, an in-memory typed record set with a cursor, through its public calls: typed
 * storage and text conversion, the edit and insert states, ordering by field names, filter
 * predicates, locate and findKey searches, the change log with cancel and apply, and lookup of
 * fields by name. The helpers build a five-field account table and fill it in one of two ways.
 * append/setValue/post logs a change, while loadRow seeds rows as read from a source with nothing
 * pending. Each test builds its own table, so no state passes between tests.
 */
#include <gtest/gtest.h>

#include "data/MemTable.h"

using namespace tceto;

// gtest looks up PrintTo for a QString argument, so failed QString comparisons print readable
// text.
[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

// The field order fixes the positions that loadRow and valueAt use: CODIGO 0, NOME 1, NIVEL 2,
// VALOR 3, DATA 4.
MemTable tabelaContas() {
    return MemTable({FieldDef::text("CODIGO", 6), FieldDef::text("NOME", 10, "Nome"),
                     FieldDef::integer("NIVEL"), FieldDef::decimal("VALOR", 15, 2),
                     FieldDef::date("DATA")});
}

// Adds one record through the full insert path, so unlike loadRow it counts as a pending change
// while logging is on; VALOR defaults to a null Value and DATA is never set.
void inclui(MemTable& t, const QString& codigo, const QString& nome, const Value& nivel,
            const Value& valor = {}) {
    t.append();
    t.setValue("CODIGO", codigo);
    t.setValue("NOME", nome);
    t.setValue("NIVEL", nivel);
    t.setValue("VALOR", valor);
    t.post();
}

// Walks the whole visible set from first to eof under any order and filter in force, and leaves
// the cursor past the end.
QStringList coluna(MemTable& t, const QString& campo = QStringLiteral("CODIGO")) {
    QStringList r;
    for (t.first(); !t.eof(); t.next()) {
        r << t.asText(campo);
    }
    return r;
}

// Three accounts, as read from a data source (no pending changes).
MemTable contasLidas() {
    MemTable t = tabelaContas();
    // Values go in by field position and may be fewer than the fields, so DATA stays null; text
    // such as "12,50" is converted by the field type, with a comma as the decimal separator.
    t.loadRow({"30", "Trinta", 2, "12,50"});
    t.loadRow({"10", "Dez", 1, "7"});
    t.loadRow({"20", "Vinte", 1, {}});
    // Leaves the cursor on "30", the first loaded row, which several tests read right away.
    t.first();
    return t;
}

}  // namespace

// Each case appends a fresh record, sets one field and reads it back as text; an empty expected
// text means the stored value must be null.
TEST(MemTable, ValuesAreStoredTypedAndReadAsTheDatasetsGaveThem) {
    MemTable t({FieldDef::text("T", 5), FieldDef::integer("I"), FieldDef::bigInt("G"),
                FieldDef::date("D"), FieldDef::timestamp("H"), FieldDef::decimal("V", 15, 4)});
    const struct {
        const char* campo;
        Value dado;
        const char* texto;
    } casos[] = {
        {"T", "ABCDEFG", "ABCDE"},  // cut to the size
        {"T", 42, "42"},
        {"I", " 17 ", "17"},
        {"I", "", ""},  // an empty text is null in a number field
        {"I", Decimal::fromScaled(300, 2), "3"},
        {"G", "9000000000", "9000000000"},
        {"D", QDate(2013, 2, 28), "28/02/2013"},
        {"D", "01/12/2013", "01/12/2013"},
        {"D", "2013-12-01", "01/12/2013"},
        {"H", QDateTime(QDate(2013, 2, 28), QTime(0, 0)), "28/02/2013"},
        {"H", QDateTime(QDate(2013, 2, 28), QTime(13, 5, 9)), "28/02/2013 13:05:09"},
        {"H", QDate(2013, 2, 28), "28/02/2013"},
        {"V", "1234,5000", "1234,5"},
        {"V", "-0,00005", "-0,0001"},  // rounded to the field's scale, half away from zero
        {"V", 3, "3"},
        {"V", "", ""},
    };
    for (const auto& c : casos) {
        t.append();
        t.setValue(c.campo, c.dado);
        t.post();
        EXPECT_EQ(t.asText(c.campo), QString::fromUtf8(c.texto)) << c.campo << " " << c.texto;
        // The expression is true only for an empty expected text, so null and empty text must go
        // together.
        EXPECT_EQ(t.isNull(c.campo), *c.texto == 0);
    }
    t.last();
    t.edit();
    t.setValue("V", "0,125");
    t.setValue("D", QDate(2013, 12, 31));
    t.post();
    // Decimals are kept as scaled units at the field's scale: "0,125" at scale 4 is stored as 1250
    // units.
    EXPECT_EQ(t.asDecimal("V")->units(), 1250);
    EXPECT_EQ(t.asDecimal("V")->scale(), 4);
    EXPECT_EQ(t.asDate("D"), QDate(2013, 12, 31));
}

// Every case is a value its field type must refuse; the error text has to name the field, and the
// value 5 set earlier must survive all the refusals.
TEST(MemTable, ConversionErrorsNameTheFieldAndLeaveTheRecord) {
    MemTable t({FieldDef::integer("I"), FieldDef::date("D"), FieldDef::decimal("V", 15, 2)});
    t.append();
    t.setValue("I", 5);
    const struct {
        const char* campo;
        Value dado;
    } casos[] = {{"I", "abc"},        {"I", "12,5"}, {"I", "3000000000"}, {"I", QDate(2013, 1, 1)},
                 {"D", "31/02/2013"}, {"D", 7},      {"V", "1.234,56"},   {"V", "x"}};
    for (const auto& c : casos) {
        try {
            t.setValue(c.campo, c.dado);
            ADD_FAILURE() << c.campo << " accepted " << c.dado.toText().toStdString();
        } catch (const MemTableError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.campo))) << e.what();
        }
    }
    EXPECT_EQ(t.asText("I"), "5");
    EXPECT_THROW(t.setValue("NAO_EXISTE", 1), MemTableError);
    t.post();
    // After post the table is in browse state, where setValue throws instead of starting an edit.
    EXPECT_THROW(t.setValue("I", 1), MemTableError);  // browse state
}

TEST(MemTable, RequiredFieldBlocksThePost) {
    FieldDef chave = FieldDef::text("CHAVE", 5, "Chave");
    chave.required = true;
    MemTable t({chave});
    t.append();
    // A required field left null makes post throw but keeps the Insert state, so the record can
    // still be completed; the lowercase "chave" below shows the lookup ignores case.
    EXPECT_THROW(t.post(), MemTableError);
    EXPECT_EQ(t.state(), MemTable::State::Insert);
    t.setValue("chave", "A");
    t.post();
    EXPECT_EQ(t.recordCount(), 1);
}

TEST(MemTable, CursorWalksAndDeletingTheLastRecordEndsTheWalk) {
    MemTable t = contasLidas();
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.asText("CODIGO"), "30");
    // The usual loop: delete what matches, step over the rest.
    for (t.first(); !t.eof();) {
        // deleteRecord moves the cursor onto the following record, so only the else branch
        // advances: "30" is skipped, "10" is deleted and the cursor lands on "20", which is
        // deleted too, reaching eof.
        if (t.asInt("NIVEL") == 1) {
            t.deleteRecord();
        } else {
            t.next();
        }
    }
    EXPECT_EQ(coluna(t), QStringList{"30"});
    t.first();
    t.deleteRecord();
    EXPECT_TRUE(t.isEmpty());
    // On an empty table bof and eof are both true, reads give empty text, and a further delete
    // throws.
    EXPECT_TRUE(t.bof() && t.eof());
    EXPECT_EQ(t.asText("CODIGO"), "");
    EXPECT_THROW(t.deleteRecord(), MemTableError);
}

TEST(MemTable, OrderByFieldNamesKeepsTheCurrentRecordAndPlacesNewOnes) {
    MemTable t = contasLidas();
    t.moveTo(1);  // "10"
    // Index names are separated by semicolons and matched in any case; re-sorting keeps the cursor
    // on "10", which is now first.
    t.setIndexFieldNames("NIVEL;codigo");
    EXPECT_EQ(t.asText("CODIGO"), "10");
    EXPECT_EQ(coluna(t), (QStringList{"10", "20", "30"}));

    inclui(t, "15", "Quinze", 1);
    // Under NIVEL;CODIGO the new "15" at level 1 sorts between "10" and "20", at position 1.
    EXPECT_EQ(t.recNo(), 1);  // the cursor follows the new record to its place
    t.setIndexFieldNames("VALOR");
    // The two null VALORs keep storage order, "20" before "15", then 10 (7) and 30 (12,5).
    EXPECT_EQ(coluna(t), (QStringList{"20", "15", "10", "30"}));  // nulls first, by number

    t.first();  // "20"
    t.edit();
    t.setValue("VALOR", "100");
    t.post();
    // VALOR 100 moves "20" from first to last, and the cursor follows it to position 3.
    EXPECT_EQ(t.recNo(), 3);
    t.setIndexFieldNames("");
    // An empty name list drops the order and shows storage order, with the inserted "15" last.
    EXPECT_EQ(coluna(t), (QStringList{"30", "10", "20", "15"}));
    EXPECT_THROW(t.setIndexFieldNames("NADA"), MemTableError);
}

// The walk that renumbers or fixes every record in turn: each edit leaves the cursor where it
// was, so the walk visits every record once, whether or not an order is set.
TEST(MemTable, EditingEachRecordOfAWalkKeepsItsPlace) {
    // NOME is not in either key, so in both storage order and index order a post must not move the
    // record.
    for (const char* ordem : {"", "NIVEL;CODIGO"}) {
        SCOPED_TRACE(ordem);
        MemTable t = contasLidas();
        t.setIndexFieldNames(QString::fromLatin1(ordem));
        const QStringList antes = coluna(t);
        int visitados = 0;
        for (t.first(); !t.eof(); t.next()) {
            const int posicao = t.recNo();
            t.edit();
            t.setValue("NOME", t.asText("NOME") + u'*');
            t.post();
            // An unchanged recNo after each post is what lets next() reach every record exactly
            // once.
            EXPECT_EQ(t.recNo(), posicao);
            ++visitados;
        }
        EXPECT_EQ(visitados, 3);
        EXPECT_EQ(coluna(t), antes);
        for (const QString& nome : coluna(t, "NOME")) {
            EXPECT_TRUE(nome.endsWith(u'*')) << nome.toStdString();
        }
        // Three edits of three distinct records log three changes.
        EXPECT_EQ(t.changeCount(), 3);
    }
}

TEST(MemTable, FilterPredicateLimitsCountWalkAndNewRecords) {
    MemTable t = contasLidas();
    t.setFilter([](const RowView& r) { return r.asText("NIVEL") == "1"; });
    // setFilter only stores the predicate; it takes effect after setFiltered(true).
    EXPECT_EQ(t.recordCount(), 3);  // not yet switched on
    t.setFiltered(true);
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(coluna(t), (QStringList{"10", "20"}));

    // The new "40" is at level 2, so after post it is stored and logged but stays hidden.
    inclui(t, "40", "Quarenta", 2);  // stored, but the filter hides it
    EXPECT_EQ(t.recordCount(), 2);
    t.first();
    // Editing the visible "10" to level 3 makes it fail the predicate, which leaves only "20"
    // visible.
    t.edit();
    t.setValue("NIVEL", 3);
    t.post();
    EXPECT_EQ(coluna(t), QStringList{"20"});

    // clearFilter switches filtering off, and the count then covers all four stored records, the
    // hidden insert included.
    t.clearFilter();
    EXPECT_FALSE(t.filtered());
    EXPECT_EQ(t.recordCount(), 4);
}

TEST(MemTable, LocateAndFindKey) {
    MemTable t = contasLidas();
    EXPECT_TRUE(t.locate("CODIGO", "20"));
    EXPECT_EQ(t.asText("NOME"), "Vinte");
    EXPECT_FALSE(t.locate("CODIGO", "99"));
    EXPECT_EQ(t.asText("NOME"), "Vinte");  // a failed search leaves the cursor
    // Text comparison is exact and case-sensitive unless the options say otherwise.
    EXPECT_FALSE(t.locate("NOME", "vinte"));
    EXPECT_TRUE(t.locate("NOME", "dez", {.caseInsensitive = true}));
    EXPECT_TRUE(t.locate("NOME", "Tri", {.partialKey = true}));
    // Several fields are named with semicolons and given a value list of the same length: level 1
    // with a null VALOR finds only "20".
    EXPECT_TRUE(t.locate("NIVEL;VALOR", {1, Value()}));  // null matches null
    EXPECT_EQ(t.asText("CODIGO"), "20");
    // Values are converted to the field types before comparing, so "12,5" equals the loaded
    // "12,50".
    EXPECT_TRUE(t.locate("NIVEL;VALOR", {"2", "12,5"}));
    EXPECT_EQ(t.asText("CODIGO"), "30");
    EXPECT_FALSE(t.locate("CODIGO", "3000000"));  // longer than the field: never equal
    // A value list shorter than the named fields is an error, not a partial match.
    EXPECT_THROW(t.locate("CODIGO;NOME", {"1"}), MemTableError);

    // findKey searches the current index fields, so it throws while no order is set.
    EXPECT_THROW(t.findKey({"10"}), MemTableError);  // no order
    t.setIndexFieldNames("NIVEL;CODIGO");
    EXPECT_TRUE(t.findKey({1, "20"}));
    EXPECT_EQ(t.asText("NOME"), "Vinte");
    // A key shorter than the index matches on its leading fields only.
    EXPECT_TRUE(t.findKey({2}));
    EXPECT_EQ(t.asText("CODIGO"), "30");
    EXPECT_FALSE(t.findKey({1, "15"}));
    // Level 1 holds "10" and "20"; findKey lands on "10", the first of them in index order.
    EXPECT_TRUE(t.findKey({"1"}));  // the first of its key
    EXPECT_EQ(t.asText("CODIGO"), "10");
}

TEST(MemTable, EditCancelAndEmptyTable) {
    MemTable t = contasLidas();
    t.edit();
    t.setValue("NOME", "Outro");
    // valueAt(row, field) below reads the stored row 0, field 1, which the edit does not touch
    // until post.
    EXPECT_EQ(t.asText("NOME"), "Outro");  // reads see the edit buffer
    EXPECT_EQ(t.valueAt(0, 1).toText(), "Trinta");
    // cancel drops the edit buffer without logging a change.
    t.cancel();
    EXPECT_EQ(t.asText("NOME"), "Trinta");
    EXPECT_EQ(t.changeCount(), 0);
    // emptyTable removes the rows but keeps the five field definitions.
    t.emptyTable();
    EXPECT_EQ(t.recordCount(), 0);
    EXPECT_EQ(t.fieldCount(), 5);
    t.edit();  // on an empty table, editing starts a new record
    EXPECT_EQ(t.state(), MemTable::State::Insert);
}

TEST(MemTable, ChangeLogCountsAndCancelsEveryKindOfChange) {
    MemTable t = contasLidas();
    t.edit();
    t.setValue("NOME", "Trinta!");
    t.post();
    t.edit();
    t.setValue("NOME", "Trinta!!");
    t.post();
    t.locate("CODIGO", "10");
    t.deleteRecord();
    inclui(t, "50", "Cinquenta", 3);
    inclui(t, "60", "Sessenta", 3);
    t.deleteRecord();  // inserted and deleted: no change left
    // Two edits of "30" count as one change, the delete of "10" as one and the insert of "50" as
    // one.
    EXPECT_EQ(t.changeCount(), 3);

    // cancelUpdates restores the loaded state: original names, the deleted "10" back in its place,
    // both inserts gone.
    t.cancelUpdates();
    EXPECT_EQ(t.changeCount(), 0);
    EXPECT_EQ(coluna(t), (QStringList{"30", "10", "20"}));
    EXPECT_EQ(coluna(t, "NOME"), (QStringList{"Trinta", "Dez", "Vinte"}));

    // With logging off, new records are stored but add no pending change.
    t.setLogChanges(false);
    inclui(t, "70", "Setenta", 1);
    EXPECT_EQ(t.changeCount(), 0);
}

TEST(MemTable, ApplyGoesOnPastRefusalsAndReconcilesEach) {
    MemTable t = contasLidas();
    t.edit();
    t.setValue("NOME", "Novo30");
    t.post();
    t.locate("CODIGO", "10");
    t.deleteRecord();
    inclui(t, "40", "Quarenta", 2);
    t.locate("CODIGO", "20");
    t.edit();
    t.setValue("VALOR", "1");
    t.post();
    // The four changes are a modify of "30", a delete of "10", an insert of "40" and a modify of
    // "20".
    ASSERT_EQ(t.changeCount(), 4);

    QStringList vistos;
    const auto aplica = [&](const Change& c) -> std::optional<QString> {
        // A delete carries only its original values, so its code is read from originalValue; the
        // others use the current value of field 0.
        const QString codigo =
            (c.kind == ChangeKind::Delete ? c.originalValue(0) : c.value(0)).toText();
        vistos << QString::number(static_cast<int>(c.kind)) + codigo;
        if (c.kind == ChangeKind::Modify) {
            EXPECT_NE(c.original, nullptr);
        }
        // Returning a message refuses the change; the thrown exception below is also handled as a
        // refusal, and its text reaches the reconcile step.
        if (codigo == "30") {
            return QStringLiteral("violação de chave");
        }
        if (codigo == "10") {
            throw std::runtime_error("conexão perdida");
        }
        return std::nullopt;
    };
    QStringList erros;
    const auto reconcilia = [&](const Change& c, const QString& erro) {
        erros << erro;
        // Undo puts a refused delete back; Keep leaves a refused change pending.
        return c.kind == ChangeKind::Delete ? ReconcileAction::Undo : ReconcileAction::Keep;
    };
    // applyUpdates goes on past each refusal and returns how many changes were refused, here 2.
    EXPECT_EQ(t.applyUpdates(aplica, reconcilia), 2);
    EXPECT_EQ(vistos, (QStringList{"130", "210", "040", "120"}));  // in the order made
    EXPECT_EQ(erros, (QStringList{"violação de chave", "conexão perdida"}));
    // The refused edit stays pending with its new value; the refused delete is undone.
    EXPECT_EQ(t.changeCount(), 1);
    EXPECT_EQ(coluna(t), (QStringList{"30", "10", "20", "40"}));
    EXPECT_EQ(coluna(t, "NOME"), (QStringList{"Novo30", "Dez", "Vinte", "Quarenta"}));

    // Without a reconcile step every refusal is kept for a later apply.
    EXPECT_EQ(t.applyUpdates([](const Change&) { return QStringLiteral("não"); }), 1);
    EXPECT_EQ(t.applyUpdates([](const Change&) { return std::nullopt; }), 0);
    EXPECT_EQ(t.changeCount(), 0);
}

TEST(MemTable, AllOrNothingKeepsEveryChangeWhenOneIsRefused) {
    MemTable t = contasLidas();
    for (const char* codigo : {"10", "20"}) {
        t.locate("CODIGO", codigo);
        t.edit();
        t.setValue("NOME", QStringLiteral("Novo") + QString::fromLatin1(codigo));
        t.post();
    }
    int escritas = 0;
    const auto recusa20 = [&](const Change& c) -> std::optional<QString> {
        ++escritas;
        return c.value(0).toText() == "20" ? std::optional<QString>(QStringLiteral("alterado"))
                                           : std::nullopt;
    };
    // The accepted change was rolled back with the refused one: both must be written again.
    EXPECT_EQ(t.applyUpdates(recusa20, {}, true), 1);
    EXPECT_EQ(t.changeCount(), 2);
    EXPECT_EQ(t.applyUpdates([](const Change&) { return std::nullopt; }, {}, true), 0);
    EXPECT_EQ(t.changeCount(), 0);
    // The second apply uses a writer that does not count calls, so 2 shows the first run offered
    // each change once.
    EXPECT_EQ(escritas, 2);
}

TEST(MemTable, RefreshRecordTakesFreshValuesAndDropsThePendingChange) {
    MemTable t = contasLidas();
    t.setIndexFieldNames("CODIGO");
    t.locate("CODIGO", "20");
    t.edit();
    t.setValue("NOME", "Local");
    t.post();
    ASSERT_EQ(t.changeCount(), 1);
    // refreshRecord replaces the current record's fields by position, drops its pending change and
    // re-sorts it, so "25" lands between "10" and "30".
    t.refreshRecord({"25", "Do banco", 1, "3,5"});
    EXPECT_EQ(t.changeCount(), 0);
    EXPECT_EQ(t.asText("NOME"), "Do banco");
    EXPECT_EQ(t.asText("VALOR"), "3,5");
    EXPECT_EQ(coluna(t), (QStringList{"10", "25", "30"}));
}

// Record loops look fields up by name for every value: a name is found as defined, in capitals
// or in any other case, given as UTF-16 or as Latin-1; when two fields differ only in case the
// exact spelling wins, and the capitals name the later one.
TEST(MemTable, FieldsAreFoundByNameInAnyCaseAndForm) {
    // A 70-character name, looked up below in lower case.
    const QString longo(70, u'X');
    MemTable t({FieldDef::text("CODIGO", 6), FieldDef::text("nomeCompleto", 10),
                FieldDef::text(QStringLiteral("Ação"), 5), FieldDef::integer("dup"),
                FieldDef::integer("DUP"), FieldDef::text(longo, 1)});
    const struct {
        QString nome;
        int campo;
    } casos[] = {
        {"CODIGO", 0},
        {"codigo", 0},
        {"Codigo", 0},
        {"nomeCompleto", 1},
        {"NOMECOMPLETO", 1},
        {"nomecompleto", 1},
        {QStringLiteral("Ação"), 2},
        {QStringLiteral("AÇÃO"), 2},
        {QStringLiteral("aÇão"), 2},
        {"dup", 3},
        {"DUP", 4},
        {"Dup", 4},
        {longo.toLower(), 5},
        {"CODIGO ", -1},
        {"NAO_EXISTE", -1},
        {"", -1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        EXPECT_EQ(t.fieldIndex(c.nome), c.campo);
        // Each name is tried again as Latin-1 bytes; every name in the cases fits Latin-1.
        const QByteArray latin1 = c.nome.toLatin1();
        EXPECT_EQ(t.fieldIndex(QLatin1StringView(latin1)), c.campo);
        if (c.campo < 0) {
            EXPECT_THROW(t.fieldIndexOrThrow(QLatin1StringView(latin1)), MemTableError);
        } else {
            EXPECT_EQ(t.fieldIndexOrThrow(QLatin1StringView(latin1)), c.campo);
        }
    }
    // New fields replace the names of the old ones.
    t.create({FieldDef::text("OUTRO", 3)});
    EXPECT_EQ(t.fieldIndex(QStringLiteral("codigo")), -1);
    EXPECT_EQ(t.fieldIndex(QLatin1StringView("outro")), 0);
    // A default-built table has no fields, so any lookup gives -1.
    EXPECT_EQ(MemTable().fieldIndex(QLatin1StringView("X")), -1);
}
