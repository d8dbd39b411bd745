#pragma once

#include "tavro_platform/ui/licence_registry.hpp"

#include <filesystem>
#include <string_view>
#include <vector>

// The notices of the fonts, models, word lists and code the program carries.
// Notice files live in the program's data folder and are read only when the
// licence page lists them; a file that is missing gives no notice.
namespace tavro::ui {

// The fonts, phrase list, inference code and speech model; then the small
// on-device voices (registerBasicVoiceLicences).
void registerFontLicences(platform::ui::LicenceRegistry& registry, const std::filesystem::path& dataFolder);
void registerBasicVoiceLicences(platform::ui::LicenceRegistry& registry, const std::filesystem::path& dataFolder);

// The notices of a combined notice file: sections headed "=== <package> ===".
std::vector<platform::ui::LicenceNotice> zezuzLicences(std::string_view text);

}  // namespace tavro::ui
