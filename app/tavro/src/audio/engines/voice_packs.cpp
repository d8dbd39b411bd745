#include "tavro/audio/engines/voice_packs.hpp"

#include <tavro_dictation/model_download.hpp>
#include <tavro_platform/http/model_files.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tavro::audio {

namespace {

const char* const kZezuzRepository = "Zyphra/ZEZUZ3-Mini/resolve/d2d142a86b1e6aeb4252679673c86ecd86177bf8/gguf";
const char* const kQwenRepository = "Qwen3-TTS-GGUF/resolve/b7ee2e8c7459c3bea99da23e3d178125a7d1713c";

std::int64_t sizeOnDisk(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return -1;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : static_cast<std::int64_t>(size);
}

// The ".part" files of a folder: what an interrupted or refused download left.
void removeUnfinished(const std::filesystem::path& folder) {
  std::error_code error;
  for (auto it = std::filesystem::directory_iterator(folder, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    if (it->path().extension() == ".part") std::filesystem::remove(it->path(), ignored);
  }
}

void removeIfThere(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

constexpr std::pair<VoicePack, VoicePackWords> kPackWords[] = {
    {VoicePack::design, {"Voice design", "Make new voices from a description"}},
    {VoicePack::natural,
     {"Natural voices", "Speaks saved voices with the most natural flow. Best with a graphics card."}},
    {VoicePack::light, {"Light voices", "Speaks saved voices with a smaller model, for laptops and phones"}},
    {VoicePack::design4, {"Voice design, 4-bit", "Make new voices from a description, in less memory"}},
    {VoicePack::natural4, {"Natural voices, 4-bit", "Speaks saved voices with the most natural flow, in less memory"}},
    {VoicePack::light4, {"Light voices, 4-bit", "Speaks saved voices with a smaller model, in less memory"}},
    {VoicePack::zezuz,
     {"Voices for this device",
      "Reads your saved voices on devices too slow for natural voices (ZEZUZ3-Mini). New "
      "voices are still made with Voice design."}},
};

}  // namespace

VoicePackWords voicePackWords(VoicePack pack) {
  for (const auto& [which, words] : kPackWords) {
    if (which == pack) return words;
  }
  return {};
}

VoicePackFiles VoicePackFiles::published(const std::string& hubBase, const std::string& qwenAccount) {
  VoicePackFiles files;
  files.models = {{VoicePack::design, {"qwen-talker-1.7b-voicedesign-Q8_0.gguf", 2'042'833'824, std::nullopt}},
                  {VoicePack::natural, {"qwen-talker-1.7b-base-Q8_0.gguf", 2'079'448'256, std::nullopt}},
                  {VoicePack::light, {"qwen-talker-0.6b-base-Q8_0.gguf", 992'615'488, std::nullopt}},
                  {VoicePack::design4, {"qwen-talker-1.7b-voicedesign-Q4_K_M.gguf", 1'182'630'816, std::nullopt}},
                  {VoicePack::natural4, {"qwen-talker-1.7b-base-Q4_K_M.gguf", 1'219'245'248, std::nullopt}},
                  {VoicePack::light4, {"qwen-talker-0.6b-base-Q4_K_M.gguf", 628'905'056, std::nullopt}},
                  {VoicePack::zezuz, {"backbone-ptq.gguf", 663'150'624, std::nullopt}}};
  files.codec = {"qwen-tokenizer-12hz-Q8_0.gguf", 291'150'624, std::nullopt};
  files.backbone = {"backbone-ptq.gguf", 663'150'624, std::nullopt};
  files.speakerEncoder = {"spk-encoder.gguf", 45'385'728, std::nullopt};
  files.fullDecoder = {"zac-keep2.gguf", 452'325'440, std::nullopt};
  files.decoder8 = {"zac-keep2-q8_0.gguf", 236'625'184, std::nullopt};
  files.zezuzSource = hubBase + "/" + kZezuzRepository;
  files.qwenSource = hubBase + "/" + qwenAccount + "/" + kQwenRepository;
  return files;
}

std::int64_t VoicePackFiles::downloadBytes(VoicePack pack) const {
  if (pack == VoicePack::zezuz) return backbone.size + speakerEncoder.size + fullDecoder.size;
  return models.at(pack).size;
}

std::int64_t VoicePackFiles::installedBytes(VoicePack pack) const {
  if (pack == VoicePack::zezuz) return backbone.size + speakerEncoder.size + decoder8.size;
  return models.at(pack).size;
}

bool VoicePackFiles::isZezuzFile(const VoicePackFile& file) const {
  return file == backbone || file == speakerEncoder || file == fullDecoder || file == decoder8;
}

VoicePacksRepository::VoicePacksRepository(std::filesystem::path supportFolder, HttpModelDownloader* downloader,
                                           DecoderPreparer preparer, VoicePackFiles files)
    : supportFolder_(std::move(supportFolder)),
      downloader_(downloader),
      preparer_(std::move(preparer)),
      files_(std::move(files)) {}

std::filesystem::path VoicePacksRepository::dir() const { return supportFolder_ / "voices" / "models"; }
std::filesystem::path VoicePacksRepository::zezuzDir() const { return dir() / "zezuz3"; }

std::filesystem::path VoicePacksRepository::pathOf(const VoicePackFile& file) const {
  return (files_.isZezuzFile(file) ? zezuzDir() : dir()) / file.name;
}

std::string VoicePacksRepository::sourceOf(const VoicePackFile& file) const {
  return (files_.isZezuzFile(file) ? files_.zezuzSource : files_.qwenSource) + "/" + file.name;
}

bool VoicePacksRepository::has(const VoicePackFile& file) const { return sizeOnDisk(pathOf(file)) == file.size; }

bool VoicePacksRepository::isInstalled(VoicePack pack) const {
  if (pack == VoicePack::zezuz) return has(files_.backbone) && has(files_.speakerEncoder) && has(files_.decoder8);
  return has(files_.models.at(pack)) && has(files_.codec);
}

std::vector<VoicePackFile> VoicePacksRepository::missingFiles(VoicePack pack) const {
  const bool zezuz = pack == VoicePack::zezuz;
  const std::vector<VoicePackFile> candidates =
      zezuz ? std::vector{files_.backbone, files_.speakerEncoder, files_.fullDecoder}
            : std::vector{files_.codec, files_.models.at(pack)};
  const bool decoderReady = has(files_.decoder8);
  std::vector<VoicePackFile> missing;
  for (const auto& file : candidates) {
    if (zezuz && file == files_.fullDecoder && decoderReady) continue;
    if (!has(file)) missing.push_back(file);
  }
  return missing;
}

std::int64_t VoicePacksRepository::bytesHereUnfinished(VoicePack pack) const {
  if (isInstalled(pack)) return 0;
  const std::vector<VoicePackFile> own = pack == VoicePack::zezuz ? std::vector{files_.backbone, files_.speakerEncoder,
                                                                                files_.fullDecoder, files_.decoder8}
                                                                  : std::vector{files_.models.at(pack)};
  std::int64_t sum = 0;
  for (const auto& file : own) {
    if (has(file)) sum += file.size;
  }
  return sum;
}

platform::Task<void> VoicePacksRepository::fetch(const VoicePackFile& file, ai::CancelToken cancel, Progress onProgress,
                                                 std::int64_t done, std::int64_t total) {
  const std::filesystem::path target = pathOf(file);
  std::filesystem::path part = target;
  part += ".part";
  try {
    if (cancel.isCancelled()) throw DownloadCancelled();
    if (!downloader_) throw std::runtime_error("Tavro cannot download voice packs in this build.");
    platform::Task<std::string> streaming = downloader_->download(
        sourceOf(file), part, cancel,
        [&](std::int64_t received) {
          if (onProgress) onProgress(done + std::min(std::max<std::int64_t>(received, 0), file.size), total);
        },
        files_.fileDomains);
    // A server that breaks off mid-file leaves the file short: that is what
    // the author is told, not a lost connection.
    std::string sha256;
    bool brokeOff = false;
    try {
      sha256 = co_await streaming;
    } catch (const platform::HttpError& error) {
      if (error.kind() != platform::HttpError::Kind::brokeOff || sizeOnDisk(part) >= file.size) throw;
      brokeOff = true;
    }
    if (cancel.isCancelled()) throw DownloadCancelled();
    const std::int64_t got = std::max<std::int64_t>(sizeOnDisk(part), 0);
    if (brokeOff || got != file.size) throw dictation::WrongSizeDownload(file.name, got, file.size);
    if (file.sha256 && sha256 != *file.sha256) {
      throw platform::HttpError(platform::HttpError::Kind::other,
                                file.name + ": the download is not the published file (its SHA-256 differs)");
    }
    if (!file.sha256 && platform::modelFileDamage(part, platform::modelFileKindOf(file.name))) {
      throw DamagedDownload(file.name);
    }
    std::filesystem::rename(part, target);
  } catch (const DamagedDownload&) {
    removeUnfinished(target.parent_path());
    throw;
  } catch (...) {
    removeIfThere(part);
    throw;
  }
}

platform::Task<void> VoicePacksRepository::download(VoicePack pack, ai::CancelToken cancel, Progress onProgress) {
  const bool zezuz = pack == VoicePack::zezuz;
  if (zezuz && !preparer_) throw std::logic_error("ZEZUZ3 isn\u2019t in this build.");
  const std::filesystem::path folder = zezuz ? zezuzDir() : dir();
  // The folders this download makes, deepest first: one that it fails to
  // fill holds nothing to resume from.
  std::vector<std::filesystem::path> made;
  for (std::filesystem::path at = folder; at != supportFolder_ && !std::filesystem::exists(at); at = at.parent_path()) {
    made.push_back(at);
  }
  std::filesystem::create_directories(folder);
  std::exception_ptr failure;
  try {
    platform::Task<void> fetching = fetchPack(pack, std::move(cancel), std::move(onProgress));
    co_await fetching;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  for (const std::filesystem::path& at : made) {
    std::error_code ignored;
    std::filesystem::remove(at, ignored);  // only when empty
  }
  std::rethrow_exception(failure);
}

platform::Task<void> VoicePacksRepository::fetchPack(VoicePack pack, ai::CancelToken cancel, Progress onProgress) {
  const bool zezuz = pack == VoicePack::zezuz;
  const std::vector<VoicePackFile> missing = missingFiles(pack);
  const bool convert = zezuz && !has(files_.decoder8);
  std::int64_t sum = 0;
  for (const auto& file : missing) sum += file.size;
  const std::int64_t share = convert ? std::clamp<std::int64_t>(sum / 10, 1, std::int64_t{1} << 40) : 0;
  const std::int64_t total = sum + share;
  std::int64_t done = 0;
  for (const auto& file : missing) {
    platform::Task<void> fetching = fetch(file, cancel, onProgress, done, total);
    co_await fetching;
    done += file.size;
    if (onProgress) onProgress(done, total);
  }
  if (!convert) co_return;
  if (cancel.isCancelled()) throw DownloadCancelled();
  const std::filesystem::path decoder8 = pathOf(files_.decoder8);
  platform::Task<void> preparing =
      preparer_(pathOf(files_.fullDecoder).string(), decoder8.string(), [&, done, total, share](double x) {
        if (onProgress) onProgress(done + std::llround(static_cast<double>(share) * std::clamp(x, 0.0, 1.0)), total);
      });
  std::exception_ptr damaged;
  try {
    co_await preparing;
  } catch (const DamagedDownload&) {
    damaged = std::current_exception();
  }
  if (damaged) {
    // Nothing of a pack with a damaged file stays to count as begun.
    std::error_code ignored;
    std::filesystem::remove_all(zezuzDir(), ignored);
    std::rethrow_exception(damaged);
  }
  if (!has(files_.decoder8)) {
    removeIfThere(decoder8);
    throw std::filesystem::filesystem_error("The voice decoder came out the wrong size",
                                            std::make_error_code(std::errc::io_error));
  }
  removeIfThere(pathOf(files_.fullDecoder));
  if (onProgress) onProgress(total, total);
}

platform::Task<void> VoicePacksRepository::remove(VoicePack pack) {
  if (pack == VoicePack::zezuz) {
    std::error_code ignored;
    std::filesystem::remove_all(zezuzDir(), ignored);
    co_return;
  }
  removeIfThere(pathOf(files_.models.at(pack)));
  const bool anyQwen = std::any_of(kAllVoicePacks.begin(), kAllVoicePacks.end(),
                                   [this](VoicePack other) { return other != VoicePack::zezuz && isInstalled(other); });
  if (!anyQwen) removeIfThere(codecPath());
  co_return;
}

}  // namespace tavro::audio
