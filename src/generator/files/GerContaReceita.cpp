/*
 * Writes the budget revenue chart through the shared generator hooks. inicia resets all state and
 * loads the revenue codes through carregaContas_. consultas then yields the local table's query
 * and an empty second slot. abre opens the second slot by reading the court's table and keeping
 * only its 917 codes in tribunal_. registra and preenche tell local rows from court rows by
 * whether tribunal_ is set, so the local rows must come first. Codes beginning with 9 are gathered
 * in contas9_ along the way, and conclui saves them.
 */
#include "generator/files/GerContaReceita.h"

#include "core/Caminhos.h"
#include "core/Funcoes.h"
#include "data/Pacote.h"
#include "db/TDM.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumReceita.h"
#include "generator/files/GerComumSql.h"

namespace tceto {
namespace {

// A local code that merely breaks down a court code (its origin is not a synthetic code of the
// table) is reported under that court code; name, level and kind are always the reported
// code's own.
const QString kContas = QStringLiteral("SELECT DISTINCT ") + codigoInformado() +
                        QStringLiteral(" AS CODRE, ") + colunaDaReceitaInformada("NIVEL") +
                        QStringLiteral(", ") + colunaDaReceitaInformada("TIPO") +
                        receitasQueContam();

// The court's revenue table, read from pastaTabelas_ when abre reaches the second query.
const QString kTabelaTribunal = QStringLiteral("TCETO_RECEITAS_2013.XML");
const QString kReceitas9 = QStringLiteral("RECEITAS_9_TO.XML");

// The four values a revenue code is written with, in the file and in RECEITAS_9_TO.XML alike.
struct Conta {
    QString codigo;
    QString nome;
    QString tipo;
    QString nivel;
};

// Field widths are 16 for the code, 255 for the name, 1 for the kind and 2 for the level. The
// level goes through CompletaZeros(2, …) before it is formatted.
Conta formata(const QString& codigo, const QString& nome, const QString& tipo,
              const QString& nivel) {
    return {FormataCampo(u'I', codigo, 16), FormataCampo(u'S', nome, 255),
            FormataCampo(u'S', tipo, 1), FormataCampo(u'I', CompletaZeros(2, nivel), 2)};
}

// The CNPJ comes from the caller: a local row's CODUNDGESTORA, or cnpj_ for the court's codes.
void preencheConta(MemTable& registro, const CabecalhoArquivo& cabecalho, const QString& cnpj,
                   const Conta& conta) {
    cabecalho.preenche(registro, cnpj);
    registro.setValue(QStringLiteral("idContaReceitaOrcamentaria"), Value(conta.codigo));
    registro.setValue(QStringLiteral("nome"), Value(conta.nome));
    registro.setValue(QStringLiteral("tipoNivel"), Value(conta.tipo));
    registro.setValue(QStringLiteral("numeroNivel"), Value(conta.nivel));
}

// Writes by position, so the order here must match camposContas9: CODIGO, DESCRICAO, TIPO, NIVEL.
void acrescenta(MemTable& contas9, const Conta& conta) {
    contas9.append();
    contas9.setValue(0, Value(conta.codigo));
    contas9.setValue(1, Value(conta.nome));
    contas9.setValue(2, Value(conta.tipo));
    contas9.setValue(3, Value(conta.nivel));
    contas9.post();
}

std::vector<FieldDef> camposContas9() {
    return {FieldDef::text(QStringLiteral("CODIGO"), 30),
            FieldDef::text(QStringLiteral("DESCRICAO"), 256),
            FieldDef::text(QStringLiteral("TIPO"), 10),
            FieldDef::text(QStringLiteral("NIVEL"), 10)};
}

}  // namespace

GerContaReceita::GerContaReceita(CarregaContas carregaContas, QString pastaTabelas)
    : carregaContas_(std::move(carregaContas)), pastaTabelas_(std::move(pastaTabelas)) {}

const Layout& GerContaReceita::layout() const {
    return *layoutDoDataset("ContaReceita");
}

// Has no parameters and no entity filter: every code that counts is loaded, whatever entity is
// chosen.
ConsultaGerador GerContaReceita::consultaContas() {
    return {kContas, {}, false};
}

// The entity's code is bound as a value inside colunasEntidade. Deduction (95) and extra-budgetary
// (9999) codes are dropped through semDeducaoNemExtra.
ConsultaGerador GerContaReceita::consulta(const ContextoGeracao& contexto) {
    SqlMontado s;
    s << "SELECT DISTINCT " << colunasEntidade(valorEntidade(contexto))
      << ", (SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, " << codigoInformado() << " AS CODRE, "
      << colunaDaReceitaInformada("NOMRE") << ", " << colunaDaReceitaInformada("NIVEL") << ", "
      << colunaDaReceitaInformada("TIPO") << receitasQueContam() << " AND "
      << semDeducaoNemExtra("A.CODRE");
    return s.consulta(false);
}

void GerContaReceita::inicia(FrameworkGerador& fw) {
    cabecalho_.emplace(fw.contexto());
    contas9_.create(camposContas9());
    escritas_.clear();
    // Resetting tribunal_ here makes preenche and registra treat the first query's rows as local
    // again on a new run.
    tribunal_.reset();
    carregaContas_(consultaContas());
}

std::vector<ConsultaGerador> GerContaReceita::consultas(const ContextoGeracao& contexto) const {
    // The second entry is an empty placeholder. abre ignores its contents and reads the court's
    // table instead.
    return {consulta(contexto), ConsultaGerador()};
}

MemTable& GerContaReceita::abre(size_t indice, const ConsultaGerador& consulta,
                                FrameworkGerador& fw) {
    if (indice == 0) {
        return GeradorArquivo::abre(indice, consulta, fw);
    }
    // The court's codes carry the chosen entity's CNPJ, whether or not the local table gave a row.
    cnpj_ = leEntidadeReceita(fw).cnpj;
    const MemTable tabela = lePacote(caminhoNativo(pastaTabelas_ + kTabelaTribunal),
                                     {QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                                      QStringLiteral("TIPO"), QStringLiteral("NIVEL")});
    const int codigo = tabela.fieldIndexOrThrow(QStringLiteral("CODIGO"));
    // Only the deduction codes are walked: the table's other codes do not count on the bar.
    tribunal_.emplace(tabela.fields());
    for (int r = 0; r < tabela.rowCount(); ++r) {
        if (tabela.valueAt(r, codigo).toText().startsWith(QLatin1String("917"))) {
            tribunal_->loadRow(tabela.rowValues(r));
        }
    }
    // Moves the cursor to the first loaded row so the shared loop starts from the beginning.
    tribunal_->first();
    return *tribunal_;
}

// The court's codes come after the local table's: a code this file already holds keeps the local
// record, so that the later files find one account per code.
bool GerContaReceita::registra(const MemTable& linha, FrameworkGerador& /*fw*/) {
    // Every local row passes, because tribunal_ is still empty then. A court row is skipped when
    // its code, formatted to 16 places exactly as formata does, is already in escritas_.
    return !tribunal_ ||
           !escritas_.contains(FormataCampo(u'I', linha.asText(QStringLiteral("CODIGO")), 16));
}

void GerContaReceita::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    if (tribunal_) {
        const Conta conta = formata(
            linha.asText(QStringLiteral("CODIGO")), linha.asText(QStringLiteral("DESCRICAO")),
            linha.asText(QStringLiteral("TIPO")), linha.asText(QStringLiteral("NIVEL")));
        // Recording court codes as well means a code repeated in the court's table is written only
        // once.
        escritas_.insert(conta.codigo);
        preencheConta(registro, *cabecalho_, cnpj_, conta);
        // Every court code starts with 917, so each one also goes to RECEITAS_9_TO.XML.
        acrescenta(contas9_, conta);
        return;
    }
    const QString codigo = linha.asText(QStringLiteral("CODRE"));
    const QString nome = linha.asText(QStringLiteral("NOMRE"));
    const Conta conta = formata(codigo, nome, linha.asText(QStringLiteral("TIPO")),
                                linha.asText(QStringLiteral("NIVEL")));
    preencheConta(registro, *cabecalho_, linha.asText(QStringLiteral("CODUNDGESTORA")), conta);
    escritas_.insert(conta.codigo);
    // The test is on the raw local code, before formatting. Only codes starting with '9' reach
    // contas9_.
    if (codigo.startsWith(u'9')) {
        acrescenta(contas9_, conta);
    }
    // A blank code is still written and recorded, then reported as an impeditive problem.
    if (codigo.trimmed().isEmpty()) {
        fw.LOG(
            TipoProblema::Impeditivo,
            QStringLiteral("Código da Receitas ") + nome + QStringLiteral(" não pode ser vazio!!!"),
            QStringLiteral("Acesse o Menu Parametros, Opção Receitas de Dedução e efetue o "
                           "relacionamento."));
    }
}

void GerContaReceita::conclui(MemTable& /*tabela*/, FrameworkGerador& /*fw*/) {
    gravaPacote(contas9_, caminhoNativo(pastaTabelas_ + kReceitas9), CodificacaoPacote::Win1252);
}

// The level is trimmed and parsed as a number. prefixoNivelReceita gives how many leading
// characters of codigo must match, and a length of 0 answers false. Any stored row whose TIPO is
// exactly "A" and whose CODRE starts with that prefix answers true.
bool PossuiContaAnalitica(MemTable& contas, QStringView codigo, QStringView nivel) {
    bool ok = false;
    const int n = nivel.trimmed().toInt(&ok);
    if (!ok) {
        throw ErroConversao(QStringLiteral("\"%1\" não é um nível válido").arg(nivel));
    }
    const int tamanho = prefixoNivelReceita(n);
    if (tamanho == 0) {
        return false;
    }
    const QString prefixo = codigo.left(tamanho).toString();
    const int colCodigo = contas.fieldIndexOrThrow(QStringLiteral("CODRE"));
    const int colTipo = contas.fieldIndexOrThrow(QStringLiteral("TIPO"));
    // Read past the cursor, order and filter: the callers walk the table between their questions.
    for (int r = 0; r < contas.storedRowCount(); ++r) {
        const std::vector<Value>& linha = contas.storedRow(r);
        const QString* t = linha[static_cast<size_t>(colTipo)].text();
        const QString* c = linha[static_cast<size_t>(colCodigo)].text();
        // Rows whose TIPO or CODRE is not text are passed over. A lowercase "a" or a padded "A "
        // does not count.
        if (t != nullptr && c != nullptr && *t == QLatin1String("A") && c->startsWith(prefixo)) {
            return true;
        }
    }
    return false;
}

MemTable& contasReceita(RecursosGerador& recursos) {
    if (recursos.dm != nullptr) {
        return recursos.dm->cdsVer;
    }
    // The same static table serves every run without a data module, so each load replaces what the
    // previous run left.
    static MemTable semModulo;
    return semModulo;
}

GerContaReceita::CarregaContas carregaContasReceita(FrameworkGerador& fw,
                                                    RecursosGerador& recursos) {
    if (recursos.dm != nullptr) {
        TDM* dm = recursos.dm;
        // Defines the SQL and its parameters before opening, then returns the data module's own
        // cdsVer table.
        return [dm](const ConsultaGerador& c) -> MemTable& {
            dm->cdsVer.defineSql(c.sql);
            dm->cdsVer.defineParametros(c.parametros);
            dm->cdsVer.abre();
            return dm->cdsVer;
        };
    }
    MemTable* destino = &contasReceita(recursos);
    // The lambda captures fw by reference, so it must not outlive the framework. It copies every
    // stored row of the framework's general query into destino.
    return [&fw, destino](const ConsultaGerador& c) -> MemTable& {
        fw.dados().consultaGeral(c.sql, c.parametros);
        const MemTable& origem = fw.CdsGeral();
        destino->create(origem.fields());
        for (int r = 0; r < origem.storedRowCount(); ++r) {
            destino->loadRow(origem.storedRow(r));
        }
        return *destino;
    };
}

void geraContaReceita(FrameworkGerador& fw, RecursosGerador& recursos) {
    // Builds the generator for one run and executes it at once, with the auxiliary-tables folder
    // named by PegaCaminho("TD").
    GerContaReceita(carregaContasReceita(fw, recursos), PegaCaminho(QStringLiteral("TD")))
        .executa(fw);
}

}  // namespace tceto
