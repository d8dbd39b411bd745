#pragma once

#include <tavro/services/file_service.hpp>

#include <string>

// The file service over the desktop's file, save and folder dialogs.
namespace tavro::app {

class SystemFileService : public services::FileService {
 public:
  platform::Task<std::optional<services::PickedFile>> pick(std::vector<std::string> allowedExtensions,
                                                           std::uintmax_t maxBytes) override;
  platform::Task<std::optional<std::string>> saveAs(std::string suggestedName,
                                                    std::vector<std::uint8_t> bytes) override;
  platform::Task<std::optional<std::string>> chooseSavePath(std::string suggestedName) override;
  platform::Task<std::optional<std::string>> pickPath(std::vector<std::string> allowedExtensions) override;
  platform::Task<bool> share(std::string name, std::vector<std::uint8_t> bytes) override;
  platform::Task<std::optional<std::string>> pickScrivenerProject() override;
  platform::Task<std::optional<std::string>> pickFolder(std::string title) override;

 private:
  // Where the author last chose a file or folder; the next dialog opens there.
  std::string lastFolder_;
};

}  // namespace tavro::app
