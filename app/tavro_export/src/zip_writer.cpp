/*
 * Builds a ZIP archive in memory with libzip and returns it as a string. The constructor opens an
 * archive over a growable buffer, add queues entries, and finish has libzip compress and write
 * them before reading the buffer back. Entry data is read only at that closing step, so the state
 * holds every string until then. Call finish once, after the last add.
 */
#include "tavro_export/zip_writer.hpp"

#include <zip.h>

#include <deque>
#include <stdexcept>

namespace tavro::exporting {

struct ZipWriter::State {
  zip_source_t* buffer = nullptr;
  zip_t* archive = nullptr;
  time_t modified = 0;
  std::deque<std::string> data;  // kept alive until the archive is written
};

namespace {
[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string("ZIP writing failed: ") + what); }
}  // namespace

ZipWriter::ZipWriter(std::chrono::system_clock::time_point modified) : state_(std::make_unique<State>()) {
  state_->modified = std::chrono::system_clock::to_time_t(modified);
  zip_error_t error;
  zip_error_init(&error);
  state_->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!state_->buffer) fail("no buffer");
  state_->archive = zip_open_from_source(state_->buffer, ZIP_TRUNCATE, &error);
  if (!state_->archive) {
    // A throwing constructor skips the destructor, and a failed open leaves the buffer with the
    // caller, so it is freed here.
    zip_source_free(state_->buffer);
    fail("cannot open");
  }
  // The buffer outlives the archive, so that its bytes can be read after closing.
  zip_source_keep(state_->buffer);
}

ZipWriter::~ZipWriter() {
  if (state_->archive) zip_discard(state_->archive);
  if (state_->buffer) zip_source_free(state_->buffer);
}

void ZipWriter::add(std::string_view name, std::string data, Method method) {
  // libzip keeps a pointer to these bytes without copying them. A deque never moves its elements
  // as it grows; a vector would, and short strings stored inline would leave dangling pointers.
  const std::string& kept = state_->data.emplace_back(std::move(data));
  zip_source_t* source = zip_source_buffer(state_->archive, kept.data(), kept.size(), 0);
  if (!source) fail("no source");
  const zip_int64_t index = zip_file_add(state_->archive, std::string(name).c_str(), source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The archive owns the source only once zip_file_add succeeds.
    zip_source_free(source);
    fail(zip_strerror(state_->archive));
  }
  const auto entry = static_cast<zip_uint64_t>(index);
  zip_set_file_compression(state_->archive, entry, method == Method::stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
  zip_file_set_mtime(state_->archive, entry, state_->modified, 0);
  // Readable by everyone, writable by the owner: 0644.
  zip_file_set_external_attributes(state_->archive, entry, 0, ZIP_OPSYS_UNIX, 0100644u << 16);
}

std::string ZipWriter::finish() {
  if (zip_close(state_->archive) < 0) fail(zip_strerror(state_->archive));
  // A successful close has freed the archive, so the destructor must not discard it. After a
  // failed close it still does.
  state_->archive = nullptr;
  zip_stat_t stat;
  if (zip_source_stat(state_->buffer, &stat) < 0 || zip_source_open(state_->buffer) < 0) fail("cannot read back");
  std::string bytes(stat.size, '\0');
  const zip_int64_t read = zip_source_read(state_->buffer, bytes.data(), stat.size);
  zip_source_close(state_->buffer);
  // The sign is tested before the cast, which would turn -1 into a huge count.
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) fail("short read");
  return bytes;
}

}  // namespace tavro::exporting
