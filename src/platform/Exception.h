#pragma once
// The platform's exception: a message meant for the user.
#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error {
public:
  explicit Exception(const QString& message)
      : std::runtime_error(message.toStdString()), Message(message) {}
  QString Message;
};

// Raised when a file cannot be opened, read or written.
class EFileError : public Exception {
public:
  using Exception::Exception;
};
