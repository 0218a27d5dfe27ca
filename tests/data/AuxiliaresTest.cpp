#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "core/Decimal.h"
#include "data/Pacote.h"

// The auxiliary packet files that the demo installation ships (db/tabdef, db/arq) are
// hand-made data: these tests make sure the program can load them and that the codes hang
// together the way the generator and the registers rely on.

using namespace tceto;

[[maybe_unused]] static void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}

namespace {

// The suite knows its fixture folder only; the shipped files live under db/ of the same tree.
QString arquivo(const char* pasta, const char* nome) {
    return QStringLiteral(TCETO_TEST_DATA_DIR "/../../../db/%1/%2")
        .arg(QLatin1String(pasta), QLatin1String(nome));
}

QStringList coluna(const MemTable& t, const QString& campo) {
    const int f = t.fieldIndexOrThrow(campo);
    QStringList r;
    for (int i = 0; i < t.rowCount(); ++i) {
        r << t.valueAt(i, f).toText();
    }
    return r;
}

// Digits kept by each level of a 16-digit revenue code.
constexpr int kPrefixo[] = {1, 2, 3, 4, 6, 8, 10, 12, 14, 16};

int nivelDoCodigo(const QString& codigo) {
    int nivel = 0;
    for (int n = 0; n < 10; ++n) {
        const int de = n == 0 ? 0 : kPrefixo[n - 1];
        if (codigo.mid(de, kPrefixo[n] - de)
                .contains(QRegularExpression(QStringLiteral("[1-9]")))) {
            nivel = n + 1;
        }
    }
    return nivel;
}

}  // namespace

TEST(Auxiliares, EveryShippedFileLoadsWithTheFieldsItsReadersUse) {
    struct Caso {
        const char* pasta;
        const char* nome;
        QStringList campos;
    };
    const Caso casos[] = {
        {"tabdef", "TCETO_RECEITAS_2013.XML", {"CODIGO", "DESCRICAO", "TIPO", "NIVEL"}},
        {"tabdef", "TCEAL_GRUPO.XML", {"GRUPO", "DESCRICAO", "TCE", "DESDOBRA"}},
        {"tabdef", "TCEAL_SUBGRUPO.XML", {"GRUPO", "SUBGRUPO", "DESCRICAO", "TCE", "DESDOBRA"}},
        {"tabdef", "TCEAL_DESDOBRO.XML", {"GRUPO", "SUBGRUPO", "DESDOBRO", "DESCRICAO", "TCE"}},
        {"arq",
         "EMP_ORGAO_UNIDADE_RECEITA_TO.XML",
         {"EXERCICIO", "ORGAO", "UNIDADE", "DESC_UNIDADE", "ENTIDADE", "NOMEENTIDADE"}},
        {"arq", "LDOMETAS.XML", {"COD", "VCRRA"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const MemTable t = lePacote(arquivo(c.pasta, c.nome), c.campos);
        EXPECT_GT(t.rowCount(), 0);
        // Rows go into database columns of these widths: a longer value would be cut or refused.
        for (int f = 0; f < t.fieldCount(); ++f) {
            if (t.field(f).type != FieldType::Text || t.field(f).size == 0) {
                continue;
            }
            for (const QString& v : coluna(t, t.field(f).name)) {
                EXPECT_LE(v.size(), t.field(f).size)
                    << t.field(f).name.toStdString() << " " << v.toStdString();
            }
        }
    }
}

TEST(Auxiliares, CourtRevenueCodesFormAConsistentTree) {
    const MemTable t = lePacote(arquivo("tabdef", "TCETO_RECEITAS_2013.XML"));
    const QStringList codigos = coluna(t, "CODIGO");
    const QStringList tipos = coluna(t, "TIPO");
    const QStringList niveis = coluna(t, "NIVEL");
    const QSet<QString> unicos(codigos.begin(), codigos.end());
    EXPECT_EQ(unicos.size(), codigos.size()) << "duplicate codes";

    QMap<QString, int> nivelPorCodigo;
    for (int i = 0; i < codigos.size(); ++i) {
        nivelPorCodigo[codigos[i]] = nivelDoCodigo(codigos[i]);
    }
    int analiticos917 = 0;
    for (int i = 0; i < codigos.size(); ++i) {
        const QString& c = codigos[i];
        SCOPED_TRACE(c.toStdString());
        // The generator writes the code through a 16-digit field; full stops would be dropped.
        ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d{16}$")).match(c).hasMatch());
        const int nivel = nivelPorCodigo[c];
        EXPECT_EQ(niveis[i], QStringLiteral("%1").arg(nivel, 2, 10, QLatin1Char('0')));

        const QString proprio = c.left(kPrefixo[nivel - 1]);
        bool temFilho = false;
        bool temPai = nivel == 1;
        for (auto it = nivelPorCodigo.cbegin(); it != nivelPorCodigo.cend(); ++it) {
            if (it.value() > nivel && it.key().startsWith(proprio)) {
                temFilho = true;
            }
            if (it.value() < nivel && c.startsWith(it.key().left(kPrefixo[it.value() - 1]))) {
                temPai = true;
            }
        }
        EXPECT_EQ(tipos[i], QString(temFilho ? "S" : "A"));
        EXPECT_TRUE(temPai) << "no synthetic code above it";
        if (c.startsWith(u"917") && tipos[i] == u"A") {
            ++analiticos917;
        }
    }
    // The deduction register and the revenue account file offer only the analytic 917 codes.
    EXPECT_GE(analiticos917, 3);
}

TEST(Auxiliares, CourtLinksHangFromTheirGroupsAndKeepTheDefaultLink) {
    const MemTable grupos = lePacote(arquivo("tabdef", "TCEAL_GRUPO.XML"));
    const MemTable subgrupos = lePacote(arquivo("tabdef", "TCEAL_SUBGRUPO.XML"));
    const MemTable desdobros = lePacote(arquivo("tabdef", "TCEAL_DESDOBRO.XML"));

    const QStringList g = coluna(grupos, "GRUPO");
    const QSet<QString> setGrupos(g.begin(), g.end());
    EXPECT_EQ(setGrupos.size(), g.size());
    // The accents must survive the code page: the link registers show these texts.
    EXPECT_TRUE(coluna(grupos, "DESCRICAO").contains(QStringLiteral("Recursos Ordinários")));

    QSet<QString> setSub;
    const QStringList sg = coluna(subgrupos, "GRUPO");
    const QStringList ss = coluna(subgrupos, "SUBGRUPO");
    for (int i = 0; i < sg.size(); ++i) {
        EXPECT_TRUE(setGrupos.contains(sg[i])) << sg[i].toStdString();
        EXPECT_FALSE(setSub.contains(sg[i] + ss[i])) << "duplicate subgroup";
        setSub.insert(sg[i] + ss[i]);
    }

    // The links table refuses a link whose subgroup is missing, and the court code is the
    // three parts joined: nine characters.
    QSet<QString> codigos;
    const QStringList dg = coluna(desdobros, "GRUPO");
    const QStringList ds = coluna(desdobros, "SUBGRUPO");
    const QStringList dd = coluna(desdobros, "DESDOBRO");
    for (int i = 0; i < dg.size(); ++i) {
        const QString codigo = dg[i] + ds[i] + dd[i];
        EXPECT_TRUE(setSub.contains(dg[i] + ds[i])) << codigo.toStdString();
        EXPECT_EQ(codigo.size(), 9) << codigo.toStdString();
        EXPECT_FALSE(codigos.contains(codigo)) << "duplicate link " << codigo.toStdString();
        codigos.insert(codigo);
    }
    // Allocations without a court link are reported under this code.
    EXPECT_TRUE(codigos.contains(QStringLiteral("001000000")));
}

TEST(Auxiliares, FiscalGoalsCarryTheEightCodesWithExactAmounts) {
    const MemTable t = lePacote(arquivo("arq", "LDOMETAS.XML"));
    QStringList cods = coluna(t, "COD");
    cods.sort();
    EXPECT_EQ(cods, QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    const int f = t.fieldIndexOrThrow("VCRRA");
    for (int i = 0; i < t.rowCount(); ++i) {
        EXPECT_TRUE(t.valueAt(i, f).toDecimal().has_value())
            << t.valueAt(i, f).toText().toStdString();
    }
}
