#pragma once

#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace fixtures {

// A tmpfs of a few pages mounted on a temporary folder for the life of the object.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(int kibibytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0755";
        if (mount("tmpfs", path().toLocal8Bit().constData(), "tmpfs", 0, options.constData()) != 0)
            error_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallFileSystem()
    {
        if (error_.isEmpty())
            umount2(path().toLocal8Bit().constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    QString path() const { return folder_.path(); }
    const QString& error() const { return error_; } // why it could not be mounted

    bool makeReadOnly()
    {
        return mount("tmpfs", path().toLocal8Bit().constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                     nullptr) == 0;
    }

private:
    QTemporaryDir folder_;
    QString error_;
};

} // namespace fixtures
