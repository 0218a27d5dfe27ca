#pragma once

#include <QDate>
#include <functional>

#include "generator/FrameworkGerador.h"

namespace tceto {

// InfoRemessa.xml, the last file of every run: the sending body's CNPJ, the period, the exercise,
// the period's first and last day and the day of generation. Unlike the other files it always
// holds exactly one record, also when the chosen entity has no row; a missing or blank CNPJ is
// then an impeditive problem, since the court cannot tell who sent the set.
class GerInfoRemessa : public GeradorArquivo {
  public:
    // `hoje` gives the day of generation.
    explicit GerInfoRemessa(std::function<QDate()> hoje = &QDate::currentDate);

    const Layout& layout() const override;
    // The query; the chosen entity is kept by the framework's filter, in every period.
    static ConsultaGerador consulta();
    // The sending body's CNPJ as this file names it (empty when the entity has none), for the
    // files that must name the same body. Loads the query into CdsGeral.
    static QString cnpjRemetente(FrameworkGerador& fw);

    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    // One row whatever the query found: the sending body's CNPJ.
    MemTable& abre(size_t indice, const ConsultaGerador& consulta, FrameworkGerador& fw) override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;

  private:
    std::function<QDate()> hoje_;
    MemTable remetente_;
};

}  // namespace tceto
