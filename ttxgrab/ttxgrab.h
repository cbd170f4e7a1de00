/* The teletext adapter library's public interface: page-grabber instances and host hooks (C). */
/*
 * Any program may open grabber instances; all instances of one process share the one adapter
 * (a tuner and four acquisition circuits). A client asks for a page with SETPAGENO, polls
 * PAGEREADY (the library does its work inside that poll) and collects the page with READPAGE.
 *
 * Results: 0 means failure or "not yet", 1 success. A handle of 0 means no instance; unknown
 * handles are ignored (0 or no action). Channels are 0 to 33 (0 = no channel), pages 100 to
 * 899, a wanted sub-code of -1 means any sub-page. Buffers belong to the caller.
 *
 * The adapter is described by the 80-byte record "TTXSETUP.INF", looked up in the working
 * directory, then in the program's own directory. COM1 to COM4 are the devices named by the
 * environment variables TTXGRAB_COM1 to TTXGRAB_COM4, else /dev/ttyS0 to /dev/ttyS3.
 */
#ifndef TTXGRAB_TTXGRAB_H
#define TTXGRAB_TTXGRAB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t TtxHandle; /* 0 = no instance */

/* Opens an instance; reads the adapter record and probes the adapter at the first call.
 * 0 while stopped, without a usable record, when the adapter is absent or when 128
 * instances are open already. */
TtxHandle OPENTTXGRABBER(void);
/* Asks for a page. priority: the program uses 10 (which also copies a page another
 * instance already holds); each unit ages the request by 3 s in the queue. */
void SETPAGENO(TtxHandle instance, int channel, int page, int wanted_subcode, int priority);
/* 1 once per delivered page, else 0. Runs one acquisition step of the adapter. */
int PAGEREADY(TtxHandle instance);
/* Writes header columns 2 to 39 to buffer[0..37] (only the clock, at buffer[30..37], once the
 * page has arrived). 1 when written; 0 while the tuner settles, on another channel, or
 * when no clock is received. The buffer holds at least 38 bytes. */
int READHEADER(TtxHandle instance, uint8_t* buffer);
/* Copies rows 0 to 24 (1000 bytes) of the captured page, marks it read; returns the page
 * check word computed by the library. The broadcast bytes of the header (row 0, and so
 * READHEADER's text and clock) and of a broadcast prompt row 24 keep their odd-parity bit 7,
 * as the adapter stores them; rows 1 to 23 have it cleared. Mask with 0x7F for text. */
uint16_t READPAGE(TtxHandle instance, uint8_t* buffer);
/* Sub-code of the captured page. */
int READSUBCODE(TtxHandle instance);
/* Check word the broadcaster sent with the captured page. */
uint16_t READTXCRC(TtxHandle instance);
/* Copies the four fast-link page numbers (red, green, yellow, cyan). */
void READFASTLINKS(TtxHandle instance, int16_t links[4]);
void CLOSETTXGRABBER(TtxHandle instance);
/* A client service: instance numbers 1 to 30 (0 when all are taken), freed by CLEARINSTANCE. */
int GETINSTANCENO(void);
void CLEARINSTANCE(int instance_number);
/* Releases the adapter (closes the serial port); instances and requests stay. */
void STOPDLL(void);
/* Reads the record again, probes, tunes channel 1 and resumes. 1 if the record was read; without
 * the file the record read earlier stays in force and its adapter is probed again. */
int RESTARTDLL(void);
/* One byte of the adapter's EEPROM (address 0 to 255); -1 or 0 on failure. */
int READNVR(int address);
/* Five words: the pages assigned to circuits 0 to 3 (0 = free), then the current channel. */
const int16_t* GETDLLDATA(void);
/* 1 for exit codes 0 and 1, else 0. */
int WEP(int exit_code);

/* ---- Host hooks ---- */

enum TtxMessageKind {
  TTX_MESSAGE_ERROR = 1, /* an error message box: text and caption "TTXGRAB.DLL" */
  TTX_MESSAGE_BEEP = 2   /* the system's default beep; text and caption are NULL */
};
typedef void (*TtxMessageHook)(void* context, int kind, const char* text, const char* caption);
/* Routes the library's message boxes and beeps to the host; NULL restores the default
 * (standard error). */
void ttxgrab_set_message_hook(TtxMessageHook hook, void* context);

/* 1 when the adapter's serial line failed at the device (hung up, unplugged) since the last
 * probe that found the adapter, else 0. The failure is reported once; the line is closed and
 * the next OPENTTXGRABBER probes again. */
int ttxgrab_link_lost(void);

/* Lets the host run while the library waits for the adapter: during a serial reply (a page
 * takes about a second at 9600 baud) and between the rows of a bus page read, the hook is
 * called at least every 20 ms, so that a window can repaint and see its keys. While the hook
 * runs, the exports that would use the adapter answer 0 or do nothing (PAGEREADY, READHEADER,
 * READNVR, STOPDLL, RESTARTDLL, an OPENTTXGRABBER that would probe, and the scheduling of new
 * requests); the others work. NULL removes the hook. */
typedef void (*TtxYieldHook)(void* context);
void ttxgrab_set_yield_hook(TtxYieldHook hook, void* context);

/* Reads one I/O port of a simulated bus card: bit 7 of a read of base + 3 is the data line. */
typedef uint8_t (*TtxPortReadHook)(void* context, uint16_t port);
/* Installs a simulated bus card for the library (NULL removes it); without one the bus link
 * uses real port access at the configured base, when the process is allowed it. */
void ttxgrab_set_port_reader(TtxPortReadHook read, void* context);

#ifdef __cplusplus
}
#endif

#endif /* TTXGRAB_TTXGRAB_H */
