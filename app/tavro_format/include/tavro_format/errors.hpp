#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The failures of the project folder format that callers tell apart.
namespace tavro::format {

// A value read from a file as a message quotes it: its first 40 characters
// and "…" when it has more, so that no message grows with what a file holds.
std::string quotedPart(std::string_view value);

// A file of the project that cannot be read as its format says
// ("Missing project.json", "Codex entry has no front matter").
class FormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A verified write whose bytes or parse-back did not match. The old file
// stays in place whenever this is thrown.
class WriteVerificationException : public std::runtime_error {
 public:
  WriteVerificationException(std::string path, std::string reason);
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// A write over a file that is no longer the one its writer read or last
// wrote (another writer, device or restore changed it): nothing was written.
class FileChangedSinceBaseException : public std::runtime_error {
 public:
  explicit FileChangedSinceBaseException(std::string path);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A refused change of the manuscript tree; the message is for the author.
class StructureException : public std::runtime_error {
 public:
  explicit StructureException(const std::string& message);
  // The message alone, without the "StructureException: " of what().
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// A title, synopsis or keyword of a binder node longer than one is kept;
// the message names it: "The synopsis of “Scene 1” is longer than 40,000
// characters, more than Tavro keeps as one."
class NodeTextTooLongException : public StructureException {
 public:
  // part: "title", "synopsis" or "keyword".
  NodeTextTooLongException(const std::string& part, const std::string& title);
  // The same as a clause: "its synopsis is longer than …".
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// An operation that cannot run in the current state of the folder
// ("No snapshot <id>", "Snapshot object missing for <path>").
class StateException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A path of the project that runs through a symbolic link. The project
// folder never follows links, so that nothing outside it is read or written.
class SymbolicLinkException : public std::runtime_error {
 public:
  // path is what was asked for, link the part of it that is a link.
  SymbolicLinkException(const std::string& path, const std::string& link);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A path of the project that holds something other than an ordinary file:
// a FIFO, a device or a socket. It is never read or written, because
// opening one could wait forever and stall every other file operation.
class NotAFileException : public FormatException {
 public:
  explicit NotAFileException(const std::string& path);
};

// A file too large to be any file of a project (a text, a side file, a
// stored snapshot); it is never read whole or copied into the snapshots.
class FileTooLargeException : public FormatException {
 public:
  explicit FileTooLargeException(const std::string& path);
};

// A document of more than kMaxDocumentParagraphs paragraphs, with a
// paragraph longer than platform::kMaxParagraphLength or with a character
// longer than platform::kLongestCharacter: it is not opened, and its file
// is left as it is. The message says which, and names it by its title when
// one is given, else by its path.
class DocumentTooLargeException : public FormatException {
 public:
  enum class Excess { paragraphs, paragraphLength, characterLength };
  explicit DocumentTooLargeException(const std::string& path, const std::string& title = "",
                                     Excess excess = Excess::paragraphs);
  const std::string& path() const { return path_; }
  Excess excess() const { return excess_; }
  // What such a document holds, as a sentence says it after "holds".
  static std::string held(Excess excess);

 private:
  std::string path_;
  Excess excess_;
};

}  // namespace tavro::format
