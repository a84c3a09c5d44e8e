#include "platform/widgets/application.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <ctime>

int main(int argc, char** argv) {
    // The test programs keep out of the user's own folders (Qt's folder dialog keeps its
    // history under the configuration folder; moves to the trash go under the data folder),
    // and their results do not hang on the machine: the program's users' locale, and a
    // time zone away from UTC, so that a time written in UTC where local time is due shows.
    // Set before the application object exists; the folders go when the program ends.
    const TempFolder home;  // removed whatever names the trash tests leave in it
    for (const auto& [variable, folder] : {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_DATA_HOME", "data"},
                                           std::pair{"XDG_CACHE_HOME", "cache"}}) {
        if (!QDir(home.path()).mkdir(folder))
            qFatal("cannot make %s", qPrintable(home.filePath(folder)));
        qputenv(variable, QFile::encodeName(home.filePath(folder)));
    }
    qputenv("LC_ALL", "fr_FR.UTF-8");
    qputenv("TZ", "Europe/Paris");
    tzset();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));

    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
