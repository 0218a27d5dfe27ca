/*
 * Builds the records of two files from SQL rows: each class names its layout by dataset, gives one
 * select, and fills each record from a row, with the unit's CNPJ column going to the shared
 * header. The resource-link select joins the registered links with the court's synthetic link. Its
 * records log an indicative problem when the purpose is blank and an impeditive one when the type
 * is blank. The expense headings keep their dotted code beside the undotted one, because
 * NivelRubrica reads segment values at fixed offsets of the dotted form.
 */
#include "generator/files/GerRecursoRubrica.h"

#include <array>

#include "core/Funcoes.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumSql.h"

namespace tceto {
namespace {

const QString kCorrecaoVinculo =
    QStringLiteral("Clique no botão Cadatro de Vinculos e efetue o acerto.");

// Where each of the nine segments begins and how many digits it has.
struct Segmento {
    int inicio;
    int tamanho;
};
// The offsets step over the dots of 9.9.99.99.99.99.99.99.99, so the segments start at 0, 2, 4, 7
// and every third position after that.
constexpr std::array<Segmento, 9> kSegmentos{
    {{0, 1}, {2, 1}, {4, 2}, {7, 2}, {10, 2}, {13, 2}, {16, 2}, {19, 2}, {22, 2}}};

}  // namespace

QString NivelRubrica(QStringView codigo) {
    // Scans from the ninth segment down and stops at the first that is not zero. For
    // "3.1.90.00.00.00.00.00.00", segments 9 to 4 read "00" and segment 3 reads "90", so the
    // result is "03".
    for (int n = static_cast<int>(kSegmentos.size()); n >= 1; --n) {
        const Segmento s = kSegmentos[static_cast<size_t>(n - 1)];
        const QStringView segmento =
            s.inicio < codigo.size() ? codigo.mid(s.inicio, s.tamanho) : QStringView();
        // Only the full zero segment is zero: a cut or missing one counts as a value.
        const bool zero = segmento == (s.tamanho == 1 ? u"0" : u"00");
        if (!zero) {
            // Zero-padded to two digits, so level 3 gives "03".
            return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        }
    }
    // Reached only when all nine segments read exactly "0" or "00".
    return QString();
}

const Layout& GerRecursoVinculado::layout() const {
    return *layoutDoDataset("RecursoVinculado");
}

std::vector<ConsultaGerador> GerRecursoVinculado::consultas(const ContextoGeracao& contexto) const {
    // Both selects of the union must name the same entity.
    const SqlMontado cnpj = cnpjDaEntidade(valorEntidade(contexto));
    SqlMontado s;
    // UNION, rather than UNION ALL, drops identical rows across both selects. TIPO keeps only the
    // type's first character, matching the one-character field filled in preenche.
    s << "SELECT DISTINCT " << cnpj
      << " AS CODUNDGESTORA, (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, A.VINCULO_TCE AS "
         "CODRECVINCULADO, A.DESCRICAO AS NOME, A.FINALIDADE, SUBSTRING(A.TIPO FROM 1 FOR 1) AS "
         "TIPO FROM TCEAL_VINCULO A UNION SELECT "
      << cnpj
      << QStringLiteral(
             " AS CODUNDGESTORA, CADCLI.MEXER AS EXERCICIO, '000000000 ' AS CODRECVINCULADO, "
             "'Fonte Sintética do TCE/TO' AS NOME, 'RECUROS AO MUNICPIO' AS FINALIDADE, '1' AS "
             "TIPO FROM CADCLI")
      // By the court's code, then its other columns.
      << porTodasAsColunas(6);
    return {s.consulta(false)};
}

void GerRecursoVinculado::preenche(const MemTable& linha, MemTable& registro,
                                   FrameworkGerador& fw) {
    const QString codigo = textoColuna(linha, "CODRECVINCULADO");
    const QString tipo = textoColuna(linha, "TIPO");
    const QString finalidade = textoColuna(linha, "FINALIDADE");

    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    registro.setValue(QStringLiteral("idRecursoVinculado"), FormataCampo(u'I', codigo, 9));
    registro.setValue(QStringLiteral("nome"), FormataCampo(u'S', textoColuna(linha, "NOME"), 100));
    registro.setValue(QStringLiteral("finalidade"), FormataCampo(u'S', finalidade, 255));
    registro.setValue(QStringLiteral("tipo"), FormataCampo(u'I', tipo, 1));

    // Trimmed so that a value of blanks alone counts as empty; the record is still filled before
    // the problem is logged.
    if (finalidade.trimmed().isEmpty()) {
        fw.LOG(TipoProblema::Indicativo,
               QStringLiteral("Finalidade do Vinculo do TCE-TO (") + codigo +
                   QStringLiteral(") vazio!!!"),
               kCorrecaoVinculo);
    }
    if (tipo.trimmed().isEmpty()) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("Tipo do Vinculo do TCE-TO (") + codigo +
                   QStringLiteral(") não pode ser vazio!!!"),
               kCorrecaoVinculo);
    }
}

const Layout& GerRubricaDespesa::layout() const {
    return *layoutDoDataset("RubricaDespesa");
}

std::vector<ConsultaGerador> GerRubricaDespesa::consultas(const ContextoGeracao& contexto) const {
    SqlMontado s;
    // RUBRICA is the code without dots for idRubricaDespesa, and CATECSUB keeps the dots that
    // NivelRubrica needs. Only headings marked valid are listed.
    s << "SELECT " << cnpjDaEntidade(valorEntidade(contexto))
      << " AS UNIDADEGESTORA, REPLACE(C.CATECSUB,'.','') AS RUBRICA, C.CATECSUB, C.NOME, "
         "C.TIPO_CAT FROM TABCATEC_SUB C WHERE C.VALIDO = 'S' "
         // by the heading's key
         "ORDER BY C.CATECSUB";
    return {s.consulta(false)};
}

void GerRubricaDespesa::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    CabecalhoArquivo(fw.contexto()).preenche(registro, textoColuna(linha, "UNIDADEGESTORA"));
    registro.setValue(QStringLiteral("idRubricaDespesa"),
                      FormataCampo(u'I', textoColuna(linha, "RUBRICA"), 16));
    registro.setValue(QStringLiteral("nome"), FormataCampo(u'S', textoColuna(linha, "NOME"), 255));
    registro.setValue(QStringLiteral("tipoNivel"),
                      FormataCampo(u'S', textoColuna(linha, "TIPO_CAT"), 1));
    registro.setValue(QStringLiteral("numeroNivel"),
                      FormataCampo(u'I', NivelRubrica(textoColuna(linha, "CATECSUB")), 2));
}

}  // namespace tceto
