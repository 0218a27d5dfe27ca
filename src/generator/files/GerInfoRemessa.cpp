#include "generator/files/GerInfoRemessa.h"

#include "core/Funcoes.h"
#include "generator/FrameworkLayouts.h"
#include "generator/files/GerComum.h"

namespace tceto {
namespace {

QString ddmmaaaa(QDate data) {
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

}  // namespace

GerInfoRemessa::GerInfoRemessa(std::function<QDate()> hoje) : hoje_(std::move(hoje)) {}

const Layout& GerInfoRemessa::layout() const {
    return *layoutDoDataset("InfoRemessa");
}

ConsultaGerador GerInfoRemessa::consulta() {
    return {QStringLiteral("SELECT B.EMPRESA,  B.CGC FROM TABEMPRESA B"), {}, true};
}

QString GerInfoRemessa::cnpjRemetente(FrameworkGerador& fw) {
    const ConsultaGerador c = consulta();
    fw.SQL(c.sql, c.parametros, c.filtrar);
    const MemTable& linha = fw.CdsGeral();
    return linha.isEmpty() ? QString() : linha.asText(QStringLiteral("CGC"));
}

std::vector<ConsultaGerador> GerInfoRemessa::consultas(const ContextoGeracao& /*contexto*/) const {
    return {consulta()};
}

MemTable& GerInfoRemessa::abre(size_t /*indice*/, const ConsultaGerador& /*consulta*/,
                               FrameworkGerador& fw) {
    // The file names one sender: the first row's, or none when the entity has no row, which the
    // record still tells of. The bar keeps the query's count.
    return linhaDoCnpj(remetente_, cnpjRemetente(fw));
}

void GerInfoRemessa::preenche(const MemTable& linha, MemTable& registro, FrameworkGerador& fw) {
    const ContextoGeracao& contexto = fw.contexto();
    const QString cgc = linha.asText(QStringLiteral("CGC"));
    // The initial budget covers no span of the year; it is dated on the exercise's first day.
    const Periodo& periodo = contexto.periodo;
    const QString primeiroDia = QStringLiteral("01/01/") + QString::number(periodo.ano);
    const QString inicio = periodo.orcamento() ? primeiroDia : ddmmaaaa(periodo.inicio);
    const QString fim = periodo.orcamento() ? primeiroDia : ddmmaaaa(periodo.fim);

    CabecalhoArquivo(contexto).preenche(registro, cgc);
    registro.setValue(QStringLiteral("dataInicio"), FormataCampo(u'D', inicio, 10));
    registro.setValue(QStringLiteral("dataFim"), FormataCampo(u'D', fim, 10));
    registro.setValue(QStringLiteral("dataGeracao"), FormataCampo(u'D', ddmmaaaa(hoje_()), 10));

    if (cgc.trimmed().isEmpty()) {
        fw.LOG(TipoProblema::Impeditivo,
               QStringLiteral("O Campo CNPJ não foi encontrado!, Inválido!!!"),
               QStringLiteral("Entre no Módulo Contas, em \"Paramêtros\", \"Sistema\" acesse "
                              "\"Informações da Entidade\"> Clique em Alterar e Selecione o Campo "
                              "\"Minha Entidade é\"!"));
    }
}

}  // namespace tceto
