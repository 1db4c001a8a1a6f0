#include "station/core/loco_state.h"

LocoStateRecord Loco_State;

void Loco_InitState(LocoStateRecord& rec) {
  rec.address = 3;
  rec.protocol = 1;
  rec.direction = 0;
  rec.speed = 0;
  rec.stop = 0;
  rec.man = 0;
  for (int f = 0; f < 32; f++) {
    rec.fn_sent[f] = 9;
    rec.fn[f] = 0;
  }
  rec.steps_code = 3;
  rec.railcom_shown = 0;
  rec.display_dirty = 0;
  rec.picture = 0;
  for (int& s : rec.fn_symbol) s = 0;
  rec.railcom_voltage = 0;
  rec.railcom_quality = 0;
  rec.cs_uid = 0;
  rec.name.clear();
}

bool Loco_IsListLoco(const LocoStateRecord& rec) { return rec.cs_uid != 0 || rec.protocol != 1; }

void Loco_TakeAddress(LocoStateRecord& rec, int32_t address) {
  rec.address = address;
  rec.dcc_address = address;
  rec.protocol = 1;
  rec.cs_uid = 0;
}

void Loco_TakeListLoco(LocoStateRecord& rec, int32_t address, int32_t protocol, int32_t uid) {
  rec.address = address;
  rec.protocol = protocol;
  rec.cs_uid = uid;
}

void Loco_EndListLoco(LocoStateRecord& rec) {
  if (!Loco_IsListLoco(rec)) return;
  rec.address = rec.dcc_address;
  rec.protocol = 1;
  rec.cs_uid = 0;
}
