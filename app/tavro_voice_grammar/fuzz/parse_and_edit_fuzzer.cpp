/*
 * Turns arbitrary bytes into a configuration, a document and an utterance, parses the utterance,
 * and applies each command found to that document. The text before the caret goes to both the
 * parser and applyCommand, so they work from the same context. A broken bound aborts the process,
 * which is how the fuzzer learns of it.
 */
#include <tavro_voice_grammar/flat_doc.hpp>
#include <tavro_voice_grammar/parser.hpp>

#include <tavro_platform/text/utf16.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Input: four bytes of settings (flags, caret, selection ends), then the
// document text, a zero byte and the utterance, as UTF-8. Whatever the
// utterance means, every caret, selection and replace count stays inside
// its text.
namespace {

// Aborts directly because assert would vanish in a build with NDEBUG.
void check(bool ok) {
  if (!ok) std::abort();
}

// An absent offset passes, and so does one equal to the length, the place after the last
// character.
bool inside(const std::optional<int>& offset, std::size_t length) {
  return !offset || (*offset >= 0 && static_cast<std::size_t>(*offset) <= length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavro::voice;
  if (size < 4) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  const auto zero = bytes.find('\0');
  const auto text = tavro::platform::toUtf16(bytes.substr(0, zero));
  // Without a zero byte, all the input is document text and the utterance is empty.
  const auto utterance = tavro::platform::toUtf16(zero == std::string_view::npos ? "" : bytes.substr(zero + 1));

  GrammarConfigParams params;
  params.automaticPunctuation = (data[0] & 1) != 0;
  params.aiEnabled = (data[0] & 2) != 0;
  const GrammarConfig config(params);
  // The remainder gives 0 to the length inclusive: with three characters, byte 7 gives 7 % 4 = 3,
  // the end.
  const auto caret = text.empty() ? 0 : data[1] % (text.size() + 1);
  const auto preceding = text.substr(0, caret);
  const auto result = parseUtterance(utterance, config, TextContext{preceding}, GrammarState{(data[0] & 4) != 0});

  FlatDoc doc{text, static_cast<int>(caret), {}, {}};
  if (data[0] & 8) {
    doc.selStart = data[2] - 16;  // now and then outside the text
    doc.selEnd = data[3];
  }
  for (const auto& action : result.actions) {
    if (const auto* insert = std::get_if<InsertText>(&action)) {
      check(insert->replaceCount >= 0 && static_cast<std::size_t>(insert->replaceCount) <= preceding.size());
    }
    const Command* command = nullptr;
    if (const auto* run = std::get_if<RunCommand>(&action)) command = &run->command;
    if (const auto* miss = std::get_if<NearMiss>(&action)) command = &miss->command;
    if (!command) continue;
    // Each command starts from the original doc, not from the result of the one before.
    const auto edited = applyCommand(doc, *command, preceding, u"* * *");
    const auto length = edited.doc.text.size();
    check(inside(edited.doc.caret, length));
    // A selection end that began outside the text may come back unchanged; any other value must
    // lie inside.
    check(inside(edited.doc.selStart, length) || edited.doc.selStart == doc.selStart);
    check(inside(edited.doc.selEnd, length) || edited.doc.selEnd == doc.selEnd);
    // A lone surrogate would not survive the trip through UTF-8. This is asked only when the
    // starting text was valid itself.
    check(tavro::platform::toUtf16(tavro::platform::toUtf8(edited.doc.text)) == edited.doc.text ||
          !tavro::text::isValidUtf16(text));
  }
  return 0;
}
