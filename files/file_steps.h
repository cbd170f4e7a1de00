// Long file work cut into steps, so that a progress window can drive it slice by slice.
//
// A transfer of the share data file handles four share slots per step (625 steps for the
// 2500 slots), which keeps the window responsive on a slow disk. The driver calls start()
// once, step() until it answers false, then finish() once; run_steps() does exactly that.
#pragma once

#include <string>

namespace files {

class FileSteps {
 public:
  virtual ~FileSteps() = default;
  // The progress window's title ("Loading ....").
  virtual std::string title() const = 0;
  // False when the work cannot begin; step() is then not called.
  virtual bool start() = 0;
  // Does one slice; false when nothing is left (done or failed).
  virtual bool step() = 0;
  // Ends the work (closes the file, commits a save); called once, also after a failure.
  virtual void finish() = 0;
  // Progress 0..1 for the bar.
  virtual double progress() const = 0;
  // True when the work ended without a failure.
  virtual bool ok() const = 0;
  // True when the user may stop the work early (Cancel, Escape); finish() then comes before the
  // steps are done.
  virtual bool cancellable() const { return false; }
};

// Runs every step at once: for callers without a window and for tests.
void run_steps(FileSteps& steps);
// Runs the steps in the shell's progress window when one is installed, else run_steps().
void run_with_progress(FileSteps& steps);

}  // namespace files
