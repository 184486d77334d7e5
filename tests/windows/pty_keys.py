#!/usr/bin/env python3
"""Runs robust8.exe under Wine on a pseudo-terminal and types at it the keys that Wine's
console passes on faithfully: letters and digits, Backspace, Delete, the four arrows, Home,
End, Ctrl-U, Enter, Esc and F1; a name beyond ASCII, which reaches the program as console key
events; then the chart, and Ctrl-C in two more runs. Every editing key changes an answer so
that a key taken wrongly shows in the run, and the keys the editor ignores (Esc, F1) stand
where anything typed would spoil the answer.

    pty_keys.py WINDOWS_APPS WINE_RUN EXAMPLES

Checks that the dialogue reaches the predictions of the example with the answers as edited,
that the report files are written, that the chart has the alternate screen (Wine passes the
control sequences on to the terminal), and that Ctrl-C ends a run with " Break" and exit
status 130, the earlier reports kept, what the run wrote kept as .partial, no .tmp left.
"""

import fcntl
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time

UP, DOWN, RIGHT, LEFT = "\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"
HOME, END, DELETE = "\x1b[H", "\x1b[F", "\x1b[3~"
F1, ESC, BACKSPACE, CTRL_U, CTRL_C, ENTER = "\x1bOP", "\x1b", "\x7f", "\x15", "\x03", "\r"
ENTER_ALTERNATE_SCREEN, LEAVE_ALTERNATE_SCREEN = "\x1b[?1049h", "\x1b[?1049l"


def controlling_terminal():
    """In the child: a session of its own, whose controlling terminal is the pseudo-terminal
    (its standard input), so that Ctrl-C reaches it as from a terminal window."""
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


class Session:
    def __init__(self, command, folder):
        self.master, slave = pty.openpty()
        env = dict(os.environ, TERM="xterm", LANG="C.UTF-8",
                   WINEDEBUG=os.environ.get("WINEDEBUG", "-all"))
        self.process = subprocess.Popen(command, cwd=folder, env=env, stdin=slave,
                                        stdout=slave, stderr=slave,
                                        preexec_fn=controlling_terminal)
        os.close(slave)
        self.output = b""
        self.seen = 0  # where the last expectation matched

    def read(self, seconds):
        """Takes what the program writes for `seconds`; whether anything came."""
        got = False
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return got
            if not chunk:
                return got
            self.output += chunk
            got = True
        return got

    def expect(self, text, seconds=20):
        """Waits for `text` in the output after what earlier expectations matched."""
        end = time.monotonic() + seconds
        while True:
            at = self.output.find(text.encode(), self.seen)
            if at >= 0:
                self.seen = at + len(text.encode())
                return
            if time.monotonic() > end or (self.process.poll() is not None and not self.read(0.2)):
                raise AssertionError("no %r; the output ends with:\n%s"
                                     % (text, self.output[-1500:].decode(errors="replace")))
            self.read(0.1)

    def type(self, *keys):
        for key in keys:
            os.write(self.master, key.encode())
            time.sleep(0.15)  # one key at a time, as typed

    def finish(self, seconds=20):
        end = time.monotonic() + seconds
        while self.process.poll() is None and time.monotonic() < end:
            self.read(0.1)
        if self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            raise AssertionError("the program did not end")
        self.read(0.3)
        os.close(self.master)
        return self.process.returncode


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def edited_run(command, folder):
    s = Session(command, folder)
    s.expect("(DEFAULT)")
    s.type("5", BACKSPACE, "0", ENTER)                  # no chart
    s.expect("'KADO8.PAR'")
    # "ADO8.PXR": the X deleted, the A put back after a move right, K put in front; F1
    # ignored.
    s.type("A", "D", "O", "8", ".", "P", "X", "R", LEFT, LEFT, DELETE, LEFT, RIGHT, "A", HOME,
           "K", F1, END, ENTER)
    s.expect("'KADO8.DAT'")
    s.type(ESC)                                          # Esc alone is ignored
    time.sleep(0.3)
    # The name typed, the earlier answer recalled, and Down brings the typed name back.
    s.type(*"KADO8.DAT", UP, DOWN, ENTER)
    s.expect("TYPE --> 3")
    s.type("5", BACKSPACE, "1", ENTER)                   # type 1: the question is not repeated
    s.expect("TO PROCEED")
    s.type(ENTER)                                        # kept: the CONTINUE answer
    s.expect("TO CONTINUE")
    s.expect("TAGUCHI METHOD.", 30)               # the listing begins
    s.type("1")                                          # ends the pauses, starts the answer
    s.expect("NOMH?", 60)
    s.type(*",2,2,2,2,2,2,2", ENTER)
    s.expect("OPTH?")
    s.type(UP, CTRL_U, *"1,3,1,2,3,3,3,3", ENTER)        # recalled, cleared, typed anew
    s.expect("FOR OPTINEW")
    s.expect("NEWH?")
    s.type(*"0,0,0,0,0,0,0,0", ENTER)
    s.expect("END THE SESSION")
    s.type(ENTER)
    s.expect("Hit any key")
    s.type("x")
    status = s.finish()
    text = s.output.decode(errors="replace")
    check(status == 0, "the edited run ended with status %d" % status)
    check(text.count("TYPE --> 3") == 1, "the S/N type was asked again: Backspace failed")
    check("Redo from start" not in text, "an edited answer was refused")
    check("WARPAGE    FOR OPTINEW =     0.06 MM" in text, "no prediction of the example")
    check("WARPAGE    FOR NOMINAL =     0.17 MM" in text, "the nominal settings were misread")
    names = sorted(os.listdir(folder))
    check(all("KADO8%d.OUT" % n in names for n in range(1, 10)), "reports missing: %s" % names)
    check(not any(n.endswith(".tmp") for n in names), "a .tmp file is left: %s" % names)


NAME = "D\u00fcsseldorf_Versuch"


def name_run(command, folder):
    """Duesseldorf_Versuch.PAR typed: the second u-umlaut taken back whole by Backspace, a move
    left and right over the first; the file of that name opens and the reports carry it."""
    for example in ("KADO8.PAR", "KADO8.DAT"):
        os.rename(os.path.join(folder, example),
                  os.path.join(folder, NAME + example[len("KADO8"):]))
    s = Session(command, folder)
    s.expect("(DEFAULT)")
    s.type("0", ENTER)
    s.expect("'KADO8.PAR'")
    s.type("D", "\u00fc", "\u00fc", BACKSPACE, LEFT, RIGHT, *"sseldorf_Versuch.PAR", ENTER)
    s.expect("'%s.DAT'" % NAME)
    s.type(ENTER)
    s.expect("TYPE --> 3")
    s.type(ENTER)
    s.expect("TO PROCEED")
    s.type(CTRL_C)
    s.expect(" Break")
    status = s.finish()
    text = s.output.decode(errors="replace")
    check(status == 130, "Ctrl-C ended the run with status %d" % status)
    check("FILE NOT FOUND" not in text, "the name typed was not the file's")
    names = os.listdir(folder)
    check(NAME + "1.OUT.partial" in names, "no report named after the file: %s" % names)


def chart_run(command, folder):
    """The chart on the console's alternate screen, left again at the CONTINUE answer."""
    s = Session(command, folder)
    s.expect("(DEFAULT)")
    s.type("1", ENTER)
    for prompt in ("'KADO8.PAR'", "'KADO8.DAT'", "TYPE --> 3", "TO PROCEED"):
        s.expect(prompt)
        s.type(ENTER)
    s.expect(ENTER_ALTERNATE_SCREEN)
    s.expect("B1B2B3")                                   # the chart's group labels
    s.type("x")                                          # the chart's key
    s.expect("TO CONTINUE")
    s.type(ENTER)
    s.expect(LEAVE_ALTERNATE_SCREEN)
    s.expect("TAGUCHI METHOD.", 30)
    s.type(CTRL_C)
    s.expect(" Break")
    status = s.finish()
    check(status == 130, "Ctrl-C after the chart ended the run with status %d" % status)


def interrupted_run(command, folder, keys_before, wait_for, partial):
    with open(os.path.join(folder, "KADO81.OUT"), "wb") as f:
        f.write(b"EARLIER\r\n")
    s = Session(command, folder)
    for text, keys in zip(wait_for, keys_before + [[CTRL_C]]):
        s.expect(text)
        s.type(*keys)
    s.expect(" Break")
    status = s.finish()
    check(status == 130, "Ctrl-C ended the run with status %d, not 130" % status)
    names = sorted(os.listdir(folder))
    with open(os.path.join(folder, "KADO81.OUT"), "rb") as f:
        check(f.read() == b"EARLIER\r\n", "the earlier report was not kept")
    check(not any(n.endswith(".tmp") for n in names), "a .tmp file is left: %s" % names)
    check(("KADO81.OUT.partial" in names) == partial, "the .partial files: %s" % names)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    apps, wine_run, examples = (os.path.abspath(a) for a in sys.argv[1:])
    command = [wine_run, os.path.join(apps, "robust8.exe")]
    root = tempfile.mkdtemp(prefix="robust-pty-")
    try:
        runs = [
            ("edited answers", lambda f: edited_run(command, f)),
            ("a name beyond ASCII", lambda f: name_run(command, f)),
            ("the chart on the alternate screen", lambda f: chart_run(command, f)),
            ("Ctrl-C at the first question",
             lambda f: interrupted_run(command, f, [], ["(DEFAULT)"], False)),
            ("Ctrl-C with the reports open",
             lambda f: interrupted_run(command, f, [["0", ENTER], [ENTER], [ENTER], [ENTER]],
                                       ["(DEFAULT)", "'KADO8.PAR'", "'KADO8.DAT'", "TYPE --> 3",
                                        "TO PROCEED"], True)),
        ]
        for name, run in runs:
            folder = tempfile.mkdtemp(dir=root)
            for example in ("KADO8.PAR", "KADO8.DAT"):
                shutil.copy(os.path.join(examples, example), folder)
            run(folder)
            print("passed: %s" % name)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
