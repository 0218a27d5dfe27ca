/*
 * Builds the register window for TCEAL_PUBL publication declarations: type, bimester, year, date
 * and place sit in a one-row grid bound to CdsPubl, and the long text lives in a separate panel.
 * btntextoClick shows that panel over the whole form and hides the base's PnInc and PnConf panels,
 * until btnpntextoClick brings them back. aoMostrar and resizeEvent keep the panel sized to the
 * window, 5 pixels inside each edge, even while it is hidden, so it opens at the right size.
 */
#include "ui/registers/Publicacao.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "ui/registers/base/Modos.h"

namespace tceto {

TFrmPublicacao::TFrmPublicacao(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : TFormBase(dm, apresentador, FamiliaRegistro::Tabela, dono), CdsPubl(conexaoDe(dm)) {
    defineTitulo(QStringLiteral("   Declaração de Publicação RGF/RREO"));
    // TIPO DESC puts RREO before RGF within the same year and bimester.
    CdsPubl.defineSql(
        QStringLiteral("SELECT * FROM TCEAL_PUBL ORDER BY EXERCICIO,BIMESTRE,TIPO DESC"));
    // The table has no key: a declaration is found by what was read, its text compared as read,
    // so that another user's change of any of them is never overwritten.
    CdsPubl.defineModoAtualizacao(ModoAtualizacao::TodosCampos);

    auto* campos = new QWidget(this);
    auto* grade = new QGridLayout(campos);
    grade->setContentsMargins(0, 0, 0, 0);
    // coluna advances with each poe call, so controls land left to right in the order they are
    // added.
    int coluna = 0;
    // Each control gets its caption on row 0 and sits on row 1. A stretch of 0 keeps a column at
    // its control's width, so only the place of publication (stretch 1) takes the extra room.
    const auto poe = [&](const QString& rotulo, QWidget* controle, int estica) {
        grade->addWidget(new QLabel(rotulo, campos), 0, coluna);
        grade->addWidget(controle, 1, coluna);
        grade->setColumnStretch(coluna, estica);
        ++coluna;
    };

    DBComboBox1 = new QComboBox(campos);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->addItems({QStringLiteral("RGF"), QStringLiteral("RREO")});
    DBComboBox1->setCurrentIndex(-1);
    DBComboBox1->setMinimumWidth(70);
    poe(QStringLiteral("Tipo"), DBComboBox1, 0);

    DBEdit1 = new QLineEdit(campos);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setMaxLength(1);
    DBEdit1->setFixedWidth(40);
    poe(QStringLiteral("Bim."), DBEdit1, 0);

    DBEdit2 = new QLineEdit(campos);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(4);
    DBEdit2->setFixedWidth(50);
    poe(QStringLiteral("Exerc."), DBEdit2, 0);

    DBDateEdit1 = new CampoData(campos);
    DBDateEdit1->setObjectName(QStringLiteral("DBDateEdit1"));
    DBDateEdit1->setMinimumWidth(110);
    poe(QStringLiteral("Data Publicação"), DBDateEdit1, 0);

    DBEdit3 = new QLineEdit(campos);
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    DBEdit3->setMaxLength(255);
    poe(QStringLiteral("Local de Publicação"), DBEdit3, 1);

    btntexto = new QPushButton(QStringLiteral("&Texto"), campos);
    btntexto->setObjectName(QStringLiteral("btntexto"));
    btntexto->setCursor(Qt::PointingHandCursor);
    btntexto->setAutoDefault(false);
    // The button takes the next free column of row 1, with no caption above it.
    grade->addWidget(btntexto, 1, coluna);
    area()->addWidget(campos);

    // The text panel lies over the whole window, outside its layout.
    pntexto = new QWidget(this);
    pntexto->setObjectName(QStringLiteral("pntexto"));
    pntexto->setAutoFillBackground(true);
    auto* pl = new QVBoxLayout(pntexto);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    auto* tituloTexto = new QLabel(QStringLiteral("   Texto da Publicação"), pntexto);
    // The panel's title copies PnTitulo's height, alignment and style so it matches the form's own
    // title band; PnTitulo must already exist when this runs.
    tituloTexto->setFixedHeight(PnTitulo->height());
    tituloTexto->setAlignment(PnTitulo->alignment());
    tituloTexto->setStyleSheet(PnTitulo->styleSheet());
    pl->addWidget(tituloTexto);
    DBMemo1 = new QPlainTextEdit(pntexto);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    pl->addWidget(DBMemo1, 1);
    auto* rodape = new QWidget(pntexto);
    rodape->setFixedHeight(43);
    auto* rl = new QHBoxLayout(rodape);
    rl->addStretch();
    btnpntexto = new QPushButton(QStringLiteral("&Fechar"), rodape);
    btnpntexto->setObjectName(QStringLiteral("btnpntexto"));
    btnpntexto->setCursor(Qt::PointingHandCursor);
    btnpntexto->setAutoDefault(false);
    btnpntexto->setFixedSize(86, 33);
    rl->addWidget(btnpntexto);
    pl->addWidget(rodape);
    // The panel stays hidden until btntexto opens it.
    pntexto->hide();

    // The text is reached only while a declaration is being edited: both buttons follow edit
    // mode instead of browse mode.
    defineTag(btntexto, 2);
    defineTag(btnpntexto, 2);
    connect(btntexto, &QPushButton::clicked, this, &TFrmPublicacao::btntextoClick);
    connect(btnpntexto, &QPushButton::clicked, this, &TFrmPublicacao::btnpntextoClick);

    vinculaCampo(DBComboBox1, QStringLiteral("TIPO"));
    vinculaCampo(DBEdit1, QStringLiteral("BIMESTRE"));
    vinculaCampo(DBEdit2, QStringLiteral("EXERCICIO"));
    vinculaCampo(DBDateEdit1, QStringLiteral("DATA"));
    vinculaCampo(DBEdit3, QStringLiteral("LOCAL"));
    // As with the account field in the link register, Enter and the arrows stay inside the memo,
    // so new lines can be typed.
    vinculaCampo(DBMemo1, QStringLiteral("TEXTO"), false);
    // The text is not required; only these five fields are.
    defineObrigatorio(DBComboBox1, QStringLiteral("Campo \"Tipo\" não pode ser vazio!!!"));
    defineObrigatorio(DBEdit1, QStringLiteral("Campo \"Bimestre\" não pode ser vazio!!!"));
    defineObrigatorio(DBEdit2, QStringLiteral("Campo \"Exercício\" não pode ser vazio!!!"));
    defineObrigatorio(DBDateEdit1,
                      QStringLiteral("Campo \"Data Publicação\" não pode ser vazio!!!"));
    defineObrigatorio(DBEdit3,
                      QStringLiteral("Campo \"Local de Publicação\" não pode ser vazio!!!"));

    // The browse table leaves out the text column.
    defineDados(CdsPubl, {{QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                          {QStringLiteral("BIMESTRE"), QStringLiteral("Bim.")},
                          {QStringLiteral("EXERCICIO"), QStringLiteral("Exerc.")},
                          {QStringLiteral("DATA"), QStringLiteral("Dt. Publ.")},
                          {QStringLiteral("LOCAL"), QStringLiteral("Local")}});
    resize(640, 400);
}

void TFrmPublicacao::aoMostrar() {
    posicionaPainelTexto();
}

void TFrmPublicacao::resizeEvent(QResizeEvent* evento) {
    TFormBase::resizeEvent(evento);
    posicionaPainelTexto();
}

void TFrmPublicacao::posicionaPainelTexto() {
    // std::max keeps the size at 0 when the window is narrower or shorter than the 10-pixel
    // margin. For example, a 640×400 window gives a 630×390 panel at (5,5).
    pntexto->setGeometry(5, 5, std::max(0, width() - 10), std::max(0, height() - 10));
}

void TFrmPublicacao::btntextoClick() {
    posicionaPainelTexto();
    // The base's insert and confirm panels stay hidden while the text is open; only
    // btnpntextoClick shows them again.
    PnInc->hide();
    PnConf->hide();
    pntexto->show();
    // raise puts the panel above the form's laid-out widgets, which it overlaps.
    pntexto->raise();
    DBMemo1->setFocus();
}

void TFrmPublicacao::btnpntextoClick() {
    pntexto->hide();
    PnInc->show();
    PnConf->show();
}

}  // namespace tceto
