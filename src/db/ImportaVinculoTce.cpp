#include "db/ImportaVinculoTce.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <array>
#include <optional>
#include <stdexcept>

#include "core/Caminhos.h"
#include "data/Pacote.h"
#include "db/Comando.h"
#include "db/TDM.h"

namespace tceto {

namespace {

const QString kArquivosAusentes =
    QStringLiteral("Efetue a atualização dos Arquivos Auxiliares do TABDEF(AUXTD8)!");
const QString kFalhaImportacao = QStringLiteral("Erro ao Importar os Vinculos do TCE/AL");
const QString kLegendaEspera = QStringLiteral("Importando Vínculo do TCE/AL");

// One level of the court's links: the file it comes in, the table it goes to, the fields copied
// (the row's key first, then its description) and how a row is named to the user.
// The fields before DESCRICAO are the table's primary key.
struct NivelVinculo {
    QString arquivo;
    QString tabela;
    QString nome;
    QStringList campos;

    QString consulta() const { return QStringLiteral("SELECT A.* FROM %1 A").arg(tabela); }
    qsizetype tamanhoChave() const { return campos.indexOf(QStringLiteral("DESCRICAO")); }
};

const std::array<NivelVinculo, 3>& niveis() {
    static const std::array<NivelVinculo, 3> n{{
        {QStringLiteral("TCEAL_GRUPO.XML"),
         QStringLiteral("TCEAL_GRUPO"),
         QStringLiteral("Grupo"),
         {QStringLiteral("GRUPO"), QStringLiteral("DESCRICAO"), QStringLiteral("TCE"),
          QStringLiteral("DESDOBRA")}},
        {QStringLiteral("TCEAL_SUBGRUPO.XML"),
         QStringLiteral("TCEAL_SUBGRUPO"),
         QStringLiteral("Subgrupo"),
         {QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("DESCRICAO"),
          QStringLiteral("TCE"), QStringLiteral("DESDOBRA")}},
        {QStringLiteral("TCEAL_DESDOBRO.XML"),
         QStringLiteral("TCEAL_VINCULO"),
         QStringLiteral("Desdobro"),
         {QStringLiteral("GRUPO"), QStringLiteral("SUBGRUPO"), QStringLiteral("DESDOBRO"),
          QStringLiteral("DESCRICAO"), QStringLiteral("TCE")}},
    }};
    return n;
}

// The keys of a level's rows as the database holds them now (committed), each as its fields'
// texts.
using Chaves = QSet<QStringList>;

Chaves chavesAtuais(TDM& dm, const NivelVinculo& nivel) {
    const QStringList chave = nivel.campos.mid(0, nivel.tamanhoChave());
    Comando comando(dm.conexaoAberta(),
                    QStringLiteral("SELECT %1 FROM %2").arg(chave.join(u", "), nivel.tabela));
    Chaves chaves;
    for (Cursor cursor = comando.abre(); cursor.proximo();) {
        QStringList linha;
        for (int i = 0; i < chave.size(); ++i) {
            linha << cursor.texto(i).trimmed();
        }
        chaves.insert(linha);
    }
    return chaves;
}

bool chavePresente(TDM& dm, const NivelVinculo& nivel, const QStringList& chave) {
    QStringList condicoes;
    std::vector<Value> valores;
    for (qsizetype i = 0; i < chave.size(); ++i) {
        condicoes << nivel.campos[i] + QStringLiteral(" = ?");
        valores.emplace_back(chave[i]);
    }
    Comando comando(dm.conexaoAberta(),
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                        .arg(nivel.tabela, condicoes.join(QStringLiteral(" AND "))));
    comando.defineTodos(valores);
    Cursor cursor = comando.abre();
    return cursor.proximo() && cursor.inteiro(0).value_or(0) > 0;
}

// "Erro ao importar o Subgrupo 0001.01-Educação": the key fields joined by points, then the
// description, each read through `valor`.
QString mensagemLinha(const NivelVinculo& nivel, const std::function<QString(int)>& valor) {
    const int descricao = static_cast<int>(nivel.campos.indexOf(QStringLiteral("DESCRICAO")));
    QStringList chave;
    for (int i = 0; i < descricao; ++i) {
        chave << valor(i);
    }
    return QStringLiteral("Erro ao importar o ") + nivel.nome + QLatin1Char(' ') +
           chave.join(QLatin1Char('.')) + QLatin1Char('-') + valor(descricao);
}

// Appends the file's rows to the level's table, each applied as soon as it is posted. A row
// the database refuses is dropped and named in `recusadas`, unless its key was not among
// `anteriores` (the keys there when the import began) and is there now: another program's import
// wrote it meanwhile, from the same files. The message of the row being written when anything
// else fails is returned.
std::optional<QString> importaNivel(TDM& dm, const NivelVinculo& nivel, const QString& pasta,
                                    const Chaves& anteriores, QStringList& recusadas) {
    MemTable arquivo = lePacote(caminhoNativo(pasta + nivel.arquivo));
    ConsultaTabela& destino = dm.CdsGeral;
    destino.fecha();
    destino.defineSql(nivel.consulta());
    destino.abre();
    destino.defineReconciliacao([&](const Change& mudanca, const QString&) {
        const auto valor = [&](int i) {
            return mudanca.value(mudanca.table->fieldIndexOrThrow(nivel.campos[i])).toText();
        };
        QStringList chave;
        for (int i = 0; i < nivel.tamanhoChave(); ++i) {
            chave << valor(i).trimmed();
        }
        if (anteriores.contains(chave) || !chavePresente(dm, nivel, chave)) {
            recusadas << mensagemLinha(nivel, valor);
        }
        return ReconcileAction::Undo;
    });
    try {
        for (arquivo.first(); !arquivo.eof(); arquivo.next()) {
            destino.append();
            for (const QString& campo : nivel.campos) {
                destino.setValue(campo, Value(arquivo.asText(campo)));
            }
            destino.post();
            destino.aplicaAlteracoes();
        }
    } catch (const std::exception&) {
        return mensagemLinha(nivel, [&](int i) { return destino.asText(nivel.campos[i]); });
    }
    return std::nullopt;
}

// The box must fit the screen however many rows were refused: their count and the first of them
// in its text, the whole list in its details.
Mensagem mensagemRecusadas(const QStringList& recusadas) {
    constexpr int kPrimeiras = 10;
    const qsizetype total = recusadas.size();
    QString texto = total == 1 ? QStringLiteral("1 registro não foi importado:")
                               : QStringLiteral("%1 registros não foram importados:").arg(total);
    texto += QLatin1Char('\r') + recusadas.mid(0, kPrimeiras).join(QLatin1Char('\r'));
    Mensagem m = mensagemErro(texto);
    if (total > kPrimeiras) {
        m.texto += QStringLiteral("\r... e mais %1. A lista completa está nos detalhes.")
                       .arg(total - kPrimeiras);
        m.detalhes = recusadas.join(QLatin1Char('\r'));
    }
    return m;
}

}  // namespace

void importaVinculosTce(TDM& dm, ApresentadorMensagens& apresentador, const MostraEspera& espera) {
    QString pasta;
    try {
        pasta = PegaCaminho(QStringLiteral("TD"));
    } catch (const std::exception&) {
        apresentador.mostra(mensagemErro(kFalhaImportacao));
        return;
    }
    for (const NivelVinculo& nivel : niveis()) {
        if (!QFileInfo(caminhoNativo(pasta + nivel.arquivo)).isFile()) {
            Mensagem m = mensagemErro(kArquivosAusentes);
            m.dono = DonoMensagem::Aplicacao;
            apresentador.mostra(m);
            return;
        }
    }

    std::shared_ptr<void> janelaEspera = espera ? espera(kLegendaEspera) : nullptr;
    QString erro;
    QStringList recusadas;
    bool propria = false;
    try {
        // Rows written in a transaction someone else ends would be theirs to keep or lose.
        propria = dm.TransacaoEntidade.iniciaSeInativa();
        if (!propria) {
            throw std::runtime_error("another transaction is active");
        }
        // The keys there before, the groups' last: another program's import commits its three
        // tables at once, so while the groups are still empty the subgroups and links read before
        // hold none of its rows.
        std::array<Chaves, 3> anteriores;
        for (size_t i = anteriores.size(); i-- > 0;) {
            anteriores[i] = chavesAtuais(dm, niveis()[i]);
        }
        // That other import is the one the check before asked for: nothing is left to do.
        const bool feita = !anteriores[0].isEmpty();
        for (size_t i = 0; i < niveis().size() && !feita; ++i) {
            if (const std::optional<QString> falha =
                    importaNivel(dm, niveis()[i], pasta, anteriores[i], recusadas)) {
                erro = *falha;
                break;
            }
        }
        if (erro.trimmed().isEmpty()) {
            dm.TransacaoEntidade.commit();
        } else {
            dm.TransacaoEntidade.rollback();
        }
    } catch (const std::exception&) {
        if (propria) {
            dm.TransacaoEntidade.rollback();
        }
        erro = kFalhaImportacao;
        recusadas.clear();
    }
    dm.CdsGeral.defineReconciliacao({});
    dm.CdsGeral.fecha();
    // The box comes after the wait window (and its wait cursor) has gone.
    janelaEspera.reset();

    if (erro.trimmed().isEmpty() && recusadas.isEmpty()) {
        return;
    }
    Mensagem m = erro.trimmed().isEmpty() ? mensagemRecusadas(recusadas) : mensagemErro(erro);
    m.dono = DonoMensagem::Aplicacao;
    apresentador.mostra(m);
}

bool importaVinculosTceSeVazio(TDM& dm, ApresentadorMensagens& apresentador,
                               const MostraEspera& espera) {
    dm.CdsAux.fecha();
    dm.CdsAux.defineSql(QStringLiteral("SELECT FIRST 1 A.* FROM TCEAL_GRUPO A"));
    dm.CdsAux.abre();
    if (!dm.CdsAux.isEmpty()) {
        return false;
    }
    importaVinculosTce(dm, apresentador, espera);
    return true;
}

}  // namespace tceto
