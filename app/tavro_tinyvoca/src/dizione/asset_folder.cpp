/*
 * Loads the language data and rule tables from a folder into one DizioneData. readAssetFolder
 * chooses the subfolders, readAssetFile brings in the bytes under a size limit, and gunzip unpacks
 * the lexicon under its own limit. Failures found by these checks leave through fail as a
 * FormatException that names the asset, so a caller gets a full set or an exception.
 */
#include "tavro_tinyvoca/dizione/asset_folder.hpp"

#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <zlib.h>

#include <array>
#include <fstream>

namespace tavro::tinyvoca {
namespace {

// Each name serves both as the file to open and as the key in tableTexts, so renaming one affects
// whoever looks the table up.
constexpr std::array<const char*, 9> kTables = {
    "abbreviations.txt", "units.txt",           "chat.txt",    "endings.txt", "exceptions.txt", "function_words.txt",
    "phrases.txt",       "homograph_rules.txt", "letters.txt",
};

[[noreturn]] void fail(const std::string& message) { throw FormatException(message, platform::toUtf16(message)); }

// The span borrows the string's memory. A temporary may be passed only when the span is used up
// within the same expression, as in readAssetFolder.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::span<const char* const> tableNames() { return kTables; }

std::string readAssetFile(const std::filesystem::path& folder, const std::string& name, std::size_t limit) {
  const std::filesystem::path path = folder / name;
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("the asset " + name + " is missing from " + folder.string());
  std::string bytes;
  std::array<char, 65536> chunk{};
  // The last read usually comes up short and sets the fail state, yet its bytes still count.
  // Testing gcount keeps that tail.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
    // The check follows the append, so memory can pass the limit by at most one chunk of 65536
    // bytes.
    if (bytes.size() > limit) fail("the asset " + name + " is larger than any asset can be");
  }
  return bytes;
}

std::string gunzip(std::span<const std::uint8_t> bytes, std::string_view name, std::size_t limit) {
  z_stream stream{};
  // Adding 16 to the window size makes zlib expect a gzip header and trailer instead of its own
  // format.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) fail(std::string(name) + " could not be unpacked");
  std::string out;
  std::array<char, 65536> chunk{};
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  // Input that stops early makes no further progress, so inflate returns Z_BUF_ERROR and the loop
  // ends without Z_STREAM_END.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(chunk.data(), chunk.size() - stream.avail_out);
    // Passing the limit is noted in status rather than thrown here, so that inflateEnd still frees
    // the stream first.
    if (out.size() > limit) status = Z_MEM_ERROR;
  }
  inflateEnd(&stream);
  if (status == Z_MEM_ERROR) fail(std::string(name) + " unpacks to more than " + std::to_string(limit) + " bytes");
  if (status != Z_STREAM_END) fail(std::string(name) + " is not complete gzip data");
  return out;
}

DizioneData readAssetFolder(const std::filesystem::path& folder) {
  // The program's installed set keeps the data files in "model" and the
  // tables in "dizione"; a flat folder holds both.
  const bool installed = std::filesystem::is_directory(folder / "model");
  const std::filesystem::path files = installed ? folder / "model" : folder;
  const std::filesystem::path tables = installed ? folder / "dizione" : folder;
  DizioneData data;
  data.lexiconText =
      platform::toUtf16(gunzip(bytesOf(readAssetFile(files, "lexicon.tsv.gz")), "lexicon.tsv.gz", kLexiconByteLimit));
  data.alignText = readAssetFile(files, "align.json");
  data.homographsText = readAssetFile(files, "homographs.json");
  data.g2pText = readAssetFile(files, "g2p.json");
  const std::string npz = readAssetFile(files, "g2p.npz");
  // The archive is binary, so it is copied byte for byte and not converted to UTF-16 like the
  // tables.
  data.g2pArrays.assign(npz.begin(), npz.end());
  for (const char* name : kTables) data.tableTexts[name] = platform::toUtf16(readAssetFile(tables, name));
  return data;
}

}  // namespace tavro::tinyvoca
