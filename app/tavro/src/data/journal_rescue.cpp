/*
 * Holds document texts by project and path in memory, and writes the whole set to disk after each
 * change, in up to two places: one half of a preallocated reserve file, and a separate crash copy
 * replaced by rename. Each copy carries a growing sequence number, and the first use reads back
 * the intact copy with the highest one. The tasks reach the shared state through the worker and
 * open it before touching the entries, since a store made before reading back would number its
 * copy from the start again.
 */
#include "tavro/data/journal_rescue.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tavro::data {

std::string toString(JournalSafety safety) {
  switch (safety) {
    case JournalSafety::journal: return "JournalSafety.journal";
    case JournalSafety::crashCopy: return "JournalSafety.crashCopy";
    case JournalSafety::none: return "JournalSafety.none";
  }
  // Reached only by a value outside the enumerators.
  return "JournalSafety.none";
}

namespace {

// A copy is a frame: the magic, the payload's length and checksum, then the
// payload; a torn write fails the checksum and the copy is not used.
constexpr std::string_view kMagic = "TVRESCUE";
// The magic is at bytes 0 to 7, the length at 8 to 15 and the checksum at 16 to 23, so the payload
// starts at 24. payloadOf reads by these offsets and State::frame must write in the same order.
constexpr std::size_t kHeader = 8 + 8 + 8;
constexpr std::string_view kPayloadStart = "tavro-journal-rescue 1\n";
constexpr const char* kCrashCopyName = "journal-rescue";
// The reserve is taken only where the disk has this many times its size free.
constexpr std::uint64_t kRoomToSpare = 8;

// Each byte is mixed in before the multiplication, so the order of the bytes counts as well as
// their values. Overflow wraps, as unsigned arithmetic does. With other constants, copies already
// on disk would no longer pass payloadOf.
std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Lowest byte first whatever the machine's own order: 258 is written as 2, 1 and six zeros, and
// getNumber builds it up again from the last byte down.
void putNumber(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::uint64_t getNumber(std::string_view in) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in[static_cast<std::size_t>(i)]);
  return value;
}

// The payload of a frame, or none when the bytes hold no whole frame.
std::optional<std::string_view> payloadOf(std::string_view bytes) {
  if (bytes.size() < kHeader || bytes.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  const std::uint64_t length = getNumber(bytes.substr(8, 8));
  // Subtracting from the size, known to be at least a header, cannot wrap, where adding the header
  // to a damaged, huge length could. A shorter length is fine: a reserve half usually has older
  // bytes or zeros after its frame.
  if (length > bytes.size() - kHeader) return std::nullopt;
  const std::string_view payload = bytes.substr(kHeader, length);
  if (checksum(payload) != getNumber(bytes.substr(16, 8))) return std::nullopt;
  return payload;
}

// A write may take only part of the bytes: if 60 of 100 go out, the next round writes the other 40
// at 60 further on. An interrupted call is repeated; any other error, or no progress, gives false
// with part of the bytes possibly written.
bool writeAll(FileLayer& files, int fd, std::string_view bytes, off_t offset) {
  while (!bytes.empty()) {
    const ssize_t n = files.pwrite(fd, bytes.data(), bytes.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    offset += n;
  }
  return true;
}

// None means the file could not be opened, which includes a link as the path's last part. A start
// at or past the end gives an empty string, and a failed read gives what came before it; payloadOf
// then turns such pieces away.
std::optional<std::string> readAll(FileLayer& files, const std::string& path, std::uint64_t from = 0,
                                   std::optional<std::uint64_t> length = std::nullopt) {
  const int fd = files.open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW, 0);
  if (fd < 0) return std::nullopt;
  const off_t size = files.size(fd);
  std::string bytes;
  if (size > 0 && static_cast<std::uint64_t>(size) > from) {
    bytes.resize(std::min<std::uint64_t>(length.value_or(static_cast<std::uint64_t>(size)),
                                         static_cast<std::uint64_t>(size) - from));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = files.pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(from + done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
  }
  files.close(fd);
  return bytes;
}

// Takes one line off the front of the view and moves the view past its line feed. The exception
// for a missing line feed ends in State::parse, which then gives none.
std::string line(std::string_view& in) {
  const std::size_t end = in.find('\n');
  if (end == std::string_view::npos) throw std::runtime_error("cut short");
  std::string taken(in.substr(0, end));
  in.remove_prefix(end + 1);
  return taken;
}

}  // namespace

// Has no lock of its own: the tasks touch it inside worker_ jobs, each of which holds a share of
// it. The file layer is only referred to, so it must outlive the last such job.
struct JournalRescue::State {
  Places places;
  FileLayer& files;
  std::map<std::pair<std::string, std::string>, Entry> entries;
  std::uint64_t sequence = 0;
  std::uint64_t slotBytes = 0;  // each of the reserve's two halves
  bool opened = false;

  std::string payload() const {
    std::string out(kPayloadStart);
    out += "seq " + std::to_string(sequence) + "\n";
    for (const auto& [key, entry] : entries) {
      // An entry of project p1, path text/a.md, time 5 and text Hi becomes the lines p1,
      // text/a.md, 5, 2 and Hi. The size goes ahead of the text so that the text may hold line
      // feeds itself.
      out += entry.projectId + "\n" + entry.docPath + "\n" + std::to_string(entry.createdAt) + "\n" +
             std::to_string(entry.content.size()) + "\n";
      out += entry.content;
      out += "\n";
    }
    return out;
  }

  static std::string frame(const std::string& payload) {
    std::string out(kMagic);
    putNumber(out, payload.size());
    putNumber(out, checksum(payload));
    out += payload;
    return out;
  }

  // The sequence number and entries of a payload; none when it is not one.
  static std::optional<std::pair<std::uint64_t, std::map<std::pair<std::string, std::string>, Entry>>> parse(
      std::string_view in) {
    // A number that cannot be read throws from the standard conversions, and the handler makes
    // that none. One bad entry rejects the whole copy, so entries are never taken from half of
    // one.
    try {
      if (!in.starts_with(kPayloadStart)) return std::nullopt;
      in.remove_prefix(kPayloadStart.size());
      const std::string seq = line(in);
      if (!seq.starts_with("seq ")) return std::nullopt;
      std::pair<std::uint64_t, std::map<std::pair<std::string, std::string>, Entry>> result{std::stoull(seq.substr(4)),
                                                                                            {}};
      while (!in.empty()) {
        Entry entry;
        entry.projectId = line(in);
        entry.docPath = line(in);
        entry.createdAt = std::stoll(line(in));
        const std::size_t length = std::stoull(line(in));
        // The line feed that payload() puts after the text must stand exactly where the size says,
        // or the size and the text do not belong together.
        if (length + 1 > in.size() || in[length] != '\n') return std::nullopt;
        entry.content = std::string(in.substr(0, length));
        in.remove_prefix(length + 1);
        result.second[{entry.projectId, entry.docPath}] = std::move(entry);
      }
      return result;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // The reserve takes its space now, while the disk has some.
  void takeReserve() {
    if (!places.reserveFile) return;
    // Opened without truncating, since the file may hold the copies of an earlier run that
    // readBack is about to read.
    const int fd = files.open(*places.reserveFile, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return;
    const off_t before = files.size(fd);
    off_t size = before;
    // On a disk nearly full already the reserve would take the room the
    // saves need: it is taken only with room to spare.
    const std::string folder = places.reserveFile->substr(0, places.reserveFile->rfind('/') + 1);
    const std::optional<std::uint64_t> free = files.freeBytes(folder);
    // With a reserve of 1 MiB, 8 MiB must be free. When the free space is unknown the reserve is
    // not grown, but one already on disk is still used at the size it has.
    const bool roomToSpare = free && *free >= kRoomToSpare * places.reserveBytes;
    const bool allocated = size >= 0 && static_cast<std::uint64_t>(size) < places.reserveBytes && roomToSpare &&
                           files.allocate(fd, static_cast<off_t>(places.reserveBytes)) == 0;
    if (!allocated && size >= 0 && static_cast<std::uint64_t>(size) < places.reserveBytes && roomToSpare) {
      // A file system that cannot allocate ahead gets zeros written.
      static const std::array<char, 1 << 16> zeros{};
      while (static_cast<std::uint64_t>(size) < places.reserveBytes) {
        const std::size_t chunk =
            std::min<std::uint64_t>(zeros.size(), places.reserveBytes - static_cast<std::uint64_t>(size));
        const ssize_t n = files.pwrite(fd, zeros.data(), chunk, size);
        if (n <= 0) break;  // the disk gives no more: the reserve is what it has
        size += n;
      }
    }
    // Asked again because allocating changes the file without changing this variable. A reserve
    // that came out smaller still serves, for frames that fit its half: 1000 bytes give two halves
    // of 500.
    size = files.size(fd);
    if (size != before) files.fsync(fd);
    // With no space the halves are 0 bytes long, which makes readBack skip the reserve and
    // writeReserve refuse each frame.
    slotBytes = size > 0 ? static_cast<std::uint64_t>(size) / 2 : 0;
    files.close(fd);
  }

  void readBack() {
    std::vector<std::string> copies;
    if (places.reserveFile && slotBytes > 0) {
      for (int slot = 0; slot < 2; ++slot) {
        if (auto bytes = readAll(files, *places.reserveFile, slot * slotBytes, slotBytes))
          copies.push_back(std::move(*bytes));
      }
    }
    if (places.crashCopyFolder) {
      if (auto bytes = readAll(files, *places.crashCopyFolder + "/" + kCrashCopyName))
        copies.push_back(std::move(*bytes));
    }
    bool taken = false;
    for (const std::string& copy : copies) {
      const auto payload = payloadOf(copy);
      if (!payload) continue;
      auto parsed = parse(*payload);
      // On equal numbers the copy read first stays, so the reserve goes before the crash copy.
      // With 4 and 5 in the halves and 5 in the crash copy, the second half is taken. A sequence
      // of 0 is still accepted from the first good copy, thanks to the flag.
      if (!parsed || (taken && parsed->first <= sequence)) continue;
      taken = true;
      sequence = parsed->first;
      entries = std::move(parsed->second);
    }
  }

  // In place, into the half the newest copy is not in; needs no new space.
  bool writeReserve(const std::string& framed) {
    if (!places.reserveFile || framed.size() > slotBytes) return false;
    const int fd = files.open(*places.reserveFile, O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0);
    if (fd < 0) return false;
    // The parity of the sequence picks the half: with halves of 512 bytes, number 7 goes to offset
    // 512 and number 8 to offset 0. A write torn at 8 thus leaves 7 whole.
    const bool written =
        writeAll(files, fd, framed, static_cast<off_t>((sequence % 2) * slotBytes)) && files.fsync(fd) == 0;
    // The close comes first in the condition so that the file is closed after a failed write too.
    return files.close(fd) == 0 && written;
  }

  // A new file moved over the last one.
  bool writeCrashCopy(const std::string& framed) {
    if (!places.crashCopyFolder) return false;
    const std::string target = *places.crashCopyFolder + "/" + kCrashCopyName;
    const std::string temporary = target + ".tmp";
    const int fd = files.open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // Synced before the rename, so that the name does not come to point at a file whose bytes
    // never reached the disk.
    const bool written = writeAll(files, fd, framed, 0) && files.fsync(fd) == 0;
    // The rename is tried only after a good write and close. On any failure the temporary file
    // goes and the last crash copy stays as it was.
    if (files.close(fd) != 0 || !written || files.rename(temporary, target) != 0) {
      files.unlink(temporary);
      return false;
    }
    return true;
  }

  JournalSafety store() {
    // Raised before the payload is built, so that the new copy outranks the older ones in readBack
    // and goes to its own half.
    ++sequence;
    const std::string framed = frame(payload());
    const bool reserved = writeReserve(framed);
    // Written even when the reserve succeeded, so either place can serve alone later. The result
    // names the reserve first, and none means that the entries are held in memory only.
    const bool copied = writeCrashCopy(framed);
    return reserved ? JournalSafety::journal : copied ? JournalSafety::crashCopy : JournalSafety::none;
  }

  void open() {
    if (opened) return;
    // Set before the work, so a reserve that could not be taken is not tried again by this object.
    opened = true;
    if (places.crashCopyFolder) files.mkdir(*places.crashCopyFolder, 0700);
    // Must come before readBack, which needs the size of the halves to find the copies in the
    // reserve.
    takeReserve();
    readBack();
  }
};

JournalRescue::JournalRescue(Places places, FileLayer& files)
    : state_(std::make_shared<State>(State{std::move(places), files, {}, 0, 0, false})) {}

JournalRescue::~JournalRescue() = default;

// Read outside the worker, which works because the places are not changed after construction.
const JournalRescue::Places& JournalRescue::places() const { return state_->places; }

Task<void> JournalRescue::open() {
  return worker_.run([state = state_](const platform::CancellationToken&) { state->open(); });
}

Task<JournalSafety> JournalRescue::keep(Entry entry) {
  return worker_.run([state = state_, entry = std::move(entry)](const platform::CancellationToken&) mutable {
    state->open();
    // A later text for the same document replaces the earlier one; other entries stay and are
    // written again with it.
    state->entries[{entry.projectId, entry.docPath}] = std::move(entry);
    return state->store();
  });
}

Task<std::optional<JournalRescue::Entry>> JournalRescue::find(std::string projectId, std::string docPath) {
  return worker_.run([state = state_, key = std::make_pair(std::move(projectId), std::move(docPath))](
                         const platform::CancellationToken&) -> std::optional<Entry> {
    state->open();
    auto found = state->entries.find(key);
    if (found == state->entries.end()) return std::nullopt;
    return found->second;
  });
}

Task<void> JournalRescue::drop(std::string projectId, std::string docPath) {
  return worker_.run([state = state_, key = std::make_pair(std::move(projectId), std::move(docPath))](
                         const platform::CancellationToken&) {
    state->open();
    // Nothing held under the key means nothing to write. Otherwise the smaller set is stored, or
    // the dropped text would come back at the next start.
    if (state->entries.erase(key) == 0) return;
    state->store();
  });
}

}  // namespace tavro::data
