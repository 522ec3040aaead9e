// What a person did at the command line's input line: all the editor's
// control interface needs of the screen, apart from the screen itself.
#pragma once

namespace sim::win {

// What the person did at the input line.
enum class CommandEntry {
  kLine,    // entered a line (Enter)
  kCancel,  // pressed Esc
  kClosed,  // closed the editor's main window, or the loop ended
};

}  // namespace sim::win
