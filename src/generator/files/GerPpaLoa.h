#pragma once

#include "generator/FrameworkGerador.h"

namespace tceto {

// PpaLoa.xml: the exercise's budget laws (plan, guidelines, budget, the latest plan change and
// the additional credit percentage) in one record, under element names of their own and with
// every value as text. Whichever entity is chosen, the laws are the client's: the query reads
// the parameter row, which yields one record; more than one plan, guidelines or budget law row
// makes the database refuse it. No run calls it.
class GerPpaLoa : public GeradorArquivo {
  public:
    const Layout& layout() const override;
    QString nomeLista() const override { return QStringLiteral("PPALOA.XML"); }
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;
};

// The declarations of publication of the period's fiscal management report (RGF) or summary
// budget execution report (RREO), as the publication register keeps them for the exercise: one
// record each, under the CNPJ of the client's own entity. The declaration's text is written as
// the register holds it. No run calls them.
class GerDeclaracaoPublicacao : public GeradorArquivo {
  public:
    const Layout& layout() const override { return *layout_; }
    QString nomeLista() const override { return nomeLista_; }
    std::vector<ConsultaGerador> consultas(const ContextoGeracao& contexto) const override;
    void preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) override;

  protected:
    // `tipo` is the register's type, RGF or RREO, which also ends the names of the place and
    // date elements.
    GerDeclaracaoPublicacao(const char* tipo, const char* nomeLista);

  private:
    QString tipo_;
    QString nomeLista_;
    const Layout* layout_;
};

// DeclaracaoPublicacaoRGF.xml
class GerDeclaracaoPublicacaoRGF : public GerDeclaracaoPublicacao {
  public:
    GerDeclaracaoPublicacaoRGF();
};

// DeclaracaoPublicacaoRREO.xml
class GerDeclaracaoPublicacaoRREO : public GerDeclaracaoPublicacao {
  public:
    GerDeclaracaoPublicacaoRREO();
};

}  // namespace tceto
