/*
 * Makes the strings that the package needs in a fixed shape: its folder name, upper-case UUIDs,
 * UTC times and escaped XML text. The functions keep no state; randomness and time come in as
 * arguments, so the same inputs give the same strings.
 */
#include "tavro_scriv_export/exporter.hpp"

#include "blank_text.hpp"

#include <tavro_text/utf.hpp>

#include <array>
#include <ctime>

namespace tavro::scriv_export {

namespace {

bool forbiddenInFileNames(char32_t c) {
  return c < 0x20 || c == U'\\' || c == U'/' || c == U':' || c == U'*' || c == U'?' || c == U'"' || c == U'<' ||
         c == U'>' || c == U'|';
}

bool allowedInXml(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

std::string scrivPackageName(std::string_view title) {
  std::string name;
  for (char32_t c : text::utf8ToUtf32(title)) {
    text::appendUtf8(name, forbiddenInFileNames(c) ? U'-' : c);
  }
  // Tabs and line ends are dashes by now, so the trimming takes off plain spaces: " \tPlan "
  // becomes "-Plan".
  name = trimmed(name);
  if (name.empty()) name = "Tavro project";
  return name + ".scriv";
}

std::string scrivUuid(const ScrivExporter::RandomByte& random) {
  std::array<std::uint8_t, 16> bytes{};
  for (auto& byte : bytes) byte = random();
  // Marks version 4 and the RFC 4122 variant: the third group starts with 4, the fourth with 8, 9,
  // A or B.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string uuid;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uuid += '-';
    uuid += digits[bytes[i] >> 4];
    uuid += digits[bytes[i] & 0x0F];
  }
  return uuid;
}

std::string scrivTime(std::chrono::system_clock::time_point time) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  // tm counts years from 1900 and months from 0; the Unix epoch gives 1970-01-01 00:00:00 +0000.
  std::snprintf(text, sizeof text, "%d-%02d-%02d %02d:%02d:%02d +0000", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

std::string scrivXmlText(std::string_view text) {
  std::string out;
  for (char32_t c : text::utf8ToUtf32(text)) {
    // XML 1.0 can't hold these characters even as references, so they are dropped.
    if (!allowedInXml(c)) continue;
    switch (c) {
      case U'&': out += "&amp;"; break;
      case U'<': out += "&lt;"; break;
      case U'>': out += "&gt;"; break;
      case U'"': out += "&quot;"; break;
      default: text::appendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace tavro::scriv_export
