#!/usr/bin/env python3
"""Writes a journey (an input script of this folder) by playing the demo as a reader would.

    tests/e2e/record-journey.py OUT.txt [--veyra build/release/veyra] [--args "..."] STEP...

The recorder reads every line with Return. Whenever the story stops for something else (choices, a
mini-game, the fake backlog, the title after a save or an ending) the next STEP is played there:
a number picks that choice; anything else is an input-script line (separate lines with ';',
e.g. 'click /UI/ModalUI/TitleMenu/EnterGame', or '@file.txt' to take the lines of a file here).
The result names every printed line, so a reworded line fails the journey; record it again after
changing the story. Run it from the repository's root.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

GENERIC = 'until "Printed: " 8'


def expand(step, here):
    if re.fullmatch(r"\d+", step):
        return ['until "Choices: " 5', "choose " + step]
    if step.startswith("@"):
        with open(os.path.join(here, step[1:]), encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    return [part.strip() for part in step.split(";") if part.strip()]


def run(veyra, args, lines, work):
    script = os.path.join(work, "input.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    log = os.path.join(work, "run.log")
    data = os.path.join(work, "data")
    subprocess.run(["rm", "-rf", data, log])
    result = subprocess.run([veyra, "--content", "content", "--data", data, "--log", log, "--input", script] + args,
                            capture_output=True, text=True)
    with open(log, encoding="utf-8") as f:
        messages = [re.sub(r"^\[[^\]]*\] \w+ +", "", line.rstrip("\n")) for line in f]
    return result.returncode, result.stdout + result.stderr, messages


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--veyra", default="build/release/veyra")
    parser.add_argument("--args", default="")
    parser.add_argument("--lines", type=int, default=2000, help="stop after this many printed lines")
    parser.add_argument("--work", help="keep the runs' files in this folder")
    parser.add_argument("steps", nargs="*")
    options = parser.parse_intermixed_args()
    here = os.path.dirname(os.path.abspath(__file__))
    extra = options.args.split()
    # The body: the opening, then per printed line a wait for it and a Return.
    body = ['until "Panel shown: TitleMenu" 10', "click /UI/ModalUI/TitleMenu/NewGame"]
    steps = list(options.steps)
    with tempfile.TemporaryDirectory() as temporary:
        work = options.work or temporary
        os.makedirs(work, exist_ok=True)
        while True:
            attempt = body + [GENERIC, "key Return"] * options.lines
            status, output, _ = run(options.veyra, extra, attempt, work)
            match = re.search(r"input\.txt:(\d+): ", output)
            if status == 0 or not match:
                break
            failed = int(match.group(1)) - 1
            if attempt[failed] != GENERIC:
                sys.exit("the journey stopped at a step of its own:\n" + output)
            # Keep what played, then the next step where the story stopped.
            body = attempt[:failed]
            if not steps:
                break
            step = steps.pop(0)
            print("stopped after %d lines; playing %r" % (failed, step))
            body += expand(step, here)
        # Name each line: the generic waits become waits for the line printed there.
        status, output, messages = run(options.veyra, extra, body, work)
        if status != 0:
            sys.exit("the recorded journey does not replay:\n" + output)
        # The driver's own rule: each wait takes the first matching line after the last one taken.
        cursor = 0
        named = []
        for line in body:
            wait = re.fullmatch(r'until "(.*)"( [\d.]+)?', line)
            if wait:
                wanted = wait.group(1)
                while cursor < len(messages) and wanted not in messages[cursor]:
                    cursor += 1
                if line == GENERIC and cursor < len(messages):
                    # Up to a quote or a line break: the input script's text has neither.
                    line = 'until "%s" 8' % re.split(r'["\n]', messages[cursor])[0]
                cursor += 1
            named.append(line)
    with open(options.out, "w", encoding="utf-8") as f:
        f.write("\n".join(named) + "\n")
    print("wrote %s: %d steps" % (options.out, len(named)))


if __name__ == "__main__":
    main()
