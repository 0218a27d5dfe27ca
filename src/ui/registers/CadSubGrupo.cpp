/*
 * Edits the subgroup table TCEAL_SUBGRUPO through the shared register base. The constructor sets
 * the query, builds three edits bound to GRUPO, SUBGRUPO and DESCRICAO, marks them required and
 * names the grid's columns. The base's hooks then guard the rows: a row whose TCE column is "S" is
 * refused for change and deletion with a warning. Each new row starts with TCE "N" and DESDOBRA
 * "S". The group can be typed or picked through the group lookup, which refuses groups whose
 * DESDOBRA is "N".
 */
#include "ui/registers/CadSubGrupo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "ui/lookups/LocGrupo.h"

namespace tceto {

TFrmCadSubGrupo::TFrmCadSubGrupo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : TFormBase(dm, apresentador, FamiliaRegistro::Tabela, dono), CdsSubGrupo(conexaoDe(dm)) {
    setObjectName(QStringLiteral("FrmCadSubGrupo"));
    defineTitulo(QStringLiteral("   Cadastro de SubGrupo"));
    // Ordered by group, then subgroup, so a group's subgroups sit together in the grid.
    CdsSubGrupo.defineSql(QStringLiteral("SELECT * FROM TCEAL_SUBGRUPO ORDER BY GRUPO, SUBGRUPO"));
    CdsSubGrupo.defineModoAtualizacao(ModoAtualizacao::TodosCampos);
    defineTrataErro(true);

    auto* campos = new QWidget(this);
    auto* grade = new QGridLayout(campos);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setHorizontalSpacing(6);

    DBEdit1 = new QLineEdit(campos);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    // Typing is capped at four characters for the group code, and at two for the subgroup further
    // down.
    DBEdit1->setMaxLength(4);
    DBEdit1->setFixedWidth(50);
    SpeedButton1 = criaBotaoConsulta(campos, QStringLiteral("SpeedButton1"),
                                     QStringLiteral("Consulta tabela de Grupo"));
    DBEdit2 = new QLineEdit(campos);
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(2);
    DBEdit2->setFixedWidth(50);
    DBEdit4 = new QLineEdit(campos);
    DBEdit4->setObjectName(QStringLiteral("DBEdit4"));
    DBEdit4->setMaxLength(255);

    // The group label spans columns 0 and 1, over both the edit and its lookup button.
    grade->addWidget(new QLabel(QStringLiteral("Grupo"), campos), 0, 0, 1, 2);
    grade->addWidget(DBEdit1, 1, 0);
    grade->addWidget(SpeedButton1, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("SubGrupo"), campos), 0, 2);
    grade->addWidget(DBEdit2, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Descrição"), campos), 0, 3);
    grade->addWidget(DBEdit4, 1, 3);
    // Only the description column stretches, so the two code edits keep their fixed 50-pixel
    // width.
    grade->setColumnStretch(3, 1);
    area()->addWidget(campos);

    vinculaCampo(DBEdit1, QStringLiteral("GRUPO"));
    vinculaCampo(DBEdit2, QStringLiteral("SUBGRUPO"));
    vinculaCampo(DBEdit4, QStringLiteral("DESCRICAO"));
    defineObrigatorio(DBEdit1, QStringLiteral("Campo \"Grupo\" não pode ser vazio!!!"));
    defineObrigatorio(DBEdit2, QStringLiteral("Campo \"SubGrupo\" não pode ser vazio!!!"));
    defineObrigatorio(DBEdit4, QStringLiteral("Campo \"Descrição\" não pode ser vazio!!!"));
    ligaBotao(SpeedButton1, [this] { SpeedButton1Click(); });

    // DESDOBRA appears in the grid but has no edit of its own; new rows get its value from
    // valoresPadrao.
    defineDados(CdsSubGrupo, {{QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                              {QStringLiteral("SUBGRUPO"), QStringLiteral("SubGrupo")},
                              {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                              {QStringLiteral("DESDOBRA"), QStringLiteral("Desdobra")}});
    // The description takes the width the codes leave.
    defineLarguras({60, 70, 0, 70});
    resize(640, 420);
}

bool TFrmCadSubGrupo::permiteAlterar() {
    // Any TCE value other than exactly "S", an empty one included, lets the change through; "S"
    // shows the warning and returns false.
    if (CdsSubGrupo.value(QStringLiteral("TCE")).toText() != QStringLiteral("S")) {
        return true;
    }
    apresentador().mostra(
        {QStringLiteral("Desdobro não pode ser alterado, pois foi definido pelo TCE-TO!!!"),
         QStringLiteral("Erro"), IconeMensagem::Aviso});
    return false;
}

bool TFrmCadSubGrupo::permiteExcluir() {
    // Same test as permiteAlterar: only rows whose TCE is exactly "S" are protected from deletion.
    if (CdsSubGrupo.value(QStringLiteral("TCE")).toText() != QStringLiteral("S")) {
        return true;
    }
    apresentador().mostra(
        {QStringLiteral("Exclusão não permitida!!!\rSubGrupo definido pelo TCE!!!"),
         QStringLiteral("Erro"), IconeMensagem::Aviso});
    return false;
}

void TFrmCadSubGrupo::valoresPadrao() {
    // New rows are the municipality's own, so TCE "N" keeps them open to the two checks above;
    // DESDOBRA starts as "S".
    CdsSubGrupo.setValue(QStringLiteral("TCE"), Value(QStringLiteral("N")));
    CdsSubGrupo.setValue(QStringLiteral("DESDOBRA"), Value(QStringLiteral("S")));
}

void TFrmCadSubGrupo::SpeedButton1Click() {
    TFrmLocGrupo FrmLocGrupo(dm(), apresentador(), this);
    // A cancelled lookup leaves the group field as it was.
    if (FrmLocGrupo.exec() != QDialog::Accepted) {
        return;
    }
    const QString grupo = FrmLocGrupo.campo(QStringLiteral("GRUPO"));
    // An accepted lookup that returns no group changes nothing either.
    if (grupo.isEmpty()) {
        return;
    }
    // Only an exact "N" blocks the choice: a group with DESDOBRA "N" shows the warning and GRUPO
    // keeps its old value, while "S" or an empty value is accepted.
    if (FrmLocGrupo.campo(QStringLiteral("DESDOBRA")) == QStringLiteral("N")) {
        apresentador().mostra({QStringLiteral("Não é permitido criar Subgrupo para este Grupo!!!"),
                               QStringLiteral("Atenção"), IconeMensagem::Aviso});
        return;
    }
    // Writes the chosen group code into the current record's GRUPO field.
    poeValor(QStringLiteral("GRUPO"), grupo);
}

}  // namespace tceto
