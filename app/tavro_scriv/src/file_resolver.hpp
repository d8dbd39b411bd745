#pragma once

#include "tavro_scriv/model.hpp"
#include "tavro_scriv/storage.hpp"

#include <optional>
#include <string>

namespace tavro::scriv {

// A package path's name after its last slash.
std::string lastPart(const std::string& path);

// Where an item's files lie in a package of a given layout. Every path is
// looked up in the index: found, it carries the stored spelling; missing,
// the path as built.
class FileResolver {
 public:
  FileResolver(const PackageIndex& index, ScrivLayout layout) : index_(index), layout_(layout) {}

  ScrivLayout layout() const { return layout_; }
  // Absent for an item without the id its layout names files by.
  std::optional<ScrivItemFiles> resolve(const ScrivItem& item) const;
  ScrivFileRef reference(const std::string& path) const;

 private:
  std::optional<ScrivItemFiles> dataFiles(const ScrivItem& item) const;
  std::optional<ScrivItemFiles> docsFiles(const ScrivItem& item) const;
  std::optional<ScrivFileRef> mediaByExtension(const ScrivItem& item, const std::string& stem) const;

  const PackageIndex& index_;
  ScrivLayout layout_;
};

}  // namespace tavro::scriv
