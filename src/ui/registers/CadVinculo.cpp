/*
 * Builds the register window for TCEAL_VINCULO rows: code, description, type, purpose and account
 * fields bound to CdsVinculo columns, with the base form's table listing each row's court code,
 * description and account. Rows whose TCE column is "S" belong to the court, and linhaDoTce
 * decides this for the current row. permiteAlterar, campoAlterar, permiteExcluir and antesDeGravar
 * each branch on it, so a court row has its codes locked while editing, cannot be deleted and
 * skips the digit check. New rows get TCE "N" from valoresPadrao, and aposGravar re-reads the
 * saved row so the code the database forms appears.
 */
#include "ui/registers/CadVinculo.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "ui/lookups/LocSubGrupo.h"
#include "ui/lookups/LocalizaPCASP.h"

namespace tceto {

TFrmCadVinculo::TFrmCadVinculo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : TFormBase(dm, apresentador, FamiliaRegistro::Tabela, dono), CdsVinculo(conexaoDe(dm)) {
    setObjectName(QStringLiteral("FrmCadVinculo"));
    defineTitulo(QStringLiteral("   Cadastro de Vínculos do TCE-TO"));
    // Ordered by the three code columns, so the links of one group and subgroup sit together in
    // the table.
    CdsVinculo.defineSql(
        QStringLiteral("select * from tceal_vinculo order by grupo, subgrupo, desdobro"));
    // Each update matches the row on all of its columns, which is why aposGravar re-reads the row
    // after every save.
    CdsVinculo.defineModoAtualizacao(ModoAtualizacao::TodosCampos);
    defineTrataErro(true);

    auto* campos = new QWidget(this);
    auto* grade = new QGridLayout(campos);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setHorizontalSpacing(6);
    // Plain line edit whose maxLength caps the characters typed; a width of 0 leaves the width to
    // the layout, as for the description and the purpose.
    const auto edita = [campos](const char* nome, int tamanho, int largura) {
        auto* e = new QLineEdit(campos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        if (largura > 0) {
            e->setFixedWidth(largura);
        }
        return e;
    };
    // The link's court code is the three codes joined: each one is digits, all of its width.
    const auto codigo = [&](const char* nome, int tamanho, int largura) {
        QLineEdit* e = edita(nome, tamanho, largura);
        // The pattern allows from 0 up to the field's width in digits, so a partial code can be
        // typed. The full width is enforced only in antesDeGravar: Grupo (width 4) accepts "12"
        // while typing but is refused on save.
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(tamanho)), e));
        return e;
    };
    // Puts a caption on grid row linha, spanning colunas columns from coluna.
    const auto rotulo = [&](const QString& texto, int linha, int coluna, int colunas = 1) {
        grade->addWidget(new QLabel(texto, campos), linha, coluna, 1, colunas);
    };

    // Created in tab order.
    DBEdit1 = codigo("DBEdit1", 4, 50);
    DBEdit2 = codigo("DBEdit2", 2, 40);
    SpeedButton1 = criaBotaoConsulta(campos, QStringLiteral("SpeedButton1"),
                                     QStringLiteral("Consulta tabela de SubGrupo"));
    DBEdit3 = codigo("DBEdit3", 3, 45);
    DBEdit4 = edita("DBEdit4", 150, 0);
    DBComboBox1 = new QComboBox(campos);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->addItems({QStringLiteral("1 - Federal"), QStringLiteral("2 - Estadual"),
                           QStringLiteral("3 - Municipal")});
    // Index -1 leaves the type blank instead of preselecting the first item.
    DBComboBox1->setCurrentIndex(-1);
    DBComboBox1->setMinimumWidth(120);
    DBEdit5 = edita("DBEdit5", 255, 0);
    // The account field takes up to 21 characters and has no validator.
    EdBalcoTCE = edita("EdBalcoTCE", 21, 150);
    BtnConsTCE = criaBotaoConsulta(campos, QStringLiteral("BtnConsTCE"),
                                   QStringLiteral("Consulta tabela de Codigos Patrimoniais"));

    rotulo(QStringLiteral("Grupo"), 0, 0);
    grade->addWidget(DBEdit1, 1, 0);
    // The SubGrupo caption spans columns 1 and 2, covering both the edit and its lookup button.
    rotulo(QStringLiteral("SubGrupo"), 0, 1, 2);
    grade->addWidget(DBEdit2, 1, 1);
    grade->addWidget(SpeedButton1, 1, 2);
    rotulo(QStringLiteral("Desdobro"), 0, 3);
    grade->addWidget(DBEdit3, 1, 3);
    rotulo(QStringLiteral("Descrição"), 0, 4, 3);
    grade->addWidget(DBEdit4, 1, 4, 1, 3);
    rotulo(QStringLiteral("Tipo"), 2, 0, 4);
    grade->addWidget(DBComboBox1, 3, 0, 1, 4);
    rotulo(QStringLiteral("Finalidade"), 2, 4);
    grade->addWidget(DBEdit5, 3, 4);
    rotulo(QStringLiteral("Conta Contábil PCASP"), 2, 5, 2);
    grade->addWidget(EdBalcoTCE, 3, 5);
    grade->addWidget(BtnConsTCE, 3, 6);
    // Only column 4 (description and purpose) stretches, so the code fields keep their fixed
    // widths when the window grows.
    grade->setColumnStretch(4, 1);
    area()->addWidget(campos);

    vinculaCampo(DBEdit1, QStringLiteral("GRUPO"));
    vinculaCampo(DBEdit2, QStringLiteral("SUBGRUPO"));
    vinculaCampo(DBEdit3, QStringLiteral("DESDOBRO"));
    vinculaCampo(DBEdit4, QStringLiteral("DESCRICAO"));
    vinculaCampo(DBComboBox1, QStringLiteral("TIPO"));
    vinculaCampo(DBEdit5, QStringLiteral("FINALIDADE"));
    // The account field keeps Enter and the arrows to itself.
    vinculaCampo(EdBalcoTCE, QStringLiteral("BALCO_TCE"), false);
    // Purpose and account are not required; only these five fields are.
    defineObrigatorio(DBEdit1, QStringLiteral("Campo \"Grupo\" não pode ser vazio!!!"));
    defineObrigatorio(DBEdit2, QStringLiteral("Campo \"SubGrupo\" não pode ser vazio!!!"));
    defineObrigatorio(DBEdit3, QStringLiteral("Campo \"Desdobro\" não pode ser vazio!!!"));
    defineObrigatorio(DBEdit4, QStringLiteral("Campo \"Descrição\" não pode ser vazio!!!"));
    defineObrigatorio(DBComboBox1, QStringLiteral("Campo \"Tipo\" não pode ser vazio!!!"));
    ligaBotao(SpeedButton1, [this] { SpeedButton1Click(); });
    ligaBotao(BtnConsTCE, [this] { BtnConsTCEClick(); });

    // VINCULO_TCE is listed but not bound to any field. It is the code the database forms.
    defineDados(CdsVinculo, {{QStringLiteral("VINCULO_TCE"), QStringLiteral("Vínculo")},
                             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                             {QStringLiteral("BALCO_TCE"), QStringLiteral("Conta")}});
    // The description takes the width the codes leave.
    defineLarguras({90, 0, 170});
    resize(720, 460);
}

bool TFrmCadVinculo::linhaDoTce() const {
    // Only the exact text "S" marks a court row. Any other text counts as the municipality's own
    // row.
    return CdsVinculo.value(QStringLiteral("TCE")).toText() == QStringLiteral("S");
}

bool TFrmCadVinculo::permiteAlterar() {
    // The court's links are still edited, in part: the user is told which fields stay open.
    if (linhaDoTce()) {
        // The warning does not block editing, because true is returned for both kinds of row;
        // campoAlterar then locks the code fields.
        apresentador().mostra({QStringLiteral("Vínculo definido pelo TCE-TO!!!\rSó poderá ser "
                                              "alterado o Tipo, Finalidade e Conta do Plano de "
                                              "Contas!"),
                               QStringLiteral("Erro"), IconeMensagem::Aviso});
    }
    return true;
}

QWidget* TFrmCadVinculo::campoAlterar() {
    // For the municipality's rows every field stays open and focus starts on the description.
    if (!linhaDoTce()) {
        return DBEdit4;
    }
    // Edit mode has just opened every field; the next switch of mode sets them anew.
    const QList<QWidget*> chave = {DBEdit1, DBEdit2, SpeedButton1, DBEdit3, DBEdit4};
    for (QWidget* w : chave) {
        w->setEnabled(false);
    }
    // Focus goes to the type, the first field still open.
    return DBComboBox1;
}

bool TFrmCadVinculo::permiteExcluir() {
    // The municipality's rows may always be deleted; court rows are refused with a warning.
    if (!linhaDoTce()) {
        return true;
    }
    apresentador().mostra(
        {QStringLiteral("Exclusão não permitida!!!\rVínculo definido pelo TCE!!!"),
         QStringLiteral("Erro"), IconeMensagem::Aviso});
    return false;
}

bool TFrmCadVinculo::antesDeGravar() {
    // The court's own codes are not the user's to change (their fields stay locked).
    if (linhaDoTce()) {
        return true;
    }
    // Each code must be exactly as long as its field's maxLength, all ASCII digits: Grupo 4,
    // SubGrupo 2, Desdobro 3. For example, SubGrupo "7" is refused with "deve ter 2 dígitos",
    // while "07" passes.
    const struct {
        QLineEdit* campo;
        const char* nome;
    } codigos[] = {{DBEdit1, "Grupo"}, {DBEdit2, "SubGrupo"}, {DBEdit3, "Desdobro"}};
    for (const auto& c : codigos) {
        const QString texto = c.campo->text();
        const bool completo = texto.size() == c.campo->maxLength() &&
                              std::all_of(texto.begin(), texto.end(),
                                          [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
        if (!completo) {
            apresentador().mostra({QStringLiteral("Campo \"%1\" deve ter %2 dígitos!!!")
                                       .arg(QString::fromLatin1(c.nome))
                                       .arg(c.campo->maxLength()),
                                   QStringLiteral("Atenção"), IconeMensagem::Aviso});
            // Focus goes to the first field that fails, and the fields after it are not checked.
            c.campo->setFocus();
            return false;
        }
    }
    return true;
}

void TFrmCadVinculo::valoresPadrao() {
    // Every new row starts as the municipality's, so linhaDoTce is false for it until the database
    // says otherwise.
    CdsVinculo.setValue(QStringLiteral("TCE"), Value(QStringLiteral("N")));
}

void TFrmCadVinculo::aposGravar() {
    // The database forms the link's court code: show it, and keep the row as the database holds
    // it, so that its next change finds it.
    if (!CdsVinculo.isEmpty()) {
        CdsVinculo.releRegistro();
        // The model's current row is refreshed first, and then the form fields are filled from the
        // re-read values.
        modelo()->atualizaLinhaAtual();
        mostraRegistro();
    }
}

void TFrmCadVinculo::SpeedButton1Click() {
    // The subgroup lookup runs modally; a cancel or an empty group leaves the fields unchanged.
    TFrmLocSubGrupo FrmLocSubGrupo(dm(), apresentador(), this);
    if (FrmLocSubGrupo.exec() != QDialog::Accepted) {
        return;
    }
    const QString grupo = FrmLocSubGrupo.campo(QStringLiteral("GRUPO"));
    if (grupo.isEmpty()) {
        return;
    }
    // DESDOBRA "N" marks a subgroup that may not be broken down. The user is warned and neither
    // field is set.
    if (FrmLocSubGrupo.campo(QStringLiteral("DESDOBRA")) == QStringLiteral("N")) {
        apresentador().mostra({QStringLiteral("Não é Permitido Desdobrar este Grupo/Subgrupo!!!"),
                               QStringLiteral("Atenção"), IconeMensagem::Aviso});
        return;
    }
    const QString subgrupo = FrmLocSubGrupo.campo(QStringLiteral("SUBGRUPO"));
    if (subgrupo == QStringLiteral("XX")) {
        apresentador().mostra({QStringLiteral("SubGrupo não Permitido!!!\rCrie um novo Subgrupo "
                                              "para o Grupo selecionado!!!"),
                               QStringLiteral("Atenção"), IconeMensagem::Aviso});
        return;
    }
    // Only group and subgroup are filled in; the desdobro is left for the user to type.
    poeValor(QStringLiteral("GRUPO"), grupo);
    poeValor(QStringLiteral("SUBGRUPO"), subgrupo);
}

void TFrmCadVinculo::BtnConsTCEClick() {
    // A cancel or an empty choice leaves the account as it was. Either way, focus returns to the
    // account field.
    if (const std::optional<QString> conta = consultaContaPcasp()) {
        poeValor(QStringLiteral("BALCO_TCE"), *conta);
    }
    EdBalcoTCE->setFocus();
}

std::optional<QString> TFrmCadVinculo::consultaContaPcasp() {
    // A link's account is one of the court's 7211 accounts, shown with its balance.
    TFrmLocalizaPCASP FrmLocalizaPCASP(dm(), apresentador(), this);
    FrmLocalizaPCASP.restringeContas(QStringLiteral("7211"));
    if (FrmLocalizaPCASP.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QString conta = FrmLocalizaPCASP.contaEscolhida();
    // An accepted dialog with no account chosen is treated the same as a cancel.
    return conta.isEmpty() ? std::nullopt : std::optional<QString>(conta);
}

}  // namespace tceto
