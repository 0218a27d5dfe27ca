/*
 * Configures a lookup over organ and budget-unit pairs. JanelaLocalizaConsulta runs kSql each time
 * the window is shown. The caption is fixed here rather than set to the version caption.
 */
#include "ui/lookups/LocOrgaoUnidade.h"

namespace tceto {

namespace {

// Every organ and unit with an allocation of an entity that exists, with the unit's name.
const QString kSql = QStringLiteral(
    "SELECT DISTINCT A.PODER AS CODORGAO, A.ORGAO || A.UNIDADE AS CODUNDORCAMENTARIA, C.NOME "
    "FROM DESORC A "
    "JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
    "JOIN TABUNIDADE C ON C.PODER = A.PODER AND C.ORGAO = A.ORGAO AND C.UNIDADE = A.UNIDADE "
    "ORDER BY 1, 2");

}  // namespace

TFrmLocOrgaoUnidade::TFrmLocOrgaoUnidade(TDM& dm, ApresentadorMensagens& apresentador,
                                         QWidget* dono)
    : JanelaLocalizaConsulta(
          dm, apresentador, dono, kSql,
          {{QStringLiteral("CODORGAO"), QStringLiteral("Orgão/TCE"), 8},
           {QStringLiteral("CODUNDORCAMENTARIA"), QStringLiteral("Unidade/TCE"), 9},
           {QStringLiteral("NOME"), QStringLiteral("Descrição"), 40}},
          QStringLiteral("   Selecione o Orgão/Unidade Orçamentária"), false) {
    setObjectName(QStringLiteral("FrmLocOrgaoUnidade"));
    // legendaVersao is false, so the show does not replace this caption.
    setWindowTitle(QStringLiteral("Unidade"));
    resize(600, 400);
}

TFrmLocOrgaoUnidade::~TFrmLocOrgaoUnidade() = default;

}  // namespace tceto
