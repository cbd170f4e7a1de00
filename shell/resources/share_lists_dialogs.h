// The Share Lists dialog templates: "ShareLists" (retrieved teletext names) and "CSVShareLists".
#pragma once

// Control ids of both forms.
constexpr int kIdRetrievedList = 804;
constexpr int kIdStoredList = 905;
constexpr int kIdListStatus = 435;
constexpr int kIdExcluded = 803;
constexpr int kIdImportAll = 809;
constexpr int kIdAddTo = 902;
constexpr int kIdRename = 903;
constexpr int kIdDeleteStored = 904;
constexpr int kIdRemove = 806;
constexpr int kIdMoveAll = 807;
constexpr int kIdDeleteRetrieved = 808;

// Registers both templates.
void register_share_lists_dialogs();
