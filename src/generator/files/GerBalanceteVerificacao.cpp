#include "generator/files/GerBalanceteVerificacao.h"

#include <array>

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumPeriodo.h"
#include "generator/files/GerInfoRemessa.h"

namespace tceto {
namespace {

// The list row is opened under the upper-case extension; the file keeps the layout's lower-case
// one.
const QString kArquivoLista = QStringLiteral("BalanceteVerificacao.XML");

// Which journal rows make the opening, period and closing sums, beyond the entity and the
// highest kind counted.
struct Condicoes {
    SqlMontado abertura;
    SqlMontado periodo;
    SqlMontado fechamento;
    int limiteIe = 0;
};

Condicoes condicoes(const Periodo& p, const GerBalanceteVerificacao::Balancete& b) {
    const FiltroPeriodo filtro(p);
    const QString data = QStringLiteral("Z.DATAE");
    Condicoes c;
    // The first bimester opens with the opening-balance entries, whatever their date.
    if (!filtro.porData() && p.mes1 == QLatin1String("01")) {
        c.abertura << "Z.IE <= ";
        c.abertura.valor(Value(qint32(1)));
    } else {
        c.abertura << filtro.condicaoAntesDoInicio(data);
    }
    c.periodo << filtro.condicaoNoPeriodo(data, false);
    c.fechamento << filtro.condicaoAteOFim(data);
    c.limiteIe = filtro.porData() ? b.limiteIe : 30;
    return c;
}

SqlMontado soma(const char* coluna, const SqlMontado& condicao, const char* nome) {
    SqlMontado s;
    s << "SUM(CASE WHEN (" << condicao << ") THEN Z." << coluna << " ELSE 0 END) AS " << nome;
    return s;
}

const std::array<const char*, 6> kSomas = {
    "SALDOANTCONTADEVEDORA", "SALDOANTCONTACREDORA",    "MOVCONTADEVEDORA",
    "MOVCONTACREDORA",       "SALDOATUALCONTADEVEDORA", "SALDOATUALCONTACREDORA",
};

QString n(int nivel) {
    return QStringLiteral("N") + QString::number(nivel);
}

QString valor(const Decimal& d) {
    return FormataCampo(u'V', Value(d).toText(), 2);
}

// The net of a debit and a credit total: the larger side less the smaller, the other side 0.
std::pair<Decimal, Decimal> saldo(const Decimal& debito, const Decimal& credito) {
    if (debito > credito) {
        return {debito - credito, Decimal()};
    }
    if (credito > debito) {
        return {Decimal(), credito - debito};
    }
    return {Decimal(), Decimal()};
}

// One account row of a level query: its six sums and the balances netted from them.
struct Conta {
    explicit Conta(const MemTable& linha)
        : antD(decimalColuna(linha, kSomas[0])),
          antC(decimalColuna(linha, kSomas[1])),
          movD(decimalColuna(linha, kSomas[2])),
          movC(decimalColuna(linha, kSomas[3])),
          atuD(decimalColuna(linha, kSomas[4])),
          atuC(decimalColuna(linha, kSomas[5])),
          anterior(saldo(antD, antC)),
          atual(saldo(atuD, atuC)) {}

    bool temSomas() const {
        return !(antD.isZero() && antC.isZero() && movD.isZero() && movC.isZero() &&
                 atuD.isZero() && atuC.isZero());
    }
    // Whether the account shows anything as the file writes it: a balance that nets to less
    // than half a cent shows as nothing.
    bool temSaldoOuMovimento() const {
        const QString zero = QStringLiteral("0.00");
        return valor(anterior.first) != zero || valor(anterior.second) != zero ||
               valor(atual.first) != zero || valor(atual.second) != zero || !movD.isZero() ||
               !movC.isZero();
    }

    void preenche(const MemTable& linha, MemTable& registro) const {
        campoFormatado(registro, "contaContabil", linha, "CODCONTABALANCETE", u'S', 17);
        registro.setValue(QStringLiteral("saldoAnteriorContaDevedora"), valor(anterior.first));
        registro.setValue(QStringLiteral("saldoAnteriorContaCredora"), valor(anterior.second));
        registro.setValue(QStringLiteral("movimentoContaDevedora"), valor(movD));
        registro.setValue(QStringLiteral("movimentoContaCredora"), valor(movC));
        registro.setValue(QStringLiteral("saldoAtualContaDevedora"), valor(atual.first));
        registro.setValue(QStringLiteral("saldoAtualContaCredora"), valor(atual.second));
        campoFormatado(registro, "descricao", linha, "DESCRICAO", u'S', 255);
        // Synthetic accounts take no postings.
        const bool sintetica = textoColuna(linha, "TIPONIVELCONTA").trimmed() == QLatin1String("S");
        registro.setValue(
            QStringLiteral("escrituracao"),
            FormataCampo(u'S', sintetica ? QStringLiteral("N") : QStringLiteral("S"), 1));
        campoFormatado(registro, "indicadorSuperavitFinanceiro", linha, "IDENTIFICADOR_SUP_FINAN",
                       u'S', 1);
        campoFormatado(registro, "numeroNivelConta", linha, "NUMNIVELCONTA", u'S', 2);
        campoFormatado(registro, "sistemaContabil", linha, "SISTEMACONTABIL", u'S', 1);
    }

    Decimal antD, antC, movD, movC, atuD, atuC;
    std::pair<Decimal, Decimal> anterior;
    std::pair<Decimal, Decimal> atual;
};

}  // namespace

const Layout& GerBalanceteVerificacao::layout() const {
    return *layoutDoDataset("BalanceteVerificacao");
}

QString GerBalanceteVerificacao::nomeLista() const {
    return kArquivoLista;
}

std::vector<GerBalanceteVerificacao::Balancete> GerBalanceteVerificacao::balancetes(
    const Periodo& periodo) {
    if (periodo.remessaFinal()) {
        return {{QStringLiteral("1"), 33}, {QStringLiteral("2"), 34}};
    }
    return {{QStringLiteral("1"), 30}};
}

namespace {

// The columns of the file's accounts, read from the plan row A and the level sums S.
SqlMontado colunasConta(const char* distinto) {
    SqlMontado s;
    s << "SELECT " << distinto
      << "A.BALCO AS CODCONTABALANCETE, A.TITCO AS DESCRICAO, A.TIPO AS TIPONIVELCONTA, "
         "A.IDENTIFICADOR_SUP_FINAN, TRIM(CASE";
    // The level written is the first at which the account is its own ancestor.
    for (int k = 1; k <= 9; ++k) {
        s << " WHEN A.BALCO = A." << n(k) << " THEN '" << QString::number(k) << "'";
    }
    s << " ELSE '10' END) AS NUMNIVELCONTA, A.GRUPO AS SISTEMACONTABIL";
    for (const char* nome : kSomas) {
        s << ", COALESCE(S." << nome << ", 0) AS " << nome;
    }
    return s;
}

// The entity's journal summed once per account of its rows (B): every level's sums add up these,
// so the journal is read and sorted once, not once per level, and the plan is looked up per
// account instead of per journal row.
SqlMontado somasPorConta(const ContextoGeracao& contexto, const Condicoes& c) {
    SqlMontado s;
    s << "(SELECT Z.BALCO, " << soma("DEBIT", c.abertura, kSomas[0]) << ", "
      << soma("CREDI", c.abertura, kSomas[1]) << ", " << soma("DEBIT", c.periodo, kSomas[2]) << ", "
      << soma("CREDI", c.periodo, kSomas[3]) << ", " << soma("DEBIT", c.fechamento, kSomas[4])
      << ", " << soma("CREDI", c.fechamento, kSomas[5]) << " FROM CONDIA_TCE Z WHERE Z.UG = ";
    s.valor(valorEntidade(contexto)) << " AND Z.IE <= ";
    s.valor(Value(qint32(c.limiteIe))) << " GROUP BY Z.BALCO) B";
    return s;
}

// "SUM(B.X) AS X" for each of the six sums.
QString somasDasContas() {
    QString t;
    for (const char* nome : kSomas) {
        t += QStringLiteral(", SUM(B.") + QString::fromLatin1(nome) + QStringLiteral(") AS ") +
             QString::fromLatin1(nome);
    }
    return t;
}

// "CASE <nivel> WHEN k THEN <alias>.N(k - recuo) ..." for the levels 1 + recuo to 9.
QString colunaDoNivel(const char* nivel, const char* alias, int recuo) {
    QString t = QStringLiteral("CASE ") + QString::fromLatin1(nivel);
    for (int k = 1 + recuo; k <= 9; ++k) {
        t += QStringLiteral(" WHEN ") + QString::number(k) + QStringLiteral(" THEN ") +
             QString::fromLatin1(alias) + u'.' + n(k - recuo);
    }
    return t + QStringLiteral(" END");
}

}  // namespace

SqlMontado GerBalanceteVerificacao::consultaNivel(const ContextoGeracao& contexto,
                                                  const Balancete& balancete, int nivel) {
    const Condicoes c = condicoes(contexto.periodo, balancete);
    const QString nk = n(nivel);
    // The journal's sums are joined to the accounts: an account without rows has nothing to
    // write, and a sum correlated to each account would read the entity's whole journal once per
    // account.
    SqlMontado s = colunasConta("");
    s << " FROM (SELECT Y." << nk << " AS CONTA" << somasDasContas() << " FROM "
      << somasPorConta(contexto, c) << " INNER JOIN CONPLA_TCE Y ON Y.BALCO = B.BALCO GROUP BY Y."
      << nk << ") S INNER JOIN CONPLA_TCE A ON A." << nk << " = S.CONTA WHERE A.BALCO = A." << nk;
    if (nivel > 1) {
        s << " AND A." << nk << " <> A." << n(nivel - 1);
    }
    return s;
}

SqlMontado GerBalanceteVerificacao::consultaNiveis1a9(const ContextoGeracao& contexto,
                                                      const Balancete& balancete) {
    const Condicoes c = condicoes(contexto.periodo, balancete);
    // Each account of the journal counts at each of its nine levels (L): its sums go to its
    // ancestor of that level. An ancestor is written at the level where it is its own ancestor
    // and was not already at the level above; an account met at several levels, or twice, once.
    SqlMontado s = colunasConta("DISTINCT ");
    s << " FROM (SELECT L.NIVEL, " << colunaDoNivel("L.NIVEL", "Y", 0) << " AS CONTA"
      << somasDasContas() << " FROM " << somasPorConta(contexto, c)
      << " INNER JOIN CONPLA_TCE Y ON Y.BALCO = B.BALCO CROSS JOIN (";
    for (int k = 1; k <= 9; ++k) {
        s << (k > 1 ? " UNION ALL " : "") << "SELECT " << QString::number(k)
          << " AS NIVEL FROM RDB$DATABASE";
    }
    s << ") L GROUP BY 1, 2) S INNER JOIN CONPLA_TCE A ON A.BALCO = S.CONTA WHERE "
      << colunaDoNivel("S.NIVEL", "A", 0) << " = S.CONTA AND (S.NIVEL = 1 OR "
      << colunaDoNivel("S.NIVEL", "A", 1) << " <> S.CONTA) ORDER BY 1";
    return s;
}

std::vector<GerBalanceteVerificacao::Etapa> GerBalanceteVerificacao::etapas(
    const Periodo& periodo) {
    std::vector<Etapa> e;
    for (const Balancete& balancete : balancetes(periodo)) {
        e.push_back({balancete, true});
        e.push_back({balancete, false});
    }
    return e;
}

void GerBalanceteVerificacao::inicia(FrameworkGerador& fw) {
    // Each pass's statements sum the whole journal; the window warns before they start.
    aguarde_.emplace(fw.visao(), legendaPodeDemorar());
    // The managing unit is the body that sends the run's set.
    cgc_ = GerInfoRemessa::cnpjRemetente(fw);
    cabecalho_.emplace(fw.contexto());
}

std::vector<ConsultaGerador> GerBalanceteVerificacao::consultas(
    const ContextoGeracao& contexto) const {
    std::vector<ConsultaGerador> c;
    for (const Etapa& e : etapas(contexto.periodo)) {
        const SqlMontado s = e.niveis1a9 ? consultaNiveis1a9(contexto, e.balancete)
                                         : consultaNivel(contexto, e.balancete, 10);
        c.push_back(s.consulta(false));
    }
    return c;
}

MemTable& GerBalanceteVerificacao::abre(size_t indice, const ConsultaGerador& consulta,
                                        FrameworkGerador& fw) {
    etapa_ = etapas(fw.contexto().periodo)[indice];
    return GeradorArquivo::abre(indice, consulta, fw);
}

bool GerBalanceteVerificacao::registra(const MemTable& linha, FrameworkGerador& /*fw*/) {
    const Conta conta(linha);
    return conta.temSomas() && (!etapa_.niveis1a9 || conta.temSaldoOuMovimento());
}

void GerBalanceteVerificacao::preenche(const MemTable& linha, MemTable& registro,
                                       FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    cabecalho_->preenche(registro, cgc_);
    registro.setValue(QStringLiteral("idOrgao"), FormataCampo(u'S', contexto.orgaoReceita, 2));
    registro.setValue(QStringLiteral("idUnidadeOrcamentaria"),
                      FormataCampo(u'S', contexto.unidadeReceita, 4));
    Conta(linha).preenche(linha, registro);
    registro.setValue(QStringLiteral("tipoBalancete"),
                      FormataCampo(u'S', etapa_.balancete.tipo, 1));
}

void GerBalanceteVerificacao::conclui(MemTable& tabela, FrameworkGerador& /*fw*/) {
    aguarde_.reset();
    // By account, then trial balance kind; the rest keeps the statements' order.
    tabela.setIndexFieldNames(QStringLiteral("contaContabil;tipoBalancete"));
}

}  // namespace tceto
