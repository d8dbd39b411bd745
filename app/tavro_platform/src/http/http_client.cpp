#include "tavro_platform/http/http_client.hpp"

#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/http/redirects.hpp"

#include "delta_words.hpp"

#include <curl/curl.h>
#include <glib-unix.h>
#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace tavro::platform {

// ---- Responses --------------------------------------------------------------

std::optional<std::string> HttpResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return std::nullopt;
}

std::string spokenDuration(std::chrono::milliseconds duration) {
  using namespace std::chrono;
  const auto count = [](long long n, const char* one, const char* many) {
    return std::to_string(n) + (n == 1 ? one : many);
  };
  if (duration >= minutes(1) && duration % minutes(1) == milliseconds::zero()) {
    return count(duration_cast<minutes>(duration).count(), " minute", " minutes");
  }
  if (duration >= seconds(1) && duration % seconds(1) == milliseconds::zero()) {
    return count(duration_cast<seconds>(duration).count(), " second", " seconds");
  }
  if (duration >= seconds(1) && duration % milliseconds(100) == milliseconds::zero()) {
    return std::to_string(duration.count() / 1000) + "." + std::to_string(duration.count() / 100 % 10) + " seconds";
  }
  return std::to_string(duration.count()) + " ms";
}

// ---- The client -------------------------------------------------------------

namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// CR or LF would end the header line and start another (a header or a whole
// request of the sender's choosing); NUL cuts it short.
bool splitsHeaderLine(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool hasUnsafeHeader(const HttpHeaders& headers) {
  return std::any_of(headers.begin(), headers.end(), [](const auto& header) {
    return splitsHeaderLine(header.first) || splitsHeaderLine(header.second);
  });
}

std::string sizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20)) return std::to_string(bytes >> 20) + " MB";
  if (bytes >= 1024) return std::to_string(bytes >> 10) + " KB";
  return std::to_string(bytes) + " bytes";
}

constexpr long kMostRedirects = 5;

// Methods whose repeat does no more than the first request did.
bool isIdempotent(std::string_view method) {
  return method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "PUT" || method == "DELETE";
}

std::string trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

// The fields of an event stream's lines ("data: ..."): no JSON line begins
// so, and a stream's empty data or deltas bring no reply asked for as JSON.
constexpr std::size_t kLongestEventStreamField = 5;
bool isEventStreamField(std::string_view name) {
  return name == "data" || name == "event" || name == "id" || name == "retry";
}

// A padded body without the blank space and comment lines before its JSON,
// so that a reader of the JSON meets its first value.
void dropLeadingPadding(std::string& body) {
  std::size_t at = 0;
  while (at < body.size()) {
    const char c = body[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
    } else if (c == ':' && (at == 0 || body[at - 1] == '\n' || body[at - 1] == '\r')) {
      const std::size_t end = body.find('\n', at);
      at = end == std::string::npos ? body.size() : end + 1;
    } else {
      break;
    }
  }
  body.erase(0, at);
}

}  // namespace

// One request in flight: its easy handle, what has arrived, and who waits.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  HttpRequest request;
  HttpResponse response;
  Completer<HttpResponse> completer;
  CancelRegistration cancelRegistration;
  bool aborted = false;
  bool tooLarge = false;            // the body passed request.maxBodyBytes
  int status = 0;                   // of the response whose headers are arriving
  bool answered = false;            // the final response's headers are whole
  bool bodyBegun = false;           // the final response's body has brought a byte of its own
  TimePoint bodyStart{};            // when it did
  TimePoint lastByte{};             // when the body last brought a byte of its own
  TimePoint deadlineAt{};           // the whole exchange's end, when it has one
  bool inComment = false;           // of a padded body: within a comment or event stream line
  bool inData = false;              // of a padded body: within an event stream's data line
  bool eventStream = false;         // of a padded body: an event stream's line has come
  DeltaWords dataWords;             // of such a line: whether its delta has brought words
  bool atLineStart = true;          // of a padded body: where such a line may begin
  std::string lineLetters;          // of a padded body: the letters a line began with, maybe a field's name
  std::unique_ptr<Timer> deadline;  // the whole exchange's, if any
  std::unique_ptr<Timer> silence;   // the body's limit on silence, once it runs
  Clock* clock = nullptr;
  std::function<void(Transfer&)> onAnswered;
  std::function<void(Transfer&)> onBodyBegun;
  std::string refusedRedirect;  // why a redirect was not followed
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headerList) curl_slist_free_all(headerList);
  }

  // Whether these bytes bring any of the body's own, past a padded body's
  // blank space, comment lines and event stream lines. An event stream sent
  // in its place brings words only in a data line's delta that holds some,
  // so that a stream of empty ones, or of nothing once its words have come,
  // is silence.
  bool bringsContent(std::string_view bytes) {
    if (!request.paddedJson) return !bytes.empty();
    bool content = false;
    for (const char c : bytes) {
      if (c == '\n') {
        content = content || !lineLetters.empty();  // a line of a literal alone, as "true"
        inComment = false;
        inData = false;
        dataWords = DeltaWords();
        atLineStart = true;
        lineLetters.clear();
        continue;
      }
      if (inData) {
        content = dataWords.read(c) || content;
        continue;
      }
      if (inComment || c == '\r') continue;
      if (atLineStart) {
        if (c == ':' && (lineLetters.empty() || isEventStreamField(lineLetters))) {
          eventStream = eventStream || !lineLetters.empty();
          (lineLetters == "data" ? inData : inComment) = true;
          lineLetters.clear();
          continue;
        }
        if (c >= 'a' && c <= 'z' && lineLetters.size() < kLongestEventStreamField) {
          lineLetters += c;
          continue;
        }
        atLineStart = false;
        content = content || !lineLetters.empty();
        lineLetters.clear();
      }
      if (c != ' ' && c != '\t') content = true;
    }
    return content;
  }
};

class HttpClient::Impl {
 public:
  explicit Impl(Clock& clock) : clock_(clock) {
    initCurlOnce();
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &Impl::onSocketChange);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &Impl::onTimerChange);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
  }

  ~Impl() {
    if (timer_) g_source_remove(timer_);
    for (auto& [fd, source] : watches_) g_source_remove(source);
    for (auto& [easy, transfer] : transfers_) {
      curl_multi_remove_handle(multi_, easy);
      transfer->completer.fail(std::make_exception_ptr(HttpCancelled()));
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
  }

  Task<HttpResponse> start(HttpRequest request, const CancellationToken& cancel) {
    auto transfer = std::make_unique<Transfer>();
    Task<HttpResponse> result = transfer->completer.task();
    if (cancel.isCancelled()) {
      transfer->completer.fail(std::make_exception_ptr(HttpCancelled()));
      return result;
    }
    if (hasUnsafeHeader(request.headers)) {
      transfer->completer.fail(std::make_exception_ptr(
          HttpError(HttpError::Kind::invalidRequest,
                    "A request header held a line break or a NUL character, so the request was not sent.")));
      return result;
    }
    transfer->request = std::move(request);
    transfer->clock = &clock_;
    transfer->onAnswered = [this](Transfer& t) { answeredHeaders(t); };
    transfer->onBodyBegun = [this](Transfer& t) { bodyBegun(t); };
    configure(*transfer);
    CURL* easy = transfer->easy;
    // A token may be cancelled from any thread; the transfer is only touched here.
    transfer->cancelRegistration = cancel.onCancel([this, alive = std::weak_ptr<bool>(alive_), easy] {
      postToLoop([this, alive, easy] {
        if (!alive.expired()) abort(easy);
      });
    });
    Transfer& started = *transfer;
    transfers_.emplace(easy, std::move(transfer));
    if (started.request.timeout > std::chrono::milliseconds::zero()) {
      watchDeadline(started, clock_.now() + started.request.timeout);
    }
    curl_multi_add_handle(multi_, easy);
    return result;
  }

  std::size_t active() const { return transfers_.size(); }

 private:
  void configure(Transfer& t) {
    t.easy = curl_easy_init();
    CURL* e = t.easy;
    const HttpRequest& r = t.request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leads from https to plain http, where anyone on the
    // way could change what comes back.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, r.url.starts_with("https:") ? "https" : "http,https");
    // Keys travel in these requests: the server must prove who it is, whatever libcurl's defaults become.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (r.followRedirects) {
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMostRedirects);
    }
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // curl sends a request again, on a new connection, when a kept-alive one
    // closes before a byte of reply, taking it for one the server closed
    // while idle; but the server may have read it, done the work and billed
    // it. A request that must not be repeated goes on a connection of its
    // own, which curl never sends again.
    if (!isIdempotent(r.method)) curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    if (r.method == "GET") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    if (!r.body.empty() || r.method == "POST" || r.method == "PUT" || r.method == "PATCH") {
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    // No "Expect: 100-continue" round trip; callers set their own headers.
    t.headerList = curl_slist_append(t.headerList, "Expect:");
    if (r.resume && !r.resume->validator.empty()) {
      t.headerList = curl_slist_append(t.headerList, ("If-Range: " + r.resume->validator).c_str());
    }
    for (const auto& [name, value] : r.headers) {
      // curl drops "Name:" as a request to remove the header; "Name;" sends it empty.
      const std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headerList = curl_slist_append(t.headerList, line.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    if (r.resume && !r.resume->validator.empty()) {
      curl_easy_setopt(e, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(r.resume->from));
    }
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (r.onProgress) {
      curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
      curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    }
  }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (t->aborted) return 0;  // makes curl end the transfer
    // A stream's first line begins the body whatever it brings: the server
    // sends its reply as it goes rather than writing it whole first.
    if (t->answered && (t->bringsContent(std::string_view(data, bytes)) || (t->eventStream && !t->bodyBegun))) {
      t->lastByte = t->clock->now();
      if (!t->bodyBegun) t->onBodyBegun(*t);
    }
    if (t->request.onData) {
      t->request.onData(std::string_view(data, bytes));
    } else if (bytes > t->request.maxBodyBytes - t->response.body.size()) {
      // curl hands over the body as it inflates it, so stopping here bounds
      // memory however far a small compressed body would expand.
      t->tooLarge = true;
      std::string().swap(t->response.body);
      return 0;
    } else {
      t->response.body.append(data, bytes);
    }
    return t->aborted ? 0 : bytes;
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if ((line == "\r\n" || line == "\n") && t->status >= 200 &&
        !(t->request.followRedirects && isFollowedRedirect(t->status))) {
      t->onAnswered(*t);  // the blank line ends the final response's headers
    } else if (line.starts_with("HTTP/")) {
      t->response.headers.clear();  // a new response (after a redirect or 100)
      const auto space = line.find(' ');
      t->status = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
      std::string name(line.substr(0, colon));
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      std::string value = trim(line.substr(colon + 1));
      // curl follows the redirect once these headers are in; a target off
      // the allowed hosts ends the transfer before any request goes there.
      if (name == "location" && t->request.followRedirects && isFollowedRedirect(t->status) &&
          !allowsRedirect(*t, value)) {
        return 0;
      }
      t->response.headers.emplace_back(std::move(name), std::move(value));
    }
    return size * count;
  }

  static bool isFollowedRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
  }

  static bool allowsRedirect(Transfer& t, const std::string& location) {
    char* current = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
    const std::optional<std::string> target = resolvedLocation(current ? current : t.request.url, location);
    std::optional<std::string> refusal =
        target ? refusedRedirect(t.request.url, *target, t.request.redirectDomains)
               : std::optional<std::string>("The server sent the download on to an address Tavro does not follow.");
    if (!refusal) return true;
    t.refusedRedirect = std::move(*refusal);
    return false;
  }

  static int onProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->aborted) return 1;
    std::optional<std::uint64_t> expected;
    if (total > 0) expected = static_cast<std::uint64_t>(total);
    t->request.onProgress(static_cast<std::uint64_t>(received), expected);
    return 0;
  }

  void answeredHeaders(Transfer& t) { t.answered = true; }

  // Silence counts only once the body has begun: until its first byte the
  // server may be writing the whole reply, which the deadline alone bounds.
  void bodyBegun(Transfer& t) {
    t.bodyBegun = true;
    t.bodyStart = clock_.now();
    if (t.request.quietWithin) watchSilence(t, *t.request.quietWithin);
  }

  // A deadline far off (a download's) is reached in steps, each well within
  // what a main-loop timer can count.
  void watchDeadline(Transfer& t, TimePoint at) {
    CURL* easy = t.easy;
    t.deadlineAt = at;
    const Duration step = std::min<Duration>(at - clock_.now(), std::chrono::hours(24));
    t.deadline = clock_.startTimer(step, [this, alive = std::weak_ptr<bool>(alive_), easy, at] {
      if (alive.expired()) return;
      auto it = transfers_.find(easy);
      if (it == transfers_.end() || it->second->aborted) return;
      if (clock_.now() < at) {
        watchDeadline(*it->second, at);
        return;
      }
      const std::string limit = spokenDuration(it->second->request.timeout);
      // A server never connected to was not reached; one that was has not answered.
      curl_off_t connected = 0;
      curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
      abort(easy,
            std::make_exception_ptr(
                connected > 0 ? HttpError(HttpError::Kind::timeout, "The server did not answer within " + limit + ".")
                              : HttpError(HttpError::Kind::connection,
                                          "No connection to the server was made within " + limit + ".")));
    });
  }

  // The limit runs from the last byte, the timer looking again when it
  // fires rather than being restarted at every byte of a long download.
  void watchSilence(Transfer& t, Duration delay) {
    CURL* easy = t.easy;
    t.silence = clock_.startTimer(delay, [this, alive = std::weak_ptr<bool>(alive_), easy] {
      if (alive.expired()) return;
      auto it = transfers_.find(easy);
      if (it == transfers_.end() || it->second->aborted) return;
      Transfer& watched = *it->second;
      const Duration limit = *watched.request.quietWithin;
      const Duration quiet = clock_.now() - watched.lastByte;
      if (quiet < limit) {
        if (std::optional<std::string> pace = tooSlowToFinish(watched)) {
          abort(easy, std::make_exception_ptr(HttpError(HttpError::Kind::tooSlow, *pace)));
          return;
        }
        watchSilence(watched, limit - quiet);
        return;
      }
      abort(easy,
            std::make_exception_ptr(HttpError(HttpError::Kind::stalled, stalledMessage(*watched.request.quietWithin))));
    });
  }

  // A body that keeps coming is never silent, however slowly it comes: one
  // of known length whose pace over the limit on silence would end it past
  // the deadline is given up then, saying so, not held to the deadline.
  std::optional<std::string> tooSlowToFinish(Transfer& t) const {
    if (t.request.timeout <= std::chrono::milliseconds::zero()) return std::nullopt;
    curl_off_t total = -1;
    curl_off_t received = 0;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    curl_easy_getinfo(t.easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    const TimePoint now = clock_.now();
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(now - t.bodyStart);
    if (total <= 0 || received <= 0 || received >= total || spent < *t.request.quietWithin) return std::nullopt;
    const double left =
        static_cast<double>(total - received) * static_cast<double>(spent.count()) / static_cast<double>(received);
    const auto untilDeadline = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadlineAt - now);
    if (left <= static_cast<double>(untilDeadline.count())) return std::nullopt;
    return "The server was sending its reply too slowly to finish within " + spokenDuration(t.request.timeout) + ": " +
           sizeText(static_cast<std::size_t>(received)) + " of " + sizeText(static_cast<std::size_t>(total)) +
           " came in " +
           spokenDuration(spent < std::chrono::seconds(1) ? spent
                                                          : std::chrono::duration_cast<std::chrono::seconds>(spent)) +
           ".";
  }

  static std::string stalledMessage(std::chrono::milliseconds limit) {
    return "The server stopped answering: nothing came from it for " + spokenDuration(limit) + ".";
  }

  // Fails the waiter at once; the handle itself is removed on the next turn
  // of the loop, since this may run inside one of curl's callbacks.
  void abort(CURL* easy, std::exception_ptr failure = std::make_exception_ptr(HttpCancelled())) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end() || it->second->aborted) return;
    it->second->aborted = true;
    it->second->silence.reset();
    it->second->deadline.reset();
    it->second->completer.fail(std::move(failure));
    postToLoop([this, alive = std::weak_ptr<bool>(alive_), easy] {
      if (alive.expired()) return;
      finish(easy, CURLE_ABORTED_BY_CALLBACK);
    });
  }

  void finish(CURL* easy, CURLcode code) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(multi_, easy);
    if (t->aborted) return;  // its waiter already has HttpCancelled
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      t->response.status = static_cast<int>(status);
      if (t->request.paddedJson) dropLeadingPadding(t->response.body);
      t->completer.complete(std::move(t->response));
      return;
    }
    if (t->tooLarge) {
      t->completer.fail(std::make_exception_ptr(HttpError(
          HttpError::Kind::tooLarge, "The server\u2019s reply was larger than " + sizeText(t->request.maxBodyBytes) +
                                         ", so Tavro stopped reading it.")));
      return;
    }
    // curl refuses a header line longer than it holds (100 KB) as if it
    // were out of memory; the server was reached and answered.
    if (code == CURLE_OUT_OF_MEMORY && !t->answered) {
      t->completer.fail(std::make_exception_ptr(
          HttpError(HttpError::Kind::tooLarge,
                    "The server answered, but its reply could not be read: one of its header lines "
                    "is longer than " +
                        sizeText(CURL_MAX_HTTP_HEADER) + ".")));
      return;
    }
    if (!t->refusedRedirect.empty() || code == CURLE_TOO_MANY_REDIRECTS) {
      t->completer.fail(std::make_exception_ptr(HttpError(
          HttpError::Kind::redirect, !t->refusedRedirect.empty() ? t->refusedRedirect
                                                                 : "The server sent the request on more than " +
                                                                       std::to_string(kMostRedirects) +
                                                                       " times, so Tavro stopped following it.")));
      return;
    }
    if (code == CURLE_PEER_FAILED_VERIFICATION) {
      // Said as the author can weigh it: curl's text names TLS internals.
      char* current = nullptr;
      curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &current);
      t->completer.fail(std::make_exception_ptr(
          UnprovenServerError(hostOf(current ? current : t->request.url).value_or("the server"))));
      return;
    }
    std::string detail = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
    long answered = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &answered);
    auto kind = HttpError::Kind::other;
    if (answered > 0 && (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ||
                         code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_READ_ERROR || code == CURLE_WRITE_ERROR ||
                         code == CURLE_HTTP2_STREAM)) {
      kind = HttpError::Kind::brokeOff;  // the status line came: the server was reached
    } else if (code == CURLE_GOT_NOTHING) {
      // The request went out and the server hung up: it is running, so
      // calling it unreachable would send the author to start it.
      kind = HttpError::Kind::closedUnanswered;
      detail = "The server closed the connection without answering.";
    } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_OPERATION_TIMEDOUT ||
               code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_SEND_ERROR ||
               code == CURLE_RECV_ERROR || code == CURLE_SSL_CONNECT_ERROR) {
      // An unproven server was never safely reached; curl's own time-out is
      // only its wait to connect, the deadline being the client's.
      kind = HttpError::Kind::connection;
    }
    t->completer.fail(std::make_exception_ptr(HttpError(kind, detail)));
  }

  void drive(curl_socket_t socket, int events) {
    int running = 0;
    curl_multi_socket_action(multi_, socket, events, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
    }
  }

  static int onSocketChange(CURL*, curl_socket_t socket, int what, void* user, void*) {
    auto* self = static_cast<Impl*>(user);
    if (auto it = self->watches_.find(socket); it != self->watches_.end()) {
      g_source_remove(it->second);
      self->watches_.erase(it);
    }
    if (what == CURL_POLL_REMOVE) return 0;
    int condition = G_IO_ERR | G_IO_HUP;
    if (what & CURL_POLL_IN) condition |= G_IO_IN;
    if (what & CURL_POLL_OUT) condition |= G_IO_OUT;
    self->watches_[socket] = g_unix_fd_add(socket, static_cast<GIOCondition>(condition), &Impl::onSocketReady, self);
    return 0;
  }

  static gboolean onSocketReady(gint fd, GIOCondition condition, gpointer user) {
    auto* self = static_cast<Impl*>(user);
    int events = 0;
    if (condition & G_IO_IN) events |= CURL_CSELECT_IN;
    if (condition & G_IO_OUT) events |= CURL_CSELECT_OUT;
    if (condition & (G_IO_ERR | G_IO_HUP)) events |= CURL_CSELECT_ERR;
    self->drive(fd, events);
    // curl has re-registered or removed the socket through onSocketChange;
    // this source stays only if it is still the one on record.
    auto it = self->watches_.find(fd);
    return it != self->watches_.end() && self->isCurrentSource(it->second) ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
  }

  bool isCurrentSource(guint id) const {
    GSource* current = g_main_current_source();
    return current && g_source_get_id(current) == id;
  }

  static int onTimerChange(CURLM*, long timeoutMs, void* user) {
    auto* self = static_cast<Impl*>(user);
    if (self->timer_) g_source_remove(self->timer_);
    self->timer_ = 0;
    if (timeoutMs >= 0) {
      self->timer_ = g_timeout_add(static_cast<guint>(timeoutMs), &Impl::onTimer, self);
    }
    return 0;
  }

  static gboolean onTimer(gpointer user) {
    auto* self = static_cast<Impl*>(user);
    self->timer_ = 0;
    self->drive(CURL_SOCKET_TIMEOUT, 0);
    return G_SOURCE_REMOVE;
  }

  Clock& clock_;
  CURLM* multi_ = nullptr;
  guint timer_ = 0;
  std::map<curl_socket_t, guint> watches_;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

HttpClient::HttpClient(Clock& clock) : impl_(std::make_unique<Impl>(clock)) {}
HttpClient::~HttpClient() = default;

Task<HttpResponse> HttpClient::send(HttpRequest request, CancellationToken cancel) {
  return impl_->start(std::move(request), cancel);
}

std::size_t HttpClient::activeRequests() const { return impl_->active(); }

}  // namespace tavro::platform
