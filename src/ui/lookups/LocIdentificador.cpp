/*
 * Fills a table held in memory with one of four fixed code lists each time the window is shown,
 * choosing the list by tag_. listas() holds the lists in Tag order. carrega copies the chosen
 * list's codes into CdsIdent and sets the band title and column title to match.
 */
#include "ui/lookups/LocIdentificador.h"

#include <QLabel>
#include <array>

#include "ui/ModeloTabela.h"

namespace tceto {

namespace {

struct Codigo {
    const char* codigo;
    const char* descricao;
};

struct Lista {
    const char* tituloBanda;
    const char* tituloColuna;
    std::vector<Codigo> codigos;
};

// The array's position is the Tag: the unit identifier is 0 and the extra-record type is 3. The
// array is built once, on the first call.
const std::array<Lista, 4>& listas() {
    static const std::array<Lista, 4> todas{{
        {"   Identificador da Unidade Executora",
         "Identificador",
         {{"01", "Prefeitura Municipal"},
          {"02", "Câmara Municipal"},
          {"03", "Secretaria da Educação"},
          {"04", "Fundo Municipal"},
          {"05", "RPPS (Exceto Autarquia)"},
          {"06", "Autarquia (Exceto RPPS)"},
          {"07", "Autarquia (RPPS)"},
          {"08", "Fundação"},
          {"09", "Empresa Estatal Dependente"},
          {"10", "Empresa Estatal não Dependente"},
          {"11", "Consórcio"},
          {"12", "Outros"}}},
        {"   Tipo de Conta Bancária",
         "Tipo",
         {{"1", "Caixa"},
          {"2", "Banco Conta Movimento"},
          {"3", "Banco Conta Aplicação"},
          {"4", "Dep. Sentenças Judiciais"},
          {"5", "Dep. Judiciais de Restos à Pagar"},
          {"9", "Outros"}}},
        {"   Classificação de Conta Bancária",
         "Classif.",
         {{"1", "Poder Executivo"}, {"2", "Poder Legislativo"}, {"3", "RPPS"}, {"9", "Outros"}}},
        {"   Tipo de Ficha Extra",
         "Tipo",
         {{"1", "Restos à Pagar"},
          {"2", "Serviços da Dívida"},
          {"3", "Depósitos"},
          {"4", "Convênios"},
          {"5", "Débitos da Tesouraria"},
          {"6", "Outras Operações (Realizável)"},
          {"7", "Interferências Financeiras"}}},
    }};
    return todas;
}

}  // namespace

TFrmLocIdentificador::TFrmLocIdentificador(ApresentadorMensagens& apresentador, QWidget* dono)
    : JanelaLocaliza(apresentador, dono) {
    // These field names must match the ones carrega creates, because the grid columns are bound by
    // name.
    defineTabela(CdsIdent, {{QStringLiteral("Identificador"), QStringLiteral("Identificador"), 9},
                            {QStringLiteral("Descricao"), QStringLiteral("Descrição"), 40}});
    setObjectName(QStringLiteral("FrmLocIdentificador"));
    // The constructor sets list 0's band title, so a Tag outside 0 to 3 shows that title over an
    // empty list.
    defineTituloBanda(QString::fromUtf8(listas()[0].tituloBanda));
    resize(520, 380);
}

TFrmLocIdentificador::~TFrmLocIdentificador() = default;

QLabel* TFrmLocIdentificador::lblCampo() {
    return rotulo(QStringLiteral("lblCampo"));
}

void TFrmLocIdentificador::carrega() {
    setWindowTitle(legendaVersao());
    // create() rebuilds the table empty on each show, so codes from a previous load are not added
    // a second time.
    CdsIdent.create({FieldDef::text(QStringLiteral("Identificador"), 2),
                     FieldDef::text(QStringLiteral("Descricao"), 100)});
    // The ordering is by text. Unit identifiers are written with two digits ("01" to "12") so that
    // they still sort in numeric order.
    CdsIdent.setIndexFieldNames(QStringLiteral("Identificador"));
    if (tag_ >= 0 && tag_ < static_cast<int>(listas().size())) {
        const Lista& lista = listas()[static_cast<size_t>(tag_)];
        defineTituloBanda(QString::fromUtf8(lista.tituloBanda));
        modelo().defineTitulo(QStringLiteral("Identificador"),
                              QString::fromUtf8(lista.tituloColuna));
        for (const Codigo& c : lista.codigos) {
            CdsIdent.append();
            // The fields are set by position, 0 and 1, in the order given to create() above.
            CdsIdent.setValue(0, Value(QString::fromUtf8(c.codigo)));
            CdsIdent.setValue(1, Value(QString::fromUtf8(c.descricao)));
            CdsIdent.post();
        }
    }
    // When no list was loaded the table is empty, and campo() then returns empty text.
    CdsIdent.first();
}

}  // namespace tceto
