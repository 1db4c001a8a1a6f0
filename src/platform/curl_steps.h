#pragma once
// A libcurl transfer run on the calling thread in 1 ms steps (the multi interface), shared by
// the downloads and the mail: the caller's own work goes on between the steps and may stop
// the transfer at once. Qt-free.

#include <curl/curl.h>

#include <functional>
#include <string>

// Runs the prepared easy handle until it ends, timeoutMs has passed (then it is aborted) or
// eachStep, run in every step, says to stop. Waits the library makes inside a step (an SMTP
// server's last reply) run eachStep too, at least every 100 ms. The transfer's result; a
// reason in why when it did not end well ("" when it did; "stopped" when eachStep stopped it).
CURLcode Curl_RunInSteps(CURL* easy, int timeoutMs, const std::function<bool()>& eachStep, std::string& why);
