#pragma once
// A folder shown again at another place through FUSE (bindfs), for the life of this object:
// a file system whose server, not the kernel, decides what its calls do, as on network
// shares. Needs /dev/fuse and bindfs; without them nothing is mounted and error() says why.
#include <QString>
#include <QStringList>

class FuseMount {
public:
    // options: bindfs's own, e.g. {"-o", "attr_timeout=30"} for attributes the kernel
    // keeps half a minute, as NFS may keep them.
    FuseMount(const QString& source, const QString& mountPoint, const QStringList& options = {});
    ~FuseMount();
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;

    bool mounted() const { return error_.isEmpty(); }
    QString error() const { return error_; }

private:
    QString mountPoint_;
    QString error_;
};
