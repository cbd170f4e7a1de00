// Company results from teletext results pages: reading an announcement off the captured page and
// filing it into the announcing company's results record.
//
// Where the name and the comment stand, how the figures are labelled and how amounts are scaled
// comes from the results vocabulary of "shrmgr.ini" (translation_of, state/read_ini.h). No window
// here: the results view's fields are set through teletext_hooks (tt_set_text), with handle 0
// when no view is shown.
#pragma once

#include "state/run_state.h"  // DialogHandle

// Fields of the results view "RESDISPLAY".
namespace resview {
constexpr int kShare = 102;     // the share's short name, or "Not Found"
constexpr int kCompany = 112;   // the company name read from the page
constexpr int kTurnover = 121;  // current-year figures
constexpr int kProfit = 131;
constexpr int kEps = 141;
constexpr int kTotalDiv = 151;
constexpr int kInterimDiv = 105;
constexpr int kDiv = 107;
constexpr int kComment = 435;
}  // namespace resview

constexpr float kSameMarker = -999.0f;  // ConvertToNum's answer for "same"
constexpr int kResultNameChars = 20;    // characters of a page name compared with the records
constexpr int kCommentChars = 80;       // two page rows

// The item keys of GetTransNum.
enum class ResultItem : int { kTurnover = 1, kProfit, kEPS, kDiv, kInterimDiv, kTotalDiv };

// The company name of the page in TPage: the row the "Name" text gives (the header row being
// row 1), without leading blanks and control codes, up to the first "(", trailing blanks
// removed; control codes inside become spaces. Empty when the row lies outside 1..25.
// `out` holds at least 41 bytes.
void GetResultName(char* out);

// The figure pair (current year, previous year) of one item: the first row of 0..23 holding one
// of the item's labels, split after that label where it stands. (0, 0) when the vocabulary text
// is empty or no row holds a label. A label written "-label" in a text with "!" makes the
// current figure negative; a previous figure of "same" takes the current one.
void GetTransNum(float pair[2], ResultItem key);

// Splits a figure row (40 characters) from column `start`: the current-year text up to the first
// "(" after it, the previous-year text inside the brackets ("0" without them). Both outputs hold
// at least 41 bytes.
void ExtractLine(const char* row, char* previous, char* current, int start);

// A value text as a figure: commas removed, a leading "#" (the pound sign) skipped, scaled by
// 0.000001 (pounds to millions), 1 with the "Million" text, 1000 with the "Billion" text, 0.01
// with "p" (later tests win). "same" is kSameMarker, "nil" and a text without a number 0.
float ConvertToNum(const char* text);

// 1 when a record's full name and a page's company name are the same company: each cut at its
// first " GROUP" (in any letter case), then compared ignoring case. An empty page name matches
// nothing.
int ResultCmp(const char* record_name, const char* page_name);

// Files the announcement in TPage and shows it in the results view (0: no view). A known
// company's record gets this year's figures in item 0, last year's bracketed figures in item 1
// when the history lacks that year, and the comment's first 36 characters as its notes; filing
// sets data_changed. An unknown company is reported in the text window ("Result for %s but could
// not find in list") and nothing is filed; so is a "Comment" vocabulary pointing off the page
// ("Error in comment definition-check SHARES.INI file").
void Process_Results(DialogHandle view);
