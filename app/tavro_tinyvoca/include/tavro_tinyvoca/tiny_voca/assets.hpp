#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The voice's asset set as installed under the program's data folder:
// root "packages/tavro_tinyvoca/assets", the model and data files in
// "model/", the nine tables in "dizione/".
namespace tavro::tinyvoca {

struct TinyVocaAssets {
  std::vector<std::uint8_t> modelBytes;                        // "vezu-ruvu.ort"
  std::map<std::string, std::vector<std::uint8_t>> dataFiles;  // the five model data files
  std::map<std::string, std::string> textTables;               // the nine tables, UTF-8

  // The root below a data folder.
  static std::filesystem::path root(const std::filesystem::path& dataFolder);
  // Reads the whole set; a missing file throws FormatException naming it.
  static TinyVocaAssets fromBundle(const std::filesystem::path& root);
  // Whether the set is there: "model/g2p.json" reads and the model file
  // exists, so a build without the acoustic model offers no voice that
  // cannot speak. Never throws.
  static bool inBundle(const std::filesystem::path& root);
};

}  // namespace tavro::tinyvoca
