#!/usr/bin/env python3
"""How long Thunderbird takes to show the 1 MB test message with the add-on
and without it, and the longest the window's event loop stalled meanwhile.

    bench/thunderbird_display.py ZEMRAK.XPI [RUNS]

Runs a headless Thunderbird twice, on fresh profiles with and without the
add-on (tests/clients/thunderbird_addon.py), shows the small UTF-8 message
and then the long one RUNS times (5 by default) and prints the median of
each figure. With the add-on the time runs until the add-on has marked the
message done; without it, until the message document is loaded.
"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "clients"))
import thunderbird_addon as tb  # noqa: E402

# Starts a 5 ms timer in the main window that keeps the longest gap between
# its turns; STALL_READ stops it and answers the gap in ms.
STALL_WATCH = r"""
const resolve = arguments[arguments.length - 1];
let last = performance.now(), worst = 0;
const timer = setInterval(() => {
  const now = performance.now();
  worst = Math.max(worst, now - last);
  last = now;
}, 5);
window.zemrakBenchStall = () => { clearInterval(timer); return worst; };
resolve(true);
"""
STALL_READ = "arguments[0](window.zemrakBenchStall());"


def measure(xpi, runs):
    shown, stalls = [], []
    with tb.thunderbird(xpi) as (marionette, _):
        for _ in range(runs):
            tb.show_message(marionette, "utf8", with_addon=bool(xpi))
            marionette.run(STALL_WATCH)
            start = time.monotonic()
            tb.show_message(marionette, "long", with_addon=bool(xpi))
            shown.append(time.monotonic() - start)
            stalls.append(marionette.run(STALL_READ))
    return statistics.median(shown) * 1000, statistics.median(stalls)


def main():
    if len(sys.argv) not in (2, 3):
        print(f"usage: {sys.argv[0]} ZEMRAK.XPI [RUNS]", file=sys.stderr)
        return 2
    xpi = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 5
    size = len(tb.fixture.long_body().encode())
    print(f"1 message of {size / 1e6:.2f} MB, median of {runs} showings")
    for label, package in (("without the add-on", None), ("with the add-on", xpi)):
        shown_ms, stall_ms = measure(package, runs)
        print(f"{label:20} shown in {shown_ms:6.0f} ms, longest stall {stall_ms:5.0f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
