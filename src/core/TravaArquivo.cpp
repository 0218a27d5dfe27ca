#include "core/TravaArquivo.h"

#include "core/TravaArquivoGancho.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace tceto {

void (*ganchoTravaArquivoAberto)() = nullptr;

namespace {

// Whether the path names the very file that `fd` has open.
bool mesmoArquivo(int fd, const QByteArray& nome) {
    struct stat aberto {};
    struct stat nomeado {};
    return ::fstat(fd, &aberto) == 0 && ::stat(nome.constData(), &nomeado) == 0 &&
           aberto.st_dev == nomeado.st_dev && aberto.st_ino == nomeado.st_ino;
}

// A file replaced again and again while it is taken: give up rather than loop for ever.
constexpr int kTentativas = 20;

}  // namespace

TravaArquivo::TravaArquivo(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    // The folder first: a file deleted or replaced while its lock is held would let another
    // taker lock the new one, but a folder in use cannot be swapped that way. A folder whose file
    // system keeps no locks on folders (a network folder may not) leaves the file's lock alone.
    pasta_ = ::open(QFile::encodeName(QFileInfo(caminho).absolutePath()).constData(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta_ >= 0 && ::flock(pasta_, LOCK_EX | LOCK_NB) != 0) {
        const int falha = errno;
        ::close(pasta_);
        pasta_ = -1;
        if (falha == EWOULDBLOCK) {
            estado_ = Estado::Ocupada;
            return;
        }
    }
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        // Every workstation's user must be able to lock the file that the first one created.
        fd_ = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            (void)::fchmod(fd_, 0666);
        } else if (errno == EEXIST) {
            fd_ = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
        }
        if (fd_ < 0) {
            if (errno == ENOENT) {
                // Removed between the two opens: create it again.
                continue;
            }
            erro_ = QString::fromLocal8Bit(std::strerror(errno));
            break;
        }
        if (ganchoTravaArquivoAberto != nullptr) {
            ganchoTravaArquivoAberto();
        }
        struct flock trava {};
        trava.l_type = F_WRLCK;
        trava.l_whence = SEEK_SET;
        if (::fcntl(fd_, F_OFD_SETLK, &trava) != 0) {
            const int falha = errno;
            ::close(fd_);
            fd_ = -1;
            if (falha == EAGAIN || falha == EACCES) {
                estado_ = Estado::Ocupada;
            } else {
                erro_ = QString::fromLocal8Bit(std::strerror(falha));
            }
            break;
        }
        // The file locked may have been removed or replaced between its opening and its lock:
        // the lock counts only on the file the path names.
        if (mesmoArquivo(fd_, nome)) {
            estado_ = Estado::Obtida;
            return;
        }
        ::close(fd_);
        fd_ = -1;
    }
    if (estado_ == Estado::Falha && erro_.isEmpty()) {
        erro_ = QString::fromLocal8Bit(std::strerror(ESTALE));
    }
    if (pasta_ >= 0) {
        ::close(pasta_);
        pasta_ = -1;
    }
}

TravaArquivo::~TravaArquivo() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (pasta_ >= 0) {
        ::close(pasta_);
    }
}

}  // namespace tceto
