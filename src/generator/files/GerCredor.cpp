#include "generator/files/GerCredor.h"

#include "core/CpfCnpj.h"
#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"
#include "generator/files/GerComumPeriodo.h"
#include "generator/files/GerComumSql.h"

namespace tceto {
namespace {

// The suppliers of the period's commitments, one row per supplier, under the first entity that
// committed to it: the record takes its entity's code from the supplier's first row, and the
// supplier's other rows would only be read to be left out (the consolidated remittance has one
// per entity, most of its rows). Only an entity of the entities' table counts, as the entity's
// columns are joined after. The suppliers are found first, from the commitments and their
// allocations alone, and only then joined to the supplier's and the entity's columns: sorting the
// wide rows of every commitment to fold them away again cost more than the rest of the
// statement. The allocations lead, each one's commitments read through their allocation index
// (the allocation's key is compared as an expression, so that it is never looked up from a
// commitment): without index statistics the engine would otherwise read every entity's
// commitments to keep one entity's.
const QString kColunas = QStringLiteral(
    "SELECT A.CODIF, X.EMPRESA, D.CGC AS CODUNDGESTORA, "
    "(SELECT CADCLI.MEXER FROM CADCLI) AS EXERCICIO, A.CODTIP, A.INSMF AS CODCREDOR, A.NOME, "
    "A.DTCAD AS DATA, A.ENDER AS ENDERECO, A.CEPCI AS CIDADE, A.UF, A.CEP, A.TELEF AS FONE, "
    "A.FAX, '2' AS TIPO "
    "FROM (SELECT B.CODIF, MIN(C.EMPRESA) AS EMPRESA FROM DESPES B "
    "INNER JOIN DESDIS C ON B.FICHA = C.FICHA + 0 "
    "INNER JOIN TABEMPRESA T ON T.EMPRESA = C.EMPRESA "
    "WHERE C.EXTRA = 'N' ");

const QString kJuncao = QStringLiteral(
    " GROUP BY B.CODIF) X "
    "INNER JOIN DESFOR A ON A.CODIF = X.CODIF "
    "INNER JOIN TABEMPRESA D ON D.EMPRESA = X.EMPRESA");

const QString kCorrecao = QStringLiteral(
    "Entre no Módulo Contas, clique no menu Cadastros Auxiliares > 3 - \"Fornecedores\" e efetue "
    "o acerto.");

// Sets a field only when its column has a value: an empty element, not a row of zeros.
void seInformado(MemTable& registro, const char* campo, const QString& valor, int tamanho) {
    if (!valor.isEmpty()) {
        registro.setValue(QString::fromLatin1(campo), FormataCampo(u'I', valor, tamanho));
    }
}

QString fornecedor(const MemTable& linha) {
    return QStringLiteral("do Fornecedor ") + textoColuna(linha, "NOME") +
           QStringLiteral(" (Cod:") + textoColuna(linha, "CODIF") + QStringLiteral(") ");
}

bool semDocumento(const MemTable& linha) {
    return textoColuna(linha, "CODCREDOR").trimmed().isEmpty();
}

// Every supplier without a document is told of, also one that goes out merged with another.
void confereSemDocumento(FrameworkGerador& fw, const MemTable& linha) {
    fw.LOG(
        TipoProblema::Impeditivo,
        QStringLiteral("CPF/CNPJ ") + fornecedor(linha) + QStringLiteral("não pode ser vazio!!!"),
        kCorrecao);
}

// A wrong check digit of the kind the creditor's type says, once per creditor written. Other
// types are not checked.
void confereDigitos(FrameworkGerador& fw, const MemTable& linha, const QString& tipo,
                    const QString& documento) {
    if (tipo == QLatin1String("01") && !ValidaCNPJ(documento)) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("CNPJ ") + fornecedor(linha) + QStringLiteral("Inválido!!!"),
               kCorrecao);
    } else if (tipo == QLatin1String("02") && !ValidaCPF(documento)) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("CPF ") + fornecedor(linha) + QStringLiteral("Inválido!!!"),
               kCorrecao);
    }
}

// A creditor is its document at its type's width: a company's 14 digits and a person's 11
// never name the same creditor, even when both documents are missing and format to "0".
struct Documento {
    QString tipo;
    int largura;
    QString numero;
};

Documento documento(const MemTable& linha) {
    const QString tipo = textoColuna(linha, "CODTIP");
    const int largura = tipo == QLatin1String("02") ? 11 : 14;
    return {tipo, largura, FormataCampo(u'I', textoColuna(linha, "CODCREDOR"), largura)};
}

}  // namespace

const Layout& GerCredor::layout() const {
    return *layoutDoDataset("Credor");
}

ConsultaGerador GerCredor::consulta(const ContextoGeracao& contexto) {
    // Every bimester keeps to the chosen entity; the consolidated remittance covers them all.
    const bool filtrar = contexto.periodo.remessaFinal() ? contexto.filtraEntidade : true;
    SqlMontado sql(kColunas);
    // The commitment's date is tested on its rows, never looked up by its index: with the
    // index's statistics computed, the engine would otherwise read the period's whole range of
    // that index again for every allocation.
    FiltroPeriodo(contexto.periodo).noPeriodo(sql, semIndice(QStringLiteral("B.DATAE")), false);
    const Value entidade = valorEntidade(contexto);
    if (filtrar && entidade.toInt64().value_or(0) != 0) {
        // The entity's pairs only, not every entity's to be filtered after the grouping.
        sql << " AND C.EMPRESA = ";
        sql.valor(entidade);
    }
    sql << kJuncao;
    // By supplier (one row each, its key) and entity, so that the first row of a repeated
    // creditor, and the file's bytes, never depend on how the rows are stored.
    sql << " ORDER BY A.CODIF, X.EMPRESA";
    return sql.consulta(filtrar);
}

void GerCredor::inicia(FrameworkGerador& fw) {
    cabecalho_.emplace(fw.contexto());
    escritos_.clear();
    semDocumentoAvisados_.clear();
    fornecedorAnterior_.reset();
}

std::vector<ConsultaGerador> GerCredor::consultas(const ContextoGeracao& contexto) const {
    return {consulta(contexto)};
}

bool GerCredor::registra(const MemTable& linha, FrameworkGerador& fw) {
    // The rows come by supplier, one per entity that committed to it: the supplier's later rows
    // carry the same document, already written or left out, and its warning already given. The
    // consolidated remittance reads one such row per entity, most of the file's rows.
    const std::optional<qint64> fornecedor = valorColuna(linha, "CODIF").toInt64();
    if (fornecedor && fornecedor == fornecedorAnterior_) {
        return false;
    }
    fornecedorAnterior_ = fornecedor;
    if (semDocumento(linha)) {
        const QString codigo = textoColuna(linha, "CODIF");
        if (!semDocumentoAvisados_.contains(codigo)) {
            semDocumentoAvisados_.insert(codigo);
            confereSemDocumento(fw, linha);
        }
    }
    const Documento d = documento(linha);
    const QString credor = QString::number(d.largura) + u'|' + d.numero;
    if (escritos_.contains(credor)) {
        return false;
    }
    escritos_.insert(credor);
    return true;
}

void GerCredor::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    const Documento d = documento(linha);
    cabecalho_->preenche(registro, textoColuna(linha, "CODUNDGESTORA"));
    registro.setValue(QStringLiteral("idCredor"), Value(d.numero));
    if (!semDocumento(linha)) {
        confereDigitos(fw, linha, d.tipo, d.numero);
    }
    campoFormatado(registro, "data", linha, "DATA", u'D', 10);
    campoFormatado(registro, "nome", linha, "NOME", u'S', 100);
    registro.setValue(QStringLiteral("inscricaoEstadual"), FormataCampo(u'S', u"", 15));
    registro.setValue(QStringLiteral("inscricaoMunicipal"), FormataCampo(u'S', u"", 15));
    campoFormatado(registro, "endereco", linha, "ENDERECO", u'S', 100);
    campoFormatado(registro, "cidade", linha, "CIDADE", u'S', 50);
    campoFormatado(registro, "uf", linha, "UF", u'S', 2);
    seInformado(registro, "cep", textoColuna(linha, "CEP"), 8);
    seInformado(registro, "fone", textoColuna(linha, "FONE"), 10);
    seInformado(registro, "fax", textoColuna(linha, "FAX"), 10);
    campoFormatado(registro, "tipo", linha, "TIPO", u'I', 1);
    campoFormatado(registro, "numeroRegistro", linha, "CODIF", u'S', 20);
}

}  // namespace tceto
