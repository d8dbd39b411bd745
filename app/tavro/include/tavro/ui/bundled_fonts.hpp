#pragma once

#include <filesystem>

// The program carries the Literata typeface in its data folder; the system
// provides Inter. Fonts are registered with fontconfig before the first
// window draws text.
namespace tavro::ui {

// Adds every font file in folder for this process; false when fontconfig
// refused it (a missing folder, for one).
bool registerBundledFonts(const std::filesystem::path& folder);

}  // namespace tavro::ui
