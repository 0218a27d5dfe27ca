// The four classification registers: budget units, bank accounts, resource links and
// extra-budgetary records.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "RegistroTeste.h"
#include "db/Comando.h"
#include "support/LinhaPresa.h"
#include "ui/lookups/JanelaLocaliza.h"
#include "ui/registers/ContaBancaria.h"
#include "ui/registers/Extra.h"
#include "ui/registers/UnidOrc.h"
#include "ui/registers/Vinculo.h"

using namespace tceto;

namespace {

using Fabrica = std::function<std::unique_ptr<RegistroMapeamento>(TDM&, ApresentadorMensagens&)>;

// Returns a Fabrica that builds a window of the given register type on the shared data module and
// message presenter. This lets one case table hold all four register types behind the
// RegistroMapeamento base, and each case gets a fresh window.
template <class Registro>
Fabrica fabrica() {
    return [](TDM& dm, ApresentadorMensagens& ap) { return std::make_unique<Registro>(dm, ap); };
}

// What a picker key did: the title band of the lookup it opened (empty when none opened) and the
// text of the lookup's label.
struct Aberta {
    QString titulo;
    QString rotulo;
};

// Fixture shared by every test below. It adds suite-wide rows to the test database and provides
// helpers that read column titles, move the grid to a named row, and drive the modal lookup a key
// opens.
class ClassificacaoTest : public test::RegistroTeste {
  protected:
    // Runs once for the whole suite, after the base setup. The listings in the first test depend
    // on its rows: 021201 and link 009 appear there, while 021301 and link 010 must not.
    static void SetUpTestSuite() {
        // The base suite setup runs first, since the inserts below depend on what it prepares.
        RegistroTeste::SetUpTestSuite();
        // A data module of its own, used only for the inserts and destroyed when this function
        // returns.
        TDM dm;
        dm.conecta();
        const char* const dados[] = {
            // A unit of the multi-year plan only, and one of extra-budgetary allocations only.
            "INSERT INTO TABUNIDADE (CODLO, NOME, CODAUDESP, PODER, ORGAO, UNIDADE) VALUES "
            "('021201', 'UNIDADE SÓ DO PLANO', NULL, '02', '12', '01')",
            "INSERT INTO PPA_ACOES (CODACAO, EMPRESA, PODER, ORGAO, UNIDADE) VALUES "
            "(9901, 1, '02', '12', '01')",
            "INSERT INTO TABUNIDADE (CODLO, NOME, CODAUDESP, PODER, ORGAO, UNIDADE) VALUES "
            "('021301', 'UNIDADE SÓ DE EXTRA', 5, '02', '13', '01')",
            "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE) VALUES "
            "(9901, 1, 'S', '02', '13', '01')",
            // A local link named only by a bank account, whose court codes are empty, and a link
            // that nothing names.
            "INSERT INTO VINCODIGO VALUES ('009', '001', 'SÓ DA CONTA BANCÁRIA', 'V', NULL)",
            "INSERT INTO VINCODIGO VALUES ('010', '001', 'SEM USO', 'V', NULL)",
            "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, BALCO, BALCO_TCE, VINGRUPO, "
            "VINCODIGO) VALUES ('99999-9', 1, '001', '0591-2', '311299', '11111020100000000', "
            "'009', '001')",
            // The court's links: one usable, one still to be broken down.
            "INSERT INTO TCEAL_SUBGRUPO VALUES ('0001', '01', 'RECURSOS LIVRES', 'S', 'S')",
            "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, TIPO, VINCULO_TCE) "
            "VALUES ('0001', '01', '001', 'RECURSOS LIVRES - GERAL', 'Livre', '000101001')",
            "INSERT INTO TCEAL_VINCULO (GRUPO, SUBGRUPO, DESDOBRO, DESCRICAO, TIPO, VINCULO_TCE) "
            "VALUES ('0001', '01', 'XXX', 'RECURSOS LIVRES - A DESDOBRAR', 'Livre', '000101000')",
        };
        // Statements run one by one, in array order, on the open connection. The text goes through
        // fromUtf8 because the literals hold accented names such as "SÓ".
        for (const char* sql : dados) {
            Comando(dm.conexaoAberta(), QString::fromUtf8(sql)).executa();
        }
    }

    // Reads the horizontal header of every model column, left to right, so the result can be
    // compared whole with a case's expected title list.
    static QStringList titulos(const RegistroMapeamento& j) {
        QStringList r;
        for (int c = 0; c < j.modelo()->columnCount(); ++c) {
            r << j.modelo()->headerData(c, Qt::Horizontal).toString();
        }
        return r;
    }
    // Puts the grid on the row whose `campo` reads `valor`, in the column of `coluna`.
    static void vaiPara(RegistroMapeamento& j, const QString& campo, const QString& valor,
                        const QString& coluna) {
        // Scans the model from the top and stops at the first row whose campo column reads valor.
        // It then puts the grid's current cell on that row, in the coluna column. The ASSERT
        // checks that moving the grid also moved the dataset's current record. Being inside a void
        // helper, a failing ASSERT or FAIL returns only from this helper, so the calling test goes
        // on.
        const ModeloTabela& m = *j.modelo();
        for (int l = 0; l < m.rowCount(); ++l) {
            if (m.index(l, m.colunaDoCampo(campo)).data().toString() == valor) {
                j.DBGrid1->setCurrentIndex(m.index(l, m.colunaDoCampo(coluna)));
                ASSERT_EQ(j.Cds.asText(campo), valor);
                return;
            }
        }
        // Reached only when no row matches. The test is marked failed, but the grid stays where it
        // was.
        FAIL() << "no row " << qPrintable(valor);
    }
    // Presses `tecla` on the grid. A lookup it opens is confirmed on the row whose `campo` reads
    // `valor`, or cancelled when `campo` is empty.
    static Aberta pressiona(RegistroMapeamento& j, int tecla, const QString& campo = {},
                            const QString& valor = {}) {
        // A key that opens a lookup runs it modally, so keyClick does not return until the lookup
        // closes. The work is therefore done by a single-shot timer, which fires inside the
        // lookup's own event loop.
        Aberta aberta;
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            // Null when no modal is up or the modal is not a lookup. The timer then does nothing,
            // and titulo stays empty.
            auto* l = qobject_cast<JanelaLocaliza*>(QApplication::activeModalWidget());
            if (!l) {
                return;
            }
            aberta.titulo = l->PnTitulo()->text();
            // Takes the text of the last label whose object name starts with "lbl", since each
            // later match overwrites the one before.
            for (const QLabel* r : l->findChildren<QLabel*>()) {
                if (r->objectName().startsWith(QStringLiteral("lbl"))) {
                    aberta.rotulo = r->text();
                }
            }
            // An empty campo means cancel. This is how the tests check that a closed lookup leaves
            // the field as it was.
            if (campo.isEmpty()) {
                l->BtnCancel()->click();
                return;
            }
            const MemTable& t = l->tabela();
            // Selects the row whose campo reads valor. If several rows match, the last one wins.
            // If none matches, the lookup's grid keeps its current row, and OK below still
            // confirms that row. Column 0 is used only to select the row.
            for (int r = 0; r < t.rowCount(); ++r) {
                if (t.valueAt(r, t.fieldIndex(campo)).toText() == valor) {
                    l->grade()->setCurrentIndex(l->grade()->model()->index(r, 0));
                }
            }
            l->BtnOk()->click();
        });
        // An interval of zero fires on the first pass of an event loop. When a lookup is open,
        // that loop is the lookup's own.
        vigia.start(0);
        QTest::keyClick(j.DBGrid1, static_cast<Qt::Key>(tecla));
        // When no lookup opened, the timer may not have fired yet. Stopping it here keeps it from
        // firing later, in some other call.
        vigia.stop();
        return aberta;
    }
};

}  // namespace

// Opens each register in turn and checks its window caption prefix and title band. Only the
// Alterar and Sair panels may show. It also checks the column titles and the grid rows for chosen
// fields, with each row's fields joined by "|" and an empty slot for a null, as in
// "9001-4|237|1||".
TEST_F(ClassificacaoTest, EachRegisterListsItsRowsUnderItsTitles) {
    // One register per case: banda is its title band, titulos all its column titles, and linhas
    // the expected rows over the fields in campos.
    struct Caso {
        const char* nome;
        Fabrica cria;
        QString banda;
        QStringList titulos;
        QStringList campos;  // the fields shown for the rows below
        QStringList linhas;
    };
    const QList<Caso> casos = {
        {"unidades",
         fabrica<TFrmUnidOrc>(),
         QStringLiteral("   Classificação do Identificador da Unidade Executora"),
         {QStringLiteral("Unid.Exec."), QStringLiteral("Nome"), QStringLiteral("Identificador")},
         {QStringLiteral("CODLO"), QStringLiteral("NOME"), QStringLiteral("CODAUDESP")},
         // In code order; the unit of extra-budgetary allocations only, and one without
         // allocations or actions, are left out.
         {QStringLiteral("010101|CÂMARA MUNICIPAL|2"),
          QStringLiteral("020201|GABINETE DO PREFEITO|1"),
          QStringLiteral("020301|SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO|1"),
          QStringLiteral("020401|SECRETARIA MUNICIPAL DE FINANÇAS|1"),
          QStringLiteral("020501|SECRETARIA MUNICIPAL DE EDUCAÇÃO|3"),
          QStringLiteral("020602|FUNDO MUNICIPAL DE SAÚDE|4"),
          QStringLiteral("020701|SECRETARIA MUNICIPAL DE INFRAESTRUTURA E OBRAS|1"),
          QStringLiteral("020801|SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL|1"),
          QStringLiteral("020901|SECRETARIA MUNICIPAL DE MEIO AMBIENTE|"),
          QStringLiteral("021001|SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO|"),
          QStringLiteral("021201|UNIDADE SÓ DO PLANO|"),
          QStringLiteral("029999|RESERVA DE CONTINGÊNCIA|12")}},
        {"contas",
         fabrica<TFrmContaBancaria>(),
         QStringLiteral("   Classificação da Conta Bancária"),
         {QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta"),
          QStringLiteral("Plano ZORV"), QStringLiteral("Plano SICAP"), QStringLiteral("Ent."),
          QStringLiteral("Tipo SICAP"), QStringLiteral("Class. SICAP")},
         {QStringLiteral("CONTA"), QStringLiteral("BANCO"), QStringLiteral("EMPRESA"),
          QStringLiteral("TIPO_AL"), QStringLiteral("CLASS_AL")},
         // Every account, in the order the database keeps them.
         {QStringLiteral("00000|000|1|1|1"), QStringLiteral("5987-0|001|1|2|1"),
          QStringLiteral("6012-3|001|1|2|1"), QStringLiteral("6015-8|001|1|2|1"),
          QStringLiteral("71034-2|104|1|2|1"), QStringLiteral("8820-1|001|1|3|1"),
          QStringLiteral("9001-4|237|1||"), QStringLiteral("12001-5|001|2|2|2"),
          QStringLiteral("13502-9|001|3|2|1"), QStringLiteral("14003-1|104|3|2|1"),
          QStringLiteral("00005|000|5|1|1"), QStringLiteral("33105-7|001|5||"),
          QStringLiteral("40250-1|001|4|2|1"), QStringLiteral("99999-9|001|1||")}},
        {"vínculos",
         fabrica<TFrmVinculo>(),
         QStringLiteral("   Classificação do Vínculo do TCE com o Vínculo do ZORV"),
         {QStringLiteral("Vingrupo"), QStringLiteral("Vincodigo"), QStringLiteral("Descrição"),
          QStringLiteral("Vinculo TCE")},
         {QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"), QStringLiteral("VINCULO_TCE")},
         // By group and code; the link nothing names is left out.
         {QStringLiteral("001|001|001000000"), QStringLiteral("002|001|002000000"),
          QStringLiteral("003|040|003020000"), QStringLiteral("003|060|003010000"),
          QStringLiteral("004|015|004000000"), QStringLiteral("005|001|005010000"),
          QStringLiteral("006|001|006010000"), QStringLiteral("007|001|"),
          QStringLiteral("008|001|"), QStringLiteral("009|001|")}},
        {"extras",
         fabrica<TFrmExtra>(),
         QStringLiteral("   Classificação da Extra"),
         {QStringLiteral("Ent."), QStringLiteral("Ficha"), QStringLiteral("Plano TCE"),
          QStringLiteral("Descrição"), QStringLiteral("Tipo SICAP")},
         {QStringLiteral("EMPRESA"), QStringLiteral("EXTRA"), QStringLiteral("TIPO_TCE")},
         {QStringLiteral("1|1|3"), QStringLiteral("1|2|3"), QStringLiteral("1|3|1"),
          QStringLiteral("1|4|"), QStringLiteral("1|5|7"), QStringLiteral("1|6|7"),
          QStringLiteral("2|10|3"), QStringLiteral("2|11|7"), QStringLiteral("3|20|3"),
          QStringLiteral("3|21|7"), QStringLiteral("4|40|")}},
    };
    // SCOPED_TRACE tags any failure with the register's name. The window is built per case and
    // destroyed at the end of each pass.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<RegistroMapeamento> j = c.cria(dm, ap);
        abre(*j);
        // Only the first 13 characters are compared, "TCE-TO (Vrs. ", so whatever follows in the
        // caption is not checked.
        EXPECT_EQ(j->windowTitle().left(13), QStringLiteral("TCE-TO (Vrs. "));
        EXPECT_EQ(j->PnTitulo->text(), c.banda);
        EXPECT_FALSE(j->pnlBtnIncluir->isVisible());
        EXPECT_TRUE(j->pnlBtnAlterar->isVisible());
        EXPECT_FALSE(j->pnlBtnExcluir->isVisible());
        EXPECT_TRUE(j->pnlBtnSair->isVisible());
        EXPECT_EQ(titulos(*j), c.titulos);
        // Both listings are joined with newlines and compared as std::string, so a mismatch prints
        // each whole listing in the failure output.
        EXPECT_EQ(grade(*j->modelo(), c.campos).join(u'\n').toStdString(),
                  c.linhas.join(u'\n').toStdString());
        // Right after opening, the current record is the first one, number 0.
        EXPECT_EQ(j->Cds.recNo(), 0);
    }
    // Checked once after all four registers: none of them showed a message box.
    EXPECT_TRUE(ap.caixas.isEmpty());
}

// Units only accept an empty identifier or a number from 1 to 12. A refusal warns when OK is
// pressed and again when leaving the row, and the user is kept on the row.
TEST_F(ClassificacaoTest, TheUnitIdentifierIsEmptyOrOneToTwelve) {
    // The starting value 4 is what the database must still hold after each refused case.
    executa("UPDATE TABUNIDADE SET CODAUDESP = 4 WHERE CODLO = '020602'");
    TFrmUnidOrc j(dm, ap);
    abre(j);
    const QString sql = QStringLiteral("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '020602'");
    const Mensagem invalido{QStringLiteral("Identificador Inválido!"), QStringLiteral("Atenção"),
                            IconeMensagem::Aviso};
    struct Caso {
        QString digitado;
        bool aceito;
        QString gravado;
    };
    // Cases run in order, and each accepted case changes the stored value. The refused cases
    // expect "4" only because they come before any accepted case. An empty entry is stored as null
    // and read back as an empty string.
    const QList<Caso> casos = {
        {QStringLiteral("13"), false, QStringLiteral("4")},
        {QStringLiteral("0"), false, QStringLiteral("4")},
        {QString(), true, QString()},
        {QStringLiteral("12"), true, QStringLiteral("12")},
        {QStringLiteral("1"), true, QStringLiteral("1")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.digitado));
        // Cleared on each pass so the message counts below are per case.
        ap.caixas.clear();
        j.BtnAlterar->click();
        vaiPara(j, QStringLiteral("CODLO"), QStringLiteral("020602"), QStringLiteral("CODAUDESP"));
        const QModelIndex celula = j.DBGrid1->currentIndex();
        // setData writes the text straight into the model, with no editor involved.
        ASSERT_TRUE(j.modelo()->setData(celula, c.digitado));
        // For an accepted value this saves and leaves edit mode. For a refused one it shows
        // exactly one warning, keeps edit mode, and leaves the typed text in the cell.
        j.BtnOk->click();
        if (c.aceito) {
            EXPECT_TRUE(ap.caixas.isEmpty());
            EXPECT_FALSE(j.emEdicao());
        } else {
            ASSERT_EQ(ap.caixas.size(), 1);
            EXPECT_EQ(ap.caixas[0], invalido);
            EXPECT_TRUE(j.emEdicao());
            EXPECT_EQ(celula.data().toString(), c.digitado);
            // Leaving the row posts it: refused the same way, and the user stays on it.
            j.DBGrid1->setCurrentIndex(j.modelo()->index(0, celula.column()));
            // Lets the grid's deferred handling of the row change run before the second warning is
            // counted.
            QCoreApplication::processEvents();
            EXPECT_EQ(ap.caixas.size(), 2);
            EXPECT_EQ(j.Cds.asText(QStringLiteral("CODLO")), QStringLiteral("020602"));
            EXPECT_EQ(j.DBGrid1->currentIndex().row(), celula.row());
            // Cancel drops the refused text, so the database keeps 4.
            j.BtnCancel->click();
        }
        // On both paths, no transaction is left open.
        EXPECT_FALSE(transacaoAberta());
        EXPECT_EQ(linhas(sql), QStringList(c.gravado));
    }

    // The picker's "01" is the number 1; the label names the unit it is picked for.
    j.BtnAlterar->click();
    // 021201 is the seeded unit with a null identifier.
    vaiPara(j, QStringLiteral("CODLO"), QStringLiteral("021201"), QStringLiteral("CODAUDESP"));
    // The lookup's row reads "01", but the field is expected to hold the number 1, as Value(1)
    // shows.
    const Aberta aberta =
        pressiona(j, Qt::Key_F2, QStringLiteral("Identificador"), QStringLiteral("01"));
    // The label is the picked-for unit's code and name, joined by " - ".
    EXPECT_EQ(aberta.titulo, QStringLiteral("   Identificador da Unidade Executora"));
    EXPECT_EQ(aberta.rotulo, QStringLiteral("021201 - UNIDADE SÓ DO PLANO"));
    EXPECT_EQ(j.Cds.value(QStringLiteral("CODAUDESP")), Value(1));
    j.BtnOk->click();
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '021201'")),
              QStringList(QStringLiteral("1")));
    EXPECT_TRUE(ap.caixas.isEmpty());
}

// The units window rereads its rows on cancel, so it shows a value written to the database after
// it was opened. The extras window only drops its change, so it shows the value it loaded.
TEST_F(ClassificacaoTest, UnitCancelReadsTheRowsAgainAndOthersDropTheirChanges) {
    // Starting values, set before either window loads its rows.
    executa("UPDATE TABUNIDADE SET CODAUDESP = 1 WHERE CODLO = '020201'");
    executa("UPDATE EXTRA SET TIPO_TCE = 3 WHERE EXTRA = 2");
    TFrmUnidOrc unidades(dm, ap);
    TFrmExtra extras(dm, ap);
    // FormShow is called directly rather than through abre. The later checks show that the extras
    // window's rows come from this load.
    unidades.FormShow();
    extras.FormShow();
    // These updates happen behind the open windows. Only a reread on cancel makes the new value
    // visible.
    executa("UPDATE TABUNIDADE SET CODAUDESP = 9 WHERE CODLO = '020201'");
    executa("UPDATE EXTRA SET TIPO_TCE = 6 WHERE EXTRA = 2");
    // The casts give the initializer list a single element type, the base pointer.
    for (RegistroMapeamento* j :
         {static_cast<RegistroMapeamento*>(&unidades), static_cast<RegistroMapeamento*>(&extras)}) {
        // The click handlers are called directly, with no button click, so both windows enter edit
        // mode.
        j->BtnAlterarClick();
    }
    vaiPara(unidades, QStringLiteral("CODLO"), QStringLiteral("020201"),
            QStringLiteral("CODAUDESP"));
    ASSERT_TRUE(unidades.modelo()->setData(unidades.DBGrid1->currentIndex(), QStringLiteral("2")));
    vaiPara(extras, QStringLiteral("EXTRA"), QStringLiteral("2"), QStringLiteral("TIPO_TCE"));
    ASSERT_TRUE(extras.modelo()->setData(extras.DBGrid1->currentIndex(), QStringLiteral("5")));

    // After cancel, units must show 9 (reread) and extras must show 3 (their loaded copy), with no
    // changes pending in either.
    unidades.BtnCancelClick();
    extras.BtnCancelClick();
    // Positioned again before reading, since the units rows were reread.
    vaiPara(unidades, QStringLiteral("CODLO"), QStringLiteral("020201"), QStringLiteral("NOME"));
    EXPECT_EQ(unidades.Cds.asText(QStringLiteral("CODAUDESP")), QStringLiteral("9"));
    vaiPara(extras, QStringLiteral("EXTRA"), QStringLiteral("2"), QStringLiteral("DESCRICAO"));
    EXPECT_EQ(extras.Cds.asText(QStringLiteral("TIPO_TCE")), QStringLiteral("3"));
    EXPECT_EQ(unidades.Cds.changeCount() + extras.Cds.changeCount(), 0);
    EXPECT_FALSE(transacaoAberta());
    EXPECT_TRUE(ap.caixas.isEmpty());
}

// Each register's picker key does nothing in browse mode. In edit mode it opens that register's
// lookup, and only a confirmed choice is written and then saved by OK.
TEST_F(ClassificacaoTest, PickerKeysOpenTheirListsInEditModeOnlyAndTheChoiceIsSaved) {
    // campoLinha and linha find the row in the register. campoLista and escolha find the row in
    // the lookup. valor is the field's expected text after the choice, and gravado is what
    // consulta must read after saving.
    struct Caso {
        const char* nome;
        Fabrica cria;
        QString campoLinha;  // the row picked for
        QString linha;
        int tecla;
        QString lista;  // the lookup's title band
        QString campoLista;
        QString escolha;
        QString campo;  // the column the choice is set into
        QString valor;
        QString consulta;
        QString gravado;
    };
    // Both account cases read both columns. The F3 case expects "5|9" only because the F2 case
    // before it has already saved 5.
    const QString contaSql =
        QStringLiteral("SELECT TIPO_AL, CLASS_AL FROM DESCON WHERE CONTA = '99999-9'");
    const QList<Caso> casos = {
        {"unidade F2", fabrica<TFrmUnidOrc>(), QStringLiteral("CODLO"), QStringLiteral("020901"),
         Qt::Key_F2, QStringLiteral("   Identificador da Unidade Executora"),
         QStringLiteral("Identificador"), QStringLiteral("09"), QStringLiteral("CODAUDESP"),
         QStringLiteral("9"),
         QStringLiteral("SELECT CODAUDESP FROM TABUNIDADE WHERE CODLO = '020901'"),
         QStringLiteral("9")},
        {"conta F2", fabrica<TFrmContaBancaria>(), QStringLiteral("CONTA"),
         QStringLiteral("99999-9"), Qt::Key_F2, QStringLiteral("   Tipo de Conta Bancária"),
         QStringLiteral("Identificador"), QStringLiteral("5"), QStringLiteral("TIPO_AL"),
         QStringLiteral("5"), contaSql, QStringLiteral("5|")},
        {"conta F3", fabrica<TFrmContaBancaria>(), QStringLiteral("CONTA"),
         QStringLiteral("99999-9"), Qt::Key_F3,
         QStringLiteral("   Classificação de Conta Bancária"), QStringLiteral("Identificador"),
         QStringLiteral("9"), QStringLiteral("CLASS_AL"), QStringLiteral("9"), contaSql,
         QStringLiteral("5|9")},
        {"vínculo F2", fabrica<TFrmVinculo>(), QStringLiteral("VINGRUPO"), QStringLiteral("009"),
         Qt::Key_F2, QStringLiteral("   Listagem de Vinculos do TCE-TO"),
         QStringLiteral("DESDOBRO"), QStringLiteral("001"), QStringLiteral("VINCULO_TCE"),
         QStringLiteral("000101001"),
         QStringLiteral("SELECT VINCULO_TCE FROM VINCODIGO WHERE VINGRUPO = '009'"),
         QStringLiteral("000101001")},
        {"extra F1", fabrica<TFrmExtra>(), QStringLiteral("EXTRA"), QStringLiteral("40"),
         Qt::Key_F1, QStringLiteral("   Tipo de Ficha Extra"), QStringLiteral("Identificador"),
         QStringLiteral("7"), QStringLiteral("TIPO_TCE"), QStringLiteral("7"),
         QStringLiteral("SELECT TIPO_TCE FROM EXTRA WHERE EXTRA = 40"), QStringLiteral("7")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<RegistroMapeamento> j = c.cria(dm, ap);
        abre(*j);
        // The grid is placed on the row and code column before any key is pressed.
        vaiPara(*j, c.campoLinha, c.linha, c.campo);
        // Browse mode: no key opens anything.
        EXPECT_EQ(pressiona(*j, c.tecla, c.campoLista, c.escolha).titulo, QString());
        EXPECT_EQ(j->Cds.state(), MemTable::State::Browse);
        j->BtnAlterar->click();
        // Positioned again after entering edit mode, so the key acts on the intended row.
        vaiPara(*j, c.campoLinha, c.linha, c.campo);
        // Kept so the check can show that a cancelled lookup leaves the field as it was.
        const Value anterior = j->Cds.value(c.campo);
        // A cancelled lookup changes nothing.
        EXPECT_EQ(pressiona(*j, c.tecla).titulo, c.lista);
        EXPECT_EQ(j->Cds.value(c.campo), anterior);
        EXPECT_EQ(pressiona(*j, c.tecla, c.campoLista, c.escolha).titulo, c.lista);
        // The field gets the value the register derives from the choice. This is not always the
        // picked text: "09" gives "9", and the link's DESDOBRO "001" gives the court code
        // "000101001".
        EXPECT_EQ(j->Cds.value(c.campo).toText(), c.valor);
        // OK saves and leaves edit mode, with no transaction left open.
        j->BtnOk->click();
        EXPECT_FALSE(j->emEdicao());
        EXPECT_FALSE(transacaoAberta());
        EXPECT_EQ(linhas(c.consulta), QStringList(c.gravado));
    }

    // Keys that are another register's picker open nothing, in edit mode either.
    const std::pair<Fabrica, int> mudas[] = {{fabrica<TFrmUnidOrc>(), Qt::Key_F3},
                                             {fabrica<TFrmContaBancaria>(), Qt::Key_F1},
                                             {fabrica<TFrmVinculo>(), Qt::Key_F1},
                                             {fabrica<TFrmExtra>(), Qt::Key_F2},
                                             {fabrica<TFrmExtra>(), Qt::Key_F3}};
    for (const auto& [cria, tecla] : mudas) {
        SCOPED_TRACE(tecla);
        const std::unique_ptr<RegistroMapeamento> j = cria(dm, ap);
        abre(*j);
        j->BtnAlterar->click();
        // A row choice is passed so that, if a lookup did open, it would pick something, and
        // changeCount would show it.
        EXPECT_EQ(pressiona(*j, tecla, QStringLiteral("Identificador"), QStringLiteral("1")).titulo,
                  QString());
        EXPECT_EQ(j->Cds.changeCount(), 0);
        j->BtnCancel->click();
    }
    EXPECT_TRUE(ap.caixas.isEmpty());
}

// Picking a court link whose DESDOBRO reads "XXX" is refused with a warning. The field keeps its
// old code, and nothing is saved.
TEST_F(ClassificacaoTest, ACourtLinkStillToBeBrokenDownIsRefused) {
    TFrmVinculo j(dm, ap);
    abre(j);
    j.BtnAlterar->click();
    vaiPara(j, QStringLiteral("VINGRUPO"), QStringLiteral("001"), QStringLiteral("VINCULO_TCE"));
    const Aberta aberta =
        pressiona(j, Qt::Key_F2, QStringLiteral("DESDOBRO"), QStringLiteral("XXX"));
    // The label is the register row's group and code, followed by its description.
    EXPECT_EQ(aberta.rotulo, QStringLiteral("001001 - RECURSOS ORDINÁRIOS"));
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0],
              (Mensagem{QStringLiteral("Não é permitido a utilização de vinculo com desdobro "
                                       "'XXX', efetue o desdobramento do mesmo!!!"),
                        QStringLiteral("Atenção"), IconeMensagem::Aviso}));
    EXPECT_EQ(j.Cds.asText(QStringLiteral("VINCULO_TCE")), QStringLiteral("001000000"));
    j.BtnOk->click();
    // OK adds no second message, and there is nothing pending to save.
    EXPECT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(j.Cds.changeCount(), 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT VINCULO_TCE FROM VINCODIGO WHERE VINGRUPO = '001'")),
              QStringList(QStringLiteral("001000000")));
}

// Text typed into a code cell is limited by that column. In the cases, "-1x1" in the identifier
// keeps "11", "47" in the account type keeps "4", a 16-character link keeps its first 15, and "+8"
// keeps "8". Only the code column can be edited.
TEST_F(ClassificacaoTest, TypedCodesKeepToTheirColumn) {
    struct Caso {
        const char* nome;
        Fabrica cria;
        QString campoLinha;
        QString linha;
        QString campo;
        QString digitado;
        QString guardado;
    };
    const QList<Caso> casos = {
        {"identificador", fabrica<TFrmUnidOrc>(), QStringLiteral("CODLO"), QStringLiteral("020901"),
         QStringLiteral("CODAUDESP"), QStringLiteral("-1x1"), QStringLiteral("11")},
        {"tipo da conta", fabrica<TFrmContaBancaria>(), QStringLiteral("CONTA"),
         QStringLiteral("9001-4"), QStringLiteral("TIPO_AL"), QStringLiteral("47"),
         QStringLiteral("4")},
        {"classe da conta", fabrica<TFrmContaBancaria>(), QStringLiteral("CONTA"),
         QStringLiteral("9001-4"), QStringLiteral("CLASS_AL"), QStringLiteral("x"),
         QStringLiteral("x")},
        {"vínculo", fabrica<TFrmVinculo>(), QStringLiteral("VINGRUPO"), QStringLiteral("007"),
         QStringLiteral("VINCULO_TCE"), QStringLiteral("0001010019999999"),
         QStringLiteral("000101001999999")},
        {"tipo da extra", fabrica<TFrmExtra>(), QStringLiteral("EXTRA"), QStringLiteral("4"),
         QStringLiteral("TIPO_TCE"), QStringLiteral("+8"), QStringLiteral("8")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<RegistroMapeamento> j = c.cria(dm, ap);
        abre(*j);
        j->BtnAlterar->click();
        vaiPara(*j, c.campoLinha, c.linha, c.campo);
        // Opens the grid's editor on the current cell. The editor is then found as the focus
        // widget and must be a line edit.
        j->DBGrid1->edit(j->DBGrid1->currentIndex());
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Selecting all first makes the typed text replace the cell's old content.
        editor->selectAll();
        QTest::keyClicks(editor, c.digitado);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits the editor's text after the key.
        QCoreApplication::processEvents();
        EXPECT_EQ(j->Cds.asText(c.campo), c.guardado);
        // The other columns are not edited in the grid.
        const QModelIndex outra = j->modelo()->index(j->DBGrid1->currentIndex().row(), 0);
        EXPECT_FALSE(j->modelo()->flags(outra) & Qt::ItemIsEditable);
        // Cancel so that none of the typed codes are saved.
        j->BtnCancel->click();
    }
    EXPECT_TRUE(ap.caixas.isEmpty());
}

// The code column's title gains the picker key in edit mode. After edit mode ends, by OK or
// Cancel, it shows a spelling that differs from the one on first open, e.g. "Tipo SICAP" becomes
// "Tipo Sicap". The grid also changes its colour and selection behaviour with the mode.
TEST_F(ClassificacaoTest, CodeColumnTitlesAndGridColourFollowTheMode) {
    struct Caso {
        const char* nome;
        Fabrica cria;
        QString campo;
        QString projeto;
        QString edicao;
        QString normal;
        // The units grid, the only false case, takes an edit colour other than the application's
        // base colour. Every register's edit colour differs from its browse colour.
        bool corJanela;  // the grid takes the window colour in edit mode
    };
    const QList<Caso> casos = {
        {"unidades", fabrica<TFrmUnidOrc>(), QStringLiteral("CODAUDESP"),
         QStringLiteral("Identificador"), QStringLiteral("Identificador (F2)"),
         QStringLiteral("Identificador"), false},
        {"contas", fabrica<TFrmContaBancaria>(), QStringLiteral("TIPO_AL"),
         QStringLiteral("Tipo SICAP"), QStringLiteral("Tipo Sicap(F2)"),
         QStringLiteral("Tipo Sicap"), true},
        {"contas", fabrica<TFrmContaBancaria>(), QStringLiteral("CLASS_AL"),
         QStringLiteral("Class. SICAP"), QStringLiteral("Classif. Sicap(F3)"),
         QStringLiteral("Classif. Sicap"), true},
        {"vinculos", fabrica<TFrmVinculo>(), QStringLiteral("VINCULO_TCE"),
         QStringLiteral("Vinculo TCE"), QStringLiteral("Vinculo TCE (F2)"),
         QStringLiteral("Vinculo TCE"), true},
        {"extras", fabrica<TFrmExtra>(), QStringLiteral("TIPO_TCE"), QStringLiteral("Tipo SICAP"),
         QStringLiteral("Tipo Sicap(F1)"), QStringLiteral("Tipo Sicap"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.campo));
        const std::unique_ptr<RegistroMapeamento> j = c.cria(dm, ap);
        // A fixed size, so each saved image has one size.
        j->resize(900, 520);
        abre(*j);
        const auto titulo = [&] {
            return j->modelo()
                ->headerData(j->modelo()->colunaDoCampo(c.campo), Qt::Horizontal)
                .toString();
        };
        // The browse-mode colour, kept to compare against the edit-mode colour.
        const QColor consulta = j->DBGrid1->palette().color(QPalette::Base);
        EXPECT_EQ(titulo(), c.projeto);
        salvaImagem(*j, QStringLiteral("classificacao-%1-consulta.png").arg(c.nome));
        j->BtnAlterar->click();
        EXPECT_EQ(titulo(), c.edicao);
        EXPECT_TRUE(j->DBGrid1->isEnabled());
        // Edit mode selects single cells, while browse mode selects whole rows.
        EXPECT_EQ(j->DBGrid1->selectionBehavior(), QAbstractItemView::SelectItems);
        EXPECT_EQ(j->DBGrid1->palette().color(QPalette::Base) ==
                      QApplication::palette().color(QPalette::Base),
                  c.corJanela);
        EXPECT_NE(j->DBGrid1->palette().color(QPalette::Base), consulta);
        salvaImagem(*j, QStringLiteral("classificacao-%1-edicao.png").arg(c.nome));
        j->BtnOk->click();
        EXPECT_EQ(titulo(), c.normal);
        EXPECT_EQ(j->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
        // A second round shows that Cancel, like OK, restores the normal title.
        j->BtnAlterar->click();
        EXPECT_EQ(titulo(), c.edicao);
        j->BtnCancel->click();
        EXPECT_EQ(titulo(), c.normal);
        EXPECT_FALSE(j->emEdicao());
    }
    EXPECT_TRUE(ap.caixas.isEmpty());
}

// Confirmar by its shortcut (Alt+C) while a code is still being typed in its cell: the cell's
// text is saved, as a click on the button, which takes the focus from the cell, saves it.
TEST_F(ClassificacaoTest, ConfirmarByItsShortcutSavesTheCellBeingTyped) {
    // The starting value must differ from 9, or the check below would pass without a save.
    const QStringList antes = linhas("SELECT TIPO_AL FROM DESCON WHERE CONTA = '9001-4'");
    ASSERT_NE(antes, QStringList({QStringLiteral("9")}));
    TFrmContaBancaria j(dm, ap);
    abre(j);
    j.BtnAlterar->click();
    vaiPara(j, QStringLiteral("CONTA"), QStringLiteral("9001-4"), QStringLiteral("TIPO_AL"));
    j.DBGrid1->edit(j.DBGrid1->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("9"));
    // Alt+C is pressed while the editor still holds the typed text, without leaving the cell
    // first.
    QTest::keyClick(editor, Qt::Key_C, Qt::AltModifier);
    // A shortcut clicks its button a moment later.
    for (int i = 0; i < 100 && j.emEdicao(); ++i) {
        QTest::qWait(10);
    }
    EXPECT_FALSE(j.emEdicao());
    EXPECT_TRUE(ap.caixas.isEmpty());
    EXPECT_EQ(linhas("SELECT TIPO_AL FROM DESCON WHERE CONTA = '9001-4'"),
              QStringList({QStringLiteral("9")}));
    EXPECT_EQ(j.Cds.asText(QStringLiteral("TIPO_AL")), QStringLiteral("9"));
}

// A row another user is changing, not yet committed: the save gives up after the lock's wait
// with the reason, rolled back, the change still pending and the window in edit mode; once the
// other user is done, the same save goes through.
TEST_F(ClassificacaoTest, ASaveOnARowAnotherUserHoldsFailsWithTheReasonAndStaysPending) {
    TFrmContaBancaria j(dm, ap);
    abre(j);
    j.BtnAlterar->click();
    vaiPara(j, QStringLiteral("CONTA"), QStringLiteral("9001-4"), QStringLiteral("CLASS_AL"));
    ModeloTabela& m = *j.modelo();
    // The change is made in the dataset before the row is held elsewhere.
    ASSERT_TRUE(m.setData(j.DBGrid1->currentIndex(), QStringLiteral("7")));
    {
        // Another connection runs an uncommitted update that changes nothing but touches this row.
        // The hold lasts only until the end of this block, so the first OK runs while the row is
        // held.
        const test::LinhaPresa outroUsuario(
            dm.Conexao.clienteCompartilhado(),
            {inst->banco, QString::fromLatin1(test::kUsuario), QString::fromLatin1(test::kSenha),
             QString::fromLatin1(test::kPapel)},
            QStringLiteral("UPDATE DESCON SET BANCO = BANCO WHERE CONTA = '9001-4'"));
        j.BtnOk->click();
    }
    ASSERT_EQ(ap.caixas.size(), 1);
    EXPECT_EQ(ap.caixas[0].texto,
              QStringLiteral("Erro ao Gravar\r\r") + ConsultaTabela::textoRegistroEmUso());
    EXPECT_EQ(ap.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(ap.caixas[0].icone, IconeMensagem::Erro);
    EXPECT_TRUE(j.emEdicao());
    EXPECT_GT(j.Cds.changeCount(), 0);
    EXPECT_EQ(j.Cds.asText(QStringLiteral("CLASS_AL")), QStringLiteral("7"));
    // The failed save leaves no open transaction, and the database still lacks the 7.
    EXPECT_FALSE(transacaoAberta());
    EXPECT_NE(linhas("SELECT CLASS_AL FROM DESCON WHERE CONTA = '9001-4'"),
              QStringList({QStringLiteral("7")}));

    // The same OK, now that the hold has ended, saves without a new message and leaves edit mode.
    j.BtnOk->click();
    EXPECT_EQ(ap.caixas.size(), 1);
    EXPECT_FALSE(j.emEdicao());
    EXPECT_EQ(linhas("SELECT CLASS_AL FROM DESCON WHERE CONTA = '9001-4'"),
              QStringList({QStringLiteral("7")}));
}
