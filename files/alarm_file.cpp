// Writing and reading "alarm.dat" part by part.
#include "files/alarm_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_ui.h"
#include "platform/sys/file_util.h"
#include "store/share_store.h"

namespace {

const char kAlarmFile[] = "alarm.dat";
const char kCorrupt[] = "Alarm.Dat is corrupt re-install";
constexpr int kNumberTextMax = 8;  // characters of a number part; longer is not a number
// Chooser entries: "All", the 60 sectors, the separator, then the groups.
constexpr int kFirstGroupEntry = 1 + kSectors + 1;

// Reads a number part: text up to a NUL, CR or LF. False when the file ends first or the text
// runs past kNumberTextMax characters.
bool read_number_text(FILE* f, int* value) {
  char text[kNumberTextMax + 1];
  int n = 0;
  for (;;) {
    const int c = fgetc(f);
    if (c == EOF) return false;
    if (c == '\0' || c == '\r' || c == '\n') break;
    if (n == kNumberTextMax) return false;
    text[n++] = char(c);
  }
  text[n] = '\0';
  *value = atoi(text);
  return true;
}

// Reads a part whole into scratch and stores it only when complete.
bool read_part(FILE* f, void* dst, size_t n) {
  std::vector<unsigned char> buf(n);
  if (fread(buf.data(), 1, n, f) != n) return false;
  memcpy(dst, buf.data(), n);
  return true;
}

// Entries a damaged file may carry outside their arrays.
void check_alarm_block() {
  for (int i = 0; i < kSlots; ++i) {
    Alarm->positionOf[i] = slot_or_none(Alarm->positionOf[i]);
    Alarm->shareAt[i] = slot_or_none(Alarm->shareAt[i]);
    Alarm->savedPositionOf[i] = slot_or_none(Alarm->savedPositionOf[i]);
    Alarm->savedShareAt[i] = slot_or_none(Alarm->savedShareAt[i]);
  }
  if (Alarm->findSelection < 0 || Alarm->findSelection >= kFirstGroupEntry + GrpCnt) Alarm->findSelection = 0;
  for (auto& name : Alarm->groupName) name[sizeof name - 1] = '\0';
  for (auto& name : sectors) name[sizeof name - 1] = '\0';
}

}  // namespace

int AlarmOut() {
  if (Alarm == nullptr) return -1;
  platform::AtomicFile file;
  if (!file.open(platform::resolve_path(kAlarmFile))) {
    files::ui_alert("Error writing- Disk Full");
    files::save_problem_line("Cannot write " + file.target() + ": " + platform::describe_error(file.error()));
    return -1;
  }
  const int groups = GrpCnt < 0 ? 0 : (GrpCnt > kGroups ? kGroups : GrpCnt);
  char count[16];
  const int count_len = snprintf(count, sizeof count, "%d", groups) + 1;  // with its NUL
  const bool ok = file.write("1", 2) && file.write(count, count_len) && file.write(sectors, sizeof sectors) &&
                  file.write(dp, sizeof dp) && file.write(Alarm, sizeof(AlarmBlock)) && file.commit();
  if (!ok) {
    file.abort();
    files::ui_alert("Error reading/writing file");
    files::save_problem_line("Error reading/writing file " + file.target() + ": " +
                             platform::describe_error(file.error()));
    return -1;
  }
  return 0;
}

int AlarmIn() {
  if (Alarm == nullptr) return -1;
  FILE* f = platform::open_file(kAlarmFile, "rb");
  if (f == nullptr) {
    files::ui_alert(kCorrupt);
    return -1;
  }
  int format = 0;
  if (!read_number_text(f, &format) || format != 1) {
    fclose(f);
    files::ui_alert(kCorrupt);
    return -1;
  }
  int groups = 0;
  bool whole = read_number_text(f, &groups);
  if (whole) GrpCnt = int16_t(groups < 0 ? 0 : (groups > kGroups ? kGroups : groups));
  whole = whole && read_part(f, sectors, sizeof sectors);
  whole = whole && read_part(f, dp, sizeof dp);
  whole = whole && read_part(f, Alarm, sizeof(AlarmBlock));
  fclose(f);
  check_alarm_block();
  if (!whole) {
    files::ui_alert(kCorrupt);
    return -1;
  }
  return 0;
}
