#include "ui/registers/UnidOrc.h"

namespace tceto {

TFrmUnidOrc::TFrmUnidOrc(TDM& dm, ApresentadorMensagens& apresentador, QWidget* dono)
    : RegistroMapeamento(
          dm, apresentador, dono,
          QStringLiteral("   Classificação do Identificador da Unidade Executora"),
          QStringLiteral("SELECT A.* FROM TABUNIDADE A"
                         " WHERE EXISTS (SELECT 1 FROM DESDIS Z WHERE Z.PODER = A.PODER"
                         " AND Z.ORGAO = A.ORGAO AND Z.UNIDADE = A.UNIDADE AND Z.EXTRA = 'N')"
                         " OR EXISTS (SELECT 1 FROM PPA_ACOES Z WHERE Z.PODER = A.PODER"
                         " AND Z.ORGAO = A.ORGAO AND Z.UNIDADE = A.UNIDADE)"
                         " ORDER BY A.CODLO"),
          {{QStringLiteral("CODLO"), QStringLiteral("Unid.Exec.")},
           {QStringLiteral("NOME"), QStringLiteral("Nome")},
           {QStringLiteral("CODAUDESP"), QStringLiteral("Identificador")}},
          {{QStringLiteral("CODAUDESP"), QStringLiteral("Identificador"),
            QStringLiteral("Identificador (F2)"), QStringLiteral("Identificador")}}) {
    setObjectName(QStringLiteral("FrmUnidOrc"));
    // This grid keeps the button face while it is edited.
    defineCorGradeEdicao(false);
    defineSeletorLista(Qt::Key_F2, QStringLiteral("CODAUDESP"), 0, [this] {
        return Cds.asText(QStringLiteral("CODLO")) + QStringLiteral(" - ") +
               Cds.asText(QStringLiteral("NOME"));
    });
}

bool TFrmUnidOrc::antesDeGravar() {
    if (Cds.state() == MemTable::State::Browse) {
        return true;
    }
    // An empty identifier clears it; anything else must be one of the court's twelve codes.
    const Value& v = Cds.value(QStringLiteral("CODAUDESP"));
    if (v.isNull()) {
        return true;
    }
    const std::optional<qint64> n = v.toInt64();
    if (n && *n >= 1 && *n <= 12) {
        return true;
    }
    apresentador().mostra({QStringLiteral("Identificador Inválido!"), QStringLiteral("Atenção"),
                           IconeMensagem::Aviso});
    return false;
}

void TFrmUnidOrc::descartaAlteracoes() {
    // What the database holds now, not only what this window had read.
    abreDados();
}

}  // namespace tceto
