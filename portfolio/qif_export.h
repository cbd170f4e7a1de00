// One QIF file of all of a portfolio's ledgers, for personal-finance programs.
//
// The ledger files keep prices and totals in pence (older files load unchanged); a
// personal-finance program would take those for pounds. This export writes every holding's
// entries in one "!Type:Invst" file with prices and totals in pounds, each entry naming its
// holding's share as the security, and the QIF record end "^".
#pragma once

#include <string>

// The export text of portfolio p: every holding in use with a valid share, its ledger read from
// its file; *entries (when given) counts the entries. The working ledger in memory is left as
// it was.
std::string portfolio_qif_text(int p, int* entries = nullptr);
// Writes portfolio_qif_text(p) to path through a temporary file and a rename. Returns the
// number of entries written, -1 when the file could not be written.
int export_portfolio_qif(int p, const std::string& path);
