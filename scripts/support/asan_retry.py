"""Runs the sanitizer suite once and runs again only the tests that failed with the known crash of
the leak checker at process exit: every test of the process passed, then LeakSanitizer itself fell
over while it stopped the process's threads ("Tracer caught signal" / "LeakSanitizer has
encountered a fatal error"), a fault of the checker under heavy parallel load, not of the code.
Any other failure fails the run at once; a test retried is run at most twice more.

Usage: asan_retry.py JOBS   (from the source folder, with the asan tree built)
"""
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CHECKER_CRASH = ("LeakSanitizer has encountered a fatal error", "Tracer caught signal")
RETRIES = 2


def run(args, junit):
    # The whole output of a failed test: the checker's crash is at its very end.
    cmd = ["ctest", "--preset", "asan", "--output-junit", junit, "--test-output-size-failed",
           "100000000", *args]
    return subprocess.run(cmd).returncode


def failures(junit):
    """(name, output) of every failed test in a JUnit file of ctest."""
    out = []
    for case in ET.parse(junit).getroot().iter("testcase"):
        if case.get("status") == "fail" or case.find("failure") is not None:
            text = "".join(e.text or "" for e in case.iter("system-out"))
            out.append((case.get("name"), text))
    return out


def checker_crash_only(output):
    """The tests of the process passed and the leak checker crashed afterwards."""
    passed = "[  PASSED  ]" in output and "[  FAILED  ]" not in output
    return passed and any(mark in output for mark in CHECKER_CRASH)


def main():
    jobs = sys.argv[1] if len(sys.argv) > 1 else "4"
    with tempfile.TemporaryDirectory() as tmp:
        junit = os.path.join(tmp, "first.xml")
        if run(["-j", jobs], junit) == 0:
            return 0
        failed = failures(junit)
        real = [name for name, text in failed if not checker_crash_only(text)]
        if real or not failed:
            print(f"asan: {len(real) or 'some'} test(s) failed", file=sys.stderr)
            return 1
        names = [name for name, _ in failed]
        for attempt in range(RETRIES):
            print(f"asan: the leak checker crashed at exit in {len(names)} test(s); running them "
                  f"again ({attempt + 1}/{RETRIES}): {', '.join(names)}", flush=True)
            junit = os.path.join(tmp, f"retry{attempt}.xml")
            pattern = "^(" + "|".join(map(regex_escape, names)) + ")$"
            if run(["-j", jobs, "-R", pattern], junit) == 0:
                return 0
            failed = failures(junit)
            if any(not checker_crash_only(text) for _, text in failed):
                return 1
            names = [name for name, _ in failed]
        return 1


def regex_escape(name):
    """A test name as a literal in ctest's regular expressions."""
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in name)


if __name__ == "__main__":
    sys.exit(main())
