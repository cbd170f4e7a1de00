// The log of the unattended modes, "autoread.log": every text-window line, appended.
#pragma once

// Appends the text unchanged (callers include "\r\n") to "autoread.log" in the working
// directory, creating it when missing. 1 when written, 0 when the file cannot be written.
int LogWrite(const char* text);
