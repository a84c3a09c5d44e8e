#include "platform/files/local_file_system.h"

#include "platform/text/local_path.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

// Network and cluster file systems, and FUSE: another machine, or a server of the file
// system's own, changes what they hold without this kernel knowing.
constexpr unsigned long kRemoteFileSystems[] = {
    NFS_SUPER_MAGIC,  SMB_SUPER_MAGIC,  CIFS_SUPER_MAGIC, SMB2_SUPER_MAGIC, FUSE_SUPER_MAGIC,
    V9FS_MAGIC,       CEPH_SUPER_MAGIC, AFS_SUPER_MAGIC,  AFS_FS_MAGIC,     CODA_SUPER_MAGIC,
    NCP_SUPER_MAGIC,
    0x01161970,  // GFS2
    0x7461636f,  // OCFS2
    0x0bd00bd0,  // Lustre
    0x47504653,  // GPFS
};

}  // namespace

bool onLocalFileSystem(int fd) {
    struct statfs info;
    if (fstatfs(fd, &info) != 0)
        return false;
    // The magic numbers are 32 bits; f_type may be a signed word.
    const unsigned long type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul;
    for (const unsigned long remote : kRemoteFileSystems)
        if (type == remote)
            return false;
    return true;
}

bool folderOnLocalFileSystem(const QString& folder) {
    const int fd = open(localPath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool local = onLocalFileSystem(fd);
    close(fd);
    return local;
}

}  // namespace platform
