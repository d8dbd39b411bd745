/*
 * Builds the error texts of the speech code. describeError tests the error's type from
 * OrtException down to FormatException and uses the matching description, falling back to what()
 * for other exceptions. TooLongToSay keeps a shortened UTF-8 copy of the piece it is thrown for
 * beside its fixed message.
 */
#include "tavro_tinyvoca/tiny_voca/speech_errors.hpp"

#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/symbols.hpp"
#include "tavro_tinyvoca/ort/ort.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/utf.hpp>

namespace tavro::tinyvoca {
namespace {

constexpr std::size_t kShownUnits = 40;

// The first 40 code units, without leaving half of a surrogate pair.
std::u16string_view cut(std::u16string_view piece) {
  if (piece.size() <= kShownUnits) return piece;
  std::size_t end = kShownUnits;
  // If unit 40 is the first half of a pair, the cut moves back to 39 units.
  if (text::isHighSurrogate(piece[end - 1])) --end;
  return piece.substr(0, end);
}

}  // namespace

TooLongToSay::TooLongToSay(std::u16string_view piece)
    : std::runtime_error("one word is too long to speak"), text_(platform::toUtf8(cut(piece))) {}

std::string describeError(const std::exception& error) {
  if (const auto* ort = dynamic_cast<const OrtException*>(&error)) return ort->describe();
  if (const auto* nothing = dynamic_cast<const NothingToSay*>(&error)) return nothing->describe();
  if (const auto* tooLong = dynamic_cast<const TooLongToSay*>(&error)) return tooLong->describe();
  if (const auto* phonemize = dynamic_cast<const PhonemizeError*>(&error)) return phonemize->describe();
  if (dynamic_cast<const FormatException*>(&error)) return "FormatException: " + std::string(error.what());
  return error.what();
}

}  // namespace tavro::tinyvoca
