/*
 * Implements the register tests' fixture and helpers. Each suite gets one test installation kept
 * in a static pointer for its whole run. Each test connects the window's data module and a second
 * connection to that installation, and every SQL helper goes through the second connection. The
 * remaining helpers read a grid as text, open and photograph a window, sample a cell's painted
 * colour, act on the next modal message box, list clipped texts, and move an installation file
 * aside for one test.
 */
#include "RegistroTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>
#include <algorithm>

#include "core/Caminhos.h"
#include "db/Comando.h"
#include "db/ConsultaSql.h"
#include "ui/ModeloTabela.h"

namespace tceto::test {

// Shared by every test of the running suite. It is created in SetUpTestSuite and freed in
// TearDownTestSuite.
InstalacaoTeste* RegistroTeste::inst = nullptr;

void RegistroTeste::SetUpTestSuite() {
    inst = new InstalacaoTeste(criaInstalacaoTeste(true));
    definePastaExecutavel(inst->raiz);
}

void RegistroTeste::TearDownTestSuite() {
    delete inst;
    inst = nullptr;
}

void RegistroTeste::SetUp() {
    // Set again before each test, so the data module connects to this suite's installation.
    definePastaExecutavel(inst->raiz);
    dm.conecta();
    // The second connection reuses the data module's client but opens a session of its own, so its
    // statements commit apart from the window's transaction.
    outra.defineCliente(dm.Conexao.clienteCompartilhado());
    outra.conecta({inst->banco, QString::fromLatin1(kUsuario), QString::fromLatin1(kSenha),
                   QString::fromLatin1(kPapel)});
}

void RegistroTeste::executa(const char* sql) {
    Comando(outra, QString::fromUtf8(sql)).executa();
}

QStringList RegistroTeste::linhas(const QString& sql) {
    // The query is given a function that returns the second connection, rather than the connection
    // itself.
    ConsultaSql q([this]() -> Conexao& { return outra; });
    q.defineSql(sql);
    QStringList r;
    for (q.abre(); !q.eof(); q.proximo()) {
        QStringList campos;
        for (int i = 0; i < q.cursor().quantidadeColunas(); ++i) {
            campos << q.cursor().texto(i);
        }
        // For example, a row of three columns gives "RGF|1|2013".
        r << campos.join(u'|');
    }
    return r;
}

QStringList RegistroTeste::grade(const ModeloTabela& modelo, const QStringList& campos) {
    QList<int> colunas;
    for (const QString& campo : campos) {
        colunas << modelo.colunaDoCampo(campo);
    }
    // Runs only when no fields were named: then every column is taken, in model order.
    for (int c = 0; campos.isEmpty() && c < modelo.columnCount(); ++c) {
        colunas << c;
    }
    QStringList r;
    for (int l = 0; l < modelo.rowCount(); ++l) {
        QStringList celulas;
        for (int c : colunas) {
            celulas << modelo.index(l, c).data().toString();
        }
        r << celulas.join(u'|');
    }
    return r;
}

void RegistroTeste::abre(QWidget& janela) {
    janela.show();
    janela.activateWindow();
    // A failed ASSERT returns from this helper only. The calling test goes on with a window that
    // may not be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
}

void RegistroTeste::salvaImagem(QWidget& janela, const QString& nome) {
    // The folder comes from TCETO_BUILD_DIR, or the current folder when that variable is unset.
    const QString pasta = qEnvironmentVariable("TCETO_BUILD_DIR", QDir::currentPath());
    ASSERT_TRUE(janela.grab().save(pasta + u'/' + nome));
}

QColor corDaCelula(QTableView& grade, int linha, int coluna) {
    const QImage imagem = grade.viewport()->grab().toImage();
    const QRect celula = grade.visualRect(grade.model()->index(linha, coluna));
    // The sample is taken 3 pixels inside the cell's right edge, clamped to the viewport. For
    // example, a cell ending at x=199 in a viewport 150 wide is sampled at x=146.
    const int direita = std::min(celula.right(), grade.viewport()->width() - 1);
    return imagem.pixelColor(direita - 3, celula.center().y());
}

void naProximaCaixa(std::function<void(QMessageBox& caixa)> acao) {
    // The timer has no parent. It polls every 5 ms, and it stops and schedules its own deletion
    // before running acao, so acao runs at most once.
    auto* vigia = new QTimer;
    vigia->setInterval(5);
    QObject::connect(vigia, &QTimer::timeout, [vigia, acao = std::move(acao)] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (caixa == nullptr || !caixa->isVisible()) {
            return;
        }
        vigia->stop();
        vigia->deleteLater();
        acao(*caixa);
    });
    vigia->start();
}

namespace {

QStringList cortados(QAbstractItemView& vista, const QHeaderView& cabecalho) {
    const QAbstractItemModel& modelo = *vista.model();
    // The text margin is twice the style's focus-frame margin plus one; a margin of 3 gives 8.
    // With that, a title 70 pixels wide counts as clipped in a section narrower than 78.
    const int margem =
        2 * (vista.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &vista) + 1);
    const int icone = vista.iconSize().isValid()
                          ? vista.iconSize().width()
                          : vista.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &vista);
    const QFontMetrics medida(vista.font());
    const QFontMetrics medidaTitulo(cabecalho.font());
    QStringList cortados;
    for (int c = 0; c < modelo.columnCount(); ++c) {
        const int largura = cabecalho.sectionSize(c);
        const QString titulo = modelo.headerData(c, Qt::Horizontal).toString();
        if (largura < medidaTitulo.horizontalAdvance(titulo) + margem) {
            // A clipped title is reported with row -1.
            cortados << QStringLiteral("-1,%1: %2").arg(c).arg(titulo);
        }
        // The rows shown: those under the view's root (a folder list shows one folder's).
        const QModelIndex raiz = vista.rootIndex();
        for (int l = 0; l < modelo.rowCount(raiz); ++l) {
            const QModelIndex celula = modelo.index(l, c, raiz);
            const QString texto = celula.data().toString();
            // An icon beside the text takes its width and a margin of its own.
            const int extra = celula.data(Qt::DecorationRole).isNull() ? 0 : icone + margem;
            if (largura < medida.horizontalAdvance(texto) + margem + extra) {
                cortados << QStringLiteral("%1,%2: %3").arg(l).arg(c).arg(texto);
            }
        }
    }
    return cortados;
}

}  // namespace

QStringList textosCortados(QTableView& grade) {
    return cortados(grade, *grade.horizontalHeader());
}

QStringList textosCortados(QTreeView& lista) {
    return cortados(lista, *lista.header());
}

ArquivoTrocado::ArquivoTrocado(const QString& arquivo) : arquivo_(arquivo) {
    // A stale ".orig" from an earlier run is removed first, because QFile::rename does not
    // overwrite an existing file.
    QFile::remove(arquivo_ + QStringLiteral(".orig"));
    QFile::rename(arquivo_, arquivo_ + QStringLiteral(".orig"));
}

ArquivoTrocado::~ArquivoTrocado() {
    // Whatever the test left at the path is removed, so the saved file can be renamed back into
    // place.
    QFile::remove(arquivo_);
    QFile::rename(arquivo_ + QStringLiteral(".orig"), arquivo_);
}

}  // namespace tceto::test
