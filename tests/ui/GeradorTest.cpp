#include "ui/run/Gerador.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "PdfTexto.h"
#include "RegistroTeste.h"
#include "core/Caminhos.h"
#include "core/ParametrosGerador.h"
#include "db/Comando.h"
#include "db/TDM.h"
#include "generator/FrameworkGerador.h"
#include "generator/FrameworkLayouts.h"
#include "support/TestDatabase.h"
#include "ui/AguardeVista.h"
#include "ui/main/FrmPrincipalQuintarel.h"
#include "ui/run/RelInconsistencia.h"
#include "ui/run/RelLog.h"

using namespace tceto;

namespace {

class Gravador : public ApresentadorMensagens {
  public:
    RespostaMensagem mostra(const Mensagem& m) override {
        textos << m.titulo + QStringLiteral(": ") + m.texto;
        if (janela) {
            gerarHabilitado.push_back(janela->botaoGerar()->isEnabled());
        }
        return RespostaMensagem::Ok;
    }
    QStringList textos;
    // Whether the run button was usable when each box came up.
    TFrmGerador* janela = nullptr;
    std::vector<bool> gerarHabilitado;
};

// A picture of a window for a person to look at, among the build's test artifacts.
void salvaImagemPara(QWidget& janela, const QString& nome) {
    const QString build = qEnvironmentVariable("TCETO_BUILD_DIR");
    if (!build.isEmpty()) {
        QDir().mkpath(build + QStringLiteral("/test-artifacts"));
        EXPECT_TRUE(janela.grab().save(build + QStringLiteral("/test-artifacts/") + nome));
    }
}

// The longest file name once in each state, with the given size texts.
void listaUmDeCadaEstado(VisaoExecucao& visao, int registros, const QString& tamanho) {
    const EstadoArquivo estados[] = {EstadoArquivo::Sucesso, EstadoArquivo::Indicativo,
                                     EstadoArquivo::Impeditivo, EstadoArquivo::SemRegistros};
    for (const EstadoArquivo estado : estados) {
        const int linha = visao.adicionaArquivo(
            QStringLiteral("ReceitaDespesaExtraOrcamentaria.xml"), QStringLiteral("03º Bimestre"));
        visao.atualizaArquivo(linha, {registros, QStringLiteral("31/12/2013"), tamanho, estado});
    }
}

// Three of the third bimester's files: enough to see every part of the list.
RegistroGeradores geradores(const std::function<void(FrameworkGerador&, const QString&)>& extra) {
    RegistroGeradores r;
    for (const char* nome : {"Orgao", "Funcao", "Credor", "InfoRemessa"}) {
        r.registra(
            QString::fromLatin1(nome), [nome, extra](FrameworkGerador& fw, RecursosGerador&) {
                QString arquivo;
                for (const EntradaOrdem& e : ordemGeradores(QStringLiteral("03"))) {
                    if (e.gerador == std::string(nome)) {
                        arquivo = QString::fromLatin1(e.arquivo);
                    }
                }
                const Layout& layout = *layoutDoArquivo(arquivo);
                fw.CRIAR_ARQ(fw.contexto().tipoArq, arquivo);
                fw.SQL(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA"), true);
                MemTable& tabela = fw.layouts().tabela(layout);
                reiniciaTabelaLayout(tabela, layout);
                extra(fw, QString::fromLatin1(nome));
                fw.Fecha_arq(fw.contexto().tipoArq, arquivo, tabela, fw.CdsGeral().recordCount());
            });
    }
    return r;
}

TEST(Gerador, ChoosesPeriodAndEntityRunsAndListsTheFiles) {
    const test::InstalacaoTeste inst = test::criaInstalacaoTeste(true);
    definePastaExecutavel(inst.raiz);
    QTemporaryDir saida;
    {
        ParametrosGerador parametros(PegaCaminho(QStringLiteral("D")));
        ASSERT_TRUE(parametros.grava(saida.path(), 7));
    }
    TDM dm;
    dm.conecta();
    const auto sql = [&dm](const char* texto) {
        Comando(dm.conexaoAberta(), QString::fromUtf8(texto)).executa();
    };
    sql("MERGE INTO TABEMPRESA T USING RDB$DATABASE ON T.EMPRESA = 1 WHEN NOT MATCHED THEN "
        "INSERT (EMPRESA, NOME) VALUES (1, 'PREFEITURA')");
    sql("UPDATE TABEMPRESA SET CODLO_TCE = COALESCE(CODLO_TCE, '0102001') WHERE EMPRESA = 1");
    // A code of six digits must reach the run whole, whatever the list shows.
    sql("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODLO_TCE) VALUES (123456, 'AAA FUNDO', "
        "'0102001')");

    Gravador gravador;
    ModuloLayouts layouts;
    TFrmGerador* janela = nullptr;
    bool conferido = false;
    bool cancelar = false;
    const RegistroGeradores registro = geradores([&](FrameworkGerador& fw, const QString& nome) {
        if (nome == QLatin1String("Funcao")) {
            fw.LOG(TipoProblema::Indicativo, QStringLiteral("p"), QStringLiteral("c"));
        }
        if (nome == QLatin1String("Orgao")) {
            // A generator's wait window, owned by the generator window, for its span only.
            {
                AguardeGeracao aguarde(fw.visao(), QStringLiteral("Aguarde\rPode Demorar!"));
                ASSERT_NE(frmAguardeVista(), nullptr);
                EXPECT_TRUE(frmAguardeVista()->isVisible());
                EXPECT_EQ(frmAguardeVista()->parentWidget(), janela);
                EXPECT_EQ(frmAguardeVista()->legenda(), QStringLiteral("Aguarde\nPode Demorar!"));
            }
            EXPECT_EQ(frmAguardeVista(), nullptr);
        }
        if (nome == QLatin1String("Credor")) {
            // During a run the choices stay locked and the window stays open.
            EXPECT_FALSE(janela->botaoGerar()->isEnabled());
            EXPECT_FALSE(janela->CbRef()->isEnabled());
            EXPECT_FALSE(janela->close());
            EXPECT_EQ(janela->aviso(), textoGeracaoEmAndamento());
            conferido = true;
            if (cancelar) {
                // Cancel only asks the run to stop: the choices wait for its real end.
                janela->botaoCancelar()->click();
                EXPECT_FALSE(janela->botaoGerar()->isEnabled());
                EXPECT_FALSE(janela->EdtLocal()->isEnabled());
            }
        }
    });
    std::vector<QString> relatorios;
    janela = new TFrmGerador(dm, layouts, gravador, registro);
    gravador.janela = janela;
    janela->defineExibicaoRelatorio([&](const DefinicaoRelatorio& d, const FonteRelatorio&) {
        relatorios.push_back(d.titulo);
    });
    bool emExecucao = false;
    QObject::connect(janela, &TFrmGerador::execucaoEmAndamento,
                     [&](bool valor) { emExecucao = valor; });
    janela->resize(1000, 640);
    janela->show();

    EXPECT_TRUE(janela->titulo().startsWith(QStringLiteral("   GERADOR XML (LAYOUT SICAP 2013)")));
    EXPECT_TRUE(janela->windowTitle().startsWith(QStringLiteral("TCE-TO (")));
    EXPECT_EQ(janela->CbRef()->count(), 9);
    EXPECT_EQ(janela->CbRef()->currentIndex(), -1);
    EXPECT_EQ(janela->EdtLocal()->text(), saida.path());
    // Position 7 of the settings lies outside this short list: no entity chosen.
    EXPECT_EQ(janela->CbEnt()->currentIndex(), -1);
    ASSERT_GE(janela->CbEnt()->count(), 2);
    EXPECT_EQ(janela->CbEnt()->itemText(0), QStringLiteral("123456 - AAA FUNDO"));
    const int prefeitura = janela->CbEnt()->findData(QVariant::fromValue(qint64(1)));
    ASSERT_GE(prefeitura, 0);
    EXPECT_TRUE(janela->CbEnt()->itemText(prefeitura).startsWith(QStringLiteral("00001 - ")));

    // No period: refused before anything starts.
    janela->botaoGerar()->click();
    EXPECT_EQ(gravador.textos.last(),
              QStringLiteral("Atenção: Selecione o Bimestre de Referência!"));

    janela->CbRef()->setCurrentIndex(3);
    janela->CbEnt()->setCurrentIndex(0);
    janela->botaoGerar()->click();
    EXPECT_EQ(gravador.textos.last(),
              QStringLiteral("Atenção: Arquivos gerados com erros Indicativos!"));
    // The end message comes with the window usable again, the refusal's reason gone.
    EXPECT_TRUE(gravador.gerarHabilitado.back());
    EXPECT_EQ(janela->aviso(), QString());
    EXPECT_EQ(relatorios, std::vector<QString>{definicaoRelLog().titulo});
    EXPECT_TRUE(conferido);
    EXPECT_FALSE(emExecucao);
    EXPECT_TRUE(janela->botaoGerar()->isEnabled());
    EXPECT_EQ(ParametrosGerador(PegaCaminho(QStringLiteral("D"))).unidade(), 0);

    QTreeWidget* lista = janela->lstArqs();
    ASSERT_EQ(lista->topLevelItemCount(), 4);
    const QStringList esperado[] = {
        {"Orgao.xml", "Arquivo Gerado com Sucesso", "Relacional", "1"},
        {"Funcao.xml", "Arquivo com Erros Indicativos", "Relacional", "1"},
        {"Credor.xml", "Arquivo Gerado com Sucesso", "Relacional", "1"},
        {"InfoRemessa.xml", "Arquivo Gerado com Sucesso", "03º Bimestre", "1"},
    };
    for (int i = 0; i < 4; ++i) {
        QTreeWidgetItem* item = lista->topLevelItem(i);
        EXPECT_EQ((QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}),
                  esperado[i]);
        EXPECT_TRUE(item->text(5).endsWith(QStringLiteral(" Kb")));
        EXPECT_EQ(lista->itemWidget(item, 1), nullptr);
    }
    EXPECT_TRUE(QFileInfo::exists(saida.filePath(QStringLiteral("BIM032013/Credor.xml"))));
    EXPECT_EQ(janela->p3()->maximum(), 27);
    EXPECT_EQ(janela->p3()->value(), 4);

    const QString build = qEnvironmentVariable("TCETO_BUILD_DIR");
    if (!build.isEmpty()) {
        QDir().mkpath(build + QStringLiteral("/test-artifacts"));
        janela->grab().save(build + QStringLiteral("/test-artifacts/Gerador.png"));
    }

    // A cancelled run: the rest of the period is not generated and no end message follows. The
    // file the Cancel stopped was not written: its row says so, with no bar left over it.
    cancelar = true;
    gravador.textos.clear();
    janela->botaoGerar()->click();
    EXPECT_EQ(gravador.textos, QStringList{QStringLiteral("Atenção: Geração dos Arquivos!")});
    ASSERT_EQ(lista->topLevelItemCount(), 3);
    EXPECT_EQ(lista->topLevelItem(1)->text(1), QStringLiteral("Arquivo com Erros Indicativos"));
    QTreeWidgetItem* cancelado = lista->topLevelItem(2);
    EXPECT_EQ(cancelado->text(0), QStringLiteral("Credor.xml"));
    EXPECT_EQ(cancelado->text(1), QStringLiteral("Não Gerado: Geração Cancelada"));
    EXPECT_EQ(lista->itemWidget(cancelado, 1), nullptr);
    EXPECT_FALSE(QFileInfo::exists(saida.filePath(QStringLiteral("BIM032013/Credor.xml"))));
    EXPECT_TRUE(janela->botaoGerar()->isEnabled());
    EXPECT_TRUE(janela->EdtLocal()->isEnabled());

    // Outside a run, Cancel closes the window, which frees itself.
    QPointer<TFrmGerador> guarda(janela);
    janela->botaoCancelar()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
    definePastaExecutavel(QString());
}

TEST(Gerador, AnUpperCaseEditHoldsCapitalsWhateverFillsIt) {
    QLineEdit edit;
    mantemMaiusculas(edit);
    edit.setText(QStringLiteral("c:\\dados\\ação\\"));  // a dialog's choice, a restored value
    EXPECT_EQ(edit.text(), QStringLiteral("C:\\DADOS\\AÇÃO\\"));
    edit.setText(QStringLiteral("ABC"));
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(edit.text(), QStringLiteral("AXBC"));
    EXPECT_EQ(edit.cursorPosition(), 2);
}

TEST(Gerador, FileListShowsEveryTextWholeAndSelectedRowsReadable) {
    TDM dm;
    ModuloLayouts layouts;
    Gravador gravador;
    TFrmGerador janela(dm, layouts, gravador);
    janela.resize(1000, 640);
    VisaoExecucao& visao = janela;
    QTreeWidget* lista = janela.lstArqs();
    listaUmDeCadaEstado(visao, 1234, QStringLiteral("1234,500 Kb"));
    // No column is narrower than its texts (and header) need.
    for (int coluna = 0; coluna < lista->columnCount(); ++coluna) {
        const int largura = lista->columnWidth(coluna);
        lista->resizeColumnToContents(coluna);
        EXPECT_GE(largura, lista->columnWidth(coluna)) << coluna;
        lista->setColumnWidth(coluna, largura);
    }

    // The selected row's status text stands out from its background.
    QTreeWidgetItem* item = lista->topLevelItem(2);
    lista->setCurrentItem(item);
    item->setSelected(true);
    const QImage imagem = lista->viewport()->grab().toImage();
    const QRect celula = lista->visualRect(lista->model()->index(2, 1));
    const QRgb fundo = imagem.pixel(celula.right() - 2, celula.center().y());
    int contrastantes = 0;
    for (int y = celula.top(); y <= celula.bottom(); ++y) {
        for (int x = celula.left(); x <= celula.right(); ++x) {
            if (std::abs(qGray(imagem.pixel(x, y)) - qGray(fundo)) > 100) {
                ++contrastantes;
            }
        }
    }
    EXPECT_GT(contrastantes, 50);
}

// A file's bar is over its row while the file is written, and only then: not before its first
// progress (the list lays its rows out again as it grows or scrolls), not after it is closed, and
// not when the run ends without closing it (the row then says the file was not generated).
TEST(Gerador, OnlyAFileBeingWrittenShowsABar) {
    TDM dm;
    ModuloLayouts layouts;
    Gravador gravador;
    TFrmGerador janela(dm, layouts, gravador);
    janela.resize(700, 500);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    VisaoExecucao& visao = janela;
    QTreeWidget* lista = janela.lstArqs();
    const auto barra = [&](int linha) {
        return qobject_cast<QProgressBar*>(lista->itemWidget(lista->topLevelItem(linha), 1));
    };
    const auto barraVisivel = [&](int linha) { return barra(linha) && barra(linha)->isVisible(); };

    const int fechado = visao.adicionaArquivo(QStringLiteral("Orgao.xml"), QStringLiteral("R"));
    const int aberto = visao.adicionaArquivo(QStringLiteral("Funcao.xml"), QStringLiteral("R"));
    janela.resize(720, 520);
    EXPECT_FALSE(barraVisivel(fechado));
    EXPECT_FALSE(barraVisivel(aberto));

    visao.progressoArquivo(fechado, 3, 10);
    ASSERT_TRUE(barraVisivel(fechado));
    EXPECT_EQ(barra(fechado)->value(), 3);
    EXPECT_EQ(barra(fechado)->maximum(), 10);
    visao.atualizaArquivo(fechado, {10, QStringLiteral("31/12/2013"), QStringLiteral("1,000 Kb"),
                                    EstadoArquivo::Sucesso});
    visao.progressoArquivo(fechado, 10, 10);
    EXPECT_EQ(barra(fechado), nullptr);

    visao.progressoArquivo(aberto, 0, 5);
    janela.resize(700, 500);
    ASSERT_TRUE(barraVisivel(aberto));
    visao.fimGeracao();
    EXPECT_EQ(barra(aberto), nullptr);
    EXPECT_EQ(lista->topLevelItem(aberto)->text(1), QStringLiteral("Arquivo não Gerado"));
    EXPECT_EQ(lista->topLevelItem(fechado)->text(1), QStringLiteral("Arquivo Gerado com Sucesso"));
}

// The legend under the list names every status a file can end in, each with its image.
TEST(Gerador, TheLegendNamesEveryStatusWithItsImage) {
    TDM dm;
    ModuloLayouts layouts;
    Gravador gravador;
    TFrmGerador janela(dm, layouts, gravador);
    const struct {
        EstadoArquivo estado;
        const char* texto;
    } legendas[] = {
        {EstadoArquivo::Sucesso, "Arquivo Gerado com Sucesso"},
        {EstadoArquivo::Indicativo, "Arquivo Criado com Erros Indicativos"},
        {EstadoArquivo::Impeditivo, "Arquivo Criado com Erros Impeditivos"},
        {EstadoArquivo::SemRegistros, "Arquivo sem Registros"},
    };
    const QList<QLabel*> rotulos = janela.findChildren<QLabel*>();
    for (const auto& l : legendas) {
        SCOPED_TRACE(l.texto);
        const auto texto = std::find_if(rotulos.begin(), rotulos.end(), [&](QLabel* r) {
            return r->text() == QString::fromUtf8(l.texto);
        });
        ASSERT_NE(texto, rotulos.end());
        // The image is the label just before the text in their row.
        const QList<QLayout*> disposicoes = janela.findChildren<QLayout*>();
        const auto legenda = std::find_if(disposicoes.begin(), disposicoes.end(),
                                          [&](QLayout* d) { return d->indexOf(*texto) > 0; });
        ASSERT_NE(legenda, disposicoes.end());
        const int posicao = (*legenda)->indexOf(*texto);
        auto* imagem = qobject_cast<QLabel*>((*legenda)->itemAt(posicao - 1)->widget());
        ASSERT_NE(imagem, nullptr);
        EXPECT_EQ(imagem->pixmap().toImage(), iconeEstado(l.estado).pixmap(16, 16).toImage());
    }
}

// However long an entity's name, the entity list does not widen the window: neither the width
// the window needs nor the one it asks for follows the names (the list shows a name whole when it
// opens).
TEST(Gerador, ALongEntityNameDoesNotWidenTheWindow) {
    const test::InstalacaoTeste inst = test::criaInstalacaoTeste(true);
    definePastaExecutavel(inst.raiz);
    TDM dm;
    dm.conecta();
    ModuloLayouts layouts;
    Gravador gravador;
    const auto larguras = [&] {
        TFrmGerador janela(dm, layouts, gravador);
        janela.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&janela));
        return std::pair(janela.minimumSizeHint().width(), janela.sizeHint().width());
    };
    const std::pair<int, int> curtos = larguras();
    EXPECT_LE(curtos.second, 800);
    Comando insere(dm.conexaoAberta(),
                   QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (?, ?)"));
    insere.defineTodos({Value(qint64(98765)), Value(QString(80, u'W'))});
    insere.executa();
    EXPECT_EQ(larguras(), curtos);
    definePastaExecutavel(QString());
}

// Offices still work on screens 800 pixels wide. Maximised in the main window there, the
// generator keeps the main window on the screen, every one of its controls inside it and every
// text of its list whole: the list scrolls instead.
TEST(Gerador, FitsAScreen800PixelsWideWithItsTextsWhole) {
    const test::InstalacaoTeste inst = test::criaInstalacaoTeste(true);
    definePastaExecutavel(inst.raiz);
    TDM dm;
    dm.conecta();
    // An entity name as long as the column holds.
    Comando insere(dm.conexaoAberta(),
                   QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (?, ?)"));
    insere.defineTodos({Value(qint64(98765)),
                        Value(QStringLiteral("FUNDO MUNICIPAL DE MANUTENCAO E DESENVOLVIMENTO DA "
                                             "EDUCACAO BASICA DO TOCANTINS"))});
    insere.executa();
    Gravador gravador;
    ModuloLayouts layouts;
    TFrmPrincipalQuintarel principal(dm, gravador, {QStringLiteral("Quintarel")});
    TFrmGerador* janela = nullptr;
    principal.defineGerador([&]() -> QWidget* {
        janela = new TFrmGerador(dm, layouts, gravador);
        return janela;
    });
    const QRect tela = principal.screen()->availableGeometry();
    if (tela.width() == 800) {
        principal.showMaximized();
    } else {
        // A larger screen: the window is given the width of the small one.
        principal.setGeometry(QRect(tela.topLeft(), QSize(800, 600)));
        principal.show();
    }
    principal.setExercicio(QStringLiteral("2013"));
    principal.setCliente(QStringLiteral("PREFEITURA MUNICIPAL DE CAPIM DOURADO - TO"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    principal.botao(ComandoPrincipal::GeradorXml)->click();
    ASSERT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));

    VisaoExecucao& visao = *janela;
    listaUmDeCadaEstado(visao, 1234567, QStringLiteral("99999,999 Kb"));
    visao.adicionaArquivo(QStringLiteral("Orgao.xml"), QStringLiteral("Relacional"));
    QCoreApplication::processEvents();

    EXPECT_LE(principal.frameGeometry().width(), 800);
    const QRect area = principal.rect();
    QTreeWidget* lista = janela->lstArqs();
    for (QWidget* controle : principal.findChildren<QWidget*>()) {
        // What lies in the list's viewport scrolls with it.
        if (!controle->isVisible() || lista->viewport()->isAncestorOf(controle)) {
            continue;
        }
        const QRect onde(controle->mapTo(&principal, QPoint(0, 0)), controle->size());
        EXPECT_TRUE(area.contains(onde))
            << controle->metaObject()->className() << " " << qPrintable(controle->objectName())
            << " at " << onde.x() << "," << onde.y() << " " << onde.width() << "x" << onde.height();
        // A label that does not wrap shows its text on one line, whole.
        if (auto* rotulo = qobject_cast<QLabel*>(controle); rotulo && !rotulo->wordWrap()) {
            EXPECT_GE(rotulo->contentsRect().width(),
                      rotulo->fontMetrics().horizontalAdvance(rotulo->text()))
                << qPrintable(rotulo->text());
        }
    }
    const QStringList cortados = test::textosCortados(*lista);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QStringLiteral("; ")).toStdString();
    salvaImagemPara(principal, QStringLiteral("gerador-800.png"));
    definePastaExecutavel(QString());
}

// A run asks the window for its events before every statement and after every record; the
// window handles them at most every 20 ms, so requests that come back to back within 20 ms of the
// last pass handle them once. The window's clock is moved by hand, and an event is kept posted:
// each pass handles it, and the next request posts another.
TEST(Gerador, EventsAreHandledAtMostEveryTwentyMilliseconds) {
    TDM dm;
    ModuloLayouts layouts;
    Gravador gravador;
    TFrmGerador janela(dm, layouts, gravador);
    qint64 agora = 1000;
    janela.defineRelogioEventos([&agora] { return agora; });
    VisaoExecucao& visao = janela;
    QObject alvo;
    bool postado = false;
    int passes = 0;
    // The clock's reading at each request, and the passes made up to it.
    const struct {
        qint64 ms;
        int passes;
    } pedidos[] = {{1000, 1}, {1000, 1}, {1005, 1}, {1019, 1}, {1020, 2},
                   {1020, 2}, {1039, 2}, {1040, 3}, {1100, 4}};
    for (const auto& p : pedidos) {
        SCOPED_TRACE(p.ms);
        agora = p.ms;
        if (!postado) {
            postado = true;
            QMetaObject::invokeMethod(
                &alvo,
                [&] {
                    postado = false;
                    ++passes;
                },
                Qt::QueuedConnection);
        }
        visao.processaEventos();
        EXPECT_EQ(passes, p.passes);
    }
    QCoreApplication::removePostedEvents(&alvo);
}

TEST(RelInconsistencia, RendersOneBlockPerCommitmentToPdf) {
    InconsistenciaVinculo a;
    a.nempg = 6;
    a.ficha = 10;
    a.grupoEmp = QStringLiteral("03");
    a.codigoEmp = QStringLiteral("009");
    a.vinTceEmpenho = QStringLiteral("102000000");
    a.grupoFicha = QStringLiteral("01");
    a.codigoFicha = QStringLiteral("001");
    a.vinculoFicha = QStringLiteral("001000000");
    a.valor = *Decimal::fromText(u"1234,5");
    InconsistenciaVinculo b = a;
    b.nempg = 7;
    b.valor = *Decimal::fromText(u"-0,1");

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("inconsistencia.pdf"));
    ASSERT_TRUE(
        exportaRelatorioPdf(definicaoRelInconsistencia(), fonteInconsistencias({a, b}), arquivo));
    test::guardaArtefato(arquivo, QStringLiteral("RelInconsistencia.pdf"));
    const QStringList paginas = test::paginasPdf(arquivo);
    ASSERT_EQ(paginas.size(), 1);
    const QString& p = paginas[0];
    EXPECT_TRUE(p.contains(QStringLiteral("ERRO DE INCONSISTÊNCIA")));
    EXPECT_TRUE(p.contains(QStringLiteral("PROBLEMAS NO RELACIONAMENTO DE VINCULOS")));
    EXPECT_EQ(p.count(QStringLiteral("VALOR:")), 2);
    EXPECT_EQ(p.count(QStringLiteral("DIFERÊNÇA:")), 2);
    EXPECT_EQ(p.count(QStringLiteral("Esses Códigos devem")), 2);
    EXPECT_TRUE(p.contains(QStringLiteral("1.234,50")));
    EXPECT_TRUE(p.contains(QStringLiteral("-0,10")));
    EXPECT_TRUE(p.contains(QStringLiteral("102000000")));
    EXPECT_TRUE(p.contains(QStringLiteral("001000000")));
    const qsizetype seis = p.indexOf(QRegularExpression(QStringLiteral("EMPENHO:\\s*6\\s")));
    const qsizetype sete = p.indexOf(QRegularExpression(QStringLiteral("EMPENHO:\\s*7\\s")));
    EXPECT_GE(seis, 0);
    EXPECT_LT(seis, sete);
}

}  // namespace
