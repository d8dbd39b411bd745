#pragma once

#include "tavro/audio/engines/http_model_downloader.hpp"

#include <tavro_ai/llm/cancel_token.hpp>
#include <tavro_platform/async/task.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The model files the on-device voices need, downloaded by the author into
// the support folder. A pack is installed when every file is there with
// exactly its catalogued size; nothing else is remembered.
namespace tavro::audio {

// In the catalogue's order.
enum class VoicePack { design, natural, light, design4, natural4, light4, zezuz };
inline constexpr std::array<VoicePack, 7> kAllVoicePacks{VoicePack::design,  VoicePack::natural,  VoicePack::light,
                                                         VoicePack::design4, VoicePack::natural4, VoicePack::light4,
                                                         VoicePack::zezuz};

// What a pack is called and what it gives the author.
struct VoicePackWords {
  std::string_view title;
  std::string_view description;
};
VoicePackWords voicePackWords(VoicePack pack);

struct VoicePackFile {
  std::string name;
  std::int64_t size = 0;
  // The SHA-256 the download must have (lower-case hexadecimal), where the
  // catalogue knows it; a download that differs is refused and removed.
  std::optional<std::string> sha256;
  bool operator==(const VoicePackFile&) const = default;
};

// The files of every pack with their exact sizes and where they come from.
struct VoicePackFiles {
  std::map<VoicePack, VoicePackFile> models;  // the model file of each pack
  VoicePackFile codec;                        // shared by every pack but zezuz
  VoicePackFile backbone;
  VoicePackFile speakerEncoder;
  VoicePackFile fullDecoder;  // downloaded, converted, then removed
  VoicePackFile decoder8;     // made on this machine from the full decoder
  std::string zezuzSource;    // the address of the folder holding the Zezuz files
  std::string qwenSource;     // the same for the codec and the talker models
  // Besides the hub's own host, the domains the hub may send a download on
  // to (its delivery network), over https only.
  std::vector<std::string> fileDomains;

  // The published files on the model hub at hubBase ("https://..."), the
  // talker models under the account that publishes them.
  static VoicePackFiles published(const std::string& hubBase, const std::string& qwenAccount);

  // Bytes to download: the Zezuz download set, else the model file alone.
  std::int64_t downloadBytes(VoicePack pack) const;
  // What an installed pack holds on disk.
  std::int64_t installedBytes(VoicePack pack) const;
  bool isZezuzFile(const VoicePackFile& file) const;
};

// A downloaded file of the right size whose bytes are not a model of its
// kind: it is removed, with the unfinished files beside it, and the sentence says the file was damaged, not that the
// connection failed, naming the file and no folder.
class DamagedDownload : public std::runtime_error {
 public:
  explicit DamagedDownload(const std::string& file)
      : std::runtime_error("The downloaded file " + file +
                           " is damaged, so Tavro removed it and installed nothing. Try again later.") {}
};

class VoicePacksRepository {
 public:
  // Converts the full Zezuz decoder into the 8-bit one, reporting 0..1.
  using DecoderPreparer =
      std::function<platform::Task<void>(std::string full, std::string decoder8, std::function<void(double)>)>;
  using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

  VoicePacksRepository(std::filesystem::path supportFolder, HttpModelDownloader* downloader, DecoderPreparer preparer,
                       VoicePackFiles files);

  const std::filesystem::path& supportFolder() const { return supportFolder_; }
  const VoicePackFiles& files() const { return files_; }
  std::filesystem::path dir() const;
  std::filesystem::path zezuzDir() const;
  std::filesystem::path pathOf(const VoicePackFile& file) const;
  std::filesystem::path codecPath() const { return pathOf(files_.codec); }
  // There with exactly its size.
  bool has(const VoicePackFile& file) const;
  bool isInstalled(VoicePack pack) const;
  // What a download of the pack fetches now: its files not yet here (the
  // shared codec with the first talker pack), so the size shown is the
  // size downloaded.
  std::vector<VoicePackFile> missingFiles(VoicePack pack) const;
  // The bytes of the pack's own files here while it is not installed: a
  // download stopped part way keeps its finished files.
  std::int64_t bytesHereUnfinished(VoicePack pack) const;

  // Fetches what is missing into "<file>.part" and moves each into place
  // only at exactly its size, and, where the catalogue names no SHA-256,
  // only when its structure holds (DamagedDownload); finished files stay
  // when a later one fails, and a folder it made is left only holding one.
  platform::Task<void> download(VoicePack pack, ai::CancelToken cancel, Progress onProgress);
  platform::Task<void> remove(VoicePack pack);

 private:
  std::string sourceOf(const VoicePackFile& file) const;
  platform::Task<void> fetch(const VoicePackFile& file, ai::CancelToken cancel, Progress onProgress, std::int64_t done,
                             std::int64_t total);
  // The download's files and the decoder's conversion, into folders made.
  platform::Task<void> fetchPack(VoicePack pack, ai::CancelToken cancel, Progress onProgress);

  std::filesystem::path supportFolder_;
  HttpModelDownloader* downloader_;
  DecoderPreparer preparer_;
  VoicePackFiles files_;
};

}  // namespace tavro::audio
