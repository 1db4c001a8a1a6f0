#include "platform/http.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "platform/curl_steps.h"

namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlParts {
  std::string scheme, host;
};

bool SplitUrl(const std::string& url, UrlParts& out) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  char* part = nullptr;
  if (ok && curl_url_get(u, CURLUPART_SCHEME, &part, 0) == CURLUE_OK) {
    out.scheme = part;
    curl_free(part);
  } else {
    ok = false;
  }
  part = nullptr;
  if (ok && curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK) {
    out.host = part;
    curl_free(part);
  } else {
    ok = false;
  }
  curl_url_cleanup(u);
  return ok;
}

struct Sink {
  int fd = -1;
  bool failed = false;
  size_t written = 0, limit = 0;
  bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t total = size * count;
  // A body that grows past what the caller can take ends here, whatever the server announced.
  if (total > sink->limit - sink->written) {
    sink->tooLarge = true;
    return 0;
  }
  sink->written += total;
  size_t done = 0;
  while (done < total) {
    const ssize_t n = ::write(sink->fd, data + done, total - done);
    if (n <= 0) {
      sink->failed = true;
      return 0;  // ends the transfer with a write error
    }
    done += size_t(n);
  }
  return total;
}

// What every request of ours asks: http(s) only, no redirects, certificates checked.
void SetRequest(CURL* easy, const std::string& url) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
}

int RequestFailed(std::string* error, const std::string& why) {
  if (error) *error = why;
  return 0;
}

}  // namespace

int Net_IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return 1;
  in_addr a{};
  return ::inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127 ? 1 : 0;
}

int Http_IsAllowedUrl(const std::string& url) {
  UrlParts p;
  if (!SplitUrl(url, p)) return 0;
  if (p.scheme == "https") return 1;
  return p.scheme == "http" && Net_IsLoopbackHost(p.host) ? 1 : 0;
}

int Http_Download(const std::string& url, const std::string& path, int timeoutMs, size_t maxBytes, std::string* error,
                  const std::function<bool()>& eachStep, HttpFailure* failure) {
  GlobalInit();
  HttpFailure kind = HttpFailure::Local;
  if (failure) *failure = HttpFailure::None;
  const auto failed = [&](const std::string& why) {
    if (failure) *failure = kind;
    return RequestFailed(error, why);
  };
  if (!Http_IsAllowedUrl(url)) {
    kind = HttpFailure::Refused;
    return failed("address not allowed: " + url);
  }

  static unsigned counter = 0;
  const std::string temp = path + ".part" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  Sink sink;
  sink.limit = maxBytes;
  sink.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (sink.fd < 0) return failed("cannot create '" + temp + "': " + std::strerror(errno));

  CURL* easy = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
  std::string why;
  long status = 0;
  if (!easy || !headers) {
    why = "cannot start the transfer";
  } else {
    SetRequest(easy, url);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    // An announced size beyond the limit is refused before the body comes.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    const CURLcode result = Curl_RunInSteps(easy, timeoutMs, eachStep, why);
    if (result == CURLE_FILESIZE_EXCEEDED) sink.tooLarge = true;
    if (!why.empty() && !sink.failed) kind = HttpFailure::NoAnswer;
    if (why.empty()) {
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      if (status < 200 || status > 299) why = "server answered " + std::to_string(status);
      if (!why.empty()) kind = HttpFailure::Refused;
    }
  }
  if (headers) curl_slist_free_all(headers);
  if (easy) curl_easy_cleanup(easy);

  if (sink.tooLarge) {
    why = "larger than " + std::to_string(maxBytes) + " bytes";
    kind = HttpFailure::Refused;
  }
  if (sink.failed && why.empty()) why = "cannot write '" + temp + "'";
  if (::fsync(sink.fd) != 0 && why.empty()) why = "cannot write '" + temp + "'";
  if (::close(sink.fd) != 0 && why.empty()) why = "cannot write '" + temp + "'";
  if (why.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
    why = "cannot replace '" + path + "': " + std::strerror(errno);
  if (!why.empty()) {
    ::unlink(temp.c_str());
    return failed(why);
  }
  return 1;
}

int64_t Http_ContentLength(const std::string& url, const std::vector<std::string>& headers, int timeoutMs,
                           const std::function<bool()>& eachStep) {
  GlobalInit();
  if (!Http_IsAllowedUrl(url)) return 0;
  CURL* easy = curl_easy_init();
  if (!easy) return 0;
  curl_slist* list = nullptr;
  for (const std::string& h : headers) list = curl_slist_append(list, h.c_str());
  SetRequest(easy, url);
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  if (list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
  int64_t size = 0;
  long status = 0;
  curl_off_t length = -1;
  std::string why;
  if (Curl_RunInSteps(easy, timeoutMs, eachStep, why) == CURLE_OK && why.empty() &&
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
      status >= 200 && status <= 299 &&
      curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
    size = int64_t(length);
  if (list) curl_slist_free_all(list);
  curl_easy_cleanup(easy);
  return size;
}

std::string Http_UrlHost(const std::string& url) {
  UrlParts p;
  return SplitUrl(url, p) ? p.host : "";
}
