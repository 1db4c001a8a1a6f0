#pragma once
// The steps of the update state machine; each does one bounded piece of work
// and sets Update_Phase. Every failure and Cancel lead to kUpdateFinish.

#include <cstdint>
#include <string>

// Update device link, decoder software (types 0, 1).
void VKRB_Connect();
void VKRB_ConnectPlain();
void VKRB_Leave();
void VKRB_SelectItem();
void VKRB_UploadBlocks();
void VKRB_FirmwarePrepare();
void VKRB_FirmwareStart();
void VKRB_FirmwareBlocks();

// Sound loading (types 2, 4).
void VKRB_SusiConnect();
void VKRB_SoundPrepare();
void Update_DetectDecoder();
void VKRB_SoundStart();
void VKRB_SusiSoundStart();
void VKRB_SoundBlocks();
void VKRB_SusiSoundBlocks();
void Update_WriteCVSet();
void VKRB_SusiLeave();

int VKRB_ReadCVBits(int cv0, int& value);
int VKRB_WriteCV(int cv0, int value);
int VKRB_SusiReadCV(int cv0, int& value);
int VKRB_SusiWriteCV(int cv0, int value);
// cv 1..1024; on the update device's link also 1124 (decoder type) and 1125 (loader variant).
int Update_ReadCV(int tries, int cv, int& value);
int Update_WriteCV(int cv, int value);
int Update_MemoryClass(int typeCode);
int64_t Update_FlashSize(int memoryClass);

// The sound region of the open sound project: 1 when it lies inside the data.
int Update_SoundRegion(int64_t* start, int64_t* length);
// The job may start: for the sound types a sound region must be there, for the
// software types a collection with items (else a red line is logged and 0 given).
int Update_CheckJob(int type);

// Whole time since the start, and from block k > 10 on the estimated duration
// total x elapsed / divisor.
std::string Update_TimeText(int64_t startMs, int k, int total, int divisor);
