#pragma once

#include "tavro_scriv_export/rtf_writer.hpp"

#include <tavro_format/bytes.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_platform/async/task.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Writes a project as a Scrivener 3 package, in memory: the binder file, the
// package's settings and one folder of RTF and text files per binder item.
// Nothing touches the disk; the caller zips the files under the package name.
namespace tavro::scriv_export {

class ScrivExportException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScrivExportResult {
  std::string packageName;  // ends in ".scriv"
  // Package-relative, "/"-separated paths with their bytes, in writing order.
  std::vector<std::pair<std::string, format::Bytes>> files;
};

class ScrivExporter {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // One byte from 0 to 255 per call; the export service gives a secure source.
  using RandomByte = std::function<std::uint8_t()>;

  ScrivExporter(Clock clock, RandomByte random, const ScriptFormat& stagePlay = stagePlayUsFormat());

  platform::Task<ScrivExportResult> exportPackage(format::ProjectFolder& folder) const;

 private:
  Clock clock_;
  RandomByte random_;
  const ScriptFormat& stagePlay_;
};

// The package's name for a project title: characters other systems refuse in
// file names become "-"; a blank title gives "Tavro project.scriv".
std::string scrivPackageName(std::string_view title);
// A new upper-case version 4 UUID from 16 random bytes.
std::string scrivUuid(const ScrivExporter::RandomByte& random);
// "2026-03-05 09:07:02 +0000", in UTC.
std::string scrivTime(std::chrono::system_clock::time_point time);
// A name made safe for the binder file: characters XML 1.0 forbids are
// dropped, then &, <, > and " are escaped.
std::string scrivXmlText(std::string_view text);

}  // namespace tavro::scriv_export
