/*
 * Tests the HTTP download helper against a local simulated server, with a fresh server and
 * temporary folder for each fixture test. A 2xx answer must land in the target without execute
 * bits, after a request that asked for no cache. Error answers, redirects, refused connections,
 * bodies over the limit, time-outs and a caller's stop must all fail with an error text. None of
 * these may leave a partial file, and any old file must stay as it was.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/clock.h"
#include "platform/http.h"
#include "sim/http_sim.h"
#include "support/temp_folder.h"

TEST(HttpAddress, HttpsAnywherePlainHttpOnlyToThisMachine) {
  const struct {
    const char* url;
    int allowed;
  } cases[] = {
      {"https://vantor.example/wvt/relm.txt", 1},
      {"http://127.0.0.1:8080/wvt/relm.txt", 1},
      {"http://127.0.0.5/x", 1},
      {"http://localhost/x", 1},
      {"http://[::1]:80/x", 1},
      {"http://vantor.example/wvt/relm.txt", 0},
      {"http://127.0.0.1.example.org/x", 0},
      {"ftp://127.0.0.1/x", 0},
      {"file:///etc/passwd", 0},
      {"not an address", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Http_IsAllowedUrl(c.url), c.allowed) << c.url;
}

class HttpDownload : public ::testing::Test {
 protected:
  HttpSim server;
  std::string folder = Test_MakeTempFolder();
  // Members start in the order they are declared, so target can be built from folder, which is
  // declared before it.
  std::string target = folder + "/relm.txt";
};

TEST_F(HttpDownload, A2xxAnswerWritesTheServedBytesAndAsksNoCache) {
  // The length 21 is given so the embedded NUL byte stays in the body; without it the string would
  // end after "setup".
  const std::string body("419\r\n7\r\nsetup\0x.bin\r\n", 21);
  server.Set("/wvt/relm.txt", {200, body});
  std::string error;
  ASSERT_EQ(Http_Download(server.Url("/wvt/relm.txt"), target, 2000, 1 << 20, &error), 1) << error;
  EXPECT_EQ(Test_ReadFile(target), body);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0111, 0u) << "a downloaded file is never executable";
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  bool noCache = false;
  // The flag is set if any one of the request's headers matches exactly.
  for (const auto& h : requests[0].headers) noCache = noCache || h == "Cache-Control: no-cache";
  EXPECT_TRUE(noCache);
  EXPECT_EQ(Test_ListFolder(folder), "relm.txt");
}

TEST_F(HttpDownload, FailuresLeaveNoFileAndKeepAnOldOne) {
  struct Case {
    const char* what;
    HttpSimAnswer answer;
  } cases[] = {
      {"error page", {404, "<html>not here</html>"}},
      {"server error", {500, "oops"}},
      {"redirect", {301, ""}},
      {"refused", {200, "x", 0, true}},
  };
  for (const auto& c : cases) {
    // The old file is written again each round, so every case starts with a file the failure must
    // keep.
    Test_WriteFile(target, "old");
    server.Set("/f", c.answer);
    std::string error;
    EXPECT_EQ(Http_Download(server.Url("/f"), target, 2000, 1 << 20, &error), 0) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(Test_ReadFile(target), "old") << c.what;
    EXPECT_EQ(Test_ListFolder(folder), "relm.txt") << c.what << ": no partial file stays";
  }
}

// A body larger than the caller can take is refused when the server announces its size and
// stopped where it grows past the limit when it does not (a body that ends with the connection).
TEST_F(HttpDownload, ABodyBeyondTheLimitStopsThereWithoutAFile) {
  const std::string big(300000, 'x');
  HttpSimAnswer unannounced;
  // Without Content-Length the body ends only when the connection closes, so the limit must be
  // checked while reading.
  unannounced.raw = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big;
  const struct {
    const char* what;
    HttpSimAnswer answer;
    size_t limit;
    bool ok;
  } cases[] = {
      {"announced, beyond", {200, big}, big.size() - 1, false},
      {"announced, at the limit", {200, big}, big.size(), true},
      {"unannounced, beyond", unannounced, big.size() - 1, false},
      {"unannounced, at the limit", unannounced, big.size(), true},
  };
  for (const auto& c : cases) {
    ::unlink(target.c_str());
    server.Set("/big", c.answer);
    std::string error;
    // A limit of 299999 refuses the 300000-byte body and 300000 accepts it, so a body exactly at
    // the limit is allowed.
    EXPECT_EQ(Http_Download(server.Url("/big"), target, 5000, c.limit, &error), c.ok ? 1 : 0) << c.what << ": " << error;
    if (c.ok) {
      EXPECT_EQ(Test_ReadFile(target), big) << c.what;
    } else {
      EXPECT_NE(error.find("larger than " + std::to_string(c.limit) + " bytes"), std::string::npos) << c.what << ": " << error;
      EXPECT_EQ(Test_ListFolder(folder), "") << c.what;
    }
  }
}

TEST_F(HttpDownload, ALateAnswerEndsAtTheTimeOutWithoutAFile) {
  server.Set("/slow", {200, "late", 10000});   // far beyond the time-out, room for a busy machine
  const double start = Clock_Ms();
  std::string error;
  EXPECT_EQ(Http_Download(server.Url("/slow"), target, 500, 1 << 20, &error), 0);
  const double took = Clock_Ms() - start;
  EXPECT_GE(took, 500);
  // The upper bound shows the wait ends near the 500 ms time-out and does not last until the
  // held-back answer.
  EXPECT_LT(took, 2500);
  EXPECT_EQ(Test_ListFolder(folder), "");
}

// The caller's step says stop once the server has the request (long before it answers): the
// transfer ends there, as a failed one, and leaves no file.
TEST_F(HttpDownload, AStepThatSaysStopEndsTheTransferWithoutAFile) {
  server.Set("/slow", {200, "late", 10000});
  // The step returns true while the server has not yet seen the request; once it returns false,
  // the transfer stops.
  const auto untilAsked = [this] { return server.Count("/slow") == 0; };
  const double start = Clock_Ms();
  std::string error;
  EXPECT_EQ(Http_Download(server.Url("/slow"), target, 20000, 1 << 20, &error, untilAsked), 0);
  EXPECT_EQ(error, "stopped");
  EXPECT_EQ(Test_ListFolder(folder), "");
  // A step that says stop at once makes the length query give 0.
  EXPECT_EQ(Http_ContentLength(server.Url("/slow"), {}, 20000, [] { return false; }), 0);
  EXPECT_LT(Clock_Ms() - start, 5000);
}

TEST_F(HttpDownload, AnAddressThatIsNotAllowedIsNeverAsked) {
  std::string error;
  // A plain http address that is not loopback is refused before any request goes out, and the
  // error text says so.
  EXPECT_EQ(Http_Download("http://192.0.2.1/x", target, 500, 1 << 20, &error), 0);
  EXPECT_NE(error.find("not allowed"), std::string::npos) << error;
  EXPECT_EQ(Test_ListFolder(folder), "");
}
