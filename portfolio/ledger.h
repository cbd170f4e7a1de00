// The transaction ledger of one holding: the action table, starting and clearing a ledger,
// and applying one entry to the holding.
//
// Only the ledger of the holding being edited is in memory (oth->ledger, 200 entries; a date
// of 0 ends it). Buy and ShrsIn add shares, Sell and ShrsOut sell them through the holding's
// one sale routine, Div and IntInc add to the dividends; the other actions are kept for export
// only.
#pragma once

#include <functional>
#include <string>

constexpr int kActions = 24;
constexpr int kActionNameSize = 10;
constexpr int kCommentChars = 99;  // a comment's capacity (100-byte field)
extern const char kActionNames[kActions][kActionNameSize];
enum LedgerAction : int { kNone = 0, kShrsIn = 1, kShrsOut = 2, kBuy = 3, kDiv = 7, kIntInc = 9, kSell = 20 };

// The index of an action name (exact, letter case counts); -1 when it is not in the table.
int action_index(const std::string& name);

// Clears entries n..199; with n 0, entry 0 becomes a "Buy" dated today.
void ZeroTrans(int n);
// Clears holding h of portfolio p (share, number, dates, money, automatic commission); the
// portfolio's name too when the portfolio has no holdings.
void ZeroPort(int p, int h);
// Starts a fresh ledger for a holding: deletes its ledger file, clears the holding and all 200
// entries, entry 0 dated today with the action; counts the ledger in holdTransCount and sets
// holdTransFirst once.
void init_transact(int action, int p, int h);

// One row of the Transactions dialog as typed.
struct LedgerRow {
  std::string date;    // the dialog's date form ("3/1/95"); empty or invalid: nothing is applied
  std::string action;  // an action name; another text keeps the entry's action
  int number = 0;
  float price = 0;    // pence
  float charges = 0;  // pounds
};
// The questions and messages of applying a row (Yes is true).
struct LedgerPrompts {
  std::function<bool(const std::string&)> ask;
  std::function<void(const std::string&)> tell;
};
// Applies a row to entry n of the holding's ledger and to the holding itself (the shell's
// RecalcTrans after it stored the comment). The typed date is stored always; a date on a time
// point takes that time point's price, and one after the newest or before the oldest may be
// moved onto it. Returns false when the row's date is empty or invalid (only the action is
// taken then).
bool apply_ledger_row(int p, int h, int share, int n, const LedgerRow& row, const LedgerPrompts& prompts);

// The holding's ledger file, "T%d%d.QIF" (portfolio 0..3, holding 0..41).
std::string ledger_file_name(int p, int h);
