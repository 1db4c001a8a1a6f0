#pragma once
// Where a test program runs: the same whether CTest starts it or a developer does (by
// hand, with --gtest_filter, under a debugger). Every program runs in the build folder, as
// CTest runs it, and without a real display.
//
// A program whose tests check where windows stand or how large they are names its screen
// once, in one of its files, by a file of tests/fixtures/screen:
//   const TestScreen kScreen("large_96dpi.json");
// Every other program runs on Qt's plain offscreen screen (800 x 600 pixels).

struct TestScreen {
  explicit TestScreen(const char* file);
};

// Called by every test program's main before GoogleTest and the toolkit start: makes the
// build folder the working folder and lays the windows out on the program's screen, unless
// QT_QPA_PLATFORM names a screen of its own (a plain "offscreen" names none). When it does,
// every test that fails says which screen its program's tests expect.
void Test_SetUpRun();
