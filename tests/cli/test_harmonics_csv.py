#!/usr/bin/env python3
"""`quorvane-cli estimate FILE --csv` read by Python's csv module in strict mode and
compared with `estimate FILE --json` of the same file: the project's rows against the
JSON's spectra text for text, each system's rows against the figures of that system that
the JSON prints (fundamentalAmps is order 1; harmonicAmps and currentThdPct follow from
orders 2 ... 50 as the engine computes them, in 32-bit floats). Run for the worked example
and for a project of 250 systems made from it. Also the option's usage errors and the
same bytes under a German locale.

usage: test_harmonics_csv.py QUORVANE_CLI TEST_DATA_DIR
"""
import csv
import io
import json
import math
import os
import struct
import subprocess
import sys
import tempfile

HEADER = ["scope", "system", "title", "point", "order",
          "currentPct", "currentAmps", "voltagePct", "voltageVolts"]
COLUMNS = {"currentPct": 5, "currentAmps": 6, "voltagePct": 7, "voltageVolts": 8}
ORDERS = 50
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, file=sys.stderr)
    return condition


def f32(value):
    """The 32-bit float nearest to `value`, as the engine stores its figures."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


class Cli:
    def __init__(self, program, home):
        self.program = program
        self.home = home

    def run(self, *args, env=None):
        environment = dict(os.environ)
        # Its own settings folder: the user's options never count.
        environment["XDG_CONFIG_HOME"] = self.home
        environment["HOME"] = self.home
        environment.update(env or {})
        return subprocess.run([self.program, *args], capture_output=True, env=environment,
                              timeout=600)


def large_project(worked_example, path, count):
    """The worked example with `count` systems: every converter type in turn, motors of 5
    to 44 HP, one to three of each, titles with commas, quotes, an accent (Windows-1252 in
    the file) or none at all."""
    data = open(worked_example, "rb").read()
    start = data.index(b"[SYSTEM ITEM START]")
    head, item = data[:start], data[start:]
    out = bytearray(head)
    for i in range(1, count + 1):
        titles = [b'Pump %d, "west"' % i, b"Fan \xe9 %d" % i, b"", b"System %d" % i,
                  b'"%d"' % i]
        lines = []
        for line in item.split(b"\r\n"):
            if line.startswith(b"APP="):
                line = b"APP=" + titles[i % len(titles)]
            elif line.startswith(b"ATP="):
                line = b"ATP=%d" % (i % 14)
            elif line.startswith(b"MHP="):
                line = b"MHP=%.2f" % (5 + i % 40)
            elif line.startswith(b"NSY="):
                line = b"NSY=%d" % (1 + i % 3)
            lines.append(line)
        out += b"\r\n".join(lines)
    with open(path, "wb") as file:
        file.write(out)


def read_csv(raw, label):
    """The records of the table, or None when it is not strict RFC 4180 in UTF-8."""
    check(raw.endswith(b"\r\n"), label + ": the last record ends with CR LF")
    # No title here holds a line break: every CR and LF is a record's end.
    bare = raw.replace(b"\r\n", b"")
    check(b"\r" not in bare and b"\n" not in bare, label + ": records end with CR LF only")
    try:
        text = raw.decode("utf-8")
        return list(csv.reader(io.StringIO(text, newline=""), strict=True))
    except (UnicodeDecodeError, csv.Error) as error:
        check(False, "%s: not strict CSV in UTF-8: %s" % (label, error))
        return None


def compare(cli, path, label, project_title):
    """Runs --csv and --json on `path` and compares them; returns the CSV bytes."""
    csv_run = cli.run("estimate", path, "--csv")
    json_run = cli.run("estimate", path, "--json")
    check(csv_run.returncode == 0, "%s: --csv exits with %d" % (label, csv_run.returncode))
    check(csv_run.stderr == b"", "%s: --csv prints %r on stderr" % (label, csv_run.stderr))
    check(json_run.returncode == 0, "%s: --json exits with %d" % (label, json_run.returncode))
    rows = read_csv(csv_run.stdout, label)
    if rows is None:
        return csv_run.stdout
    # Numbers kept as the texts printed, to compare to the last digit.
    estimate = json.loads(json_run.stdout.decode("utf-8"), parse_float=str, parse_int=str)
    systems = estimate["systems"]

    check(rows[0] == HEADER, "%s: header %r" % (label, rows[0]))
    expected_rows = 1 + 2 * ORDERS * (1 + len(systems))
    if not check(len(rows) == expected_rows,
                 "%s: %d records, not %d" % (label, len(rows), expected_rows)):
        return csv_run.stdout
    for number, row in enumerate(rows[1:], start=2):
        if not check(len(row) == 9, "%s: record %d has %d fields" % (label, number, len(row))):
            return csv_run.stdout
        for field in row[5:]:
            try:
                float(field)
            except ValueError:
                check(False, "%s: record %d: %r is no number" % (label, number, field))

    def scope_rows(first, point):
        begin = first + (0 if point == "pcc1" else ORDERS)
        return rows[begin:begin + ORDERS]

    # The project's total: the JSON's spectra, text for text.
    for point in ("pcc1", "pcc2"):
        for order, row in enumerate(scope_rows(1, point), start=1):
            want = ["project", "", project_title, point.upper(), str(order)]
            for name in HEADER[5:]:
                want.append(estimate["spectra"][point][name][order - 1])
            check(row == want, "%s: project %s order %d: %r, JSON %r"
                  % (label, point, order, row, want))

    # Each system alone: its rows against the figures the JSON prints for it.
    for k, system in enumerate(systems):
        first = 1 + 2 * ORDERS * (k + 1)
        name = "%s: system %s" % (label, system["number"])
        for point in ("pcc1", "pcc2"):
            block = scope_rows(first, point)
            figures = system[point]
            ok = all(row[:5] == ["system", system["number"], system["title"], point.upper(),
                                 str(order)] for order, row in enumerate(block, start=1))
            check(ok, "%s %s: scope fields %r" % (name, point, block[0][:5]))
            amps = [f32(float(row[COLUMNS["currentAmps"]])) for row in block]
            check(block[0][COLUMNS["currentAmps"]] == figures["fundamentalAmps"],
                  "%s %s: order 1 %s A, fundamentalAmps %s"
                  % (name, point, block[0][COLUMNS["currentAmps"]], figures["fundamentalAmps"]))
            check(block[0][COLUMNS["currentPct"]] == "100",
                  "%s %s: order 1 is %s %%" % (name, point, block[0][COLUMNS["currentPct"]]))
            # The engine's sum: double squares of the stored floats, order by order.
            total = 0.0
            for value in amps[1:]:
                total += value * value
            harmonic = f32(math.sqrt(total))
            check(harmonic == f32(float(figures["harmonicAmps"])),
                  "%s %s: rss of orders 2-50 %r, harmonicAmps %s"
                  % (name, point, harmonic, figures["harmonicAmps"]))
            if amps[0] != 0:
                thd = f32(harmonic * 100.0 / amps[0])
                check(thd == f32(float(figures["currentThdPct"])),
                      "%s %s: THD %r, currentThdPct %s"
                      % (name, point, thd, figures["currentThdPct"]))
    return csv_run.stdout


def german_locale(folder):
    """LOCPATH for a German locale built into `folder`, or None when it cannot be built."""
    try:
        built = subprocess.run(["localedef", "-i", "de_DE", "-f", "UTF-8",
                                os.path.join(folder, "de_DE.UTF-8")],
                               capture_output=True, timeout=300)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return folder if built.returncode == 0 else None


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program, data = sys.argv[1], sys.argv[2]
    worked = os.path.join(data, "worked_example.QVRProj")
    with tempfile.TemporaryDirectory() as temp:
        cli = Cli(program, temp)
        plain = compare(cli, worked, "worked example", "Worked example")

        large = os.path.join(temp, "large.QVRProj")
        large_project(worked, large, 250)
        compare(cli, large, "250 systems", "Worked example")

        # --voltage-limits changes verdicts only: the same table.
        limited = cli.run("estimate", worked, "--csv", "--voltage-limits", "3,5,10")
        check(limited.returncode == 0 and limited.stdout == plain,
              "--voltage-limits with --csv: exit %d" % limited.returncode)

        # The same bytes under a German locale (decimal comma, in Qt and the C library).
        locales = os.path.join(temp, "locales")
        os.mkdir(locales)
        locpath = german_locale(locales)
        check(locpath is not None,
              "no German locale could be built (localedef and Debian's locales package)")
        if locpath is not None:
            german = cli.run("estimate", worked, "--csv",
                             env={"LOCPATH": locpath, "LC_ALL": "de_DE.UTF-8",
                                  "LANG": "de_DE.UTF-8"})
            check(german.returncode == 0 and german.stdout == plain,
                  "German locale: exit %d, same bytes %s"
                  % (german.returncode, german.stdout == plain))

        usage = [
            (["estimate", worked, "--csv", "--json"], b"--csv and --json exclude each other"),
            (["check", worked, "--csv"], b"check takes no options"),
            (["advise", worked, "--csv"], b"--csv goes with the estimate command"),
            (["report", worked, "--csv", "--output", os.path.join(temp, "r.pdf")],
             b"--csv goes with the estimate command"),
            (["estimate", worked, "--csv", "--voltage-limits", "1,2"],
             b"--voltage-limits takes three numbers"),
            (["estimate", "--csv"], b"missing FILE"),
        ]
        for args, message in usage:
            result = cli.run(*args)
            check(result.returncode == 2 and result.stdout == b"" and message in result.stderr,
                  "%r: exit %d, stderr %r" % (args, result.returncode, result.stderr))
        missing = cli.run("estimate", os.path.join(temp, "none.QVRProj"), "--csv")
        check(missing.returncode == 1 and missing.stdout == b"",
              "a missing file: exit %d" % missing.returncode)
        helped = cli.run("--help")
        check(helped.returncode == 0 and b"--csv" in helped.stdout, "--help names --csv")

    if failures:
        print("%d failures" % len(failures), file=sys.stderr)
        return 1
    print("spectra CSV matches the JSON")
    return 0


if __name__ == "__main__":
    sys.exit(main())
