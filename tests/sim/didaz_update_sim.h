#pragma once
// The DIDAZ in update mode, and the decoder behind it: text commands
// (KIRAB_EIN/AUS, SUSIV2, GLT...), the pass-through bytes of the VK decoders
// (item selection, software blocks, bit-wise CV reads, CV writes, sound start
// and blocks) and the SUSI frames. It keeps what it was sent: the software
// image rebuilt from the blocks, the sound image, the CVs written.
//
// Attach() makes a DidazSim hand every byte to it, so it runs in-process on
// DidazFakeSerial or behind DidazPtySim.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct DidazSim;

struct DidazUpdateSim {
  std::mutex mu;
  // The decoder.
  int software = 0;           // 1: a software job (item selection and blocks) follows KIRAB_EIN
  int block_size = 64;        // software blocks
  int type_code = 3;          // answers the selection byte and the decoder-type read
  int loader_variant = 1;
  std::map<int, int> cvs;     // CV -> value
  // The device's text answers.
  std::string kirab_answer = "OK\r";
  std::string susi_answer = "OK\r";
  std::vector<std::string> prep_lines = {"OK\r", "00000007\r", "FWPREPOK\r"};
  std::string start_answer = "FWSTARTOK\r";
  int start_answer_byte = 0x06;  // SUSI start; the pass-through link answers 0x08
  // Faults.
  int silent = 0;                   // answers nothing at all
  std::map<int, int> nak;           // block -> negative answers to give first
  int nak_after_block = -1;         // once this block is sent, the next nak_count answers are negative
  int nak_count = 0;
  std::set<int> mute_blocks;        // blocks never answered
  int mute_start = 0;               // the start command is never answered
  int bit_timeouts = 0;             // bit-wise reads: that many passes lose their last probe
  // What it received.
  std::string text_log;             // every text line, "\n"-joined (CR dropped)
  std::vector<int> blocks_sent;     // block numbers in order (software and sound)
  std::vector<uint8_t> preamble;    // the three bytes before the software blocks
  std::string image;                // software payload / sound data, rebuilt
  std::vector<std::pair<int, int>> writes;  // CV, value in order
  std::vector<std::string> glt_params;      // the two parameter lines of GLTFWSTART
  int bad_frames = 0;               // frames whose check byte was wrong
  int starts = 0;

  void Attach(DidazSim& sim);
  std::vector<std::string> Feed(const std::string& bytes);

 private:
  enum Mode { kText, kPass, kSusi, kGltData };
  std::vector<std::string> Pass();
  std::vector<std::string> SusiFrames();
  std::vector<std::string> GltData();
  std::string Bits(int value);
  std::string BlockAnswer(int block, bool ok, const std::string& positive);
  Mode mode_ = kText;
  std::string rx_, line_;
  int glt_wait_params_ = 0;
  int selected_ = 0, preamble_left_ = 0;
  int probe_value_ = -1, probe_bit_ = 0, probe_fail_ = 0;
};
