#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace tceto {

class FrameworkGerador;
class GeradorArquivo;
class TDM;

// What a generator may use besides the framework: the data module, for the few files that
// write back to the database (the journal renumbering) or read through its other chains.
struct RecursosGerador {
    TDM* dm = nullptr;
};

// Writes one output file within a run. Errors (refused queries, conversions) are not caught:
// they end the run's generation.
using FuncaoGerador = std::function<void(FrameworkGerador& fw, RecursosGerador& recursos)>;

// The generators a run can call, by the name of the period order table ("Orgao", "Credor" ...).
// A run skips the files whose generator is not registered.
class RegistroGeradores {
  public:
    void registra(const QString& nome, FuncaoGerador funcao);

    // A generator written as a GeradorArquivo, run through the framework's generator pattern.
    template <class G>
    void registraArquivo(const QString& nome) {
        registra(nome, [](FrameworkGerador& fw, RecursosGerador&) {
            G gerador;
            executa(fw, gerador);
        });
    }

    // nullptr when no generator of that name is registered.
    const FuncaoGerador* procura(const QString& nome) const;
    bool contem(const QString& nome) const { return procura(nome) != nullptr; }

  private:
    static void executa(FrameworkGerador& fw, GeradorArquivo& gerador);

    QHash<QString, FuncaoGerador> geradores_;
};

// Every generator of the program. Each output file's generator is added here when it is written.
const RegistroGeradores& registroPadrao();

}  // namespace tceto
