#pragma once

#include "tavro_format/local_fs_backend.hpp"

// The backend through which an import copies a finished project into its
// new, empty folder. Nothing there can be lost, so writes go straight to the
// target files: no temporary file, no rename. Reading, listing and removing
// are those of the local folder backend.
namespace tavro::scriv {

class FreshFolderBackend : public format::LocalFsBackend {
 public:
  using format::LocalFsBackend::LocalFsBackend;

  // Creates the root when missing and the parent folders as needed, those
  // beneath the root and through no link, and replaces any earlier content.
  format::Task<void> write(std::string path, format::Bytes bytes) override;
};

}  // namespace tavro::scriv
