// The module's entry below the editor's Applications key, which both the
// demand-load description and the auto-load setting write: where it lies
// and the load reasons it holds.
#pragma once

#include <cstdint>
#include <string>

// The value of the entry that holds the editor's load reasons.
inline constexpr char kLoadCtrlsValue[] = "LoadCtrls";

// The application's key below the editor's version tree: "Applications",
// a backslash and the application's name.
std::string applicationKeyPath();
// The editor's load reasons for the application: 14 (at the editor's
// start-up, on a command, on request) with auto-load on, else 12.
int32_t loadCtrlsFor(int32_t autoLoad);
