#pragma once

#include <QString>
#include <QStringView>

#include "generator/FrameworkGerador.h"

namespace tceto {

// RecursoVinculado.xml: the court's resource links as the link registers keep them, plus the
// court's synthetic link "000000000", under the chosen entity's CNPJ. The file describes the
// court's table, not the period: every period sends the same records.
class GerRecursoVinculado : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// RubricaDespesa.xml: every valid heading of the expense classification chart, used or not,
// with its code without dots and its level.
class GerRubricaDespesa : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// The level "01" to "09" of a dotted heading code 9.9.99.99.99.99.99.99.99: the number of its
// last segment that is not zero. A segment missing from a short code is not zero, so a code
// shorter than the full form is level "09". Empty when every segment is zero.
QString NivelRubrica(QStringView codigo);

}  // namespace tceto
