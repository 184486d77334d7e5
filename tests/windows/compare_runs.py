#!/usr/bin/env python3
"""Runs the Linux and the Windows build of robust8 and robust6 on the same cases and checks
that they give the same results byte for byte: the console transcript (standard output and
standard error), the exit status and every file left in the folder of the run (the nine
reports, BASE.json, BASE.html, .partial files). The Windows programs run under Wine.

    compare_runs.py LINUX_APPS WINDOWS_APPS WINE_RUN EXAMPLES [--generated N] [--seed S]

LINUX_APPS and WINDOWS_APPS are the folders of robust8 / robust6 and robust8.exe /
robust6.exe; WINE_RUN is the runner (cmake/wine-run). The date and the time of day, which
differ between two runs, are masked in both before the comparison. The cases are the
examples (every S/N type, with and without the chart and the results files), the ends of a
run that are not normal, the data checks, files as spreadsheets write them (UTF-16, quoted and
padded CSV, semicolons), the options that answer the dialogue, the run sheet, and N
experiments generated from the seed.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

# Now and then Wine's client loses its connection to the server before the program runs.
WINE_LOST_ITS_SERVER = b"wine client error"
DATE = re.compile(rb"\b\d\d-\d\d-\d\d\d\d\b")
TIME = re.compile(rb"\b\d\d:\d\d:\d\d\b")


def mask_clock(data):
    return TIME.sub(b"HH:MM:SS", DATE.sub(b"MM-DD-YYYY", data))


class Case:
    def __init__(self, name, program, answers, files, args=(), env=None, prepare=None,
                 answers_from_file=False):
        self.name = name
        self.program = program  # "robust8" or "robust6"
        self.answers = answers  # the standard input
        self.files = files      # name -> bytes, written into the folder before the run
        self.args = list(args)
        self.env = env or {}
        self.prepare = prepare  # called with the folder before the run
        # Standard input from a regular file (read a block at a time, the rest given back)
        # instead of a pipe.
        self.answers_from_file = answers_from_file


def lines(*entries):
    return "".join(e + "\n" for e in entries).encode()


def utf16(data, codec, mark):
    """`data` (UTF-8) in UTF-16 with its byte-order mark."""
    return mark + data.decode("utf-8").encode(codec)


def data_lines(data):
    """The header (lines 1 to 4), the 18 observation lines and the rest of a data file."""
    rows = data.split(b"\r\n")
    return rows[:4], rows[4:22], rows[22:]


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
        Case("option-refused", "robust8", b"", kado8, ["--sn-type", "7"]),
        Case("version", "robust8", b"", {}, ["--version"]),
        Case("help", "robust6", b"", {}, ["--help"]),
        Case("unknown-option", "robust8", b"", {}, ["--colour"]),
    ]
    return cases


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


def run(command, case, folder, wine_env):
    for name, data in case.files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    if case.prepare:
        case.prepare(folder)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    env.update(wine_env)
    env.update(case.env)
    if case.answers_from_file:
        with tempfile.TemporaryFile() as answers:
            answers.write(case.answers)
            answers.seek(0)
            done = subprocess.run(command + case.args, stdin=answers, cwd=folder, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    else:
        done = subprocess.run(command + case.args, input=case.answers, cwd=folder, env=env,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    results = {"exit status": str(done.returncode).encode(), "standard output": done.stdout,
               "standard error": done.stderr}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and name not in case.files:
            with open(path, "rb") as f:
                results["file " + name] = f.read()
        elif os.path.isfile(path) and name in case.files:
            with open(path, "rb") as f:
                if f.read() != case.files[name]:
                    results["file " + name] = b"(changed by the run)"
    return {k: mask_clock(v) for k, v in results.items()}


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
    rng = random.Random(seed)
    cases = example_cases(examples) + [generated_case(rng, i + 1) for i in range(generated)]
    wine_env = {"WINEDEBUG": os.environ.get("WINEDEBUG", "-all")}
    failures = 0
    root = tempfile.mkdtemp(prefix="robust-compare-")
    try:
        for case in cases:
            linux_dir = tempfile.mkdtemp(dir=root)
            windows_dir = tempfile.mkdtemp(dir=root)
            linux = run([os.path.join(linux_apps, case.program)], case, linux_dir, {})
            windows = run([wine_run, os.path.join(windows_apps, case.program + ".exe")], case,
                          windows_dir, wine_env)
            if WINE_LOST_ITS_SERVER in windows["standard error"]:
                # Wine's own failure, not the program's: once more, in a fresh folder.
                shutil.rmtree(windows_dir)
                windows_dir = tempfile.mkdtemp(dir=root)
                windows = run([wine_run, os.path.join(windows_apps, case.program + ".exe")],
                              case, windows_dir, wine_env)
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
