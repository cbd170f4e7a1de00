// The answers the auto-load modes give to questions when nobody is there to click.
//
// One table for the whole program: each question text is answered with what keeps the user's
// data and lets the job go on. A question the table does not know is answered No, which never
// destroys or overwrites anything. Other modules add their questions to the table here.
#pragma once

#include <string>

#include "platform/ui/message_box.h"

struct UnattendedAnswer {
  const char* question;  // the question's text exactly as asked (a trailing "%s"/"%d" matches anything)
  bool yes;
  const char* why;  // shown in the report of the table
};

// The table, in the order it is searched.
extern const UnattendedAnswer kUnattendedAnswers[];
extern const int kUnattendedAnswerCount;

// The answer for a question: Yes (true) or No. Unknown questions answer No.
bool unattended_answer(const std::string& question);

// The box policy of the runs nobody answers: a question gets the table's answer, any other box
// Ok; in an auto-load mode the box and its answer are written to the text window and the log.
ui::BoxAnswer unattended_box_answer(const std::string& caption, const std::string& text, ui::BoxStyle style);
