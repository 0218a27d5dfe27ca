#include "db/ConsultaTabela.h"

#include <algorithm>

#include "db/ErroBanco.h"

namespace tceto {

namespace {

constexpr unsigned kCsUnicodeFss = 3;
constexpr unsigned kCsUtf8 = 4;

FieldDef campoDaColuna(const Coluna& c, const QString& nome) {
    switch (c.tipo) {
        case SQL_TEXT:
        case SQL_VARYING: {
            const unsigned porCaractere =
                c.charset == kCsUnicodeFss ? 3 : (c.charset == kCsUtf8 ? 4 : 1);
            return FieldDef::text(nome, std::max(1, int(c.tamanho / porCaractere)));
        }
        case SQL_SHORT:
        case SQL_LONG:
            if (c.escala < 0) {
                return FieldDef::decimal(nome, c.tipo == SQL_SHORT ? 4 : 9, -c.escala);
            }
            return FieldDef::integer(nome);
        case SQL_INT64:
            if (c.escala < 0) {
                return FieldDef::decimal(nome, 18, -c.escala);
            }
            return FieldDef::bigInt(nome);
        case SQL_TYPE_DATE:
            return FieldDef::date(nome);
        case SQL_TIMESTAMP:
            return FieldDef::timestamp(nome);
        default:
            // Blobs in full; times, booleans and floating point as the text the datasets showed.
            return FieldDef::text(nome, 0);
    }
}

bool pontoFlutuante(const Coluna& c) {
    return c.tipo == SQL_FLOAT || c.tipo == SQL_DOUBLE || c.tipo == SQL_D_FLOAT;
}

// Values that cannot be compared exactly in a WHERE clause: blobs, floating point (read through
// 15 significant digits) and times (read to the millisecond, stored to the tenth of one). They are
// compared as read instead, by reading the row again.
bool comparavel(const Coluna& c) {
    return c.tipo != SQL_BLOB && !pontoFlutuante(c) && c.tipo != SQL_TIMESTAMP &&
           c.tipo != SQL_TYPE_TIME;
}

// A value read again against the one the table holds for it, as the same read gives it: a
// floating-point column's by its number (a value the user typed, "2,50", is held as typed), the
// others held as text (blobs, times) by their text.
bool mesmoValorLido(const Coluna& c, const Value& relido, const Value& lido) {
    if (relido.isNull() || lido.isNull()) {
        return relido.isNull() == lido.isNull();
    }
    if (pontoFlutuante(c)) {
        const std::optional<Decimal> a = Decimal::fromText(relido.toText().trimmed());
        const std::optional<Decimal> b = Decimal::fromText(lido.toText().trimmed());
        if (a && b) {
            return *a == *b;
        }
    }
    if (const QString* texto = lido.text()) {
        return relido.toText() == *texto;
    }
    return relido == lido;
}

// A value as its column takes it: a floating-point column gets the number itself, so that the
// decimal comma of the text held never reaches the server's conversion.
Value paraColuna(const Coluna& c, const Value& v) {
    if (pontoFlutuante(c) && v.kind() == Value::Kind::Text) {
        if (const std::optional<Decimal> d = Decimal::fromText(v.text()->trimmed())) {
            return Value(*d);
        }
    }
    return v;
}

QString identificador(const QString& nome) {
    QString n = nome;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// Fields that locate a row find one at most when they hold the whole primary key.
bool contemChave(const std::vector<int>& campos, const std::vector<int>& chave) {
    return !chave.empty() && std::all_of(chave.begin(), chave.end(), [&](int k) {
        return std::find(campos.begin(), campos.end(), k) != campos.end();
    });
}

}  // namespace

struct ConsultaTabela::Escrita {
    Transacao* transacao = nullptr;
    QString tabela;
    std::vector<int> gravaveis;
    std::vector<int> localiza;
    bool unico = false;
    // Columns of the row read that the location leaves out: read again and compared before the
    // row is written.
    std::vector<int> relidos;
};

ConsultaTabela::ConsultaTabela(FonteConexao conexao) : fonte_(std::move(conexao)) {}

Conexao& ConsultaTabela::conexao() {
    return fonte_();
}

void ConsultaTabela::defineSql(const QString& sql) {
    fecha();
    sql_ = sql;
    parametros_.clear();
}

void ConsultaTabela::defineParametros(std::vector<Value> valores) {
    parametros_ = std::move(valores);
}

void ConsultaTabela::defineTabelaAtualizacao(const QString& tabela) {
    tabelaDada_ = tabela;
}

void ConsultaTabela::abre() {
    fecha();
    Comando& comando = leituras_.obtem(conexao(), sql_);
    comando.defineTodos(parametros_);
    Cursor cursor = comando.abre();
    cursor.leEmSequencia();
    std::vector<FieldDef> campos;
    QSet<QString> usados;
    for (const Coluna& c : comando.colunas()) {
        // Two columns of one name (a join without aliases): the later ones get a suffix.
        QString nome = c.nome;
        for (int n = 1; usados.contains(nome.toUpper()); ++n) {
            nome = c.nome + u'_' + QString::number(n);
        }
        usados.insert(nome.toUpper());
        campos.push_back(campoDaColuna(c, nome));
    }
    create(std::move(campos));
    colunas_ = comando.colunas();
    const int n = cursor.quantidadeColunas();
    // Each column's text of the row before: a text that repeats it (a constant, or a parent's
    // columns over its children's rows) shares it instead of taking memory of its own.
    std::vector<QString> anteriores(static_cast<size_t>(n));
    while (cursor.proximo()) {
        std::vector<Value> valores;
        valores.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            QString& anterior = anteriores[static_cast<size_t>(i)];
            if (cursor.textoComoAnterior(i)) {
                valores.emplace_back(anterior);
                continue;
            }
            Value v = cursor.valor(i);
            if (const QString* texto = v.text()) {
                anterior = *texto;
            }
            valores.push_back(std::move(v));
        }
        loadRow(std::move(valores));
    }
    first();
    ativa_ = true;
}

void ConsultaTabela::fecha() {
    if (!ativa_) {
        return;
    }
    create({});
    colunas_.clear();
    ativa_ = false;
}

const QString& ConsultaTabela::tabelaAtualizacao() const {
    if (!tabelaDada_.isEmpty()) {
        return tabelaDada_;
    }
    for (const Coluna& c : colunas_) {
        if (!c.tabela.isEmpty()) {
            return c.tabela;
        }
    }
    throw ErroBanco(
        QStringLiteral("A consulta não lê nenhuma tabela que possa ser gravada: %1").arg(sql_));
}

// The primary key's columns, as fields of this table; empty when the table has none or the query
// does not read all of them.
std::vector<int> ConsultaTabela::camposChave() {
    const QString& tabela = tabelaAtualizacao();
    if (!chavesPrimarias_.contains(tabela)) {
        ConsultaSql q([this]() -> Conexao& { return conexao(); });
        q.defineSql(QStringLiteral(
            "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
            "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "ORDER BY S.RDB$FIELD_POSITION"));
        q.defineParametros({Value(tabela)});
        QStringList colunas;
        for (q.abre(); !q.eof(); q.proximo()) {
            colunas << q.cursor().texto(0);
        }
        chavesPrimarias_.insert(tabela, colunas);
    }
    std::vector<int> campos;
    for (const QString& coluna : chavesPrimarias_.value(tabela)) {
        auto it = std::find_if(colunas_.begin(), colunas_.end(), [&](const Coluna& c) {
            return c.tabela == tabela && c.campo == coluna;
        });
        if (it == colunas_.end()) {
            return {};
        }
        campos.push_back(int(it - colunas_.begin()));
    }
    return campos;
}

ConsultaTabela::Localizacao ConsultaTabela::localizacao() {
    const QString& tabela = tabelaAtualizacao();
    const std::vector<int> chave = camposChave();
    Localizacao l;
    if (modo_ == ModoAtualizacao::SoChave) {
        if (!chaveDada_.isEmpty()) {
            for (const QString& nome : chaveDada_) {
                l.campos.push_back(fieldIndexOrThrow(nome));
            }
            l.unico = contemChave(l.campos, chave);
            return l;
        }
        if (!chave.empty()) {
            l.campos = chave;
            l.unico = true;
            return l;
        }
    }
    for (size_t i = 0; i < colunas_.size(); ++i) {
        const Coluna& c = colunas_[i];
        if (c.tabela == tabela && !c.campo.isEmpty() && comparavel(c)) {
            l.campos.push_back(int(i));
        }
    }
    l.unico = contemChave(l.campos, chave);
    l.porValoresLidos = true;
    return l;
}

Comando& ConsultaTabela::comando(const QString& sql) {
    return gravacoes_.obtem(conexao(), sql);
}

int ConsultaTabela::aplicaAlteracoes() {
    recusouEmUso_ = false;
    recusouAlterado_ = false;
    if (changeCount() == 0) {
        return 0;
    }
    Conexao& c = conexao();
    Escrita e;
    e.tabela = tabelaAtualizacao();
    for (size_t i = 0; i < colunas_.size(); ++i) {
        if (colunas_[i].tabela == e.tabela && !colunas_[i].campo.isEmpty()) {
            e.gravaveis.push_back(int(i));
        }
    }
    const Localizacao l = localizacao();
    e.localiza = l.campos;
    e.unico = l.unico;
    // A row located by its values, whatever the mode, must hold all of them as read.
    if (l.porValoresLidos) {
        for (int f : e.gravaveis) {
            if (std::find(e.localiza.begin(), e.localiza.end(), f) == e.localiza.end()) {
                e.relidos.push_back(f);
            }
        }
    }
    Transacao propria;
    if (!c.emTransacao()) {
        propria = c.iniciaTransacaoInterna();
        e.transacao = &propria;
    }
    const int recusas =
        applyUpdates([&](const Change& m) { return escreve(m, e); }, reconciliacao_, tudoOuNada_);
    if (propria.ativa()) {
        if (recusas > 0 && tudoOuNada_) {
            propria.rollback();
        } else {
            propria.commit();
        }
    }
    return recusas;
}

std::optional<QString> ConsultaTabela::escreve(const Change& m, Escrita& e) {
    const QString tabela = identificador(e.tabela);
    std::vector<Value> valores;
    QString sql;
    auto coluna = [&](int campo) { return identificador(colunas_[size_t(campo)].campo); };
    if (m.kind == ChangeKind::Insert) {
        QStringList nomes;
        QStringList marcas;
        for (int f : e.gravaveis) {
            if (!m.value(f).isNull()) {
                nomes << coluna(f);
                marcas << QStringLiteral("?");
                valores.push_back(paraColuna(colunas_[size_t(f)], m.value(f)));
            }
        }
        sql = nomes.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabela)
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(tabela, nomes.join(u", "), marcas.join(u", "));
    } else {
        if (e.localiza.empty()) {
            return QStringLiteral("Não há campos para localizar o registro na tabela %1.")
                .arg(e.tabela);
        }
        QStringList onde;
        std::vector<Value> valoresOnde;
        for (int f : e.localiza) {
            const Value& original = m.originalValue(f);
            if (original.isNull()) {
                onde << coluna(f) + QStringLiteral(" IS NULL");
            } else {
                onde << coluna(f) + QStringLiteral(" = ?");
                valoresOnde.push_back(original);
            }
        }
        const QString condicao = onde.join(QStringLiteral(" AND "));
        if (m.kind == ChangeKind::Modify) {
            QStringList sets;
            for (int f : e.gravaveis) {
                if (m.value(f) != m.originalValue(f)) {
                    sets << coluna(f) + QStringLiteral(" = ?");
                    valores.push_back(paraColuna(colunas_[size_t(f)], m.value(f)));
                }
            }
            if (sets.isEmpty()) {
                return std::nullopt;
            }
            sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(tabela, sets.join(u", "), condicao);
        } else {
            sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, condicao);
        }
        valores.insert(valores.end(), valoresOnde.begin(), valoresOnde.end());
        if (!e.unico || !e.relidos.empty()) {
            try {
                if (const std::optional<QString> recusa =
                        confereLinha(m, e, condicao, valoresOnde)) {
                    return recusa;
                }
            } catch (const ErroBanco& erro) {
                return recusaDoBanco(erro);
            }
        }
    }
    try {
        Comando& cmd = comando(sql);
        cmd.defineTodos(valores);
        const std::uint64_t linhas = cmd.executa(e.transacao);
        // One change is one row: none means it was changed or removed meanwhile, more than one
        // that the row read cannot be told apart (the caller rolls the save back).
        if (m.kind != ChangeKind::Insert && linhas != 1) {
            recusouAlterado_ = recusouAlterado_ || linhas == 0;
            return textoRegistroAlterado();
        }
    } catch (const ErroBanco& erro) {
        return recusaDoBanco(erro);
    }
    return std::nullopt;
}

std::optional<QString> ConsultaTabela::confereLinha(const Change& m, Escrita& e,
                                                    const QString& condicao,
                                                    const std::vector<Value>& valoresOnde) {
    // Without the whole primary key the condition may find several rows; a change must reach
    // exactly the one that was read, as it was read. Columns compared here rather than in the
    // write's condition hold the row until the save ends: no other user's change of them can
    // come between this reading and the write.
    QStringList colunas;
    for (int f : e.relidos) {
        colunas << identificador(colunas_[size_t(f)].campo);
    }
    const QString bloqueio = colunas.isEmpty() ? QString() : QStringLiteral(" WITH LOCK");
    if (colunas.isEmpty()) {
        colunas << QStringLiteral("1");
    }
    Comando& releitura =
        comando(QStringLiteral("SELECT %1 FROM %2 WHERE %3%4")
                    .arg(colunas.join(u", "), identificador(e.tabela), condicao, bloqueio));
    releitura.defineTodos(valoresOnde);
    Cursor cur = releitura.abre(e.transacao);
    if (!cur.proximo()) {
        recusouAlterado_ = true;
        return textoRegistroAlterado();
    }
    for (size_t k = 0; k < e.relidos.size(); ++k) {
        const int f = e.relidos[k];
        if (!mesmoValorLido(colunas_[size_t(f)], cur.valor(int(k)), m.originalValue(f))) {
            recusouAlterado_ = true;
            return textoRegistroAlterado();
        }
    }
    if (cur.proximo()) {
        // The row read cannot be told apart (the caller rolls the save back).
        return textoRegistroAlterado();
    }
    return std::nullopt;
}

QString ConsultaTabela::recusaDoBanco(const ErroBanco& erro) {
    // Another user's change of the row, still open when this write came: the engine speaks of a
    // deadlock, whether the wait on it timed out or the other user committed meanwhile. It is
    // none: the user only has to try again once the other user is done.
    if (erro.conflitoDeTrava()) {
        recusouEmUso_ = true;
        return textoRegistroEmUso();
    }
    return erro.texto();
}

const QString& ConsultaTabela::textoRegistroAlterado() {
    static const QString texto =
        QStringLiteral("Registro não encontrado ou alterado por outro usuário.");
    return texto;
}

const QString& ConsultaTabela::textoRegistroEmUso() {
    static const QString texto = QStringLiteral(
        "Registro em alteração por outro usuário. Tente novamente em alguns instantes.");
    return texto;
}

bool ConsultaTabela::releRegistro() {
    if (!ativa_ || isEmpty()) {
        return false;
    }
    // By the key where the table has one: columns the database fills in (a trigger's code) are
    // what the record lacks.
    std::vector<int> chave = camposChave();
    if (chave.empty()) {
        chave = localizacao().campos;
    }
    std::vector<Value> atuais;
    for (int f : chave) {
        atuais.push_back(value(f));
    }
    Comando comando(conexao(), sql_);
    comando.defineTodos(parametros_);
    Cursor cursor = comando.abre();
    const int n = cursor.quantidadeColunas();
    while (cursor.proximo()) {
        bool igual = true;
        for (size_t k = 0; k < chave.size() && igual; ++k) {
            igual = compare(cursor.valor(chave[k]), atuais[k]) == std::strong_ordering::equal;
        }
        if (igual) {
            std::vector<Value> valores;
            for (int i = 0; i < n; ++i) {
                valores.push_back(cursor.valor(i));
            }
            refreshRecord(std::move(valores));
            return true;
        }
    }
    return false;
}

}  // namespace tceto
