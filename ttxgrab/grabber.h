// The page grabber: configuration, circuit scheduling, the acquisition step and delivery.
//
// Four acquisition circuits serve all open instances: the scheduler puts the oldest unserved
// requests of the current channel on free circuits and changes channel only when no circuit
// still waits for its first page; the acquisition step (run inside PAGEREADY) notices one
// arrival per call, captures 500 ms after arrival and hands a copy to every instance that
// wants the page. Time is platform::clock() in ms, unsigned and wrapping.
#pragma once

#include <cstdint>

#include "ttxgrab/state.h"

namespace ttxgrab {

constexpr uint32_t kSettleMs = 800;        // tuner lock after a channel change
constexpr uint32_t kCaptureDelayMs = 500;  // lets the whole page arrive after its header
constexpr uint32_t kRequestTimeoutMs = 30000;
constexpr uint32_t kPriorityAgeMs = 3000;  // per priority unit
constexpr int kCopyPriority = 10;          // the program's priority: copies an existing capture

// Reads "TTXSETUP.INF" (working directory, then the program's directory), sets up the link it
// names and probes the adapter. 0 when no file could be read (the earlier record stays).
int read_configuration();

// The link the record chose while the adapter is present; otherwise a link that does nothing.
AdapterLink& link();

Instance* find_instance(TtxHandle handle);
Instance* open_instance();  // nullptr when the table is full
void close_instance(Instance* in);

bool any_circuit_free();
void run_scheduler();
void acquisition_step();
// Frees the circuit of an instance's request when no other instance wants its page.
bool release_circuit(const Instance* in);
// Priority 10: copies a page another instance already holds.
void copy_on_request(Instance* in);
void tune(int channel);
// Ends the tuner's settle time once its 800 ms are over: calms the tuner and arms the four
// circuits. True when it ended in this call; the settle runs on the library's own clock, so
// any call that finds it over ends it (the acquisition step and the header read).
bool end_settle_if_due();
void sync_status_words();

// Test support: restores the state of a freshly loaded library; a link used instead of the
// serial and bus links (nullptr = none).
void reset_state();
void set_test_link(AdapterLink* l);

}  // namespace ttxgrab
