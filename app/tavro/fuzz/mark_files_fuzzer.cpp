// The readers of the three mark files a project folder carries
// ("meta/speakers.json", "meta/spoken.json", ".tavro/local/ai_marks.json"),
// fed any bytes. What the writers make of a file the readers accept must
// read back to the same file (the writers may leave out what carries no
// mark, such as a document without spans); a file they refuse may only say
// so with std::invalid_argument.
#include <tavro/editor/ai_marks_repository.hpp>
#include <tavro/editor/mark_file.hpp>
#include <tavro/editor/speaker_repository.hpp>
#include <tavro/editor/spoken_marks.hpp>

#include <nlohmann/json.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using namespace tavro::editor;

void require(bool condition) {
  if (!condition) std::abort();
}

void readSpeakers(const std::optional<nlohmann::json>& json) {
  SpeakerRepository::Documents documents;
  try {
    documents = SpeakerRepository::decodeAll(json);
  } catch (const std::invalid_argument&) {
    return;
  }
  const auto written = SpeakerRepository::encodeAll(documents);
  require(SpeakerRepository::encodeAll(SpeakerRepository::decodeAll(written)) == written);
}

void readSpoken(const std::optional<nlohmann::json>& json) {
  mark_file::Documents<SpokenSpan> documents;
  try {
    documents = mark_file::decode<SpokenSpan>(json);
  } catch (const std::invalid_argument&) {
    return;
  }
  const auto written = mark_file::encode(documents, true);
  require(mark_file::encode(mark_file::decode<SpokenSpan>(written), true) == written);
}

void readAiMarks(const std::string& text) {
  AiMarksRepository::Marks marks;
  try {
    marks = AiMarksRepository::decode(text);
  } catch (const tavro::format::FormatException&) {
    return;
  }
  nlohmann::json written = nlohmann::json::object();
  for (const auto& [docId, ids] : marks) written[docId] = ids;
  require(AiMarksRepository::decode(written.dump()) == marks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  readAiMarks(text);
  // Any JSON value, also of a shape the project folder would refuse, read
  // straight into the optional the readers take, so that it is never copied.
  const std::optional<nlohmann::json> json = tavro::platform::tryReadJson(text);
  if (!json) return 0;
  readSpeakers(json);
  readSpoken(json);
  return 0;
}
