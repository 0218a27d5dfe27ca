/*
 * Shared pieces for the revenue files. It maps levels to code widths and builds SQL fragments that
 * pick the revenue rows of a level, cut codes to a level, and sum revenue per entity. It also
 * tells whether the entity carries deductions and reads the deduction codes. IndiceContas keeps,
 * for each account, the record position that later rows must edit.
 */
#include "generator/GerComumReceita.h"

#include <array>

#include "core/Caminhos.h"
#include "data/Pacote.h"

namespace tceto {
namespace {

// kPrefixos gives how many characters of the dotted code each level keeps; for example, level 5
// keeps 8, "0000.00.". kDigitos gives how many characters a deduction code keeps per level.
constexpr std::array<int, 10> kPrefixos{1, 2, 3, 4, 8, 11, 14, 17, 20, 23};
constexpr std::array<int, 10> kDigitos{1, 2, 3, 4, 6, 8, 10, 12, 14, 16};

// A level outside 1 to 10 yields 0. leContasDeducao relies on this to spot an unusable level.
int daTabela(const std::array<int, 10>& tabela, int nivel) {
    return nivel >= 1 && nivel <= 10 ? tabela[static_cast<size_t>(nivel - 1)] : 0;
}

}  // namespace

int prefixoNivelReceita(int nivel) {
    return daTabela(kPrefixos, nivel);
}

int digitosNivelDeducao(int nivel) {
    return daTabela(kDigitos, nivel);
}

// Needs the aliases A and Z of origemReceitasDoNivel. A row whose origin is a synthetic account (Z
// found) reports its own code; any other row reports its origin code.
QString codigoInformado() {
    return QStringLiteral("(CASE WHEN Z.CODRE IS NOT NULL THEN A.CODRE ELSE A.CODRE_ORIGEM END)");
}

// The code is cut to the level and padded from the mask. With prefix 8, "1112.01.03.00…" becomes
// "1112.01." followed by "00.00.00.00.00.00", which keeps the mask's 25 characters.
QString codigoDoNivel(int prefixo) {
    return QStringLiteral(
               "(SUBSTRING(%1 FROM 1 FOR %2) || "
               "SUBSTRING('0000.00.00.00.00.00.00.00' FROM %3))")
        .arg(codigoInformado())
        .arg(prefixo)
        .arg(prefixo + 1);
}

// Keeps the valid rows of the level that are not already sent to the court. A row qualifies if it
// is imported, or if its origin is an imported synthetic account. Codes starting with 9999 or 95
// are excluded.
SqlMontado origemReceitasDoNivel(int nivel) {
    SqlMontado s;
    s << " FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S' "
         "WHERE (A.VALIDO = 'S') "
         "AND (A.IMPORTADO = 'S' OR (A.IMPORTADO = 'N' AND EXISTS (SELECT Y.CODRE FROM RECTAB Y "
         "WHERE Y.IMPORTADO = 'S' AND Y.TIPO = 'S' AND Y.CODRE = A.CODRE_ORIGEM))) "
         "AND (COALESCE(A.ENVIADO_TCE,'N') <> 'S') AND (A.NIVEL = ";
    s.valor(Value(qint32(nivel))) << ") AND (SUBSTRING(A.CODRE FROM 1 FOR 4) NOT IN ('9999') "
                                     "AND SUBSTRING(A.CODRE FROM 1 FOR 2) NOT IN ('95'))";
    return s;
}

// RECTAB is the summed row inside the subquery, and A is the outer row. `propria` compares their
// own codes; otherwise their origin codes.
QString combinacaoReceita(int prefixo, bool propria) {
    const QString p = QString::number(prefixo);
    return propria
               ? QStringLiteral("(SUBSTRING(RECTAB.CODRE FROM 1 FOR ") + p +
                     QStringLiteral(") = SUBSTRING(A.CODRE FROM 1 FOR ") + p + QStringLiteral("))")
               : QStringLiteral("(SUBSTRING(RECTAB.CODRE_ORIGEM FROM 1 FOR ") + p +
                     QStringLiteral(") = SUBSTRING(A.CODRE_ORIGEM FROM 1 FOR ") + p +
                     QStringLiteral("))");
}

// A correlated subquery: with no matching rows, COALESCE gives 0, cast to NUMERIC(14,2). `limite`
// follows the entity test, typically a FiltroPeriodo condition.
SqlMontado somaReceita(const char* coluna, const char* origem, const QString& combinacao,
                       const char* empresa, const Value& entidade, const SqlMontado& limite) {
    SqlMontado s;
    s << "CAST((SELECT COALESCE(SUM(" << coluna << "), 0) FROM " << origem << " WHERE "
      << combinacao
      << " AND (SUBSTRING(RECTAB.CODRE FROM 1 FOR 4) NOT IN ('9999') AND SUBSTRING(RECTAB.CODRE "
         "FROM 1 FOR 2) NOT IN ('95')) AND ("
      << empresa << " = ";
    s.valor(entidade) << ")" << limite << ") AS NUMERIC(14,2))";
    return s;
}

SqlMontado somaArrecadacao(const QString& combinacao, const Value& entidade,
                           const SqlMontado& limite) {
    return somaReceita("RECEIT.VAREC",
                       "RECEIT INNER JOIN RECDIS ON RECDIS.FICHA = RECEIT.FICHA INNER JOIN RECTAB "
                       "ON RECTAB.CODRE = RECDIS.CODRE",
                       combinacao, "RECDIS.EMPRESA", entidade, limite);
}

SqlMontado colunasEntidade(const Value& entidade) {
    SqlMontado s;
    s << "(SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ";
    s.valor(entidade) << ") AS EMPRESA, (SELECT CGC FROM TABEMPRESA WHERE EMPRESA = ";
    s.valor(entidade) << ") AS CODUNDGESTORA";
    return s;
}

// Codes starting with '9' map to one court account and all others to another. Codes starting with
// '917' get characteristic '105'; the rest get '000'.
QString colunasContaECaracteristica() {
    return QStringLiteral(
               "CASE WHEN SUBSTRING(%1 FROM 1 FOR 1) = '9' THEN '62131000000000000' "
               "ELSE '62120000000000000' END AS BALCO_TCE, CASE WHEN SUBSTRING(%1 FROM "
               "1 FOR 3) = '917' THEN '105' ELSE '000' END AS CARACTERISTICA")
        .arg(codigoInformado());
}

// Yields NULL when no valid RECTAB row has the informed code.
QString colunaDaReceitaInformada(const char* coluna) {
    return QStringLiteral("(SELECT W.") + QString::fromLatin1(coluna) +
           QStringLiteral(" FROM RECTAB W WHERE W.VALIDO = 'S' AND W.CODRE = ") +
           codigoInformado() + QStringLiteral(") AS ") + QString::fromLatin1(coluna);
}

// Leaves the entity's row in CdsGeral. With no row, the result is false; otherwise it is true only
// for TIPO '1'.
bool entidadeComDeducoes(FrameworkGerador& fw) {
    fw.dados().consultaGeral(
        QStringLiteral("SELECT CGC AS CODUNDGESTORA, TIPO FROM TABEMPRESA WHERE EMPRESA = ?"),
        {valorEntidade(fw.contexto())});
    const MemTable& empresa = fw.CdsGeral();
    return !empresa.isEmpty() && empresa.asText(QStringLiteral("TIPO")) == QLatin1String("1");
}

// `pastaTabelas` is joined directly to the file name, so it must end in a separator. A missing
// column throws.
std::vector<ContaDeducao> leContasDeducao(const QString& pastaTabelas) {
    const MemTable tabela =
        lePacote(caminhoNativo(pastaTabelas + QStringLiteral("RECEITAS_9_TO.XML")),
                 {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"),
                  QStringLiteral("NIVEL")});
    const int codigo = tabela.fieldIndexOrThrow(QStringLiteral("CODIGO"));
    const int descricao = tabela.fieldIndexOrThrow(QStringLiteral("DESCRICAO"));
    const int tipo = tabela.fieldIndexOrThrow(QStringLiteral("TIPO"));
    const int nivel = tabela.fieldIndexOrThrow(QStringLiteral("NIVEL"));
    std::vector<ContaDeducao> contas;
    contas.reserve(static_cast<size_t>(tabela.rowCount()));
    int digitos = -1;
    for (int r = 0; r < tabela.rowCount(); ++r) {
        ContaDeducao c{tabela.valueAt(r, codigo).toText(), tabela.valueAt(r, descricao).toText(),
                       tabela.valueAt(r, tipo).toText(), tabela.valueAt(r, nivel).toText(),
                       QString()};
        bool ok = false;
        const int n = c.nivel.trimmed().toInt(&ok);
        // The prefix width follows the latest row with a usable level. Rows before any such row
        // keep their whole code. For example, a level-5 row keeps 6 characters.
        if (ok && digitosNivelDeducao(n) > 0) {
            digitos = digitosNivelDeducao(n);
        } else if (digitos < 0) {
            digitos = static_cast<int>(c.codigo.size());
        }
        c.prefixo = c.codigo.left(digitos);
        contas.push_back(std::move(c));
    }
    return contas;
}

void IndiceContas::acrescenta(const QString& conta) {
    // append() posts the record before it: the new one takes the next position.
    tabela_.append();
    // A repeated account keeps its first position, so later edits go to the first record.
    if (!posicoes_.contains(conta)) {
        posicoes_.insert(conta, tabela_.recordCount());
    }
}

// Returns true after moving to the account's record and entering edit mode. Returns false after
// appending a new record and indexing it. In both cases the caller fills and posts the current
// record.
bool IndiceContas::editaOuAcrescenta(const QString& conta) {
    const auto it = posicoes_.constFind(conta);
    if (it == posicoes_.cend()) {
        tabela_.append();
        posicoes_.insert(conta, tabela_.recordCount());
        return false;
    }
    tabela_.moveTo(it.value());
    tabela_.edit();
    return true;
}

}  // namespace tceto
