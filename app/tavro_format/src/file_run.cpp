/*
 * Packs the bytes of many files end to end in one growing buffer, keeping a start and a size for
 * each. A file is begun by startFile and then filled through rounds of spare and fill; markMissing
 * or markFailed can withdraw it. Views from bytes point into that buffer, so they hold only until
 * it grows or is reused.
 */
#include "tavro_format/file_run.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tavro::format {

std::optional<std::string_view> FileRun::bytes(std::size_t i) const {
  const File& file = files_.at(i);
  if (file.failure) std::rethrow_exception(file.failure);
  if (!file.present) return std::nullopt;
  return std::string_view(buffer_.get() + file.start, file.size);
}

void FileRun::clear() {
  files_.clear();
  used_ = 0;
}

void FileRun::startFile() { files_.push_back(File{used_, 0, true, nullptr}); }

char* FileRun::spare(std::size_t count) {
  if (files_.empty()) throw std::logic_error("A file run was given bytes before a file.");
  if (capacity_ - used_ < count) {
    // At least doubles: with a capacity of 8, 6 used and 3 wanted, it takes 16, not 9.
    const std::size_t grown = std::max(used_ + count, capacity_ * 2);
    std::unique_ptr<char[]> buffer(new char[grown]);
    if (used_ > 0) std::memcpy(buffer.get(), buffer_.get(), used_);
    buffer_ = std::move(buffer);
    capacity_ = grown;
  }
  return buffer_.get() + used_;
}

void FileRun::fill(std::size_t count) {
  if (files_.empty() || capacity_ - used_ < count) throw std::logic_error("A file run was filled past its room.");
  used_ += count;
  files_.back().size += count;
}

std::size_t FileRun::currentSize() const { return files_.empty() ? 0 : files_.back().size; }

void FileRun::markMissing() {
  if (files_.empty()) throw std::logic_error("A file run was told of a missing file before a file.");
  File& file = files_.back();
  // Gives back what a partial read filled, so the next file starts there.
  used_ = file.start;
  file.size = 0;
  file.present = false;
}

void FileRun::markFailed(std::exception_ptr failure) {
  markMissing();
  files_.back().failure = std::move(failure);
}

void FileRun::add(std::string_view bytes) {
  startFile();
  if (bytes.empty()) return;
  std::memcpy(spare(bytes.size()), bytes.data(), bytes.size());
  fill(bytes.size());
}

}  // namespace tavro::format
