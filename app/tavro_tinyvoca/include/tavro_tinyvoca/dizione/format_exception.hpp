#pragma once

#include <stdexcept>
#include <string>

namespace tavro::tinyvoca {

// Text that does not have the form a reader expects (a number, a pattern,
// a table row): the message says what is wrong, source is the whole text.
class FormatException : public std::runtime_error {
 public:
  FormatException(const std::string& message, std::u16string source)
      : std::runtime_error(message), source_(std::move(source)) {}
  const std::u16string& source() const { return source_; }

 private:
  std::u16string source_;
};

}  // namespace tavro::tinyvoca
