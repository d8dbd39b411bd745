#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

// Builds a ZIP archive in memory, entry by entry, in the order added; every
// entry has the permissions 0644 and no extra field.
namespace tavro::exporting {

class ZipWriter {
 public:
  // Every entry carries this modification time, so the same input gives the
  // same bytes.
  explicit ZipWriter(std::chrono::system_clock::time_point modified);
  ~ZipWriter();
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  enum class Method { deflate, stored };
  void add(std::string_view name, std::string data, Method method = Method::deflate);

  // Closes the archive and gives its bytes.
  std::string finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavro::exporting
