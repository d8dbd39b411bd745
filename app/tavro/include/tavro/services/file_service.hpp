#pragma once

#include <tavro_platform/async/task.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Files the author chooses: picked to be read, saved under a chosen name,
// shared, or a Scrivener project folder to import.
namespace tavro::services {

// The picked file could not be read whole (too large for its use, no regular
// file, a read error); the message names the file.
class PickedFileUnreadable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PickedFile {
  std::string name;  // as the file chooser reports it
  std::vector<std::uint8_t> bytes;
};

// The picked file is not of an allowed kind; source names the file.
class PickedFileFormatError : public std::runtime_error {
 public:
  PickedFileFormatError(const std::string& message, std::string source)
      : std::runtime_error(message), source_(std::move(source)) {}
  const std::string& source() const { return source_; }

 private:
  std::string source_;
};

class FileService {
 public:
  virtual ~FileService() = default;
  // allowedExtensions are lower case without the dot; empty allows every
  // file. None when the author chose nothing; PickedFileFormatError for a
  // file of another kind. A file past maxBytes, the most the caller could
  // use, is refused by its size before anything is read.
  virtual platform::Task<std::optional<PickedFile>> pick(std::vector<std::string> allowedExtensions,
                                                         std::uintmax_t maxBytes) = 0;
  // The path the author chose and the bytes were saved at; none when the
  // author cancelled.
  virtual platform::Task<std::optional<std::string>> saveAs(std::string suggestedName,
                                                            std::vector<std::uint8_t> bytes) = 0;
  // Where to save a file that the caller then writes itself (too large to
  // hand over whole); none when the author cancelled.
  virtual platform::Task<std::optional<std::string>> chooseSavePath(std::string suggestedName) = 0;
  // The path of a file to read, for files too large to pick whole; none when
  // the author chose nothing, PickedFileFormatError for another kind.
  virtual platform::Task<std::optional<std::string>> pickPath(std::vector<std::string> allowedExtensions) = 0;
  // True when the file reached its place; false when the author cancelled.
  virtual platform::Task<bool> share(std::string name, std::vector<std::uint8_t> bytes) = 0;
  virtual platform::Task<std::optional<std::string>> pickScrivenerProject() = 0;
  // A folder the author chose, or none.
  virtual platform::Task<std::optional<std::string>> pickFolder(std::string title) = 0;
};

// The bytes of a picked file, read through one descriptor: a name that is no
// regular file (a device, a pipe, a folder, a link to one of them) is refused
// before anything is read, and so is a file past maxBytes, however it grows
// while being read. The refusals are PickedFileUnreadable, naming the file.
PickedFile readPickedFile(const std::string& path, std::uintmax_t maxBytes);

// The extension of a file name: after the last ".", lower case; empty
// when there is none.
std::string extensionOf(const std::string& name);

// The name a file saved through a chooser takes, from the name chosen
// there over the suggested one: kept as typed with the suggestion's
// extension, given it without; a name that ends in it twice (typed with it
// over the name the chooser had selected short of its extension) keeps one.
std::string savedFileName(const std::string& chosen, const std::string& suggested);

// Throws PickedFileFormatError ("Choose a .md, .txt file") unless the
// name's extension is allowed (an empty list allows every name).
void requireAllowedExtension(const std::string& name, const std::vector<std::string>& allowedExtensions);

}  // namespace tavro::services
