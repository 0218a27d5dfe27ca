/*
 * Sets up a RegistroMapeamento over every DESCON bank account row, showing bank, agency and
 * account with their ZORV and SICAP plan accounts, the entity, and the SICAP type and class.
 * TIPO_AL and CLASS_AL are also given list selectors, each with a column title, a button caption
 * and a window title.
 */
#include "ui/registers/ContaBancaria.h"

namespace tceto {

TFrmContaBancaria::TFrmContaBancaria(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : RegistroMapeamento(
          dm, apresentador, dono, QStringLiteral("   Classificação da Conta Bancária"),
          QStringLiteral("SELECT BANCO, AGENCIA, CONTA, BALCO, BALCO_TCE, EMPRESA, TIPO_AL,"
                         " CLASS_AL FROM DESCON"),
          {{QStringLiteral("BANCO"), QStringLiteral("Banco")},
           {QStringLiteral("AGENCIA"), QStringLiteral("Agência")},
           {QStringLiteral("CONTA"), QStringLiteral("Conta")},
           {QStringLiteral("BALCO"), QStringLiteral("Plano ZORV")},
           {QStringLiteral("BALCO_TCE"), QStringLiteral("Plano SICAP")},
           {QStringLiteral("EMPRESA"), QStringLiteral("Ent.")},
           {QStringLiteral("TIPO_AL"), QStringLiteral("Tipo SICAP")},
           {QStringLiteral("CLASS_AL"), QStringLiteral("Class. SICAP")}},
          {{QStringLiteral("TIPO_AL"), QStringLiteral("Tipo SICAP"),
            QStringLiteral("Tipo Sicap(F2)"), QStringLiteral("Tipo Sicap")},
           {QStringLiteral("CLASS_AL"), QStringLiteral("Class. SICAP"),
            QStringLiteral("Classif. Sicap(F3)"), QStringLiteral("Classif. Sicap")}}) {
    setObjectName(QStringLiteral("FrmContaBancaria"));
    // F2 and F3 open the selectors for TIPO_AL and CLASS_AL, matching the "(F2)" and "(F3)"
    // captions given to the base; the last argument is passed to the base as is.
    defineSeletorLista(Qt::Key_F2, QStringLiteral("TIPO_AL"), 1);
    defineSeletorLista(Qt::Key_F3, QStringLiteral("CLASS_AL"), 2);
}

}  // namespace tceto
