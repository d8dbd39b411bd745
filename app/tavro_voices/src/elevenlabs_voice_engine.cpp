/*
 * Asks the ElevenLabs text-to-voice service for samples of a described voice and hands them out
 * one at a time. design() first looks in kept_ for a sample left over from an earlier reply to the
 * same description and words; if there is none, fetchPreviews() reads the key, checks the text
 * length and sends a request. The reply goes through previewsIn(), decodeBase64() and
 * previewAudio() to become float audio at 24 kHz. speak() does nothing but fail, since this engine
 * only designs voices.
 */
#include "tavro_voices/elevenlabs_voice_engine.hpp"

#include "tavro_voices/speech_markup.hpp"

#include <tavro_platform/json/bounded_json.hpp>
#include <tavro_text/utf.hpp>

#include <glib.h>
#include <nlohmann/json.hpp>

#include <cstdint>

namespace tavro::voices {

namespace {

// A message may quote what the network layer said; the key never goes with it.
std::string withoutKey(std::string text, const std::string& key) {
  // An empty key would be found at every position, and the loop below would never end.
  if (key.empty()) return text;
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
    text.replace(at, key.size(), "(key)");
  }
  return text;
}

// Compares prefixes alone. Each loopback prefix ends in a colon or slash, so a longer host name
// that merely begins the same way does not match.
bool allowedBase(const std::string& base) {
  if (base.rfind("https://", 0) == 0) return true;
  for (const char* loopback : {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://[::1]:"}) {
    if (base.rfind(loopback, 0) == 0) return true;
  }
  return false;
}

// Reads signed 16-bit little-endian samples and drops an odd last byte. Dividing by 32768 keeps
// results from -1.0 to just under 1.0: the bytes 00 40 make 0x4000, or 16384, which gives 0.5. A
// missing or non-text media type is taken as PCM.
VoiceAudio previewAudio(const std::string& bytes, const nlohmann::json& mediaType) {
  if (mediaType.is_string() && mediaType.get<std::string>().find("mpeg") != std::string::npos) {
    throw VoiceEngineException("ElevenLabs sent MP3, which Tavro can\u2019t read; try again later.");
  }
  std::vector<float> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // char may be signed, so each byte goes through uint8_t; a sign-extended low byte would
    // overwrite the high one.
    auto low = static_cast<std::uint8_t>(bytes[2 * i]);
    auto high = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    samples[i] = static_cast<float>(static_cast<std::int16_t>(low | (high << 8))) / 32768.0F;
  }
  // The rate matches the pcm_24000 format that fetchPreviews() asks for.
  return VoiceAudio(std::move(samples), 24'000);
}

std::string decodeBase64(const std::string& text) {
  gsize length = 0;
  guchar* decoded = g_base64_decode(text.c_str(), &length);
  // The length is given because PCM holds zero bytes, where a plain C string would end. GLib
  // allocated the buffer, so g_free takes it back after the copy.
  std::string bytes(reinterpret_cast<const char*>(decoded), length);
  g_free(decoded);
  return bytes;
}

// Looks for a readable reason under "detail", which may be an object with a message, a list whose
// first entry has a msg, or plain text. A 422 with {"detail":[{"msg":"too short"}]} gives "too
// short"; a 500 with an HTML page gives "it answered 500."
std::string failureReason(int status, const std::string& body) {
  std::string fallback = "it answered " + std::to_string(status) + ".";
  auto parsed = platform::tryReadJson(body);
  if (!parsed || !parsed->is_object() || !parsed->contains("detail")) return fallback;
  const auto& detail = (*parsed)["detail"];
  if (detail.is_object() && detail.contains("message") && detail["message"].is_string()) return detail["message"];
  if (detail.is_array() && !detail.empty() && detail[0].is_object() && detail[0].contains("msg")) {
    const auto& msg = detail[0]["msg"];
    return msg.is_string() ? msg.get<std::string>() : msg.dump();
  }
  if (detail.is_string()) return detail;
  return fallback;
}

// A reply of the wrong shape fails as a whole, while an entry without audio text is just skipped.
// The result is never empty, which design() relies on when it takes the first sample.
std::deque<VoiceAudio> previewsIn(const std::string& body) {
  auto parsed = platform::tryReadJson(body);
  if (!parsed || !parsed->is_object()) {
    throw VoiceEngineException("ElevenLabs answered with something other than voice previews.");
  }
  std::deque<VoiceAudio> previews;
  if (parsed->contains("previews")) {
    const auto& list = (*parsed)["previews"];
    if (!list.is_array()) throw VoiceEngineException("ElevenLabs answered with something other than voice previews.");
    for (const auto& entry : list) {
      if (!entry.is_object()) {
        throw VoiceEngineException("ElevenLabs answered with something other than voice previews.");
      }
      if (!entry.contains("audio_base_64") || !entry["audio_base_64"].is_string()) continue;
      nlohmann::json mediaType = entry.contains("media_type") ? entry["media_type"] : nlohmann::json();
      previews.push_back(previewAudio(decodeBase64(entry["audio_base_64"]), mediaType));
    }
  }
  if (previews.empty()) throw VoiceEngineException("ElevenLabs sent no samples.");
  return previews;
}

}  // namespace

ElevenLabsVoiceEngine::ElevenLabsVoiceEngine(KeyReader readKey, std::string apiBase)
    : readKey_(std::move(readKey)), apiBase_(std::move(apiBase)) {
  // Tests the member, because the parameter has already been moved from.
  if (!allowedBase(apiBase_)) throw std::invalid_argument("The ElevenLabs address must be a secure one.");
}

// The description plays no part. The line has more than the 100 characters that fetchPreviews()
// names as the least.
std::string ElevenLabsVoiceEngine::designLineFor(const std::string&) {
  return "Rather than walk the long path to the castle, Martha laughed and caught the last bus home, with a bottle "
         "of water and a new tune in her head.";
}

platform::Task<VoiceAudio> ElevenLabsVoiceEngine::design(std::string description, int seed, std::string text,
                                                         std::string) {
  std::string words = SpeechMarkup::plain(text);
  // The zero byte keeps the parts apart: "ab" with "c" and "a" with "bc" would otherwise share a
  // key. The seed is not part of it, so a kept sample is returned whatever seed is passed.
  std::string key = description + '\0' + words;
  // A list that has been used up stays in the map, hence the second test.
  if (auto kept = kept_.find(key); kept != kept_.end() && !kept->second.empty()) {
    VoiceAudio first = std::move(kept->second.front());
    kept->second.pop_front();
    co_return first;
  }
  platform::Task<std::deque<VoiceAudio>> fetching = fetchPreviews(description, words, seed);
  std::deque<VoiceAudio> previews = co_await fetching;
  VoiceAudio first = std::move(previews.front());
  previews.pop_front();
  // A reply with three samples thus serves this call and the next two for the same words.
  kept_[key] = std::move(previews);
  co_return first;
}

platform::Task<std::deque<VoiceAudio>> ElevenLabsVoiceEngine::fetchPreviews(std::string description, std::string text,
                                                                            int seed) {
  platform::Task<std::optional<std::string>> reading = readKey_();
  std::optional<std::string> key = co_await reading;
  if (!key || key->empty()) throw VoiceEngineException("Add your ElevenLabs key first (Voices \u25b8 Engines).");
  // Counts UTF-16 units, so a character beyond the basic plane, such as many emoji, counts as two.
  std::size_t length = tavro::text::utf8ToUtf16(text).size();
  if (length < shortestText || length > longestText) {
    throw VoiceEngineException("ElevenLabs needs 100 to 1000 characters to say (this is " + std::to_string(length) +
                               ").");
  }
  nlohmann::ordered_json body;
  body["voice_description"] = description;
  body["text"] = text;
  body["model_id"] = "eleven_multilingual_ttv_v2";
  // A negative seed wraps to a positive number: -1 is sent as 4294967295.
  body["seed"] = static_cast<std::uint32_t>(seed);
  platform::HttpRequest request;
  request.method = "POST";
  request.url = apiBase_ + "/v1/text-to-voice/design?output_format=pcm_24000";
  request.headers = {{"xi-api-key", *key}, {"Content-Type", "application/json; charset=utf-8"}};
  // Invalid UTF-8 in the description or text becomes a replacement character; the default handler
  // would throw.
  request.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  platform::HttpResponse response;
  // Set by a failed send and by an undecodable reply alike, so one throw below words both.
  std::optional<std::string> unreachable;
  try {
    platform::Task<platform::HttpResponse> sending = http_.send(std::move(request));
    response = co_await sending;
  } catch (const std::exception& failure) {
    unreachable = withoutKey(failure.what(), *key);
  }
  // Comes before the status checks, so bad text is never quoted in a message, whatever the status.
  if (!unreachable && !tavro::text::isValidUtf8(response.body)) {
    unreachable = "its reply was not UTF-8 text";
  }
  if (unreachable) throw VoiceEngineException("Couldn\u2019t reach ElevenLabs (" + *unreachable + ").");
  if (response.status == 401) {
    throw VoiceEngineException("ElevenLabs refused the key: check it in Voices \u25b8 Engines.");
  }
  if (response.status != 200) {
    throw VoiceEngineException("ElevenLabs: " + withoutKey(failureReason(response.status, response.body), *key));
  }
  co_return previewsIn(response.body);
}

platform::Task<VoiceAudio> ElevenLabsVoiceEngine::speak(std::string, VoiceReference, int, std::string,
                                                        std::optional<VoiceCancel>) {
  throw VoiceEngineException("ElevenLabs makes voices here; reading aloud uses the other engines.");
  // Never reached, but it makes the function a coroutine, so the exception travels through the
  // task.
  co_return VoiceAudio({}, 24'000);
}

platform::Task<void> ElevenLabsVoiceEngine::releaseDesign() { co_return; }

platform::Task<void> ElevenLabsVoiceEngine::close() {
  // A later design() still works, but has to send a new request.
  kept_.clear();
  co_return;
}

}  // namespace tavro::voices
