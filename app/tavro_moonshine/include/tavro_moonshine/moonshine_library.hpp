#pragma once

#include "tavro_moonshine/moonshine_types.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The binding to the speech recogniser library (libmoonshine). Only the
// transcriber worker uses it; the rest of the application never calls the
// library.
namespace tavro::moonshine {

// The recogniser runtime's own thread pool would compete with the editor for
// every core; one thread is plenty for dictation. The program's main sets
// this to "1" before any thread starts (setenv is not safe once threads
// run); the worker never touches the environment.
inline constexpr const char* kSingleThreadVariable = "MOONSHINE_ORT_SINGLE_THREAD";

// The library named by TAVRO_MOONSHINE_LIB when that is set and not empty,
// else "libmoonshine.so" through the system's library search. Throws
// std::runtime_error when it does not open.
std::shared_ptr<void> openMoonshineLibrary();

// The library's records, laid out as it defines them on x86-64.
struct MoonshineOption {
  const char* name;
  const char* value;
};
static_assert(sizeof(MoonshineOption) == 16);

struct MoonshineTranscriptLine {
  const char* text;
  unsigned char unread1[16];
  float startTime;
  float duration;
  std::uint64_t id;
  std::uint8_t isComplete;
  std::uint8_t updated[3];
  unsigned char unread2[44];
};
static_assert(sizeof(MoonshineTranscriptLine) == 88);
static_assert(offsetof(MoonshineTranscriptLine, startTime) == 24);
static_assert(offsetof(MoonshineTranscriptLine, id) == 32);
static_assert(offsetof(MoonshineTranscriptLine, isComplete) == 40);

struct MoonshineTranscript {
  MoonshineTranscriptLine* lines;
  std::uint64_t lineCount;
};

// Ordered option names and values.
using MoonshineOptions = std::vector<std::pair<std::string, std::string>>;

// Every function the binding needs, looked up at once so that a library
// missing any of them fails the load rather than a later call.
class MoonshineBindings {
 public:
  // Throws std::runtime_error naming the first missing function.
  explicit MoonshineBindings(std::shared_ptr<void> library);

  std::int32_t (*getVersion)();
  const char* (*errorToString)(std::int32_t code);
  std::int32_t (*loadTranscriberFromFiles)(const char* path, std::uint32_t arch, const MoonshineOption* options,
                                           std::uint64_t optionCount, std::int32_t constant);
  void (*freeTranscriber)(std::int32_t transcriber);
  std::int32_t (*createStream)(std::int32_t transcriber, std::uint32_t flags);
  std::int32_t (*freeStream)(std::int32_t transcriber, std::int32_t stream);
  std::int32_t (*startStream)(std::int32_t transcriber, std::int32_t stream);
  std::int32_t (*stopStream)(std::int32_t transcriber, std::int32_t stream);
  std::int32_t (*addAudioToStream)(std::int32_t transcriber, std::int32_t stream, const float* samples,
                                   std::uint64_t count, std::int32_t sampleRate, std::uint32_t flags);
  std::int32_t (*transcribeStream)(std::int32_t transcriber, std::int32_t stream, std::uint32_t flags,
                                   MoonshineTranscript** out);
  std::int32_t (*transcribeWithoutStreaming)(std::int32_t, const float*, std::uint64_t, std::int32_t, std::uint32_t,
                                             MoonshineTranscript**);
  std::int32_t (*setKeyterms)(std::int32_t transcriber, const char* terms);
  std::int32_t (*setContext)(std::int32_t, const char*, std::int32_t);

  // The library's text for a code; "error <code>" when it has none.
  std::string errorString(std::int32_t code) const;
  // Loads a transcriber and returns its handle; throws MoonshineException
  // "load failed: …" on a negative result.
  std::int32_t load(const std::string& modelFolder, MoonshineArch arch, const MoonshineOptions& options) const;
  // Joins the terms with ","; none passes a null pointer. Throws
  // MoonshineException "set_keyterms failed: …".
  void applyKeyterms(std::int32_t transcriber, const std::vector<std::string>& terms) const;
  // Copies the transcript's lines, only the updated ones when changedOnly.
  static std::vector<MoonshineLine> readTranscript(const MoonshineTranscript* transcript, bool changedOnly);

 private:
  std::shared_ptr<void> library_;
};

}  // namespace tavro::moonshine
