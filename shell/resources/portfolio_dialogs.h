// The portfolio dialog templates: the list "SPORT", the holding "SEPORT", the tariff "SCOMM",
// "SSELL" and the ledger "TRANSACTIONS", with their control ids.
#pragma once

namespace sport {
constexpr int kLines = 14;
constexpr int kName0 = 1109;   // share name button of line i
constexpr int kValue0 = 120;   // sell value
constexpr int kProfit0 = 138;  // profit
constexpr int kCar0 = 153;     // CAR %
constexpr int kDate = 104, kNumber = 108, kPageNo = 183;
constexpr int kPortfolioBar = 193, kPageBar = 194;
constexpr int kThisPage = 185, kAllPages = 186, kPrevious = 187, kTotal = 184, kInvested = 195, kAvgCar = 188;
constexpr int kPortfolioValue = 196;  // the sum of the sell values
constexpr int kOk = 101, kPrint = 103, kExport = 197;
}  // namespace sport

namespace seport {
constexpr int kName = 105, kSector = 161, kMax = 156, kMin = 157, kPE = 158, kYield = 162;
constexpr int kDateBought = 167, kPriceBought = 160, kNumber = 169, kDateBar = 168;
constexpr int kAutoOn = 165, kAutoOff = 166, kBuyComm = 170, kTotalCost = 171;
constexpr int kSaleDate = 172, kSalePrice = 173, kToSell = 174, kSellComm = 175, kDividend = 176,
              kReceived = 177;
constexpr int kProfit = 178, kCar = 179, kTaken = 180;
constexpr int kOk = 101, kPrint = 103, kTransactions = 121, kSell = 163, kCommission = 164, kListEdit = 181,
              kGraph = 182, kReCalc = 583;
}  // namespace seport

namespace scomm {
constexpr int kRate1 = 119, kBand1 = 121, kRate2 = 122, kBand2 = 123, kRate3 = 124, kBand3 = 125,
              kRate4 = 194, kBandTotal = 195;
constexpr int kMinimum = 126, kStamp = 127, kVat = 128, kMin = 110, kFixed = 108;
constexpr int kOk = 120, kCancel = 107;
}  // namespace scomm

namespace ssell {
constexpr int kNumber = 101, kOk = 1, kCancel = 2;
}  // namespace ssell

namespace trans {
constexpr int kRows = 6;
constexpr int kDate0 = 211, kAction0 = 121, kNumber0 = 131, kPrice0 = 141, kCharges0 = 151, kBalance0 = 161;
constexpr int kMark0 = 221;  // the selected row's marker
constexpr int kName = 102, kFullName = 112, kComment = 435, kBar = 168;
constexpr int kBuy = 105, kSell = 106, kReCalc = 583, kOk = 1, kCancel = 2;
}  // namespace trans

// Registers the five templates with the window layer.
void register_portfolio_dialogs();
