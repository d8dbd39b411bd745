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

// The most an unpacked lexicon may hold: far above the whole pronouncing
// dictionary, far below what would hurt.
inline constexpr std::size_t kLexiconByteLimit = 256u << 20;

// Names of the nine text tables.
std::span<const char* const> tableNames();

// The most a data file or table may hold.
inline constexpr std::size_t kAssetByteLimit = 64u << 20;

// One asset file's bytes; a missing or unreadable file, or one larger than
// limit, throws FormatException naming it.
std::string readAssetFile(const std::filesystem::path& folder, const std::string& name,
                          std::size_t limit = kAssetByteLimit);

// Reads every file of the set, from the folder itself or, as the program
// installs it, from its "model" and "dizione" folders; a missing or unreadable file, or a lexicon
// that is not gzip data, throws FormatException naming the file.
DizioneData readAssetFolder(const std::filesystem::path& folder);

// The unpacked bytes of gzip data; name is used in messages. Data that
// unpacks to more than limit bytes is refused.
std::string gunzip(std::span<const std::uint8_t> bytes, std::string_view name, std::size_t limit);

}  // namespace tavro::tinyvoca
