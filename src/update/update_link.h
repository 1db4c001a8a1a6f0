#pragma once
// The update device's link: the port, sending, and the two reply readers over
// one persistent receive buffer. Text replies are taken line by line (a line
// ends at CR; what follows stays for the next read), binary replies byte-exact.
// Every wait runs on the station clock and polls Cancel at least every 10 ms.
// A port that fails under a job (a read or write error: the adapter was pulled)
// ends the job at once; its end says that the device is gone.

#include <cstdint>
#include <string>

// The longest reply the device sends; more without a line end is a wrong answer.
inline constexpr int kVkrbFrameMax = 280;
// The pause between the bytes of a wake-up pattern.
inline constexpr int kVkrbGapUs = 500;

// "DIDAZ " and the port of the setting `com`, as the log names the device.
std::string VKRB_DeviceLabel();
// Opens the port of `com` at 38400 baud 8N2, no handshake, RTS as given; logs
// `label` + " ok" or `label` + " " + text 1101. 1 when open.
int VKRB_OpenPort(int rts, const std::string& label);
void VKRB_ClosePort();
int VKRB_PortOpen();
// Writes the bytes; 1 when they went out.
int VKRB_Send(const std::string& bytes);
// Each byte written alone, drained and followed by the 500 microsecond pause.
void VKRB_SendSpaced(const std::string& bytes);
// Empties the receive buffer and the port's input.
void VKRB_FlushInput();

// Reader results.
enum { kReplyNone = 0, kReplyOk = 1 };
// One line up to and with its CR within the time. A buffer of more than
// kVkrbFrameMax bytes without CR gives those bytes as the (wrong) line.
int VKRB_ReadLine(int timeoutMs, std::string& line);
// Exactly n bytes within the time.
int VKRB_ReadBytes(int timeoutMs, int n, std::string& bytes);
// One answer byte (-1 when none came).
int VKRB_ReadByte(int timeoutMs);
// The same for the answer to a write that went out: waited for its whole time, also when
// Cancel is pressed meanwhile, so that what the decoder took is known (the next step takes
// the Cancel).
int VKRB_ReadAnswer(int timeoutMs);
// Waits, polling Cancel; 1 when Cancel is pressed.
int Update_Wait(int ms);

// The positive answer byte: bit 0 clear, bit 3 set, bit 6 clear.
int VKRB_IsPositive(int byte);
// CRC-8 of the update device's frames, from the given start value.
uint8_t VKRB_Crc8(const std::string& bytes, uint8_t start);

// The SUSI link's frames and the update device's pass-through frames.
std::string VKRB_SusiReadFrame(int cv0);
std::string VKRB_SusiWriteFrame(int cv0, int value);
std::string VKRB_SusiStartFrame();
std::string VKRB_SusiBlockFrame(int block, const std::string& data256);
std::string VKRB_SusiEndFrame();
std::string VKRB_WriteFrame(int variant, int cv0, int value);
std::string VKRB_BlockFrame(int variant, int block, const std::string& data256);
// The software block of type 0: block number, bs data bytes, XOR check.
std::string VKRB_SoftwareBlock(int block, const std::string& data);
