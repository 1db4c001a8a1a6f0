/*
 * Simulates the VK40 station's datagram protocol for the tests. Handle logs each request under mu
 * and builds its replies through Answer, which switches on group and command and applies the
 * script fields: silences, drops, delays, truncations, extras and forged copies. Vk40FakeUdp
 * delivers the replies, queueing them with a due time on the station clock and applying random
 * loss. Vk40UdpSim serves them instead from a real loopback socket on its own thread through
 * Sim_ServeUdp. FakeClock replaces the station clock while it is installed.
 */
#include "sim/vk40_sim.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

// Upper-case hex pairs separated by spaces; for example, bytes 0x01 0xAB give "01 AB".
std::string Hex(const std::string& bytes) {
  std::string s;
  char b[4];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02X", c);
    if (!s.empty()) s += ' ';
    s += b;
  }
  return s;
}

// Reads two-character pairs and skips spaces; a lone trailing character is ignored.
std::string Unhex(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ') {
      i++;
      continue;
    }
    out += char(std::stoi(text.substr(i, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

namespace {
// Little-endian writes that grow the vector when needed; bytes added by growing are zero.
void Put16(std::vector<uint8_t>& d, size_t pos, uint32_t v) {
  if (d.size() < pos + 2) d.resize(pos + 2);
  d[pos] = uint8_t(v);
  d[pos + 1] = uint8_t(v >> 8);
}
void Put32(std::vector<uint8_t>& d, size_t pos, uint32_t v) {
  if (d.size() < pos + 4) d.resize(pos + 4);
  for (int i = 0; i < 4; i++) d[pos + size_t(i)] = uint8_t(v >> (8 * i));
}
}  // namespace

// Builds the 8-byte header, then the data. Bytes 0-1 hold the data length little-endian and bytes
// 2-3 are zero. Byte 4 is the group, byte 5 is the command shifted left by two with the mode in
// the low two bits, and bytes 6-7 hold the sender. For example, command 0x08 with mode 1 gives
// byte 5 = 0x21.
std::string Vk40Sim::Datagram(int group, int cmd, int mode, uint16_t from, const std::vector<uint8_t>& data) const {
  std::string d(8, '\0');
  d[0] = char(data.size() & 0xFF);
  d[1] = char(data.size() >> 8);
  d[4] = char(group);
  d[5] = char((cmd << 2) | (mode & 3));
  d[6] = char(from & 0xFF);
  d[7] = char(from >> 8);
  d.append(data.begin(), data.end());
  return d;
}

// Matches on group and command only; the mode is ignored.
int Vk40Sim::Count(int group, int cmd) {
  std::lock_guard<std::mutex> lock(mu);
  int n = 0;
  for (const std::string& d : received)
    if (d.size() >= 8 && uint8_t(d[4]) == group && (uint8_t(d[5]) >> 2) == cmd) n++;
  return n;
}

// Searches from the newest datagram back and returns "" when none matches.
std::string Vk40Sim::LastHex(int group, int cmd) {
  std::lock_guard<std::mutex> lock(mu);
  for (auto it = received.rbegin(); it != received.rend(); ++it)
    if (it->size() >= 8 && uint8_t((*it)[4]) == group && (uint8_t((*it)[5]) >> 2) == cmd) return Hex(*it);
  return "";
}

std::vector<SimReply> Vk40Sim::Handle(const std::string& dg) {
  std::lock_guard<std::mutex> lock(mu);
  received.push_back(dg);
  std::vector<SimReply> out = Answer(dg);
  // Short datagrams are logged but skip the reordering. The key is group << 8 | command, for
  // example 0x1608 for group 0x16, command 0x08.
  if (dg.size() < 8) return out;
  // Answers of another key ahead of this request's own.
  const int key = (uint8_t(dg[4]) << 8) | (uint8_t(dg[5]) >> 2);
  std::vector<SimReply> first;
  // With previous_first set for the key, the answers to the previous request of that key go out
  // first. The first such request has none, so nothing is added before it.
  if (previous_first.count(key)) first = last_answers[key];
  auto foreign = foreign_first.find(key);
  if (foreign != foreign_first.end()) {
    // The datagram that foreign_first holds for this key is answered afresh through Answer, so its
    // counters and script fields apply too.
    const std::vector<SimReply> theirs = Answer(foreign->second);
    first.insert(first.end(), theirs.begin(), theirs.end());
  }
  // Stored before the merge, so last_answers keeps only this request's own replies.
  last_answers[key] = out;
  // The prepended replies lose their delays so they arrive ahead of this request's own.
  for (SimReply& r : first) r.delay_ms = 0;
  first.insert(first.end(), out.begin(), out.end());
  return first;
}

std::vector<SimReply> Vk40Sim::Answer(const std::string& dg) {
  std::vector<SimReply> out;
  // Once silent is set it stays set, so every later request goes unanswered.
  if (dg.size() < 8 || silent) return out;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(dg.data());
  int len = p[0] | (p[1] << 8), group = p[4], cmd = p[5] >> 2, mode = p[5] & 3;
  const uint8_t* d = p + 8;
  // A read or write of the CV named by silent_at_cv silences the whole station from then on.
  if (silent_at_cv > 0 && group == 0x16 && (cmd == 0x08 || cmd == 0x09) && len >= 8 &&
      (d[4] | (d[5] << 8)) == silent_at_cv) {
    silent = 1;
    return out;
  }
  // CVs in unanswered_cvs get no reply, while the station keeps answering everything else.
  if (group == 0x16 && (cmd == 0x08 || cmd == 0x09) && len >= 8 && unanswered_cvs.count(int(d[4] | (d[5] << 8))))
    return out;
  auto last = silent_after.find((group << 8) | cmd);
  // Counts down per request of one key. For example, a count of 2 answers two requests and
  // silences the station on the third.
  if (last != silent_after.end() && last->second-- <= 0) {
    silent = 1;
    return out;
  }
  // A key in silence is muted for good, while drop_next loses only its given number of next
  // requests of that key.
  if (silence.count((group << 8) | cmd)) return out;
  auto lost = drop_next.find((group << 8) | cmd);
  if (lost != drop_next.end() && lost->second > 0) {
    lost->second--;
    return out;
  }
  // A field past the announced length reads as 0.
  auto u16 = [&](int pos) { return pos + 2 <= len ? int(d[pos] | (d[pos + 1] << 8)) : 0; };
  auto u32 = [&](int pos) {
    return pos + 4 <= len ? uint32_t(d[pos] | (d[pos + 1] << 8) | (d[pos + 2] << 16) | (uint32_t(d[pos + 3]) << 24)) : 0u;
  };
  // Every reply names the station's nid as sender.
  auto reply = [&](int g, int c, int m, const std::vector<uint8_t>& data, int delay = 0) {
    out.push_back({delay, Datagram(g, c, m, nid, data)});
  };
  // Where a CV of the decoder lives, after its pages.
  auto held = [&](const std::map<int, int>& m, int cv) {
    // A CV not in the map reads as 0.
    auto it = m.find(cv);
    return it == m.end() ? 0 : it->second;
  };
  auto page = [&](int cv) -> std::map<int, int>& {
    // A paged decoder keeps CVs 257-512 in bank2 while CV31 equals manufacturer_id and CV32 is 0.
    // For example, with those held, a write of CV300 lands in bank2, while CV31 itself stays in
    // cvs.
    bool second = paged && cv >= 257 && cv <= 512 && held(cvs, 31) == manufacturer_id && held(cvs, 32) == 0;
    return second ? bank2 : cvs;
  };
  // The state byte a CV access is refused with (0: taken).
  auto refused = [&](int adr) { return require_prog_mode && adr == 0 && prog_mode != 4 ? 0xF3 : cv_refused_state; };
  std::vector<uint8_t> a;
  // Switches on the same key as in Handle; a key without a case gets no reply.
  switch ((group << 8) | cmd) {
    case 0x0000:  // an output's state: the station reports the output as it now holds it
      // Only sets (mode 1) carrying both an output number and a state are answered, and the output
      // number is masked to 0-3.
      if (mode != 1 || len < 4) break;
      output_state[d[2] & 3] = d[3];
      Put16(a, 0, d[2]);
      // A state other than 1 or 3 is reported as the plain off word.
      Put16(a, 2, d[3] == 1 ? 0x0000u : d[3] == 3 ? 0x0021u : 0x0001u);  // on, off + SSPe, off
      Put16(a, 4, d[3] == 1 ? 16000u : 0u);
      Put16(a, 6, 0);
      reply(0x08, 0x00, 2, a);
      break;
    case 0x1A06:  // PORT OPEN: the identity block
      // With answer_port_open off, PORT OPEN goes unanswered.
      if (!answer_port_open) break;
      a.assign(74, 0);
      Put32(a, 0, 0x100);
      Put32(a, 4, app_code);
      Put32(a, 8, 0x0100007F);
      Put16(a, 12, nid);
      Put32(a, 14, uid);
      // The station name fills at most 32 bytes from offset 18 of the 74-byte block.
      for (size_t i = 0; i < station_name.size() && i < 32; i++) a[18 + i] = uint8_t(station_name[i]);
      Put32(a, 54, hardware);
      Put32(a, 58, firmware);
      Put32(a, 62, sw_date);
      reply(0x1A, 0x06, 1, a);
      break;
    case 0x0A00:  // ping / keep-alive: the identity message
      if (!answer_ping) break;
      Put32(a, 0, uid);
      Put16(a, 4, app_code);
      Put16(a, 6, 0);
      reply(0x0A, 0x00, 2, a);
      break;
    case 0x0808:  // value read / write
      if (!answer_values) break;
      // The reply repeats the request's first two words. A read (mode 0) adds a 32-bit value by
      // tag: 1 hardware, 2 the firmware of that device from device_firmware or else the station's,
      // 3 sw_date, any other tag 0. A write copies the request's remaining data back.
      Put16(a, 0, uint32_t(u16(0)));
      Put16(a, 2, uint32_t(u16(2)));
      if (mode == 0) {
        int tag = u16(2);
        auto device = device_firmware.find(u16(0));
        uint32_t fw = device != device_firmware.end() ? device->second : firmware;
        Put32(a, 4, tag == 1 ? hardware : tag == 2 ? fw : tag == 3 ? sw_date : 0);
      } else {
        for (int i = 4; i < len; i++) a.push_back(d[i]);
      }
      // Sent in value_answer_group, which a test can set to another group than the request's.
      reply(value_answer_group, 0x08, mode, a);
      break;
    case 0x0721:
      // A set whose first word has the high byte 0xC2 is the program's own name, taken from data
      // offset 12; its reply depends on answer_name_date_time.
      if (mode == 1 && (u16(0) & 0xFF00) == 0xC200) {  // the program naming itself
        own_name.assign(reinterpret_cast<const char*>(d) + (len > 12 ? 12 : len), size_t(len > 12 ? len - 12 : 0));
        if (answer_name_date_time) reply(0x07, 0x21, 1, {0, 0});
      } else if (mode == 1) {
        std::string name;
        // Any other set stores the name up to its NUL under the id in the first word. A read looks
        // the name up by the second word and gets no reply when it is unknown.
        for (int i = 12; i < len && d[i] != 0; i++) name += char(d[i]);
        names[u16(0)] = name;
        reply(0x07, 0x21, 1, {0, 0});
      } else {
        auto it = names.find(u16(2));
        if (it == names.end()) break;
        a.assign(12, 0);
        Put16(a, 0, nid);
        Put16(a, 2, uint32_t(u16(2)));
        for (char c : it->second) a.push_back(uint8_t(c));
        a.push_back(0);
        reply(0x07, 0x21, 0, a);
      }
      break;
    case 0x0700: {  // count of a class
      int cls = u16(2);
      auto over = count_answer.find(cls);
      auto objs = classes.find(cls);
      // count_answer overrides the real count; an unknown class counts 0.
      int n = over != count_answer.end() ? over->second : objs == classes.end() ? 0 : int(objs->second.size());
      Put16(a, 0, nid);
      Put16(a, 2, uint32_t(n));
      reply(0x07, 0x00, 0, a);
      break;
    }
    case 0x0701: {  // object at an index (from 1) of a class
      int cls = u16(2), index = u16(4);
      // classes[cls] makes an empty class when it is absent, so an unknown class is answered like
      // an index out of range.
      const std::vector<Object>& objs = classes[cls];
      if (index >= 1 && index <= int(objs.size())) {
        const Object& o = objs[size_t(index - 1)];
        Put16(a, 0, uint32_t(index));
        Put16(a, 2, o.id);
        Put16(a, 4, o.s);
        Put16(a, 6, o.t);
      } else {
        Put16(a, 0, 0xFFFF);
        Put16(a, 2, 0xFFFF);
        Put16(a, 4, 0);
        Put16(a, 6, 0);
      }
      reply(0x07, 0x01, 0, a);
      break;
    }
    case 0x0702: {  // the object with the next higher id, over every class
      int after = u16(2);
      const Object* best = nullptr;
      int bestIndex = 0;
      // Within the class the id belongs to: the highest class code not above it.
      auto cls = classes.upper_bound(after);
      // For example, with classes 0 and 0x2000 and after = 0x2005, only class 0x2000 is searched
      // for a higher id.
      if (cls != classes.begin()) {
        const std::vector<Object>& objs = std::prev(cls)->second;
        for (size_t i = 0; i < objs.size(); i++)
          if (objs[i].id > after && (!best || objs[i].id < best->id)) best = &objs[i], bestIndex = int(i) + 1;
      }
      Object repeated{uint16_t(after), 0, 0};
      // When the asked id equals repeat_next_id, that same id is answered with s and t 0 and the
      // index found before, if any.
      if (after == repeat_next_id) best = &repeated;
      Put16(a, 0, best ? best->id : 0xFFFF);
      Put16(a, 2, uint32_t(bestIndex));
      Put16(a, 4, best ? best->s : 0);
      Put16(a, 6, best ? best->t : 0);
      reply(0x07, 0x02, 0, a);
      break;
    }
    case 0x0704:
    case 0x071F: {  // delete: only the command of this firmware is known
      // Firmware 0x011E0002 and later answer only command 0x1F, earlier firmware only 0x04; the
      // other command gets no reply.
      if ((cmd == 0x1F) != (firmware >= 0x011E0002)) break;
      int id = u16(2);
      // Sets bit 0x8000 of the status of every object with that id in every class; the objects
      // stay listed.
      for (auto& [cls, objs] : classes)
        for (Object& o : objs)
          if (o.id == id) o.s |= 0x8000;
      Put16(a, 0, nid);
      Put16(a, 2, 1);
      reply(0x07, cmd, 1, a);
      break;
    }
    case 0x1727: {  // loco object read / write
      int id = u16(2);
      if (mode == 1) {
        id = u16(0);
        // A write stores the whole data under the id in the first word. A read answers with the
        // stored bytes padded or cut to 182.
        loco_data[id].assign(d, d + len);
        reply(0x17, 0x27, 1, {uint8_t(id), uint8_t(id >> 8)});
        break;
      }
      auto it = loco_data.find(id);
      if (it == loco_data.end()) break;
      // Ids in silent_objects get no reply even when their data is held.
      if (std::find(silent_objects.begin(), silent_objects.end(), id) != silent_objects.end()) break;
      a = it->second;
      a.resize(182);
      reply(0x17, 0x27, 0, a);
      break;
    }
    case 0x1708: {  // the state of a loco: one the station never drove stands, all off
      const int address = u16(2);
      // Unless answer_every_loco is set, only addresses in loco_functions are answered.
      if (!answer_every_loco && !loco_functions.count(address)) break;
      Put16(a, 0, nid);
      Put16(a, 2, uint32_t(address));
      Put16(a, 36, 0);               // speed 0, forward
      Put32(a, 38, loco_functions.count(address) ? loco_functions[address] : 0);   // F0..F31
      Put32(a, 42, 0);               // no flags
      reply(0x17, 0x08, 0, a);
      break;
    }
    case 0x0202:  // a loco's speed word: kept, asked, and reported to the clients, the sender included
      // A set keeps the speed word under the address. A read answers it, 0 when never set, and
      // adds that entry to drive_words.
      if (mode == 1 && len >= 4) drive_words[u16(0)] = u16(2);
      if (mode == 0) {
        Put16(a, 0, uint32_t(u16(0)));
        Put16(a, 2, uint32_t(drive_words[u16(0)]));
        reply(0x02, 0x02, 0, a);
      }
      // With drive_report_ms >= 0 a set is sent back as a mode 2 report after that many ms.
      if (mode == 1 && len >= 4 && drive_report_ms >= 0) reply(0x02, 0x02, 2, {d[0], d[1], d[2], d[3]}, drive_report_ms);
      break;
    case 0x0204: {  // one function of a loco object: F0 state, set = restore
      int id = u16(0);
      // Function numbers 0-31 set or clear one bit for a loco in loco_functions; for example,
      // turning function 3 on sets 0x8.
      if (mode == 1 && loco_functions.count(id) && u16(2) < 32) {
        const uint32_t bit = 1u << u16(2);
        loco_functions[id] = u16(4) ? loco_functions[id] | bit : loco_functions[id] & ~bit;
      }
      // The report goes out whenever function_report_ms >= 0, even for an id the station does not
      // hold.
      if (mode == 1 && function_report_ms >= 0) {
        std::vector<uint8_t> report;
        Put16(report, 0, uint32_t(id));
        Put16(report, 2, uint32_t(u16(2)));
        report.push_back(u16(4) ? 1 : 0);
        reply(0x02, 0x04, 2, report, function_report_ms);
      }
      // Reading and the F0 set need the loco object. Setting F0 also clears bit 0x8000 from class
      // 0 objects with that id.
      if (!loco_data.count(id)) break;
      if (mode == 0) {
        Put16(a, 0, uint32_t(id));
        Put16(a, 2, uint32_t(u16(2)));
        a.push_back(uint8_t(f0[id]));
        reply(0x02, 0x04, 0, a);
      } else if (u16(2) == 0) {
        f0[id] = u16(4);
        for (Object& o : classes[0])
          if (o.id == id) o.s &= 0x7FFF;
      }
      break;
    }
    case 0x180A: {  // parameter read / write of a node
      int node = u16(0);
      uint32_t tag = u32(2);
      // A write replaces the value before it is echoed back.
      for (Param& p : params[node]) {
        if (p.tag != tag) continue;
        if (mode == 1) p.value = uint16_t(u16(6));
        Put16(a, 0, uint32_t(node));
        Put32(a, 2, tag);
        Put16(a, 6, p.value);
        reply(0x18, 0x0A, mode, a);
        // This break leaves the for loop, not the switch, so only the first parameter with the tag
        // answers.
        break;
      }
      break;
    }
    case 0x180C: {  // parameter walk: the entry after the given tag
      int node = u16(0);
      uint32_t before = u32(4);
      const std::vector<Param>& table = params[node];
      const Param* next = nullptr;
      // Tag 0 starts the walk at the first entry, and each other tag gets the entry after it, none
      // after the last. When before equals repeat_tag, the entry itself is sent again.
      if (before == 0 && !table.empty()) next = &table[0];
      for (size_t i = 0; i + 1 < table.size() && !next; i++)
        if (table[i].tag == before) next = &table[i + 1];
      for (const Param& p : table)
        if (before != 0 && p.tag == before && before == repeat_tag) next = &p;
      if (!next) break;
      Put16(a, 0, uint32_t(node));
      a.push_back(1);
      a.push_back(0);
      Put32(a, 4, next->tag);
      Put16(a, 8, next->flags);
      Put16(a, 10, next->min);
      Put16(a, 12, next->max);
      Put16(a, 14, 0);
      // The fixed fields take 16 bytes, followed by a 4-byte unit padded with zeros and the name
      // ending in NUL.
      a.resize(16, 0);
      for (size_t i = 0; i < 4; i++) a.push_back(i < next->unit.size() ? uint8_t(next->unit[i]) : 0);
      for (char c : next->name) a.push_back(uint8_t(c));
      a.push_back(0);
      reply(0x18, 0x0C, 0, a);
      break;
    }
    case 0x1600:
      // A set stores the mode in prog_mode, which refused checks, even when answer_prog_track is
      // off.
      if (mode == 1 && len >= 4) prog_mode = d[3];
      if (!answer_prog_track) break;
      Put16(a, 0, nid);
      a.push_back(1);
      a.push_back(mode == 1 && len >= 4 ? d[3] : 0);
      reply(0x16, 0x00, mode, a);
      break;
    case 0x1608: {  // CV read: programming information, then the value
      int adr = u16(2), cv = int(u32(4));
      // reads counts every request, including those left unanswered with cv_info off.
      reads++;
      int value = held(page(cv), cv);
      // read_script values replace the held ones, one per read, in order.
      if (!read_script.empty()) {
        value = read_script.front();
        read_script.pop_front();
      }
      if (!cv_info) break;
      std::vector<uint8_t> info;
      Put16(info, 0, nid);
      Put16(info, 2, uint32_t(adr));
      Put32(info, 4, uint32_t(cv));
      // refused gives 0xF3 for address 0 when require_prog_mode is set and prog_mode is not 4;
      // otherwise it gives cv_refused_state. A nonzero result replaces cv_info_state, and no value
      // follows.
      info.push_back(uint8_t(refused(adr) ? refused(adr) : cv_info_state));
      info.push_back(0);
      reply(0x16, 0x02, 2, info);
      if (!cv_answer || refused(adr)) break;
      // cv_other_first sends a value of 77 for the next address and CV ahead of this request's own
      // answer.
      if (cv_other_first) {
        std::vector<uint8_t> o;
        Put16(o, 0, nid);
        Put16(o, 2, uint32_t(adr + 1));
        Put32(o, 4, uint32_t(cv + 1));
        Put16(o, 8, 77);
        reply(0x16, 0x08, 1, o);
      }
      Put16(a, 0, nid);
      Put16(a, 2, uint32_t(adr));
      Put32(a, 4, uint32_t(cv));
      Put16(a, 8, uint32_t(value));
      reply(0x16, 0x08, 1, a, cv_answer_delay_ms);
      break;
    }
    case 0x1609: {  // CV write: store and acknowledge
      int adr = u16(2), cv = int(u32(4)), value = u16(8);
      // Without page_registers, a write of CV31 or CV32 gets only state 0xF2 and is not stored.
      const bool unacknowledged = !page_registers && (cv == 31 || cv == 32);
      if (refused(adr) || unacknowledged) {
        std::vector<uint8_t> info;
        Put16(info, 0, nid);
        Put16(info, 2, uint32_t(adr));
        Put32(info, 4, uint32_t(cv));
        info.push_back(uint8_t(unacknowledged ? 0xF2 : refused(adr)));
        info.push_back(0);
        reply(0x16, 0x02, 2, info);
        break;
      }
      writes.push_back({cv, value});
      // page picks the bank by the CV31 and CV32 values held before this write.
      page(cv)[cv] = value;
      if (!cv_answer) break;
      // The 7-byte acknowledgement has no nid and carries the value as one byte (2 + 4 + 1).
      if (write_ack_len7) {
        Put16(a, 0, uint32_t(adr));
        Put32(a, 2, uint32_t(cv));
        a.push_back(uint8_t(value));
      } else {
        Put16(a, 0, nid);
        Put16(a, 2, uint32_t(adr));
        Put32(a, 4, uint32_t(cv));
        Put16(a, 8, uint32_t(value));
      }
      reply(0x16, 0x09, 1, a, cv_answer_delay_ms);
      break;
    }
    case 0x0201:  // a loco's speed-step mode: set or asked (128 steps unless set)
      if (mode == 1 && len >= 3) loco_modes[u16(0)] = d[2];
      Put16(a, 0, uint32_t(u16(0)));
      a.push_back(loco_modes.count(u16(0)) ? uint8_t(loco_modes[u16(0)]) : uint8_t(0x14));
      reply(0x02, 0x01, mode, a);
      break;
    default:
      break;
  }
  // short_len cuts each reply's data to the given length and rewrites the length in the header.
  const int key = (group << 8) | cmd;
  for (SimReply& r : out) {
    auto cut = short_len.find(key);
    if (cut != short_len.end() && r.datagram.size() > size_t(8 + cut->second)) {
      r.datagram.resize(size_t(8 + cut->second));
      r.datagram[0] = char(cut->second & 0xFF);
      r.datagram[1] = char(cut->second >> 8);
    }
    // late_ms adds its delay to every reply of the key.
    auto late = late_ms.find(key);
    if (late != late_ms.end()) r.delay_ms += late->second;
  }
  // The also_send datagrams follow every answered request, whatever its key.
  if (!out.empty())
    for (const std::string& extra : also_send) out.push_back({0, extra});
  // With forger_ip set, each reply is preceded by a copy from that address whose bytes from offset
  // 10 on are inverted.
  if (!forger_ip.empty()) {
    std::vector<SimReply> forged;
    for (const SimReply& r : out) {
      SimReply f = r;
      for (size_t i = 10; i < f.datagram.size(); i++) f.datagram[i] = char(~uint8_t(f.datagram[i]));
      f.from = forger_ip;
      forged.push_back(f);
      forged.push_back(r);
    }
    out = forged;
  }
  return out;
}

std::string Vk40Sim::Text(const std::string& line, int backMs) const {
  std::vector<uint8_t> d;
  // The timestamp is the station's uptime in ms, with backMs subtracted to date the line earlier.
  Put32(d, 0, uint32_t(Station_NowMs() - booted_ms - backMs));
  Put32(d, 4, nid);
  Put32(d, 8, 0);
  d.insert(d.end(), line.begin(), line.end());
  return Datagram(0x2F, 0x01, 2, nid, d);
}

// Class 0 is kept sorted by id. A repeated id is inserted behind the existing entry, so it is
// listed twice.
void Vk40Sim::AddLoco(int id, const std::string& name, int picture, uint16_t status) {
  std::lock_guard<std::mutex> lock(mu);
  std::vector<uint8_t> bytes(182, 0);
  Put16(bytes, 0, uint32_t(id));
  // The name takes at most 31 bytes from offset 6.
  for (size_t i = 0; i < name.size() && i < 31; i++) bytes[6 + i] = uint8_t(name[i]);
  Put16(bytes, 38, uint32_t(picture));
  Put16(bytes, 48, 1);
  Put16(bytes, 50, 2);
  Put16(bytes, 52, 276);
  loco_data[id] = bytes;
  names[id] = name;
  std::vector<Object>& locos = classes[0];
  auto at = std::find_if(locos.begin(), locos.end(), [&](const Object& o) { return o.id > id; });
  locos.insert(at, Object{uint16_t(id), status, 0});
}

// Fake transport -----------------------------------------------------------------

bool SimLoss::Drops() {
  // One linear congruential step per call decides each drop, so the same seed loses the same
  // replies every run. For example, 30 drops about 30 of 100 replies, and lost counts them.
  if (percent <= 0) return false;
  seed = seed * 1103515245u + 12345u;
  const bool drop = int((seed >> 16) % 100) < percent;
  lost += drop ? 1 : 0;
  return drop;
}

int Vk40FakeUdp::Send(const uint8_t* data, int count) {
  // A closed transport takes nothing, so the station never sees the datagram.
  if (!open_) return 0;
  const std::string datagram(reinterpret_cast<const char*>(data), size_t(count));
  // Each reply meets the loss on its own.
  for (const SimReply& r : sim_.Handle(datagram))
    if (!loss.Drops()) Push(r.datagram, r.delay_ms, r.from);
  if (while_waiting) {
    // Taken out while it runs: what the user does may send again.
    auto act = std::move(while_waiting);
    while_waiting = nullptr;
    act(datagram);
    // A callback that installed a new while_waiting keeps it; otherwise the old one is put back
    // for the next send.
    if (!while_waiting) while_waiting = std::move(act);
  }
  return 1;
}

void Vk40FakeUdp::Push(const std::string& datagram, int delayMs, const std::string& from) {
  // The due time is on the station clock, and a reply without its own sender comes from ip_.
  queue_.push_back({Station_NowMs() + delayMs, datagram, from.empty() ? ip_ : from});
}

int Vk40FakeUdp::Receive(uint8_t* buffer, int capacity, std::string* fromIp, int*) {
  if (!open_) return -1;
  int64_t now = Station_NowMs();
  // The first due entry in queue order is taken, so a reply with a shorter delay can pass one
  // still waiting.
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (it->due > now) continue;
    // Bytes beyond capacity are cut off and lost.
    int n = int(it->bytes.size()) < capacity ? int(it->bytes.size()) : capacity;
    std::copy(it->bytes.begin(), it->bytes.begin() + n, buffer);
    if (fromIp) *fromIp = it->from;
    queue_.erase(it);
    // Only under the fake clock, each receive adds receive_cost_us. Whole ms advance the clock and
    // the rest carries over; for example, at 300 us the first ms passes on the fourth receive.
    if (receive_cost_us > 0 && Station_ClockOverride == &FakeClock::clock) {
      cost_left_us_ += receive_cost_us;
      FakeClock::now_ms += cost_left_us_ / 1000;
      cost_left_us_ %= 1000;
    }
    return n;
  }
  return -1;
}

int64_t FakeClock::now_ms = 0;
// The second function advances fake time instead of sleeping.
StationClock FakeClock::clock = {[] { return FakeClock::now_ms; }, [](int ms) { FakeClock::now_ms += ms; }};
void FakeClock::Install(int64_t start) {
  now_ms = start;
  Station_ClockOverride = &clock;
}
void FakeClock::Remove() { Station_ClockOverride = nullptr; }

// Real UDP ---------------------------------------------------------------------

int FreeUdpPort() {
  // Binds port 0 to get a kernel-chosen port, reads it back, and closes the socket again.
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t l = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &l);
  close(fd);
  return ntohs(a.sin_port);
}

// Binds a kernel-chosen loopback port and starts serving at once. The destructor sets stop_ and
// joins before it closes the socket.
Vk40UdpSim::Vk40UdpSim(Vk40Sim& sim) : sim_(sim) {
  fd_ = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t l = sizeof a;
  getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &l);
  port_ = ntohs(a.sin_port);
  thread_ = std::thread([this] { Run(); });
}

Vk40UdpSim::~Vk40UdpSim() {
  stop_ = true;
  thread_.join();
  close(fd_);
}

// Sends a datagram as another host would: from a socket of its own on that local address.
static void SendFrom(const std::string& fromIp, const sockaddr_in& to, const std::string& datagram) {
  // Binding fromIp with port 0 makes the datagram leave from that local address.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, fromIp.c_str(), &a.sin_addr);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  close(fd);
}

void Sim_ServeUdp(int fd, const std::atomic<bool>& stop,
                  const std::function<std::vector<SimReply>(const std::string&)>& handle) {
  while (!stop) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    char buf[2048];
    sockaddr_in from{};
    socklen_t fl = sizeof from;
    ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fl);
    if (n <= 0) continue;
    for (const SimReply& r : handle(std::string(buf, size_t(n)))) {
      // Delays are slept one after another on the serving thread, so they add up and hold back
      // later requests.
      if (r.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(r.delay_ms));
      if (r.from.empty()) {
        // A reply without a sender goes back from the served socket to the request's source
        // address.
        sendto(fd, r.datagram.data(), r.datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), fl);
        continue;
      }
      SendFrom(r.from, from, r.datagram);
    }
  }
}

void Vk40UdpSim::Run() {
  Sim_ServeUdp(fd_, stop_, [this](const std::string& d) { return sim_.Handle(d); });
}

// Sends a datagram the program did not ask for to its port on loopback, from fromIp.
void Vk40UdpSim::PushTo(int programPort, const std::string& datagram, const std::string& fromIp) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(uint16_t(programPort));
  SendFrom(fromIp, to, datagram);
}
