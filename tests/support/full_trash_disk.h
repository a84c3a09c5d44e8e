#pragma once
// A full disk that holds both the test trash and some mail: a small tmpfs mounted over the
// data folder of the trash for the life of this object, the mail and the trash's folders
// written on it, then every byte left taken. Mounting needs the right to mount, which the
// tests have as root; without it, nothing is mounted and mountError() says why.
#include <QMap>
#include <QString>

class FullTrashDisk {
public:
    // mails: name -> bytes, written in mailFolder() before the disk is filled.
    explicit FullTrashDisk(const QMap<QString, QByteArray>& mails);
    ~FullTrashDisk();
    FullTrashDisk(const FullTrashDisk&) = delete;
    FullTrashDisk& operator=(const FullTrashDisk&) = delete;

    bool mounted() const { return mountError_.isEmpty(); }
    QString mountError() const { return mountError_; }
    QString mailFolder() const;

private:
    QString mountPoint_;
    QString mountError_;
};
