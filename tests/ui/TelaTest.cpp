#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>

#include "RegistroTeste.h"
#include "generator/FrameworkLayouts.h"
#include "ui/AguardeVista.h"
#include "ui/ApresentadorCaixas.h"
#include "ui/lookups/ListaReceitaDeducao.h"
#include "ui/lookups/ListaVinculo.h"
#include "ui/lookups/LocGrupo.h"
#include "ui/lookups/LocIdentificador.h"
#include "ui/lookups/LocOrgaoUnidade.h"
#include "ui/lookups/LocSubGrupo.h"
#include "ui/lookups/LocalizaEmpresa.h"
#include "ui/lookups/LocalizaPCASP.h"
#include "ui/registers/CadSubGrupo.h"
#include "ui/registers/CadVinculo.h"
#include "ui/registers/ContaBancaria.h"
#include "ui/registers/EntidadeCODLO.h"
#include "ui/registers/Extra.h"
#include "ui/registers/Publicacao.h"
#include "ui/registers/ReceitaDed.h"
#include "ui/registers/UnidOrc.h"
#include "ui/registers/Vinculo.h"
#include "ui/run/Gerador.h"

using namespace tceto;

namespace {

class Tela : public test::RegistroTeste {
  protected:
    void SetUp() override {
        RegistroTeste::SetUp();
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(800, 600))
            << "the windows are tested on a screen of 800 x 600";
    }
};

// A picture of what the screen shows, for a person to look at.
void salvaTela(const QString& nome) {
    const QString build = qEnvironmentVariable("TCETO_BUILD_DIR");
    if (!build.isEmpty()) {
        QDir().mkpath(build + QStringLiteral("/test-artifacts/tela"));
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            build + QStringLiteral("/test-artifacts/tela/") + nome + QStringLiteral(".png"));
    }
}

// The window lies inside the screen's available area, frame and all, and so does every control
// it shows that does not scroll with a list; a label that does not wrap shows its lines whole.
void confereNaTela(QWidget& janela) {
    const QRect area = janela.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(janela.frameGeometry()))
        << qPrintable(janela.objectName()) << " at " << janela.frameGeometry().x() << ","
        << janela.frameGeometry().y() << " " << janela.frameGeometry().width() << "x"
        << janela.frameGeometry().height();
    for (QWidget* controle : janela.findChildren<QWidget*>()) {
        if (!controle->isVisible() || controle->window() != &janela) {
            continue;
        }
        const auto* vista = qobject_cast<QAbstractScrollArea*>(controle->parentWidget());
        if (vista && vista->viewport() == controle->parentWidget()) {
            continue;
        }
        bool rola = false;
        for (QWidget* p = controle->parentWidget(); p && p != &janela; p = p->parentWidget()) {
            const auto* a = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
            rola = rola || (a && a->viewport() == p);
        }
        if (rola) {
            continue;
        }
        const QRect onde(controle->mapTo(&janela, QPoint(0, 0)), controle->size());
        EXPECT_TRUE(janela.rect().contains(onde))
            << qPrintable(janela.objectName()) << ": " << controle->metaObject()->className() << " "
            << qPrintable(controle->objectName()) << " at " << onde.x() << "," << onde.y() << " "
            << onde.width() << "x" << onde.height();
        if (auto* rotulo = qobject_cast<QLabel*>(controle); rotulo && !rotulo->wordWrap() &&
                                                            rotulo->textFormat() != Qt::RichText &&
                                                            rotulo->pixmap().isNull()) {
            EXPECT_GE(rotulo->contentsRect().width(),
                      rotulo->fontMetrics().size(0, rotulo->text()).width())
                << qPrintable(janela.objectName()) << ": " << qPrintable(rotulo->text());
        }
    }
}

// Shows a window over the test's own, as its command would, and checks it on the screen.
void abreEConfere(QWidget& janela, const QString& nome) {
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    QCoreApplication::processEvents();
    confereNaTela(janela);
    salvaTela(nome);
    janela.hide();
}

// The grid's columns, by field, that must be seen without scrolling sideways.
void confereColunasVisiveis(QTableView& grade, const ModeloTabela& modelo,
                            const QStringList& campos) {
    for (const QString& campo : campos) {
        const int coluna = modelo.colunaDoCampo(campo);
        ASSERT_GE(coluna, 0) << qPrintable(campo);
        EXPECT_LE(grade.columnViewportPosition(coluna) + grade.columnWidth(coluna),
                  grade.viewport()->width())
            << qPrintable(campo);
        EXPECT_GE(grade.columnViewportPosition(coluna), 0) << qPrintable(campo);
    }
}

// The folder dialog, once it lists the folder's one subfolder.
void confereDialogoPasta(QFileDialog& dialogo) {
    QTreeView* lista = nullptr;
    for (QTreeView* l : dialogo.findChildren<QTreeView*>()) {
        if (l->isVisible()) {
            lista = l;
        }
    }
    ASSERT_NE(lista, nullptr);
    // The folder's rows are read by a thread of Qt's.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QModelIndex raiz = lista->rootIndex();
        return lista->model()->rowCount(raiz) > 0 &&
               !lista->model()->index(0, 3, raiz).data().toString().isEmpty();
    }));
    const QModelIndex saida = lista->model()->index(0, 0, lista->rootIndex());
    EXPECT_EQ(saida.data().toString(), QStringLiteral("SAIDA"));
    EXPECT_EQ(saida.siblingAtColumn(2).data().toString(), QStringLiteral("Pasta"));
    // The date in numbers, never with the English month of a system left without a language.
    const QString data = saida.siblingAtColumn(3).data().toString();
    EXPECT_FALSE(data.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}"))))
        << qPrintable(data);
    EXPECT_EQ(lista->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Data de modificação"));
    EXPECT_EQ(test::textosCortados(*lista), QStringList());
    QHeaderView* titulos = lista->header();
    for (int coluna = 0; coluna < titulos->count(); ++coluna) {
        EXPECT_LE(titulos->sectionViewportPosition(coluna) + titulos->sectionSize(coluna),
                  lista->viewport()->width())
            << coluna;
    }
    confereNaTela(dialogo);
    salvaTela(QStringLiteral("dialogo-pasta"));
}

}  // namespace

// Every register and lookup of the program on the smallest screen it is used on.
TEST_F(Tela, EveryRegisterAndLookupFitsTheScreen) {
    QWidget dono;
    dono.setObjectName(QStringLiteral("dono"));
    dono.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dono));
    const struct {
        const char* nome;
        std::function<QWidget*(TDM&, ApresentadorMensagens&, QWidget*)> cria;
    } casos[] = {
        {"publicacao",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmPublicacao(d, a, o); }},
        {"receita-deducao",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmReceitaDed(d, a, o); }},
        {"unidade-orcamentaria",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmUnidOrc(d, a, o); }},
        {"conta-bancaria", [](TDM& d, ApresentadorMensagens& a,
                              QWidget* o) { return new TFrmContaBancaria(d, a, o); }},
        {"vinculo",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmVinculo(d, a, o); }},
        {"extra",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmExtra(d, a, o); }},
        {"entidade-codlo",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFEntidadeCODLO(d, a, o); }},
        {"cad-vinculo",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmCadVinculo(d, a, o); }},
        {"cad-subgrupo",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmCadSubGrupo(d, a, o); }},
        {"lista-vinculo", [](TDM& d, ApresentadorMensagens& a,
                             QWidget* o) { return new TFrmListaVinculo(d, a, o); }},
        {"lista-receita-deducao", [](TDM&, ApresentadorMensagens& a,
                                     QWidget* o) { return new TFrmListaReceitaDeducao(a, o); }},
        {"loc-grupo",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmLocGrupo(d, a, o); }},
        {"loc-subgrupo",
         [](TDM& d, ApresentadorMensagens& a, QWidget* o) { return new TFrmLocSubGrupo(d, a, o); }},
        {"loc-identificador",
         [](TDM&, ApresentadorMensagens& a, QWidget* o) { return new TFrmLocIdentificador(a, o); }},
        {"loc-orgao-unidade", [](TDM& d, ApresentadorMensagens& a,
                                 QWidget* o) { return new TFrmLocOrgaoUnidade(d, a, o); }},
        {"pesquisa-empresa", [](TDM& d, ApresentadorMensagens& a,
                                QWidget* o) { return new TFrmPesquisaEmpresa(d, a, o); }},
        {"localiza-pcasp", [](TDM& d, ApresentadorMensagens& a,
                              QWidget* o) { return new TFrmLocalizaPCASP(d, a, o); }},
        {"aguarde",
         [](TDM&, ApresentadorMensagens&, QWidget* o) { return new TfrmAguardeVista(o); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<QWidget> janela(caso.cria(dm, ap, &dono));
        abreEConfere(*janela, QString::fromLatin1(caso.nome));
    }
    for (const Mensagem& caixa : ap.caixas) {
        ADD_FAILURE() << qPrintable(caixa.titulo) << ": " << qPrintable(caixa.texto);
    }
}

// The classification registers' court-code columns, which the clerk fills in, are seen beside
// the local codes without scrolling: out of sight they would look empty.
TEST_F(Tela, TheCourtCodeColumnsAreSeenWithoutScrolling) {
    // Names as long as their columns hold.
    for (const char* sql :
         {"UPDATE VINCODIGO SET VINCODIGONOME = RPAD('RECURSOS VINCULADOS AO FUNDEB', 40, ' W')",
          "UPDATE TABUNIDADE SET NOME = RPAD('SECRETARIA MUNICIPAL DE INFRAESTRUTURA', 60, ' W')",
          "UPDATE EXTRA SET DESCRICAO = RPAD('CONSIGNACOES DE EMPRESTIMOS', 80, ' W')"}) {
        executa(sql);
    }
    const struct {
        const char* nome;
        std::function<RegistroMapeamento*(TDM&, ApresentadorMensagens&)> cria;
        QStringList codigos;
    } casos[] = {
        {"vinculo",
         [](TDM& d, ApresentadorMensagens& a) { return new TFrmVinculo(d, a); },
         {QStringLiteral("VINCULO_TCE")}},
        {"unidade-orcamentaria",
         [](TDM& d, ApresentadorMensagens& a) { return new TFrmUnidOrc(d, a); },
         {QStringLiteral("CODAUDESP")}},
        {"conta-bancaria",
         [](TDM& d, ApresentadorMensagens& a) { return new TFrmContaBancaria(d, a); },
         {QStringLiteral("TIPO_AL"), QStringLiteral("CLASS_AL")}},
        {"extra",
         [](TDM& d, ApresentadorMensagens& a) { return new TFrmExtra(d, a); },
         {QStringLiteral("TIPO_TCE")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::unique_ptr<RegistroMapeamento> janela(caso.cria(dm, ap));
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
        confereColunasVisiveis(*janela->DBGrid1, *janela->modelo(), caso.codigos);
        janela->close();
    }
}

// Qt's own dialogs and the program's boxes: on the screen, in Portuguese, their texts whole. The
// generator's folder dialog is Qt's (not the desktop's): it lists the folders with their type and
// date, every column in sight.
TEST_F(Tela, QtsDialogsAndTheBoxesFitTheScreenInPortuguese) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("SAIDA")));
    {
        // A folder dialog closed earlier with its columns narrowed: Qt keeps their widths, in
        // the user's settings, for the next one.
        QFileDialog antes;
        antes.setOption(QFileDialog::DontUseNativeDialog, true);
        QHeaderView* titulos = antes.findChild<QTreeView*>(QStringLiteral("treeView"))->header();
        titulos->setStretchLastSection(false);
        titulos->setSectionResizeMode(QHeaderView::Interactive);
        for (int coluna = 0; coluna < titulos->count(); ++coluna) {
            titulos->resizeSection(coluna, 20);
        }
    }
    ModuloLayouts layouts;
    TFrmGerador gerador(dm, layouts, ap);
    gerador.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gerador));
    bool visto = false;
    QTimer vigia;
    vigia.setInterval(5);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo || !dialogo->isVisible()) {
            return;
        }
        vigia.stop();
        visto = true;
        dialogo->setDirectory(pasta.path());
        confereDialogoPasta(*dialogo);
        dialogo->reject();
    });
    vigia.start();
    gerador.findChild<QToolButton*>(QStringLiteral("sb"))->click();
    EXPECT_TRUE(visto);
    gerador.hide();

    // A box of the longest kind: the database that could not be opened, named by its ends.
    ApresentadorCaixas caixas;
    Mensagem longa = mensagemErro(
        QStringLiteral("A base de dados não foi encontrada ou não pode ser lida:\r") +
        QString(100, u'X') + QStringLiteral("...") + QString(100, u'Y') +
        QStringLiteral("\r\rVerifique a pasta informada em Caminho_Base_Dados e o ano informado "
                       "em Ano, no arquivo ZORV.INI.\r\rMensagem do banco de dados:\r") +
        QString(400, u'Z'));
    bool vista = false;
    test::naProximaCaixa([&](QMessageBox& caixa) {
        vista = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&caixa));
        QCoreApplication::processEvents();
        confereNaTela(caixa);
        salvaTela(QStringLiteral("caixa-longa"));
        caixa.accept();
    });
    caixas.mostra(longa);
    EXPECT_TRUE(vista);
}

// A box whose text is taller than the screen (a long problem list, an engine's long text) keeps
// inside it, with its details open too; the details hold the whole text, and what the box held
// in them before.
TEST_F(Tela, ABoxTallerThanTheScreenKeepsInsideWithTheWholeTextInItsDetails) {
    QStringList lista;
    for (int i = 1; i <= 80; ++i) {
        lista << QStringLiteral("Erro ao importar o Subgrupo 0001.%1").arg(i);
    }
    const struct {
        const char* nome;
        QString texto;
        QString detalhes;
    } casos[] = {
        {"lista", lista.join(u'\r'), QStringLiteral("Registros recusados: 80")},
        {"texto-do-banco",
         QStringLiteral("Mensagem do banco de dados:\r") +
             QStringLiteral("lock conflict on no wait transaction ").repeated(90),
         QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Mensagem m = mensagemErro(c.texto);
        m.detalhes = c.detalhes;
        QStringList vistas;
        QString detalhes;
        test::naProximaCaixa([&](QMessageBox& caixa) {
            // A box that reached past the screen is also a failed check: it is answered anyway.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&caixa));
            QCoreApplication::processEvents();
            confereNaTela(caixa);
            vistas << caixa.text();
            for (QAbstractButton* b : caixa.buttons()) {
                if (caixa.buttonRole(b) == QMessageBox::ActionRole) {
                    b->click();
                }
            }
            QCoreApplication::processEvents();
            confereNaTela(caixa);
            salvaTela(QStringLiteral("caixa-alta-") + QString::fromLatin1(c.nome));
            detalhes = caixa.detailedText();
            caixa.accept();
        });
        ApresentadorCaixas().mostra(m);
        ASSERT_EQ(vistas.size(), 1);
        EXPECT_TRUE(vistas[0].startsWith(textoParaTela(c.texto).left(20))) << qPrintable(vistas[0]);
        EXPECT_TRUE(detalhes.contains(textoParaTela(c.texto)));
        EXPECT_TRUE(detalhes.contains(c.detalhes));
    }
}
