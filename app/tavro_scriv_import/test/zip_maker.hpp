#pragma once

#include "tavro_scriv/storage.hpp"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::scriv::test {

// Builds a zip archive in memory with libzip, entry by entry in the order
// given. A name ending in "/" becomes a folder entry.
class ZipMaker {
 public:
  ZipMaker& add(std::string name, std::string bytes = "") {
    entries_.emplace_back(std::move(name), std::move(bytes));
    return *this;
  }

  // Entries kept as they are, uncompressed, so a test can find and damage them.
  ZipMaker& stored() {
    stored_ = true;
    return *this;
  }

  Bytes bytes() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!zip) throw std::runtime_error("cannot make a zip");
    for (const auto& [name, content] : entries_) {
      if (name.ends_with('/')) {
        zip_dir_add(zip, name.c_str(), ZIP_FL_ENC_UTF_8);
        continue;
      }
      // libzip never frees the buffer of an empty entry, so that one has none.
      void* copy = content.empty() ? nullptr : std::malloc(content.size());
      std::copy(content.begin(), content.end(), static_cast<char*>(copy));
      zip_source_t* source = zip_source_buffer(zip, copy, content.size(), copy != nullptr);
      const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        zip_source_free(source);  // the zip refused the entry (a repeated name) and left the source to us
        continue;
      }
      if (stored_) zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(zip) < 0) throw std::runtime_error("cannot close the zip");
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    Bytes out(static_cast<std::size_t>(size));
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
  }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
  bool stored_ = false;
};

// The zip with the first byte of marker changed where it is stored, so that
// entry fails its checksum when it is read; the directory stays whole.
inline Bytes damagedAt(Bytes zip, std::string_view marker) {
  const auto found = std::search(zip.begin(), zip.end(), marker.begin(), marker.end());
  if (found == zip.end()) throw std::runtime_error("the marker is not in the zip");
  *found ^= 0x20;
  return zip;
}

}  // namespace tavro::scriv::test
