/*
 * Builds each classification file's two selects from one Consulta and lets the subclasses fill the
 * records. The budget select unions the budget table (DESORC) with the plan's actions (PPA_ACOES),
 * and the allocation select reads DESDIS. consultas picks the budget select when the period is the
 * budget one, where it always filters by entity, and the allocation select otherwise, following
 * the context's filter. Each subclass passes its dataset and Consulta to the base constructor, and
 * its preenche writes the header, code and name through codigoENome, then any extra fields.
 */
#include "generator/files/GerClassificacao.h"

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumSql.h"

namespace tceto {
namespace {

// The three header columns. The exercise comes from a scalar subquery, so CADCLI must hold at most
// one row. The trailing comma lets Consulta::colunas follow directly.
const QString kCabecalho = QStringLiteral(
    "SELECT DISTINCT A.EMPRESA, B.CGC AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS "
    "EXERCICIO, ");

// Entity table as B; GerProjAtiv's identifier reads B.TIPO, so the alias must stay B.
const QString kEmpresa = QStringLiteral(" INNER JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA ");

// An action brought in by a plan-change law counts only when the change was in force on the
// first day of the exercise; the plan law's own actions always count.
QString condicaoPlano(const QString& cadastro) {
    // The literal and the exercise make a day-month-year text: for exercise 2024 the change must
    // be in force by '01.01.2024'.
    return QStringLiteral(" WHERE (A.TIPO_LANC = 'NV' or (A.TIPO_LANC = 'IN' AND ") + cadastro +
           QStringLiteral(".DTINIALT <= '01.01.'||(SELECT CADCLI.MEXER FROM CADCLI)))");
}

void codigoENome(const MemTable& linha, MemTable& registro, FrameworkGerador& fw,
                 const char* coluna, const char* campo, int tamanho) {
    // A header is built per record from the context, so it needs no prior inicia.
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    // The code is formatted as an integer text of the given width: 2 for functions, 3 for
    // subfunctions, 4 for programmes and actions.
    registro.setValue(QString::fromLatin1(campo),
                      FormataCampo(u'I', textoColuna(linha, coluna), tamanho));
    campoFormatado(registro, "nome", linha, "NOME", u'S', 100);
}

// For classifications whose code column has the same name in the source table and in the
// classification table. The plan select reuses the same columns and adds the plan register as D.
GerClassificacao::Consulta simples(const char* codigo, const char* tabela, const char* coluna) {
    const QString col = QString::fromLatin1(coluna);
    const QString colunas = QStringLiteral("A.") + col + QStringLiteral(" AS ") +
                            QString::fromLatin1(codigo) + QStringLiteral(", C.NOME AS NOME");
    const QString juncao = QStringLiteral("INNER JOIN ") + QString::fromLatin1(tabela) +
                           QStringLiteral(" C ON C.") + col + QStringLiteral(" = A.") + col;
    return {colunas, juncao, colunas,
            juncao + QStringLiteral(" INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI"),
            QStringLiteral("D")};
}

// By entity and then every other column, code before name: the header's three and the
// classification's, whose only commas part them.
QString ordem(const GerClassificacao::Consulta& consulta) {
    // Counts columns by commas, so no column expression may contain one. "A.FUNCAO AS CODFUNCAO,
    // C.NOME AS NOME" has 1 comma, giving 3 + 1 + 1 = 5 columns; GerProjAtiv's extra CASE makes 6,
    // and GerPrograma's four columns make 7.
    return porTodasAsColunas(3 + static_cast<int>(consulta.colunas.count(u',')) + 1);
}

}  // namespace

// UNION drops rows repeated between budget and plan. The ORDER BY, appended once after the union's
// second select, orders the whole result.
GerClassificacao::GerClassificacao(const char* dataset, const Consulta& consulta)
    : layout_(layoutDoDataset(dataset)),
      orcamento_(kCabecalho + consulta.colunas + QStringLiteral(" FROM DESORC A") + kEmpresa +
                 consulta.juncao + QStringLiteral(" UNION ") + kCabecalho + consulta.colunasPlano +
                 QStringLiteral(" FROM PPA_ACOES A") + kEmpresa + consulta.juncaoPlano +
                 condicaoPlano(consulta.aliasCadastro) + ordem(consulta)),
      execucao_(kCabecalho + consulta.colunas + QStringLiteral(" FROM DESDIS A") + kEmpresa +
                consulta.juncao + ordem(consulta)) {}

std::vector<ConsultaGerador> GerClassificacao::consultas(const ContextoGeracao& contexto) const {
    if (contexto.periodo.orcamento()) {
        // The budget select always filters by entity, whatever the context's filter says.
        return {{orcamento_, {}, true}};
    }
    return {{execucao_, {}, contexto.filtraEntidade}};
}

GerFuncao::GerFuncao() : GerClassificacao("Funcao", simples("CODFUNCAO", "TABFUNCAO", "FUNCAO")) {}

void GerFuncao::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    codigoENome(linha, registro, fw, "CODFUNCAO", "idFuncao", 2);
}

GerSubFuncao::GerSubFuncao()
    : GerClassificacao("SubFuncao", simples("CODSUBFUNCAO", "TABSUBFUNCAO", "SUBFUNCAO")) {}

void GerSubFuncao::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    codigoENome(linha, registro, fw, "CODSUBFUNCAO", "idSubFuncao", 3);
}

// The plan's actions name their programme through the plan's programme register, so the plan
// select reaches the programme table through it (and joins the plan register as E).
GerPrograma::GerPrograma()
    : GerClassificacao(
          "Programa",
          {QStringLiteral("A.PROGRAMA AS CODPROGRAMA, C.NOME AS NOME, C.OBJETIVO AS OBJETIVO, "
                          "C.PUBLICO AS PUBLICOALVO"),
           QStringLiteral("INNER JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA"),
           QStringLiteral("D.PROGRAMA AS CODPROGRAMA, C.NOME AS NOME, C.OBJETIVO AS OBJETIVO, "
                          "C.PUBLICO AS PUBLICOALVO"),
           QStringLiteral("INNER JOIN PPA_PROGRAMA D ON D.CODPROG = A.CODPROG "
                          "INNER JOIN TABPROGRAMA C ON C.PROGRAMA = D.PROGRAMA "
                          "INNER JOIN PPA_CADASTRO E ON E.CODLEI = A.CODLEI"),
           QStringLiteral("E")}) {}

void GerPrograma::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    const QString programa = textoColuna(linha, "CODPROGRAMA");
    codigoENome(linha, registro, fw, "CODPROGRAMA", "idPrograma", 4);
    const QString correcao = QStringLiteral(
        "Entre no Módulo PPA/LDO, clique no Menu Tabelas Auxiliares > 05 - "
        "Programas.");

    campoFormatado(registro, "objetivo", linha, "OBJETIVO", u'S', 255);
    // Reads the formatted field, so it tests what the file will carry rather than the raw column.
    if (registro.asText(QStringLiteral("objetivo")).isEmpty()) {
        fw.LOG(TipoProblema::Indicativo,
               QStringLiteral("Objetivo do Programa ") + programa + QStringLiteral(" vazio!!!"),
               correcao);
    }
    campoFormatado(registro, "publicoAlvo", linha, "PUBLICOALVO", u'S', 255);
    if (registro.asText(QStringLiteral("publicoAlvo")).isEmpty()) {
        fw.LOG(TipoProblema::Indicativo,
               QStringLiteral("Público Alvo do Programa ") + programa + QStringLiteral(" vazio!!!"),
               correcao);
    }
}

GerProjAtiv::GerProjAtiv()
    : GerClassificacao("Projativ", [] {
          // Built in the initializer because the base constructor needs the finished Consulta.
          Consulta c = simples("CODPROJATIVIDADE", "TABPROJATIV", "PROJATIV");
          const QString tipo =
              QStringLiteral(", CASE WHEN B.TIPO = 8 THEN '01' ELSE '02' END AS IDENTIFICADOR");
          // Added to both column lists: both selects join TABEMPRESA as B.
          c.colunas += tipo;
          c.colunasPlano += tipo;
          return c;
      }()) {}

void GerProjAtiv::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    codigoENome(linha, registro, fw, "CODPROJATIVIDADE", "idProjetoAtividade", 4);
    campoFormatado(registro, "identificador", linha, "IDENTIFICADOR", u'I', 2);
}

}  // namespace tceto
