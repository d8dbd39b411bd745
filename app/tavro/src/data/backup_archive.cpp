#include "backup_archive.hpp"
#include "archive_output.hpp"
#include "entry_deflater.hpp"
#include "staged_folder.hpp"

#include "tavro/data/backup_service.hpp"

#include <tavro_format/beneath.hpp>
#include <tavro_format/deterministic_json.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_format/paths.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/sha256.hpp>
#include <tavro_format/snapshots.hpp>
#include <tavro_text/utf.hpp>

#include <zip.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace tavro::data::backup_archive {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifest = "tavro-backup.json";
constexpr zip_uint32_t kRegularFile0644 = 0100644u << 16;
constexpr zip_uint32_t kDeflateLevel = 6;
// A project file larger than this is no project file.
constexpr std::uint64_t kMaxProjectJson = std::uint64_t{16} << 20;

[[noreturn]] void failErrno(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

void syncPath(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) failErrno("Cannot open", path);
  const int synced = ::fsync(fd);
  ::close(fd);
  if (synced != 0) failErrno("Cannot flush", path);
}

struct ZipCloser {
  void operator()(zip_t* archive) const {
    if (archive) zip_discard(archive);
  }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

std::string zipMessage(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

struct Hooks {
  const platform::CancellationToken* cancel;
  const Progress* progress;
};

// The project folder and the folder within it of the file read last, kept
// open for the next file, which mostly lies beside it.
struct OpenFolders {
  std::string root;
  format::beneath::FileDescriptor rootFd;
  std::string folder;
  format::beneath::FileDescriptor folderFd;
};

// A project file as libzip reads it while it writes the archive. The file
// is opened beneath its project's folder, as an ordinary file only, when
// libzip asks for its size, and that opening is kept for the bytes libzip
// asks for next (a few sources at most keep one, whatever order libzip asks
// in); what refuses it is kept for the writer to throw once libzip gives up.
// Its bytes come already deflated, by the one compressor the archive's
// files share, and say so, so that libzip stores them as they are.
class ProjectFileSource {
 public:
  ProjectFileSource(const Entry& entry, std::exception_ptr& failure, int& kept, OpenFolders& folders,
                    EntryDeflater& deflater)
      : entry_(entry), failure_(failure), kept_(kept), folders_(folders), deflater_(deflater) {
    zip_error_init(&error_);
  }
  ~ProjectFileSource() {
    drop();
    zip_error_fini(&error_);
  }

  static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<ProjectFileSource*>(state)->handle(data, length, command);
  }

 private:
  format::beneath::OpenedFile open() const {
    const std::string shown = entry_.root + "/" + entry_.path;
    if (!folders_.rootFd.valid() || folders_.root != entry_.root) {
      folders_.folderFd = format::beneath::FileDescriptor();
      folders_.rootFd = format::beneath::openRoot(entry_.root);
      if (!folders_.rootFd.valid()) failErrno("Cannot open the folder", entry_.root);
      folders_.root = entry_.root;
    }
    const auto [folderPart, name] = format::beneath::splitLast(entry_.path);
    if (!folders_.folderFd.valid() || folders_.folder != folderPart) {
      folders_.folderFd = format::beneath::FileDescriptor();
      folders_.folderFd = format::beneath::openFolder(folders_.rootFd.get(), folderPart, entry_.path, false);
      folders_.folder = folderPart;
    }
    format::beneath::OpenedFile file;
    if (folders_.folderFd.valid()) {
      file = format::beneath::openForReading(folders_.folderFd.get(), name, entry_.path, shown,
                                             format::beneath::Blocking::asIs);
    }
    if (!file.fd.valid()) {
      errno = ENOENT;
      failErrno("Cannot open", shown);
    }
    return file;
  }

  static constexpr int kMostKept = 16;

  void drop() {
    file_ = format::beneath::FileDescriptor();
    if (keeps_) --kept_;
    keeps_ = false;
  }

  // Keeps the first refusal; libzip is told only that the file failed.
  zip_int64_t refuse(int code) {
    if (!failure_) failure_ = std::current_exception();
    zip_error_set(&error_, code, errno);
    return -1;
  }

  zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_READABLE;
      case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (!stat) return -1;
        zip_stat_init(stat);
        stat->comp_method = ZIP_CM_DEFLATE;
        stat->valid |= ZIP_STAT_COMP_METHOD | ZIP_STAT_SIZE;
        // Once the file has been read whole, its totals are what was written.
        if (written_) {
          stat->size = written_->size;
          stat->comp_size = written_->compressedSize;
          stat->crc = written_->crc;
          stat->valid |= ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
          return sizeof(zip_stat_t);
        }
        try {
          format::beneath::OpenedFile opened = open();
          if (!file_.valid() && kept_ < kMostKept) {
            file_ = std::move(opened.fd);
            keeps_ = true;
            ++kept_;
          }
          stat->size = opened.size;
        } catch (...) {
          return refuse(ZIP_ER_OPEN);
        }
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_OPEN:
        try {
          if (!file_.valid()) file_ = open().fd;
          deflater_.start(file_.get());
        } catch (...) {
          return refuse(ZIP_ER_OPEN);
        }
        return 0;
      case ZIP_SOURCE_READ:
        try {
          const std::int64_t n = deflater_.read(data, length);
          if (n < 0) failErrno("Cannot read", entry_.root + "/" + entry_.path);
          return n;
        } catch (...) {
          return refuse(ZIP_ER_READ);
        }
      case ZIP_SOURCE_CLOSE:
        if (deflater_.finished()) written_ = deflater_.totals();
        drop();
        return 0;
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_FREE: delete this; return 0;
      default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  Entry entry_;
  std::exception_ptr& failure_;
  int& kept_;           // how many sources keep a file opened for its size
  bool keeps_ = false;  // this one does, in file_
  OpenFolders& folders_;
  EntryDeflater& deflater_;
  std::optional<EntryDeflater::Totals> written_;
  zip_error_t error_;
  format::beneath::FileDescriptor file_;
};

}  // namespace

std::string unreadable(const std::string& fileName) { return "Couldn't read this backup: " + fileName; }

std::string tooLittleSpace(const std::string& fileName, std::uint64_t bytes) {
  return "There isn't enough free space to restore " + fileName + ": it needs " +
         std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB.";
}

// ---- Writing ---------------------------------------------------------------------

std::string writeBeside(const std::string& target, const std::string& manifest, const std::vector<Entry>& entries,
                        const platform::CancellationToken& cancel, const Progress& progress, FileLayer& files) {
  const fs::path targetPath(target);
  // A name of its own, so that two backups to one target never write into one file.
  const std::string temporary =
      (targetPath.parent_path() / ("." + targetPath.filename().string() + "." + format::newId(8) + ".partial"))
          .string();
  // These outlive the archive, whose sources count on them until they are freed.
  int kept = 0;
  OpenFolders folders;
  EntryDeflater deflater;
  ArchiveOutput output(temporary, files);
  zip_error_t error;
  zip_error_init(&error);
  ZipHandle archive;
  if (zip_source_t* file = output.source(&error)) {
    archive.reset(zip_open_from_source(file, ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) zip_source_free(file);
  }
  if (!archive) {
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw std::runtime_error("Cannot start the archive " + temporary + ": " + message);
  }
  zip_error_fini(&error);
  auto add = [&](const std::string& name, zip_source_t* source, bool compress) {
    if (!source) throw std::runtime_error("Cannot add " + name + ": " + zipMessage(archive.get()));
    const zip_int64_t index = zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      throw std::runtime_error("Cannot add " + name + ": " + zipMessage(archive.get()));
    }
    if (zip_file_set_external_attributes(archive.get(), static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                         kRegularFile0644) != 0) {
      throw std::runtime_error("Cannot set the mode of " + name + ": " + zipMessage(archive.get()));
    }
    // What libzip deflates itself, it deflates at zlib's usual level, as zip
    // writes: its default is the best compression, far slower for little less.
    if (compress &&
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, kDeflateLevel) != 0) {
      throw std::runtime_error("Cannot set the compression of " + name + ": " + zipMessage(archive.get()));
    }
  };
  add(kManifest, zip_source_buffer(archive.get(), manifest.data(), manifest.size(), 0), true);
  std::exception_ptr refused;  // the first file the sources refused
  for (const Entry& entry : entries) {
    cancel.throwIfCancelled();
    auto* state = new ProjectFileSource(entry, refused, kept, folders, deflater);
    zip_source_t* source = zip_source_function(archive.get(), ProjectFileSource::call, state);
    if (!source) delete state;
    add(entry.name, source, false);
  }

  Hooks hooks{&cancel, &progress};
  zip_register_progress_callback_with_state(
      archive.get(), 0.01,
      [](zip_t*, double done, void* state) {
        const Hooks& h = *static_cast<Hooks*>(state);
        if (*h.progress) (*h.progress)(done);
      },
      nullptr, &hooks);
  zip_register_cancel_callback_with_state(
      archive.get(), [](zip_t*, void* state) { return static_cast<Hooks*>(state)->cancel->isCancelled() ? 1 : 0; },
      nullptr, &hooks);
  if (zip_close(archive.get()) != 0) {
    const std::string message = zipMessage(archive.get());
    // The disk's own error, so that a full disk can be told as one.
    const zip_error_t* error = zip_get_error(archive.get());
    const int systemError = zip_error_system_type(error) == ZIP_ET_SYS ? zip_error_code_system(error) : 0;
    archive.reset();
    ::unlink(temporary.c_str());
    cancel.throwIfCancelled();
    if (refused) std::rethrow_exception(refused);
    if (systemError != 0) {
      throw std::system_error(systemError, std::generic_category(), "Cannot write the archive " + target);
    }
    throw std::runtime_error("Cannot write the archive " + target + ": " + message);
  }
  archive.release();  // closed, and the file flushed to the disk
  if (cancel.isCancelled()) {
    ::unlink(temporary.c_str());
    cancel.throwIfCancelled();
  }
  return temporary;
}

void place(const std::string& written, const std::string& target) {
  if (::rename(written.c_str(), target.c_str()) != 0) {
    const int error = errno;
    ::unlink(written.c_str());
    errno = error;
    failErrno("Cannot move the archive to", target);
  }
  const fs::path folder = fs::path(target).parent_path();
  syncPath(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
}

void discard(const std::string& written) { ::unlink(written.c_str()); }

void write(const std::string& target, const std::string& manifest, const std::vector<Entry>& entries,
           const platform::CancellationToken& cancel, const Progress& progress, FileLayer& files) {
  place(writeBeside(target, manifest, entries, cancel, progress, files), target);
}

// ---- Reading ---------------------------------------------------------------------

namespace {

// The archive as libzip reads it for a restore: read a large piece at a
// time at its place in the file, so that libzip's many small seeks and
// reads between one entry and the next cost no call to the system each.
class ArchiveInput {
 public:
  // Not held up by a pipe in the archive's place, which is then refused.
  explicit ArchiveInput(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    zip_error_init(&error_);
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) size_ = static_cast<std::uint64_t>(info.st_size);
  }
  ~ArchiveInput() {
    if (fd_ >= 0) ::close(fd_);
    zip_error_fini(&error_);
  }
  ArchiveInput(const ArchiveInput&) = delete;
  ArchiveInput& operator=(const ArchiveInput&) = delete;

  bool readable() const { return size_.has_value(); }
  // A source for zip_open_from_source, which must not outlive this.
  zip_source_t* source(zip_error_t* error) { return zip_source_function_create(call, this, error); }

 private:
  static constexpr std::size_t kPiece = std::size_t{256} << 10;

  static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    return static_cast<ArchiveInput*>(state)->handle(data, length, command);
  }

  zip_int64_t fail(int code) {
    zip_error_set(&error_, code, errno);
    return -1;
  }

  // Copies up to length bytes from the current place, reading the piece
  // that holds it when the one held does not; 0 at the file's end.
  zip_int64_t read(char* into, zip_uint64_t length) {
    std::uint64_t done = 0;
    while (done < length && position_ < *size_) {
      if (position_ < pieceStart_ || position_ >= pieceStart_ + piece_.size()) {
        piece_.resize(kPiece);
        ssize_t n;
        do {
          n = ::pread(fd_, piece_.data(), kPiece, static_cast<off_t>(position_));
        } while (n < 0 && errno == EINTR);
        if (n < 0) return fail(ZIP_ER_READ);
        piece_.resize(static_cast<std::size_t>(n));
        pieceStart_ = position_;
        if (n == 0) break;  // shorter than it was: libzip finds the archive cut
      }
      const std::uint64_t at = position_ - pieceStart_;
      const std::uint64_t n = std::min<std::uint64_t>(length - done, piece_.size() - at);
      std::memcpy(into + done, piece_.data() + at, n);
      done += n;
      position_ += n;
    }
    return static_cast<zip_int64_t>(done);
  }

  zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
      case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_SEEKABLE;
      case ZIP_SOURCE_OPEN: position_ = 0; return 0;
      case ZIP_SOURCE_READ: return read(static_cast<char*>(data), length);
      case ZIP_SOURCE_CLOSE: return 0;
      case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
        if (!stat) return -1;
        zip_stat_init(stat);
        stat->size = *size_;
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_SEEK: {
        const zip_int64_t to = zip_source_seek_compute_offset(position_, *size_, data, length, &error_);
        if (to < 0) return -1;
        position_ = static_cast<std::uint64_t>(to);
        return 0;
      }
      case ZIP_SOURCE_TELL: return static_cast<zip_int64_t>(position_);
      case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
      case ZIP_SOURCE_FREE: return 0;
      default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
  }

  int fd_;
  std::optional<std::uint64_t> size_;  // none when no ordinary file could be read there
  zip_error_t error_;
  std::uint64_t position_ = 0;
  std::vector<char> piece_;
  std::uint64_t pieceStart_ = 0;
};

struct Group {
  std::string prefix;
  std::vector<zip_uint64_t> entries;
  std::optional<zip_uint64_t> projectJson;
};

std::vector<std::string> segments(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
    parts.push_back(name.substr(start, slash - start));
  }
  parts.push_back(name.substr(start));
  return parts;
}

// Whether the entry is stored as an ordinary file. Archives from other
// tools may carry no Unix mode at all; one that says link, device or
// anything but a file is refused, since its bytes would not be what it says.
bool isPlainFileEntry(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  if (system != ZIP_OPSYS_UNIX) return true;
  const zip_uint32_t type = (attributes >> 16) & S_IFMT;
  return type == 0 || type == S_IFREG;
}

struct Plan {
  std::vector<Group> groups;
  std::map<zip_uint64_t, std::string> names;
  std::map<zip_uint64_t, std::uint64_t> sizes;
  std::uint64_t totalBytes = 0;
};

// Every entry is checked, and the whole archive refused, before anything is written.
Plan plan(zip_t* archive, const std::string& fileName, const Bounds& bounds) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > bounds.entries) throw BackupException(unreadable(fileName));
  Plan result;
  bool manifest = false;
  std::set<std::string> seen;
  std::map<std::string, std::size_t> groupIndex;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_COMP_SIZE)) {
      throw BackupException(unreadable(fileName));
    }
    std::string name = stat.name;
    if (!seen.insert(name).second) throw BackupException(unreadable(fileName));
    if (name == kManifest) {
      manifest = true;
      continue;
    }
    const bool folder = name.ends_with('/');
    if (folder) name.pop_back();
    if (!format::isSafeRelativePath(name)) throw BackupException(unreadable(fileName));
    if (folder) continue;
    if (!isPlainFileEntry(archive, i)) throw BackupException(unreadable(fileName));
    if (stat.size > bounds.ratioFloorBytes && stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > bounds.ratio) {
      throw BackupException(unreadable(fileName));
    }
    result.totalBytes += stat.size;
    if (result.totalBytes > bounds.totalBytes) throw BackupException(unreadable(fileName));

    const std::vector<std::string> parts = segments(name);
    // No folder here could hold such a name: refused with the rest, before anything is written.
    if (std::any_of(parts.begin(), parts.end(), [](const std::string& part) { return part.size() > NAME_MAX; })) {
      throw BackupException(unreadable(fileName));
    }
    const std::size_t depth = parts[0] == "project" ? 1 : 2;
    // Entries outside any project group are not part of a backup.
    if (parts.size() <= depth) throw BackupException(unreadable(fileName));
    const std::string prefix = depth == 1 ? "project/" : parts[0] + "/" + parts[1] + "/";
    // Another device's lock and write record would claim the restored folder.
    if (!belongsInBackup(name.substr(prefix.size()))) continue;
    auto [at, added] = groupIndex.emplace(prefix, result.groups.size());
    if (added) result.groups.push_back(Group{prefix, {}, std::nullopt});
    Group& group = result.groups[at->second];
    group.entries.push_back(i);
    if (name == prefix + "project.json") group.projectJson = i;
    result.names[i] = name.substr(prefix.size());
    result.sizes[i] = stat.size;
  }
  if (!manifest) throw BackupException(unreadable(fileName));
  // A file that is also the folder of another names no layout a project
  // could have; it is how a link entry would be followed by a file through it.
  for (const std::string& name : seen) {
    if (name.ends_with('/')) continue;
    auto inside = seen.lower_bound(name + "/");
    if (inside != seen.end() && inside->starts_with(name + "/")) throw BackupException(unreadable(fileName));
  }
  return result;
}

struct FileCloser {
  void operator()(zip_file_t* file) const {
    if (file) zip_fclose(file);
  }
};

// Streams one entry into sink, refusing more bytes than the entry declares.
template <typename Sink>
void streamEntry(zip_t* archive, zip_uint64_t index, std::uint64_t declared, const std::string& fileName,
                 const platform::CancellationToken& cancel, Sink&& sink) {
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
  if (!file) throw BackupException(unreadable(fileName));
  std::array<char, 1 << 16> buffer;
  std::uint64_t read = 0;
  while (true) {
    cancel.throwIfCancelled();
    const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
    if (n < 0) throw BackupException(unreadable(fileName));
    if (n == 0) break;
    read += static_cast<std::uint64_t>(n);
    if (read > declared) throw BackupException(unreadable(fileName));
    sink(buffer.data(), static_cast<std::size_t>(n));
  }
  if (read != declared) throw BackupException(unreadable(fileName));
}

// Whether the project folder records the file's hash among its own writes,
// as its listing and hashing of the whole folder would.
bool recorded(const std::string& name, std::uint64_t size) {
  return format::SnapshotStore::isTracked(name) && size <= format::maxProjectFileBytes && text::isValidUtf8(name);
}

// The entry's name comes from the archive, so its file is made beneath the
// staging folder without following any link there. A file the folder's
// record of its own writes holds is hashed as its bytes pass, into record.
void extractFile(zip_t* archive, zip_uint64_t index, std::uint64_t declared, StagedFolder& folder,
                 const std::string& name, const std::string& fileName, const platform::CancellationToken& cancel,
                 const std::function<void(std::size_t)>& advanced, format::FileHashes& record) {
  format::beneath::FileDescriptor fd = folder.create(name);
  std::optional<format::Sha256> hash;
  if (recorded(name, declared)) hash.emplace();
  streamEntry(archive, index, declared, fileName, cancel, [&](const char* data, std::size_t size) {
    format::beneath::writeAll(fd.get(), data, size, name);
    if (hash) hash->add(data, size);
    advanced(size);
  });
  folder.written(std::move(fd), name);
  if (hash) record[name] = hash->finishHex();
}

// The folder's record of its own writes, staged with its files: every file
// restored is the application's own, never a change made outside.
void writeRecord(StagedFolder& folder, const format::FileHashes& record) {
  const std::string path = format::ProjectFolder::writtenRecordPath;
  const std::string text = format::encodeDeterministicJson(nlohmann::json(record));
  format::beneath::FileDescriptor fd = folder.create(path);
  format::beneath::writeAll(fd.get(), text.data(), text.size(), path);
  folder.written(std::move(fd), path);
}

}  // namespace

bool belongsInBackup(const std::string& path) {
  return !path.starts_with(".tavro/local/") && !path.ends_with(".tavro-tmp");
}

bool archiveCanName(std::string_view path) {
  return std::none_of(path.begin(), path.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
  });
}

Extraction extract(const std::string& archivePath, const std::string& fileName, const std::string& stagingRoot,
                   const Bounds& bounds, const platform::CancellationToken& cancel, const Progress& progress) {
  ArchiveInput input(archivePath);
  if (!input.readable()) throw BackupException(unreadable(fileName));
  zip_error_t error;
  zip_error_init(&error);
  ZipHandle archive;
  if (zip_source_t* source = input.source(&error)) {
    archive.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) zip_source_free(source);
  }
  zip_error_fini(&error);
  if (!archive) throw BackupException(unreadable(fileName));
  const Plan checked = plan(archive.get(), fileName, bounds);
  std::error_code sizeError;
  const std::uint64_t archiveBytes = std::filesystem::file_size(archivePath, sizeError);
  if (sizeError || checked.totalBytes > bounds.ratioFloorBytes + archiveBytes * bounds.totalRatio) {
    throw BackupException(unreadable(fileName));
  }
  std::optional<std::uint64_t> freeBytes = bounds.freeBytes;
  if (!freeBytes) {
    std::error_code spaceError;
    const std::filesystem::space_info space = std::filesystem::space(stagingRoot, spaceError);
    if (!spaceError) freeBytes = space.available;
  }
  if (freeBytes && checked.totalBytes > *freeBytes) throw BackupException(tooLittleSpace(fileName, checked.totalBytes));

  Extraction result;
  std::uint64_t done = 0;
  auto advanced = [&](std::size_t bytes) {
    done += bytes;
    if (progress && checked.totalBytes > 0)
      progress(static_cast<double>(done) / static_cast<double>(checked.totalBytes));
  };
  std::vector<std::string> staged;
  try {
    for (const Group& group : checked.groups) {
      if (!group.projectJson) {
        result.failure = unreadable(fileName) + " (no project.json)";
        break;
      }
      const std::uint64_t jsonSize = checked.sizes.at(*group.projectJson);
      std::string text;
      if (jsonSize <= kMaxProjectJson) {
        streamEntry(archive.get(), *group.projectJson, jsonSize, fileName, cancel,
                    [&](const char* data, std::size_t size) { text.append(data, size); });
      }
      std::optional<format::ProjectMeta> meta;
      try {
        if (jsonSize <= kMaxProjectJson)
          meta = format::ProjectMeta::fromJson(format::parseJsonObject(text, "project.json"));
      } catch (const std::exception&) {
      }
      if (!meta) {
        result.failure = unreadable(fileName) + " (its project.json is not a project)";
        break;
      }
      const fs::path folder = fs::path(stagingRoot) / (".creating-restore-" + format::newId(12));
      fs::create_directories(stagingRoot);
      if (::mkdir(folder.c_str(), 0755) != 0) failErrno("Cannot create", folder.string());
      staged.push_back(folder.string());
      StagedFolder files(folder.string());
      format::FileHashes record;
      for (zip_uint64_t index : group.entries) {
        extractFile(archive.get(), index, checked.sizes.at(index), files, checked.names.at(index), fileName, cancel,
                    advanced, record);
      }
      writeRecord(files, record);
      // The group's files are on the disk before its folder is moved into place.
      files.flush();
      result.projects.push_back(ExtractedProject{folder.string(), std::move(*meta)});
    }
  } catch (...) {
    for (const std::string& folder : staged) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
    throw;
  }
  return result;
}

}  // namespace tavro::data::backup_archive
