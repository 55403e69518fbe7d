#!/usr/bin/env python3
"""Times commands started once per message, as a mail reader starts its
display filter for each message it shows.

Usage: per_message.py ROUNDS STARTS MESSAGE NAME=COMMAND...
  Each NAME=COMMAND pair is a name and a command line (split on blanks).
  Every command reads MESSAGE and writes to /dev/null STARTS times a round;
  a command's figure is the median over ROUNDS rounds of the CPU time (user
  + system) its processes took, per start. The rounds of all commands are
  interleaved, so that other work on the machine touches them alike.

Prints one line a command: NAME, microseconds per start, and the ratio to
the first command named "cat" (or to the first command if none is).
"""
import resource
import statistics
import subprocess
import sys


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def one_round(argv, message, starts):
    before = children_cpu()
    for _ in range(starts):
        with open(message, 'rb') as text:
            subprocess.run(argv, stdin=text, stdout=subprocess.DEVNULL, check=False)
    return (children_cpu() - before) / starts


def main():
    rounds, starts, message = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    commands = [pair.split('=', 1) for pair in sys.argv[4:]]
    times = {name: [] for name, _ in commands}
    for _ in range(rounds):
        for name, line in commands:
            times[name].append(one_round(line.split(), message, starts))
    medians = {name: statistics.median(values) for name, values in times.items()}
    base = medians.get('cat', medians[commands[0][0]])
    for name, _ in commands:
        print('%-22s %9.0f us %6.2f' % (name, medians[name] * 1e6, medians[name] / base))


if __name__ == '__main__':
    main()
