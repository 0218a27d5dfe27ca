#include "core/TravaArquivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace tceto {

TravaArquivo::TravaArquivo(const QString& caminho) {
    const QByteArray nome = QFile::encodeName(caminho);
    // Every workstation's user must be able to lock the file that the first one created.
    fd_ = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
        (void)::fchmod(fd_, 0666);
    } else if (errno == EEXIST) {
        fd_ = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
    }
    if (fd_ < 0) {
        erro_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct flock trava {};
    trava.l_type = F_WRLCK;
    trava.l_whence = SEEK_SET;
    if (::fcntl(fd_, F_OFD_SETLK, &trava) == 0) {
        estado_ = Estado::Obtida;
        return;
    }
    const int falha = errno;
    ::close(fd_);
    fd_ = -1;
    if (falha == EAGAIN || falha == EACCES) {
        estado_ = Estado::Ocupada;
    } else {
        erro_ = QString::fromLocal8Bit(std::strerror(falha));
    }
}

TravaArquivo::~TravaArquivo() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace tceto
