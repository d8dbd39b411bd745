/*
 * Downloads a file or a byte range with blocking curl calls and hands the body to the caller in
 * chunks. get makes one request per hop and decides from the status whether to follow, fail or
 * finish, while onHeader collects the version's names and onBody filters the body through a
 * Transfer shared with get. The caller can pass validator() of one answer to tieTo, and later
 * ranges are then held to that version. The curl handle is reused from call to call, so one object
 * serves one get at a time.
 */
#include "ranged_download.hpp"

#include "tavro_ming/ming_pack.hpp"

#include <tavro_platform/http/redirects.hpp>

#include <curl/curl.h>

#include <cctype>
#include <exception>

namespace tavro::ming {

namespace {

constexpr int mostRequests = 5;

struct Transfer {
  CURL* curl;
  long expected;
  const std::function<void(std::string_view)>* onChunk;
  std::exception_ptr failure;
  bool passing = false;  // the answer is the one asked for, its body the result
  std::string etag;
  std::string lastModified;
  const std::string* tiedTo = nullptr;  // the version a range must be of, when one is named
  bool checked = false;                 // the answer's version has been compared
};

// A weak ETag names content that may differ byte for byte: no ranges of it join up.
std::string validatorOf(const Transfer& transfer) {
  return !transfer.etag.empty() && !transfer.etag.starts_with("W/") ? transfer.etag : transfer.lastModified;
}

// The name must be given in lower case, since only the line's letters are lowered. The line 'ETag:
// "v1"' asked for as "etag" gives "v1" with its quotes kept; a line of another name gives "".
std::string headerValue(std::string_view line, std::string_view name) {
  if (line.size() <= name.size() || line[name.size()] != ':') return {};
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(line[i])) != name[i]) return {};
  }
  std::string_view value = line.substr(name.size() + 1);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' '))
    value.remove_suffix(1);
  return std::string(value);
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // A status line begins a new block of headers, and one request can bring several, such as an
  // interim answer before the final one. Clearing here keeps a validator of an earlier block from
  // being taken for the final one's.
  if (line.starts_with("HTTP/")) {
    transfer->etag.clear();
    transfer->lastModified.clear();
  } else if (std::string etag = headerValue(line, "etag"); !etag.empty()) {
    transfer->etag = std::move(etag);
  } else if (std::string date = headerValue(line, "last-modified"); !date.empty()) {
    transfer->lastModified = std::move(date);
  }
  return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t length = size * count;
  long status = 0;
  curl_easy_getinfo(transfer->curl, CURLINFO_RESPONSE_CODE, &status);
  transfer->passing = status == transfer->expected;
  // Reporting the full length lets curl read a redirect's or an error's body to its end, so get
  // sees the status and not a write error.
  if (!transfer->passing) return length;  // drained
  // A server that ignores If-Range answers 206 with the bytes of whatever
  // version it holds now: its answer must name the version asked for.
  if (status == 206 && transfer->tiedTo && !transfer->checked) {
    // The headers are complete before the first body byte comes, so one comparison, made before
    // onChunk sees anything, covers the whole answer.
    transfer->checked = true;
    if (validatorOf(*transfer) != *transfer->tiedTo) {
      transfer->failure = std::make_exception_ptr(MingSourceChanged());
      return 0;
    }
  }
  // An exception must not unwind through curl's C code. It is kept in the transfer, the 0 returned
  // makes curl stop, and get throws it again.
  try {
    (*transfer->onChunk)(std::string_view(data, length));
  } catch (...) {
    transfer->failure = std::current_exception();
    return 0;
  }
  return length;
}

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

RangedDownload::RangedDownload(std::chrono::seconds stallTimeout, std::vector<std::string> redirectDomains)
    : curl_(curl_easy_init()), stallTimeout_(stallTimeout), redirectDomains_(std::move(redirectDomains)) {
  if (curl_ == nullptr) throw MingDownloadError("the HTTP client could not be made");
}

RangedDownload::~RangedDownload() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

void RangedDownload::get(const std::string& url, std::optional<ByteRange> range,
                         const std::function<void(std::string_view)>& onChunk) {
  CURL* curl = static_cast<CURL*>(curl_);
  static const std::string userAgent = std::string("Tavro/1.0 ") + curl_version();
  if (!platform::isSecureAddress(url)) {
    throw MingDownloadError("Tavro downloads the Ming pack over https only, not from " + url + ".");
  }
  // The tie concerns ranges only: a request for the whole file goes out without If-Range and takes
  // whatever version there is.
  const bool tied = range && !tiedTo_.empty();
  const std::string ifRange = "If-Range: " + tiedTo_;
  curl_slist* headers = tied ? curl_slist_append(nullptr, ifRange.c_str()) : nullptr;
  // curl keeps a pointer to the list and does not copy it, so the list must outlive each request
  // of the loop. The destructor frees it on the throwing paths too.
  struct HeadersFree {
    curl_slist* list;
    ~HeadersFree() { curl_slist_free_all(list); }
  } freeHeaders{headers};
  std::string current = url;
  for (int request = 1;; ++request) {
    // The reset drops the options, among them pointers to the last hop's Transfer, but keeps open
    // connections for reuse.
    curl_easy_reset(curl);
    Transfer transfer{curl, range ? 206L : 200L, &onChunk, nullptr, false, {}, {}, tied ? &tiedTo_ : nullptr};
    std::string rangeText;
    // ByteRange ends one past its last byte while HTTP names the last byte itself: {0, 8} is sent
    // as 0-7.
    if (range) rangeText = std::to_string(range->start) + "-" + std::to_string(range->end - 1);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_URL, current.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    if (range) curl_easy_setopt(curl, CURLOPT_RANGE, rangeText.c_str());
    // No deadline for the whole transfer: only a connection that moves no
    // byte for the stall time is given up.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(stallTimeout_.count()));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(stallTimeout_.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    CURLcode code = curl_easy_perform(curl);
    // This comes before the look at code, because a callback that stopped the transfer shows there
    // only as a write error, which would hide the real reason.
    if (transfer.failure) std::rethrow_exception(transfer.failure);
    if (code != CURLE_OK) throw MingDownloadError(curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (!isRedirect(status)) {
      // A 200 to a tied range means that the server no longer has that version. Without a tie the
      // same answer fails below as "HTTP 200".
      if (tied && status == 200) throw MingSourceChanged();
      if (status != transfer.expected) throw MingDownloadError("HTTP " + std::to_string(status));
      if (tied && validatorOf(transfer) != tiedTo_) throw MingSourceChanged();  // an empty 206
      // Reached only by a complete answer, so a get that throws leaves the validator of the one
      // before.
      validator_ = validatorOf(transfer);
      return;
    }
    char* location = nullptr;
    curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location);
    if (location == nullptr) throw MingDownloadError("redirect without a location");
    // The fifth request may still bring the file, but not another redirect: four redirects pass
    // and a fifth fails.
    if (request == mostRequests) throw MingDownloadError("too many redirects");
    // The comparison is with the first address and not with the last hop, so a chain of redirects
    // cannot move away step by step.
    if (auto refusal = platform::refusedRedirect(url, location, redirectDomains_)) throw MingDownloadError(*refusal);
    current = location;  // already resolved against the address that gave it
  }
}

std::string RangedDownload::bytes(const std::string& url, ByteRange range) {
  std::string body;
  auto wanted = static_cast<std::size_t>(range.end - range.start);
  get(url, range, [&](std::string_view chunk) {
    // Checked before appending, so body never grows past the range. An answer that is too long
    // fails with the same text as one that is too short.
    if (body.size() + chunk.size() > wanted) throw MingDownloadError("short read");
    body.append(chunk);
  });
  if (body.size() != wanted) throw MingDownloadError("short read");
  return body;
}

}  // namespace tavro::ming
