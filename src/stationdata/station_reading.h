#pragma once
// How a window's reading of the station's tables ends, one notion for the loco list, the
// object viewer and the device parameters: read to the end, stopped by the user (Esc, the
// main window's close box, Exit), or cut short by a station that stopped answering.
//
// A stop ends the window's exchange: once it is seen nothing more is asked. What was not
// read is shown as not read ("?" for a number), with the word for how the reading ended,
// in the window and in the file the window writes.

#include <string>

enum class ReadEnd {
  Complete,  // every table read to its end
  Stopped,   // the user stopped the reading
  NoAnswer,  // the station stopped answering
};

// The mark of a number the station did not give.
inline constexpr const char* kNotReadMark = "?";

// One reading of a window, from its first request to its last.
class StationReading {
 public:
  // A stop left over from an earlier command is not this reading's.
  StationReading();
  // How the reading stands before the next request: Complete while the station may be
  // asked again; Stopped once the user stopped it (a stop given since the last wait is
  // taken here, so no request goes out for it); NoAnswer once the link is gone or the
  // link watch holds the station for silent. A reading once stopped stays stopped.
  ReadEnd Now();
  // Why an answer did not come: the user's stop, else the station's silence.
  ReadEnd Missing();

 private:
  bool stopped_ = false;
};

// What a window says of a reading that ended so: nothing for a complete one, else
// "incomplete" and why.
std::string ReadEndWord(ReadEnd end);
