#include "platform/files/trash.h"

#include "platform/files/home_trash.h"
#include "platform/text/local_path.h"

#include <sys/stat.h>

// GIO names a structure member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace platform {

namespace {

bool somethingAt(const QByteArray& path) {
    struct stat info;
    return lstat(path.constData(), &info) == 0;
}

// Takes the message of a GIO error and frees it.
QString takeMessage(GError* error) {
    const QString message = QString::fromUtf8(error->message);
    g_error_free(error);
    return message;
}

}  // namespace

TrashResult moveToTrash(const QString& path) {
    TrashResult result;
    // GIO reads an empty path as the working folder: never hand it over.
    if (path.isEmpty()) {
        result.reason = QStringLiteral("Aucun fichier indiqué");
        return result;
    }
    const QByteArray bytes = localPath(path);
    // The home trash takes the files of its own file system with one rename (where the file
    // system refuses the rename that never replaces, over an empty file of its own that holds
    // the name) and tells itself why it cannot: GIO, asked for such a file, only fails again
    // and tells less (on a full disk, that it does not trash on system internal mounts). GIO
    // takes what the home trash declines, files of other file systems above all.
    const HomeTrashMove home = moveToHomeTrash(bytes);
    if (home.outcome == HomeTrashMove::Moved) {
        result.moved = true;
        return result;
    }
    if (home.outcome == HomeTrashMove::Failed) {
        result.reason = qt_error_string(home.error);
        return result;
    }
    GFile* file = g_file_new_for_path(bytes.constData());
    GError* error = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (!trashed) {
        result.reason = error ? takeMessage(error) : QStringLiteral("La corbeille a refusé le fichier");
        return result;
    }
    // Only a file that has really left its place counts as moved.
    if (somethingAt(bytes)) {
        result.reason = QStringLiteral("Le fichier est resté à sa place après son envoi à la corbeille");
        return result;
    }
    result.moved = true;
    return result;
}

bool openTrashWindow() {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri("trash:///", nullptr, &error))
        return true;
    if (error)
        g_error_free(error);
    return false;
}

}  // namespace platform
