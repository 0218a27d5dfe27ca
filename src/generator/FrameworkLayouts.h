#pragma once

#include <QAnyStringView>
#include <map>
#include <memory>
#include <vector>

#include "data/MemTable.h"
#include "generator/Layouts.h"

namespace tceto {

// The table fields of a layout, in its order: text fields with their size, 32-bit integers, each
// with the display label the XML writer names its element after.
std::vector<FieldDef> camposDoLayout(const Layout& layout);

// Empties a layout table and gives it the layout's fields, without order, filter or change log,
// as every generator does before it fills its file.
void reiniciaTabelaLayout(MemTable& tabela, const Layout& layout);

// The layout module: one table per output file, living as long as the program. Each keeps its
// last content until its file is generated again (the debug copies and the tests read it).
class ModuloLayouts {
  public:
    // The table of a layout, created with the layout's fields on first use.
    MemTable& tabela(const Layout& layout);
    // The table of one of the court's layouts by its dataset name; an unknown name is an error.
    MemTable& tabela(QAnyStringView dataset);

  private:
    std::map<const Layout*, std::unique_ptr<MemTable>> tabelas_;
};

}  // namespace tceto
