#include "zip_reader.hpp"

#include <zip.h>

#include <algorithm>

namespace tavro::exporting {

// Owns the archive, so that a constructor refusing an opened archive (too
// many entries) lets it go too.
struct ZipReader::State {
  ~State() {
    if (archive) zip_discard(archive);
  }
  zip_t* archive = nullptr;
  ZipLimits limits;
  std::uint64_t archiveSize = 0;
  std::uint64_t read = 0;  // declared bytes of the entries read so far
};

namespace {

// Deflate cannot make more than about 1,032 bytes of one.
constexpr std::uint64_t kMostDeflateRatio = 1032;

// What is wrong with the sizes the archive gives for an entry, if anything.
std::optional<std::string> damagedSizes(const zip_stat_t& stat, std::uint64_t archiveSize, const std::string& name) {
  if (!(stat.valid & ZIP_STAT_COMP_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD)) return std::nullopt;
  const bool impossible = stat.comp_size > archiveSize ||
                          (stat.comp_method == ZIP_CM_STORE && stat.size != stat.comp_size) ||
                          (stat.comp_method == ZIP_CM_DEFLATE && stat.size / kMostDeflateRatio > stat.comp_size + 16);
  if (!impossible) return std::nullopt;
  return "the sizes given for " + name + " cannot be right";
}

}  // namespace

ZipReader::ZipReader(std::string_view bytes, ZipLimits limits) : state_(std::make_unique<State>()) {
  state_->limits = limits;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  // No strict consistency check: streamed archives whose local headers
  // differ from the central directory in what the data descriptors repeat
  // are valid. Sizes and checksums are checked as entries are read.
  if (source) state_->archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!state_->archive) {
    if (source) zip_source_free(source);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ZipOpenError(message);
  }
  zip_error_fini(&error);
  const zip_int64_t count = zip_get_num_entries(state_->archive, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) throw ZipTooLargeError("too many entries");
  state_->archiveSize = bytes.size();
}

ZipReader::~ZipReader() = default;

bool ZipReader::contains(std::string_view name) const {
  return zip_name_locate(state_->archive, std::string(name).c_str(), 0) >= 0;
}

std::optional<std::uint64_t> ZipReader::compressedSize(std::string_view name) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(state_->archive, std::string(name).c_str(), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
    return std::nullopt;
  }
  return stat.comp_size;
}

std::optional<std::string> ZipReader::read(std::string_view name) const {
  const std::string entry(name);
  const zip_int64_t index = zip_name_locate(state_->archive, entry.c_str(), 0);
  if (index < 0) return std::nullopt;
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(state_->archive, static_cast<zip_uint64_t>(index), 0, &stat) < 0 ||
      !(stat.valid & ZIP_STAT_SIZE)) {
    throw ZipDamagedError(entry + " cannot be read");
  }
  if (std::optional<std::string> damage = damagedSizes(stat, state_->archiveSize, entry)) {
    throw ZipDamagedError(*damage);
  }
  const ZipLimits& limits = state_->limits;
  if (stat.size > limits.maxEntrySize) throw ZipTooLargeError("entry too large");
  if (stat.size > limits.ratioFloor &&
      (!(stat.valid & ZIP_STAT_COMP_SIZE) || stat.size / limits.maxRatio > stat.comp_size)) {
    throw ZipTooLargeError("entry compressed too far");
  }
  if (stat.size > limits.maxTotalSize - std::min(state_->read, limits.maxTotalSize)) {
    throw ZipTooLargeError("archive too large");
  }
  state_->read += stat.size;
  zip_file_t* file = zip_fopen_index(state_->archive, static_cast<zip_uint64_t>(index), 0);
  if (!file) throw ZipDamagedError(entry + " cannot be read (" + zip_strerror(state_->archive) + ")");
  // One byte more than declared tells an entry that inflates past its size.
  std::string bytes(stat.size + 1, '\0');
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const zip_int64_t n = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      std::string message = zip_file_strerror(file);
      zip_fclose(file);
      throw ZipDamagedError(entry + " cannot be read (" + message + ")");
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  zip_fclose(file);
  if (filled != stat.size) throw ZipDamagedError(entry + " does not hold what the archive says it holds");
  bytes.resize(filled);
  return bytes;
}

}  // namespace tavro::exporting
