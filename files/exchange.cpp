// The ASCII and CSV exchange forms: their writers and readers as progress steps.
#include "files/exchange.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "files/alarm_file.h"
#include "files/file_steps.h"
#include "files/file_ui.h"
#include "platform/sys/file_util.h"
#include "state/read_ini.h"
#include "store/averages.h"
#include "store/dates.h"
#include "store/prices.h"
#include "store/share_slots.h"
#include "store/share_store.h"

namespace files {
namespace {

// Writes the share store as tab-separated or comma-separated text and reads both forms back. Each
// transfer is a queue of small tasks that the progress runner takes one a step, and the order of
// the queue is the order of the fields in the file, so a writer and its reader have to change
// together. Writers gather text in out_ and pass it to an AtomicFile, which is committed only
// after the last task. Readers take the whole file into memory first, learn np and ns in their
// first task, and queue the rest from there. Imported values go straight into the store, which
// pin() and pcin() empty beforehand.
const char kReadWriteError[] = "Error reading/writing file";
const char kNoInputFile[] = "Could not find input data file";
const char kSyncAlarm[] = "Data Synchronisation error at\nAlarm Info";
const char kAlarmHeading[] = "Hi Alarm,LoAlarm,Flags,Gp1,Gp2,Gp3,Gp4";
constexpr size_t kWriteRun = 256 * 1024;  // bytes gathered before one write
constexpr int kAsciiSharesPerStep = 8;
constexpr int kAlarmWordsInRow = kAlarmWords + 2;  // the alarm words, findSelection, zeroPriceAlarm
constexpr int kHoldingValues = 9;
constexpr int kCommissionValues = 9;
constexpr int kResultYears = 10;
// Chooser entries before the groups: "All", the 60 sectors, the separator.
constexpr int kFirstGroupEntry = 1 + kSectors + 1;

// The CSV reader passes over these headings by count and does not compare their text. Adding or
// removing one therefore means changing kHoldingValues together with the value order in holding()
// and portfolio().
const char* const kHoldingHeadings[kHoldingValues] = {"Share",    "Quantity", "Bought", "Price",   "BuyComm",
                                                      "SellComm", "Dividend", "Taken",  "AutoComm"};
// The nine values every file has, then the fourth rate and the minimum/fixed mode, which older
// files do not carry.
const char* const kCommissionHeadings[kCommissionValues + 2] = {
    "Rate1", "Rate2", "Rate3", "Band1", "Band2", "Band3", "Minimum", "Stamp", "VAT", "Rate4", "MinMode"};
// Goes with the skip(5) in CsvRead::portfolios(), which steps over these headings before it reads
// dp; a different number here would shift the values.
const char* const kPruningHeadings[5] = {"Last separation", "Previous separation", "Older separation",
                                         "Last period", "Previous period"};

// Text beyond 255 characters is cut, because vsnprintf stops at the buffer's size. The attribute
// makes the compiler check the arguments against the format string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
  char buf[256];
  va_list args;
  va_start(args, fmt);
  vsnprintf(buf, sizeof buf, fmt, args);
  va_end(args);
  return buf;
}

// The count comes from fullns, not from ns, which follows the current view and can be 0 while
// shares exist. Clamping it keeps the writers' loops inside the per-share arrays even if the
// counter is out of range.
int slots_in_use() {
  return std::clamp<int>(fullns, 0, kMaxShares);
}

// Portfolio p's holding count as the forms carry it: 0 for the fifth section.
int holdings_of(int p) {
  // The writers loop p from 0 to kPortfolios inclusive, so the last section has no portfolio
  // behind it; testing p first keeps nport from being indexed there. A stored count of 50 is
  // written as 42, matching the 42 rows that follow.
  return p < kPortfolios ? std::clamp<int>(nport[p], 0, kHoldings) : 0;
}

// What a share without a record writes: the empty state.
const ResultsRecord& empty_record() {
  static const ResultsRecord r = [] {
    ResultsRecord e{};
    clear_results_record(e);
    return e;
  }();
  return r;
}

// Work made of tasks run one a step; a task may add tasks after it (a reader learns its counts
// from the file) and stops the work by answering false.
class TaskSteps : public FileSteps {
 public:
  // Runs one task and answers whether more remain. The size is looked at again after the call, so
  // tasks the running one has just added count: an ASCII import of two shares starts with one
  // task, which adds three, and the step answers true with next_ at 1 of 4. next_ moves on before
  // the call, so a task that answers false has already been counted, and stopped_ is what tells
  // that case from a finished queue.
  bool step() override {
    if (stopped_ || next_ >= tasks_.size()) return false;
    if (!tasks_[next_++]()) {
      stopped_ = true;
      return false;
    }
    return next_ < tasks_.size();
  }
  // The total grows when a reader's first task queues the rest, so the fraction is 0/1 until the
  // counts are known and then, for two ASCII shares, 1/4.
  double progress() const override { return tasks_.empty() ? 0.0 : double(next_) / double(tasks_.size()); }

 protected:
  void add(std::function<bool()> task) { tasks_.push_back(std::move(task)); }
  // The work began, every task ran and none stopped it (nor did the window stop it early).
  bool all_done() const { return started_ && !stopped_ && next_ >= tasks_.size(); }
  // The window stopped the work before its end (Cancel, Escape).
  bool cut_short() const { return started_ && !stopped_ && next_ < tasks_.size(); }

  // A deque, because a task may call add() while it is itself running out of this container:
  // push_back on a deque leaves references to existing elements valid, whereas a vector could move
  // the running function away.
  std::deque<std::function<bool()>> tasks_;
  size_t next_ = 0;
  // Set as the last act of start(), so work that was refused there counts neither as done nor as
  // cut short by the user.
  bool started_ = false;
  bool stopped_ = false;
};

// ---- writing

class ExchangeWrite : public TaskSteps {
 public:
  // The AtomicFile is held by reference and must outlive this object. An empty backup string means
  // that no backup was asked for.
  ExchangeWrite(platform::AtomicFile& file, char separator, std::string backup, std::string title,
                bool cancellable)
      : out_(separator),
        file_(file),
        backup_(std::move(backup)),
        title_(std::move(title)),
        cancellable_(cancellable) {}
  std::string title() const override { return title_; }
  // Refuses to begin without a store or with np out of range, and ok() then stays false. The map
  // from slot to results record is taken once, before the tasks are queued, and record_of() relies
  // on it for the whole run. build() only queues work; no field is written until step() runs.
  bool start() override {
    if (d == nullptr || !np_in_range()) return false;
    records_ = results_records_by_slot();
    build();
    return started_ = true;
  }
  // The text is handed on once 256 KB have gathered, which bounds the memory a large store needs.
  // A failed write ends the work here even though tasks remain in the queue.
  bool step() override {
    const bool more = TaskSteps::step();
    if (out_.pending() >= kWriteRun) flush();
    return more && ok_;
  }
  // Commits only when the last task has run and every write went through. The closing flush can
  // itself fail, so ok_ is looked at again before the commit. A cancel, a refused start, a failed
  // write or a failed commit leaves committed_ false and ends in abort(), so the previous file
  // stays.
  void finish() override {
    if (all_done() && ok_) {
      flush();
      committed_ = ok_ && file_.commit(backup_);
    }
    if (!committed_) file_.abort();
  }
  bool ok() const override { return committed_; }
  bool cancellable() const override { return cancellable_; }
  // A failed write also leaves tasks unrun and so looks like a cut-short queue; requiring ok_
  // keeps it from passing as a user's cancel, which write_form() would not report.
  bool cancelled() const { return cut_short() && ok_; }

 protected:
  virtual void build() = 0;
  void flush() {
    const std::string text = out_.take();
    if (!text.empty() && !file_.write(text.data(), text.size())) ok_ = false;
  }
  // A negative entry means that the share has no results record. It still gets the empty record's
  // values, because the CSV rows need one field for each share or the columns after it would
  // shift.
  const ResultsRecord& record_of(int slot) const {
    const int r = records_[slot];
    return r >= 0 ? rmb[r] : empty_record();
  }
  // Nine fields in the order of kHoldingHeadings, which is also the order in which
  // ExchangeRead::portfolio() takes them. The date goes out as an unsigned word, the other
  // integers as signed ones.
  void holding(int p, int h) {
    putint(out_, d->holdShare[p][h]);
    putint(out_, d->holdQty[p][h]);
    putwint(out_, d->holdBuyDate[p][h]);
    putfloat(out_, d->holdBuyPrice[p][h]);
    putfloat(out_, d->holdBuyComm[p][h]);
    putfloat(out_, d->holdSellComm[p][h]);
    putfloat(out_, d->holdDividend[p][h]);
    putfloat(out_, d->holdTaken[p][h]);
    putint(out_, d->holdAutoComm[p][h]);
  }
  // Rates are kept as fractions and written in percent, so 0.015 goes out as 1.5 and the reader
  // divides by 100 again. The fourth rate and the mode come last so that the first nine values
  // stand where older files have them. commBand4 is not written; the reader derives it from the
  // other three bands.
  void tariff() {
    putfloat(out_, double(d->commRate1) * 100);
    putfloat(out_, double(d->commRate2) * 100);
    putfloat(out_, double(d->commRate3) * 100);
    putfloat(out_, d->commBand1);
    putfloat(out_, d->commBand2);
    putfloat(out_, d->commBand3);
    putfloat(out_, d->commMinimum);
    putfloat(out_, d->stampDuty);
    putfloat(out_, d->vatRate);
    putfloat(out_, double(d->commRate4) * 100);
    putint(out_, d->commMinMode);
    pcrlf(out_);
  }
  // The CSV writer asks for a name for the extra fifth section too, so the test on p keeps that
  // request from reading past portName.
  std::string portfolio_name(int p) const {
    return p < kPortfolios ? text_of(d->portName[p], sizeof d->portName[p]) : std::string();
  }

  FieldWriter out_;
  std::vector<int> records_;

 private:
  platform::AtomicFile& file_;
  std::string backup_;
  std::string title_;
  bool cancellable_;
  bool ok_ = true;
  bool committed_ = false;
};

// The form without labels: a row with np and the share count, one row for each share, the dates,
// five portfolio sections and the tariff. A field's meaning rests on its position alone, so a
// value that is absent has to be written as 0 and not left out. This save cannot be cancelled.
class AsciiWrite : public ExchangeWrite {
 public:
  AsciiWrite(platform::AtomicFile& file, std::string backup)
      : ExchangeWrite(file, '\t', std::move(backup), "Saving ASCII ....", false) {}

 private:
  void build() override {
    const int n = slots_in_use();
    add([this, n] {
      putint(out_, np);
      putint(out_, n);
      pcrlf(out_);
      return true;
    });
    // Shares go eight to a task: 20 shares give tasks starting at 0, 8 and 16, the last one ending
    // at 19 through std::min. The bounds are captured by value because the tasks run after build()
    // has returned.
    for (int first = 0; first < n; first += kAsciiSharesPerStep) {
      add([this, first, n] {
        for (int s = first; s < std::min(n, first + kAsciiSharesPerStep); ++s) share(s);
        return true;
      });
    }
    add([this] {
      // np is the index of the last time point, not a count, so np + 1 dates are written; np = 249
      // gives 250. The price loops and both readers use the same inclusive bound.
      for (int t = 0; t <= np; ++t) putwint(out_, d->dates[t]);
      pcrlf(out_);
      for (int p = 0; p <= kPortfolios; ++p) {
        const int count = holdings_of(p);
        putint(out_, count);
        pcrlf(out_);
        for (int h = 0; h < count; ++h) {
          // The name opens the first holding's row and is not repeated. An empty portfolio writes
          // just its count, so its name is not carried, and the reader blanks the name in that
          // case.
          if (h == 0) putstr(out_, portfolio_name(p));
          holding(p, h);
          pcrlf(out_);
        }
      }
      tariff();
      return true;
    });
  }
  void share(int s) {
    putstr(out_, text_of(d2->shareName[s], kNameSize));
    putfloat(out_, d->maxPrice[s]);
    putfloat(out_, d->minPrice[s]);
    putfloat(out_, d->peRatio[s]);
    putint(out_, d->sector[s]);
    putint(out_, 0);  // the legacy word
    putfloat(out_, d->yieldPct[s]);
    const float* row = price_row(s);
    // A share without a price row writes np + 1 zeros, which keeps the field count of its row
    // equal to that of the others.
    for (int t = 0; t <= np; ++t) putfloat(out_, row ? clamp_price(row[t]) : 0.0f);
    pcrlf(out_);
  }
};

// The labelled form, turned on its side: a row is one attribute or one date, with a column for
// each share. Shares are split into passes of at most kPassShares columns, and the reader works
// out the same passes from the share count in the first row. This save can be cancelled.
class CsvWrite : public ExchangeWrite {
 public:
  CsvWrite(platform::AtomicFile& file, std::string backup)
      : ExchangeWrite(file, ',', std::move(backup), "Saving CSV ....", true) {}

 private:
  // Writes a label, one field for each slot from first to first + count - 1, and the row's end.
  // The callback receives the slot number and has to write exactly one field, or the columns no
  // longer line up.
  template <typename Each>
  void row(const char* label, int first, int count, Each each) {
    putstr(out_, label);
    for (int c = 0; c < count; ++c) each(first + c);
    pcrlf(out_);
  }
  // A comma inside a name would be taken for a separator, so it travels as a bar: "A, B" is
  // written "A| B" and the reader turns it back. A name that itself contains a bar therefore
  // returns with a comma.
  std::string share_name(int s) const { return Substit(text_of(d2->shareName[s], kNameSize), ',', '|'); }

  void build() override {
    const int n = slots_in_use();
    add([this, n] {
      putint(out_, np);
      putint(out_, n);
      pcrlf(out_);
      return true;
    });
    const int passes = csv_passes(n);
    for (int p = 0; p < passes; ++p) {
      const int first = p * kPassShares, count = pass_shares(n, p);
      add([this, first, count] {
        attributes(first, count);
        return true;
      });
      for (int t = 0; t <= np; ++t)
        add([this, first, count, t] {
          // Each pass repeats the dates in its first column, and the reader stores them again each
          // time, so after an import the dates of the last pass stand.
          putstr(out_, date_text(d->dates[t]));
          for (int s = first; s < first + count; ++s) putfloat(out_, get_pr(s, t));
          pcrlf(out_);
          return true;
        });
    }
    add([this] {
      portfolios();
      return true;
    });
    for (int p = 0; p < passes; ++p) {
      const int first = p * kPassShares, count = pass_shares(n, p);
      add([this, first, count] {
        results_head(first, count);
        return true;
      });
      for (int k = 0; k < kResultYears; ++k)
        add([this, first, count, k] {
          results_year(first, count, k);
          return true;
        });
    }
    add([this] {
      CSVAlarmOut(out_);
      return true;
    });
  }

  // The reader checks the labels Share, Max, Min and Time but passes over PE, Sector, Legacy and
  // Yield by position, so the order of these rows matters as much as their labels. The Time row
  // repeats the names as headings for the price rows below it, and the reader drops them.
  void attributes(int first, int count) {
    row("Share", first, count, [this](int s) { putstr(out_, share_name(s)); });
    row("Max", first, count, [this](int s) { putfloat(out_, d->maxPrice[s]); });
    row("Min", first, count, [this](int s) { putfloat(out_, d->minPrice[s]); });
    row("PE", first, count, [this](int s) { putfloat(out_, d->peRatio[s]); });
    row("Sector", first, count, [this](int s) { putint(out_, d->sector[s]); });
    row("Legacy", first, count, [this](int) { putint(out_, 0); });
    row("Yield", first, count, [this](int s) { putfloat(out_, d->yieldPct[s]); });
    row("Time", first, count, [this](int s) { putstr(out_, share_name(s)); });
  }

  // Five sections, each with its own count and heading row even when it has no holdings. Unlike
  // the ASCII form, the name stands in front of every holding; the reader keeps the one from the
  // first row.
  void portfolios() {
    putstr(out_, "Portfolio");
    pcrlf(out_);
    for (int p = 0; p <= kPortfolios; ++p) {
      const int count = holdings_of(p);
      putstr(out_, "Num Port");
      putint(out_, count);
      pcrlf(out_);
      putstr(out_, "name");
      for (const char* h : kHoldingHeadings) putstr(out_, h);
      pcrlf(out_);
      const std::string name = Substit(portfolio_name(p), ',', '|');
      for (int h = 0; h < count; ++h) {
        putstr(out_, name);
        holding(p, h);
        pcrlf(out_);
      }
    }
    putstr(out_, "Commission");
    for (const char* h : kCommissionHeadings) putstr(out_, h);
    pcrlf(out_);
    tariff();
    // A row for each sector name: its semicolons become commas, so it may span fields.
    putstr(out_, "Sectors");
    pcrlf(out_);
    for (const auto& s : sectors) {
      putstr(out_, text_of(s, kSectorNameSize), true);
      pcrlf(out_);
    }
    putstr(out_, "Pruning");
    for (const char* h : kPruningHeadings) putstr(out_, h);
    pcrlf(out_);
    for (int16_t v : dp) putint(out_, v);
    pcrlf(out_);
  }

  void results_head(int first, int count) {
    putstr(out_, "Results");
    pcrlf(out_);
    row("Fullname", first, count, [this](int s) {
      const ResultsRecord& r = record_of(s);
      putstr(out_, Substitrmb(text_of(r.fullName, sizeof r.fullName), ',', '|'));
    });
    row("Year-End", first, count, [this](int s) { putint(out_, record_of(s).yearEndMonth); });
    row("Final", first, count, [this](int s) { putint(out_, record_of(s).finalMonth); });
    row("Interim", first, count, [this](int s) { putint(out_, record_of(s).interimMonth); });
    row("Num-Shares", first, count, [this](int s) { putlint(out_, int32_t(record_of(s).numShares)); });
    row("IntDiv", first, count, [this](int s) { putfloat(out_, float(record_of(s).interimDiv)); });
    row("FinDiv", first, count, [this](int s) { putfloat(out_, float(record_of(s).finalDiv)); });
    row("Notes", first, count, [this](int s) {
      const ResultsRecord& r = record_of(s);
      putstr(out_, Substit(text_of(r.notes, sizeof r.notes), ',', '|'));
    });
  }

  // Six rows for item k of each share's years array, called once for each k from 0 to 9.
  // CsvRead::results_year() takes them in this same order.
  void results_year(int first, int count, int k) {
    row("Year", first, count, [this, k](int s) { putint(out_, int16_t(record_of(s).years[k].year)); });
    row("Turnover", first, count,
        [this, k](int s) { putfloat(out_, float(record_of(s).years[k].turnover)); });
    row("Profit", first, count, [this, k](int s) { putfloat(out_, float(record_of(s).years[k].profit)); });
    row("EPS", first, count, [this, k](int s) { putfloat(out_, float(record_of(s).years[k].eps)); });
    row("Div", first, count, [this, k](int s) { putfloat(out_, float(record_of(s).years[k].dividend)); });
    row("Type", first, count, [this, k](int s) { putint(out_, record_of(s).years[k].type); });
  }
};

// Writes through the safe save; false after one message with the previous file untouched.
bool write_form(const std::string& path, const char* backup, bool csv) {
  if (d == nullptr) return false;
  // Declared before the steps object, which keeps a reference to it, so that it is destroyed after
  // that object.
  platform::AtomicFile file;
  const std::string target = platform::resolve_path(path);
  if (!file.open(target)) {
    ui_alert(kReadWriteError);
    save_problem_line(std::string("Cannot write ") + file.target() + ": " +
                      platform::describe_error(file.error()));
    return false;
  }
  const std::string bak = bDoBackup ? platform::resolve_path(backup) : std::string();
  std::unique_ptr<ExchangeWrite> steps;
  if (csv)
    steps = std::make_unique<CsvWrite>(file, bak);
  else
    steps = std::make_unique<AsciiWrite>(file, bak);
  run_with_progress(*steps);
  if (steps->ok()) return true;
  // A cancelled save also returns false, but without a message. When the AtomicFile reports no
  // error of its own, as after a start() refused for a bad np, the line in the text window blames
  // the store instead.
  if (!steps->cancelled()) {
    ui_alert(kReadWriteError);
    save_problem_line(std::string(kReadWriteError) + " " + file.target() + ": " +
                      (file.failed() ? platform::describe_error(file.error())
                                     : std::string("the store cannot be written")));
  }
  return false;
}

// ---- reading

// A field that begins like a number (a heading never does).
bool looks_numeric(const std::string& f) {
  // Blanks and signs are passed over first: "-0.5" is judged by its 0 and ".5" by its point, while
  // "Rate4" stops at the R and is no number. A field that is empty or holds nothing but signs
  // finds no character and is none either.
  const size_t i = f.find_first_not_of(" \t+-");
  return i != std::string::npos && (std::isdigit(static_cast<unsigned char>(f[i])) || f[i] == '.');
}
// Sectors 0 to 59 are kept; anything else, such as -1 or 75, becomes 60, the entry after the last
// named sector.
int16_t sector_or_other(int16_t v) {
  return v >= 0 && v < kSectors ? v : int16_t(kSectors);
}
// Clamps before narrowing, so 300 becomes 255 and -1 becomes 0, where a bare cast would wrap 300
// to 44.
uint8_t byte_of(int16_t v) {
  return static_cast<uint8_t>(std::clamp<int>(v, 0, 255));
}

// The shared half of both imports. It owns the FILE from construction on, and the destructor
// closes it if start() never got that far. The result is 0 when every queued task ran and -2 for a
// refused start, a task that stopped or a cancel.
class ExchangeRead : public TaskSteps {
 public:
  ExchangeRead(FILE* file, char separator, std::string title)
      : file_(file), separator_(separator), title_(std::move(title)) {}
  ~ExchangeRead() override {
    if (file_ != nullptr) fclose(file_);
  }
  std::string title() const override { return title_; }
  bool start() override {
    if (file_ == nullptr || d == nullptr) return false;
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, file_)) > 0) text.append(buf, n);
    // Parsing works on the text in memory, so the file is closed before the first task. Clearing
    // the pointer keeps finish() and the destructor from closing it a second time.
    fclose(file_);
    file_ = nullptr;
    in_ = std::make_unique<FieldReader>(std::move(text), separator_);
    build();
    return started_ = true;
  }
  void finish() override {
    if (file_ != nullptr) fclose(file_);
    file_ = nullptr;
    result_ = all_done() ? 0 : -2;
  }
  bool ok() const override { return result_ == 0; }
  bool cancellable() const override { return true; }
  int result() const { return result_; }

 protected:
  virtual void build() = 0;

  // np and ns: false after the message when they do not fit the store.
  bool counts() {
    std::string a, b;
    getstr(*in_, a);
    getstr(*in_, b);
    // Both numbers are tested as longs before they are narrowed: 70000 shares would otherwise wrap
    // to 4464 as a 16-bit value and pass. np and ns are set only after both are in range, and the
    // tasks queued afterwards take their loop bounds from them.
    const long time_points = parse_integer(a), shares = parse_integer(b);
    if (time_points < 0 || time_points > kMaxNp || shares < 0 || shares > kMaxShares) {
      ui_alert(format("Max no of time points=%ld and Max no of shares=%ld", time_points, shares));
      return false;
    }
    np = static_cast<int16_t>(time_points);
    ns = fullns = static_cast<int16_t>(shares);
    return true;
  }
  // A label where the layout puts one: false after its message when another field (or the end
  // of the file) stands there.
  bool expect(const char* label, const char* message) {
    // The field is consumed whether it matches or not, so a caller cannot try another label on it;
    // find() is the one that searches onwards.
    std::string f;
    if (getstr(*in_, f) && f == label) return true;
    ui_alert(message);
    return false;
  }
  // Passes over fields without looking at them, and running out of text here does not set
  // ran_out_.
  void skip(int fields) {
    std::string f;
    for (int i = 0; i < fields; ++i) getstr(*in_, f);
  }
  // Values; a field the text no longer has reads 0 and marks the file as ended too soon.
  float real() {
    float v = 0;
    if (!getfloat(*in_, v)) ran_out_ = true;
    return v;
  }
  int16_t integer() {
    int16_t v = 0;
    if (!getint(*in_, v)) ran_out_ = true;
    return v;
  }
  uint16_t word() {
    uint16_t v = 0;
    if (!getwint(*in_, v)) ran_out_ = true;
    return v;
  }
  // A portfolio section: the count, then its holdings (the name before the first one comes
  // from read_name), stored for portfolios 0..3 up to 42 holdings; the holdings the section
  // does not fill are cleared.
  template <typename ReadName, typename ReadText>
  void portfolio(int p, int count, ReadName read_name, ReadText holding_text) {
    if (count < 0) count = 0;
    const bool kept = p < kPortfolios;
    // The loop runs over the file's whole count even for the fifth section and for holdings past
    // the 42nd, because their fields must be consumed for the next section to start in the right
    // place.
    for (int h = 0; h < count; ++h) {
      const std::string text = holding_text(h);
      if (h == 0 && kept) store_text(d->portName[p], sizeof d->portName[p], read_name(text));
      // The two initialisers run from left to right, so share takes the first field and qty the
      // second.
      int16_t share = integer(), qty = integer();
      const uint16_t bought = word();
      float v[5];
      for (float& x : v) x = real();
      const int16_t autocomm = integer();
      // The values have been read by now; only storing them is skipped. With a count of 50,
      // holdings 42 to 49 are dropped here and nport becomes 42.
      if (!kept || h >= kHoldings) continue;
      d->holdShare[p][h] = slot_or_none(share);
      d->holdQty[p][h] = qty;
      d->holdBuyDate[p][h] = bought;
      d->holdBuyPrice[p][h] = v[0];
      d->holdBuyComm[p][h] = v[1];
      d->holdSellComm[p][h] = v[2];
      d->holdDividend[p][h] = v[3];
      d->holdTaken[p][h] = v[4];
      d->holdAutoComm[p][h] = byte_of(autocomm);
    }
    if (!kept) return;
    nport[p] = static_cast<int16_t>(std::min(count, kHoldings));
    // The forms carry only the first nport holdings of each portfolio.
    for (int h = nport[p]; h < kHoldings; ++h) clear_holding_record(p, h);
    if (count == 0) store_text(d->portName[p], sizeof d->portName[p], "");
  }
  // The tariff's nine values; the first may have been read already.
  void tariff(const std::string* first = nullptr) {
    // The CSV reader finds the end of the headings only by reading the first number, and passes
    // that field in here so that it is not lost. Percent becomes a fraction: 1.5 is stored as
    // 0.015.
    d->commRate1 = (first ? parse_real(*first) : real()) / 100.0f;
    d->commRate2 = real() / 100.0f;
    d->commRate3 = real() / 100.0f;
    d->commBand1 = real();
    d->commBand2 = real();
    d->commBand3 = real();
    d->commMinimum = real();
    d->stampDuty = real();
    d->vatRate = real();
    // The files do not carry this band, so it is rebuilt as the sum of the three before it and has
    // to follow them.
    d->commBand4 = d->commBand1 + d->commBand2 + d->commBand3;
  }
  // The fourth rate (its field already read) and the minimum/fixed mode after it.
  void fourth_rate(const std::string& rate) {
    d->commRate4 = parse_real(rate) / 100.0f;
    d->commMinMode = integer() != 0 ? 1 : 0;
  }

  std::unique_ptr<FieldReader> in_;
  bool ran_out_ = false;  // a field was asked for after the end of the text

 private:
  FILE* file_;
  char separator_;
  std::string title_;
  int result_ = -2;
};

class AsciiRead : public ExchangeRead {
 public:
  explicit AsciiRead(FILE* file) : ExchangeRead(file, '\t', "Loading ASCII ....") {}

 private:
  void build() override {
    // Only this first task exists at the start, since the number of shares is not known until
    // counts() has read it. It then queues one task for each share and one for the remainder.
    add([this] {
      if (!counts()) return false;
      for (int s = 0; s < ns; ++s)
        add([this, s] {
          share(s);
          return complete(format("share %d of %d", s, ns));
        });
      add([this] { return rest(); });
      return true;
    });
  }
  // The form has no labels: a file cut short shows only as fields that are not there. The import
  // stops there, as at a label out of place, rather than take zeros for the rest.
  bool complete(const std::string& where) {
    if (!ran_out_) return true;
    ui_alert("The ASCII file ends too soon:\nthe import stopped at " + where);
    return false;
  }
  void share(int s) {
    std::string name;
    if (!in_->row_first(name)) ran_out_ = true;
    ui_status(format("  Share %d of %d - %-20s", s, ns, name.c_str()));
    store_text(d2->shareName[s], kNameSize, name);
    d->maxPrice[s] = real();
    d->minPrice[s] = real();
    d->peRatio[s] = real();
    d->sector[s] = sector_or_other(integer());
    integer();  // the legacy word
    d->yieldPct[s] = real();
    // np + 1 prices are taken in any case; complete(), called after each share, is what turns
    // missing ones into a stopped import.
    for (int t = 0; t <= np; ++t) set_pr(s, t, real());
  }
  // Dates, portfolios and commission rates follow one another without labels, so each section is
  // checked for missing fields before the next is read.
  bool rest() {
    for (int t = 0; t <= np; ++t) d->dates[t] = word();
    if (!complete("the dates")) return false;
    for (int p = 0; p <= kPortfolios; ++p) {
      const int count = integer();
      portfolio(
          p, count, [](const std::string& text) { return text; },
          [this](int h) {
            std::string name;
            // A name stands only before a portfolio's first holding. For later ones nothing is
            // consumed, or the share number would be taken for a name.
            if (h == 0) in_->row_first(name);
            return name;
          });
    }
    if (!complete("the portfolios")) return false;
    tariff();
    if (!complete("the commission rates")) return false;
    // Files that carry them have the fourth rate and the mode after the nine values.
    std::string rate;
    // In an older file the text ends after the nine values. That is no error here: getstr() is
    // called directly, ran_out_ stays clear, and the fourth rate and mode keep what the store
    // holds.
    if (getstr(*in_, rate)) fourth_rate(rate);
    ui_report(format("\nLoaded ASCII file %d shares each with %d time points\r\n", ns, np));
    return true;
  }
};

class CsvRead : public ExchangeRead {
 public:
  explicit CsvRead(FILE* file) : ExchangeRead(file, ',', "Loading CSV ....") {}

 private:
  void build() override {
    add([this] {
      if (!counts()) return false;
      // The passes have to come out as the writer made them, which holds because both sides derive
      // them from the share count through csv_passes() and pass_shares().
      const int passes = csv_passes(ns);
      for (int p = 0; p < passes; ++p) {
        const int first = p * kPassShares, count = pass_shares(ns, p);
        add([this, first, count] { return attributes(first, count); });
        for (int t = 0; t <= np; ++t)
          add([this, p, passes, first, count, t] {
            ui_status(format("Pass %d of %d Time Point %d of %d", p, passes - 1, t, np));
            std::string date;
            getstr(*in_, date);
            d->dates[t] = datetoi(date.c_str());
            for (int s = first; s < first + count; ++s) set_pr(s, t, real());
            return true;
          });
      }
      add([this] { return portfolios(); });
      for (int p = 0; p < passes; ++p) {
        const int first = p * kPassShares, count = pass_shares(ns, p);
        add([this, p, passes, first, count] { return results_head(p, passes, first, count); });
        for (int k = 0; k < kResultYears; ++k)
          add([this, first, count, k] { return results_year(first, count, k); });
      }
      // A result other than 0 from the alarm section stops the queue, so the final task below does
      // not run and the import ends with -2.
      add([this] { return CSVAlarmIn(*in_) == 0; });
      add([] {
        ui_report(format("\nLoaded CSV file %d shares each with %d time points\r\n", ns, np));
        // Sets the display and alarm orders back to slot i at position i, over all slots and not
        // just the imported ones, so no order from the previous store remains. As the last task,
        // it is reached only when every section was read.
        for (int i = 0; i < kSlots; ++i) {
          Alarm->shareAt[i] = Alarm->positionOf[i] = Alarm->savedShareAt[i] = Alarm->savedPositionOf[i] =
              static_cast<int16_t>(i);
          slookup[i] = static_cast<int16_t>(i);
        }
        fullns = ns;
        return true;
      });
      return true;
    });
  }

  // The texts of a row after its label, empty ones included.
  template <typename Store>
  void texts(int count, Store store) {
    std::string f;
    for (int c = 0; c < count; ++c) {
      in_->next_counted(f);
      store(c, f);
    }
  }

  bool attributes(int first, int count) {
    if (!expect("Share",
                "Data Synchronisation error at\nShare.\n Check 2nd number in file (number of shares)"))
      return false;
    texts(count, [first](int c, const std::string& f) {
      store_text(d2->shareName[first + c], kNameSize, Substit(f, '|', ','));
    });
    if (!expect("Max", "Data Synchronisation error at\nMax")) return false;
    for (int c = 0; c < count; ++c) d->maxPrice[first + c] = real();
    if (!expect("Min", "Data Synchronisation error at\nMin")) return false;
    for (int c = 0; c < count; ++c) d->minPrice[first + c] = real();
    // The label of this row and of the three after it is stepped over unchecked. A shift among
    // them shows at the latest at the Time label, which is checked.
    skip(1);
    for (int c = 0; c < count; ++c) d->peRatio[first + c] = real();
    skip(1);
    for (int c = 0; c < count; ++c) d->sector[first + c] = sector_or_other(integer());
    skip(1);
    for (int c = 0; c < count; ++c) integer();  // the legacy words
    skip(1);
    for (int c = 0; c < count; ++c) d->yieldPct[first + c] = real();
    if (!expect("Time", "Data Synchronisation error at\nTime")) return false;
    texts(count, [](int, const std::string&) {});
    return true;
  }

  // Fields before a label that is expected after a section of variable length are reported
  // once and passed over; the end of the file stops the import.
  bool find(const char* label, const char* message) {
    std::string f;
    bool reported = false;
    while (getstr(*in_, f)) {
      if (f == label) return true;
      if (!reported) ui_alert(message);
      reported = true;
    }
    if (!reported) ui_alert(message);
    return false;
  }

  bool portfolios() {
    if (!expect("Portfolio",
                "Data Synchronisation error at\nPortfolio\nCheck 1st number in file (number of time points)"))
      return false;
    for (int p = 0; p <= kPortfolios; ++p) {
      // Searching for the label, not demanding it at once, lets the import recover when the
      // previous section holds more rows than its count said; the surplus fields are passed over.
      if (!find("Num Port", "Data Synchronisation error at\nNum Port\nTrying Again")) return false;
      const int count = integer();
      if (!expect("name", "Data Synchronisation error at\nPortfolio name")) return false;
      skip(kHoldingValues);
      portfolio(
          p, count, [](const std::string& text) { return Substit(text, '|', ','); },
          [this](int) {
            std::string text;
            in_->row_first(text);
            return text;
          });
    }
    if (!expect("Commission", "Data Synchronisation error at\nCommission")) return false;
    skip(kCommissionValues);
    // Two more headings name the fourth rate and the mode; the first number is the first value.
    std::string first;
    // Trace for a newer file: after nine skipped headings the loop reads "Rate4" and "MinMode",
    // extra reaches 2, and the next field, say "1.5", ends it. In an older file the first field
    // read is already the number and extra stays 0, so no fourth rate is looked for.
    int extra = 0;
    while (getstr(*in_, first) && !looks_numeric(first) && extra < 2) ++extra;
    tariff(&first);
    if (extra == 2) {
      std::string rate;
      getstr(*in_, rate);
      fourth_rate(rate);
    }
    if (!expect("Sectors", "Data Synchronisation error at\nSector Name")) return false;
    // A name a row (a name with a semicolon spans fields), or all 60 on the label's row.
    const bool row_each = in_->at_row_start();
    std::string name;
    for (auto& sector : sectors) {
      if (row_each)
        in_->row_text(name);
      else
        in_->next_counted(name);
      store_text(sector, kSectorNameSize, exchange_commas(name));
    }
    if (!find("Pruning", "Data Synchronisation error at\nPruning")) return false;
    skip(5);
    for (int16_t& v : dp) v = integer();
    return true;
  }

  bool results_head(int pass, int passes, int first, int count) {
    ui_status(format("Results Point %d of %d ", pass, passes - 1));
    if (!expect("Results", "Data Synchronisation error at\nResults")) return false;
    if (!expect("Fullname", "Data Synchronisation error at\nFullname")) return false;
    texts(count, [first](int c, const std::string& f) {
      // The writer finds a share's record through its slot map, but here the record is filled at
      // the share's own slot number.
      store_text(rmb[first + c].fullName, sizeof rmb[0].fullName, Substitrmb(f, '|', ','));
    });
    // Three rows of the same shape, handled by one loop through member pointers. The entries must
    // stay in file order, because each label is expected where the previous row ended.
    const struct {
      const char* label;
      const char* message;
      uint8_t ResultsRecord::*field;
    } months[] = {{"Year-End", "Data Synchronisation error at\nYear-End", &ResultsRecord::yearEndMonth},
                  {"Final", "Data Synchronisation error at\nFinal", &ResultsRecord::finalMonth},
                  {"Interim", "Data Synchronisation error at\nInterim", &ResultsRecord::interimMonth}};
    for (const auto& m : months) {
      if (!expect(m.label, m.message)) return false;
      for (int c = 0; c < count; ++c) rmb[first + c].*m.field = byte_of(integer());
    }
    if (!expect("Num-Shares", "Data Synchronisation error at\nNum-Shares")) return false;
    for (int c = 0; c < count; ++c) {
      int32_t v = 0;
      getlint(*in_, v);
      rmb[first + c].numShares = v;
    }
    if (!expect("IntDiv", "Data Synchronisation error at\nInterim Dividend")) return false;
    for (int c = 0; c < count; ++c) rmb[first + c].interimDiv = real();
    if (!expect("FinDiv", "Data Synchronisation error at\nFinal Dividend")) return false;
    for (int c = 0; c < count; ++c) rmb[first + c].finalDiv = real();
    if (!expect("Notes", "Data Synchronisation error at\nNotes")) return false;
    // A note reading "Year" ends the row early: it is the first year item's label.
    year_label_read_ = false;
    std::string f;
    for (int c = 0; c < count; ++c) {
      ResultsRecord& r = rmb[first + c];
      // The flag is tested first so that nothing more is consumed once the label has been met.
      // With three shares and the notes "good" and "Year", the first note is stored, the second
      // and third are blanked, and the next field is the first year number, as results_year()
      // expects.
      if (year_label_read_ || !in_->next_counted(f) || f == "Year") {
        year_label_read_ = year_label_read_ || f == "Year";
        store_text(r.notes, sizeof r.notes, "");
        continue;
      }
      store_text(r.notes, sizeof r.notes, Substit(f, '|', ','));
    }
    return true;
  }

  bool results_year(int first, int count, int k) {
    if (!year_label_read_) {
      std::string f;
      const bool got = getstr(*in_, f);
      if (!got || f != "Year") {
        ui_write_win(format("year %s item %d\r\n", f.c_str(), k));
        ui_alert("Data Synchronisation error at\nYear");
        return false;
      }
    }
    // The label can have been consumed early for the first item alone; clearing the flag makes the
    // following items look for their own.
    year_label_read_ = false;
    for (int c = 0; c < count; ++c) rmb[first + c].years[k].year = integer();
    if (!expect("Turnover", "Data Synchronisation error at\nTurnover")) return false;
    for (int c = 0; c < count; ++c) rmb[first + c].years[k].turnover = real();
    if (!expect("Profit", "Data Synchronisation error at\nProfit")) return false;
    for (int c = 0; c < count; ++c) rmb[first + c].years[k].profit = real();
    // From here a wrong label is reported but does not stop the import. The field that stood there
    // is used up in place of the label, and the values are read from the next one.
    soft_label("EPS", k);
    for (int c = 0; c < count; ++c) rmb[first + c].years[k].eps = real();
    soft_label("Div", k);
    for (int c = 0; c < count; ++c) rmb[first + c].years[k].dividend = real();
    soft_label("Type", k);
    for (int c = 0; c < count; ++c) rmb[first + c].years[k].type = byte_of(integer());
    return true;
  }

  // A label that is only reported when out of place; reading goes on as if it were there.
  void soft_label(const char* label, int item) {
    std::string f;
    if (getstr(*in_, f) && f == label) return;
    ui_alert(format("%s should be %s Pass %d", f.c_str(), label, item));
  }

  bool year_label_read_ = false;
};

FILE* open_input(const std::string& path) {
  FILE* f = platform::open_file(path, "rb");
  if (f == nullptr) ui_alert(kNoInputFile);
  return f;
}

}  // namespace

// ---- the alarm section

void CSVAlarmOut(FieldWriter& out) {
  putstr(out, "Alarm Info");
  pcrlf(out);
  for (int16_t v : Alarm->alarmSettings) putint(out, v);
  putint(out, Alarm->findSelection);
  putint(out, Alarm->zeroPriceAlarm);
  pcrlf(out);
  putstr(out, kAlarmHeading, true);
  pcrlf(out);
  // One row for each slot in use. The reader loops over ns, which its counts() has set from the
  // same number in the file's first row.
  for (int s = 0; s < slots_in_use(); ++s) {
    putint(out, Alarm->hiAlarm[s]);
    putint(out, Alarm->loAlarm[s]);
    putint(out, Alarm->alarmFlags[s]);
    for (int w = 0; w < 4; ++w) putwint(out, Alarm->groupBits[w][s]);
    pcrlf(out);
  }
  // The clamped value is used both for the count written and for the loop over the names, so the
  // two agree even when GrpCnt is out of range.
  const int groups = std::clamp<int>(GrpCnt, 0, kGroups);
  putint(out, groups);
  pcrlf(out);
  putstr(out, "Group Names");
  pcrlf(out);
  for (int g = 0; g < groups; ++g)
    putstr(out, Substit(text_of(Alarm->groupName[g], sizeof Alarm->groupName[g]), ',', '|'));
  pcrlf(out);
}

int CSVAlarmIn(FieldReader& in) {
  if (Alarm == nullptr) return -2;
  std::string f;
  if (!getstr(in, f) || f != "Alarm Info") {
    ui_alert(kSyncAlarm);
    return -2;
  }
  // The row is read into a local array and then shared out: the first kAlarmWords go to
  // alarmSettings, the two after them to findSelection and zeroPriceAlarm.
  int16_t words[kAlarmWordsInRow];
  for (int16_t& w : words) getint(in, w);
  std::copy(words, words + kAlarmWords, Alarm->alarmSettings);
  Alarm->findSelection = words[kAlarmWords];
  Alarm->zeroPriceAlarm = words[kAlarmWords + 1];
  getstr(in, f);  // the heading
  // Relies on ns holding the count of the file being read, so this section cannot be read before
  // the file's first row.
  for (int s = 0; s < std::clamp<int>(ns, 0, kMaxShares); ++s) {
    getint(in, Alarm->hiAlarm[s]);
    getint(in, Alarm->loAlarm[s]);
    getint(in, Alarm->alarmFlags[s]);
    for (int w = 0; w < 4; ++w) getwint(in, Alarm->groupBits[w][s]);
  }
  getstr(in, f);
  const long groups = std::max(0L, parse_integer(f));
  GrpCnt = static_cast<int16_t>(std::min<long>(groups, kGroups));
  if (!getstr(in, f) || f != "Group Names") {
    ui_alert(kSyncAlarm);
    return -2;
  }
  // Runs over the count in the file, not the capped GrpCnt, so names beyond kGroups are consumed
  // and dropped. A name the text no longer has is stored as blank.
  for (long g = 0; g < groups; ++g) {
    const bool got = g == 0 ? in.row_first(f) : in.next_counted(f);
    if (!got) f.clear();
    if (g < kGroups) store_text(Alarm->groupName[g], sizeof Alarm->groupName[g], Substit(f, '|', ','));
  }
  // Needs the new GrpCnt, so it comes last. The groups start at entry 62; with three groups the
  // highest valid selection is 64, and 65 falls back to 0, the "All" entry.
  if (Alarm->findSelection < 0 || Alarm->findSelection >= kFirstGroupEntry + GrpCnt) Alarm->findSelection = 0;
  return 0;
}

// ---- the entry points

int AsciiOut(const std::string& path) {
  return write_form(path, kAsciiBackup, false) ? 0 : -1;
}

// A cancelled save gives -1 just as a failed one does, but shows no message.
int CsvOut(const std::string& path) {
  return write_form(path, kCsvBackup, true) ? 0 : -1;
}

// Takes over the file and closes it. The store is not emptied here; pin() does that before
// calling. Returns 0, or -2 when the import did not reach its end.
int finp(FILE* file) {
  AsciiRead steps(file);
  run_with_progress(steps);
  return steps.result();
}

int pin(const std::string& path) {
  FILE* f = open_input(path);
  // Returns before the store is emptied, so a file that cannot be opened costs no data.
  if (f == nullptr) return -1;
  zero_data();
  forget_share_records();
  return finp(f);
}

int fcinp(FILE* file) {
  CsvRead steps(file);
  run_with_progress(steps);
  return steps.result();
}

int pcin(const std::string& path) {
  FILE* f = open_input(path);
  if (f == nullptr) return -1;
  zero_data();
  forget_share_records();
  const int r = fcinp(f);
  // This and the steps below run whatever fcinp() returned. The reader's own reset of the orders
  // is its last task and is missed when the import stops early, so the four alarm orders are set
  // again here.
  AlarmIn();
  for (int i = 0; i < kSlots; ++i)
    Alarm->shareAt[i] = Alarm->positionOf[i] = Alarm->savedShareAt[i] = Alarm->savedPositionOf[i] =
        static_cast<int16_t>(i);
  ZeroEndPrices();
  bAvg = bBuySell = 0;
  return r;
}

}  // namespace files
