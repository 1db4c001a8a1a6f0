#include "platform/curl_steps.h"

#include <sys/socket.h>

#include "platform/clock.h"

namespace {

// Between the loop's steps the library may wait on its own (it reads an SMTP server's reply to
// the message's end in one go); its progress call then runs a step now and then.
constexpr int64_t kStepWithinWaitMs = 100;

struct Steps {
  const std::function<bool()>* eachStep;
  curl_socket_t socket = CURL_SOCKET_BAD;   // the connection's, once opened
  int64_t last = 0;
  bool stopped = false;

  bool Run() {
    last = Clock_MsInt();
    if (*eachStep && !stopped && !(*eachStep)()) Stop();
    return !stopped;
  }
  // The connection ends with the transfer: a goodbye the library would wait for on it (an
  // SMTP server's answer to QUIT) fails at once instead of holding the stop.
  void Stop() {
    stopped = true;
    if (socket != CURL_SOCKET_BAD) ::shutdown(socket, SHUT_RDWR);
  }
};

int OnSocket(void* user, curl_socket_t socket, curlsocktype) {
  static_cast<Steps*>(user)->socket = socket;
  return CURL_SOCKOPT_OK;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* steps = static_cast<Steps*>(user);
  if (Clock_MsInt() - steps->last < kStepWithinWaitMs) return steps->stopped ? 1 : 0;
  return steps->Run() ? 0 : 1;
}

}  // namespace

CURLcode Curl_RunInSteps(CURL* easy, int timeoutMs, const std::function<bool()>& eachStep, std::string& why) {
  CURLM* multi = curl_multi_init();
  if (!multi) {
    why = "cannot start the transfer";
    return CURLE_FAILED_INIT;
  }
  Steps steps{&eachStep};
  steps.last = Clock_MsInt();
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &steps);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, OnSocket);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &steps);
  curl_multi_add_handle(multi, easy);
  CURLcode result = CURLE_OK;
  bool finished = false;
  const int64_t start = Clock_MsInt();
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      why = "transfer failed";
      break;
    }
    int left = 0;
    CURLMsg* msg = nullptr;
    while ((msg = curl_multi_info_read(multi, &left)) != nullptr) {
      if (msg->msg != CURLMSG_DONE) continue;
      finished = true;
      result = msg->data.result;
      if (result != CURLE_OK) why = curl_easy_strerror(result);
    }
    if (steps.stopped) {
      why = "stopped";
      break;
    }
    if (finished || running == 0) break;
    if (Clock_MsInt() - start > timeoutMs) {
      why = "no answer within " + std::to_string(timeoutMs) + " ms";
      steps.Stop();
      break;
    }
    curl_multi_poll(multi, nullptr, 0, 1, nullptr);
    if (!steps.Run()) {
      why = "stopped";
      break;
    }
  }
  if (!finished && why.empty()) why = "transfer ended early";
  curl_multi_remove_handle(multi, easy);
  curl_multi_cleanup(multi);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, nullptr);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, nullptr);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, nullptr);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, nullptr);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 1L);
  return result;
}
