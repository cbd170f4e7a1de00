// The table of unattended answers and its lookup.
#include "shell/unattended.h"

#include <cstring>

#include "shell/report.h"
#include "state/startup_mode.h"

// Picks the reply to a message box when no user is present. unattended_box_answer judges from the
// buttons whether the box is a question, and unattended_answer then takes the first table entry
// that matches its text. Entries are compared character for character, line breaks and spelling
// included, so a question reworded where it is asked must be reworded here too, or it falls back
// to No.
const UnattendedAnswer kUnattendedAnswers[] = {
    {"Cannot find input file \nSwap disks if necessary \nContinue", false,
     "Yes retries the same missing file for ever; No starts with an empty store"},
    {"Overwriting data for today \nContinue?", true,
     "today's prices are captured again into today's time point"},
    {"You may need to save the data.\nSave Now?", true, "unsaved changes reach the disk before exit"},
    {"Loading Backup destroys currrent data\n Continue?", false, "the store in memory is kept"},
    {"Opening a file discards the changes not yet saved.\nContinue?", false, "the store in memory is kept"},
    {"Importing a file discards the changes not yet saved.\nContinue?", false, "the store in memory is kept"},
    {"SLDATA.DAT is missing.\nRead the backup SLDATA.BAK instead?", true,
     "reading changes no file, and the store would be empty otherwise (auto-load runs do not ask: they "
     "stop and say so)"},
    {"Do you want to Prune the data now?", false, "pruning deletes history; the user decides later"},
    {"Do you want to remove discontinuties now (recommend Yes)", true, "only the average rows are smoothed"},
    {"Before running this option data will be saved. Continue", false, "the command is cancelled"},
    {"Do you have a Teletext card installed?", false, "the download goes on without an adapter"},
    {"The download is incomplete.\nSave the prices captured so far?", true,
     "the prices captured are real; the exit status reports the failure, and the day's next run "
     "captures the day again"},
};
// Other files see the array without its size, so they need this count; taking it from sizeof keeps
// it right when entries are added.
const int kUnattendedAnswerCount = sizeof(kUnattendedAnswers) / sizeof(kUnattendedAnswers[0]);

namespace {

// A question of the table matches when equal, or when it ends in a conversion and the asked text
// begins with the part before it.
bool matches(const char* pattern, const std::string& text) {
  // Whatever follows the first % is not compared: a pattern "Delete %s now?" would match any text
  // that begins with "Delete ". A text shorter than that beginning does not match.
  const char* pct = std::strchr(pattern, '%');
  if (pct == nullptr) return text == pattern;
  return text.compare(0, static_cast<size_t>(pct - pattern), pattern, static_cast<size_t>(pct - pattern)) ==
         0;
}

}  // namespace

bool unattended_answer(const std::string& question) {
  for (int i = 0; i < kUnattendedAnswerCount; ++i)
    if (matches(kUnattendedAnswers[i].question, question)) return kUnattendedAnswers[i].yes;
  // Reached when no entry matched.
  return false;
}

ui::BoxAnswer unattended_box_answer(const std::string& caption, const std::string& text, ui::BoxStyle style) {
  // Only boxes with Yes and No buttons are looked up; other button sets get Ok, and Cancel is
  // never returned.
  const bool question =
      style.buttons == ui::BoxButtons::YesNo || style.buttons == ui::BoxButtons::YesNoCancel;
  const bool yes = question && unattended_answer(text);
  // A question is logged with its reply, as in "Message: caption: text - No"; other boxes are
  // logged without one.
  if (bOffLine)
    WriteWin("Message: " + caption + ": " + text + (question ? (yes ? " - Yes" : " - No") : "") + "\r\n");
  if (!question) return ui::BoxAnswer::Ok;
  return yes ? ui::BoxAnswer::Yes : ui::BoxAnswer::No;
}
