#include "tavro_format/storage_backend.hpp"

#include "tavro_format/errors.hpp"
#include "tavro_format/ids.hpp"
#include "tavro_format/sha256.hpp"

#include <tavro_platform/async/in_order.hpp>

#include <algorithm>
#include <memory>

namespace tavro::format {

namespace {
constexpr std::string_view stagedSuffix = ".tavro-tmp";
}

// A file system takes names of at most 255 bytes: the staged name keeps the
// end it adds and gives up the end of a long name before it, never inside
// a UTF-8 sequence, so the staged file is still listed as the folder's own.
std::string stagedPathFor(const std::string& path) {
  constexpr std::size_t longestName = 255;
  const std::string added = "." + newId(6) + std::string(stagedSuffix);
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t nameEnd = path.size();
  if (nameEnd - nameStart + added.size() > longestName) {
    nameEnd = nameStart + (longestName - added.size());
    while (nameEnd > nameStart + 1 && (static_cast<unsigned char>(path[nameEnd]) & 0xC0) == 0x80) --nameEnd;
  }
  return path.substr(0, nameEnd) + added;
}

bool isStagedPath(const std::string& path) { return path.ends_with(stagedSuffix); }

bool hasStagedPathForm(std::string_view path) {
  constexpr std::size_t idLength = 6;
  if (!path.ends_with(stagedSuffix) || path.size() < stagedSuffix.size() + idLength + 2) return false;
  std::string_view id = path.substr(path.size() - stagedSuffix.size() - idLength, idLength);
  bool hex = std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
  char dot = path[path.size() - stagedSuffix.size() - idLength - 1];
  char beforeDot = path[path.size() - stagedSuffix.size() - idLength - 2];
  return hex && dot == '.' && beforeDot != '/';
}

Task<std::optional<FileDigest>> StorageBackend::digest(std::string path) {
  Task<std::optional<Bytes>> reading = read(std::move(path));
  std::optional<Bytes> bytes = co_await reading;
  if (!bytes) co_return std::nullopt;
  if (bytes->size() > maxProjectFileBytes) co_return FileDigest{"", bytes->size()};
  auto content = std::make_shared<const Bytes>(std::move(*bytes));
  Task<std::string> hashing = computed(*this, [content] { return sha256Hex(*content); });
  std::string hash = co_await hashing;
  co_return FileDigest{std::move(hash), content->size()};
}

// A few at a time, so that the backend's thread never waits for the loop.
Task<std::vector<std::optional<FileDigest>>> StorageBackend::digests(std::vector<std::string> paths) {
  constexpr std::size_t digestsInFlight = 8;
  std::vector<std::optional<FileDigest>> found(paths.size());
  Task<void> hashing = platform::forEachInOrder(
      paths.size(), digestsInFlight, [this, &paths](std::size_t i) { return digest(paths[i]); },
      [&found](std::size_t i, std::optional<FileDigest> one) { found[i] = std::move(one); });
  co_await hashing;
  co_return found;
}

Task<FileRun> StorageBackend::readRun(std::vector<std::string> paths, FileRun run) {
  run.clear();
  for (std::string& path : paths) {
    std::optional<Bytes> bytes;
    std::exception_ptr failure;
    try {
      Task<std::optional<Bytes>> reading = read(std::move(path));
      bytes = co_await reading;
    } catch (...) {
      failure = std::current_exception();
    }
    run.add(bytes ? std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string_view());
    if (failure) {
      run.markFailed(failure);
    } else if (!bytes) {
      run.markMissing();
    }
  }
  co_return run;
}

Task<std::string> StorageBackend::writeStaged(std::string path, Bytes bytes) {
  std::string staged = stagedPathFor(path);
  co_await write(staged, std::move(bytes));
  co_return staged;
}

// Backends without a rename copy the staged file; the generic form is only
// as atomic as the backend's own write.
Task<void> StorageBackend::commitStaged(std::string stagedPath, std::string path) {
  std::optional<Bytes> bytes = co_await read(stagedPath);
  if (!bytes) throw StateException("The staged file " + stagedPath + " has gone.");
  co_await write(path, std::move(*bytes));
  co_await remove(stagedPath);
}

// Backends that list their temporary files (the memory backend) find them
// in their own listing.
Task<std::vector<std::string>> StorageBackend::unlisted(std::string) { co_return std::vector<std::string>(); }

Task<std::vector<std::string>> StorageBackend::listStaged(std::string folder) {
  std::vector<std::string> staged;
  std::vector<std::string> listed = co_await list(folder);
  for (std::string& path : listed) {
    if (isStagedPath(path) && path.find('/', folder.size() + 1) == std::string::npos) staged.push_back(std::move(path));
  }
  co_return staged;
}

Task<void> StorageBackend::compute(std::function<void()> job) {
  job();
  co_return;
}

Task<void> StorageBackend::removeLeftoverStaged(std::vector<std::string>) { co_return; }

}  // namespace tavro::format
