#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// The errors of speaking a text, and the text form each travels in from
// the worker thread: the type's name, ": " and the message.
namespace tavro::tinyvoca {

// The front end could not read a piece, or nothing of a text gave sound.
class NothingToSay : public std::runtime_error {
 public:
  explicit NothingToSay(const std::string& message) : std::runtime_error(message) {}
  std::string describe() const { return "NothingToSay: " + std::string(what()); }
};

// A piece too long for one run of the model that cannot be split further;
// it carries the piece's first 40 UTF-16 code units (as UTF-8).
class TooLongToSay : public std::runtime_error {
 public:
  explicit TooLongToSay(std::u16string_view piece);
  const std::string& text() const { return text_; }
  std::string describe() const { return "TooLongToSay: one word is too long to speak: " + text_; }

 private:
  std::string text_;
};

// The text form of any error of the voice's worker.
std::string describeError(const std::exception& error);

}  // namespace tavro::tinyvoca
