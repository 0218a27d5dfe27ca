#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace tceto::test {

// A small real filesystem, to see what a full disk does: a tmpfs mounted in a temporary folder
// and unmounted at the end. Mounting needs root (CI runs as root); elsewhere montado() is false
// and motivo() says why, for the test to skip with.
class DiscoPequeno {
  public:
    explicit DiscoPequeno(int kilobytes) {
        if (::geteuid() != 0) {
            motivo_ = QStringLiteral("mounting a tmpfs needs root");
            return;
        }
        QProcess mount;
        mount.start(
            QStringLiteral("mount"),
            {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
             QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), pasta_.path()});
        if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0) {
            motivo_ = QStringLiteral("tmpfs not mounted: ") +
                      QString::fromLocal8Bit(mount.readAllStandardError()) + mount.errorString();
            return;
        }
        montado_ = true;
    }
    ~DiscoPequeno() {
        if (montado_) {
            QProcess::execute(QStringLiteral("umount"), {pasta_.path()});
        }
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return montado_; }
    const QString& motivo() const { return motivo_; }
    QString caminho() const { return pasta_.path(); }

    // Fills the disk with one file until about `livres` bytes (whole pages) stay free.
    void deixaLivres(qint64 livres) {
        QStorageInfo info(pasta_.path());
        info.refresh();
        QFile enchimento(QDir(pasta_.path()).filePath(QStringLiteral("enchimento")));
        if (enchimento.open(QIODevice::WriteOnly | QIODevice::Append)) {
            const qint64 falta = info.bytesAvailable() - livres;
            if (falta > 0) {
                enchimento.write(QByteArray(falta, 'x'));
            }
        }
    }
    // Gives the filling back.
    void esvazia() { QFile::remove(QDir(pasta_.path()).filePath(QStringLiteral("enchimento"))); }

  private:
    QTemporaryDir pasta_;
    bool montado_ = false;
    QString motivo_;
};

}  // namespace tceto::test
