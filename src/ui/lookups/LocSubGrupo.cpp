/*
 * Lists the link subgroups through JanelaLocalizaConsulta and adds a "&Novo" button to the bottom
 * band. The button opens the subgroup register modally and then reloads the query, so a new
 * subgroup can be chosen without closing the lookup.
 */
#include "ui/lookups/LocSubGrupo.h"

#include <QPushButton>

#include "ui/registers/CadSubGrupo.h"

namespace tceto {

TFrmLocSubGrupo::TFrmLocSubGrupo(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : JanelaLocalizaConsulta(
          dm, apresentador, dono,
          QStringLiteral("select * from tceal_subgrupo order by grupo, subgrupo"),
          {{QStringLiteral("GRUPO"), QStringLiteral("Grupo"), 6},
           {QStringLiteral("SUBGRUPO"), QStringLiteral("SubGrupo"), 7},
           {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 40},
           {QStringLiteral("DESDOBRA"), QStringLiteral("Desdobra"), 7}},
          QStringLiteral("   Localiza SubGrupo"), true),
      dm_(dm) {
    setObjectName(QStringLiteral("FrmLocSubGrupo"));
    estendeColuna(2);
    resize(640, 400);
    btnNovo_ = new QPushButton(QStringLiteral("&Novo"), this);
    btnNovo_->setObjectName(QStringLiteral("RzBitBtn1"));
    btnNovo_->setFixedSize(86, 33);
    btnNovo_->setCursor(Qt::PointingHandCursor);
    // With auto-default off, the button never becomes the dialog's default, so focus on it does
    // not turn Enter into "&Novo".
    btnNovo_->setAutoDefault(false);
    poeNaBanda(btnNovo_);
    connect(btnNovo_, &QPushButton::clicked, this, &TFrmLocSubGrupo::RzBitBtn1Click);
}

TFrmLocSubGrupo::~TFrmLocSubGrupo() = default;

void TFrmLocSubGrupo::RzBitBtn1Click() {
    abreCadastroSubGrupo();
    // New subgroups appear at once in the list.
    recarrega();
}

void TFrmLocSubGrupo::abreCadastroSubGrupo() {
    // The register lives on the stack and is freed when exec() returns.
    TFrmCadSubGrupo FrmCadSubGrupo(dm_, apresentador(), this);
    FrmCadSubGrupo.exec();
}

}  // namespace tceto
