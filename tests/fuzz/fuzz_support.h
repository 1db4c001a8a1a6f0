#pragma once
// What the fuzz targets share: a program state as after start-up (fixture
// language, default settings and CV set, offscreen GUI) and a scratch folder for
// the readers that take a path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Once per process: the GUI application object, the fixture language and the
// CV tables. Reads the arguments Qt may want; a fuzzing engine's own stay.
void Fuzz_Init(int* argc, char*** argv);
// Back to the state after Fuzz_Init: settings, CV set, family, vehicle
// information, samples and scripts at their defaults.
void Fuzz_ResetDocument();
// A folder of this process for the files an input becomes (path ends in "/").
const std::string& Fuzz_Folder();
// Writes the bytes to Fuzz_Folder() + name and returns the path.
std::string Fuzz_WriteFile(const std::string& name, const uint8_t* data, size_t size);
// Stops the process with a message: a target's own check failed.
[[noreturn]] void Fuzz_Fail(const std::string& what);
// The datagrams of a receive target's input: each a 16-bit little-endian length
// and its bytes (a length past the end takes what is left), at most 64.
std::vector<std::string> Fuzz_Datagrams(const uint8_t* data, size_t size);
