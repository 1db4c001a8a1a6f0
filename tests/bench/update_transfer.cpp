// The block transfers of the update device through the simulated DIDAZ behind a
// pseudo-terminal (which has no baud rate of its own): our time per block for the
// sound blocks (pass-through and SUSI) and the software blocks, beside the time
// the same bytes need on the real 38400-baud 8N2 wire (11 bits a byte: 261 bytes
// take 74.8 ms). The first argument is the number of blocks (default 200).

#include <cstdio>
#include <cstdlib>

#include "app/app_hooks.h"
#include "base/app_state.h"
#include "base/settings.h"
#include "documents/wpp_file.h"
#include "gui/gui.h"
#include "platform/clock.h"
#include "sim/didaz_sim.h"
#include "sim/didaz_update_sim.h"
#include "sim/vk40_fixture.h"
#include "update/update_state.h"
#include "update/wsu_file.h"

namespace {

struct QuietHost : UpdateHost {
  void LogAdd(const std::string&, int) override {}
  void LogReplace(const std::string&, int) override {}
};

// Runs the job of `type` and times its transfer phase; returns ms per block.
double TimeTransfer(int type, int blocks, DidazUpdateSim& sim) {
  sim.image.clear();
  sim.blocks_sent.clear();
  Update_StartJob(type);
  while (Update_Phase != kUpdateIdle && Update_Phase != kUpdateTransfer) Update_Step();
  const double start = Clock_Ms();
  while (Update_Phase == kUpdateTransfer) Update_Step();
  const double ms = Clock_Ms() - start;
  // The CV set is not part of the figure: end the job here.
  Update_State.abort = 1;
  Update_Phase = kUpdateFinish;
  while (Update_Phase != kUpdateIdle) Update_Step();
  if (int(sim.blocks_sent.size()) != blocks) std::printf("  (%zu blocks sent)\n", sim.blocks_sent.size());
  return ms / blocks;
}

void Print(const char* what, int bytes, double perBlock) {
  const double wire = bytes * 11.0 * 1000.0 / 38400.0;
  std::printf("%-34s %4d bytes  ours %7.3f ms/block  wire %6.1f ms/block  ours/wire %.3f\n", what, bytes, perBlock,
              wire, perBlock / wire);
}

}  // namespace

int main(int argc, char** argv) {
  App_SetHooks();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  gui::Init(argc, argv);
  int blocks = argc > 1 ? std::atoi(argv[1]) : 200;
  if (blocks < 1 || blocks > 4000) blocks = 200;

  Station_TestReset();
  DidazSim device;
  DidazUpdateSim sim;
  sim.Attach(device);
  sim.cvs = {{8, 13}, {7, 1}, {250, 3}};
  DidazPtySim pty(device);
  Settings.com = pty.slave_path();
  QuietHost host;
  Update_Host = &host;

  WPP_Data = std::string(64, '\0') + std::string(size_t(blocks) * 256, '\x5A');
  WPP_DataSize = WPP_Data.size();
  WPP_Info.tableOffset = 64;
  WPP_Info.number9 = long(blocks) * 256;
  App_State.soundproject_open = 1;
  std::printf("%d blocks each, simulated DIDAZ on a pseudo-terminal\n", blocks);
  Print("sound, pass-through (type 2)", 261, TimeTransfer(2, blocks, sim));
  Print("sound, SUSI (type 4)", 268, TimeTransfer(4, blocks, sim));

  sim.software = 1;
  std::string table = "DF\t3;3\t1025\t" + std::to_string(2 + blocks * 64) + "\tVK\t1\t0\t2:";
  table.resize(1024, ' ');
  std::string item = std::string("\x01\x03", 2) + std::string(size_t(blocks) * 64, '\x5A');
  UpdateCollection c;
  Update_ParseWSU(table + item, &c, nullptr);
  Update_Data = c.data;
  Update_Items = c.items;
  Print("software, 64-byte blocks (type 0)", 66, TimeTransfer(0, blocks, sim));
  return 0;
}
