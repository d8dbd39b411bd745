// tinyvoca-tool normalize [--tables FOLDER] [--words FILE] TEXT
// tinyvoca-tool phonemize [--assets FOLDER] TEXT
// tinyvoca-tool guess [--assets FOLDER] < WORDS
// tinyvoca-tool lexicon ARPABET_TSV ALIGN_JSON OUT_GZ
// tinyvoca-tool speak [--data FOLDER] [--voice f2|m2] TEXT OUT_WAV
//
// normalize prints TEXT as the small voice's normaliser rewrites it, with
// the marks it leaves for the tokenizer made visible. phonemize prints the
// pieces of TEXT (marks, and the phones of each spoken word group) and the
// model tokens with their ids and stresses. Both are for a reviewer to try
// rules out; the tables and assets default to this library's test fixtures.
// guess prints, for each word read (one a line), the word, a tab and the
// letter-to-sound network's ARPAbet guess, as tools/measure_g2p.py reads it.
// lexicon makes the "lexicon.tsv.gz" asset from a dictionary in ARPAbet
// (make_lexicon_sources.py): each entry converted to phone text with the
// alignment scores, sorted by UTF-16 code units, gzipped. speak reads TEXT
// with the voice's asset set under the data folder ("data" beside the tool
// when not given) and ONNX Runtime from the tool's library folder, and writes
// 16-bit mono WAV at 24 kHz.
#include "tavro_tinyvoca/dizione/align.hpp"
#include "tavro_tinyvoca/dizione/asset_folder.hpp"
#include "tavro_tinyvoca/dizione/convert.hpp"
#include "tavro_tinyvoca/dizione/g2p_model.hpp"
#include "tavro_tinyvoca/dizione/normalizer.hpp"
#include "tavro_tinyvoca/dizione/visible_marks.hpp"
#include "tavro_tinyvoca/tiny_voca/assets.hpp"
#include "tavro_tinyvoca/tiny_voca/model.hpp"
#include "tavro_tinyvoca/tiny_voca/speech_errors.hpp"

#include <tavro_platform/text/utf16.hpp>
#include <tavro_voices/voice_audio.hpp>

#include <tavro_text/utf.hpp>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {

using namespace tavro;

// Reads in binary so that the bytes arrive unchanged. A file that cannot be opened throws, and the
// command's caller turns that into a message and exit code 1.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("The file " + path.string() + " could not be read.");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the exit code so that callers can write "return usage()". Code 2 means a wrong command
// line, 1 a command that failed while running.
int usage() {
  std::cerr << "Usage: tinyvoca-tool normalize [--tables FOLDER] [--words FILE] TEXT\n"
               "       tinyvoca-tool phonemize [--assets FOLDER] TEXT\n"
               "       tinyvoca-tool guess [--assets FOLDER] < WORDS\n"
               "       tinyvoca-tool lexicon ARPABET_TSV ALIGN_JSON OUT_GZ\n"
               "       tinyvoca-tool speak [--data FOLDER] [--voice f2|m2] TEXT OUT_WAV\n";
  return 2;
}

// Joins phones with spaces and puts the stress mark straight before its phone: U+02C8 for stress
// 1, U+02CC for 2, none for other values. Phones k, æ with stress 1, and t give "k ˈæ t". The
// lexicon command stores this very text, so a change here changes the asset as well as what
// phonemize prints.
std::string phoneText(const tinyvoca::Phones& phones) {
  std::u16string text;
  for (const tinyvoca::Ph& ph : phones) {
    if (!text.empty()) text += u' ';
    if (ph.stress == 1) text += u'\u02c8';
    if (ph.stress == 2) text += u'\u02cc';
    text += ph.phone;
  }
  return text::utf16ToUtf8(text);
}

void normalize(const std::filesystem::path& tables, const std::filesystem::path& wordFile, const std::string& input) {
  tinyvoca::TableTexts texts;
  // The file names are also the keys the normaliser receives. One missing table ends the command,
  // since readFile throws.
  for (const char* name : {"abbreviations.txt", "units.txt", "chat.txt", "endings.txt"}) {
    texts[name] = text::utf8ToUtf16(readFile(tables / name));
  }
  std::set<std::u16string> known;
  std::u16string words = text::utf8ToUtf16(readFile(wordFile)), current;
  // The added newline ends the last word when the file has no final one. Carriage returns are
  // dropped, so files with Windows line ends give the same words, and blank lines add nothing.
  for (char16_t c : words + u"\n") {
    if (c == u'\n') {
      if (!current.empty()) known.insert(current);
      current.clear();
    } else if (c != u'\r') {
      current += c;
    }
  }
  // The lookup captures the set by reference, so known must outlive the normaliser. Words match
  // exactly as written in the file; no case is folded here.
  tinyvoca::Normalizer normalizer([&](std::u16string_view w) { return known.contains(std::u16string(w)); }, texts);
  std::cout << text::utf16ToUtf8(tinyvoca::visibleMarks(normalizer.rewrite(text::utf8ToUtf16(input)))) << "\n";
}

// Runs the same text twice, first into pieces and then into model tokens, so that a wrong token
// can be traced back to the marks or phones it came from.
void phonemize(const std::filesystem::path& assets, const std::string& input) {
  const auto dizione = tinyvoca::Dizione::load(tinyvoca::readAssetFolder(assets));
  const std::u16string text = text::utf8ToUtf16(input);
  for (const tinyvoca::Piece& piece : dizione->pieces(text)) {
    if (piece.isPunctuation()) {
      std::cout << "mark   " << text::utf16ToUtf8(*piece.mark) << "\n";
      continue;
    }
    std::string line;
    // Phones within a group are parted by spaces and groups by " | ", so two groups print as
    // "words  h aɪ | ð ɛ ɹ".
    for (const tinyvoca::Phones& group : piece.groups) line += (line.empty() ? "" : " | ") + phoneText(group);
    std::cout << "words  " << line << "\n";
  }
  const tinyvoca::Phonemized tokens = dizione->phonemize(text);
  // ids, stress and symbols are parallel lists: index k names the same token in each, and the
  // length of ids bounds all three.
  for (std::size_t k = 0; k < tokens.ids.size(); ++k) {
    std::cout << "token  " << tokens.ids[k] << " " << tokens.stress[k] << " " << text::utf16ToUtf8(tokens.symbols[k])
              << "\n";
  }
}

// Loads only the letter-to-sound network and not the whole front end. Each input line gives one
// output line, blank ones included, so a reader can pair them by position as well as by word.
void guess(const std::filesystem::path& assets) {
  const tinyvoca::DizioneData data = tinyvoca::readAssetFolder(assets);
  const tinyvoca::G2pModel model = tinyvoca::G2pModel::load(data.g2pText, data.g2pArrays);
  std::string word;
  while (std::getline(std::cin, word)) {
    // getline removes only the newline, so the carriage return of a Windows line end would
    // otherwise be taken as a letter of the word.
    if (!word.empty() && word.back() == '\r') word.pop_back();
    std::string said;
    for (const std::u16string& symbol : model.predict(text::utf8ToUtf16(word))) {
      said += (said.empty() ? "" : " ") + text::utf16ToUtf8(symbol);
    }
    std::cout << word << '\t' << said << '\n';
  }
}

// Parses rows of a word, a tab and symbols parted by spaces, converts each to phone text and holds
// them all in memory, because the sort needs the complete list before the first row is written.
void lexicon(const std::filesystem::path& arpabetFile, const std::filesystem::path& alignFile,
             const std::filesystem::path& output) {
  const tinyvoca::Aligner aligner = tinyvoca::Aligner::fromJson(readFile(alignFile));
  std::vector<std::pair<std::u16string, std::string>> entries;
  std::size_t unaligned = 0;
  const std::string source = readFile(arpabetFile);
  std::size_t at = 0;
  while (at < source.size()) {
    std::size_t end = source.find('\n', at);
    // A last line without a newline runs to the end of the source; at then becomes size + 1 and
    // the loop ends.
    if (end == std::string::npos) end = source.size();
    const std::string line = source.substr(at, end - at);
    at = end + 1;
    const std::size_t tab = line.find('\t');
    // Lines without a tab are passed over and not counted in the summary.
    if (tab == std::string::npos) continue;
    const std::u16string word = text::utf8ToUtf16(line.substr(0, tab));
    std::vector<std::u16string> symbols;
    std::size_t s = tab + 1;
    while (s < line.size()) {
      std::size_t space = line.find(' ', s);
      if (space == std::string::npos) space = line.size();
      // Skips the empty stretch between two spaces, so "K  AE T" still gives three symbols.
      if (space > s) symbols.push_back(text::utf8ToUtf16(line.substr(s, space - s)));
      s = space + 1;
    }
    const auto chunks = aligner.align(word, symbols);
    // A word that cannot be aligned is kept: convert gets an empty span of letters for it, and
    // only the count in the summary tells of it.
    if (!chunks) ++unaligned;
    // The span only points into chunks, which therefore has to stay alive until convert has
    // returned.
    const auto letters = chunks ? std::span<const std::u16string>(*chunks) : std::span<const std::u16string>();
    entries.emplace_back(word, phoneText(tinyvoca::convert(word, symbols, letters)));
  }
  // Sorts while the words are still UTF-16, because UTF-8 bytes order differently: a surrogate
  // pair comes before U+FF21 here but after it in UTF-8. Equal words stay as separate rows,
  // ordered by their phones.
  std::sort(entries.begin(), entries.end());
  gzFile out = gzopen(output.c_str(), "wb9");
  if (out == nullptr) throw std::runtime_error("The file " + output.string() + " could not be written.");
  for (const auto& [word, phones] : entries) {
    const std::string row = text::utf16ToUtf8(word) + "\t" + phones + "\n";
    gzwrite(out, row.data(), static_cast<unsigned>(row.size()));
  }
  // Closing writes out what zlib still buffers, so a full disk may show only at this point.
  if (gzclose(out) != Z_OK) throw std::runtime_error("The file " + output.string() + " could not be written.");
  std::cerr << entries.size() << " entries, " << unaligned << " without an alignment\n";
}

void speak(const std::filesystem::path& dataFolder, const tinyvoca::TinyVocaVoice& voice, const std::string& input,
           const std::filesystem::path& output) {
  const auto assets = tinyvoca::TinyVocaAssets::fromBundle(tinyvoca::TinyVocaAssets::root(dataFolder));
  auto session = tinyvoca::Ort::open(std::nullopt)->session(assets.modelBytes, 2);
  tinyvoca::TinyVocaModel model(session, tinyvoca::dizioneFrontend(assets.dataFiles, assets.textTables));
  std::vector<float> samples;
  // Only NothingToSay is handled here; samples then stays empty and a WAV without sound is still
  // written. Other errors pass on to speakCommand.
  try {
    samples = model.speak(platform::toUtf16(input), voice, [] { return false; });
  } catch (const tinyvoca::NothingToSay&) {
    // Nothing readable is silence, as the engine gives it.
  }
  const std::vector<std::uint8_t> wav =
      voices::VoiceAudio(std::move(samples), tinyvoca::TinyVocaModel::sampleRate).toWav();
  // Opened only after the speech is made, so a failure before this leaves an existing output file
  // as it was.
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // Flushing brings a write error out here, where it can be reported; the destructor would swallow
  // it. A failed open is caught too, since the stream keeps its failed state.
  if (!out.flush()) throw std::runtime_error("The file " + output.string() + " could not be written.");
}

int speakCommand(int argc, char** argv) {
  std::error_code ignored;
  // The link leads to the running program itself, so the default folder does not depend on the
  // working directory. If it cannot be read, the path is empty and the default becomes a relative
  // "data".
  std::filesystem::path dataFolder = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "data";
  tinyvoca::TinyVocaVoice voice = tinyvoca::TinyVocaVoice::m2;
  std::vector<std::string> rest;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--data" && i + 1 < argc) {
      dataFolder = argv[++i];
    } else if (argument == "--voice" && i + 1 < argc) {
      // An unknown voice ends with the usage text before any asset is loaded.
      const auto chosen = tinyvoca::TinyVocaVoice::byId(argv[++i]);
      if (!chosen) return usage();
      voice = *chosen;
    } else {
      rest.push_back(argument);
    }
  }
  // Options may stand before, between or after the plain arguments, of which exactly two must
  // remain: the text, then the output file.
  if (rest.size() != 2) return usage();
  try {
    speak(dataFolder, voice, rest[0], rest[1]);
  } catch (const std::exception& e) {
    std::cerr << tinyvoca::describeError(e) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

// Handles speak, lexicon and guess first, as each has its own argument rules, and leaves the
// shared option loop to normalize and phonemize. A lexicon call with the wrong number of arguments
// matches no branch and ends in the usage text.
int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "speak") return speakCommand(argc, argv);
  if (argc == 5 && std::string(argv[1]) == "lexicon") {
    try {
      lexicon(argv[2], argv[3], argv[4]);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (argc >= 2 && std::string(argv[1]) == "guess") {
    std::filesystem::path assets = std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "assets";
    // guess takes its words from standard input, so the only forms allowed are no argument at all
    // or --assets with a folder.
    if (argc == 4 && std::string(argv[2]) == "--assets") {
      assets = argv[3];
    } else if (argc != 2) {
      return usage();
    }
    try {
      guess(assets);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (argc < 3) return usage();
  const std::string command = argv[1];
  if (command != "normalize" && command != "phonemize") return usage();
  const std::filesystem::path fixtures(TINYVOCA_FIXTURE_DIR);
  std::filesystem::path tables = fixtures / "assets", wordFile = fixtures / "words.txt", assets = fixtures / "assets";
  std::string input;
  // A separate flag, because an empty TEXT is a valid argument and must still make a second one an
  // error.
  bool given = false;
  for (int i = 2; i < argc; ++i) {
    const std::string argument = argv[i];
    if (command == "normalize" && (argument == "--tables" || argument == "--words") && i + 1 < argc) {
      (argument == "--tables" ? tables : wordFile) = argv[++i];
    } else if (command == "phonemize" && argument == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (!given) {
      input = argument;
      given = true;
    } else {
      return usage();
    }
  }
  try {
    if (command == "normalize") {
      normalize(tables, wordFile, input);
    } else {
      phonemize(assets, input);
    }
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
