// Shared set-up of the toolkit tests: a fresh main window 0 and an empty queue per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::test::Reset();
    gui::SetLogHook([this](const std::string& l) { log.push_back(l); });
    ASSERT_EQ(gui::OpenWindow(0, 100, 100, 600, 400, "Test", gui::WindowSystemMenu), 0);
    gui::test::Pump();
    Drain();
  }
  void TearDown() override {
    gui::test::Reset();
    gui::SetLogHook(nullptr);
  }
  // Every event queued now, in order.
  std::vector<gui::Event> Drain() {
    std::vector<gui::Event> out;
    for (gui::Event e = gui::WaitWindowEvent(0); e.kind != gui::EventKind::None; e = gui::WaitWindowEvent(0))
      out.push_back(e);
    return out;
  }
  // The next gadget event queued now (kind None when there is none).
  gui::Event NextGadgetEvent() {
    for (gui::Event e = gui::WaitWindowEvent(0); e.kind != gui::EventKind::None; e = gui::WaitWindowEvent(0))
      if (e.kind == gui::EventKind::Gadget) return e;
    return {};
  }
  // The gadget events of one gadget among them.
  std::vector<int> TypesOf(int gadget) {
    std::vector<int> types;
    for (const gui::Event& e : Drain())
      if (e.kind == gui::EventKind::Gadget && e.gadget == gadget) types.push_back(e.type);
    return types;
  }
  std::vector<std::string> log;
};
