// Finding the adapter's configuration record "ttxsetup.inf", copying it from an older name.
//
// The adapter library reads the 80-byte record "ttxsetup.inf" from the working directory or
// the program's folder. Older installations kept it under other names; the first one found is
// copied into place, switched to the bus link.
#pragma once

#include <string>

constexpr int kInfRecordSize = 80;

// The folder that stands for the drive root of the rooted names "\ttxsetup\ttxsetup.inf" and
// "\teletext\teletext.inf" ("/" by default; tests point it at a scratch folder).
extern std::string adapter_config_root;

// 1 when "ttxsetup.inf" is available: at once for adapter kind 2; when it is found; or when an
// older record was found and its copy was really written. Otherwise asks "Do you have a
// Teletext card installed?" and, on Yes, explains which file is missing; 0.
int CheckInf();
