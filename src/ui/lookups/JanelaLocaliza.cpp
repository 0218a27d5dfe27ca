/*
 * Builds the lookup dialog: a title band, a read-only grid with whole-row selection painted by
 * PintorGrade, and a band with the confirm and cancel buttons. A subclass's carrega fills the
 * table, and defineTabela must have bound it before the dialog is shown, since showEvent loads and
 * redraws it. Errors while loading on show are reported once the modal loop runs, and then the
 * dialog is rejected. JanelaLocalizaConsulta reopens an SQL query on the data module's connection
 * at each load.
 */
#include "ui/lookups/JanelaLocaliza.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Caminhos.h"
#include "core/Versao.h"
#include "data/Pacote.h"
#include "db/ErroBanco.h"
#include "db/TDM.h"
#include "ui/BandaTitulo.h"
#include "ui/ModeloTabela.h"
#include "ui/PintorGrade.h"

namespace tceto {

QString legendaVersao() {
    return QStringLiteral("TCE-TO (Vrs. ") + VersaoExe() + QLatin1Char(')');
}

// The known error types are tried in turn for their own message text; any other exception falls
// back to what(), read as UTF-8.
Mensagem mensagemErroLeitura(const std::exception& erro) {
    if (const auto* banco = dynamic_cast<const ErroBanco*>(&erro)) {
        return mensagemErro(banco->texto());
    }
    if (const auto* pacote = dynamic_cast<const ErroPacote*>(&erro)) {
        return mensagemErro(pacote->message());
    }
    if (const auto* caminho = dynamic_cast<const ErroCaminho*>(&erro)) {
        return mensagemErro(caminho->message());
    }
    if (const auto* tabela = dynamic_cast<const MemTableError*>(&erro)) {
        return mensagemErro(tabela->message());
    }
    return mensagemErro(QString::fromUtf8(erro.what()));
}

JanelaLocaliza::JanelaLocaliza(ApresentadorMensagens& apresentador, QWidget* dono,
                               const QString& nomeGrade, const QString& nomeBanda,
                               const QString& nomeCancela)
    : QDialog(dono), apresentador_(apresentador) {
    montaTela(nomeGrade, nomeBanda, nomeCancela);
}

JanelaLocaliza::~JanelaLocaliza() = default;

void JanelaLocaliza::montaTela(const QString& nomeGrade, const QString& nomeBanda,
                               const QString& nomeCancela) {
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    pnTitulo_ = criaBandaTitulo(this, QStringLiteral("Tahoma"), 1);

    grade_ = new QTableView(this);
    grade_->setObjectName(nomeGrade);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->verticalHeader()->setDefaultSectionSize(18);
    grade_->verticalHeader()->setVisible(false);
    grade_->horizontalHeader()->setHighlightSections(false);
    grade_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The last column takes the spare width until estendeColuna gives it to another column.
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setItemDelegate(new PintorGrade(grade_));
    // A double-click takes the same path as pressing Confirmar, and so ends in accept.
    connect(grade_, &QTableView::doubleClicked, this, [this] { btnOk_->click(); });

    pnConf_ = new QFrame(this);
    pnConf_->setObjectName(nomeBanda);
    pnConf_->setFixedHeight(43);
    pnConf_->setAutoFillBackground(true);
    QPalette paleta = pnConf_->palette();
    paleta.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8));
    pnConf_->setPalette(paleta);

    btnOk_ = new QPushButton(QStringLiteral("&Confirmar"), pnConf_);
    btnOk_->setObjectName(QStringLiteral("BtnOk"));
    btnCancel_ = new QPushButton(QStringLiteral("Cancela&r"), pnConf_);
    btnCancel_->setObjectName(nomeCancela);
    for (QPushButton* botao : {btnOk_, btnCancel_}) {
        botao->setFixedSize(86, 33);
        botao->setCursor(Qt::PointingHandCursor);
        // Enter in the grid must not confirm by way of a default button.
        botao->setAutoDefault(false);
        botao->setDefault(false);
    }
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* banda = new QHBoxLayout(pnConf_);
    banda->setContentsMargins(8, 4, 8, 4);
    banda->addStretch(1);
    banda->addWidget(btnOk_);
    banda->addWidget(btnCancel_);

    auto* tudo = new QVBoxLayout(this);
    tudo->setContentsMargins(0, 0, 0, 0);
    tudo->setSpacing(0);
    tudo->addWidget(pnTitulo_);
    tudo->addWidget(grade_, 1);
    tudo->addWidget(pnConf_);
}

void JanelaLocaliza::defineTabela(MemTable& tabela, const std::vector<ColunaLocaliza>& colunas) {
    tabela_ = &tabela;
    modelo_ = new ModeloTabela(tabela, this);
    QList<ModeloTabela::Coluna> colunasModelo;
    for (const ColunaLocaliza& c : colunas) {
        colunasModelo.append({c.campo, c.titulo});
    }
    modelo_->defineColunas(colunasModelo);
    modelo_->vincula(grade_);
    const QFontMetrics medida(font());
    // Wide enough for the title and for the field's width in characters.
    for (size_t i = 0; i < colunas.size(); ++i) {
        // Each column gets the wider of its width in '0' digits and its title, plus 12. Example:
        // '0' 6 px wide and largura 10 give 60; with a title of 45 px the column is 72.
        const int largura =
            std::max(medida.horizontalAdvance(QLatin1Char('0')) * colunas[i].largura,
                     medida.horizontalAdvance(colunas[i].titulo));
        grade_->setColumnWidth(static_cast<int>(i), largura + 12);
    }
}

void JanelaLocaliza::estendeColuna(int coluna) {
    // The stretch moves from the last column to the given one.
    grade_->horizontalHeader()->setStretchLastSection(false);
    grade_->horizontalHeader()->setSectionResizeMode(coluna, QHeaderView::Stretch);
}

QLabel* JanelaLocaliza::rotulo(const QString& nomeObjeto) {
    // Created on the first call only; later calls return the same label and ignore the name
    // passed.
    if (rotulo_ == nullptr) {
        rotulo_ = new QLabel(pnConf_);
        rotulo_->setObjectName(nomeObjeto);
        QFont negrito = rotulo_->font();
        negrito.setBold(true);
        rotulo_->setFont(negrito);
        poeNaBanda(rotulo_);
    }
    return rotulo_;
}

void JanelaLocaliza::poeNaBanda(QWidget* controle) {
    controle->setParent(pnConf_);
    // Inserted at position 0, before the stretch, so it sits at the band's left while the buttons
    // stay right. A later control goes further left.
    static_cast<QHBoxLayout*>(pnConf_->layout())->insertWidget(0, controle);
}

void JanelaLocaliza::defineTituloBanda(const QString& texto) {
    pnTitulo_->setText(texto);
}

void JanelaLocaliza::tabelaMudou() {
    modelo_->atualiza();
}

QString JanelaLocaliza::campo(const QString& nome) const {
    // An unknown field name throws even on an empty table; an empty table gives an empty text.
    const int indice = tabela_->fieldIndexOrThrow(nome);
    return tabela_->isEmpty() ? QString() : tabela_->asText(indice);
}

void JanelaLocaliza::recarrega() {
    // A failed reload only reports the error: the dialog stays open, and the grid is redrawn with
    // whatever the table now holds.
    try {
        carrega();
    } catch (const std::exception& erro) {
        apresentador_.mostra(mensagemErroLeitura(erro));
    }
    tabelaMudou();
}

void JanelaLocaliza::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // A show caused by the window system, such as a restore, does not load again.
    if (evento->spontaneous()) {
        return;
    }
    try {
        carrega();
        tabelaMudou();
        grade_->setFocus();
    } catch (const std::exception& erro) {
        // The grid is redrawn so it matches the table as it stands after the failure.
        tabelaMudou();
        // After the modal loop has started, so that ending it ends exec().
        QTimer::singleShot(0, this, [this, mensagem = mensagemErroLeitura(erro)] {
            apresentador_.mostra(mensagem);
            reject();
        });
    }
}

JanelaLocalizaConsulta::JanelaLocalizaConsulta(TDM& dm, ApresentadorMensagens& apresentador,
                                               QWidget* dono, const QString& sql,
                                               const std::vector<ColunaLocaliza>& colunas,
                                               const QString& tituloBanda, bool legendaVersao)
    : JanelaLocaliza(apresentador, dono),
      consulta_([&dm]() -> Conexao& { return dm.conexaoAberta(); }),
      legendaVersao_(legendaVersao) {
    consulta_.defineSql(sql);
    defineTabela(consulta_, colunas);
    defineTituloBanda(tituloBanda);
}

JanelaLocalizaConsulta::~JanelaLocalizaConsulta() = default;

void JanelaLocalizaConsulta::carrega() {
    if (legendaVersao_) {
        setWindowTitle(legendaVersao());
    }
    // Closing first makes each load run the SQL again, instead of keeping the rows already read.
    consulta_.fecha();
    consulta_.abre();
}

}  // namespace tceto
