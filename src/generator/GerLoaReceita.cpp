#include "generator/GerLoaReceita.h"

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/GerComumReceita.h"
#include "generator/GerContaReceita.h"

namespace tceto {
namespace {

const QString kArquivo = QStringLiteral("LoaReceita.xml");

QString texto(const MemTable& linha, const char* coluna) {
    return linha.asText(QString::fromLatin1(coluna));
}

Decimal decimal(const MemTable& linha, const char* coluna) {
    return linha.asDecimal(QString::fromLatin1(coluna)).value_or(Decimal());
}

// The estimate of the rows an account sums, for the chosen entity.
SqlMontado orcado(int prefixo, bool propria, const Value& entidade) {
    return somaReceita("RECORC.TOTOR", "RECORC INNER JOIN RECTAB ON RECTAB.CODRE = RECORC.CODRE",
                       combinacaoReceita(prefixo, propria), "RECORC.EMPRESA", entidade,
                       SqlMontado());
}

// The court resource of the first revenue item under the account; the same choice as the revenue
// trial balance's, so that both files tie the account to one resource.
SqlMontado vinculo(const QString& conta, const Value& entidade) {
    SqlMontado s;
    s << "COALESCE((SELECT FIRST 1 V.VINCULO_TCE FROM RECDIS D INNER JOIN RECTAB T ON T.CODRE = "
         "D.CODRE LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO "
         "WHERE T.CODRE_ORIGEM = "
      << conta
      << " AND SUBSTRING(T.CODRE FROM 1 FOR 4) <> '9999' AND SUBSTRING(T.CODRE FROM 1 FOR 2) <> "
         "'95' ORDER BY CASE WHEN D.EMPRESA = ";
    s.valor(entidade) << " THEN 0 ELSE 1 END, D.FICHA), '001000000')";
    return s;
}

// The estimate and the six bimester goals, all the same amount.
void preencheValores(MemTable& registro, const Decimal& valor) {
    registro.setValue(QStringLiteral("valorReceitaOrcada"), FormataCampo(u'V', valor.toText(), 2));
    const QString meta = FormataCampo(u'V', Arredonda(valor, 2).toText(), 2);
    for (int b = 1; b <= 6; ++b) {
        registro.setValue(QStringLiteral("metaArrecadacao%1Bimestre").arg(b), meta);
    }
}

// Only analytic accounts are tied to a resource.
QString recurso(const QString& tipo, const QString& vinculo) {
    return tipo == QLatin1String("A") ? FormataCampo(u'S', vinculo, 9)
                                      : QStringLiteral("000000000");
}

}  // namespace

GerLoaReceita::GerLoaReceita(MemTable& contas, std::function<QString()> pastaTabelas)
    : contas_(contas), pastaTabelas_(std::move(pastaTabelas)) {}

const Layout& GerLoaReceita::layout() {
    return *layoutDoDataset("LoaReceita");
}

SqlMontado GerLoaReceita::consultaNivel(const ContextoGeracao& contexto, int nivel) {
    const Value entidade = valorEntidade(contexto);
    const int prefixo = prefixoNivelReceita(nivel);
    const QString conta = codigoDoNivel(prefixo);

    SqlMontado s;
    s << "SELECT DISTINCT " << colunasEntidade(entidade) << ", '52111000000000000' AS BALCO_TCE, "
      << vinculo(conta, entidade) << " AS CODRECVINCULADO, " << conta << " AS CODCONTARECEITA, "
      << colunaDaReceitaInformada("NOMRE") << ", " << colunaDaReceitaInformada("NIVEL") << ", "
      << colunaDaReceitaInformada("TIPO") << ", CASE WHEN Z.CODRE IS NOT NULL THEN "
      << orcado(prefixo, true, entidade) << " ELSE " << orcado(prefixo, false, entidade)
      << " END AS VALORRECEITAORCADA" << origemReceitasDoNivel(nivel);
    return s;
}

SqlMontado GerLoaReceita::consultaDeducao(const ContextoGeracao& contexto, const QString& prefixo) {
    const Value entidade = valorEntidade(contexto);
    SqlMontado s;
    s << "SELECT (SELECT CGC FROM TABEMPRESA WHERE EMPRESA = ";
    s.valor(entidade) << ") AS CODUNDGESTORA, '62131000000000000' AS BALCO_TCE, "
                         "'001000000' AS VINCULO, (SELECT COALESCE(SUM(Z.VALOR*-1), 0) FROM "
                         "RECORC_DEDUCOES Z INNER JOIN RECDIS R ON R.FICHA = Z.FICHA WHERE "
                         "REPLACE(Z.COD_TCE, '.', '') LIKE ";
    s.valor(Value(prefixo + u'%')) << " AND R.EMPRESA = ";
    s.valor(entidade) << ") AS VALORRECEITAORCADA FROM CADCLI";
    return s;
}

bool GerLoaReceita::executa(FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const Layout& lay = layout();
    const QString ano = QString::number(contexto.periodo.ano);
    fw.CRIAR_ARQ(contexto.tipoArq, kArquivo);
    MemTable& registro = fw.layouts().tabela(lay);
    reiniciaTabelaLayout(registro, lay);
    IndiceContas indice(registro);

    for (int nivel = 1; nivel <= 10; ++nivel) {
        const SqlMontado consulta = consultaNivel(contexto, nivel);
        fw.SQL(consulta.texto(), consulta.parametros(), true);
        MemTable& linha = fw.CdsGeral();
        for (; !linha.eof(); linha.next()) {
            const QString tipo = texto(linha, "TIPO");
            const QString codigo = texto(linha, "CODCONTARECEITA");
            const Decimal valor = decimal(linha, "VALORRECEITAORCADA");
            const bool semAnalitica = tipo == QLatin1String("S") &&
                                      !PossuiContaAnalitica(contas_, codigo, texto(linha, "NIVEL"));
            if (!semAnalitica && !valor.isZero()) {
                const QString conta = FormataCampo(u'I', codigo, 16);
                indice.acrescenta(conta);
                registro.setValue(QStringLiteral("idUnidadeGestora"),
                                  FormataCampo(u'I', texto(linha, "CODUNDGESTORA"), 14));
                registro.setValue(QStringLiteral("exercicio"), FormataCampo(u'I', ano, 4));
                registro.setValue(QStringLiteral("idOrgao"),
                                  FormataCampo(u'I', contexto.orgaoReceita, 2));
                registro.setValue(QStringLiteral("ididUnidadeOrcamentaria"),
                                  FormataCampo(u'I', contexto.unidadeReceita, 4));
                registro.setValue(QStringLiteral("idRecursoVinculado"),
                                  recurso(tipo, texto(linha, "CODRECVINCULADO")));
                registro.setValue(QStringLiteral("contaContabil"),
                                  FormataCampo(u'I', texto(linha, "BALCO_TCE"), 17));
                registro.setValue(QStringLiteral("idContaReceitaOrcamentaria"), conta);
                registro.setValue(QStringLiteral("descricao"),
                                  FormataCampo(u'S', texto(linha, "NOMRE"), 255));
                registro.setValue(QStringLiteral("tipoNivelConta"), FormataCampo(u'S', tipo, 1));
                registro.setValue(QStringLiteral("numeroNivelConta"),
                                  FormataCampo(u'I', CompletaZeros(2, texto(linha, "NIVEL")), 2));
                preencheValores(registro, valor);
                registro.post();
            }
            fw.avancaRegistro();
            if (fw.cancelado()) {
                return false;
            }
        }
    }

    if (entidadeComDeducoes(fw)) {
        MemTable& linha = fw.CdsGeral();
        for (const ContaDeducao& deducao : leContasDeducao(pastaTabelas_())) {
            const SqlMontado consulta = consultaDeducao(contexto, deducao.prefixo);
            fw.dados().consultaGeral(consulta.texto(), consulta.parametros());
            for (linha.first(); !linha.eof(); linha.next()) {
                const Decimal valor = decimal(linha, "VALORRECEITAORCADA");
                if (valor.isZero()) {
                    continue;
                }
                const QString conta = FormataCampo(u'I', deducao.codigo, 16);
                // An account the levels already wrote keeps what identifies it and takes the
                // deductions' sum in place of its estimate.
                if (!indice.editaOuAcrescenta(conta)) {
                    registro.setValue(QStringLiteral("idUnidadeGestora"),
                                      FormataCampo(u'I', texto(linha, "CODUNDGESTORA"), 14));
                    registro.setValue(QStringLiteral("exercicio"), FormataCampo(u'S', ano, 4));
                    registro.setValue(QStringLiteral("idOrgao"),
                                      FormataCampo(u'S', contexto.orgaoReceita, 2));
                    registro.setValue(QStringLiteral("ididUnidadeOrcamentaria"),
                                      FormataCampo(u'S', contexto.unidadeReceita, 4));
                    registro.setValue(QStringLiteral("idRecursoVinculado"),
                                      recurso(deducao.tipo, texto(linha, "VINCULO")));
                    registro.setValue(QStringLiteral("contaContabil"),
                                      FormataCampo(u'I', texto(linha, "BALCO_TCE"), 17));
                    registro.setValue(QStringLiteral("idContaReceitaOrcamentaria"), conta);
                    registro.setValue(QStringLiteral("descricao"),
                                      FormataCampo(u'S', deducao.descricao, 255));
                    registro.setValue(QStringLiteral("tipoNivelConta"),
                                      FormataCampo(u'S', deducao.tipo, 1));
                    registro.setValue(QStringLiteral("numeroNivelConta"),
                                      FormataCampo(u'I', deducao.nivel, 2));
                }
                preencheValores(registro, valor);
                registro.post();
            }
        }
    }

    registro.setIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
    fw.Fecha_arq(contexto.tipoArq, kArquivo, registro, registro.recordCount());
    return true;
}

void geraLoaReceita(FrameworkGerador& fw, RecursosGerador& recursos) {
    GerLoaReceita(contasReceita(recursos), [] {
        return PegaCaminho(QStringLiteral("TD"));
    }).executa(fw);
}

}  // namespace tceto
