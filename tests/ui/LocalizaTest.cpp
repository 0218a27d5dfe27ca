/*
 * Tests the lookup dialogs against one test installation that is created once for the suite and
 * given extra rows in SetUpTestSuite. The dialogs covered are the code lists, the link, group and
 * subgroup lists, the organ and unit list, the entity search and the deduction list. Each dialog
 * gets the shared TDM and the fixture's recording presenter, whose `caixas` collects every message
 * box the dialog would have shown, so tests can assert none or exactly one. Modal dialogs are
 * driven through `executa`, and the grid helpers read the model and its header back as text. Tests
 * that add a subgroup or rename a column undo the change before they end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "ApresentadorGravador.h"
#include "RegistroTeste.h"
#include "core/Caminhos.h"
#include "core/Versao.h"
#include "data/Pacote.h"
#include "db/Comando.h"
#include "db/TDM.h"
#include "support/TestDatabase.h"
#include "ui/lookups/ListaReceitaDeducao.h"
#include "ui/lookups/ListaVinculo.h"
#include "ui/lookups/LocGrupo.h"
#include "ui/lookups/LocIdentificador.h"
#include "ui/lookups/LocOrgaoUnidade.h"
#include "ui/lookups/LocSubGrupo.h"
#include "ui/lookups/LocalizaEmpresa.h"
#include "ui/registers/CadSubGrupo.h"

using namespace tceto;

namespace {

// The title most lookups are expected to carry: a fixed prefix, then the executable's version in
// parentheses. The organ and unit list and the entity search are checked against titles of their
// own instead.
const QString kLegenda = QStringLiteral("TCE-TO (Vrs. ") + VersaoExe() + QLatin1Char(')');

// One installation for the suite, with the rows the lookups' cases need added to its own copy of
// the seed.
class Localiza : public ::testing::Test {
  protected:
    // The installation exists, and the executable folder points at its root, before the TDM is
    // created and connected. Both static members then live until TearDownTestSuite, shared by
    // every test in the suite.
    static void SetUpTestSuite() {
        instalacao_ = new test::InstalacaoTeste(test::criaInstalacaoTeste(true));
        definePastaExecutavel(instalacao_->raiz);
        dm_ = new TDM;
        dm_->conecta();
        // These rows are inserted once and seen by every test. Entity 23 has neither a DESDIS nor
        // a RECDIS row, so the entity search must leave it out. The DESORC row with entity 99
        // would show as unit "0901" (ORGAO '09' followed by UNIDADE '01') if the organ list did
        // not require the entity to exist.
        for (const char* sql : {
                 // Type-ahead: names in both cases; one entity without allocations.
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (20, 'Santos')",
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (21, 'sul')",
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (22, 'Beta')",
                 "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (23, 'Sem Dotacao')",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (9001, 20, 'N')",
                 "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA) VALUES (9002, 22, 'N')",
                 "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE) VALUES (9003, 21, '1')",
                 // An allocation of an entity the entity table does not have, in a unit of its
                 // own.
                 "INSERT INTO DESORC (EMPRESA, PODER, ORGAO, UNIDADE, DOTAC) "
                 "VALUES (99, '02', '09', '01', 10)",
                 "INSERT INTO TCEAL_GRUPO VALUES ('0200', 'Educacao', 'S', 'S')",
                 "INSERT INTO TCEAL_GRUPO VALUES ('0100', 'Recursos Ordinarios', 'S', 'N')",
                 "INSERT INTO TCEAL_SUBGRUPO VALUES ('0200', '10', 'FUNDEB', 'S', 'S')",
                 "INSERT INTO TCEAL_SUBGRUPO VALUES ('0100', '00', 'Livres', 'S', 'N')",
                 "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, FINALIDADE, "
                 "TIPO, TCE) VALUES ('0200', '10', '001', 'FUNDEB 60%', 'Magisterio', 'Vinculado', "
                 "'S')",
             }) {
            // Each statement runs through its own Comando on the TDM's open connection.
            Comando(dm_->conexaoAberta(), QString::fromUtf8(sql)).executa();
        }
    }
    // Teardown runs in reverse order: the database handle is deleted before the installation it
    // was opened in, and the executable folder is cleared so nothing keeps pointing at the deleted
    // root.
    static void TearDownTestSuite() {
        delete dm_;
        dm_ = nullptr;
        definePastaExecutavel({});
        delete instalacao_;
        instalacao_ = nullptr;
    }

    // The deduction lookup's data file, inside the installation's table-definition folder; the
    // deduction tests that replace or remove it wrap this path in ArquivoTrocado.
    static QString arquivoReceitas() {
        return instalacao_->pastaTabdef + QStringLiteral("/TCETO_RECEITAS_2013.XML");
    }

    // Every cell of the grid's rows as text, column after column.
    static std::vector<QStringList> linhas(const JanelaLocaliza& janela) {
        // Reads through the grid's model, so the rows come in whatever order that model currently
        // holds, including after a header-click sort. An empty model gives an empty vector.
        std::vector<QStringList> todas;
        const QAbstractItemModel* modelo = janela.grade()->model();
        for (int r = 0; r < modelo->rowCount(); ++r) {
            QStringList linha;
            for (int c = 0; c < modelo->columnCount(); ++c) {
                linha << modelo->index(r, c).data().toString();
            }
            todas.push_back(linha);
        }
        return todas;
    }
    static QStringList titulos(const JanelaLocaliza& janela) {
        // Takes the horizontal header texts from the model, one per column, in column order.
        QStringList todos;
        const QAbstractItemModel* modelo = janela.grade()->model();
        for (int c = 0; c < modelo->columnCount(); ++c) {
            todos << modelo->headerData(c, Qt::Horizontal).toString();
        }
        return todos;
    }
    static int linhaAtual(const JanelaLocaliza& janela) {
        // Returns -1 when the grid has no current index, since an invalid QModelIndex has row -1.
        return janela.grade()->currentIndex().row();
    }
    static void escolheLinha(JanelaLocaliza& janela, int linha) {
        // Moves the current index to column 0 of the given row, as a user's selection would. In
        // these tests, the values `campo` returns follow the current row.
        janela.grade()->setCurrentIndex(janela.grade()->model()->index(linha, 0));
    }
    // Runs `acao` once the lookup's modal loop is running; the lookup's exec() result.
    static int executa(JanelaLocaliza& janela, std::function<void()> acao) {
        // A zero-delay single shot, with the dialog as context, fires only once exec() has started
        // its event loop, so the action runs inside the modal loop. If the action does not close
        // the dialog, exec() does not return.
        QTimer::singleShot(0, &janela, std::move(acao));
        return janela.exec();
    }
    static void duploClique(JanelaLocaliza& janela, int linha) {
        // Mouse events go to the viewport at the centre of the row's first cell. A single click
        // makes the row current first, and then the double click lands on it.
        QTableView* grade = janela.grade();
        const QRect celula = grade->visualRect(grade->model()->index(linha, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    }
    // The colour painted in a row's cell, on the right of the column where no text reaches.
    static QColor cor(JanelaLocaliza& janela, int linha, int coluna) {
        return test::corDaCelula(*janela.grade(), linha, coluna);
    }
    static void foto(QWidget& janela, const QString& nome) {
        // Saves a screenshot only when TCETO_BUILD_DIR is set, creating test-artifacts under it;
        // otherwise nothing is written or checked.
        const QString build = qEnvironmentVariable("TCETO_BUILD_DIR");
        if (!build.isEmpty()) {
            QDir().mkpath(build + QStringLiteral("/test-artifacts"));
            EXPECT_TRUE(janela.grab().save(build + QStringLiteral("/test-artifacts/") + nome +
                                           QStringLiteral(".png")));
        }
    }

    // Shared by all tests through the static setup and teardown.
    static test::InstalacaoTeste* instalacao_;
    static TDM* dm_;
    // Per fixture object; gtest builds a new fixture for each test, so `caixas` starts empty in
    // every test.
    test::ApresentadorGravador apresentador_;
};

test::InstalacaoTeste* Localiza::instalacao_ = nullptr;
TDM* Localiza::dm_ = nullptr;

using test::ArquivoTrocado;

}  // namespace

// Each tag picks a band title, a first-column title and a fixed code list. The unknown tag 9 keeps
// the tag-0 band and titles but lists nothing, and then `campo` answers an empty string. When
// there are rows, the first one is current and selected as soon as the dialog is shown.
TEST_F(Localiza, CodeListsByTag) {
    struct Caso {
        int tag;
        const char* banda;
        const char* primeiraColuna;
        QStringList codigos;
    };
    const Caso casos[] = {
        {0,
         "   Identificador da Unidade Executora",
         "Identificador",
         {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}},
        {1, "   Tipo de Conta Bancária", "Tipo", {"1", "2", "3", "4", "5", "9"}},
        {2, "   Classificação de Conta Bancária", "Classif.", {"1", "2", "3", "9"}},
        {3, "   Tipo de Ficha Extra", "Tipo", {"1", "2", "3", "4", "5", "6", "7"}},
        {9, "   Identificador da Unidade Executora", "Identificador", {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.tag);
        // A new window per case, so no tag or selection carries over from the previous case.
        TFrmLocIdentificador janela(apresentador_);
        janela.defineTag(caso.tag);
        janela.show();
        EXPECT_EQ(janela.windowTitle(), kLegenda);
        EXPECT_EQ(janela.PnTitulo()->text(), QString::fromUtf8(caso.banda));
        EXPECT_EQ(titulos(janela),
                  (QStringList{QString::fromUtf8(caso.primeiraColuna), "Descrição"}));
        QStringList codigos;
        for (const QStringList& linha : linhas(janela)) {
            codigos << linha[0];
        }
        EXPECT_EQ(codigos, caso.codigos);
        if (!caso.codigos.isEmpty()) {
            EXPECT_EQ(linhaAtual(janela), 0);
            EXPECT_TRUE(janela.grade()->selectionModel()->isRowSelected(0));
            EXPECT_EQ(janela.campo(QStringLiteral("Identificador")), caso.codigos[0]);
        } else {
            EXPECT_EQ(janela.campo(QStringLiteral("Identificador")), QString());
        }
    }
}

TEST_F(Localiza, ACallerPicksWithDoubleClickOrConfirmAndLeavesWithEsc) {
    {
        TFrmLocIdentificador janela(apresentador_);
        janela.lblCampo()->setText(QStringLiteral("0201 - SECRETARIA DE ADMINISTRACAO"));
        // Row index 2 of the tag-0 list {"01", "02", ...} is "03", the code the accepted dialog
        // reports.
        EXPECT_EQ(executa(janela, [&] { duploClique(janela, 2); }), QDialog::Accepted);
        EXPECT_EQ(janela.campo(QStringLiteral("Identificador")), QStringLiteral("03"));
    }
    {
        TFrmLocIdentificador janela(apresentador_);
        janela.defineTag(1);
        EXPECT_EQ(executa(janela,
                          [&] {
                              escolheLinha(janela, 5);
                              janela.BtnOk()->click();
                          }),
                  QDialog::Accepted);
        // Row 5 of the tag-1 list {"1","2","3","4","5","9"} is "9", not "6": the codes are not
        // contiguous.
        EXPECT_EQ(janela.campo(QStringLiteral("Identificador")), QStringLiteral("9"));
    }
    {
        // Enter is no confirmation here: only the entity search takes it as one.
        TFrmLocIdentificador janela(apresentador_);
        EXPECT_EQ(executa(janela,
                          [&] {
                              // Return leaves the dialog open, which is checked while still inside
                              // the modal loop. Escape then ends the loop with Rejected.
                              QTest::keyClick(janela.grade(), Qt::Key_Return);
                              EXPECT_TRUE(janela.isVisible());
                              QTest::keyClick(janela.grade(), Qt::Key_Escape);
                          }),
                  QDialog::Rejected);
    }
    // None of the three ways out raised a message box.
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
}

TEST_F(Localiza, LinksGroupsAndSubgroupsListTheirTablesForTheCallers) {
    {
        TFrmListaVinculo janela(*dm_, apresentador_);
        janela.lblVinculo()->setText(QStringLiteral("002001 - FUNDEB"));
        // The only link row is double-clicked. Its code 020010001 is GRUPO '0200', SUBGRUPO '10'
        // and DESDOBRO '001' from the seeded TCEAL_VINCULO row, joined in that order.
        EXPECT_EQ(executa(janela, [&] { duploClique(janela, 0); }), QDialog::Accepted);
        EXPECT_EQ(janela.windowTitle(), kLegenda);
        EXPECT_EQ(janela.PnTitulo()->text(), QStringLiteral("   Listagem de Vinculos do TCE-TO"));
        EXPECT_EQ(titulos(janela), (QStringList{"Vínculo TCE", "Descrição", "Finalidade", "Tipo"}));
        EXPECT_EQ(
            linhas(janela),
            (std::vector<QStringList>{{"020010001", "FUNDEB 60%", "Magisterio", "Vinculado"}}));
        EXPECT_EQ(janela.campo(QStringLiteral("DESDOBRO")), QStringLiteral("001"));
        EXPECT_EQ(janela.campo(QStringLiteral("VINCULO_TCE")), QStringLiteral("020010001"));
        foto(janela, QStringLiteral("FrmListaVinculo"));
    }
    {
        TFrmLocGrupo janela(*dm_, apresentador_);
        // Groups are listed by code, so row 1 is '0200' even though it was inserted first.
        EXPECT_EQ(executa(janela, [&] { duploClique(janela, 1); }), QDialog::Accepted);
        EXPECT_EQ(janela.windowTitle(), kLegenda);
        EXPECT_EQ(janela.PnTitulo()->text(), QStringLiteral("   Localiza Grupo"));
        EXPECT_EQ(titulos(janela), (QStringList{"Grupo", "Descrição"}));
        EXPECT_EQ(linhas(janela), (std::vector<QStringList>{{"0100", "Recursos Ordinarios"},
                                                            {"0200", "Educacao"}}));
        EXPECT_EQ(janela.campo(QStringLiteral("GRUPO")), QStringLiteral("0200"));
        EXPECT_EQ(janela.campo(QStringLiteral("DESDOBRA")), QStringLiteral("S"));
        foto(janela, QStringLiteral("FrmLocGrupo"));
    }
    {
        TFrmLocSubGrupo janela(*dm_, apresentador_);
        janela.show();
        EXPECT_EQ(janela.windowTitle(), kLegenda);
        EXPECT_EQ(janela.PnTitulo()->text(), QStringLiteral("   Localiza SubGrupo"));
        EXPECT_EQ(titulos(janela), (QStringList{"Grupo", "SubGrupo", "Descrição", "Desdobra"}));
        EXPECT_EQ(linhas(janela), (std::vector<QStringList>{{"0100", "00", "Livres", "N"},
                                                            {"0200", "10", "FUNDEB", "S"}}));
        // The "&Novo" button is enabled for this caller.
        EXPECT_TRUE(janela.RzBitBtn1()->isEnabled());
        foto(janela, QStringLiteral("FrmLocSubGrupo"));

        // "&Novo" opens the subgroup register over the lookup; what it adds is in the list when
        // it is closed, and the lookup stays.
        bool registrou = false;
        // This is queued before the click because RzBitBtn1 opens the register modally. The timer
        // then fires inside the register's loop, where activeModalWidget is the register. A
        // failing ASSERT_NE returns only from this lambda.
        QTimer::singleShot(0, &janela, [&] {
            auto* registro = qobject_cast<TFrmCadSubGrupo*>(QApplication::activeModalWidget());
            ASSERT_NE(registro, nullptr);
            registro->BtnIncluir->click();
            registro->DBEdit1->setText(QStringLiteral("0100"));
            registro->DBEdit2->setText(QStringLiteral("05"));
            registro->DBEdit4->setText(QStringLiteral("Novo"));
            registro->BtnOk->click();
            // This is true only if OK left edit mode, that is, the register accepted the new row.
            registrou = !registro->emEdicao();
            registro->BtnSair->click();
        });
        janela.RzBitBtn1()->click();
        EXPECT_TRUE(registrou);
        EXPECT_TRUE(janela.isVisible());
        // The lookup requeries after the register closes and now has three rows. Sorted by group
        // and then subgroup, ('0100','05') falls between ('0100','00') and ('0200','10'), at index
        // 1.
        EXPECT_EQ(linhas(janela).size(), 3U);
        EXPECT_EQ(linhas(janela)[1][1], QStringLiteral("05"));
        escolheLinha(janela, 1);
        janela.BtnOk()->click();
        EXPECT_EQ(janela.result(), QDialog::Accepted);
        // DESDOBRA is expected to be "S", though the register dialog was given no value for it.
        EXPECT_EQ((QStringList{janela.campo(QStringLiteral("GRUPO")),
                               janela.campo(QStringLiteral("SUBGRUPO")),
                               janela.campo(QStringLiteral("DESDOBRA"))}),
                  (QStringList{"0100", "05", "S"}));
        // The added subgroup is deleted so the subgroup table is back to the two seeded rows for
        // later tests.
        Comando(dm_->conexaoAberta(),
                QStringLiteral("DELETE FROM TCEAL_SUBGRUPO WHERE SUBGRUPO = '05'"))
            .executa();
    }
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
}

TEST_F(Localiza, OrganAndUnitListIsDistinctOrderedAndOnlyOfExistingEntities) {
    TFrmLocOrgaoUnidade janela(*dm_, apresentador_);
    // The list is loaded before the modal loop starts. Escape only ends the loop, and the rows are
    // read afterwards.
    EXPECT_EQ(executa(janela, [&] { QTest::keyClick(janela.grade(), Qt::Key_Escape); }),
              QDialog::Rejected);
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Unidade"));
    EXPECT_EQ(janela.PnTitulo()->text(),
              QStringLiteral("   Selecione o Orgão/Unidade Orçamentária"));
    EXPECT_EQ(titulos(janela), (QStringList{"Orgão/TCE", "Unidade/TCE", "Descrição"}));
    const std::vector<QStringList> lista = linhas(janela);
    ASSERT_FALSE(lista.empty());
    // Compares organ plus unit as one string; "<" between neighbours rules out both disorder and
    // duplicates.
    for (size_t i = 1; i < lista.size(); ++i) {
        // Strictly increasing: ordered and without repeats (the seed has many allocations per
        // unit).
        EXPECT_LT(lista[i - 1][0] + lista[i - 1][1], lista[i][0] + lista[i][1]) << i;
    }
    EXPECT_EQ(lista.front(), (QStringList{"01", "0101", "CÂMARA MUNICIPAL"}));
    for (const QStringList& linha : lista) {
        // "0901" is the unit that only the DESORC row of the missing entity 99 could produce.
        EXPECT_NE(linha[1], QStringLiteral("0901")) << "allocation of a missing entity";
    }
    foto(janela, QStringLiteral("FrmLocOrgaoUnidade"));
}

TEST_F(Localiza, EntitySearchTypesAheadByNameAndSortsByTitle) {
    TFrmPesquisaEmpresa janela(*dm_, apresentador_);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Pesquisa de Empresas"));
    EXPECT_EQ(janela.PnTitulo()->text(), QStringLiteral("   PESQUISA DE ENTIDADES"));
    EXPECT_EQ(titulos(janela), (QStringList{"EMPRESA", "NOME"}));
    QStringList nomes;
    for (const QStringList& linha : linhas(janela)) {
        nomes << linha[1];
    }
    EXPECT_TRUE(nomes.contains(QStringLiteral("Santos")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("sul")));
    EXPECT_TRUE(nomes.contains(QStringLiteral("Beta")));
    // Entity 23 is excluded because nothing in DESDIS or RECDIS refers to it.
    EXPECT_FALSE(nomes.contains(QStringLiteral("Sem Dotacao"))) << "no allocation";

    QTableView* grade = janela.grade();
    const auto atual = [&] { return janela.campo(QStringLiteral("NOME")); };
    // The expected hit is computed from the list rather than fixed. Whether 'Santos' or 'sul'
    // comes first depends on how the name order treats case.
    const auto primeiroComS = [&] {
        // The first name, in the list's order by name, that begins with S or s.
        for (const QStringList& linha : linhas(janela)) {
            if (linha[1].startsWith(QLatin1Char('s'), Qt::CaseInsensitive)) {
                return linha[1];
            }
        }
        return QString();
    };

    QTest::keyClicks(grade, QStringLiteral("s"));
    const QString comS = atual();
    EXPECT_EQ(comS, primeiroComS());
    EXPECT_EQ(linhas(janela)[static_cast<size_t>(linhaAtual(janela))][1], comS);
    // A second 's' neither searches for "ss" nor steps on to the next S name. It starts again from
    // the top and lands on the same row.
    QTest::keyClicks(grade, QStringLiteral("s"));
    EXPECT_EQ(atual(), comS) << "each key searches anew";
    QTest::keyClicks(grade, QStringLiteral("B"));
    EXPECT_EQ(atual(), QStringLiteral("Beta"));
    QTest::keyClicks(grade, QStringLiteral("S"));
    EXPECT_EQ(atual(), comS) << "case ignored";

    // A click on the number's title orders by number from the first row; the next key orders by
    // name again.
    QTest::mouseClick(grade->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grade->columnViewportPosition(0) + 5, 5));
    std::vector<qint64> numeros;
    for (const QStringList& linha : linhas(janela)) {
        numeros.push_back(linha[0].toLongLong());
    }
    EXPECT_TRUE(std::is_sorted(numeros.begin(), numeros.end()));
    EXPECT_EQ(linhaAtual(janela), 0);
    EXPECT_EQ(janela.campo(QStringLiteral("EMPRESA")).toLongLong(), numeros.front());
    // Typing restores the order by name, so the first S name is found again and the rows come back
    // sorted by name.
    QTest::keyClicks(grade, QStringLiteral("s"));
    EXPECT_EQ(atual(), comS);
    EXPECT_EQ(primeiroComS(), comS);
    QStringList ordem;
    for (const QStringList& linha : linhas(janela)) {
        ordem << linha[1];
    }
    EXPECT_TRUE(std::is_sorted(ordem.begin(), ordem.end()));
    foto(janela, QStringLiteral("FrmPesquisaEmpresa"));

    // Enter confirms the row found.
    QTest::keyClicks(grade, QStringLiteral("b"));
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(janela.campo(QStringLiteral("EMPRESA")), QStringLiteral("22"));
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
}

TEST_F(Localiza, DeductionListRefusesToLeaveOnASyntheticCode) {
    // The exact box expected each time a way out is vetoed: this text and title, with no icon.
    const Mensagem veto{QStringLiteral("Conta Sintética não pode ser Relacionada!"),
                        QStringLiteral("TCE-TO"), IconeMensagem::Nenhum};
    TFrmListaReceitaDeducao janela(apresentador_);
    janela.lblReceita()->setText(QStringLiteral("9999.99 - DEDUCAO"));
    janela.show();
    EXPECT_EQ(janela.windowTitle(), kLegenda);
    EXPECT_EQ(janela.PnTitulo()->text(), QStringLiteral("   Listagem de Receitas de Dedução"));
    EXPECT_EQ(titulos(janela), (QStringList{"CODIGO", "DESCRICAO", "TIPO", "NIVEL"}));
    const std::vector<QStringList> lista = linhas(janela);
    // Twelve rows are read from the installation's revenue file, all with codes under the 917
    // prefix, and the first one is synthetic.
    ASSERT_EQ(lista.size(), 12U);
    for (const QStringList& linha : lista) {
        EXPECT_TRUE(linha[0].startsWith(QLatin1String("917"))) << linha[0].toStdString();
    }
    ASSERT_EQ(lista[0][2], QStringLiteral("S"));
    EXPECT_EQ(linhaAtual(janela), 0);

    // Esc, Cancel and the close box on the synthetic first row.
    const std::vector<std::function<void()>> saidas = {
        [&] { QTest::keyClick(janela.grade(), Qt::Key_Escape); },
        [&] { janela.BtnCancel()->click(); },
        [&] { janela.close(); },
        [&] { janela.BtnOk()->click(); },
    };
    // `caixas` is cleared before each attempt, so every way out, OK included, must leave the
    // dialog visible and raise exactly one veto box.
    for (const auto& sai : saidas) {
        apresentador_.caixas.clear();
        sai();
        EXPECT_TRUE(janela.isVisible());
        EXPECT_EQ(apresentador_.caixas, QList<Mensagem>{veto});
    }

    // The analytic row below: leaving is free.
    apresentador_.caixas.clear();
    // The first row whose TIPO is "A".
    int analitica = 0;
    while (lista[static_cast<size_t>(analitica)][2] != QStringLiteral("A")) {
        ++analitica;
    }
    escolheLinha(janela, analitica);
    // Leaving from an analytic row is allowed: Escape hides the dialog with Rejected and shows no
    // box.
    QTest::keyClick(janela.grade(), Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Rejected);
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
}

TEST_F(Localiza, DeductionListConfirmsAnAnalyticCode) {
    TFrmListaReceitaDeducao janela(apresentador_);
    EXPECT_EQ(executa(janela,
                      [&] {
                          const std::vector<QStringList> lista = linhas(janela);
                          for (size_t i = 0; i < lista.size(); ++i) {
                              // The row is found by code rather than by index, so the order of the
                              // file's rows does not matter to this test.
                              if (lista[i][0] == QStringLiteral("9172010500000000")) {
                                  duploClique(janela, static_cast<int>(i));
                              }
                          }
                      }),
              QDialog::Accepted);
    EXPECT_EQ(janela.campo(QStringLiteral("CODIGO")), QStringLiteral("9172010500000000"));
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
}

TEST_F(Localiza, DeductionListOfSyntheticCodesAloneLetsTheUserOut) {
    // The revenue file is written again with three synthetic rows only. "1000000000000000" lacks
    // the 917 prefix and is not listed, which leaves 2 rows. With no analytic row to choose,
    // Escape must not be vetoed.
    ArquivoTrocado troca(arquivoReceitas());
    MemTable sinteticas({FieldDef::text(QStringLiteral("CODIGO"), 30),
                         FieldDef::text(QStringLiteral("DESCRICAO"), 256),
                         FieldDef::text(QStringLiteral("TIPO"), 10),
                         FieldDef::text(QStringLiteral("NIVEL"), 10)});
    for (const char* codigo : {"1000000000000000", "9170000000000000", "9172000000000000"}) {
        sinteticas.loadRow({Value(codigo), Value("Deducoes"), Value("S"), Value("03")});
    }
    // Written in Win1252 to the same path the lookup reads from.
    gravaPacote(sinteticas, arquivoReceitas(), CodificacaoPacote::Win1252);

    TFrmListaReceitaDeducao janela(apresentador_);
    EXPECT_EQ(executa(janela, [&] { QTest::keyClick(janela.grade(), Qt::Key_Escape); }),
              QDialog::Rejected);
    EXPECT_EQ(linhas(janela).size(), 2U);
    EXPECT_TRUE(apresentador_.caixas.isEmpty());
}

TEST_F(Localiza, DeductionListWithoutItsFileTellsAndEndsAsCancel) {
    ArquivoTrocado troca(arquivoReceitas());
    TFrmListaReceitaDeducao janela(apresentador_);
    // The action does nothing, so Rejected comes from the lookup ending on its own after it
    // reports the missing file. One "Erro" box names the file, and the grid stays empty.
    EXPECT_EQ(executa(janela, [] {}), QDialog::Rejected);
    ASSERT_EQ(apresentador_.caixas.size(), 1);
    EXPECT_EQ(apresentador_.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(apresentador_.caixas[0].texto.contains(QStringLiteral("TCETO_RECEITAS_2013.XML")))
        << apresentador_.caixas[0].texto.toStdString();
    EXPECT_TRUE(linhas(janela).empty());
}

TEST_F(Localiza, DeductionListPaintsOddEvenSyntheticAndChosenRows) {
    TFrmListaReceitaDeducao janela(apresentador_);
    janela.lblReceita()->setText(QStringLiteral("9999.99.99 - DEDUCAO DO FUNDEB"));
    janela.show();
    const std::vector<QStringList> lista = linhas(janela);
    // The file's order: four synthetic codes, then analytic ones (the sixth is synthetic again
    // further down).
    ASSERT_EQ(lista[0][2], QStringLiteral("S"));
    ASSERT_EQ(lista[4][2], QStringLiteral("A"));
    ASSERT_EQ(lista[5][2], QStringLiteral("A"));
    ASSERT_EQ(lista[6][2], QStringLiteral("A"));
    // Row indices 4 and 6 are the fifth and seventh rows, which count as odd from one. Row 5 is
    // chosen.
    escolheLinha(janela, 5);
    EXPECT_EQ(cor(janela, 0, 2), QColor(0xC0, 0xDC, 0xC0));  // synthetic
    EXPECT_EQ(cor(janela, 4, 2), QColor(0xDA, 0xDA, 0xC5));  // fifth: odd
    EXPECT_EQ(cor(janela, 5, 2), QColor(0xFF, 0xB6, 0x6C));  // chosen
    EXPECT_EQ(cor(janela, 6, 2), QColor(0xDA, 0xDA, 0xC5));  // seventh: odd
    escolheLinha(janela, 4);
    // Once row 5 is no longer chosen, it paints as an even row.
    EXPECT_EQ(cor(janela, 5, 2), QColor(0xF9, 0xF9, 0xF7));  // sixth: even
    escolheLinha(janela, 0);
    // The chosen colour takes precedence over the synthetic one on row 0.
    EXPECT_EQ(cor(janela, 0, 2), QColor(0xFF, 0xB6, 0x6C));  // chosen over synthetic
    foto(janela, QStringLiteral("FrmListaReceitaDeducao"));
}

TEST_F(Localiza, CodeListPaintsWithTheRegisterGridsPainter) {
    TFrmLocIdentificador janela(apresentador_);
    janela.lblCampo()->setText(QStringLiteral("0201 - GABINETE DO PREFEITO"));
    janela.show();
    escolheLinha(janela, 3);
    // These colours differ from the deduction list's because this list uses the register grids'
    // painter.
    EXPECT_EQ(cor(janela, 0, 1), QColor(0xEF, 0xEF, 0xE6));  // first: odd
    EXPECT_EQ(cor(janela, 1, 1), QColor(0xF7, 0xF7, 0xEF));  // second: even
    EXPECT_EQ(cor(janela, 2, 1), QColor(0xEF, 0xEF, 0xE6));
    EXPECT_EQ(cor(janela, 3, 1), QColor(0xF7, 0xDE, 0x9C));  // chosen
    foto(janela, QStringLiteral("FrmLocIdentificador"));
}

TEST_F(Localiza, AQueryTheDatabaseRefusesIsToldAndEndsAsCancel) {
    // The organ and unit list reads the unit's name from a column that is, for this test,
    // called otherwise.
    const auto renomeia = [](const char* de, const char* para) {
        Comando(dm_->conexaoAberta(), QStringLiteral("ALTER TABLE TABUNIDADE ALTER COLUMN %1 TO %2")
                                          .arg(QLatin1String(de), QLatin1String(para)))
            .executa();
    };
    renomeia("NOME", "NOME_X");
    {
        // The window has its own scope, so it is destroyed before the column gets its name back.
        TFrmLocOrgaoUnidade janela(*dm_, apresentador_);
        // Rejected with an empty action: the lookup ends itself after reporting the refused query
        // in a single "Erro" box whose text names the column.
        EXPECT_EQ(executa(janela, [] {}), QDialog::Rejected);
    }
    renomeia("NOME_X", "NOME");
    ASSERT_EQ(apresentador_.caixas.size(), 1);
    EXPECT_EQ(apresentador_.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(apresentador_.caixas[0].texto.contains(QStringLiteral("NOME")))
        << apresentador_.caixas[0].texto.toStdString();
}
