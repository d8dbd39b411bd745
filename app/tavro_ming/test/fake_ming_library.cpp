// A stand-in for libtavro_ming's conversion: it takes the checkpoint's data
// in order from where its progress file says, keeps a running hash of it,
// and at the end writes a sparse model file of the exact size (or of the
// size the header's "__metadata__.model_size" names) with the hash beside
// it in "<model>.hash". "__metadata__.fail_begin" makes the start fail.
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Each thread has its own text, so it must be read on the thread whose call failed. Successful
// calls do not clear it.
thread_local std::string lastError;

// resume and end are offsets into the whole checkpoint, header included: the next byte due and one
// past the last. The hash's start value and multiplier must stay equal to those of hashOf in the
// installer test, which compares the results.
struct Conversion {
  std::string output;
  std::int64_t resume = 0;
  std::int64_t end = 0;
  std::uint64_t hash = 1469598103934665603ULL;
  std::int64_t modelSize = 1'972'698'752;

  std::string progressPath() const { return output + ".progress"; }
  void save() const { std::ofstream(progressPath()) << resume << " " << hash; }
};

}  // namespace

extern "C" {

const char* ming_last_error() { return lastError.c_str(); }

void* ming_convert_begin(const char* header, std::int64_t dataStart, const char*, const char* output,
                         const char* options) {
  // With exceptions turned off, malformed text gives a discarded value, which is no object and is
  // refused below.
  auto parsed = nlohmann::json::parse(header, nullptr, false);
  if (!parsed.is_object() || std::string(options) != "q8_0,venc=f16") {
    lastError = "bad header or options";
    return nullptr;
  }
  auto* conversion = new Conversion{output};
  std::int64_t dataEnd = 0;
  for (auto& [name, tensor] : parsed.items()) {
    if (name == "__metadata__") {
      if (tensor.contains("fail_begin")) {
        lastError = tensor["fail_begin"].get<std::string>();
        delete conversion;
        return nullptr;
      }
      if (tensor.contains("model_size")) conversion->modelSize = std::stoll(tensor["model_size"].get<std::string>());
      continue;
    }
    // Tensor offsets count from the start of the data. With dataStart 100 and tensors ending at 10
    // and 30, dataEnd is 30 and the conversion ends at 130.
    dataEnd = std::max<std::int64_t>(dataEnd, tensor["data_offsets"][1].get<std::int64_t>());
  }
  conversion->end = dataStart + dataEnd;
  conversion->resume = dataStart;
  std::ifstream progress(conversion->progressPath());
  progress >> conversion->resume >> conversion->hash;
  // A failed read may already have overwritten either value, so both are set back and the
  // conversion starts at the first data byte.
  if (!progress) {
    conversion->resume = dataStart;
    conversion->hash = 1469598103934665603ULL;
  }
  std::ofstream(conversion->output + ".part") << "";
  return conversion;
}

std::int64_t ming_convert_resume_at(void* handle) { return static_cast<Conversion*>(handle)->resume; }
std::int64_t ming_convert_end_at(void* handle) { return static_cast<Conversion*>(handle)->end; }

std::int32_t ming_convert_feed(void* handle, std::int64_t offset, const void* bytes, std::int64_t length) {
  auto* conversion = static_cast<Conversion*>(handle);
  // A gap or a repeated block would spoil the hash, so it is refused before anything changes.
  if (offset != conversion->resume) {
    lastError = "fed at " + std::to_string(offset) + " where " + std::to_string(conversion->resume) + " was due";
    return 1;
  }
  for (std::int64_t i = 0; i < length; ++i) {
    conversion->hash = (conversion->hash ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ULL;
  }
  conversion->resume += length;
  // Saved after each block, so a later begin with the same output goes on behind the last block
  // fed.
  conversion->save();
  return 0;
}

std::int32_t ming_convert_finish(void* handle) {
  auto* conversion = static_cast<Conversion*>(handle);
  if (conversion->resume != conversion->end) {
    lastError = "the data is not all there";
    return 1;
  }
  int fd = ::open(conversion->output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::ftruncate(fd, conversion->modelSize) != 0) {
    lastError = "the model file cannot be written";
    if (fd >= 0) ::close(fd);
    return 1;
  }
  ::close(fd);
  std::ofstream(conversion->output + ".hash") << conversion->hash;
  // These go only once the model has its size; a finish refused for missing data leaves them for a
  // later resume.
  std::remove((conversion->output + ".part").c_str());
  std::remove(conversion->progressPath().c_str());
  return 0;
}

// Frees the memory only. The progress file stays, which lets an interrupted conversion be taken up
// again.
void ming_convert_free(void* handle) { delete static_cast<Conversion*>(handle); }

// The speaking functions, which the installer only looks up.
void ming_open() {}
// Empty bodies are enough, but the names must be exported unmangled, or the MingLibrary
// constructor throws.
void ming_close() {}
void ming_rss_kb() {}
void ming_encode_prompt() {}
void ming_request_defaults() {}
void ming_speak() {}
void ming_resample() {}
void ming_free() {}
}
