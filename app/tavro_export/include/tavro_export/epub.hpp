#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "tavro_export/model.hpp"

// EPUB 3 books: a title page, one XHTML file per chapter, navigation and a
// stylesheet.
namespace tavro::exporting {

// Fills the buffer with bytes from a secure random source.
using RandomBytes = std::function<void(std::uint8_t* buffer, std::size_t size)>;

// The system's secure random source.
void systemRandomBytes(std::uint8_t* buffer, std::size_t size);

// The bytes of the EPUB file; now is the modification time, random gives the
// book's identifier.
std::string exportEpub(const ExportManuscript& manuscript, std::chrono::system_clock::time_point now,
                       const RandomBytes& random = systemRandomBytes);

}  // namespace tavro::exporting
