#pragma once
// Time-limited HTTP downloads into files (libcurl). Only https is used, plain
// http only to a server on this machine (the test servers). Redirects are not
// followed. Qt-free; runs on the calling thread and polls the transfer in 1 ms
// steps, so a hung server never holds the caller longer than the time-out.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// 1 when the address may be fetched: https to any host, http only to a
// loopback host (127.x.x.x, localhost, ::1).
int Http_IsAllowedUrl(const std::string& url);

// Downloads the address into the file. Only a 2xx answer succeeds: the bytes
// go to a temporary file beside the target, which replaces the target on
// success and is removed otherwise. The request asks caches not to answer
// ("Cache-Control: no-cache"). At the time-out the transfer is aborted and
// ended before the call returns. A body of more than maxBytes (the most the
// caller can take) is refused when announced and stopped when it grows past it.
// Returns 1 on success, else 0 with the reason in *error (when given).
// `eachStep`, when given, runs once in every 1 ms step of the transfer (the
// caller's work that must go on meanwhile); when it returns false the transfer is
// stopped there and ends as a failed one ("stopped"), its partial file removed.
// *failure (when given) says what kind of failure it was, for the user's message (the
// reason in *error is the log's).
enum class HttpFailure { None, NoAnswer, Refused, Local };   // no answer; the server refused; this machine
int Http_Download(const std::string& url, const std::string& path, int timeoutMs, size_t maxBytes, std::string* error,
                  const std::function<bool()>& eachStep = {}, HttpFailure* failure = nullptr);

// The size the server announces for the address (a HEAD request with the given
// extra header lines); 0 when the request fails or names no size. Polled in 1 ms steps
// with `eachStep` as the download is (stopped by it: 0).
int64_t Http_ContentLength(const std::string& url, const std::vector<std::string>& headers, int timeoutMs,
                           const std::function<bool()>& eachStep = {});
// The host part of an address ("" when it is none).
std::string Http_UrlHost(const std::string& url);

// 1 when the host of the address is this machine.
int Net_IsLoopbackHost(const std::string& host);
