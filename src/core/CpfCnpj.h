#pragma once

#include <QStringView>

namespace tceto {

// Taxpayer numbers of persons (CPF, 11 digits) and companies (CNPJ, 14 digits). A text is
// acceptable when it holds only digits, blanks and the separators - . / _ (anywhere, in any
// number), and either no digit at all or exactly the right number of digits, not all equal,
// with both check digits right. The text is taken as it is, untrimmed.
bool ValidaCPF(QStringView texto);
bool ValidaCNPJ(QStringView texto);

}  // namespace tceto
