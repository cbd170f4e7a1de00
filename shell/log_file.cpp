// Appends to "autoread.log".
#include "shell/log_file.h"

#include <cstdio>
#include <cstring>

#include "platform/sys/file_util.h"

// Opens and closes the log on each call; a failed close, where buffered text is flushed, also
// gives 0.
int LogWrite(const char* text) {
  FILE* f = platform::open_file("autoread.log", "ab");
  if (!f) return 0;
  size_t n = strlen(text);
  bool ok = fwrite(text, 1, n, f) == n;
  ok = fclose(f) == 0 && ok;
  return ok ? 1 : 0;
}
