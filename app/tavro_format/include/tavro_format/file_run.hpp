#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The content of a run of files read end to end into one buffer. A reader
// that goes through many files once hands its runs back to be filled again,
// so one allocation serves many files and its memory is already in place:
// a fresh buffer a file would be zeroed and faulted in anew every time.
namespace tavro::format {

class FileRun {
 public:
  FileRun() = default;
  FileRun(FileRun&&) noexcept = default;
  FileRun& operator=(FileRun&&) noexcept = default;

  // Files, in the order they were added.
  std::size_t size() const { return files_.size(); }
  // File i's bytes, valid while the run is neither filled again nor gone;
  // nothing when no file was there; rethrows what reading it threw.
  std::optional<std::string_view> bytes(std::size_t i) const;
  // The bytes the buffer holds without growing.
  std::size_t capacity() const { return capacity_; }

  // Forgets the files and keeps the buffer.
  void clear();

  // Filling, one file at a time: start a file, then hand spare space to
  // read(2) and keep what it filled; or say the file is missing or failed.
  void startFile();
  // At least count bytes of room after the current file's bytes; what it
  // holds already stays.
  char* spare(std::size_t count);
  // The next count bytes of spare room now belong to the current file.
  void fill(std::size_t count);
  // The current file's bytes so far.
  std::size_t currentSize() const;
  void markMissing();
  void markFailed(std::exception_ptr failure);
  // A whole file at once, copied.
  void add(std::string_view bytes);

 private:
  struct File {
    std::size_t start = 0;
    std::size_t size = 0;
    bool present = true;
    std::exception_ptr failure;
  };

  std::unique_ptr<char[]> buffer_;  // not zeroed: every byte read is written first
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::vector<File> files_;
};

}  // namespace tavro::format
