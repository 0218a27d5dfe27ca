#pragma once

#include <QString>

namespace tceto {

// An exclusive lock of the operating system on a file, held while the object lives and released
// by the system when the process ends, however it ends: nothing is left behind that the next one
// would have to judge stale. The lock belongs to the file's open description, so two in one
// process exclude each other as two processes do, and a network folder whose file system carries
// locks (NFS, SMB) passes it to the other computers. The file is created when missing and never
// removed (removing it would let a later taker lock another file of the same name); a lock counts
// only once the path is seen to name the file locked. Someone else may still remove or replace the
// file while it is held: the folder that holds it is locked too (where its file system keeps
// locks on folders), which no such swap undoes.
class TravaArquivo {
  public:
    enum class Estado { Obtida, Ocupada, Falha };

    // Tries once, without waiting.
    explicit TravaArquivo(const QString& caminho);
    ~TravaArquivo();
    TravaArquivo(const TravaArquivo&) = delete;
    TravaArquivo& operator=(const TravaArquivo&) = delete;

    Estado estado() const { return estado_; }
    bool obtida() const { return estado_ == Estado::Obtida; }
    // The system's reason when the file could not be opened or locked (Falha).
    const QString& erro() const { return erro_; }

  private:
    int fd_ = -1;
    int pasta_ = -1;
    Estado estado_ = Estado::Falha;
    QString erro_;
};

}  // namespace tceto
