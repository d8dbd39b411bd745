#pragma once

#include "tavro_tinyvoca/dizione/dizione.hpp"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The pronouncing assets as installed in one folder: "lexicon.tsv.gz",
// "align.json", "homographs.json", "g2p.json", "g2p.npz" and the nine
// tables.
namespace tavro::tinyvoca {

// Names of the nine text tables.
std::span<const char* const> tableNames();

// Reads every file of the set; a missing or unreadable file, or a lexicon
// that is not gzip data, throws FormatException naming the file.
DizioneData readAssetFolder(const std::filesystem::path& folder);

// The unpacked bytes of gzip data; name is used in messages. Data that
// unpacks to more than limit bytes is refused.
std::string gunzip(std::span<const std::uint8_t> bytes, std::string_view name, std::size_t limit);

}  // namespace tavro::tinyvoca
