/*
 * Reads the model, the language data and the text tables from the asset folder into memory. root
 * gives the folder, inBundle tells whether the assets seem to be there, and fromBundle loads them.
 * An exception from readAssetFile passes out of fromBundle but counts as a plain no in inBundle.
 */
#include "tavro_tinyvoca/tiny_voca/assets.hpp"

#include "tavro_tinyvoca/dizione/asset_folder.hpp"

#include <array>

namespace tavro::tinyvoca {
namespace {

constexpr const char* kModel = "vezu-ruvu.ort";
// A speech model is far larger than the other assets.
constexpr std::size_t kModelByteLimit = std::size_t{1} << 30;
// dizioneFrontend looks its files up by these same names, so both places have to change together.
constexpr std::array<const char*, 5> kDataFiles{"lexicon.tsv.gz", "align.json", "homographs.json", "g2p.json",
                                                "g2p.npz"};

std::vector<std::uint8_t> bytes(const std::string& read) { return {read.begin(), read.end()}; }

}  // namespace

std::filesystem::path TinyVocaAssets::root(const std::filesystem::path& dataFolder) {
  return dataFolder / "packages" / "tavro_tinyvoca" / "assets";
}

TinyVocaAssets TinyVocaAssets::fromBundle(const std::filesystem::path& root) {
  TinyVocaAssets assets;
  assets.modelBytes = bytes(readAssetFile(root / "model", kModel, kModelByteLimit));
  for (const char* name : kDataFiles) assets.dataFiles[name] = bytes(readAssetFile(root / "model", name));
  for (const char* name : tableNames()) assets.textTables[name] = readAssetFile(root / "dizione", name);
  return assets;
}

bool TinyVocaAssets::inBundle(const std::filesystem::path& root) {
  try {
    readAssetFile(root / "model", "g2p.json");
    std::error_code ignored;
    // The model is only checked for existence, which spares reading up to 1 GiB.
    return std::filesystem::is_regular_file(root / "model" / kModel, ignored);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace tavro::tinyvoca
