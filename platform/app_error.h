#pragma once
// The program's failures travel as exceptions carrying a French message, as the
// user sees it. Each kind the program tells apart has a class of its own.
#include <QString>
#include <exception>

namespace platform {

class AppError : public std::exception {
public:
    explicit AppError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A settings write that the system refused.
class EIniFileException : public AppError { using AppError::AppError; };
// A text that is no valid integer.
class EConvertError : public AppError { using AppError::AppError; };
// A folder that cannot be listed.
class EInOutError : public AppError { using AppError::AppError; };
// A file that cannot be opened or read.
class EFOpenError : public AppError { using AppError::AppError; };
// A file list mask with an empty alternative, or an index out of a list.
class EListError : public AppError { using AppError::AppError; };
// A text larger than a text pane can hold.
class EOutOfResources : public AppError { using AppError::AppError; };

}  // namespace platform
