/*
 * Opens the recogniser library at run time and wraps its C functions. The constructor fills a
 * table of function pointers, and the wrappers turn result codes into exceptions and library
 * records into owned values. The library handle is shared and closes with its last owner, so the
 * pointers stay valid as long as the bindings that hold it.
 */
#include "tavro_moonshine/moonshine_library.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

namespace tavro::moonshine {

std::shared_ptr<void> openMoonshineLibrary() {
  const char* chosen = std::getenv("TAVRO_MOONSHINE_LIB");
  const std::string path = chosen && *chosen ? chosen : "libmoonshine.so";
  // RTLD_NOW makes an unresolved symbol fail here rather than at a first call, and RTLD_LOCAL
  // keeps the library's symbols from resolving those of libraries loaded later.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = ::dlerror();
    throw std::runtime_error("The speech recogniser library " + path + " could not be opened (" +
                             (reason ? reason : "not found") + ").");
  }
  return std::shared_ptr<void>(handle, [](void* h) { ::dlclose(h); });
}

namespace {

template <typename F>
void bind(void* library, F*& slot, const char* name) {
  void* found = ::dlsym(library, name);
  if (!found) throw std::runtime_error(std::string("The speech recogniser library has no function ") + name + ".");
  slot = reinterpret_cast<F*>(found);
}

}  // namespace

// The handle is kept in library_ before any lookup, so a missing function that throws here still
// releases it.
MoonshineBindings::MoonshineBindings(std::shared_ptr<void> library) : library_(std::move(library)) {
  void* l = library_.get();
  bind(l, getVersion, "moonshine_get_version");
  bind(l, errorToString, "moonshine_error_to_string");
  bind(l, loadTranscriberFromFiles, "moonshine_load_transcriber_from_files");
  bind(l, freeTranscriber, "moonshine_free_transcriber");
  bind(l, createStream, "moonshine_create_stream");
  bind(l, freeStream, "moonshine_free_stream");
  bind(l, startStream, "moonshine_start_stream");
  bind(l, stopStream, "moonshine_stop_stream");
  bind(l, addAudioToStream, "moonshine_transcribe_add_audio_to_stream");
  bind(l, transcribeStream, "moonshine_transcribe_stream");
  bind(l, transcribeWithoutStreaming, "moonshine_transcribe_without_streaming");
  bind(l, setKeyterms, "moonshine_transcriber_set_keyterms");
  bind(l, setContext, "moonshine_transcriber_set_context");
}

std::string MoonshineBindings::errorString(std::int32_t code) const {
  const char* text = errorToString(code);
  return text ? std::string(text) : "error " + std::to_string(code);
}

std::int32_t MoonshineBindings::load(const std::string& modelFolder, MoonshineArch arch,
                                     const MoonshineOptions& options) const {
  // The records point into options, which outlives the call; the library
  // keeps no pointer into them.
  std::vector<MoonshineOption> records(options.empty() ? 1 : options.size(), MoonshineOption{nullptr, nullptr});
  // With no options the single null record stays, so data() points at a real element while the
  // count passed is still 0.
  for (std::size_t i = 0; i < options.size(); ++i) {
    records[i] = {options[i].first.c_str(), options[i].second.c_str()};
  }
  const std::int32_t handle = loadTranscriberFromFiles(modelFolder.c_str(), static_cast<std::uint32_t>(arch),
                                                       records.data(), options.size(), 30000);
  // A result of zero or more is the transcriber's handle; a negative one is an error code.
  if (handle < 0) throw MoonshineException("load failed: " + errorString(handle));
  return handle;
}

void MoonshineBindings::applyKeyterms(std::int32_t transcriber, const std::vector<std::string>& terms) const {
  std::string joined;
  for (std::size_t i = 0; i < terms.size(); ++i) joined += (i > 0 ? "," : "") + terms[i];
  const std::int32_t result = setKeyterms(transcriber, joined.empty() ? nullptr : joined.c_str());
  if (result != 0) throw MoonshineException("set_keyterms failed: " + errorString(result));
}

// A null transcript gives no lines. The text is copied into strings, with "" for a null pointer,
// so the result does not depend on the library's memory.
std::vector<MoonshineLine> MoonshineBindings::readTranscript(const MoonshineTranscript* transcript, bool changedOnly) {
  std::vector<MoonshineLine> lines;
  if (!transcript) return lines;
  for (std::uint64_t i = 0; i < transcript->lineCount; ++i) {
    const MoonshineTranscriptLine& line = transcript->lines[i];
    // One flag set out of the three is enough to count the line as changed.
    const bool changed = line.updated[0] || line.updated[1] || line.updated[2];
    if (changedOnly && !changed) continue;
    lines.push_back({static_cast<std::int64_t>(line.id), line.text ? line.text : "", line.startTime, line.duration,
                     line.isComplete != 0});
  }
  return lines;
}

}  // namespace tavro::moonshine
