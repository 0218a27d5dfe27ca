#pragma once

#include <QString>

#include "generator/FrameworkGerador.h"

namespace tceto {

// The functional and programme classification that the period's budget uses: one record per
// entity and code that occurs in the budget (initial budget and plan in period 00, every
// allocation record, extra-budgetary ones included, in the other periods), named from the
// accounting system's classification table. A code missing from its table is left out.
class GerClassificacao : public GeradorArquivo {
  public:
    // How one classification is read: the code column (aliased as the file expects it) and the
    // classification table joined as C, for the budget and allocation selects and for the plan
    // select, which reaches some codes through other tables.
    struct Consulta {
        QString colunas;  // after the header columns, e.g. "A.FUNCAO AS CODFUNCAO, C.NOME AS NOME"
        QString juncao;   // joins after TABEMPRESA B for DESORC A and DESDIS A
        QString colunasPlano;   // the same for PPA_ACOES A
        QString juncaoPlano;    // joins for PPA_ACOES A, the plan register among them
        QString aliasCadastro;  // alias of PPA_CADASTRO in juncaoPlano
    };

    GerClassificacao(const char* dataset, const Consulta& consulta);

    const Layout& layout() const override { return *layout_; }
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;

  private:
    const Layout* layout_;
    QString orcamento_;
    QString execucao_;
};

// Funcao.xml
class GerFuncao : public GerClassificacao {
  public:
    GerFuncao();
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// SubFuncao.xml
class GerSubFuncao : public GerClassificacao {
  public:
    GerSubFuncao();
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// Programa.xml: a programme without objective or without target public is an indicative
// problem, and is written all the same.
class GerPrograma : public GerClassificacao {
  public:
    GerPrograma();
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// ProjetoAtividade.xml: the action's identifier depends on the kind of entity only ("01" for
// entities of type 8, "02" for every other).
class GerProjAtiv : public GerClassificacao {
  public:
    GerProjAtiv();
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

}  // namespace tceto
