#pragma once
// Tab 3 of the general configuration page: decoder identification texts, the
// user names of outputs and keys, the description and the picture.

inline constexpr int kVehicleOutputCaption = 11358;   // + output
inline constexpr int kVehicleOutputField = 11374;     // + output
inline constexpr int kVehicleKeyCaption = 11391;      // + key
inline constexpr int kVehicleKeyField = 11421;        // + key
inline constexpr int kVehicleDescription = 59000;

// Builds the tab's gadgets into the open tab.
void VehicleInfo_CreateTab();
// A name field losing its focus renames its output or key everywhere.
void VehicleInfo_RegisterCases();
// Record to tab, and tab back to the record (edit mode).
void VehicleInfo_Show();
void VehicleInfo_Collect();
