/*
 * Keeps a table that maps each generator name to the function that writes that generator's file,
 * and builds the program's one shared instance with every generator registered. A run takes each
 * name from ordemGeradores, looks it up with procura and calls the function it finds. executa is
 * the step by which a generator object is run against the framework. Lookup is by exact name, so
 * each name in the period table must be registered under the same spelling.
 */
#include "generator/Registro.h"

#include "generator/FrameworkGerador.h"
#include "generator/files/GerAlteracaoOrcamentaria.h"
#include "generator/files/GerBalanceteDespesa.h"
#include "generator/files/GerBalanceteReceita.h"
#include "generator/files/GerBalanceteVerificacao.h"
#include "generator/files/GerBemAtivo.h"
#include "generator/files/GerClassificacao.h"
#include "generator/files/GerContaDisponibilidade.h"
#include "generator/files/GerContaReceita.h"
#include "generator/files/GerCredor.h"
#include "generator/files/GerEmpenho.h"
#include "generator/files/GerExtraTransferencia.h"
#include "generator/files/GerInfoRemessa.h"
#include "generator/files/GerLeiPpa.h"
#include "generator/files/GerLiquidacao.h"
#include "generator/files/GerLoaDespesa.h"
#include "generator/files/GerLoaReceita.h"
#include "generator/files/GerMetasFiscais.h"
#include "generator/files/GerMovimentoContabil.h"
#include "generator/files/GerOrgaoUnidade.h"
#include "generator/files/GerPagamento.h"
#include "generator/files/GerPpaLoa.h"
#include "generator/files/GerReceita.h"
#include "generator/files/GerRecursoRubrica.h"

namespace tceto {

// Registering a name a second time replaces its function, because Qt's insert overwrites the value
// stored under an existing key.
void RegistroGeradores::registra(const QString& nome, FuncaoGerador funcao) {
    geradores_.insert(nome, std::move(funcao));
}

// Returns a pointer into the stored value rather than a copy, or nullptr for an unknown name. The
// pointer stays valid while the registry is unchanged, which for registroPadrao's const instance
// means the rest of the program.
const FuncaoGerador* RegistroGeradores::procura(const QString& nome) const {
    const auto it = geradores_.constFind(nome);
    return it == geradores_.cend() ? nullptr : &it.value();
}

// Delegates to executaGerador with the same framework and generator.
void RegistroGeradores::executa(FrameworkGerador& fw, GeradorArquivo& gerador) {
    executaGerador(fw, gerador);
}

const RegistroGeradores& registroPadrao() {
    // A function-local static filled by an immediately invoked lambda, so the registrations run
    // once, on the first call; C++ guarantees that this initialization happens once even with
    // concurrent callers.
    static const RegistroGeradores registro = [] {
        RegistroGeradores r;
        // A name is registered either with a generator type through registraArquivo or with a
        // plain function through registra. The order of these calls has no effect, since lookup is
        // by key. Every name in kOrdem appears here, plus three that no period's order calls:
        // PPALOA, DeclaracaoPublicacaoRGF and DeclaracaoPublicacaoRREO.
        r.registraArquivo<GerOrgao>(QStringLiteral("Orgao"));
        r.registraArquivo<GerUnidade>(QStringLiteral("Unidade"));
        r.registraArquivo<GerFuncao>(QStringLiteral("Funcao"));
        r.registraArquivo<GerSubFuncao>(QStringLiteral("SubFuncao"));
        r.registraArquivo<GerPrograma>(QStringLiteral("Programa"));
        r.registraArquivo<GerProjAtiv>(QStringLiteral("ProjAtiv"));
        r.registraArquivo<GerBalanceteVerificacao>(QStringLiteral("BalanceteVerificacao"));
        r.registra(QStringLiteral("MovimentoContabil"), geraMovimentoContabil);
        r.registraArquivo<GerRecursoVinculado>(QStringLiteral("RecursoVinculado"));
        r.registraArquivo<GerRubricaDespesa>(QStringLiteral("RubricaDespesa"));
        r.registra(QStringLiteral("ContaReceita"), geraContaReceita);
        r.registraArquivo<GerEmpenho>(QStringLiteral("Empenhos"));
        r.registraArquivo<GerLiquidacao>(QStringLiteral("Liquidacao"));
        r.registraArquivo<GerComprovanteLiquidacao>(QStringLiteral("ComprovanteLiquidacao"));
        r.registraArquivo<GerBemAtivo>(QStringLiteral("BemAtivoImobilizado"));
        r.registraArquivo<GerRecDespExtra>(QStringLiteral("RecDespExtraOrcamentarias"));
        r.registraArquivo<GerTransferencia>(QStringLiteral("Transferencias"));
        r.registraArquivo<GerLoaDespesa>(QStringLiteral("LOADespesa"));
        r.registra(QStringLiteral("MetasFiscaisAnexoI"), geraMetasFiscais);
        r.registraArquivo<GerLeisOrcamentarias>(QStringLiteral("LeisOrcamentarias"));
        r.registraArquivo<GerPPA>(QStringLiteral("PPA"));
        r.registra(QStringLiteral("BalanceteReceita"), geraBalanceteReceita);
        r.registra(QStringLiteral("Receita"), geraReceita);
        // PPALOA is keyed in upper case, unlike the mixed-case names around it, and a lookup must
        // match that case exactly.
        r.registraArquivo<GerPpaLoa>(QStringLiteral("PPALOA"));
        r.registraArquivo<GerDeclaracaoPublicacaoRGF>(QStringLiteral("DeclaracaoPublicacaoRGF"));
        r.registraArquivo<GerDeclaracaoPublicacaoRREO>(QStringLiteral("DeclaracaoPublicacaoRREO"));
        r.registraArquivo<GerPagamento>(QStringLiteral("Pagamento"));
        r.registraArquivo<GerDepositoPagamento>(QStringLiteral("DepositoPagamento"));
        r.registraArquivo<GerPagamentoFinanceiro>(QStringLiteral("PagamentoFinanceiro"));
        r.registraArquivo<GerCredor>(QStringLiteral("Credor"));
        r.registraArquivo<GerContaDisponibilidade>(QStringLiteral("ContaDisponibilidade"));
        r.registra(QStringLiteral("LOAReceita"), geraLoaReceita);
        r.registraArquivo<GerAlteracoesLeis>(QStringLiteral("AlteracoesLeis"));
        r.registraArquivo<GerDecretoAlteracaoOrcamentaria>(
            QStringLiteral("DecretoAlteracaoOrcamentaria"));
        r.registraArquivo<GerBalanceteDespesa>(QStringLiteral("BalanceteDespesa"));
        r.registraArquivo<GerInfoRemessa>(QStringLiteral("InfoRemessa"));
        return r;
    }();
    return registro;
}

}  // namespace tceto
