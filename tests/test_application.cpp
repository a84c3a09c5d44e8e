/*
 * Tests the program's title and its handling of errors: the title made from the executable's name,
 * the full stop added to shown messages, the box shown when an exception leaves an event handler,
 * a queued call or runGuarded, and processMessages. DialogScript answers each box with the next
 * scripted button and records its title, icon, buttons and message in seen().
 */
#include "platform/app_error.h"
#include "platform/widgets/application.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace platform;

namespace {

// The title comes from the executable's own name: the test runs copies of itself
// under other names, each writing its title to the file named by this variable.
constexpr char titleFileVariable[] = "VANTOREL_TEST_TITLE_FILE";

TEST(ApplicationTitle, IsTheExecutableNameCutAtItsFirstFullStopAndLowered) {
    // The test plays two roles: started with the variable set, it only writes the title it sees
    // and returns; otherwise it copies its own executable under each name, runs the copy with the
    // variable set and reads the file back.
    const QString titleFile = qEnvironmentVariable(titleFileVariable);
    if (!titleFile.isEmpty()) {
        QFile out(titleFile);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(applicationTitle().toUtf8());
        return;
    }
    // The name is cut at its first full stop and lowered after its first character, which keeps
    // its case: "VanTorel.tar.gz" gives "Vantorel", while "vantorel" keeps its small v.
    const std::pair<QString, QString> cases[] = {
        {"ABC.EXE", "Abc"},
        {"vantorel", "vantorel"},
        {"VanTorel.tar.gz", "Vantorel"},
        {"ÉTÉ.bin", "Été"},
    };
    TempFolder folder;
    for (const auto& [name, title] : cases) {
        const QString copy = folder.filePath(name);
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        // Removed first, so a child that writes nothing makes the open below fail instead of
        // reading the previous case's title.
        QFile::remove(folder.filePath("title.txt"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(titleFileVariable, folder.filePath("title.txt"));
        child.setProcessEnvironment(environment);
        // The filter runs only this test in the child, which then takes the writing branch.
        child.start(copy, {"--gtest_filter=ApplicationTitle.*"});
        ASSERT_TRUE(child.waitForFinished(60000)) << name.toStdString();
        QFile written(folder.filePath("title.txt"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(QString::fromUtf8(written.readAll()), title) << name.toStdString();
    }
}

TEST(WithClosingFullStop, AddsAFullStopAfterCharactersAboveTheFullStop) {
    // By the cases, a full stop is added when the last character's code is above the full stop's
    // 0x2E: "?" (0x3F) and "/" (0x2F) take one, while ")", "!", "-" and "." do not, and an empty
    // message stays empty.
    const std::pair<QString, QString> cases[] = {
        {"Disque plein", "Disque plein."},
        {"Erreur 42", "Erreur 42."},
        {"Vraiment ?", "Vraiment ?."},
        {"Fichier absent (x.eml)", "Fichier absent (x.eml)"},
        {"Terminé.", "Terminé."},
        {"Attention !", "Attention !"},
        {"chemin/", "chemin/."},
        {"tiret -", "tiret -"},
        {"Résumé", "Résumé."},
        {"", ""},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(withClosingFullStop(message), shown) << message.toStdString();
}

// A widget whose click handler throws, as a faulty event handler would.
class FaultyWidget : public QWidget {
public:
    std::function<void()> thrower;
    bool handlerFinished = false;
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override {
        ++clicks;
        // Throws before handlerFinished is set, so handlerFinished staying false shows that the
        // exception left the handler there.
        thrower();
        handlerFinished = true;
    }
};

struct ThrownCase {
    const char* name;
    std::function<void()> thrower;
    QString shown;
};

TEST(Application, ExceptionLeavingAnEventHandlerIsShownAndTheProgramGoesOn) {
    const ThrownCase cases[] = {
        {"program error", [] { throw AppError("Impossible d'ouvrir le fichier"); }, "Impossible d'ouvrir le fichier."},
        {"message ending with !", [] { throw AppError("Arrêt demandé !"); }, "Arrêt demandé !"},
        {"standard exception in UTF-8", [] { throw std::runtime_error("Mémoire épuisée"); }, "Mémoire épuisée."},
        {"out of memory", [] { throw std::bad_alloc(); }, "Mémoire insuffisante."},
        {"no exception class", [] { throw 42; }, "Exception inconnue."},
        {"wrapped exception",
         [] {
             try {
                 throw EFOpenError("Lecture refusée");
             } catch (...) {
                 // The box shows the innermost message, "Lecture refusée", not the wrapper's.
                 std::throw_with_nested(std::runtime_error("enveloppe"));
             }
         },
         "Lecture refusée."},
    };
    for (const ThrownCase& c : cases) {
        FaultyWidget widget;
        widget.thrower = c.thrower;
        // Made inside the loop, so seen() holds this case's boxes only; the box is shown and
        // answered within the click below.
        DialogScript script;
        script.then("OK");
        QTest::mouseClick(&widget, Qt::LeftButton);
        ASSERT_EQ(script.seen().size(), 1u) << c.name;
        const SeenDialog& seen = script.seen().front();
        EXPECT_EQ(seen.title, applicationTitle()) << c.name;
        EXPECT_EQ(seen.iconName, "error") << c.name;
        EXPECT_EQ(seen.buttons, QStringList{"OK"}) << c.name;
        EXPECT_EQ(seen.message, c.shown) << c.name;
        EXPECT_FALSE(widget.handlerFinished) << c.name;

        // The program goes on: the next event is handled as usual.
        widget.thrower = [] {};
        QTest::mouseClick(&widget, Qt::LeftButton);
        EXPECT_TRUE(widget.handlerFinished) << c.name;
        EXPECT_EQ(widget.clicks, 2) << c.name;
    }
}

TEST(Application, ExceptionFromAQueuedCallIsShown) {
    DialogScript script;
    script.then("OK");
    QObject context;
    // The throw comes from a callback run by the event loop, with no handler of the test around
    // it.
    QTimer::singleShot(0, &context, [] { throw EListError("Indice hors limites"); });
    ASSERT_TRUE(script.waitUntilFinished());
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen().front().message, "Indice hors limites.");
}

TEST(RunGuarded, ShowsTheExceptionAndReturns) {
    DialogScript script;
    script.then("OK");
    bool after = false;
    runGuarded([&] {
        throw EConvertError("''abc'' n'est pas une valeur entière valide");
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(script.seen().size(), 1u);
    EXPECT_EQ(script.seen().front().message, "''abc'' n'est pas une valeur entière valide.");
    EXPECT_EQ(script.seen().front().title, applicationTitle());
}

TEST(RunGuarded, RunsAHandlerThatSucceedsWithoutAnyBox) {
    DialogScript script;
    bool ran = false;
    runGuarded([&] { ran = true; });
    // Lets queued events run, so that a box shown after runGuarded returned would still be in
    // seen().
    QTest::qWait(30);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(script.seen().empty());
}

TEST(ProcessMessages, DispatchesPendingEventsWithoutWaiting) {
    QObject context;
    int calls = 0;
    // Queued calls wait for event dispatch: calls stays 0 until processMessages runs both, with no
    // wait.
    QMetaObject::invokeMethod(&context, [&] { ++calls; }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&context, [&] { ++calls; }, Qt::QueuedConnection);
    EXPECT_EQ(calls, 0);
    processMessages();
    EXPECT_EQ(calls, 2);
}

TEST(Application, QtDialogsSpeakFrench) {
    // Qt's own button texts follow the French locale that the tests' main sets.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
}

}  // namespace
