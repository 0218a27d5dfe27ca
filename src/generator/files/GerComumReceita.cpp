/*
 * Builds the SQL fragments and the shared generator loop of the revenue files. receitasQueContam
 * and origemReceitasDoNivel select the rows, and codigoDoNivel cuts the reported code down to a
 * level. porCombinacao chooses between matching by own code and matching by origin code, and hands
 * that choice to somaOrcamento or somaArrecadacao. GerReceitaPorNivel runs ten level queries, and
 * IndiceContas records each account's position as its record is written. conclui then reads the
 * deductions in batches and edits an account's existing record or appends a new one. inicia must
 * run before preenche and conclui, since both dereference indice_.
 */
#include "generator/files/GerComumReceita.h"

#include <algorithm>
#include <array>

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "data/Pacote.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerContaReceita.h"

namespace tceto {
namespace {

// Dotted prefix lengths per level, dots included: level 5 keeps 8 characters, "1234.56.". Each
// kDigitos entry is the same prefix with its dots removed: 8 minus 2 dots is 6, and level 6 is 11
// minus 3 is 8.
constexpr std::array<int, 10> kPrefixos{1, 2, 3, 4, 8, 11, 14, 17, 20, 23};
constexpr std::array<int, 10> kDigitos{1, 2, 3, 4, 6, 8, 10, 12, 14, 16};

int daTabela(const std::array<int, 10>& tabela, int nivel) {
    // Any level outside 1 to 10 yields 0, which callers read as "no length".
    return nivel >= 1 && nivel <= 10 ? tabela[static_cast<size_t>(nivel - 1)] : 0;
}

// The deduction (from 1) whose column colunaDaDeducao named `nome`, and the column's own name in
// `resto`; 0 for a column every deduction shares.
size_t deducaoDaColuna(const QString& nome, QString& resto) {
    // "D3_VALOR" has its separator at index 2. The digits "3" give deduction 3, and the remainder
    // is "VALOR".
    const qsizetype separador = nome.indexOf(u'_');
    // Names like "D_X" fail here, and "DATA_X" fails the number test below, so both count as
    // shared columns. A shared column must therefore never be named D<digits>_.
    if (!nome.startsWith(u'D') || separador < 2) {
        return 0;
    }
    bool ok = false;
    const uint deducao = QStringView(nome).mid(1, separador - 1).toUInt(&ok);
    if (!ok) {
        return 0;
    }
    resto = nome.mid(separador + 1);
    return deducao;
}

// The rows of a query of several deductions as the `deducao`th one's query alone gives them:
// the shared columns, and its own under their plain names.
MemTable colunasDaDeducao(const MemTable& linhas, size_t deducao) {
    std::vector<FieldDef> campos;
    std::vector<size_t> origem;
    for (size_t i = 0; i < linhas.fields().size(); ++i) {
        FieldDef campo = linhas.fields()[i];
        QString nome;
        const size_t dono = deducaoDaColuna(campo.name, nome);
        // Only the shared columns and this deduction's own columns are kept. Its own columns drop
        // their prefix and label, so temValores and preencheValores can read them by their plain
        // names.
        if (dono == 0 || dono == deducao) {
            if (dono != 0) {
                campo.name = nome;
                campo.label.clear();
            }
            campos.push_back(std::move(campo));
            origem.push_back(i);
        }
    }
    MemTable t;
    t.create(std::move(campos));
    // Values are copied by their source index in `origem`, which keeps the new table's columns
    // aligned with `campos`.
    for (int r = 0; r < linhas.rowCount(); ++r) {
        const std::vector<Value>& valores = linhas.rowValues(r);
        std::vector<Value> linha;
        linha.reserve(origem.size());
        for (const size_t i : origem) {
            linha.push_back(valores[i]);
        }
        t.loadRow(std::move(linha));
    }
    return t;
}

}  // namespace

int prefixoNivelReceita(int nivel) {
    return daTabela(kPrefixos, nivel);
}

int digitosNivelDeducao(int nivel) {
    return daTabela(kDigitos, nivel);
}

QString codigoInformado() {
    return QStringLiteral("(CASE WHEN Z.CODRE IS NOT NULL THEN A.CODRE ELSE A.CODRE_ORIGEM END)");
}

QString codigoDoNivel(int prefixo) {
    // With prefixo 8, "1234.56.78.90.00.00.00.00" gives "1234.56." plus the template from its 9th
    // character, "00.00.00.00.00.00". The result is "1234.56.00.00.00.00.00.00".
    return QStringLiteral(
               "(SUBSTRING(%1 FROM 1 FOR %2) || "
               "SUBSTRING('0000.00.00.00.00.00.00.00' FROM %3))")
        .arg(codigoInformado())
        .arg(prefixo)
        .arg(prefixo + 1);
}

QString semDeducaoNemExtra(const char* coluna) {
    const QString c = QString::fromLatin1(coluna);
    // In standard SQL a null code makes both NOT IN tests unknown, so a WHERE using this condition
    // drops such rows.
    return QStringLiteral("(SUBSTRING(") + c +
           QStringLiteral(" FROM 1 FOR 4) NOT IN ('9999') AND SUBSTRING(") + c +
           QStringLiteral(" FROM 1 FOR 2) NOT IN ('95'))");
}

QString receitasQueContam() {
    // Z matches only when the origin is a synthetic ('S') row. The EXISTS admits a locally created
    // row (IMPORTADO 'N') only when its origin is an imported synthetic row. A null ENVIADO_TCE
    // counts as not sent.
    return QStringLiteral(
        " FROM RECTAB A LEFT JOIN RECTAB Z ON Z.CODRE = A.CODRE_ORIGEM AND Z.TIPO = 'S' "
        "WHERE (A.VALIDO = 'S') "
        "AND (A.IMPORTADO = 'S' OR (A.IMPORTADO = 'N' AND EXISTS (SELECT Y.CODRE FROM RECTAB Y "
        "WHERE Y.IMPORTADO = 'S' AND Y.TIPO = 'S' AND Y.CODRE = A.CODRE_ORIGEM))) "
        "AND (COALESCE(A.ENVIADO_TCE,'N') <> 'S')");
}

SqlMontado origemReceitasDoNivel(int nivel) {
    SqlMontado s;
    s << receitasQueContam() << " AND (A.NIVEL = ";
    s.valor(Value(qint32(nivel))) << ") AND " << semDeducaoNemExtra("A.CODRE");
    return s;
}

QString combinacaoReceita(int prefixo, bool propria) {
    const QString p = QString::number(prefixo);
    // Either way, the first `prefixo` characters of RECTAB's column are compared with the same
    // characters of A's column: own codes when `propria` is true, origin codes otherwise.
    return propria
               ? QStringLiteral("(SUBSTRING(RECTAB.CODRE FROM 1 FOR ") + p +
                     QStringLiteral(") = SUBSTRING(A.CODRE FROM 1 FOR ") + p + QStringLiteral("))")
               : QStringLiteral("(SUBSTRING(RECTAB.CODRE_ORIGEM FROM 1 FOR ") + p +
                     QStringLiteral(") = SUBSTRING(A.CODRE_ORIGEM FROM 1 FOR ") + p +
                     QStringLiteral("))");
}

SqlMontado porCombinacao(
    int prefixo, const std::function<SqlMontado(const QString& combinacao, bool propria)>& soma) {
    SqlMontado s;
    // `soma` is called twice, and both sums are emitted; the database picks one per row of A
    // according to Z.
    s << "CASE WHEN Z.CODRE IS NOT NULL THEN " << soma(combinacaoReceita(prefixo, true), true)
      << " ELSE " << soma(combinacaoReceita(prefixo, false), false) << " END";
    return s;
}

SqlMontado somaReceita(const char* coluna, const char* origem, const QString& combinacao,
                       const char* empresa, const Value& entidade, const SqlMontado& limite) {
    SqlMontado s;
    // `limite` is appended as is, straight after the entity test's closing parenthesis. A
    // non-empty limit has to carry its own leading " AND ".
    s << "CAST((SELECT COALESCE(SUM(" << coluna << "), 0) FROM " << origem << " WHERE "
      << combinacao << " AND " << semDeducaoNemExtra("RECTAB.CODRE") << " AND (" << empresa
      << " = ";
    s.valor(entidade) << ")" << limite << ") AS NUMERIC(14,2))";
    return s;
}

SqlMontado somaOrcamento(const QString& combinacao, const Value& entidade) {
    // The budget estimate takes no limit: it is summed whatever the period.
    return somaReceita("RECORC.TOTOR", "RECORC INNER JOIN RECTAB ON RECTAB.CODRE = RECORC.CODRE",
                       combinacao, "RECORC.EMPRESA", entidade, SqlMontado());
}

SqlMontado somaArrecadacao(const QString& combinacao, const Value& entidade,
                           const SqlMontado& limite) {
    // The sum runs once per account: the revenue allocations (a few hundred) lead and only the
    // receipts of the matching ones are read, through their allocation index. The allocation is
    // never looked up from a receipt (its key is compared as an expression), which without index
    // statistics made every account read all the receipts of every entity.
    return somaReceita("RECEIT.VAREC",
                       "RECEIT INNER JOIN RECDIS ON RECEIT.FICHA = RECDIS.FICHA + 0 INNER JOIN "
                       "RECTAB ON RECTAB.CODRE = RECDIS.CODRE",
                       combinacao, "RECDIS.EMPRESA", entidade, limite);
}

SqlMontado vinculoDaConta(const QString& conta, const Value& entidade) {
    SqlMontado s;
    // Items of the chosen entity sort first, then those with the lowest FICHA. COALESCE gives
    // '001000000' when the subquery finds no row or the first row's VINCULO_TCE is null.
    s << "COALESCE((SELECT FIRST 1 V.VINCULO_TCE FROM RECDIS D INNER JOIN RECTAB T ON T.CODRE = "
         "D.CODRE LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO "
         "WHERE T.CODRE_ORIGEM = "
      << conta << " AND " << semDeducaoNemExtra("T.CODRE") << " ORDER BY CASE WHEN D.EMPRESA = ";
    s.valor(entidade) << " THEN 0 ELSE 1 END, D.FICHA), '001000000')";
    return s;
}

SqlMontado colunasEntidade(const Value& entidade) {
    SqlMontado s;
    // The subquery yields null for EMPRESA when TABEMPRESA has no row for the entity.
    s << "(SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = ";
    s.valor(entidade) << ") AS EMPRESA, " << cnpjDaEntidade(entidade) << " AS CODUNDGESTORA";
    return s;
}

QString colunasContaECaracteristica() {
    // arg replaces every %1, so both CASEs test the reported code. A code "917..." gives account
    // 62131000000000000 and characteristic 105.
    return QStringLiteral(
               "CASE WHEN SUBSTRING(%1 FROM 1 FOR 1) = '9' THEN '62131000000000000' "
               "ELSE '62120000000000000' END AS BALCO_TCE, CASE WHEN SUBSTRING(%1 FROM "
               "1 FOR 3) = '917' THEN '105' ELSE '000' END AS CARACTERISTICA")
        .arg(codigoInformado());
}

QString colunaDaReceitaInformada(const char* coluna) {
    // As a scalar subquery it is null when no valid row has the reported code.
    return QStringLiteral("(SELECT W.") + QString::fromLatin1(coluna) +
           QStringLiteral(" FROM RECTAB W WHERE W.VALIDO = 'S' AND W.CODRE = ") +
           codigoInformado() + QStringLiteral(") AS ") + QString::fromLatin1(coluna);
}

EntidadeReceita leEntidadeReceita(FrameworkGerador& fw) {
    // consultaGeral leaves its result in CdsGeral. With no row for the entity the result is the
    // default: an empty cnpj and no deductions.
    fw.dados().consultaGeral(
        QStringLiteral("SELECT CGC AS CODUNDGESTORA, TIPO FROM TABEMPRESA WHERE EMPRESA = ?"),
        {valorEntidade(fw.contexto())});
    const MemTable& empresa = fw.CdsGeral();
    if (empresa.isEmpty()) {
        return {};
    }
    return {empresa.asText(QStringLiteral("CODUNDGESTORA")),
            empresa.asText(QStringLiteral("TIPO")) == QLatin1String("1")};
}

SqlMontado codigoDeducao(const QString& prefixo) {
    SqlMontado s;
    // Dots are stripped before the match. prefixo "9511" is bound as the pattern "9511%".
    s << "(REPLACE(Z.COD_TCE, '.', '') LIKE ";
    s.valor(Value(prefixo + u'%')) << ")";
    return s;
}

SqlMontado condicaoDeducao(const QString& prefixo, const Value& entidade) {
    SqlMontado s;
    s << codigoDeducao(prefixo) << " AND (R.EMPRESA = ";
    s.valor(entidade) << ")";
    return s;
}

SqlMontado deducaoOrcada(const QString& prefixo, const Value& entidade) {
    SqlMontado s;
    // VALOR*-1 negates each deduction, and COALESCE returns 0 when no deduction matches.
    s << "(SELECT COALESCE(SUM(Z.VALOR*-1), 0) FROM RECORC_DEDUCOES Z INNER JOIN RECDIS R ON "
         "R.FICHA = Z.FICHA WHERE "
      << condicaoDeducao(prefixo, entidade) << ")";
    return s;
}

SqlMontado deducoesArrecadadas(const Value& entidade, const std::vector<SqlMontado>& somas) {
    SqlMontado s;
    s << "(SELECT ";
    for (size_t i = 0; i < somas.size(); ++i) {
        // A receipt outside the sum adds null, which the sum skips: the sum of none is null.
        s << (i > 0 ? ", " : "") << "SUM(CASE WHEN " << somas[i] << " THEN A.VAREC*-1 END) AS V"
          << QString::number(i + 1);
    }
    // The inner joins drop receipts whose FICHADEDUZ has no deduction or no revenue item. Zero
    // receipts are skipped.
    s << " FROM RECEIT A INNER JOIN RECORC_DEDUCOES Z ON Z.FICHA = A.FICHADEDUZ INNER JOIN "
         "RECDIS R ON R.FICHA = A.FICHADEDUZ WHERE (A.VAREC <> 0) AND (R.EMPRESA = ";
    s.valor(entidade) << "))";
    return s;
}

void preencheContaReceita(MemTable& registro, const ContextoGeracao& contexto,
                          const MemTable& linha, const QString& conta) {
    // The header's unit is the CNPJ of the row, not the one read by leEntidadeReceita.
    CabecalhoArquivo(contexto).preenche(registro, linha.asText(QStringLiteral("CODUNDGESTORA")));
    registro.setValue(QStringLiteral("idOrgao"), FormataCampo(u'S', contexto.orgaoReceita, 2));
    registro.setValue(QStringLiteral("idUnidadeOrcamentaria"),
                      FormataCampo(u'S', contexto.unidadeReceita, 4));
    registro.setValue(QStringLiteral("contaContabil"),
                      FormataCampo(u'I', linha.asText(QStringLiteral("BALCO_TCE")), 17));
    registro.setValue(QStringLiteral("idContaReceitaOrcamentaria"), conta);
}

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
    // -1 means no level has given a length yet.
    int digitos = -1;
    for (int r = 0; r < tabela.rowCount(); ++r) {
        ContaDeducao c{tabela.valueAt(r, codigo).toText(), tabela.valueAt(r, descricao).toText(),
                       tabela.valueAt(r, tipo).toText(), tabela.valueAt(r, nivel).toText(),
                       QString()};
        bool ok = false;
        const int n = c.nivel.trimmed().toInt(&ok);
        // Level "05" sets 6 digits, and a following code with an unreadable level reuses those 6.
        // A first code with no usable level keeps its whole length. left() returns the whole code
        // when it is shorter than `digitos`.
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

std::vector<ContaDeducao> deducoesDaEntidade(FrameworkGerador& fw,
                                             const std::function<QString()>& pastaTabelas) {
    // pastaTabelas is called only when the entity's kind is 1.
    return leEntidadeReceita(fw).comDeducoes ? leContasDeducao(pastaTabelas())
                                             : std::vector<ContaDeducao>();
}

void IndiceContas::anota(const QString& conta) {
    // append() posted the record before it: the new one takes the next position.
    if (!posicoes_.contains(conta)) {
        // A repeated account keeps its first position. anota and editaOuAcrescenta both store
        // recordCount() while the new record is still being appended, so both follow the
        // convention that moveTo reads back.
        posicoes_.insert(conta, tabela_.recordCount());
    }
}

bool IndiceContas::editaOuAcrescenta(const QString& conta) {
    const auto it = posicoes_.constFind(conta);
    if (it == posicoes_.cend()) {
        // The appended record stays in insert mode; conclui fills it and posts it.
        tabela_.append();
        posicoes_.insert(conta, tabela_.recordCount());
        return false;
    }
    // Records are never deleted or reordered while the table fills, so the stored position still
    // points at the account's record.
    tabela_.moveTo(it.value());
    tabela_.edit();
    return true;
}

QString colunaDaDeducao(size_t deducao, const char* nome) {
    // colunaDaDeducao(3, "VALOR") is "D3_VALOR", the form that deducaoDaColuna splits back into 3
    // and "VALOR".
    return QStringLiteral("D%1_%2").arg(deducao).arg(QLatin1String(nome));
}

QString pastaTabelasAuxiliares() {
    return PegaCaminho(QStringLiteral("TD"));
}

GerReceitaPorNivel::GerReceitaPorNivel(MemTable& contas, std::function<QString()> pastaTabelas)
    : contas_(contas), pastaTabelas_(std::move(pastaTabelas)) {}

void GerReceitaPorNivel::inicia(FrameworkGerador& fw) {
    // The index wraps the layout's own table, so it must exist before the first preenche or
    // conclui.
    indice_.emplace(fw.layouts().tabela(layout()));
}

std::vector<ConsultaGerador> GerReceitaPorNivel::consultas(const ContextoGeracao& contexto) const {
    std::vector<ConsultaGerador> c;
    for (int nivel = 1; nivel <= 10; ++nivel) {
        // Every bimester keeps to the chosen entity; the consolidated remittance covers them all.
        c.push_back(
            consultaNivel(contexto, nivel)
                .consulta(contexto.periodo.remessaFinal() ? contexto.filtraEntidade : true));
    }
    return c;
}

bool GerReceitaPorNivel::registra(const MemTable& linha, FrameworkGerador& /*fw*/) {
    // A synthetic account is dropped unless PossuiContaAnalitica finds an analytic account below
    // it in contas_. An analytic account passes on to the amount test alone.
    const bool semAnalitica = textoColuna(linha, "TIPO").trimmed() == QLatin1String("S") &&
                              !PossuiContaAnalitica(contas_, textoColuna(linha, "CODCONTARECEITA"),
                                                    textoColuna(linha, "NIVEL"));
    return !semAnalitica && temValores(linha);
}

void GerReceitaPorNivel::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    const Conta c{textoColuna(linha, "NOMRE"), textoColuna(linha, "TIPO"),
                  textoColuna(linha, "NIVEL")};
    const QString conta = FormataCampo(u'I', textoColuna(linha, "CODCONTARECEITA"), 16);
    // The framework is appending `registro` as this runs, so the account is noted before its
    // fields are filled.
    indice_->anota(conta);
    preencheNova(registro, fw.contexto(), linha, conta, c, false);
    preencheValores(registro, linha, c);
}

void GerReceitaPorNivel::conclui(MemTable& tabela, FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const std::vector<ContaDeducao> deducoes = deducoesDaEntidade(fw, pastaTabelas_);
    // Several deductions from one query, each then written as its own query would have written
    // it, in the list's order: where two share an account the later one's amounts stay.
    for (size_t inicio = 0; inicio < deducoes.size(); inicio += kDeducoesPorLeitura) {
        const size_t fim = std::min(deducoes.size(), inicio + kDeducoesPorLeitura);
        std::vector<QString> prefixos;
        for (size_t i = inicio; i < fim; ++i) {
            prefixos.push_back(deducoes[i].prefixo);
        }
        const SqlMontado consulta = consultaDeducoes(contexto, prefixos);
        fw.dados().consultaGeral(consulta.texto(), consulta.parametros());
        for (size_t i = inicio; i < fim; ++i) {
            const ContaDeducao& deducao = deducoes[i];
            // i - inicio + 1 turns the batch position into the 1-based column number that
            // colunaDaDeducao used.
            MemTable linha = colunasDaDeducao(fw.CdsGeral(), i - inicio + 1);
            const Conta c{deducao.descricao, deducao.tipo, deducao.nivel};
            for (linha.first(); !linha.eof(); linha.next()) {
                if (!temValores(linha)) {
                    continue;
                }
                const QString conta = FormataCampo(u'I', deducao.codigo, 16);
                // When an account already has a record, preencheNova is skipped, so the fields
                // written by the levels stay. Only preencheValores writes over that record.
                if (!indice_->editaOuAcrescenta(conta)) {
                    preencheNova(tabela, contexto, linha, conta, c, true);
                }
                preencheValores(tabela, linha, c);
                // Each row is posted at once, whether appended or edited, so the next lookup finds
                // a table that is not in edit mode.
                tabela.post();
            }
        }
    }
    // By account, one record each.
    tabela.setIndexFieldNames(QStringLiteral("idContaReceitaOrcamentaria"));
}

}  // namespace tceto
