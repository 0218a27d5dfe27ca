/*
 * Tests the chart-of-accounts lookup dialog TFrmLocalizaPCASP: prefix restriction and the
 * user-accounts box, search conditions, keyboard moves, balances over the whole journal or one
 * entity, focus under a message box, a refused query, cell painting and column widths. The fixture
 * seeds accounts beginning with 9 and journal rows once for the suite. Helpers read the dialog's
 * Query1 model and grid, so tests check data and drawing separately. FechaPesquisaEmpresa polls
 * for the modal entity lookup and closes it, since that lookup would otherwise block a test. Most
 * tests drive a shown dialog directly; the first one runs its checks from a timer inside exec().
 */
#include "ui/lookups/LocalizaPCASP.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "RegistroTeste.h"
#include "core/Funcoes.h"
#include "db/Comando.h"
#include "ui/lookups/LocalizaEmpresa.h"

using namespace tceto;

namespace {

// One installation for the suite. The accounts beginning with 9 are this suite's own: the seed's
// chart has none, so that a search for code 9 lists exactly them.
class LocalizaPCASPTest : public test::RegistroTeste {
  protected:
    // Runs after the base suite setup so the rows land in its database. Doubled quotes inside the
    // SQL literals store an apostrophe, which the quote searches rely on. TIPO 'S' makes 91000 the
    // synthetic row; GRUPO is 'O', 'C', empty or NULL so the system filter can be checked against
    // each.
    static void SetUpTestSuite() {
        RegistroTeste::SetUpTestSuite();
        TDM dm;
        for (const char* sql : {
                 "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO) "
                 "VALUES ('91000000000000000', 'CONTROLE DE TESTE', 'S', 'O')",
                 "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, ESPECIFIC, FUNCAO) "
                 "VALUES ('91100000000000000', 'CAIXA D''AGUA', 'A', 'C', 'FONTE DE RECURSOS', "
                 "'Registra a caixa d''agua.')",
                 "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO) "
                 "VALUES ('91200000000000000', 'CAIXA SEM SISTEMA', 'A', '')",
                 "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO) "
                 "VALUES ('91300000000000000', 'BANCO SEM SISTEMA', 'A', NULL)",
                 "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO) "
                 "VALUES ('92000000000000000', 'CAIXA ORCAMENTARIA', 'A', 'O')",
                 "INSERT INTO GRUPO (CONTA) VALUES ('91100000000000000')",
                 "INSERT INTO PLANO_TCE (CONTA, ESPECIFIC) "
                 "VALUES ('91100000000000000', 'FONTE DE RECURSOS')",
                 // An account of the users' own among the 7211 accounts.
                 "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, GRUPO, USUARIO) "
                 "VALUES ('72111990000000000', 'RECURSOS DO USUARIO', 'A', 'C', 'S')",
                 // Journal rows of two entities (entity 99 does not exist).
                 "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, DEBIT, CREDI) "
                 "VALUES (9000001, 2, '2013-03-10', '91100000000000000', 100.00, 0)",
                 "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, DEBIT, CREDI) "
                 "VALUES (9000002, 2, '2013-06-20', '91100000000000000', 0, 30.50)",
                 "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, DEBIT, CREDI) "
                 "VALUES (9000003, 3, '2013-04-01', '91100000000000000', 1234.25, 0)",
                 "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, BALCO, DEBIT, CREDI) "
                 "VALUES (9000004, 3, '2013-04-01', '91300000000000000', NULL, 10.00)",
             }) {
            // Each statement runs on its own through the TDM's open connection.
            Comando(dm.conexaoAberta(), QString::fromUtf8(sql)).executa();
        }
    }

    static void abre(TFrmLocalizaPCASP& j) {
        j.show();
        j.activateWindow();
        // The window must be active before focus-driven handlers behave as they do for a user; an
        // ASSERT here only returns from the helper.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    }
    // Reads column 0 of every model row in order, so tests can compare whole lists and their
    // order.
    static QStringList contas(const TFrmLocalizaPCASP& j) {
        QStringList r;
        for (int l = 0; l < j.Query1.rowCount(); ++l) {
            r << j.Query1.valueAt(l, 0).toText();
        }
        return r;
    }
    // An account's balance as the table holds it (exact, trailing zeros dropped); "" for none.
    static QString saldo(const TFrmLocalizaPCASP& j, const QString& conta) {
        // indexOf gives -1 for an absent account; ADD_FAILURE records it without ending the test.
        const int l = static_cast<int>(contas(j).indexOf(conta));
        if (l < 0) {
            ADD_FAILURE() << "conta ausente " << qPrintable(conta);
            return {};
        }
        // The raw model text, e.g. "1303,75": comma decimal, trailing zeros dropped.
        return j.Query1.valueAt(l, j.Query1.fieldIndex(QStringLiteral("SALDO"))).toText();
    }
    // The balance as the grid writes it.
    static QString saldoNaGrade(TFrmLocalizaPCASP& j, const QString& conta) {
        // The subclass exposes the delegate's initStyleOption, so the text it would paint can be
        // read without drawing; column 7 is the grid column these tests treat as the balance.
        struct Pintor : PintorPCASP {
            using PintorPCASP::PintorPCASP;
            QString texto(const QModelIndex& indice) const {
                QStyleOptionViewItem opcao;
                initStyleOption(&opcao, indice);
                return opcao.text;
            }
        };
        const Pintor pintor(j.Query1);
        return pintor.texto(
            j.grade()->model()->index(static_cast<int>(contas(j).indexOf(conta)), 7));
    }
    static void esperaFoco(QWidget* w) {
        // The offscreen platform gives the activation back only when asked.
        w->activateWindow();
        // Polls for up to 2000 ms until focus reaches the widget.
        EXPECT_TRUE(QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000));
    }
    // Leaves the entity field the way the user does, for the grid.
    static void saiDaEntidade(TFrmLocalizaPCASP& j, const QString& entidade) {
        j.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
        // Focus goes on the field before its text changes; moving focus to the grid afterwards is
        // the leave the dialog reacts to.
        j.editempresa->setFocus();
        j.editempresa->setText(entidade);
        j.grade()->setFocus();
    }
    // Whether a colour close to `cor` is drawn in a cell (its text).
    static bool temCor(TFrmLocalizaPCASP& j, int linha, int coluna, QColor cor) {
        QTableView* g = j.grade();
        // Grabs the drawn viewport and scans every pixel of the cell. A channel matches if it is
        // within 40, so (220, 20, 30) counts as red (255, 0, 0): differences 35, 20, 30.
        const QImage imagem = g->viewport()->grab().toImage();
        const QRect celula = g->visualRect(g->model()->index(linha, coluna));
        for (int x = celula.left(); x <= celula.right(); ++x) {
            for (int y = celula.top(); y <= celula.bottom(); ++y) {
                const QColor p = imagem.pixelColor(x, y);
                if (std::abs(p.red() - cor.red()) < 40 && std::abs(p.green() - cor.green()) < 40 &&
                    std::abs(p.blue() - cor.blue()) < 40) {
                    return true;
                }
            }
        }
        return false;
    }
};

// Closes every entity lookup that opens, counting them; `escolhe` picks the entity to confirm
// (empty: cancel).
class FechaPesquisaEmpresa {
  public:
    // Every 5 ms it checks the active modal widget. It skips anything that is not a visible,
    // still-open TFrmPesquisaEmpresa. It also skips the instance already handled, so one lookup
    // that is still closing is not counted twice; QPointer clears itself if that lookup is
    // deleted. Polling lasts as long as the object, so tests scope it.
    explicit FechaPesquisaEmpresa(QString escolhe = {}) : escolhe_(std::move(escolhe)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* l = qobject_cast<TFrmPesquisaEmpresa*>(QApplication::activeModalWidget());
            if (l == nullptr || !l->isVisible() || l->result() != 0 || fechada_ == l) {
                return;
            }
            fechada_ = l;
            ++vezes;
            if (escolhe_.isEmpty()) {
                l->reject();
                return;
            }
            const QAbstractItemModel* m = l->grade()->model();
            // Every row whose column 0 equals the wanted text is made current, so with duplicates
            // the last one wins; with none, OK confirms whatever is current.
            for (int r = 0; r < m->rowCount(); ++r) {
                if (m->index(r, 0).data().toString() == escolhe_) {
                    l->grade()->setCurrentIndex(m->index(r, 0));
                }
            }
            l->BtnOk()->click();
        });
        timer_.start();
    }
    // The number of lookups this object has closed.
    int vezes = 0;

  private:
    QString escolhe_;
    QTimer timer_;
    QPointer<QWidget> fechada_;
};

}  // namespace

TEST_F(LocalizaPCASPTest, LinkRegisterStateListsThe7211AccountsUntilTheUserAccountsBoxIsUsed) {
    TFrmLocalizaPCASP j(dm, ap);
    j.restringeContas(QStringLiteral("7211"));
    int resultado = -1;
    // exec() blocks, so the checks run from a zero-delay timer inside the dialog's own event loop;
    // Enter in the grid ends that loop.
    QTimer::singleShot(0, &j, [&] {
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Pesquisar Conta do Plano"));
        EXPECT_EQ(j.PnTitulo()->text(), QStringLiteral("   LOCALIZA PLANO DE CONTAS"));
        const QStringList lista = contas(j);
        ASSERT_FALSE(lista.isEmpty());
        for (const QString& c : lista) {
            EXPECT_TRUE(c.startsWith(QLatin1String("7211"))) << qPrintable(c);
        }
        EXPECT_TRUE(lista.contains(QStringLiteral("72111990000000000")));
        esperaFoco(j.grade());
        // The current account's function text.
        j.grade()->setCurrentIndex(j.grade()->model()->index(
            static_cast<int>(lista.indexOf(QStringLiteral("72111010000000000"))), 0));
        EXPECT_EQ(j.DBMemo1->toPlainText(),
                  QStringLiteral("Registra a disponibilidade de recursos por destinação, conforme "
                                 "a fonte vinculada."));
        salvaImagem(j, QStringLiteral("localiza-pcasp-vinculo.png"));

        // The user accounts, whatever their code; then every account.
        j.chusuario->click();
        // Checked, the box lists the user accounts even outside the 7211 restriction (21881...).
        // Unchecked, it lists every account, over a hundred more than the restricted list.
        EXPECT_EQ(contas(j), (QStringList{"21881010300000000", "72111990000000000"}));
        j.chusuario->click();
        EXPECT_GT(contas(j).size(), lista.size() + 100);
        EXPECT_TRUE(contas(j).contains(QStringLiteral("10000000000000000")));

        // Enter in the grid returns the current account.
        j.grade()->setCurrentIndex(j.grade()->model()->index(
            static_cast<int>(contas(j).indexOf(QStringLiteral("72111020000000000"))), 2));
        QTest::keyClick(j.grade(), Qt::Key_Return);
    });
    resultado = j.exec();
    EXPECT_EQ(resultado, QDialog::Accepted);
    EXPECT_EQ(j.contaEscolhida(), QStringLiteral("72111020000000000"));
    // No message box was recorded through ap.
    EXPECT_TRUE(ap.caixas.isEmpty());
}

TEST_F(LocalizaPCASPTest, SearchConditionsBindWhatIsTyped) {
    struct Caso {
        const char* nome;
        QString codigo;
        QString descricao;
        QString detalhe;
        // Its change runs the search, so a case with a system needs no button click.
        QString sistema;  // typed last: its change runs the search
        QStringList esperadas;
    };
    const QString todas = QStringLiteral(
        "91000000000000000,91100000000000000,91200000000000000,"
        "91300000000000000,92000000000000000");
    const QList<Caso> casos = {
        {"code prefix", "9", {}, {}, {}, todas.split(u',')},
        {"longer prefix", "91", {}, {}, {}, todas.split(u',').mid(0, 4)},
        {"system keeps the accounts without one",
         "9",
         {},
         {},
         "O",
         {"91000000000000000", "91200000000000000", "91300000000000000", "92000000000000000"}},
        {"a quote as system", "9", {}, {}, "'", {"91200000000000000", "91300000000000000"}},
        {"description and code joined",
         "9",
         "caixa",
         {},
         {},
         {"91100000000000000", "91200000000000000", "92000000000000000"}},
        {"description words", "9", "caixa;agua", {}, {}, {"91100000000000000"}},
        {"a quote in the description", {}, "caixa d'agua", {}, {}, {"91100000000000000"}},
        {"detail", "9", {}, "FONTE DE RECURSOS", {}, {"91100000000000000"}},
        {"nothing matches", "95", {}, {}, {}, {}},
    };
    TFrmLocalizaPCASP j(dm, ap);
    abre(j);
    EXPECT_GT(contas(j).size(), 100);
    // Fills the detail combo; the seeded ESPECIFIC must appear in it at index 1 or later.
    j.dbcorrenteEnter();
    ASSERT_GE(j.dbcorrente->findText(QStringLiteral("FONTE DE RECURSOS")), 1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The system field is cleared with signals blocked, so clearing it runs no search with the
        // previous case's fields.
        j.cbsistema->blockSignals(true);
        j.cbsistema->setEditText({});
        j.cbsistema->blockSignals(false);
        j.editcodigo->setText(c.codigo);
        j.Editnome->setText(c.descricao);
        j.dbcorrente->setCurrentIndex(j.dbcorrente->findText(c.detalhe));
        if (c.sistema.isEmpty()) {
            j.btnProcura->click();
        } else {
            j.cbsistema->setEditText(c.sistema);
        }
        EXPECT_EQ(contas(j), c.esperadas);
        // After each search the code field holds no digits.
        EXPECT_EQ(SoNumeros(j.editcodigo->text()), QString());
    }
    EXPECT_TRUE(ap.caixas.isEmpty());
}

TEST_F(LocalizaPCASPTest, CodeOneAndEnterListsTheCodesBeginningWithOneAndFocusesTheGrid) {
    TFrmLocalizaPCASP j(dm, ap);
    abre(j);
    j.editcodigo->setFocus();
    j.editcodigo->setCursorPosition(0);
    QTest::keyClicks(j.editcodigo, QStringLiteral("1"));
    // Enter in the code field runs the search and moves focus to the grid.
    QTest::keyClick(j.editcodigo, Qt::Key_Return);
    const QStringList lista = contas(j);
    ASSERT_FALSE(lista.isEmpty());
    for (const QString& c : lista) {
        EXPECT_TRUE(c.startsWith(u'1')) << qPrintable(c);
    }
    EXPECT_TRUE(lista.contains(QStringLiteral("11111010000000000")));
    EXPECT_EQ(SoNumeros(j.editcodigo->text()), QString());
    EXPECT_EQ(QApplication::focusWidget(), j.grade());

    // Down and Up move between the search fields.
    j.editcodigo->setFocus();
    QTest::keyClick(j.editcodigo, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), j.Editnome);
    QTest::keyClick(j.Editnome, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), j.editcodigo);
}

TEST_F(LocalizaPCASPTest, BalancesOverTheWholeJournalOrOneEntity) {
    TFrmLocalizaPCASP j(dm, ap);
    j.restringeContas(QStringLiteral("9"));
    abre(j);
    const QString c1 = QStringLiteral("91100000000000000");
    const QString c3 = QStringLiteral("91300000000000000");
    // Balance is debits minus credits: for 91100, 100 − 30.50 + 1234.25 = 1303.75. For 91300 the
    // NULL debit counts as nothing, giving −10. 91200 has no journal rows, so its balance is
    // empty.
    EXPECT_EQ(saldo(j, c1), QStringLiteral("1303,75"));
    EXPECT_EQ(saldo(j, c3), QStringLiteral("-10"));
    EXPECT_EQ(saldo(j, QStringLiteral("91200000000000000")), QString());
    // The grid shows the same values grouped and with two decimals.
    EXPECT_EQ(saldoNaGrade(j, c1), QStringLiteral("1.303,75"));
    EXPECT_EQ(saldoNaGrade(j, c3), QStringLiteral("-10,00"));
    EXPECT_EQ(saldoNaGrade(j, QStringLiteral("91200000000000000")), QString());

    {
        FechaPesquisaEmpresa lookup;
        saiDaEntidade(j, QStringLiteral("2"));
        // Entity 2 exists, so leaving the field opens no lookup; its balances are 100 − 30.50 =
        // 69.5 for 91100 and none for 91300.
        EXPECT_EQ(lookup.vezes, 0);
    }
    EXPECT_EQ(saldo(j, c1), QStringLiteral("69,5"));
    EXPECT_EQ(saldo(j, c3), QString());

    // Up to a cut-off date.
    j.defineDataSaldo(QDate(2013, 3, 31));
    saiDaEntidade(j, QStringLiteral("2"));
    // With a cut-off of 2013-03-31 only the 2013-03-10 debit of entity 2 counts: 100.
    EXPECT_EQ(saldo(j, c1), QStringLiteral("100"));
    // nullopt removes the cut-off for the rest of the test.
    j.defineDataSaldo(std::nullopt);

    {
        // No entity 99: the lookup opens once; cancelled, the balances are those of 99, none.
        FechaPesquisaEmpresa lookup;
        saiDaEntidade(j, QStringLiteral("99"));
        EXPECT_EQ(lookup.vezes, 1);
    }
    EXPECT_EQ(j.editempresa->text(), QStringLiteral("99"));
    EXPECT_EQ(saldo(j, c1), QString());
    EXPECT_EQ(saldo(j, c3), QString());

    {
        // The entity button: the chosen entity goes into the field and the returning window
        // computes its balances.
        FechaPesquisaEmpresa lookup(QStringLiteral("3"));
        j.speedbutton2->click();
        EXPECT_EQ(lookup.vezes, 1);
    }
    EXPECT_EQ(j.editempresa->text(), QStringLiteral("3"));
    // Activation goes back to the window; then the balances are entity 3's alone, 1234.25 and −10.
    esperaFoco(j.editempresa);
    EXPECT_EQ(saldo(j, c1), QStringLiteral("1234,25"));
    EXPECT_EQ(saldo(j, c3), QStringLiteral("-10"));

    // Empty again: the whole journal.
    saiDaEntidade(j, QString());
    EXPECT_EQ(saldo(j, c1), QStringLiteral("1303,75"));
    EXPECT_TRUE(ap.caixas.isEmpty());
}

TEST_F(LocalizaPCASPTest, AMessageBoxOverTheWindowNeitherRebuildsTheListNorLeavesTheEntityField) {
    TFrmLocalizaPCASP j(dm, ap);
    j.restringeContas(QStringLiteral("7211"));
    abre(j);
    j.editcodigo->setText(QStringLiteral("911"));
    j.btnProcura->click();
    // The code search and the 7211 restriction together match nothing.
    ASSERT_EQ(contas(j), QStringList());  // the caller's filter hides them
    j.chusuario->click();
    j.chusuario->click();
    // Toggling the user box on and off lists accounts beyond the restriction, so 91100 now
    // appears.
    ASSERT_EQ(contas(j), QStringList({QStringLiteral("91100000000000000")}));

    FechaPesquisaEmpresa lookup;
    j.editempresa->setFocus();
    j.editempresa->setText(QStringLiteral("99"));
    QMessageBox caixa(QMessageBox::Information, QStringLiteral("Aviso"), QStringLiteral("Texto"),
                      QMessageBox::Ok, &j);
    QTimer::singleShot(50, &caixa, &QMessageBox::accept);
    // The box takes activation from the dialog while the entity field holds an unknown entity. The
    // checks below require that this neither counts as leaving the field nor rebuilds the list.
    caixa.exec();
    j.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
    // Gives delayed handlers and the lookup poller time to act before the checks.
    QTest::qWait(20);
    EXPECT_EQ(contas(j), QStringList({QStringLiteral("91100000000000000")}));
    EXPECT_EQ(lookup.vezes, 0);
    EXPECT_EQ(QApplication::focusWidget(), j.editempresa);
}

TEST_F(LocalizaPCASPTest, AQueryTheDatabaseRefusesIsToldAndLeavesTheListEmpty) {
    TFrmLocalizaPCASP j(dm, ap);
    j.defineTag(2);
    // A condition on a column the table lacks makes the database refuse the query.
    j.defineFiltroGeral(QStringLiteral("COLUNA_INEXISTENTE = ?"), {Value(1)});
    abre(j);
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(contas(j), QStringList());
    // Exactly one error box is recorded, naming the column, and the window stays open with an
    // empty list.
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Erro);
    EXPECT_TRUE(ap.caixas[0].texto.contains(QStringLiteral("COLUNA_INEXISTENTE")))
        << qPrintable(ap.caixas[0].texto);

    // A plain search without the condition lists again.
    j.defineFiltroGeral({}, {});
    j.btnProcura->click();
    EXPECT_GT(contas(j).size(), 100);
}

TEST_F(LocalizaPCASPTest, PaintsSyntheticAccountsRedOnTheirColourAndTheSelectedRowWhiteOnBlue) {
    TFrmLocalizaPCASP j(dm, ap);
    abre(j);
    j.editcodigo->setText(QStringLiteral("9"));
    j.btnProcura->click();
    // Code 9 lists the five seeded accounts in code order: 91000, 91100, 91200, 91300, 92000.
    ASSERT_EQ(contas(j).size(), 5);
    // Row 0 is the synthetic 91000..., row 1 an analytic one; select row 2.
    j.grade()->setCurrentIndex(j.grade()->model()->index(2, 0));
    const QColor sintetica(0xD9, 0xEC, 0xEC);
    // The synthetic row has background D9ECEC with red text. The analytic row 1 is white with
    // black text. The selected row 2 is 004080 with white text.
    EXPECT_EQ(test::corDaCelula(*j.grade(), 0, 2), sintetica);
    EXPECT_TRUE(temCor(j, 0, 2, QColor(0xFF, 0, 0)));
    EXPECT_EQ(test::corDaCelula(*j.grade(), 1, 2), QColor(Qt::white));
    EXPECT_FALSE(temCor(j, 1, 2, QColor(0xFF, 0, 0)));
    EXPECT_TRUE(temCor(j, 1, 2, QColor(Qt::black)));
    EXPECT_EQ(test::corDaCelula(*j.grade(), 2, 2), QColor(0x00, 0x40, 0x80));
    EXPECT_TRUE(temCor(j, 2, 2, QColor(Qt::white)));
    // The synthetic account selected is drawn as selected.
    j.grade()->setCurrentIndex(j.grade()->model()->index(0, 0));
    // Selection colours take precedence over the synthetic ones.
    EXPECT_EQ(test::corDaCelula(*j.grade(), 0, 2), QColor(0x00, 0x40, 0x80));
    EXPECT_FALSE(temCor(j, 0, 2, QColor(0xFF, 0, 0)));
}

// Every text of the list is shown whole while the window has room: all 18 digits of an account
// in the bank code's old form; the columns fill the grid.
TEST_F(LocalizaPCASPTest, TheListsTextsAreShownWhole) {
    // An 18-digit code, one digit longer than the seeded accounts.
    executa(
        "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO) VALUES "
        "('111110210000000000', 'BANCOS CONTA MOVIMENTO - FORMA ANTIGA', 'A')");
    // The other tests list the chart without it.
    const std::shared_ptr<void> remove(nullptr, [this](void*) {
        // The null shared_ptr acts as a scope guard. Its deleter runs when the test leaves scope,
        // even after a failed ASSERT, so later tests list the chart without this row. The inner
        // block destroys the dialog before that.
        executa("DELETE FROM CONPLA_TCE WHERE BALCO = '111110210000000000'");
    });
    {
        TFrmLocalizaPCASP j(dm, ap);
        abre(j);
        ASSERT_TRUE(contas(j).contains(QStringLiteral("111110210000000000")));
        // No cell text of the grid is cut off.
        EXPECT_EQ(test::textosCortados(*j.grade()), QStringList());
        int largura = 0;
        for (int c = 0; c < j.grade()->model()->columnCount(); ++c) {
            largura += j.grade()->columnWidth(c);
        }
        // Column widths together reach at least the viewport width, so the columns fill the grid.
        EXPECT_GE(largura, j.grade()->viewport()->width());
        salvaImagem(j, QStringLiteral("localiza-pcasp-larguras.png"));
    }
}
