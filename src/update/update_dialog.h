#pragma once
// The update dialog's window and gadget numbers (the tests drive it by them).

namespace update_dialog {
inline constexpr int kUpdateWindow = 45;
inline constexpr int kLogFont = 4501;
enum : int {
  kIfFrame = 12950, kOptDidaz, kOptVk40, kTypeFrame, kOptSoftware, kSoftwareNote, kOptVk, kOptVs, kJobFrame,
  kProgress, kStatusLabel, kStatus, kLog, kStart, kCancel, kClose,
  kWsuFrame, kWsuList, kOptWeb, kWebStatus, kDownload, kOptFile, kFileText, kChoose,
};
}  // namespace update_dialog
