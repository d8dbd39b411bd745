/*
 * Turns an audiobook's format, layout and titles into display labels and output paths. Both path
 * makers clean the title through safeFileTitle and add the format's extension, but take the folder
 * as given.
 */
#include "tavro/audio/audiobook/audiobook_format.hpp"

#include <tavro_text/char_class.hpp>
#include <tavro_text/utf.hpp>

#include <algorithm>
#include <string_view>

namespace tavro::audio {

// A value outside the three cases gives an empty label; so does the extension below.
std::string audiobookFormatLabel(AudiobookFormat format) {
  switch (format) {
    case AudiobookFormat::mp3: return "MP3";
    case AudiobookFormat::opus: return "Ogg Opus";
    case AudiobookFormat::flac: return "FLAC (lossless, large)";
  }
  return {};
}

std::string audiobookExtension(AudiobookFormat format) {
  switch (format) {
    case AudiobookFormat::mp3: return "mp3";
    case AudiobookFormat::opus: return "opus";
    case AudiobookFormat::flac: return "flac";
  }
  return {};
}

// Agrees with the encoder, which demands a library folder for MP3 and Opus but not for FLAC.
bool needsNativeCodecs(AudiobookFormat format) { return format != AudiobookFormat::flac; }

std::string audiobookLayoutLabel(AudiobookLayout layout) {
  return layout == AudiobookLayout::perChapter ? "One file per chapter" : "One file with chapter marks";
}

namespace {

// Counted in UTF-16 units, which come to at most 240 bytes once the title is UTF-8.
constexpr std::size_t kMaxFileTitleUnits = 80;
constexpr std::u32string_view kRefusedInFileNames = U"\\/:*?\"<>|";

bool refusedInFileNames(char32_t c) { return c <= 0x1F || kRefusedInFileNames.find(c) != std::u32string_view::npos; }

// Trailing white space off a UTF-16 text.
void trimEnd(std::u16string& text) {
  while (!text.empty()) {
    // Decoding backwards gives the length of the last character, so a surrogate pair is examined
    // and removed as a whole.
    const auto last = text::decodeUtf16Before(text, text.size());
    if (!text::isEcmaScriptWhiteSpace(last.codePoint)) break;
    text.resize(text.size() - last.length);
  }
}

}  // namespace

// Each run of white space and refused characters becomes one space, with none at either end: "A:
// B/C" gives "A B C".
std::string safeFileTitle(const std::string& title) {
  // Refused characters become spaces first, so they join the white space
  // runs around them.
  std::u16string cleaned;
  bool pendingSpace = false;
  for (char32_t c : text::utf8ToUtf32(title)) {
    if (refusedInFileNames(c) || text::isEcmaScriptWhiteSpace(c)) {
      // The space is only noted here and written when a kept character follows, which drops
      // trailing runs. A run at the start finds cleaned empty and notes nothing.
      pendingSpace = !cleaned.empty();
      continue;
    }
    if (pendingSpace) cleaned.push_back(u' ');
    pendingSpace = false;
    text::appendUtf16(cleaned, c);
  }
  if (cleaned.size() > kMaxFileTitleUnits) {
    std::size_t cut = kMaxFileTitleUnits;
    // If the 80th unit is the first half of a surrogate pair, the cut moves back to 79 so that no
    // half character remains.
    if (text::isHighSurrogate(cleaned[cut - 1])) --cut;
    cleaned.resize(cut);
    // The cut can fall just after a space, which would otherwise end the name.
    trimEnd(cleaned);
  }
  return cleaned.empty() ? "Untitled" : text::utf16ToUtf8(cleaned);
}

std::string singleAudiobookFile(const std::string& folder, const std::string& bookTitle, AudiobookFormat format) {
  return folder + "/" + safeFileTitle(bookTitle) + "." + audiobookExtension(format);
}

std::string chapterAudiobookFile(const std::string& folder, int index, int count, const std::string& sectionTitle,
                                 AudiobookFormat format) {
  // At least two digits and at most three are padded for: chapter 7 of 9 is "07" and chapter 7 of
  // 120 is "007". With 1000 chapters the width stays 3, and number 1000 is written in full.
  const auto width = std::clamp<std::size_t>(std::to_string(count).size(), 2, 3);
  std::string number = std::to_string(index);
  if (number.size() < width) number.insert(0, width - number.size(), '0');
  return folder + "/" + number + " " + safeFileTitle(sectionTitle) + "." + audiobookExtension(format);
}

}  // namespace tavro::audio
