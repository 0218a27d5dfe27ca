#pragma once

#include <QAnyStringView>
#include <span>

namespace tceto {

// The court's layout of each output file, as plain data: one dataset per file, its fields in the
// order in which the XML writer emits them. Builders of in-memory tables and the generators read
// it; nothing here touches a table, a database or a window.
//
// Only two kinds of field occur in the court's layouts: text with a maximum length, and 32-bit
// integers (an integer field reads its formatted text as a whole number; an empty text leaves it
// null). Dates and amounts reach the files already formatted as text.
enum class TipoCampoLayout { Texto, Inteiro };

struct CampoLayout {
    // The field's name, by which generators set it and filters name it. It equals the XML element
    // in every layout but one (see LoaReceita in Layouts.cpp).
    const char* nome;
    // The display label, which the XML writer uses as the element name.
    const char* rotulo;
    TipoCampoLayout tipo;
    // Maximum number of characters a text field keeps (a longer text is cut); 0 for an integer
    // field, which has no length.
    int tamanho;
};

struct Layout {
    const char* dataset;  // e.g. "Orgao"
    const char* arquivo;  // the file written, e.g. "Orgao.xml"; its record element is this name
                          // without ".xml"
    std::span<const CampoLayout> campos;
};

// All 36 layouts, in the order of the layout module's list of datasets.
std::span<const Layout> todosLayouts();

// The layout of a dataset, by its exact name; nullptr when there is none.
const Layout* layoutDoDataset(QAnyStringView dataset);

// The layout written to a file, by its name with extension. The letter case of the name is
// ignored, because a few generators open their file under an upper-case name
// ("PPALOA.XML" for "PpaLoa.xml"). nullptr when no layout writes that file.
const Layout* layoutDoArquivo(QAnyStringView arquivo);

}  // namespace tceto
