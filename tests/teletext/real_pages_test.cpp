// Real broadcast share pages (18 February 1994, pages 221 to 224) parsed into the store.
//
// The expected prices below were read off the pages by hand: two shares a row, a control code
// before each name and price, fraction glyphs after the price digits.
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sim/teletext_coding.h"
#include "support/test_data.h"
#include "teletext/price_page.h"
#include "teletext_fixture.h"

namespace {

// One expected entry of a page row: the name as the seven-character column shows it, and its
// price.
struct Share {
  const char* name;
  // Fractions in the table are halves and quarters, such as 56.25, which a float holds exactly.
  // That is why the test may compare prices with EXPECT_EQ instead of a tolerance.
  float price;
};
// One row of a page, with the page address repeated in each entry so that the table stays flat.
// Entries of the same page and sub-code must stand together, because the test collects its list of
// pages by comparing an entry with the last key only.
struct PageRow {
  int page;  // as broadcast, 0x221..0x224
  int subcode;
  int row;
  // Left-hand share first, then the right-hand one. This order carries through to the slot numbers
  // the test works out.
  std::vector<Share> shares;
};

// The order of this table is part of the test. A share's position gives its slot in the store, and
// the first appearance of a page gives its turn in processing. Adding or removing entries also
// means changing the two counts asserted below: 182 rows of two shares plus one extra share make
// 365, and the page and sub-code pairs make 12. Names must be unique, since prices are later
// looked up by name.
const std::vector<PageRow> kExpected = {
    {0x221, 1, 5, {{"AAH", 514}, {"Argyll", 256.5f}}},
    {0x221, 1, 6, {{"AB Food", 552}, {"ArjoWig", 297}}},
    {0x221, 1, 7, {{"AB Port", 625}, {"Asda", 56.25f}}},
    {0x221, 1, 8, {{"ACT Grp", 183}, {"Asprey", 341}}},
    {0x221, 1, 9, {{"AMEC", 153}, {"Attwood", 163}}},
    {0x221, 1, 10, {{"APV", 132.5f}, {"BAT", 488}}},
    {0x221, 1, 11, {{"Airtour", 566}, {"BAe", 526}}},
    {0x221, 1, 12, {{"All-Lyo", 620}, {"BBA Grp", 222}}},
    {0x221, 1, 13, {{"AllColl", 279}, {"BET", 144}}},
    {0x221, 1, 14, {{"AllIre", 280}, {"BICC", 458}}},
    {0x221, 1, 15, {{"Amershm", 1063}, {"BOC", 698}}},
    {0x221, 1, 16, {{"Amstrad", 36.5f}, {"BP", 361}}},
    {0x221, 1, 17, {{"AnglGrp", 353}, {"BPB Ind", 344}}},
    {0x221, 1, 18, {{"Antofag", 1690}, {"BTP", 347}}},
    {0x221, 1, 19, {{"Argos", 366.5f}, {"BTR", 372.5f}}},
    {0x222, 1, 5, {{"Greenal", 457}, {"Heywood", 445}}},
    {0x222, 1, 6, {{"Greenco", 379}, {"Hickson", 195}}},
    {0x222, 1, 7, {{"GreeneK", 547}, {"Highlnd", 420}}},
    {0x222, 1, 8, {{"Guinnes", 521}, {"Hillsdo", 180}}},
    {0x222, 1, 9, {{"HSBC", 990}, {"ICI", 773}}},
    {0x222, 1, 10, {{"Halma", 245}, {"IMI", 346}}},
    {0x222, 1, 11, {{"Hambros", 416}, {"Iceland", 166}}},
    {0x222, 1, 12, {{"Hammers", 424}, {"Inchcap", 579}}},
    {0x222, 1, 13, {{"Hanson", 287}, {"IndNews", 485}}},
    {0x222, 1, 14, {{"HarrCro", 212}, {"Invesco", 224}}},
    {0x222, 1, 15, {{"Hays", 319}, {"Irish L", 227}}},
    {0x222, 1, 16, {{"Hazlewd", 159}, {"JohnMat", 591}}},
    {0x222, 1, 17, {{"HeathCE", 420}, {"Kerry", 305}}},
    {0x222, 1, 18, {{"Hepwrth", 491}, {"Kingf'r", 624}}},
    {0x222, 1, 19, {{"HewdenS", 160}, {"KleinwB", 614}}},
    {0x223, 2, 5, {{"UniChem", 303}, {"Watmoug", 484}}},
    {0x223, 2, 6, {{"Unigate", 384}, {"Weir Gp", 350}}},
    {0x223, 2, 7, {{"Unilevr", 1207}, {"Wellcom", 656}}},
    {0x223, 2, 8, {{"UtdBisc", 349}, {"Whitbre", 547}}},
    {0x223, 2, 9, {{"UtdF'B'", 673}, {"Wickes", 121}}},
    {0x223, 2, 10, {{"UtdNews", 698}, {"William", 400}}},
    {0x223, 2, 11, {{"VSEL", 1093}, {"WillisC", 211}}},
    {0x223, 2, 12, {{"Vaux Gp", 285}, {"WilsonB", 561}}},
    {0x223, 2, 13, {{"Vendome", 434}, {"WilsonC", 239}}},
    {0x223, 2, 14, {{"Vickers", 190}, {"Wimpey", 224}}},
    {0x223, 2, 15, {{"Vodafon", 624}, {"Wolsely", 889}}},
    {0x223, 2, 16, {{"WPP", 127}, {"WolvDuD", 534}}},
    {0x223, 2, 17, {{"Warburg", 916}, {"WoodchI", 130}}},
    {0x223, 2, 18, {{"Wassall", 284}, {"Yule C", 307}}},
    {0x223, 2, 19, {{"WatWedg", 47}, {"Zeneca", 785}}},
    {0x224, 0, 5, {{"Abbey N", 513}, {"Norweb", 727}}},
    {0x224, 0, 6, {{"Anglian", 564}, {"NWWater", 560}}},
    {0x224, 0, 7, {{"BAA", 1007}, {"PowerGn", 579}}},
    {0x224, 0, 8, {{"Br Air", 472}, {"ScotHyd", 433}}},
    {0x224, 0, 9, {{"Br Gas", 341}, {"ScotPwr", 445}}},
    {0x224, 0, 10, {{"BT", 449}, {"Seebord", 372}}},
    {0x224, 0, 11, {{"BT p/p", 331}, {"SevernT", 594}}},
    {0x224, 0, 12, {{"East El", 679}, {"SouthEl", 674}}},
    {0x224, 0, 13, {{"EMid El", 657}, {"SthWatr", 618}}},
    {0x224, 0, 14, {{"Eurotun", 560}, {"SWal El", 741}}},
    {0x224, 0, 15, {{"Lon El", 663}, {"SWEB", 676}}},
    {0x224, 0, 16, {{"Manweb", 775}, {"SWWater", 614}}},
    {0x224, 0, 17, {{"Mid El", 669}, {"ThamesW", 567}}},
    {0x224, 0, 18, {{"NIE p/p", 295.5f}, {"Wessex", 698}}},
    {0x224, 0, 19, {{"Nat Pwr", 502}, {"WlshWtr", 694}}},
    {0x224, 0, 20, {{"NorthEl", 716}, {"York El", 655}}},
    {0x224, 0, 21, {{"Northum", 697}, {"YorkWtr", 571}}},
    {0x221, 2, 5, {{"Baird W", 254}, {"Boots", 539}}},
    {0x221, 2, 6, {{"BankSco", 226}, {"Bowater", 476}}},
    {0x221, 2, 7, {{"Barclay", 577}, {"Bowthor", 362}}},
    {0x221, 2, 8, {{"Bardon", 59}, {"BrLand", 432}}},
    {0x221, 2, 9, {{"Barratt", 282}, {"BrSteel", 144.5f}}},
    {0x221, 2, 10, {{"Bass", 519}, {"BrVita", 291}}},
    {0x221, 2, 11, {{"Bellway", 283}, {"Bradfrd", 269}}},
    {0x221, 2, 12, {{"Berkely", 571}, {"Brake B", 489}}},
    {0x221, 2, 13, {{"Bilton", 760}, {"BritAss", 511}}},
    {0x221, 2, 14, {{"Blenh'm", 360}, {"Brixton", 245}}},
    {0x221, 2, 15, {{"BlueCir", 367}, {"Brown N", 490}}},
    {0x221, 2, 16, {{"Bnk Ire", 283}, {"Bryant", 188}}},
    {0x221, 2, 17, {{"Bodding", 275}, {"Bunzl", 182}}},
    {0x221, 2, 18, {{"BodyShp", 249}, {"BurmahC", 863}}},
    {0x221, 2, 19, {{"Booker", 448}, {"Burton", 53.25f}}},
    {0x222, 2, 5, {{"KwikFit", 170}, {"LonForf", 240}}},
    {0x222, 2, 6, {{"KwikSav", 604}, {"LonIntl", 151}}},
    {0x222, 2, 7, {{"LWT", 745}, {"LonMan", 422}}},
    {0x222, 2, 8, {{"Ladbrok", 204}, {"LonMerc", 116}}},
    {0x222, 2, 9, {{"Laing", 411}, {"Lonrho", 158}}},
    {0x222, 2, 10, {{"Laird", 420}, {"Low & B", 400}}},
    {0x222, 2, 11, {{"LandSec", 740}, {"Lucas", 224}}},
    {0x222, 2, 12, {{"Laporte", 829}, {"M&G Grp", 1174}}},
    {0x222, 2, 13, {{"Lasmo", 129}, {"M&S", 434}}},
    {0x222, 2, 14, {{"Legal G", 498}, {"MAI", 296}}},
    {0x222, 2, 15, {{"Lex", 536}, {"MEPC", 503}}},
    {0x222, 2, 16, {{"LifeSci", 156}, {"MFI", 174.5f}}},
    {0x222, 2, 17, {{"LloyAbb", 417}, {"ML Labs", 252}}},
    {0x222, 2, 18, {{"LloyBnk", 597}, {"Marley", 191}}},
    {0x222, 2, 19, {{"LloyChe", 350}, {"Marston", 296}}},
    {0x223, 3, 5, {{"Allianc", 1968}, {"Merc Tr", 300}}},
    {0x223, 3, 6, {{"Anglo&O", 458}, {"MonksIT", 560}}},
    {0x223, 3, 7, {{"Bankers", 204.5f}, {"MurrInc", 372}}},
    {0x223, 3, 8, {{"BrAsset", 112}, {"MurrInt", 376}}},
    {0x223, 3, 9, {{"EFM Dra", 106}, {"RIT Cap", 182}}},
    {0x223, 3, 10, {{"Edinbur", 335}, {"Scot Am", 173.5f}}},
    {0x223, 3, 11, {{"Electra", 330}, {"Scot Ea", 89}}},
    {0x223, 3, 12, {{"F&C", 289}, {"Scot IT", 242.5f}}},
    {0x223, 3, 13, {{"F&C Pac", 343}, {"ScotM&T", 241}}},
    {0x223, 3, 14, {{"Fle FE", 379}, {"Sec All", 1707}}},
    {0x223, 3, 15, {{"FleMerc", 327.5f}, {"Secs Tr", 100}}},
    {0x223, 3, 16, {{"Fle O/s", 334}, {"TR City", 160.5f}}},
    {0x223, 3, 17, {{"Gov Ori", 389}, {"TR SmCo", 221.5f}}},
    {0x223, 3, 18, {{"GovStra", 329}, {"Temp Em", 437}}},
    {0x223, 3, 19, {{"Lon Ins", 109.5f}, {"WitanIT", 246}}},
    {0x221, 3, 5, {{"CRH", 381}, {"Cookson", 266}}},
    {0x221, 3, 6, {{"CU", 636}, {"Courtau", 498}}},
    {0x221, 3, 7, {{"Cable W", 469}, {"Court T", 564}}},
    {0x221, 3, 8, {{"Cadbury", 524}, {"Cowie", 324}}},
    {0x221, 3, 9, {{"Caledon", 735}, {"Cray El", 195.5f}}},
    {0x221, 3, 10, {{"Calor", 345}, {"Croda", 375}}},
    {0x221, 3, 11, {{"Cap Rad", 420}, {"DFS Fur", 347}}},
    {0x221, 3, 12, {{"Caradon", 420}, {"Daejan", 1740}}},
    {0x221, 3, 13, {{"Carlton", 947}, {"Dalgety", 485}}},
    {0x221, 3, 14, {{"Central", 2985}, {"Danka", 367}}},
    {0x221, 3, 15, {{"Charter", 778}, {"Davis S", 267}}},
    {0x221, 3, 16, {{"Christi", 242}, {"DeLaRue", 974}}},
    {0x221, 3, 17, {{"Chubb", 390}, {"Delta", 535}}},
    {0x221, 3, 18, {{"Coats V", 268}, {"Devro", 280}}},
    {0x221, 3, 19, {{"Compass", 744}, {"Diploma", 604}}},
    {0x222, 3, 5, {{"McKechn", 529}, {"NthFood", 227}}},
    {0x222, 3, 6, {{"Medeva", 162}, {"NurdinP", 219}}},
    {0x222, 3, 7, {{"Menzies", 669}, {"OceanGp", 328}}},
    {0x222, 3, 8, {{"Mercury", 712}, {"P&O dfd", 700}}},
    {0x222, 3, 9, {{"MerseyD", 500}, {"Pearson", 720}}},
    {0x222, 3, 10, {{"Meyer", 540}, {"Peel", 383}}},
    {0x222, 3, 11, {{"Mirror", 182}, {"Pentlnd", 112}}},
    {0x222, 3, 12, {{"MonuOil", 64}, {"Persimm", 374}}},
    {0x222, 3, 13, {{"MorganC", 399}, {"Pilking", 199}}},
    {0x222, 3, 14, {{"Morriso", 107}, {"Portals", 581}}},
    {0x222, 3, 15, {{"NFC", 259}, {"PowellD", 669}}},
    {0x222, 3, 16, {{"NatWest", 539}, {"Powersc", 310}}},
    {0x222, 3, 17, {{"NewsInt", 297}, {"ProvFin", 525}}},
    {0x222, 3, 18, {{"Next", 224}, {"PruCorp", 339}}},
    {0x222, 3, 19, {{"Norcros", 187}, {"RMC Grp", 972}}},
    {0x223, 1, 5, {{"SmithKB", 406.5f}, {"TSB", 247}}},
    {0x223, 1, 6, {{"SmithNp", 148}, {"TT Grp", 364}}},
    {0x223, 1, 7, {{"SmithWH", 494}, {"Takare", 284}}},
    {0x223, 1, 8, {{"SmithsI", 478}, {"Tarmac", 190}}},
    {0x223, 1, 9, {{"Smurfit", 347}, {"Tate Ly", 441}}},
    {0x223, 1, 10, {{"SpiraxS", 402}, {"TaylorW", 179}}},
    {0x223, 1, 11, {{"St Ives", 405}, {"Tesco", 229}}},
    {0x223, 1, 12, {{"StJames", 175}, {"Thorn", 1129}}},
    {0x223, 1, 13, {{"Stakis", 90}, {"Tibbett", 915}}},
    {0x223, 1, 14, {{"StanCha", 1302}, {"Tomkins", 263}}},
    {0x223, 1, 15, {{"Stavely", 248}, {"Traf Ho", 114}}},
    {0x223, 1, 16, {{"Storeho", 237}, {"TranDev", 319}}},
    {0x223, 1, 17, {{"Sun All", 378}, {"TransAt", 457}}},
    {0x223, 1, 18, {{"T&N", 246}, {"TravisP", 339}}},
    {0x223, 1, 19, {{"TI Grp", 420}, {"TrinInt", 460}}},
    {0x221, 4, 5, {{"Dixons", 211}, {"Frogmor", 523}}},
    {0x221, 4, 6, {{"EMAP", 460}, {"Fyffes", 100}}},
    {0x221, 4, 7, {{"Electro", 520}, {"GEC", 339}}},
    {0x221, 4, 8, {{"EngChin", 504}, {"GKN", 549}}},
    {0x221, 4, 9, {{"Enterpr", 428}, {"GRE", 232}}},
    {0x221, 4, 10, {{"EuroDis", 405}, {"GUS", 624}}},
    {0x221, 4, 11, {{"Eurothm", 749}, {"Gartmor", 214}}},
    {0x221, 4, 12, {{"FKI", 195}, {"Geest", 283}}},
    {0x221, 4, 13, {{"Fairey", 764}, {"Gen Acc", 681}}},
    {0x221, 4, 14, {{"Farnell", 591}, {"Gestetn", 181}}},
    {0x221, 4, 15, {{"FineArt", 517}, {"Glaxo", 679}}},
    {0x221, 4, 16, {{"First L", 327}, {"Glynwed", 368}}},
    {0x221, 4, 17, {{"FisherA", 68}, {"Gr Port", 237}}},
    {0x221, 4, 18, {{"Fisons", 130}, {"Granada", 596}}},
    {0x221, 4, 19, {{"Forte", 257}, {"Grand M", 458}}},
    {0x222, 4, 5, {{"RTZ", 845}, {"Sainsbu", 367}}},
    {0x222, 4, 6, {{"Racal", 225}, {"Salvesn", 290}}},
    {0x222, 4, 7, {{"Rank", 1073}, {"Scapa", 254.5f}}},
    {0x222, 4, 8, {{"Reckitt", 695}, {"Schrodr", 1335}}},
    {0x222, 4, 9, {{"Redland", 588}, {"ScotNew", 527.5f}}},
    {0x222, 4, 10, {{"Reed", 919}, {"Sears", 119}}},
    {0x222, 4, 11, {{"Refuge", 396}, {"Sec Ser", 855}}},
    {0x222, 4, 12, {{"Rentokl", 262}, {"Secu'A'", 1004}}},
    {0x222, 4, 13, {{"Reuters", 2068}, {"Sedgwck", 180}}},
    {0x222, 4, 14, {{"Rolls-R", 179}, {"Sema", 361}}},
    {0x222, 4, 15, {{"Rothman", 451}, {"SeniorE", 148.5f}}},
    {0x222, 4, 16, {{"RoyBank", 484}, {"Shell", 729}}},
    {0x222, 4, 17, {{"RoyIns", 314}, {"Siebe", 588}}},
    {0x222, 4, 18, {{"RugbyGp", 323}, {"Slough", 274}}},
    {0x222, 4, 19, {{"Saatchi", 150.5f}, {"SmithDS", 495}}},
};

using PageKey = std::pair<int, int>;  // page, sub-code
using Page = std::vector<uint8_t>;    // 1000 bytes as the library delivers them

// A plain reader of a .t42 recording in parallel mode: a page of a magazine ends at the next
// header of that magazine. Parity bits are stripped; missing rows stay spaces.
std::map<PageKey, Page> read_recording(const std::string& path) {
  // A recording that cannot be opened gives an empty map, the same result as one without a usable
  // header. The test therefore checks that the file is readable before it calls this.
  std::map<PageKey, Page> pages;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return pages;
  // Rows carry only their magazine number, not a page number, so this map is what ties a row to
  // the page whose header came last in that magazine. Magazines may interleave freely in the
  // recording.
  std::map<int, PageKey> open;  // magazine -> page being received
  // One packet: two address bytes followed by 40 data bytes, which is why data is read from p[2]
  // onwards.
  uint8_t p[42];
  // A short packet at the end of the file fails this test and is dropped.
  while (std::fread(p, 1, 42, f) == 42) {
    // A negative result means the byte could not be decoded. Without both address bytes the packet
    // belongs to no known row, so it is skipped and the open pages stay open.
    int a = sim::hamming84_decode(p[0]), b = sim::hamming84_decode(p[1]);
    if (a < 0 || b < 0) continue;
    // The low three bits of the first value are the magazine, and its top bit is the lowest bit of
    // the row. With a = 10 and b = 2 this gives magazine 2 and row 1 + 4 = 5. Rows can come out as
    // high as 31, hence the limit of 24 further down.
    int magazine = a & 7, row = (a >> 3) | (b << 1);
    if (row == 0) {
      // The six coded header values: page units, page tens, then four parts of the sub-code.
      int h[6];
      bool ok = true;
      // The && stops decoding at the first bad value, leaving the rest of h unset. That is
      // harmless only because a failed header is abandoned before h is used.
      for (int i = 0; i < 6; ++i) ok = ok && (h[i] = sim::hamming84_decode(p[2 + i])) >= 0;
      // This must come before the check of ok. Even a damaged header ends the previous page, and
      // if that page stayed open, the rows of the unknown new page would overwrite it.
      open.erase(magazine);
      if (!ok) continue;
      // Magazine 0 on the wire is magazine 8 in page numbers. For magazine 2 with h[1] = 2 and
      // h[0] = 1 the result is 0x221, the form used in kExpected.
      int page = ((magazine == 0 ? 8 : magazine) << 8) | (h[1] << 4) | h[0];
      // The masks drop control bits that share a nibble with the sub-code. If they got in, the
      // same sub-page could appear under different keys. The parts go to bits 0-3, 4-6, 8-11 and
      // 12-13, so a header with h[2] = 3 and zeros elsewhere is sub-code 3.
      int sub = h[2] | ((h[3] & 7) << 4) | (h[4] << 8) | ((h[5] & 3) << 12);
      PageKey key{page, sub};
      Page& pg = pages[key];
      // 25 rows of 40 columns. A page sent again starts from blanks, so the last transmission in
      // the recording replaces the earlier one and rows of the two are not mixed.
      pg.assign(1000, ' ');
      // The first eight data bytes of a header hold the address values decoded above, not text, so
      // columns 0 to 7 stay spaces.
      for (int c = 8; c < 40; ++c) pg[c] = p[2 + c] & 0x7F;
      open[magazine] = key;
    } else if (row <= 24 && open.count(magazine)) {
      // The lookup cannot create an entry here, because the branch is taken only when the magazine
      // has an open page.
      Page& pg = pages[open[magazine]];
      // With row at most 24 the last index written is 40 * 24 + 39 = 999, the end of the page.
      for (int c = 0; c < 40; ++c) pg[40 * row + c] = p[2 + c] & 0x7F;
    }
  }
  // Rows went straight into the map as they arrived, so pages still open at the end of the file
  // need no further step.
  std::fclose(f);
  return pages;
}

std::string recording() {
  return quotix_test::recording_path(quotix_test::kSharePagesRecording);
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class RealPagesTest : public TeletextTest {};

// Fills the store with the expected names, passes the recorded pages one by one through
// process_telepage, and then checks the outcome in two places: the prices filed under each share
// in the store, and the table of names read through GetTname.
TEST_F(RealPagesTest, EveryPriceOnTheSharePagesLandsInTheStore) {
  // Separates a missing recording from one that yields no pages, which the assertion on the map
  // reports.
  ASSERT_TRUE(quotix_test::readable(recording()));
  std::map<PageKey, Page> pages = read_recording(recording());
  ASSERT_FALSE(pages.empty()) << recording();

  // The layout of these pages: rows 5..21, names at columns 2 and 22 cut to 7 characters,
  // prices at columns 11 and 31.
  set_format(1, {1, 7, 22, 2, 22, 11, 31, 6});
  // Three days are set up so that the checks can show that the days on either side of the loaded
  // one stay empty.
  set_dates({"16/2/94", "17/2/94", "18/2/94"});
  // The middle of the three days. The checks below expect the prices at index 1 and zeros at 0 and
  // 2.
  LoadIndex = 1;
  cha = 1;
  // The store holds every name of the pages, in reverse order of appearance, plus one share
  // the pages do not carry.
  std::vector<const Share*> all;
  // Pointers into kExpected stay valid because the table is constant and lives for the whole
  // program.
  for (const PageRow& r : kExpected)
    for (const Share& s : r.shares) all.push_back(&s);
  // Added first, so it takes slot 0. It shows that a share not found on a page gets neither a
  // price nor a found mark.
  add_shares({"Absent"});
  // Reverse order keeps the test from passing merely because page order and store order agree. The
  // last share of the table gets slot 1 and the first, AAH, slot 364.
  for (auto it = all.rbegin(); it != all.rend(); ++it) add_shares({(*it)->name});
  // The slot arithmetic below starts from fullns, so a wrong count would shift each comparison to
  // another share.
  ASSERT_EQ(fullns, 365);

  std::vector<PageKey> keys;
  // The test for an empty list must come first, since back() may not be called on an empty vector.
  // Only neighbours are compared, so this relies on the grouping of the table.
  for (const PageRow& r : kExpected)
    if (keys.empty() || keys.back() != PageKey{r.page, r.subcode}) keys.push_back({r.page, r.subcode});
  ASSERT_EQ(keys.size(), 12u);  // 221/1-4, 222/1-4, 223/1-3, 224
  // The store is not reset between pages, so the prices of the twelve pages build up in it and a
  // later page must not disturb an earlier one.
  for (const PageKey& key : keys) {
    // The page number is printed in decimal here: a failure on page 0x221, sub-code 1, is reported
    // as 545/1.
    SCOPED_TRACE(std::to_string(key.first) + "/" + std::to_string(key.second));
    auto it = pages.find(key);
    // Has to stop the test, because the next line reads through the iterator.
    ASSERT_NE(it, pages.end());
    // read_recording gives each page exactly 1000 bytes, so the copy stays within the source.
    std::memcpy(TPage.text, it->second.data(), 1000);
    EXPECT_EQ(process_telepage(kView, key.second, kRefColumns), 1);
  }

  // Keyed by name because the order of entries in the table is not what is being tested.
  std::map<std::string, float> tnames;
  for (int i = 0; i < ShareCnt; ++i) {
    char name[kNameSize];
    float price;
    ASSERT_TRUE(GetTname(i, name, &price));
    tnames[name] = price;
  }
  for (size_t i = 0; i < all.size(); ++i) {
    // Undoes the reversed filling: i = 0 gives 365 - 1 - 0 = 364, and the last share, i = 363,
    // gives 1. Slot 0 is left for the absent share.
    const int slot = fullns - 1 - static_cast<int>(i);
    SCOPED_TRACE(all[i]->name);
    // If the slot holds another name, the price checks after it would say nothing about this
    // share, so the test ends here.
    ASSERT_STREQ(d2->shareName[slot], all[i]->name);
    EXPECT_EQ(get_pr(slot, 1), all[i]->price);
    EXPECT_EQ(get_pr(slot, 0), 0);
    EXPECT_EQ(get_pr(slot, 2), 0);
    EXPECT_EQ(d2->foundToday[slot], 1);
    // Must precede the lookup with [], which would otherwise insert a missing name with price 0
    // and hide the real cause.
    ASSERT_EQ(tnames.count(all[i]->name), 1u);
    EXPECT_EQ(tnames[all[i]->name], all[i]->price);
  }
  EXPECT_EQ(get_pr(0, 1), 0);
  EXPECT_EQ(d2->foundToday[0], 0);
}

}  // namespace
