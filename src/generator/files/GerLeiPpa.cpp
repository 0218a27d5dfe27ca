#include "generator/files/GerLeiPpa.h"

#include <array>

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"

namespace tceto {
namespace {

QString lei(const char* coluna, const char* modulo, const char* alias) {
    return QStringLiteral("(SELECT %1 FROM PPA_CADASTRO WHERE MODULO = '%2') AS %3, ")
        .arg(QString::fromLatin1(coluna), QString::fromLatin1(modulo), QString::fromLatin1(alias));
}

QString orcamento(const char* coluna, const char* alias) {
    return QStringLiteral("(SELECT %1 FROM PARAMORC) AS %2, ")
        .arg(QString::fromLatin1(coluna), QString::fromLatin1(alias));
}

QString alteracao(const char* coluna, const char* alias) {
    return QStringLiteral(
               "(SELECT FIRST 1 %1 FROM PPA_CADASTRO WHERE MODULO = 'ALT' ORDER BY CODLEI DESC) "
               "AS %2, ")
        .arg(QString::fromLatin1(coluna), QString::fromLatin1(alias));
}

// The parameter row is the client's: with any other entity chosen the filter leaves no row. A
// second plan, guidelines or budget row makes the database refuse the query.
const QString kLeis =
    QStringLiteral(
        "SELECT (SELECT E.CGC FROM TABEMPRESA E WHERE E.EMPRESA = A.EMPRESA) AS "
        "CODUNDGESTORA, A.MEXER AS EXERCICIO, ") +
    lei("LEI", "PPA", "NUMLEIPPA") + lei("DTLEI", "PPA", "DATALEIPPA") +
    lei("DTPUBL", "PPA", "DATAPUBLEIPPA") + lei("LEI", "LDO", "NUMLDO") +
    lei("DTLEI", "LDO", "DATALDO") + lei("DTPUBL", "LDO", "DATAPUBLDO") +
    orcamento("LEI", "NUMLOA") + orcamento("DTLEI", "DATALOA") +
    orcamento("DTPUBLICACAO", "DATAPUBLOA") + orcamento("PERCE", "PERCCREDITOADICIONAL") +
    QStringLiteral(
        "0 AS PERCOPCREDITOANTECIPACAO, 0 AS PERCOPCREDITOINTERNO, "
        "0 AS PERCOPCREDITOEXTERNO, ") +
    alteracao("LEI", "NUMLEIALTERACAOPPA") + alteracao("DTPUBL", "DATAPUBLEIALTERACAOPPA") +
    QStringLiteral("A.EMPRESA FROM CADCLI A");

// The law file's fields that are columns, in its order.
constexpr CampoDaColuna kCamposLei[] = {
    {"idUnidadeGestora", u'I', 14, "CODUNDGESTORA"},
    {"numeroLeiPpa", u'S', 20, "NUMLEIPPA"},
    {"dataLeiPpa", u'D', 10, "DATALEIPPA"},
    {"numeroLdo", u'S', 20, "NUMLDO"},
    {"dataLdo", u'D', 10, "DATALDO"},
    {"dataPublicacaoLdo", u'D', 10, "DATAPUBLDO"},
    {"numeroLoa", u'S', 20, "NUMLOA"},
    {"dataLoa", u'D', 10, "DATALOA"},
    {"dataPublicacaoLoa", u'D', 10, "DATAPUBLOA"},
    {"percentualCreditoAdicional", u'I', 4, "PERCCREDITOADICIONAL"},
    {"percentualCreditoAntecipacao", u'I', 4, "PERCOPCREDITOANTECIPACAO"},
    {"percentualCreditoInterno", u'I', 4, "PERCOPCREDITOINTERNO"},
    {"percentualCreditoExterno", u'I', 4, "PERCOPCREDITOEXTERNO"},
    {"numeroLeiAlteracaoPpa", u'S', 20, "NUMLEIALTERACAOPPA"},
    {"dataPublicacaoLeiAlteracaoPpa", u'D', 10, "DATAPUBLEIALTERACAOPPA"},
    {"dataPublicacaoLeiPpa", u'D', 10, "DATAPUBLEIPPA"},
};

const QString kCorrecaoPpa = QStringLiteral(
    "Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse \"Lei do PPA\"> Preencha os Campo "
    "Necessários!");
const QString kCorrecaoLdo = QStringLiteral(
    "Entre no Módulo PPA/LDO, em \"Programas LDO\" acesse \"Lei LDO\"> Preencha os Campo "
    "Necessários!");

// The dates the court cannot do without, in the order they are checked. The budget law's
// publication is not among them.
const struct {
    const char* coluna;
    const char* descricao;
    QString correcao;
} kDatasExigidas[] = {
    {"DATALEIPPA", "Data Lei PPA", kCorrecaoPpa},
    {"DATALDO", "Data LDO", kCorrecaoLdo},
    {"DATAPUBLDO", "Data de Publicação LDO", kCorrecaoLdo},
    {"DATALOA", "Data LOA",
     QStringLiteral("Entre no Módulo Orçamento, em \"Parâmetros\" acesse \"Orçamentário\"> "
                    "Preencha os Campo Necessários!")},
    {"DATAPUBLEIALTERACAOPPA", "Data de Publicação da Alteração do PPA",
     QStringLiteral("Entre no Módulo PPA/LDO, em \"Alterações\" acesse \"Cad. Lei\"> Preencha os "
                    "Campo Necessários!")},
    {"DATAPUBLEIPPA", "Data de Publicação da Lei PPA", kCorrecaoPpa},
};

// An action brought in by a plan-change law counts when the change took effect before the
// exercise began; so do the changes of the actions' goals.
const QString kAntesDoExercicio =
    QStringLiteral("CAST('01.01.' || (SELECT CADCLI.MEXER FROM CADCLI) AS DATE)");

// The goals of the plan's actions and, alongside them, the changes of those goals by the
// plan-change laws: both kinds of rows are summed per action in one grouping. A sum correlated to
// each action would read every change once per goal column and action. The grouping needs no CNPJ
// nor budget unit of the action's kind: the entity and the action name one of each. A change
// whose action lacks a part of the key belongs to no action, as no part compares equal to an
// empty one; an action changed but never brought in is no row.
const QString kPpa = [] {
    // Each plan year's physical and financial goal: the action's column and the query's one.
    const struct {
        const char* coluna;
        const char* alias;
    } metas[] = {{"META", "METAFISICA"}, {"ANO", "METAFINANCEIRA"}};
    QString sql = QStringLiteral(
        "SELECT t.EMPRESA, MAX(t.CGC) AS CODUNDGESTORA, t.PODER AS CODORGAO, "
        "t.ORGAO || t.UNIDADE AS CODUNDORCAMENTARIA, t.PROGRAMA AS CODPROGRAMA, "
        "t.PROJATIV AS CODPROJATIVIDADE");
    QString acoes;
    QString mudancas;
    for (int ano = 1; ano <= 4; ++ano) {
        for (const auto& meta : metas) {
            const QString c = QString::fromLatin1(meta.coluna) + QString::number(ano);
            sql += QStringLiteral(", SUM(t.%1) AS %2%3ANO")
                       .arg(c, QString::fromLatin1(meta.alias), QString::number(ano));
            acoes += QStringLiteral(", COALESCE(a.%1, 0) AS %1").arg(c);
            mudancas += QStringLiteral(", z.") + c;
        }
    }
    return sql +
           QStringLiteral(
               " FROM (SELECT a.EMPRESA, c.CGC, a.PODER, a.ORGAO, a.UNIDADE, b.PROGRAMA, "
               "a.PROJATIV, 1 AS LINHA") +
           acoes +
           QStringLiteral(
               " FROM PPA_ACOES a INNER JOIN PPA_PROGRAMA b ON b.CODPROG = a.CODPROG "
               "INNER JOIN TABEMPRESA c ON c.EMPRESA = a.EMPRESA "
               "INNER JOIN PPA_CADASTRO d ON d.CODLEI = a.CODLEI "
               "INNER JOIN TABPROJATIV p ON p.PROJATIV = a.PROJATIV "
               "WHERE (a.TIPO_LANC = 'NV' OR (a.TIPO_LANC = 'IN' AND d.DTINIALT < ") +
           kAntesDoExercicio +
           QStringLiteral(
               ")) UNION ALL SELECT y.EMPRESA, NULL, y.PODER, y.ORGAO, y.UNIDADE, w.PROGRAMA, "
               "y.PROJATIV, 0") +
           mudancas +
           QStringLiteral(
               " FROM PPA_ACAOALT z INNER JOIN PPA_ACOES y ON y.CODACAO = z.CODACAO "
               "INNER JOIN PPA_PROGRAMA w ON w.CODPROG = y.CODPROG "
               "INNER JOIN PPA_CADASTRO x ON x.CODLEI = z.CODLEI "
               "WHERE x.DTINIALT < ") +
           kAntesDoExercicio +
           QStringLiteral(
               " AND y.EMPRESA IS NOT NULL AND y.PODER IS NOT NULL AND y.ORGAO IS NOT NULL "
               "AND y.UNIDADE IS NOT NULL AND y.PROJATIV IS NOT NULL "
               "AND w.PROGRAMA IS NOT NULL) t "
               "GROUP BY t.EMPRESA, t.PODER, t.ORGAO, t.UNIDADE, t.PROGRAMA, t.PROJATIV "
               "HAVING MAX(t.LINHA) = 1 "
               // Entity, organ, unit, programme, action, then the organ of the unit's joined code
               // ("1" and "23" join as "12" and "3" do).
               "ORDER BY 1, 3, 4, 5, 6, t.ORGAO");
}();

Decimal numero(const MemTable& linha, const QString& coluna) {
    return linha.asDecimal(coluna).value_or(Decimal());
}

// "metaFisica2Ano": the layout's field and, upper-cased, the query's column of a plan year.
QString ano(const char* prefixo, int n) {
    return QString::fromLatin1(prefixo) + QString::number(n) + QStringLiteral("Ano");
}

}  // namespace

const Layout& GerLeisOrcamentarias::layout() const {
    return *layoutDoDataset("LeisOrcamentarias");
}

QString consultaLeisOrcamentarias() {
    return kLeis;
}

std::vector<ConsultaGerador> GerLeisOrcamentarias::consultas(const ContextoGeracao&) const {
    return {{kLeis, {}, true}};
}

void GerLeisOrcamentarias::preenche(const MemTable& linha, MemTable& registro,
                                    FrameworkGerador& fw) {
    registro.setValue(QStringLiteral("exercicio"),
                      FormataCampo(u'I', QString::number(fw.contexto().periodo.ano), 4));
    registro.setValue(QStringLiteral("complementacao"), FormataCampo(u'S', QString(), 255));
    preencheCampos(registro, linha, kCamposLei);
    for (const auto& d : kDatasExigidas) {
        if (linha.asText(QString::fromLatin1(d.coluna)).trimmed().isEmpty()) {
            fw.LOG(TipoProblema::Impeditivo,
                   QStringLiteral("O Campo ") + QString::fromUtf8(d.descricao) +
                       QStringLiteral(" não foi preenchido corretamente!, Inválido!!!"),
                   d.correcao);
        }
    }
}

const Layout& GerPPA::layout() const {
    return *layoutDoDataset("PPA");
}

std::vector<ConsultaGerador> GerPPA::consultas(const ContextoGeracao&) const {
    return {{kPpa, {}, true}};
}

void GerPPA::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    const QString programa = linha.asText(QStringLiteral("CODPROGRAMA"));
    const QString acao = linha.asText(QStringLiteral("CODPROJATIVIDADE"));
    registro.setValue(QStringLiteral("idUnidadeGestora"),
                      FormataCampo(u'I', linha.asText(QStringLiteral("CODUNDGESTORA")), 14));
    registro.setValue(QStringLiteral("exercicio"),
                      FormataCampo(u'I', QString::number(fw.contexto().periodo.ano), 4));
    registro.setValue(QStringLiteral("idOrgao"),
                      FormataCampo(u'I', linha.asText(QStringLiteral("CODORGAO")), 2));
    registro.setValue(QStringLiteral("idUnidadeOrcamentaria"),
                      FormataCampo(u'I', linha.asText(QStringLiteral("CODUNDORCAMENTARIA")), 4));
    registro.setValue(QStringLiteral("idPrograma"), FormataCampo(u'I', programa, 4));
    registro.setValue(QStringLiteral("idProjetoAtividade"), FormataCampo(u'I', acao, 4));

    std::array<Decimal, 4> fisicas;
    std::array<Decimal, 4> financeiras;
    Decimal fisica;
    Decimal financeira;
    for (int n = 1; n <= 4; ++n) {
        const size_t i = size_t(n - 1);
        fisicas[i] = numero(linha, ano("METAFISICA", n).toUpper());
        financeiras[i] = numero(linha, ano("METAFINANCEIRA", n).toUpper());
        fisica += fisicas[i];
        financeira += financeiras[i];
        registro.setValue(ano("metaFisica", n), FormataCampo(u'V', fisicas[i].toText(), 2));
        registro.setValue(ano("metaFinanceira", n), FormataCampo(u'V', financeiras[i].toText(), 2));
    }
    registro.setValue(QStringLiteral("metaFisicaTotal"), FormataCampo(u'V', fisica.toText(), 2));
    registro.setValue(QStringLiteral("metaFinanceiraTotal"),
                      FormataCampo(u'V', financeira.toText(), 2));
    registro.setValue(QStringLiteral("unidadeMedida"), Value(QStringLiteral("01")));

    for (int n = 1; n <= 4; ++n) {
        if (fisicas[size_t(n - 1)].isZero() && financeiras[size_t(n - 1)] > Decimal()) {
            const QString d = QString::number(n);
            fw.LOG(TipoProblema::Impeditivo,
                   QStringLiteral("Programa: ") + programa + QStringLiteral(" ProjetoAtiv: ") +
                       acao + QStringLiteral(" - Se o Campo \"Meta\" para o Ano ") + d +
                       QStringLiteral(" for Igual a Zero ou Vázio, Não poderá haver Valor no "
                                      "Campo \"Valor\" para o ano ") +
                       d + QStringLiteral("!, Inválido!!!"),
                   QStringLiteral("Entre no Módulo PPA/LDO, em \"Programas PPA\" acesse "
                                  "\"Programas\"> Preencha os Campo Necessários!"));
        }
    }
}

}  // namespace tceto
