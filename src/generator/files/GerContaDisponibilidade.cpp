#include "generator/files/GerContaDisponibilidade.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumExecucao.h"
#include "generator/files/GerComumPeriodo.h"
#include "generator/files/GerComumSql.h"

namespace tceto {
namespace {

// The court's columns of the register's accounts moved in the period. A cash account (local
// chart 3111...) has no bank and no agency, whatever its register says.
const QString kContas = QStringLiteral(
    "SELECT A.EMPRESA, B.CGC AS CODUNDGESTORA, "
    "(SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, A.BALCO_TCE AS CODCONTABALANCETE, "
    "COALESCE(C.VINCULO_TCE, '001000000') AS CODRECVINCULADO, "
    "CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.BANCO END AS CODBANCO, "
    "CASE WHEN A.BALCO LIKE '3111%' THEN '00000' ELSE A.AGENCIA END AS CODAGENCIABANCO, "
    "COALESCE(A.CONTA_XML, A.CONTA) AS NUMCONTACORRENTE, A.TIPO_AL AS TIPO, "
    "A.CLASS_AL AS CLASSIFICACAO, A.CONTA "
    "FROM DESCON A "
    "INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA "
    "INNER JOIN VINCODIGO C ON C.VINGRUPO = A.VINGRUPO AND C.VINCODIGO = A.VINCODIGO WHERE ");

// The journal only selects: an account counts once it has a row in the period, found through
// the journal's account index and no further than its first row (a join would read every row of
// the account in the period, to be folded away again).
const QString kMovimentada =
    QStringLiteral("EXISTS (SELECT 1 FROM CONDIA_TCE P WHERE P.CONTA = A.CONTA");

// Register accounts that the court's columns cannot tell apart (one court account number for
// two local accounts, say) are one account for the court: one record, named by the lowest of
// their local numbers.
const QString kColunasDoTribunal = QStringLiteral(
    "EMPRESA, CODUNDGESTORA, EXERCICIO, CODCONTABALANCETE, CODRECVINCULADO, CODBANCO, "
    "CODAGENCIABANCO, NUMCONTACORRENTE, TIPO, CLASSIFICACAO");

const QString kCorrecao =
    QStringLiteral("Clique no botão \"Tipo Conta Banc.\" no Módulo Gerador e informe!!!");

}  // namespace

const Layout& GerContaDisponibilidade::layout() const {
    return *layoutDoDataset("ContaDisponibilidade");
}

std::vector<ConsultaGerador> GerContaDisponibilidade::consultas(
    const ContextoGeracao& contexto) const {
    // Every bimester keeps to the chosen entity; the consolidated remittance covers them all.
    const bool filtrar = contexto.periodo.remessaFinal() ? contexto.filtraEntidade : true;
    SqlMontado sql(QStringLiteral("SELECT ") + kColunasDoTribunal +
                   QStringLiteral(", MIN(CONTA) AS CONTA FROM (") + kContas);
    const Value entidade = valorEntidade(contexto);
    if (filtrar && entidade.toInt64().value_or(0) != 0) {
        // Inside the grouping and ahead of the journal's test, which the engine makes in the
        // order written: the journal is asked only about the entity's accounts.
        sql << "A.EMPRESA = ";
        sql.valor(entidade) << " AND ";
    }
    sql << kMovimentada;
    // The period is the journal row's, inside the EXISTS, tested on the account's rows: the
    // journal's date index would give the period's whole range again for every account.
    FiltroPeriodo(contexto.periodo).noPeriodo(sql, semIndice(QStringLiteral("P.DATAE")), false);
    sql << ") ) CONTAS GROUP BY " << kColunasDoTribunal;
    // By the register's lowest account, the key of one group, so that the file's bytes never
    // depend on how rows are stored.
    sql << " ORDER BY CONTA";
    return {sql.consulta(filtrar)};
}

void GerContaDisponibilidade::preenche(const MemTable& linha, MemTable& registro,
                                       FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const QString conta = textoColuna(linha, "NUMCONTACORRENTE");
    const QString contaLocal = textoColuna(linha, "CONTA");
    const QString banco = codigoBanco(textoColuna(linha, "CODBANCO"), contaLocal);
    const QString agencia = codigoAgencia(textoColuna(linha, "CODAGENCIABANCO"), contaLocal);

    CabecalhoArquivo(contexto).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    registro.setValue(QStringLiteral("idOrgao"), FormataCampo(u'S', contexto.orgaoReceita, 2));
    registro.setValue(QStringLiteral("idUnidadeOrcamentaria"),
                      FormataCampo(u'S', contexto.unidadeReceita, 4));
    campoFormatado(registro, "contaContabil", linha, "CODCONTABALANCETE", u'S', 17);
    campoFormatado(registro, "idRecursoVinculado", linha, "CODRECVINCULADO", u'S', 9);
    registro.setValue(QStringLiteral("banco"), banco);
    registro.setValue(QStringLiteral("agenciaBanco"), agencia);
    registro.setValue(QStringLiteral("numeroContaCorrente"), FormataCampo(u'S', conta, 20));

    const QString tipo = textoColuna(linha, "TIPO");
    if (!tipo.isEmpty()) {
        registro.setValue(QStringLiteral("tipo"), FormataCampo(u'I', tipo, 1));
    } else {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("Tipo (TCE) da Conta Bancária não Informado (Conta: ") + conta + u')',
               kCorrecao);
    }
    const QString classificacao = textoColuna(linha, "CLASSIFICACAO");
    if (!classificacao.isEmpty()) {
        registro.setValue(QStringLiteral("classificacao"), FormataCampo(u'I', classificacao, 1));
    } else {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("Classificação (TCE) da Conta Bancária não Informado (Conta: ") +
                   conta + u')',
               kCorrecao);
    }
}

}  // namespace tceto
