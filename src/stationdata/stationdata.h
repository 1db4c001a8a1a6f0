#pragma once
// What the frame uses of the command station's data: catalogues, loco objects,
// device parameters and the country list.

#include <cstdint>
#include <string>

struct VK40_LocoObject;

void Tools_LoadCountry(int language, const std::string& programFolder);
void VK40_LoadXML();
void VK40_Shutdown_Free();
void VK40_ParameterWindow(int nid, int deviceIndex);
int VK40_Device_Choose(int deviceClass, uint64_t minimum);
void VK40_LocoList_Dialog();
void VK40_LocoName_Dialog();
void VK40_EditCurrentLoco();
void VK40_LocoImage_Manager();
void VK40_ObjectViewer();
// The loco-image window; mode 1 chooses a picture for the object (1: chosen).
int VK40_LocoImage_Window(int mode, VK40_LocoObject& object);
