/*
 * Meters disk room with one shared count of bytes, which three routes draw on through take():
 * SQLite's writes, the rescue's file layer and the project backend's whole-file writes. A write
 * that asks for more than is left empties the count, so later growing writes fail on all three
 * until leave() or free() sets it again. Truncating or replacing a file gives no room back.
 * SQLite's callbacks find the disk through one static pointer, so one disk lives at a time; it
 * must exist before the connections it limits are opened and outlive them, as well as its
 * backends.
 */
#pragma once

#include "tavro/data/journal_rescue.hpp"

#include <tavro_format/local_fs_backend.hpp>

#include <sqlite3.h>

#include <system_error>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

// A disk that fills up at a chosen byte, for the files beneath one folder:
// SQLite's files through a file system layer over the system's (made the
// default while the disk lives), and the journal rescue's through its file
// layer. Writes that grow a file take from what is left; once nothing is
// left they fail as a full disk fails them (SQLite's full error, ENOSPC).
// Writes over bytes a file already has need no room, as on a real disk.
namespace tavro::data::testing {

class FullDisk {
 public:
  explicit FullDisk(std::string folder) : folder_(std::move(folder) + "/") {
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) throw std::runtime_error("no SQLite file system");
    // Copying the system's table keeps its other entries and its pAppData. Only the name, the file
    // size and xOpen change, so deletes and access checks still go to the system's functions.
    vfs_ = *real_;
    vfs_.zName = "tavro-full-disk";
    // SQLite allocates szOsFile bytes for each open file: the shim comes first and the system's
    // own file right behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &FullDisk::openFile;
    // Set before registering, because openFile reads current() as soon as SQLite can open through
    // the new default.
    current() = this;
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::runtime_error("cannot register the full disk");
  }
  ~FullDisk() {
    sqlite3_vfs_unregister(&vfs_);
    current() = nullptr;
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void fill() { left_ = 0; }
  void leave(std::int64_t bytes) { left_ = bytes; }
  void free() { left_ = kUnlimited; }
  bool full() const { return left_ == 0; }
  std::int64_t left() const { return left_; }

  data::FileLayer& files() { return files_; }
  // A project folder on the disk, as a session's backend factory makes it.
  std::shared_ptr<format::StorageBackend> backend(const std::string& path) {
    return std::make_shared<Backend>(path, *this);
  }

 private:
  // A mark outside the range of real counts, since take() refuses a write before the count could
  // fall below 0. For the same reason leave(-1) would lift the limit.
  static constexpr std::int64_t kUnlimited = -1;

  // Whether a write that grows a file by this much finds room, taking it.
  bool take(std::int64_t growth) {
    if (growth <= 0) return true;
    std::int64_t left = left_.load();
    while (true) {
      if (left == kUnlimited) return true;
      if (left < growth) {
        // The remainder is given up, so the disk counts as full from here on: after leave(100),
        // taking 60 leaves 40, and taking 50 then fails and leaves 0, so even 10 more is refused.
        left_ = 0;
        return false;
      }
      if (left_.compare_exchange_weak(left, left - growth)) return true;
    }
  }
  // The slash the constructor appends keeps /a/disk from matching /a/disk2/x. The folder's own
  // path without a slash does not match either.
  bool beneath(const std::string& path) const { return path.starts_with(folder_); }

  struct File {
    // Must stay first: SQLite hands back a sqlite3_file pointer, which realOf and xWrite cast to
    // File.
    sqlite3_file base;
    sqlite3_file* real;
    bool limited;
  };

  static FullDisk*& current() {
    static FullDisk* disk = nullptr;
    return disk;
  }
  static sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

  static int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FullDisk& disk = *current();
    File* shim = reinterpret_cast<File*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // SQLite passes a null name for temporary files, which are not limited.
    shim->limited = name != nullptr && disk.beneath(name);
    shim->base.pMethods = nullptr;
    const int rc = disk.real_->xOpen(disk.real_, name, shim->real, flags, outFlags);
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open, so the shim
    // has methods exactly when the system's file has.
    if (shim->real->pMethods) shim->base.pMethods = &methods();
    return rc;
  }

  static const sqlite3_io_methods& methods() {
    static const sqlite3_io_methods table = [] {
      sqlite3_io_methods m{};
      // Version 3 tells SQLite that the shared memory and fetch entries exist. They forward
      // unchecked, so the system's table must have them too. Only xWrite counts room; what xShmMap
      // adds is not counted.
      m.iVersion = 3;
      m.xClose = [](sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); };
      m.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return realOf(f)->pMethods->xRead(realOf(f), data, amount, offset);
      };
      m.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        sqlite3_file* real = realOf(f);
        if (reinterpret_cast<File*>(f)->limited) {
          sqlite3_int64 size = 0;
          if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) return SQLITE_IOERR_WRITE;
          // Growth is the write's end less the present size: 4096 bytes at offset 4096 of a
          // 4096-byte file take 4096, the same write at offset 0 takes none. A refused write puts
          // down nothing, not even the part that would fit.
          if (!current()->take(offset + amount - size)) return SQLITE_FULL;
        }
        return real->pMethods->xWrite(real, data, amount, offset);
      };
      m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); };
      m.xSync = [](sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); };
      m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
        return realOf(f)->pMethods->xFileSize(realOf(f), size);
      };
      m.xLock = [](sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); };
      m.xUnlock = [](sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); };
      m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
      };
      m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
      };
      m.xSectorSize = [](sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); };
      m.xDeviceCharacteristics = [](sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); };
      m.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
      };
      m.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
        return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
      };
      m.xShmBarrier = [](sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
      m.xShmUnmap = [](sqlite3_file* f, int deleting) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleting); };
      m.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
      };
      m.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
      };
      return m;
    }();
    return table;
  }

  // The rescue's files on the same disk.
  class Files final : public data::FileLayer {
   public:
    explicit Files(FullDisk& disk) : disk_(disk) {}
    int open(const std::string& path, int flags, mode_t mode) override {
      const int fd = data::FileLayer::open(path, flags, mode);
      if (fd >= 0) {
        std::lock_guard lock(mutex_);
        limited_[fd] = disk_.beneath(path);
      }
      return fd;
    }
    ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) override {
      bool limited = false;
      {
        std::lock_guard lock(mutex_);
        limited = limited_[fd];
      }
      if (limited) {
        const off_t now = this->size(fd);
        if (now < 0 || !disk_.take(static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(size) - now)) {
          errno = ENOSPC;
          return -1;
        }
      }
      return data::FileLayer::pwrite(fd, data, size, offset);
    }
    int allocate(int fd, off_t length) override {
      bool limited = false;
      {
        std::lock_guard lock(mutex_);
        limited = limited_[fd];
      }
      const off_t now = this->size(fd);
      // Gives the error number back as the result, where pwrite sets errno and returns -1. Growing
      // a file from 4096 bytes to 8192 takes 4096.
      if (limited && (now < 0 || !disk_.take(static_cast<std::int64_t>(length) - now))) return ENOSPC;
      return data::FileLayer::allocate(fd, length);
    }
    std::optional<std::uint64_t> freeBytes(const std::string& folder) override {
      // Read once, so the test and the result use the same count. The unlimited mark must go to
      // the system's answer, as -1 cast to unsigned would be a huge number.
      const std::int64_t left = disk_.left_;
      if (disk_.beneath(folder) && left != kUnlimited) return static_cast<std::uint64_t>(left);
      return data::FileLayer::freeBytes(folder);
    }
    int close(int fd) override {
      {
        std::lock_guard lock(mutex_);
        // Forgotten before the descriptor closes: once closed, its number may go to an open on
        // another thread, whose entry a later erase would remove.
        limited_.erase(fd);
      }
      return data::FileLayer::close(fd);
    }

   private:
    FullDisk& disk_;
    std::mutex mutex_;
    std::map<int, bool> limited_;
  };

  // Project files: every write is a new file moved into place, so it needs
  // room for all its bytes.
  class Backend final : public format::LocalFsBackend {
   public:
    Backend(const std::string& path, FullDisk& disk) : LocalFsBackend(path), disk_(disk) {}
    platform::Task<void> write(std::string path, format::Bytes bytes) override {
      // The extra byte makes even an empty file need room, because take() grants a growth of 0.
      // The throw comes from the call itself and not from awaiting the task, as this is no
      // coroutine.
      if (!disk_.take(static_cast<std::int64_t>(bytes.size()) + 1)) throw full(path);
      return LocalFsBackend::write(std::move(path), std::move(bytes));
    }
    platform::Task<std::string> writeStaged(std::string path, format::Bytes bytes) override {
      if (!disk_.take(static_cast<std::int64_t>(bytes.size()) + 1)) throw full(path);
      return LocalFsBackend::writeStaged(std::move(path), std::move(bytes));
    }

   private:
    static std::system_error full(const std::string& path) {
      return std::system_error(ENOSPC, std::generic_category(), "Cannot write " + path);
    }
    FullDisk& disk_;
  };

  std::string folder_;
  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  std::atomic<std::int64_t> left_{kUnlimited};
  Files files_{*this};
};

}  // namespace tavro::data::testing
