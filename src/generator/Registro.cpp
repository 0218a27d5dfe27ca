#include "generator/Registro.h"

#include "generator/FrameworkGerador.h"

namespace tceto {

void RegistroGeradores::registra(const QString& nome, FuncaoGerador funcao) {
    geradores_.insert(nome, std::move(funcao));
}

const FuncaoGerador* RegistroGeradores::procura(const QString& nome) const {
    const auto it = geradores_.constFind(nome);
    return it == geradores_.cend() ? nullptr : &it.value();
}

void RegistroGeradores::executa(FrameworkGerador& fw, GeradorArquivo& gerador) {
    executaGerador(fw, gerador);
}

const RegistroGeradores& registroPadrao() {
    static const RegistroGeradores registro = [] {
        RegistroGeradores r;
        return r;
    }();
    return registro;
}

}  // namespace tceto
