#pragma once

#include <tavro_platform/async/cancellation.hpp>

#include <stdexcept>
#include <string>

// The audiobook's file formats and layouts, the failures an audiobook render
// reports, and the file names it writes.
namespace tavro::audio {

enum class AudiobookFormat { mp3, opus, flac };

// What the audiobook screen shows; also the start-failure message's name.
std::string audiobookFormatLabel(AudiobookFormat format);
// The file names' ending, without the dot.
std::string audiobookExtension(AudiobookFormat format);
// MP3 and Opus go through the native codec libraries; FLAC is written here.
bool needsNativeCodecs(AudiobookFormat format);

enum class AudiobookLayout { perChapter, single };

std::string audiobookLayoutLabel(AudiobookLayout layout);

// A failure of an audiobook render, its message meant for the author.
class AudiobookException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The render was cancelled between two lines.
class AudiobookCancelled : public platform::CancelledError {
 public:
  AudiobookCancelled() : platform::CancelledError("The audiobook was cancelled.") {}
};

// A title made fit for a file name: the characters file systems refuse and
// control characters become spaces, white space runs become one space, the
// ends are trimmed and the result is at most 80 UTF-16 code units, a
// surrogate pair never split. "Untitled" when nothing is left.
std::string safeFileTitle(const std::string& title);

// The file of a whole book: folder "/" title "." extension.
std::string singleAudiobookFile(const std::string& folder, const std::string& bookTitle, AudiobookFormat format);
// The file of section index of count sections: its number from 0, padded
// to the digits of count (at least 2, at most 3), a space and its title.
std::string chapterAudiobookFile(const std::string& folder, int index, int count, const std::string& sectionTitle,
                                 AudiobookFormat format);

}  // namespace tavro::audio
