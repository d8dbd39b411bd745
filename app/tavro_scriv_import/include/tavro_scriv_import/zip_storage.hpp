#pragma once

#include "tavro_scriv/storage.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

// A Scrivener project picked as a zip file, read straight from the archive
// in memory. Only the one .scriv folder inside is visible; entries that would
// leave it (absolute names, ".." parts) and the Mac's "__MACOSX" and
// ".DS_Store" leftovers are never listed.
namespace tavro::scriv {

// A zip that cannot serve as a Scrivener package; what() is the message for
// the author and begins with the zip's name.
class ScrivZipException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What an archive may hold before it is refused as too large, checked
// against its directory before anything is inflated.
struct ZipImportLimits {
  std::uint64_t maxEntries = 100'000;
  std::uint64_t maxInflatedTotal = 2ull << 30;
};

class ZipScrivStorage : public ScrivStorage {
 public:
  // The storage of the single project in the archive. Fails with
  // ScrivZipException when the bytes are no readable zip, hold no project or
  // several, or exceed the limits. Given a worker, the archive's directory is
  // read and its entries are inflated on it, so that a large archive never
  // holds up the caller's loop; the worker must run one job at a time, since
  // the archive is read by one reader.
  static platform::Task<std::shared_ptr<ZipScrivStorage>> open(Bytes zipBytes, std::string zipName,
                                                               ZipImportLimits limits = {},
                                                               std::shared_ptr<platform::Worker> worker = nullptr);
  ~ZipScrivStorage() override;

  // The package name: the project folder's last segment, or the zip's name
  // without ".zip" when the project lies at the top of the archive.
  const std::string& name() const { return name_; }

  std::shared_ptr<platform::Worker> worker() const override { return worker_; }

  // The listing sorted when the directory was read, on the worker.
  platform::Task<std::vector<std::string>> list() override;
  platform::Task<std::optional<ScrivFileStat>> stat(std::string path) override;
  // A fresh copy of the entry's bytes; throws ScrivZipException when the
  // entry inflates past its declared size or its data is damaged.
  platform::Task<std::optional<Bytes>> read(std::string path) override;
  // No more than limit + 1 bytes are inflated.
  platform::Task<std::optional<Bytes>> readAtMost(std::string path, std::int64_t limit) override;

  struct Archive;
  struct Entry {
    std::uint64_t index = 0;
    ScrivFileStat stat;
  };

 private:
  ZipScrivStorage(std::shared_ptr<Archive> archive, std::string name, std::map<std::string, Entry> files,
                  std::vector<std::string> listing, std::shared_ptr<platform::Worker> worker);

  // Shared with the reads still running on the worker.
  std::shared_ptr<Archive> archive_;
  std::string name_;
  std::map<std::string, Entry> files_;
  std::vector<std::string> listing_;
  std::shared_ptr<platform::Worker> worker_;
};

}  // namespace tavro::scriv
