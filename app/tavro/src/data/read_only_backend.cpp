/*
 * Wraps another storage backend so that a project can be read but not changed. Reads, listings and
 * digests go straight to the inner backend, while the calls that write, remove or commit throw
 * ProjectReadOnly. ProjectSession puts it around the real backend when the folder's lock is not to
 * be had, or when outside changes could not be kept in a snapshot.
 */
#include "tavro/data/read_only_backend.hpp"

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

using format::Bytes;
using format::Task;

Task<std::optional<Bytes>> ReadOnlyBackend::read(std::string path) {
  Task<std::optional<Bytes>> reading = inner_->read(std::move(path));
  co_return co_await reading;
}

Task<format::FileRun> ReadOnlyBackend::readRun(std::vector<std::string> paths, format::FileRun run) {
  Task<format::FileRun> reading = inner_->readRun(std::move(paths), std::move(run));
  co_return co_await reading;
}

Task<std::optional<format::FileDigest>> ReadOnlyBackend::digest(std::string path) {
  Task<std::optional<format::FileDigest>> hashing = inner_->digest(std::move(path));
  co_return co_await hashing;
}

Task<std::vector<std::optional<format::FileDigest>>> ReadOnlyBackend::digests(std::vector<std::string> paths) {
  Task<std::vector<std::optional<format::FileDigest>>> hashing = inner_->digests(std::move(paths));
  co_return co_await hashing;
}

Task<bool> ReadOnlyBackend::exists(std::string path) {
  Task<bool> checking = inner_->exists(std::move(path));
  co_return co_await checking;
}

Task<std::vector<std::string>> ReadOnlyBackend::list(std::string prefix) {
  Task<std::vector<std::string>> listing = inner_->list(std::move(prefix));
  co_return co_await listing;
}

Task<std::vector<std::string>> ReadOnlyBackend::unlisted(std::string prefix) {
  Task<std::vector<std::string>> listing = inner_->unlisted(std::move(prefix));
  co_return co_await listing;
}

// The co_return after the throw is never reached, but it makes the function a coroutine: the
// exception then goes through the Task's promise instead of straight out of the call. The other
// refusals below rely on the same.
Task<void> ReadOnlyBackend::write(std::string, Bytes) {
  throw ProjectReadOnly();
  co_return;
}

Task<void> ReadOnlyBackend::remove(std::string) {
  throw ProjectReadOnly();
  co_return;
}

Task<std::string> ReadOnlyBackend::writeStaged(std::string, Bytes) {
  throw ProjectReadOnly();
  co_return std::string();
}

Task<void> ReadOnlyBackend::commitStaged(std::string, std::string) {
  throw ProjectReadOnly();
  co_return;
}

Task<std::vector<std::string>> ReadOnlyBackend::listStaged(std::string) { co_return std::vector<std::string>(); }

// Unlike remove, this succeeds without deleting anything, so a routine clean-up does not fail on a
// read-only project.
Task<void> ReadOnlyBackend::removeLeftoverStaged(std::vector<std::string>) { co_return; }

Task<void> ReadOnlyBackend::compute(std::function<void()> job) {
  Task<void> running = inner_->compute(std::move(job));
  co_await running;
}

}  // namespace tavro::data
