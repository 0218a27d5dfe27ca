#include "core/CpfCnpj.h"

namespace tceto {

namespace {

// Weights of the first and second check digit; the second row weighs one digit more. The
// remainder of 11 is taken modulo 10, so these complements of the registers' published weights
// give the same digits.
struct Pesos {
    int quantidade;  // digits of the number, check digits included
    const int* primeiro;
    const int* segundo;
};

constexpr int kCpf1[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// The second CPF sum starts at the second digit.
constexpr int kCpf2[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int kCnpj1[] = {6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr int kCnpj2[] = {5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};

bool valida(QStringView texto, const Pesos& pesos) {
    int digitos[14];
    int n = 0;
    bool excesso = false;
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode();
        if (c >= u'0' && c <= u'9') {
            if (n < pesos.quantidade) {
                digitos[n] = c - u'0';
            } else {
                excesso = true;
            }
            ++n;
        } else if (c != u' ' && c != u'-' && c != u'.' && c != u'/' && c != u'_') {
            return false;
        }
    }
    if (n == 0) {
        return true;
    }
    if (excesso || n != pesos.quantidade) {
        return false;
    }
    bool todosIguais = true;
    for (int i = 1; i < n; ++i) {
        todosIguais = todosIguais && digitos[i] == digitos[0];
    }
    if (todosIguais) {
        return false;
    }
    const int base = n - 2;
    int s1 = 0;
    for (int i = 0; i < base; ++i) {
        s1 += digitos[i] * pesos.primeiro[i];
    }
    // The second sum covers the first check digit as written: a wrong one already fails above.
    int s2 = 0;
    for (int i = 0; i <= base; ++i) {
        s2 += digitos[i] * pesos.segundo[i];
    }
    return digitos[base] == s1 % 11 % 10 && digitos[base + 1] == s2 % 11 % 10;
}

}  // namespace

bool ValidaCPF(QStringView texto) {
    return valida(texto, Pesos{11, kCpf1, kCpf2});
}

bool ValidaCNPJ(QStringView texto) {
    return valida(texto, Pesos{14, kCnpj1, kCnpj2});
}

}  // namespace tceto
