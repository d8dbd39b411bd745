#pragma once

#include <tavro_format/beneath.hpp>

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tavro::data {

// The files of a folder made whole before it is moved into place, as a
// restore stages a project. Files are made beneath the folder through no
// link; the folder of the last file stays open for the next, as archives
// list a folder's files together. Nothing is flushed while staging: each
// file's data is handed to the disk as soon as it is written, and flush()
// then makes the files and every folder's entries durable, touching no
// other program's writes as a flush of the whole file system would.
class StagedFolder {
 public:
  explicit StagedFolder(std::string root);

  // A new file at the relative path, open for writing; none may be there.
  format::beneath::FileDescriptor create(const std::string& path);
  // Takes a file that create() made once all of it is written.
  void written(format::beneath::FileDescriptor file, const std::string& path);
  // Every file taken and every folder made are on the disk when it returns.
  void flush();

 private:
  // Written files held open until they are flushed, a batch at a time.
  static constexpr std::size_t kHeldFiles = 128;
  static constexpr std::size_t kFlushThreads = 16;
  void flushFiles();
  std::string shown(const std::string& path) const { return root_ + "/" + path; }

  std::string root_;
  format::beneath::FileDescriptor rootFd_;
  std::string folder_;
  format::beneath::FileDescriptor folderFd_;
  std::set<std::string> folders_;
  std::vector<std::pair<format::beneath::FileDescriptor, std::string>> held_;
};

}  // namespace tavro::data
