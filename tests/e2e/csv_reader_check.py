#!/usr/bin/env python3
"""Reads the program's "SDATA.CSV" with Python's csv module and walks its layout.

Checks that every row ends with CR LF and has at most 255 fields (a spreadsheet's 256 columns),
that each row's first field is the label the layout puts there, that names with commas come back
whole once "|" is turned into ",", that every value parses (numbers as floats, date rows led by
d/m/y), and that the notes rows keep one field per share, empty ones included.
Usage: csv_reader_check.py SDATA.CSV
"""
import csv
import io
import re
import sys

PASS_SHARES = 254
MAX_FIELDS = 255
DATE = re.compile(r"^\d{1,2}/\d{1,2}/\d{2,3}$")


class Layout:
    def __init__(self, rows):
        self.rows = rows
        self.at = 0
        self.errors = []

    def fail(self, what):
        self.errors.append("row %d: %s" % (self.at, what))
        raise StopIteration

    def next(self):
        if self.at >= len(self.rows):
            self.fail("the file ends early")
        row = self.rows[self.at]
        self.at += 1
        return row

    def numbers(self, row, count, first=0):
        values = row[first:]
        if len(values) != count:
            self.fail("%d values where %d belong: %r" % (len(values), count, row[:3]))
        for v in values:
            try:
                float(v)
            except ValueError:
                self.fail("%r is not a number" % v)
        return [float(v) for v in values]

    def labelled(self, label, count, numbers=True):
        row = self.next()
        if row[0] != label:
            self.fail("%r where %r belongs" % (row[0], label))
        if numbers:
            return self.numbers(row, count, 1)
        if len(row) - 1 != count:
            self.fail("%r has %d fields for %d shares" % (label, len(row) - 1, count))
        return row[1:]


def walk(lay):
    head = lay.numbers(lay.next(), 2)
    np_, ns = int(head[0]), int(head[1])
    passes = ns // PASS_SHARES + 1
    sizes = [max(0, min(PASS_SHARES, ns - p * PASS_SHARES)) for p in range(passes)]
    names = []
    for n in sizes:
        names += [x.replace("|", ",") for x in lay.labelled("Share", n, numbers=False)]
        for label in ("Max", "Min", "PE", "Sector", "Legacy", "Yield"):
            lay.labelled(label, n)
        lay.labelled("Time", n, numbers=False)
        for _ in range(np_ + 1):
            row = lay.next()
            if not DATE.match(row[0]):
                lay.fail("%r does not lead a date row" % row[0])
            lay.numbers(row, n, 1)
    if len(names) != ns:
        lay.fail("%d share names for %d shares" % (len(names), ns))
    if not any("," in x for x in names):
        lay.fail("no share name with a comma came back")
    lay.labelled("Portfolio", 0, numbers=False)
    for _ in range(5):
        count = int(lay.labelled("Num Port", 1)[0])
        lay.labelled("name", 9, numbers=False)
        for _ in range(count):
            lay.numbers(lay.next(), 9, 1)
    headings = len(lay.labelled("Commission", len(lay.rows[lay.at]) - 1, numbers=False))
    if headings not in (9, 11):
        lay.fail("%d commission headings" % headings)
    lay.numbers(lay.next(), headings)
    lay.labelled("Sectors", 0, numbers=False)
    sectors = [",".join(lay.next()) for _ in range(60)]
    lay.labelled("Pruning", 5, numbers=False)
    lay.numbers(lay.next(), 5)
    notes = 0
    for n in sizes:
        lay.labelled("Results", 0, numbers=False)
        full = [x.replace("|", ",") for x in lay.labelled("Fullname", n, numbers=False)]
        for label in ("Year-End", "Final", "Interim", "Num-Shares", "IntDiv", "FinDiv"):
            lay.labelled(label, n)
        notes += len(lay.labelled("Notes", n, numbers=False))
        for _ in range(10):
            for label in ("Year", "Turnover", "Profit", "EPS", "Div", "Type"):
                lay.labelled(label, n)
    if notes != ns:
        lay.fail("%d notes for %d shares" % (notes, ns))
    lay.labelled("Alarm Info", 0, numbers=False)
    lay.numbers(lay.next(), 21)
    heading = lay.next()
    if heading != ["Hi Alarm;LoAlarm;Flags;Gp1;Gp2;Gp3;Gp4"]:
        lay.fail("alarm heading %r" % heading)
    for _ in range(ns):
        lay.numbers(lay.next(), 7)
    groups = int(lay.numbers(lay.next(), 1)[0])
    lay.labelled("Group Names", 0, numbers=False)
    group_names = lay.next()
    if len(group_names) != groups:
        lay.fail("%d group names for %d groups" % (len(group_names), groups))
    if lay.at != len(lay.rows):
        lay.fail("%d rows after the alarm section" % (len(lay.rows) - lay.at))
    return ns, np_, sectors


def main():
    raw = open(sys.argv[1], "rb").read()
    text = raw.decode("latin-1")
    problems = []
    if not text.endswith("\r\n"):
        problems.append("the last row does not end with CR LF")
    lines = text[:-2].split("\r\n")
    for i, line in enumerate(lines):
        if "\r" in line or "\n" in line:
            problems.append("row %d holds a line end that is not CR LF" % i)
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    if len(rows) != len(lines):
        problems.append("csv read %d rows of %d lines" % (len(rows), len(lines)))
    for i, row in enumerate(rows):
        if len(row) > MAX_FIELDS:
            problems.append("row %d has %d fields" % (i, len(row)))
    lay = Layout(rows)
    summary = None
    try:
        summary = walk(lay)
    except StopIteration:
        pass
    problems += lay.errors
    for p in problems:
        print(p)
    if problems:
        return 1
    ns, np_, _ = summary
    print("csv read %d rows: %d shares, %d time points" % (len(rows), ns, np_ + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
