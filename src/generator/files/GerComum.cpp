#include "generator/files/GerComum.h"

#include "core/Funcoes.h"

namespace tceto {

CabecalhoArquivo::CabecalhoArquivo(const ContextoGeracao& contexto)
    : bimestre(FormataCampo(u'I', contexto.periodo.bim, 1)),
      exercicio(FormataCampo(u'I', QString::number(contexto.periodo.ano), 4)) {}

void CabecalhoArquivo::preenche(MemTable& registro, const QString& cnpj) const {
    registro.setValue(QStringLiteral("idUnidadeGestora"), Value(FormataCampo(u'I', cnpj, 14)));
    registro.setValue(QStringLiteral("bimestre"), Value(bimestre));
    registro.setValue(QStringLiteral("exercicio"), Value(exercicio));
}

void campoFormatado(MemTable& registro, const char* campo, const MemTable& linha,
                    const char* coluna, QChar tipo, int tamanho) {
    const Value& valor = valorColuna(linha, coluna);
    // Most texts come out as they are: the record shares the column's text instead of a copy.
    if ((tipo == u'S' || tipo == u's') && valor.text() && TextoSemTroca(*valor.text(), tamanho)) {
        registro.setValue(QLatin1StringView(campo), valor);
        return;
    }
    // The column's text is only read, never kept: a date or an amount goes to the formatter
    // without becoming a string of its own.
    Value::EspacoTexto espaco;
    registro.setValue(QLatin1StringView(campo),
                      Value(FormataCampo(tipo, valor.textoEm(espaco), tamanho)));
}

MemTable& linhaDoCnpj(MemTable& tabela, const QString& cnpj) {
    tabela.create({FieldDef::text(QStringLiteral("CGC"), 0)});
    tabela.append();
    tabela.setValue(0, Value(cnpj));
    tabela.post();
    tabela.first();
    return tabela;
}

}  // namespace tceto
