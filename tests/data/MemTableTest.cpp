#include <gtest/gtest.h>

#include "data/MemTable.h"

using namespace tceto;

namespace {

MemTable tabelaContas() {
    return MemTable({FieldDef::text("CODIGO", 6), FieldDef::text("NOME", 10, "Nome"),
                     FieldDef::integer("NIVEL"), FieldDef::decimal("VALOR", 15, 2),
                     FieldDef::date("DATA")});
}

void inclui(MemTable& t, const QString& codigo, const QString& nome, qint32 nivel,
            const char* valor) {
    t.append();
    t.setValue("CODIGO", codigo);
    t.setValue("NOME", nome);
    t.setValue("NIVEL", nivel);
    t.setValue("VALOR", valor);
    t.post();
}

QStringList codigos(MemTable& t) {
    QStringList r;
    for (t.first(); !t.eof(); t.next()) {
        r << t.asText("CODIGO");
    }
    return r;
}

}  // namespace

TEST(MemTable, AppendPostAndReadBack) {
    MemTable t = tabelaContas();
    inclui(t, "3", "Três", 2, "12,50");
    inclui(t, "1", "Um", 1, "7");
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(codigos(t), (QStringList{"3", "1"}));
    t.first();
    EXPECT_EQ(t.asText("valor"), "12,5");
    EXPECT_EQ(t.asDecimal("VALOR")->units(), 1250);
    EXPECT_EQ(t.asInt("NIVEL"), 2);
    EXPECT_EQ(t.asText("DATA"), "");
    EXPECT_EQ(t.valueAt(1, 1).toText(), "Um");
}
