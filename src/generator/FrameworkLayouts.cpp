#include "generator/FrameworkLayouts.h"

#include <QString>
#include <stdexcept>

namespace tceto {

std::vector<FieldDef> camposDoLayout(const Layout& layout) {
    std::vector<FieldDef> campos;
    campos.reserve(layout.campos.size());
    for (const CampoLayout& c : layout.campos) {
        const QString nome = QString::fromLatin1(c.nome);
        const QString rotulo = QString::fromLatin1(c.rotulo);
        campos.push_back(c.tipo == TipoCampoLayout::Inteiro
                             ? FieldDef::integer(nome, rotulo)
                             : FieldDef::text(nome, c.tamanho, rotulo));
    }
    return campos;
}

void reiniciaTabelaLayout(MemTable& tabela, const Layout& layout) {
    tabela.create(camposDoLayout(layout));
    // A layout table is only written out, never applied to a database; a change log would keep
    // an entry for every one of a large file's records.
    tabela.setLogChanges(false);
}

MemTable& ModuloLayouts::tabela(const Layout& layout) {
    auto& t = tabelas_[&layout];
    if (!t) {
        t = std::make_unique<MemTable>();
        reiniciaTabelaLayout(*t, layout);
    }
    return *t;
}

MemTable& ModuloLayouts::tabela(QAnyStringView dataset) {
    const Layout* layout = layoutDoDataset(dataset);
    if (!layout) {
        throw std::invalid_argument("layout desconhecido: " + dataset.toString().toStdString());
    }
    return tabela(*layout);
}

}  // namespace tceto
