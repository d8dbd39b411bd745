/*
 * Wraps a storage backend in the same interface, so code written against format::StorageBackend
 * can work on a project folder without knowing that it may not write there. Calls go through the
 * one wrapped backend, which is the only state held, and ProjectReadOnly is the error that stands
 * for a refused write.
 */
#pragma once

#include <tavro_format/storage_backend.hpp>

#include <memory>
#include <stdexcept>
#include <string>

// A project folder that another window writes: everything reads through,
// every write is refused, so this process changes nothing in it.
namespace tavro::data {

class ProjectReadOnly : public std::runtime_error {
 public:
  // Also the exception's what() text, so a notice shown up front and a refused write read the
  // same.
  static constexpr const char* kNotice = "This project is open in another Tavro window. It is read-only here.";
  ProjectReadOnly() : std::runtime_error(kNotice) {}
};

class ReadOnlyBackend final : public format::StorageBackend {
 public:
  // inner must not be null: localRoot() dereferences it without a check. Ownership is shared, so
  // the wrapped backend lives at least as long as this object.
  explicit ReadOnlyBackend(std::shared_ptr<format::StorageBackend> inner) : inner_(std::move(inner)) {}

  format::Task<std::optional<format::Bytes>> read(std::string path) override;
  format::Task<format::FileRun> readRun(std::vector<std::string> paths, format::FileRun run) override;
  format::Task<void> write(std::string path, format::Bytes bytes) override;
  format::Task<std::optional<format::FileDigest>> digest(std::string path) override;
  format::Task<std::vector<std::optional<format::FileDigest>>> digests(std::vector<std::string> paths) override;
  format::Task<bool> exists(std::string path) override;
  format::Task<std::vector<std::string>> list(std::string prefix = "") override;
  format::Task<std::vector<std::string>> unlisted(std::string prefix = "") override;
  format::Task<void> remove(std::string path) override;
  format::Task<std::string> writeStaged(std::string path, format::Bytes bytes) override;
  format::Task<void> commitStaged(std::string stagedPath, std::string path) override;
  // The other window's unfinished writes are its own to finish or drop.
  format::Task<std::vector<std::string>> listStaged(std::string folder) override;
  format::Task<void> removeLeftoverStaged(std::vector<std::string> folders) override;
  format::Task<void> compute(std::function<void()> job) override;
  // The wrapped backend's own answer, so a local project still reports its folder when read-only.
  std::optional<std::string> localRoot() const override { return inner_->localRoot(); }

 private:
  std::shared_ptr<format::StorageBackend> inner_;
};

}  // namespace tavro::data
