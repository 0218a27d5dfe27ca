/*
 * Lets the user search the entities that have records in DESDIS or RECDIS. The rows are read by a
 * query on the data module's connection, ordered by name, and the query is reopened on each show.
 * Key presses on the grid pass through eventFilter: Enter confirms, and a printable key sorts by
 * NOME and moves to the first name that begins with it. A click on a column title sorts by that
 * column.
 */
#include "ui/lookups/LocalizaEmpresa.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "db/TDM.h"

namespace tceto {

namespace {

const QString kCampos[] = {QStringLiteral("EMPRESA"), QStringLiteral("NOME")};

}  // namespace

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(TDM& dm, ApresentadorMensagens& apresentador,
                                         QWidget* dono)
    : JanelaLocaliza(apresentador, dono, QStringLiteral("gridpesquisa"), QStringLiteral("Panel1"),
                     QStringLiteral("btncancel")),
      cdsLocEmpresa([&dm]() -> Conexao& { return dm.conexaoAberta(); }) {
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    // No border icons: the window is left through its buttons or Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    defineTabela(cdsLocEmpresa, {{kCampos[0], kCampos[0], 8}, {kCampos[1], kCampos[1], 40}});
    defineTituloBanda(QStringLiteral("   PESQUISA DE ENTIDADES"));
    resize(560, 420);
    grade()->installEventFilter(this);
    grade()->horizontalHeader()->setSectionsClickable(true);
    connect(grade()->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrmPesquisaEmpresa::gridpesquisaTitleClick);
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa() {
    cdsLocEmpresa.fecha();
}

void TFrmPesquisaEmpresa::carrega() {
    // Closing first lets each show run the query again with the SQL set below.
    cdsLocEmpresa.fecha();
    cdsLocEmpresa.defineSql(
        QStringLiteral("select A.EMPRESA, A.NOME from TABEMPRESA A WHERE EMPRESA>=0 ") +
        QStringLiteral(" AND (A.EMPRESA IN (SELECT EMPRESA FROM DESDIS) OR A.EMPRESA IN (SELECT "
                       "EMPRESA FROM RECDIS)) ") +
        QStringLiteral(" order by A.NOME "));
    cdsLocEmpresa.abre();
}

void TFrmPesquisaEmpresa::gridpesquisaKeyPress(QChar tecla) {
    if (tecla == QLatin1Char('\r')) {
        BtnOk()->click();
        return;
    }
    if (!cdsLocEmpresa.ativa()) {
        return;
    }
    // The index is set to NOME on every key. After a title click has sorted by EMPRESA, typing
    // therefore reorders the list by name again.
    cdsLocEmpresa.setIndexFieldNames(QStringLiteral("NOME"));
    // The match ignores case and compares only the start of the name. For example, "m" lands on
    // the first name that begins with M or m.
    cdsLocEmpresa.locate(QStringLiteral("NOME"), Value(QString(tecla)),
                         LocateOptions{.caseInsensitive = true, .partialKey = true});
    tabelaMudou();
}

void TFrmPesquisaEmpresa::gridpesquisaTitleClick(int coluna) {
    QCoreApplication::processEvents();
    // The column index selects from kCampos: 0 sorts by EMPRESA, 1 by NOME. Any other index is
    // ignored.
    if (!cdsLocEmpresa.ativa() || coluna < 0 || coluna >= static_cast<int>(std::size(kCampos))) {
        return;
    }
    cdsLocEmpresa.setIndexFieldNames(kCampos[coluna]);
    cdsLocEmpresa.first();
    tabelaMudou();
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* evento) {
    // Centred on the screen, not on the window that opened it.
    if (const QScreen* tela = screen()) {
        move(tela->availableGeometry().center() - rect().center());
    }
    JanelaLocaliza::showEvent(evento);
}

bool TFrmPesquisaEmpresa::eventFilter(QObject* objeto, QEvent* evento) {
    // Only key presses on the grid are handled. Return and Enter are consumed, and so is a single
    // printable character. Other keys, such as the arrows, reach the grid unchanged.
    if (objeto == grade() && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            gridpesquisaKeyPress(QLatin1Char('\r'));
            return true;
        }
        const QString texto = tecla->text();
        if (texto.size() == 1 && texto.at(0).isPrint()) {
            gridpesquisaKeyPress(texto.at(0));
            return true;
        }
    }
    return JanelaLocaliza::eventFilter(objeto, evento);
}

}  // namespace tceto
