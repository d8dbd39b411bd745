#pragma once

#include <tavro/services/file_service.hpp>
#include <tavro_platform/async/completer.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavro::bloc::testing {

// A file service whose dialogs answer what the test set, recording what
// they were offered. onDialog runs as a dialog opens, for tests that act
// while one is showing.
class FakeFileService final : public services::FileService {
 public:
  platform::Task<std::optional<services::PickedFile>> pick(std::vector<std::string> allowedExtensions,
                                                           std::uintmax_t maxBytes) override {
    if (pickedFile) {
      services::requireAllowedExtension(pickedFile->name, allowedExtensions);
      co_return pickedFile;
    }
    std::optional<std::string> path = choosePicked(allowedExtensions);
    if (!path) co_return std::nullopt;
    if (readsPickedPath) co_return services::readPickedFile(*path, maxBytes);
    co_return services::PickedFile{path->substr(path->find_last_of('/') + 1), pickedBytes};
  }
  platform::Task<std::optional<std::string>> pickPath(std::vector<std::string> allowedExtensions) override {
    co_return choosePicked(allowedExtensions);
  }
  platform::Task<std::optional<std::string>> saveAs(std::string suggestedName,
                                                    std::vector<std::uint8_t> bytes) override {
    std::optional<std::string> saved = chooseSaved(std::move(suggestedName));
    if (saved) savedBytes = std::move(bytes);
    co_return saved;
  }
  platform::Task<std::optional<std::string>> chooseSavePath(std::string suggestedName) override {
    co_return chooseSaved(std::move(suggestedName));
  }
  platform::Task<bool> share(std::string name, std::vector<std::uint8_t> bytes) override {
    std::optional<std::string> saved = chooseSaved(std::move(name));
    if (saved) savedBytes = std::move(bytes);
    co_return saved.has_value();
  }
  platform::Task<std::optional<std::string>> pickScrivenerProject() override {
    if (heldScrivenerProject) {
      platform::Task<std::optional<std::string>> waiting = heldScrivenerProject->task();
      co_return co_await waiting;
    }
    co_return scrivenerProject;
  }
  platform::Task<std::optional<std::string>> pickFolder(std::string) override {
    if (onDialog) onDialog();
    co_return folder;
  }

  std::optional<std::string> pickedPath;           // none: the author chooses nothing
  std::vector<std::uint8_t> pickedBytes;           // what pick reads from pickedPath
  std::optional<services::PickedFile> pickedFile;  // when set, what pick gives instead
  bool readsPickedPath = false;                    // pick reads the real file at pickedPath, as the program does
  std::optional<std::string> scrivenerProject;     // none: the author cancels
  // When set, the Scrivener chooser waits until the test completes it.
  std::optional<platform::Completer<std::optional<std::string>>> heldScrivenerProject;
  std::vector<std::uint8_t> savedBytes;  // what the last save or share was given
  std::optional<std::string> savePath;   // none: the author cancels
  std::optional<std::string> folder;     // none: the author cancels
  std::vector<std::string> suggestedNames;
  std::function<void()> onDialog;

 private:
  std::optional<std::string> choosePicked(const std::vector<std::string>& allowedExtensions) {
    if (onDialog) onDialog();
    if (pickedPath) {
      const std::string name = pickedPath->substr(pickedPath->find_last_of('/') + 1);
      services::requireAllowedExtension(name, allowedExtensions);
    }
    return pickedPath;
  }
  std::optional<std::string> chooseSaved(std::string suggestedName) {
    if (onDialog) onDialog();
    suggestedNames.push_back(std::move(suggestedName));
    return savePath;
  }
};

}  // namespace tavro::bloc::testing
