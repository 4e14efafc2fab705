// The errors the designer's toolkit layer raises inside event handlers, the integer conversion
// that raises them, and the application's default handler that reports them.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include <QString>

class QWidget;

namespace valdeen {

// Title of the application; caption of the default error handler's message box.
QString AppTitle();

// Base of the designer's own errors: carries a message for the user.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A text that is not an integer, or a value out of the range a setting accepts.
class EConvertError : public Exception {
    using Exception::Exception;
};

// The first-start INI file could not be written.
class EIniFileException : public Exception {
    using Exception::Exception;
};

// A file could not be created.
class EFCreateError : public Exception {
    using Exception::Exception;
};

// Converts like the toolkit's StrToInt: optional leading blanks, a sign, decimal digits or a
// hexadecimal number after "$", "x" or "0x"; nothing may follow. Raises EConvertError
// "“text”不是有效的整数。" for anything else, 32-bit overflow included.
int32_t StrToInt(const QString& text);

// As StrToInt, but gives nothing instead of raising.
std::optional<int32_t> TryStrToInt(const QString& text);

// As StrToInt, but gives `fallback` instead of raising.
int32_t StrToIntDef(const QString& text, int32_t fallback);

// The application's default error handler: a message box with the error's text, the
// application title as caption, the error icon and OK, owned by `owner` (null: the active
// window).
void HandleException(const QString& message, QWidget* owner = nullptr);

// Runs one event handler; an error it raises ends the handler and goes to HandleException,
// so that the program carries on.
template <typename Handler>
void RunHandler(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const Exception& e) {
        HandleException(e.Message());
    } catch (const std::exception& e) {
        HandleException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        HandleException(QStringLiteral("Unknown error"));
    }
}

}  // namespace valdeen
