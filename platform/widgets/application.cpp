/*
 * Keeps exceptions from crossing Qt's event loop: notify and runGuarded catch everything, and
 * showCurrentException turns the exception being handled into the exception box. The message comes
 * from the innermost nested exception: an AppError's message, a standard exception's what() text,
 * or a fixed French text for out-of-memory and unknown exceptions. The constructor also installs
 * Qt's French translation when it loads.
 */
#include "platform/widgets/application.h"

#include "platform/app_error.h"
#include "platform/widgets/message_dialog.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <exception>
#include <new>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt's own dialogs (the folder browser) speak the program's language.
    auto* translator = new QTranslator(this);
    if (translator->load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        // Returning false tells Qt the event was not handled, once the box has been shown.
        return false;
    }
}

QString withClosingFullStop(const QString& message) {
    // Only codes above '.' get a full stop: a text ending in '!', ',' or '.' is kept, one ending
    // in 'x' gains one.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QChar('.');
    return message;
}

void showExceptionBox(const QString& message) {
    showMessageBox(applicationTitle(), DialogIcon::Error, withClosingFullStop(message), {mbOK});
}

namespace {

// Where one exception wraps another, the innermost one tells what went wrong.
std::exception_ptr innermost(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::nested_exception& outer) {
        if (outer.nested_ptr())
            return innermost(outer.nested_ptr());
    } catch (...) {
    }
    return error;
}

QString messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.message();
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Mémoire insuffisante");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Exception inconnue");
    }
}

}  // namespace

QString currentExceptionMessage() { return messageOf(innermost(std::current_exception())); }

void showCurrentException() { showExceptionBox(currentExceptionMessage()); }

void runGuarded(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        showCurrentException();
    }
}

void processMessages() { QCoreApplication::processEvents(); }

}  // namespace platform
