/*
 * Drives the qwen speech library through functions looked up at run time and parameter records
 * filled by byte offset. speak() and design() load their models on first use, start from the
 * library's default record, set a few fields and pass it to synthesize(), which copies the audio
 * out and gives the library's buffer back. Voice references stay in references_ for later
 * requests. Models and references are freed in the destructor, while the libraries are still open.
 */
#include "local_voice_native.hpp"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace tavro::voices {

namespace {

// The record sizes and the offsets of the fields the program sets; the
// library's default functions fill every other byte.
constexpr std::size_t initRecordBytes = 48;
// The library writes into these records by address, so a size below that of its own struct would
// let it write past the end.
constexpr std::size_t ttsRecordBytes = 176;
constexpr std::size_t audioRecordBytes = 24;
constexpr std::size_t voiceRefBytes = 32;
// Longer than any speech a request asks for; more is a library fault.
constexpr std::int64_t mostSamples = std::int64_t{48'000} * 60 * 60;

// A zero-filled record that lives for one call.
template <std::size_t Bytes>
struct Record {
  // The alignment suits the pointers and 64-bit numbers the library reads from these bytes, which
  // a plain byte array would not promise.
  alignas(16) unsigned char bytes[Bytes] = {};

  template <typename T>
  void put(std::size_t offset, T value) {
    // Checks the size alone; the caller must keep offset + sizeof(T) within Bytes. The last field
    // set for speech, 4 bytes at 168, ends at 172 of 176.
    static_assert(sizeof(T) <= Bytes);
    std::memcpy(bytes + offset, &value, sizeof(T));
  }
  template <typename T>
  T get(std::size_t offset) const {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
  }
};

}  // namespace

// A C symbol carries no signature, so nothing checks these types against the library; a mismatch
// would show only when called.
struct LocalVoiceNative::Functions {
  using Text = const char* (*)();
  Text lastError;
  void (*initDefaults)(void*);
  void* (*init)(void*);
  void (*free)(void*);
  void (*ttsDefaults)(void*);
  std::int32_t (*synthesize)(void*, void*, void*);
  void (*audioFree)(void*);
  std::int32_t (*extractVoiceRef)(void*, float*, std::int32_t, void*);
  void (*voiceRefFree)(void*);
  // Stays null until speak() first needs it, as it comes from the optional cancel library.
  bool (*cancelRequested)(const void*) = nullptr;
};

LocalVoiceNative::LocalVoiceNative(const LocalVoiceEngineConfig& config)
    : config_(config),
      qwen_(NativeLibrary::open(LibraryFolder{config.libDir, true}, "qwen")),
      ggml_(NativeLibrary::open(LibraryFolder{config.libDir, true}, "ggml")),
      fn_(std::make_unique<Functions>()) {
  fn_->lastError = qwen_.function<const char*()>("qt_last_error");
  fn_->initDefaults = qwen_.function<void(void*)>("qt_init_default_params");
  fn_->init = qwen_.function<void*(void*)>("qt_init");
  fn_->free = qwen_.function<void(void*)>("qt_free");
  fn_->ttsDefaults = qwen_.function<void(void*)>("qt_tts_default_params");
  fn_->synthesize = qwen_.function<std::int32_t(void*, void*, void*)>("qt_synthesize");
  fn_->audioFree = qwen_.function<void(void*)>("qt_audio_free");
  fn_->extractVoiceRef = qwen_.function<std::int32_t(void*, float*, std::int32_t, void*)>("qt_extract_voice_ref");
  fn_->voiceRefFree = qwen_.function<void(void*)>("qt_voice_ref_free");
  // Looked up only: a library without them is not the one this engine knows.
  (void)qwen_.function<const char*()>("qt_version");
  (void)qwen_.function<const char*(void*)>("qt_model_type");
  // Loads the ggml compute backends from the same folder, ahead of any model load.
  ggml_.function<void(const char*)>("ggml_backend_load_all_from_path")(config.libDir.c_str());
  std::error_code ignored;
  std::string cancelFile = nativeLibPath(config.libDir, "tavro_cancel");
  // The cancel library is optional: without it cancel_ stays empty and speech runs to its end. The
  // error code keeps a failed lookup from throwing.
  if (std::filesystem::exists(cancelFile, ignored)) {
    cancel_ = NativeLibrary::open(LibraryFolder{config.libDir, true}, "tavro_cancel");
  }
}

LocalVoiceNative::~LocalVoiceNative() {
  releaseDesign();
  // Each reference has two owners to satisfy: the library frees what the record points to, then
  // free() takes the record allocated in speak().
  for (auto& [id, record] : references_) {
    fn_->voiceRefFree(record);
    std::free(record);
  }
  references_.clear();
  if (speakModel_ != nullptr) fn_->free(speakModel_);
}

std::string LocalVoiceNative::error() const {
  const char* text = fn_->lastError();
  return text != nullptr ? text : "unknown error";
}

// Returns a loaded model that the caller must free, or throws; what names the model in the
// message.
void* LocalVoiceNative::load(const std::optional<std::string>& path, const char* what) {
  std::error_code ignored;
  if (!path || !std::filesystem::exists(*path, ignored)) {
    throw VoiceEngineException(std::string("The ") + what + " model is not installed.");
  }
  Record<initRecordBytes> params;
  fn_->initDefaults(params.bytes);
  // The record holds bare pointers. Both texts belong to config_, which lasts as long as this
  // object.
  params.put(8, path->c_str());
  params.put(16, config_.codecPath.c_str());
  void* model = fn_->init(params.bytes);
  if (model == nullptr) throw VoiceEngineException(std::string("Could not load the ") + what + " model: " + error());
  return model;
}

// A result of -5 is passed on as a cancelled request, any other nonzero result as a failure with
// the library's text.
LocalSpeech LocalVoiceNative::synthesize(void* model, void* params) {
  Record<audioRecordBytes> audio;
  std::int32_t result = fn_->synthesize(model, params, audio.bytes);
  if (result == -5) throw VoiceEngineCancelled();
  if (result != 0) throw VoiceEngineException("Speech generation failed: " + error());
  auto samples = audio.get<const float*>(0);
  auto count = audio.get<std::int32_t>(8);
  auto rate = audio.get<std::int32_t>(12);
  // From here the library's buffer is released on every way out, including the throw below and a
  // failed copy. The function takes the record, not the samples.
  std::unique_ptr<void, void (*)(void*)> freeing(audio.bytes, fn_->audioFree);
  // Tested before the copy, because a negative count or a null pointer would make an invalid
  // range. A null pointer is accepted when the count is 0.
  if (count < 0 || count > mostSamples || rate <= 0 || (count > 0 && samples == nullptr)) {
    throw VoiceEngineException("Speech generation failed: the engine returned malformed audio.");
  }
  return LocalSpeech{std::vector<float>(samples, samples + count), rate};
}

LocalSpeech LocalVoiceNative::design(const std::string& description, const std::string& text, std::int64_t seed,
                                     const std::string& language) {
  // The model stays loaded for further designs until releaseDesign().
  if (designModel_ == nullptr) designModel_ = load(config_.designModelPath, "voice design");
  Record<ttsRecordBytes> params;
  fn_->ttsDefaults(params.bytes);
  // The texts are passed as pointers, so they must stay unchanged until synthesize() returns.
  params.put(8, text.c_str());
  params.put(16, language.c_str());
  params.put(24, description.c_str());
  params.put(64, seed);
  return synthesize(designModel_, params.bytes);
}

LocalSpeech LocalVoiceNative::speak(const std::string& text, const std::string& referenceId,
                                    const std::vector<float>& samples, const std::string& transcript, std::int64_t seed,
                                    const std::string& language, std::int64_t cancelAddress) {
  if (speakModel_ == nullptr) speakModel_ = load(config_.speakModelPath, "voice");
  // The id alone decides: when it is known, samples are not read again, so a changed recording
  // needs a new id.
  auto known = references_.find(referenceId);
  if (known == references_.end()) {
    if (samples.size() > static_cast<std::size_t>(INT32_MAX)) {
      throw VoiceEngineException("Could not read the voice sample: it is too long.");
    }
    // The library takes a non-const pointer, so it gets a copy. At least one element is requested,
    // since malloc(0) may return null and would pass for lack of memory.
    std::unique_ptr<float, decltype(&std::free)> buffer(
        static_cast<float*>(std::malloc(std::max<std::size_t>(samples.size(), 1) * sizeof(float))), &std::free);
    void* record = std::calloc(1, voiceRefBytes);
    if (!buffer || record == nullptr) {
      std::free(record);
      throw VoiceEngineException("Could not read the voice sample: out of memory");
    }
    std::copy(samples.begin(), samples.end(), buffer.get());
    if (fn_->extractVoiceRef(speakModel_, buffer.get(), static_cast<std::int32_t>(samples.size()), record) != 0) {
      // The record is not in the map yet, so it has to be freed here by hand.
      std::string message = "Could not read the voice sample: " + error();
      std::free(record);
      throw VoiceEngineException(message);
    }
    // From now on the map owns the record, until the destructor.
    known = references_.emplace(referenceId, record).first;
  }
  Record<voiceRefBytes> reference;
  std::memcpy(reference.bytes, known->second, voiceRefBytes);

  Record<ttsRecordBytes> params;
  fn_->ttsDefaults(params.bytes);
  params.put(8, text.c_str());
  params.put(16, language.c_str());
  params.put(56, transcript.c_str());
  params.put(64, seed);
  // Cancelling needs both a flag and the optional library. The function is looked up once and used
  // again for later requests.
  if (cancelAddress != 0 && cancel_) {
    if (fn_->cancelRequested == nullptr) {
      fn_->cancelRequested = cancel_->function<bool(const void*)>("tavro_cancel_requested");
    }
    params.put(112, fn_->cancelRequested);
    params.put(120, cancelAddress);
  }
  // Copies two pairs of a pointer and a 32-bit number into the speech record. The pointers still
  // lead to the kept reference, which must not be freed before synthesize() returns.
  params.put(144, reference.get<void*>(0));
  params.put(152, reference.get<std::int32_t>(8));
  params.put(160, reference.get<void*>(16));
  params.put(168, reference.get<std::int32_t>(24));
  return synthesize(speakModel_, params.bytes);
}

// Clearing the pointer allows repeated calls, as in the destructor, and makes the next design()
// load the model again.
void LocalVoiceNative::releaseDesign() {
  if (designModel_ == nullptr) return;
  fn_->free(designModel_);
  designModel_ = nullptr;
}

}  // namespace tavro::voices
