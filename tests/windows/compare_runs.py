#!/usr/bin/env python3
"""Runs the Linux and the Windows build of robust8 and robust6 on the same cases and checks
that they give the same results byte for byte: the console transcript (standard output and
standard error), the exit status and every file left in the folder of the run (the nine
reports, BASE.json, BASE.html, .partial files). The Windows programs run under Wine.

    compare_runs.py LINUX_APPS WINDOWS_APPS WINE_RUN EXAMPLES [--generated N] [--seed S]

LINUX_APPS and WINDOWS_APPS are the folders of robust8 / robust6 and robust8.exe /
robust6.exe; WINE_RUN is the runner (cmake/wine-run). The date and the time of day, which
differ between two runs, are masked in both before the comparison, and so is the folder of the
run where the closing list names it. The texts that follow the conventions of the system on
purpose (the closing block, parts of --help) must be in the Windows transcript as written below,
and stand there for the Linux ones in the comparison. The cases are the examples (every S/N
type, with and without the chart and the results files), the ends of a run that are not normal,
the data checks, files as spreadsheets write them (UTF-16, quoted and padded CSV, semicolons),
the options that answer the dialogue, the run sheet, the confirmation run and its refusals, a few
generated experiments whose results once differed (ONCE_DIFFERED), and N experiments generated
from the seed.

A report held open by another program exists on Windows only: there hold_open.exe (built
beside the tests, WINDOWS_APPS/../tests/windows) holds it under Wine, and the Windows run is
compared with what the Linux run of the same answers gives turned into that end: the run's
reports kept as .partial, the earlier ones as they were, the console up to the place of the
check, then the line that names the report and the error report. A run that a slip in the data
ends before the check is compared as it stands: the report held open changes nothing.
"""

import glob
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

# Now and then Wine's client loses its connection to the server before the program runs.
WINE_LOST_ITS_SERVER = b"wine client error"
DATE = re.compile(rb"\b\d\d-\d\d-\d\d\d\d\b")
TIME = re.compile(rb"\b\d\d:\d\d:\d\d\b")


def mask_clock(data):
    return TIME.sub(b"HH:MM:SS", DATE.sub(b"MM-DD-YYYY", data))


def system_texts(program):
    """The texts in which the Windows build speaks to its users differently, as pairs
    (Windows, Linux): the closing block, and the empty argument, the examples, the exit
    statuses and the manual of --help."""
    nf = 8 if program == "robust8" else 6
    base = "KADO%d" % nf
    levels = ",".join(["1"] + ["2"] * (nf - 1))
    pad = " " * len(program)
    closing = (
        "       MANUAL   : %s-manual.html IN THE PROGRAM'S FOLDER\n"
        "       OPTIONS  : %s --help\n"
        "       README   : README.txt IN THE PROGRAM'S FOLDER (STARTING, FILES, REPORTS)\n"
        "       EXAMPLES : %s.PAR, %s.DAT IN THE PROGRAM'S FOLDER (A RUN TO TRY)\n"
        "       PROJECT  : THE ROBUST8 / ROBUST6 PROJECT (SEE README.txt, LICENSE.txt)\n"
        % (program, program, base, base),
        "       MANUAL   : man %s\n"
        "       OPTIONS  : %s --help\n"
        "       README   : README.md OF THE SOURCES (INPUT FILES, REPORTS, CHECKS)\n"
        "       EXAMPLES : share/doc/robust/examples (A WHOLE RUN TO COPY AND TRY)\n"
        "       PROJECT  : THE ROBUST8 / ROBUST6 PROJECT (SEE ITS README.md)\n"
        % (program, program))
    empty_argument = ("an empty argument (\"\") takes", "an empty argument ('') takes")
    examples = (
        "Examples, in cmd:\n"
        "  {p} --plan --html --seed 1234 {b}.PAR\n"
        "       before the experiments: {b}1.OUT to {b}3.OUT and the run\n"
        "       sheet {b}-plan.html, 18 experiments in a random order to run them\n"
        "  {p} --batch --sn-type 1 --nominal {l} --optimum best\n"
        "       the analysis of {b}.PAR and {b}.DAT without a question: the\n"
        "       nine report files and the optimum compared with the nominal settings\n"
        "  {p} < answers.txt > run.log\n"
        "       a scripted run: the answers line by line from answers.txt\n"
        "In PowerShell a program in the current folder is started as .\\{p},\n"
        "and levels need quotes (unquoted, PowerShell splits 1,2,2 at the commas):\n"
        "  .\\{p} --batch --sn-type 1 --nominal \"{l}\" --optimum best\n"
        "  Get-Content answers.txt | .\\{p} > run.log\n",
        "Examples:\n"
        "  {p} --plan --html --seed 1234 {b}.PAR\n"
        "       before the experiments: {b}1.OUT to {b}3.OUT and the run\n"
        "       sheet {b}-plan.html, 18 experiments in a random order to run them\n"
        "  {p} --batch --sn-type 1 --nominal {l} --optimum best \\\n"
        "      {s} {b}.PAR {b}.DAT\n"
        "       the analysis without a question: the nine report files and the\n"
        "       optimum compared with the nominal settings\n")
    examples = tuple(e.format(p=program, b=base, l=levels, s=pad) for e in examples)
    signals = ("  130  ended by Ctrl-C or Ctrl-Break\n"
               "  129  ended by closing the console window\n",
               "  130, 143, 129\n"
               "       ended by SIGINT (Ctrl-C), SIGTERM or SIGHUP\n")
    manual = ("Full documentation: %s-manual.html in the program's folder\n" % program,
              "Full documentation: man %s\n" % program)
    return [(w.encode(), l.encode())
            for w, l in (closing, empty_argument, examples, signals, manual)]


def as_on_linux(program, windows_output):
    """The Windows transcript with its own texts put back to the Linux ones; a Linux text in
    it stays and fails the comparison, with a mark."""
    for windows_text, linux_text in system_texts(program):
        if linux_text in windows_output:
            windows_output += b"\n(the Linux text " + linux_text[:40] + b"...)"
        windows_output = windows_output.replace(windows_text, linux_text)
    return windows_output


class Pause:
    """A run that stops for something to happen in its folder: the answers up to the wait go
    first; once `ready(folder)` holds, `act(folder, holder)` runs (holder starts hold_open.exe
    on a file, on Windows), then the rest of the answers."""

    def __init__(self, ready, act, rest):
        self.ready = ready
        self.act = act
        self.rest = rest


class Held:
    """The report that hold_open.exe holds open in the Windows run, from before the run or
    from the pause on; the Linux run of the same answers, turned into the end the Windows run
    must have, is what it is compared with. `cut` is the console line before which that end
    comes (the first line the Linux run writes after the check); without one the run ends
    before the check (a slip in the data), and the report held open changes nothing: the
    Windows run gives what the Linux run gives."""

    def __init__(self, report, cut=None, during=False):
        self.report = report
        self.cut = cut
        self.during = during


class Case:
    def __init__(self, name, program, answers, files, args=(), env=None, prepare=None,
                 answers_from_file=False, windows_env=None, pause=None, held=None):
        self.name = name
        self.program = program  # "robust8" or "robust6"
        self.answers = answers  # the standard input
        self.files = files      # name -> bytes, written into the folder before the run
        self.args = list(args)
        self.env = env or {}
        # The environment of the Windows run where it differs: what a Windows console sets.
        self.windows_env = windows_env
        self.prepare = prepare  # called with the folder before the run
        # Standard input from a regular file (read a block at a time, the rest given back)
        # instead of a pipe.
        self.answers_from_file = answers_from_file
        self.pause = pause
        self.held = held


def listed_files_in_place(base):
    """Ready when files 1 to 6 and 9 are in place and 7 and 8 are still being written: the
    run waits for the entry after the listing's prompt."""
    def ready(folder):
        pending = [os.path.basename(n) for n in glob.glob(os.path.join(folder, base + "*.tmp"))]
        return sorted(n[:len(base) + 1] for n in pending) == [base + "7", base + "8"]
    return ready


def folder_in_place_of(name):
    def act(folder, holder):
        os.remove(os.path.join(folder, name))
        os.mkdir(os.path.join(folder, name))
    return act


def hold(name):
    def act(folder, holder):
        holder(name)
    return act


def lines(*entries):
    return "".join(e + "\n" for e in entries).encode()


def utf16(data, codec, mark):
    """`data` (UTF-8) in UTF-16 with its byte-order mark."""
    return mark + data.decode("utf-8").encode(codec)


def data_lines(data):
    """The header (lines 1 to 4), the 18 observation lines and the rest of a data file."""
    rows = data.split(b"\r\n")
    return rows[:4], rows[4:22], rows[22:]


def names_beyond_ascii(data):
    """The example's factor A, two of the poolable factors and the response in German."""
    for plain, german in ((b"A,GATE TYPE", "\u00c4,GATE TYPE"), (b"MELT TEMP", "Temp \u00b0C"),
                          (b"INJ SPEED", "D\u00fcsengeschw"), (b"RESIN DRY", "\u00b5-Feuchte"),
                          (b"WARPAGE\r\nMM\r\n", "VERZUG \u00b5\r\n\u00b5m\r\n")):
        data = data.replace(plain, german.encode(), 1)
    return data


def spreadsheet(data):
    """Every cell quoted, the sheet's empty cells at the ends of the rows."""
    out = []
    for row in data.split(b"\r\n")[:-1]:
        cells = [c.strip() for c in row.split(b",")]
        out.append(b",".join(b'"' + c + b'"' for c in cells) + b",,,")
    return b"\r\n".join(out) + b"\r\n"


def numbered(data):
    """The experiment numbers at the start of the observation lines, the count raised by one."""
    header, rows, rest = data_lines(data)
    header[2] = b"5"
    rows = [b"%d, " % (j + 1) + r for j, r in enumerate(rows)]
    return b"\r\n".join(header + rows + rest)


def by_columns(data):
    """The observations laid out by columns: one line per observation, 18 values each."""
    header, rows, rest = data_lines(data)
    columns = [b", ".join(r.split(b", ")[k] for r in rows) for k in range(4)]
    return b"\r\n".join(header + columns + rest)


def example_cases(examples):
    def example(*names):
        return {n: open(os.path.join(examples, n), "rb").read() for n in names}

    kado8 = example("KADO8.PAR", "KADO8.DAT")
    confirmed8 = dict(kado8, **example("KADO8.CNF"))
    kado6 = example("KADO6.PAR", "KADO6.DAT")
    settings8 = ["1,2,2,2,2,2,2,2", "1,3,1,2,3,3,3,3", "2,1,1,1,1,1,1,1", "0,0,0,0,0,0,0,0"]
    settings6 = ["1,2,2,2,2,2", "3,1,2,3,1,2", "0,0,0,0,0,0"]
    utf8 = {"LANG": "C.UTF-8"}
    cases = []
    for sn in ("1", "2", "3", "4"):
        cases.append(Case("kado8-type" + sn, "robust8", lines("0", "", "", sn, "", *settings8),
                          kado8, ["--json", "--html"]))
    cases += [
        Case("kado8-chart-braille", "robust8", lines("1", "", "", "", "", *settings8), kado8,
             env=utf8),
        Case("kado8-chart-dots", "robust8", lines("1", "", "", "", "", *settings8), kado8,
             env={"LANG": "C"}),
        # The options over the locale, and the Windows Terminal, which sets no LANG.
        Case("kado8-chart-option-braille", "robust8", lines("1", "", "", "", "", *settings8),
             kado8, ["--chart-braille"], env={"LANG": "C"}),
        Case("kado8-chart-option-dots", "robust8", lines("1", "", "", "", "", *settings8),
             kado8, ["--chart-dots"], env=utf8),
        Case("kado8-chart-windows-terminal", "robust8", lines("1", "", "", "", "", *settings8),
             kado8, env=utf8,
             windows_env={"WT_SESSION": "0b6b7f1e-2c3d-4e5f-8a9b-0c1d2e3f4a5b"}),
        Case("kado6-type3", "robust6", lines("0", "", "", "3", "", *settings6), kado6,
             ["--json", "--html"]),
        Case("kado6-chart", "robust6", lines("1", "", "", "1", "", *settings6), kado6, env=utf8),
        Case("kado8-named-on-command-line", "robust8", lines("0", "1", "", *settings8), kado8,
             ["--json", "KADO8.PAR", "KADO8.DAT"]),
        # A name beyond ASCII on the command line, for the files and the reports.
        Case("kado8-utf8-name-on-command-line", "robust8", lines("0", "", "1", "", *settings8),
             {"M\u00d68.PAR": kado8["KADO8.PAR"], "M\u00d68.DAT": kado8["KADO8.DAT"]},
             ["--json", "M\u00d68.PAR"], env=utf8),
        # Names typed in another case than on the disk.
        Case("kado8-lower-case-names", "robust8",
             lines("0", "kado8.par", "kado8.dat", "", "", *settings8), kado8),
        Case("kado8-answers-from-a-file", "robust8", lines("0", "", "", "", "", *settings8),
             kado8, ["--json"], answers_from_file=True),
        Case("kado6-chart-answers-from-a-file", "robust6", lines("1", "", "", "3", "", *settings6),
             kado6, env=utf8, answers_from_file=True),
        Case("kado8-redo-from-start", "robust8",
             lines("x", "0", "", "", "9", "1", "", "1,2", "1,2,2,2,2,2,2,2", *settings8[1:]),
             kado8),
        # Ends that are not normal.
        Case("input-past-end", "robust8", lines("0", "", ""), kado8),
        Case("data-file-not-found", "robust8", lines("0", "", "NONE.DAT"), kado8),
        Case("parameter-file-not-found", "robust8", lines("0", "NONE.PAR"), kado8),
        Case("observation-not-a-number", "robust8", lines("0", "", "", "1", "", *settings8),
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": kado8["KADO8.DAT"].replace(b"0.192", b"N/A", 1)},
             ["--json", "--html"]),
        Case("data-file-too-short", "robust8", lines("0", "", "", "1", "", *settings8),
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": kado8["KADO8.DAT"][:kado8["KADO8.DAT"].index(b"0.144")]}),
        Case("earlier-reports-kept", "robust8", lines("0", "", "", "1"),
             dict(kado8, **{"KADO81.OUT": b"EARLIER\r\n", "KADO87.OUT": b"EARLIER\r\n"})),
        Case("report-name-taken-by-a-folder", "robust8", lines("0", "", "", "1", ""), kado8,
             prepare=lambda folder: os.mkdir(os.path.join(folder, "KADO83.OUT"))),
        # All nine reports or none: file 7 cannot take its name at the end, so the listed
        # files go back to the earlier run's.
        Case("report-name-taken-after-the-listing", "robust8", lines("0", "", "", "1"),
             dict(kado8, **earlier_reports("KADO8")),
             pause=Pause(listed_files_in_place("KADO8"), folder_in_place_of("KADO87.OUT"),
                         lines("", *settings8))),
        # (The Linux run, which ends at the entry after the listing, wrote the same files by
        # then.)
        Case("report-held-open", "robust8", lines("0", "", "", "1"),
             dict(kado8, **earlier_reports("KADO8")),
             held=Held("KADO86.OUT", " TYPE A <CR>  OR  <ENTER>  TO CONTINUE")),
        Case("report-held-open-after-the-listing", "robust8", lines("0", "", "", "1"),
             dict(kado8, **earlier_reports("KADO8")),
             pause=Pause(listed_files_in_place("KADO8"), hold("KADO87.OUT"),
                         lines("", *settings8)),
             held=Held("KADO87.OUT", " \n YOUR OUTPUT FILES ARE :- ", during=True)),
        # A slip in the data ends the run before its reports take their names: a report held
        # open meanwhile changes nothing, the earlier nine stay and the run's are .partial.
        Case("report-held-open-and-a-data-slip", "robust8", lines("0", "", "", "1"),
             dict(earlier_reports("KADO8"), **{
                 "KADO8.PAR": kado8["KADO8.PAR"],
                 "KADO8.DAT": kado8["KADO8.DAT"].replace(b"0.356, 0.358", b"0.356", 1)}),
             held=Held("KADO86.OUT")),
        # The parameter file from another folder: the closing list says where the reports are.
        Case("parameter-file-in-another-folder", "robust8",
             lines("0", "TRIAL/KADO8.PAR", "", "1", "", *settings8),
             {"TRIAL/KADO8.PAR": kado8["KADO8.PAR"], "TRIAL/KADO8.DAT": kado8["KADO8.DAT"]}),
        # The checks of the data: a slip stops the run on both systems alike.
        Case("decimal-comma", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": kado8["KADO8.DAT"].replace(b"0.248", b"0,248", 1)}, ["--batch"]),
        Case("header-pasted-with-tabs", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": kado8["KADO8.DAT"].replace(b"WARPAGE\r\nMM\r\n4\r\n0\r\n",
                                                      b"WARPAGE\tMM\t4\t0\r\n", 1)},
             ["--batch", "--json"]),
        Case("utf8-texts", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"].replace(b"MELT TEMP", "Temp \u00b0C".encode(), 1)
                                              .replace(b"GATE TYPE", "Spannung \u00b5V".encode(), 1),
              "KADO8.DAT": kado8["KADO8.DAT"]}, ["--batch", "--json", "--html"], env=utf8),
        # Names with ° and µ on the console: the columns count characters, on both systems.
        Case("utf8-end-markers", "robust8", lines("0", ""),
             {"KADO8.PAR": kado8["KADO8.PAR"].replace(b"\r\n0,0\r\n",
                                                      "\r\nTemp \u00b0C,\u00b5V\r\n".encode(), 1)},
             env=utf8),
        Case("utf8-rejected-factor", "robust8", lines("0", ""),
             {"KADO8.PAR": kado8["KADO8.PAR"].replace(
                 b"C,MOULD TEMP,3,40 C,60 C,80 C",
                 "C,D\u00fcsen\u00f6l \u00b5\u00b0C,2,40 C,80 C".encode(), 1)}, env=utf8),
        Case("utf8-names-answered", "robust8", lines("1", "", "", "", "", *settings8),
             {"KADO8.PAR": kado8["KADO8.PAR"]
              .replace(b"A,GATE TYPE", "\u00c4,GATE TYPE \u00b0".encode(), 1)
              .replace(b"MELT TEMP", "Temp \u00b0C".encode(), 1)
              .replace(b"RESIN DRY", "\u00b5-Feuchte".encode(), 1),
              "KADO8.DAT": kado8["KADO8.DAT"].replace(b"WARPAGE\r\nMM\r\n",
                                                      "VERZUG \u00b5\r\n\u00b5m\r\n".encode(), 1)},
             env=utf8),
        # Answers saved by an editor: with a byte-order mark, in UTF-16, through a pipe or
        # from a regular file.
        Case("answers-utf8-mark", "robust8",
             b"\xef\xbb\xbf" + lines("0", "", "", "", "", *settings8).replace(b"\n", b"\r\n"),
             kado8),
        Case("answers-utf8-mark-from-a-file", "robust8",
             b"\xef\xbb\xbf" + lines("0", "", "", "", "", *settings8), kado8,
             answers_from_file=True),
        Case("answers-utf16-from-a-file", "robust8",
             b"\xff\xfe" + lines("0", "M\u00d68.PAR", "", "", "", *settings8)
             .replace(b"\n", b"\r\n").decode().encode("utf-16-le"),
             {"M\u00d68.PAR": kado8["KADO8.PAR"], "M\u00d68.DAT": kado8["KADO8.DAT"]},
             env=utf8, answers_from_file=True),
        Case("answers-utf16-big-endian", "robust6",
             b"\xfe\xff" + lines("0", "", "", "3", "", *settings6).decode().encode("utf-16-be"),
             kado6),
        # Files as spreadsheets and editors write them, and their slips; a slip also says its
        # cause on standard error.
        Case("utf16-little-endian", "robust8", b"",
             {"KADO8.PAR": utf16(kado8["KADO8.PAR"], "utf-16-le", b"\xff\xfe"),
              "KADO8.DAT": utf16(kado8["KADO8.DAT"].replace(b"MM", "Widerst \u03a9".encode(), 1),
                                 "utf-16-le", b"\xff\xfe")},
             ["--batch", "--json", "--html"], env=utf8),
        Case("utf16-big-endian", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": utf16(kado8["KADO8.DAT"], "utf-16-be", b"\xfe\xff")}, ["--batch"]),
        Case("utf16-broken", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": utf16(kado8["KADO8.DAT"], "utf-16-le", b"\xff\xfe") + b"X"},
             ["--batch"]),
        # Names beyond ASCII in files saved as "Unicode text": a name typed beyond ASCII, its
        # default data file in UTF-16, the texts in the console's columns (the pooling lines,
        # the chart's labels), the reports, the results file and the page.
        Case("utf16-names-and-a-typed-name", "robust8",
             lines("1", "M\u00d68.PAR", "", "", "", *settings8),
             {"M\u00d68.PAR": utf16(names_beyond_ascii(kado8["KADO8.PAR"]), "utf-16-le",
                                    b"\xff\xfe"),
              "M\u00d68.DAT": utf16(names_beyond_ascii(kado8["KADO8.DAT"]), "utf-16-be",
                                    b"\xfe\xff")},
             ["--json", "--html"], env=utf8),
        Case("utf16-broken-in-another-folder", "robust8", lines("0", "TRIAL/kado8.par"),
             {"TRIAL/KADO8.PAR": utf16(kado8["KADO8.PAR"], "utf-16-le", b"\xff\xfe") + b"X"}),
        Case("kado6-utf16-a-value-missing", "robust6", lines("0", "", "", "3", ""),
             dict(earlier_reports("KADO6"), **{
                 "KADO6.PAR": kado6["KADO6.PAR"],
                 "KADO6.DAT": utf16(kado6["KADO6.DAT"].replace(b"11.01, 11.18, 12.31",
                                                               b"11.01, 11.18", 1),
                                    "utf-16-le", b"\xff\xfe")})),
        Case("csv-padded-and-quoted", "robust8", b"",
             {"KADO8.PAR": spreadsheet(kado8["KADO8.PAR"]),
              "KADO8.DAT": spreadsheet(kado8["KADO8.DAT"])}, ["--batch", "--json"]),
        Case("blank-lines-and-a-date-after-the-data", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": kado8["KADO8.DAT"].replace(b"0.116, 0.143", b"\r\n,,\r\n0.116, 0.143", 1)
                           + b"12.05.2026\r\n"}, ["--batch"]),
        Case("experiment-numbers", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"], "KADO8.DAT": numbered(kado8["KADO8.DAT"])},
             ["--batch"]),
        Case("values-by-columns", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"], "KADO8.DAT": by_columns(kado8["KADO8.DAT"])},
             ["--batch"]),
        Case("a-value-missing-on-the-first-line", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": kado8["KADO8.DAT"].replace(b"0.356, 0.358", b"0.356", 1)
                           .replace(b"0.423, 0.442", b"0.423, 0.442, 0.4", 1)}, ["--batch"]),
        Case("semicolons-in-the-data-file", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": kado8["KADO8.DAT"].replace(b"0.349, 0.331", b"0,349;0,331", 1)},
             ["--batch"]),
        Case("semicolons-in-the-parameter-file", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"].replace(b",", b";"),
              "KADO8.DAT": kado8["KADO8.DAT"]}, ["--batch"]),
        Case("observations-below-zero", "robust8", b"",
             {"KADO8.PAR": kado8["KADO8.PAR"],
              "KADO8.DAT": kado8["KADO8.DAT"].replace(b"0.349, 0.331", b"-0.349, -0.331", 1)},
             ["--batch", "--sn-type", "3"]),
        # The optimum as the nominal settings: every new setting shows a negative improvement.
        Case("a-worse-setting", "robust8",
             lines("0", "", "", "1", "", settings8[1], settings8[0], settings8[2], settings8[3]),
             kado8),
        # Options that answer the dialogue, and the run sheet.
        Case("kado8-batch", "robust8", b"", kado8, ["--batch", "--json", "--html"]),
        Case("kado8-answering-options", "robust8", b"", kado8,
             ["--batch", "--no-chart", "--sn-type", "2", "--nominal", "1,2,2,2,2,2,2,2",
              "--optimum", "best", "--setting", "2,1,1,1,1,1,1,1"]),
        Case("kado8-plan-sheet", "robust8", b"", {"KADO8.PAR": kado8["KADO8.PAR"]},
             ["--batch", "--plan", "--html", "--seed", "7", "--observations", "4"]),
        Case("kado6-plan", "robust6", lines(""), {"KADO6.PAR": kado6["KADO6.PAR"]}, ["--plan"]),
        Case("kado8-confirmation-sheet", "robust8", b"", {"KADO8.PAR": kado8["KADO8.PAR"]},
             ["--batch", "--plan", "--html", "--confirm-sheet", "1,3,1,2,3,3,3,3", "--runs", "2",
              "--response", "Verzug \u00b5m"], env=utf8),
        # The confirmation run: within, outside, its refusals, answered on standard input,
        # and the confirmation sheet from the study's data.
        Case("kado8-confirm", "robust8", b"", confirmed8,
             ["--batch", "--json", "--html", "--nominal", "1,2,2,2,2,2,2,2", "--confirm",
              "KADO8.CNF"]),
        Case("kado8-confirm-outside", "robust8", b"",
             dict(kado8, **{"OUT.CNF": b"1,2,2,2,2,2,2,2\r\n0.05 0.31 0.08 0.28\r\n"
                                       b"0.06,0.30,0.09,0.27\r\n"}),
             ["--batch", "--json", "--html", "--nominal", "1,2,2,2,2,2,2,2", "--confirm",
              "OUT.CNF"]),
        Case("kado8-confirm-answered", "robust8", lines("0", "", "", "", "", *settings8),
             confirmed8, ["--confirm", "KADO8.CNF"]),
        Case("kado8-confirm-utf16", "robust8", b"",
             dict(kado8, **{"KADO8.CNF": utf16(confirmed8["KADO8.CNF"], "utf-16-le", b"\xff\xfe")}),
             ["--batch", "--json", "--confirm", "KADO8.CNF"]),
        Case("kado8-confirm-semicolons", "robust8", b"",
             dict(kado8, **{"C.CNF": b"1,3,1,2,3,3,3,3\r\n0,055;0,061;0,052;0,058\r\n"}),
             ["--batch", "--json", "--confirm", "C.CNF"]),
        Case("kado8-confirm-short-line", "robust8", b"",
             dict(kado8, **{"C.CNF": b"1,3,1,2,3,3,3,3\r\n0.055 0.061 0.052\r\n"}),
             ["--batch", "--confirm", "C.CNF"]),
        Case("kado8-confirm-not-found", "robust8", b"", kado8, ["--batch", "--confirm", "NONE.CNF"]),
        Case("kado8-confirmation-sheet-from-data", "robust8", b"", kado8,
             ["--batch", "--plan", "--html", "--confirm-sheet", "1,3,1,2,3,3,3,3",
              "KADO8.PAR", "KADO8.DAT"]),
        Case("option-refused", "robust8", b"", kado8, ["--sn-type", "7"]),
        Case("version", "robust8", b"", {}, ["--version"]),
        Case("help", "robust6", b"", {}, ["--help"]),
        Case("help-robust8", "robust8", b"", {}, ["--help"]),
        Case("unknown-option", "robust8", b"", {}, ["--colour"]),
    ]
    return cases


def earlier_reports(base):
    return {"%s%d.OUT" % (base, n): b"EARLIER %d\r\n" % n for n in range(1, 10)}


# The L18 array, 18 rows of the levels of its 8 columns: the generated responses follow it.
L18 = ["11111111", "11222222", "11333333", "12112233", "12223311", "12331122", "13121323",
       "13232131", "13313212", "21133221", "21211332", "21322113", "22123132", "22231213",
       "22312321", "23132312", "23213123", "23321231"]


def generated_case(rng, index):
    """A random experiment: factor count, levels, texts, observations and answers. The
    logarithm of the response is additive in the effects of the array's columns, with a small
    noise, so that most runs pass the additivity check and reach the end."""
    program = rng.choice(["robust8", "robust6"])
    nf = rng.choice([8, 7]) if program == "robust8" else rng.choice([6, 5])
    two_level_first = nf == 8 or rng.random() < 0.5
    nobs = rng.randint(1, 10)
    sn = rng.choice(["1", "2", "3", "3", ""])
    crlf = rng.random() < 0.5
    end = "\r\n" if crlf else "\n"
    base = "G%d" % index
    letters = "ABCDEFGH"
    par = ["GENERATED EXPERIMENT %d - %d FACTORS AND %d OBSERVATIONS" % (index, nf, nobs), str(nf)]
    for f in range(nf):
        levels = 2 if (f == 0 and two_level_first) else 3
        texts = ["L%d-%d" % (f + 1, k + 1) for k in range(levels)]
        par.append("%s,FACTOR %d,%d,%s" % (letters[f], f + 1, levels, ",".join(texts)))
    par.append("0,0")
    scale = 10 ** rng.randint(-3, 3)
    centre = rng.uniform(1, 100) * scale
    dat = ["RESPONSE", "UNIT", str(nobs), "0" if sn != "1" else "%g" % (centre / 10)]
    effects = [[rng.uniform(-0.3, 0.3) for _ in range(3)] for _ in range(8)]
    spread = [[rng.uniform(-0.5, 0.5) for _ in range(3)] for _ in range(8)]
    for row in L18:
        levels = [int(c) - 1 for c in row]
        mean = centre * 2.718281828 ** sum(effects[c][levels[c]] for c in range(8))
        sd = 0.02 * 2.718281828 ** sum(spread[c][levels[c]] for c in range(8))
        values = [mean * (1 + sd * rng.gauss(0, 1)) for _ in range(nobs)]
        digits = rng.randint(1, 6)
        dat.append(", ".join("%.*f" % (digits, v) for v in values))
    settings = []
    for _ in range(rng.randint(2, 4)):
        settings.append(",".join(str(rng.randint(0, 2 if (f == 0 and two_level_first) else 3))
                                 for f in range(nf)))
    settings.append(",".join("0" * nf))
    chart = rng.choice(["0", "1", ""])
    args = rng.choice([[], ["--json"], ["--html"], ["--json", "--html"]])
    answers = lines(chart, base + ".PAR", "", sn, "", *settings)
    files = {base + ".PAR": end.join(par + [""]).encode(),
             base + ".DAT": end.join(dat + [""]).encode()}
    env = rng.choice([{"LANG": "C.UTF-8"}, {"LANG": "C"}])
    return Case("generated-%d" % index, program, answers, files, args, env)


# Generated cases whose results file once differed between the two builds in the last digit
# of a p-value or a critical value (the C libraries' logarithms and exponentials, under the F
# distribution): (seed, number), run besides the others in every comparison.
ONCE_DIFFERED = [(5, 27), (5, 50), (1, 117), (2, 50), (2, 152)]


def generated_cases(seed, count):
    rng = random.Random(seed)
    return [generated_case(rng, i + 1) for i in range(count)]


def once_differed_cases():
    cases = []
    for seed, number in ONCE_DIFFERED:
        case = generated_cases(seed, number)[-1]
        case.name = "seed-%d-generated-%d" % (seed, number)
        cases.append(case)
    return cases


class Holders:
    """hold_open.exe under Wine, each holding a file of the folder until stop()."""

    def __init__(self, command, folder, env):
        self.command, self.folder, self.env = command, folder, env
        self.processes = []

    def hold(self, name):
        process = subprocess.Popen(self.command + [name], cwd=self.folder, env=self.env,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.processes.append(process)
        if process.stdout.readline().strip() != b"held":
            raise RuntimeError("hold_open.exe could not hold " + name)

    def stop(self):
        for process in self.processes:
            process.stdin.close()
            process.wait(timeout=60)


def run_with_pause(command, case, folder, env, holders):
    """The answers up to the pause, the pause's act once it is ready, then the rest; the
    output goes to files, so that the run never waits for the test to read it."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen(command + case.args, cwd=folder, env=env,
                                   stdin=subprocess.PIPE, stdout=out, stderr=err)
        process.stdin.write(case.answers)
        process.stdin.flush()
        end = time.monotonic() + 120
        while not case.pause.ready(folder):
            if process.poll() is not None or time.monotonic() > end:
                raise RuntimeError(case.name + ": the run did not come to its pause")
            time.sleep(0.05)
        if case.pause.act:
            case.pause.act(folder, holders.hold if holders else lambda name: None)
        process.stdin.write(case.pause.rest)
        process.stdin.close()
        returncode = process.wait(timeout=120)
        out.seek(0)
        err.seek(0)
        return returncode, out.read(), err.read()


def run(command, case, folder, wine_env, windows=False, holder=None):
    """Runs `case` in `folder`: with `holder` (the command of hold_open.exe), the Windows
    run of a case with a report held open."""
    for name, data in case.files.items():
        os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    if case.prepare:
        case.prepare(folder)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    env.update(wine_env)
    env.update(case.windows_env if windows and case.windows_env is not None else case.env)
    holders = Holders(holder, folder, env) if holder and case.held else None
    try:
        if holders and not case.held.during:
            holders.hold(case.held.report)
        returncode, stdout, stderr = run_program(command, case, folder, env, holders)
    finally:
        if holders:
            holders.stop()
    if windows:
        stdout = as_on_linux(case.program, stdout)
    results = {"exit status": str(returncode).encode(), "standard output": stdout,
               "standard error": stderr}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and name not in case.files:
            with open(path, "rb") as f:
                results["file " + name] = f.read()
        elif os.path.isfile(path) and name in case.files:
            with open(path, "rb") as f:
                data = f.read()
            if data != case.files[name]:
                # What held_open_end() turns into the run's .partial files.
                results["file " + name] = data if case.held else b"(changed by the run)"
    return {k: mask_folder(mask_clock(v), folder) for k, v in results.items()}


def mask_folder(data, folder):
    """The folder of the run, as the Linux and the Windows build name it (Wine's drive Z: is
    the root of the file system), becomes FOLDER where the closing list names it."""
    windows_name = ("Z:" + folder.replace("/", "\\")).encode()
    for name in (folder.encode(), windows_name):
        data = data.replace(b" THE REPORT FILES ARE IN " + name + b"\n",
                            b" THE REPORT FILES ARE IN FOLDER\n")
    return data


def held_open_end(linux, case):
    """What the Windows run of a case with a report held open must give, from the Linux
    run's results: the console up to the line `cut`, the line that names the report and the
    error report; the run's reports as .partial; exit status 1."""
    expected = {}
    for key, value in linux.items():
        if key.startswith("file ") and key.endswith(".OUT"):
            key += ".partial"
        expected[key] = value
    out = linux["standard output"]
    at = out.find(b"\n" + case.held.cut.encode() + b"\n")
    expected["standard output"] = (
        out[:at + 1] + b" " + case.held.report.encode() +
        b" IS OPEN IN ANOTHER PROGRAM: CLOSE IT AND RUN THE ANALYSIS AGAIN\n\n" +
        b"Report file in use in module QZ18X78  at address 0100:0025\n") if at >= 0 else b""
    expected["exit status"] = b"1"
    expected["standard error"] = (case.program + ": Report file in use: " + case.held.report +
                                  " IS OPEN IN ANOTHER PROGRAM: CLOSE IT AND RUN THE ANALYSIS AGAIN\n"
                                  ).encode()
    return expected


def run_program(command, case, folder, env, holders):
    if case.pause:
        return run_with_pause(command, case, folder, env, holders)
    if case.answers_from_file:
        with tempfile.TemporaryFile() as answers:
            answers.write(case.answers)
            answers.seek(0)
            done = subprocess.run(command + case.args, stdin=answers, cwd=folder, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    else:
        done = subprocess.run(command + case.args, input=case.answers, cwd=folder, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    return done.returncode, done.stdout, done.stderr


def first_difference(a, b):
    for k in range(min(len(a), len(b))):
        if a[k] != b[k]:
            return k
    return min(len(a), len(b))


def main():
    args = sys.argv[1:]
    generated, seed = 24, 22
    if "--generated" in args:
        k = args.index("--generated")
        generated = int(args[k + 1])
        del args[k:k + 2]
    if "--seed" in args:
        k = args.index("--seed")
        seed = int(args[k + 1])
        del args[k:k + 2]
    if len(args) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    linux_apps, windows_apps, wine_run, examples = [os.path.abspath(a) for a in args]
    cases = example_cases(examples) + once_differed_cases() + generated_cases(seed, generated)
    wine_env = {"WINEDEBUG": os.environ.get("WINEDEBUG", "-all")}
    holder = [wine_run, os.path.join(windows_apps, "..", "tests", "windows", "hold_open.exe")]
    if not os.path.isfile(holder[1]):
        print("no %s: build the Windows build's tests" % holder[1], file=sys.stderr)
        return 2
    failures = 0
    root = tempfile.mkdtemp(prefix="robust-compare-")
    try:
        for case in cases:
            linux_dir = tempfile.mkdtemp(dir=root)
            windows_dir = tempfile.mkdtemp(dir=root)
            linux = run([os.path.join(linux_apps, case.program)], case, linux_dir, {})
            windows_program = [wine_run, os.path.join(windows_apps, case.program + ".exe")]
            windows = run(windows_program, case, windows_dir, wine_env, windows=True,
                          holder=holder)
            if WINE_LOST_ITS_SERVER in windows["standard error"]:
                # Wine's own failure, not the program's: once more, in a fresh folder.
                shutil.rmtree(windows_dir)
                windows_dir = tempfile.mkdtemp(dir=root)
                windows = run(windows_program, case, windows_dir, wine_env, windows=True,
                              holder=holder)
            if case.held and case.held.cut:
                linux = held_open_end(linux, case)
            differences = [k for k in sorted(set(linux) | set(windows))
                           if linux.get(k) != windows.get(k)]
            status = linux["exit status"].decode()
            if differences:
                failures += 1
                print("FAIL %s (%s, exit status %s):" % (case.name, case.program, status))
                for k in differences:
                    a, b = linux.get(k), windows.get(k)
                    if a is None or b is None:
                        print("  %s: only in the %s run" % (k, "Linux" if b is None else "Windows"))
                        continue
                    at = first_difference(a, b)
                    print("  %s differs at byte %d: Linux %r, Windows %r"
                          % (k, at, a[max(0, at - 20):at + 40], b[max(0, at - 20):at + 40]))
            else:
                print("same %s (%s, exit status %s, %d files)"
                      % (case.name, case.program, status, sum(k.startswith("file ") for k in linux)))
            shutil.rmtree(linux_dir)
            shutil.rmtree(windows_dir)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%d of %d cases differ" % (failures, len(cases)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
