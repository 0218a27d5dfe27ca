#include "generator/Registro.h"

#include "generator/FrameworkGerador.h"
#include "generator/GerAlteracaoOrcamentaria.h"
#include "generator/GerBalanceteDespesa.h"
#include "generator/GerBalanceteReceita.h"
#include "generator/GerBalanceteVerificacao.h"
#include "generator/GerBemAtivo.h"
#include "generator/GerClassificacao.h"
#include "generator/GerContaDisponibilidade.h"
#include "generator/GerContaReceita.h"
#include "generator/GerCredor.h"
#include "generator/GerEmpenho.h"
#include "generator/GerExtraTransferencia.h"
#include "generator/GerInfoRemessa.h"
#include "generator/GerLeiPpa.h"
#include "generator/GerLiquidacao.h"
#include "generator/GerLoaDespesa.h"
#include "generator/GerLoaReceita.h"
#include "generator/GerMetasFiscais.h"
#include "generator/GerMovimentoContabil.h"
#include "generator/GerOrgaoUnidade.h"
#include "generator/GerPagamento.h"
#include "generator/GerPpaLoa.h"
#include "generator/GerReceita.h"
#include "generator/GerRecursoRubrica.h"

namespace tceto {

void RegistroGeradores::registra(const QString& nome, FuncaoGerador funcao) {
    geradores_.insert(nome, std::move(funcao));
}

const FuncaoGerador* RegistroGeradores::procura(const QString& nome) const {
    const auto it = geradores_.constFind(nome);
    return it == geradores_.cend() ? nullptr : &it.value();
}

void RegistroGeradores::executa(FrameworkGerador& fw, GeradorArquivo& gerador) {
    executaGerador(fw, gerador);
}

const RegistroGeradores& registroPadrao() {
    static const RegistroGeradores registro = [] {
        RegistroGeradores r;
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
