#pragma once
// The user's own loco pictures as the tests of their catalogue make and read them.
#include <string>
#include <vector>

#include "platform/image_pixels.h"
#include "stationdata/catalogue_files.h"
#include "stationdata/catalogues.h"

// A user catalogue document holding "Lok n" for each n, as the program writes it; the
// catalogues are left empty.
inline std::string Test_UserCatalogue(const std::vector<int>& numbers) {
  VK40_Catalogues_Reset();
  for (const int num : numbers) {
    VK40_LocoImage e;
    e.Num = num;
    e.user = 1;
    e.Name = "Lok " + std::to_string(num);
    e.image_large = Image_Filled(279, 92, 0x102030u * unsigned(num));
    e.image_small = Image_Scale(e.image_large, 150, 50);
    VK40_LocoImage_Append(e);
  }
  const std::string file = VK40_UserLocoImagesDocument("2026.01.02");
  VK40_Catalogues_Reset();
  return file;
}

// The names of the user's pictures the program holds now.
inline std::vector<std::string> Test_UserPictureNames() {
  std::vector<std::string> names;
  for (const VK40_LocoImage& e : VK40_LocoImages)
    if (e.user == 1) names.push_back(e.Name);
  return names;
}
