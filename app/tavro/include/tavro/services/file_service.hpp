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
  // file of another kind.
  virtual platform::Task<std::optional<PickedFile>> pick(std::vector<std::string> allowedExtensions) = 0;
  // True when the author chose a place and the bytes were saved there.
  virtual platform::Task<bool> saveAs(std::string suggestedName, std::vector<std::uint8_t> bytes) = 0;
  virtual platform::Task<void> share(std::string name, std::vector<std::uint8_t> bytes) = 0;
  virtual platform::Task<std::optional<std::string>> pickScrivenerProject() = 0;
};

// The extension of a file name: after the last ".", lower case; empty
// when there is none.
std::string extensionOf(const std::string& name);

// Throws PickedFileFormatError ("Choose a .md, .txt file") unless the
// name's extension is allowed (an empty list allows every name).
void requireAllowedExtension(const std::string& name, const std::vector<std::string>& allowedExtensions);

}  // namespace tavro::services
