#!/usr/bin/env python3
"""Checks the test harness as CTest uses it.

A nested CTest run of two tiny programs under scripts/wine-run: the crashing one must be reported
as failed within seconds (no debugger waiting for ever), the hanging one as timed out once its
time-out has passed; both with the line they wrote before. Then every test of the build must
have a time-out of its own.
"""
import argparse
import json
import pathlib
import re
import subprocess
import sys
import time

HANG_TIMEOUT = 10   # the nested hanging test's time-out, seconds
CRASH_LIMIT = 30    # a crash must be reported well before this, seconds (its time-out is 10 s more)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def nested_run(args):
    work = pathlib.Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    def entry(name, program, timeout):
        command = " ".join(f'"{a}"' for a in (args.wine_run, "--prefix", args.prefix, program))
        return f"add_test({name} {command})\nset_tests_properties({name} PROPERTIES TIMEOUT {timeout})\n"
    (work / "CTestTestfile.cmake").write_text(
        entry("crash", args.crash, CRASH_LIMIT + 10) + entry("hang", args.hang, HANG_TIMEOUT))
    started = time.monotonic()
    run = subprocess.run(["ctest", "--test-dir", str(work), "--output-on-failure", "-j", "2"],
                         capture_output=True, text=True, timeout=HANG_TIMEOUT + CRASH_LIMIT + 60)
    return run.stdout, time.monotonic() - started


def result_of(output, name):
    """The status word and seconds CTest printed for one test."""
    match = re.search(rf"Test +#\d+: {name} \.+\s*(\*+)?(\w+)\s+([\d.]+) sec", output)
    return (match.group(2), float(match.group(3))) if match else (None, None)


def output_of(output, name):
    """The output CTest kept for one test: the lines after its result line up to the next one."""
    match = re.search(rf"Test +#\d+: {name} [^\n]*\n(.*?)(?=\n\s*\d+/\d+ Test|\n\d+% tests)",
                      output, re.S)
    return match.group(1) if match else ""


def check_nested(output, elapsed):
    status, seconds = result_of(output, "crash")
    check(status == "Failed", f"the crashing program was reported as {status}, not Failed")
    check(seconds is not None and seconds < CRASH_LIMIT,
          f"the crashing program took {seconds} s to fail (limit {CRASH_LIMIT} s)")
    check("before the crash" in output_of(output, "crash"), "the crashing program's output was lost")

    status, seconds = result_of(output, "hang")
    check(status == "Timeout", f"the hanging program was reported as {status}, not Timeout")
    check(seconds is not None and seconds < HANG_TIMEOUT + 5,
          f"the hanging program was killed after {seconds} s (time-out {HANG_TIMEOUT} s)")
    check("before the hang" in output_of(output, "hang"), "the hanging program's output was lost")
    # A killed run whose pipe stayed open (held by a helper process) would keep CTest waiting.
    check(elapsed < HANG_TIMEOUT + CRASH_LIMIT, f"the nested run took {elapsed:.1f} s")


def check_timeouts(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True)
    tests = json.loads(listing.stdout)["tests"]
    check(len(tests) > 1, "the build lists no tests")
    for test in tests:
        names = {p["name"] for p in test.get("properties", [])}
        check("TIMEOUT" in names, f"test {test['name']} has no time-out")


def main():
    parser = argparse.ArgumentParser()
    for option in ("--wine-run", "--prefix", "--crash", "--hang", "--work", "--build"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    output, elapsed = nested_run(args)
    check_nested(output, elapsed)
    check_timeouts(args.build)
    if failures:
        print(output)
        for failure in failures:
            print("FAILED:", failure)
        return 1
    print(f"harness: crash and hang handled, nested run {elapsed:.1f} s; every test has a time-out")
    return 0


if __name__ == "__main__":
    sys.exit(main())
