// "alarm.dat": alarm options and levels, display orders, groups, sector names and pruning.
//
// Layout: "1" NUL (format number), GrpCnt as decimal text NUL, the 60 sector names (1620
// bytes), dp[0..4] (10 bytes), the alarm block (56,898 bytes). It is written like the data
// file, through a temporary file renamed into place only when complete.
#pragma once

// Writes "alarm.dat". Returns 0, or -1 after one message with the previous file untouched.
int AlarmOut();

// Reads "alarm.dat" into the store. A missing file, a format number other than 1 or a file
// shorter than its five parts shows "Alarm.Dat is corrupt re-install"; whole parts read before
// the cut stay in the store, the rest keeps its values. GrpCnt is clamped to 0..64 and the
// display orders and chooser selection are checked against their arrays. Returns 0 or -1.
int AlarmIn();
