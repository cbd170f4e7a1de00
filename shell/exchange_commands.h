// The Import and Export commands of the whole store: "&Read ASCII Data" (102), "Sa&ve ASCII
// Data" (103), "R&ead CSV Full Data" (108) and "Save &CSV Data" (109).
#pragma once

// Registers the four commands. An import replaces the store with the file's (a missing file
// leaves it as it was) and then brings it up to date as "Open" does: the averages, the buy/sell
// indications, the chooser and the page labels; it marks the data changed.
void install_exchange();
