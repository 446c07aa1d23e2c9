#!/usr/bin/env python3
"""Runs the benchmarks and writes their figures into docs/performance.md, so no figure there is typed
by hand. Every table it writes says when it was taken and how busy the machine was (the load average
before and after the run), since a loaded machine inflates wall times.

  bench/tables.py                 every benchmark, the window's under Xvfb when no display is set
  bench/tables.py --peers         also bench/peers/run.sh (installs ONScripter and Ren'Py as root)
  bench/tables.py --filter REGEX  only some benchmarks (the other rows keep their last figures)

Needs a release build with the benchmarks (scripts/bench.sh builds it). The figures go between the
markers "<!-- figures: NAME -->" and "<!-- /figures -->" in docs/performance.md; everything else
in that file (how each figure is measured, what was changed for it) is written by hand.
"""

import argparse
import datetime
import json
import os
import re
import shutil
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOC = os.path.join(ROOT, "docs", "performance.md")
BENCH = os.path.join(ROOT, "build", "release", "bench")

# The goal of each benchmark, by the start of its name; the first match counts.
GOALS = [
    ("BM_WorldTick", "≤ 15 ns per component"),
    ("BM_ResumeCoroutinesWaitingForNextFrame", "≤ 60 ns per coroutine"),
    ("BM_StepPlainTweens", "≤ 40 ns per tween"),
    ("BM_GetVariableValue", "≤ 50 ns"),
    ("BM_SetVariableValue/", "≤ 50 ns"),
    ("BM_StateInitialize", "< 15 ms"),
    ("BM_StateSaveAll", "< 15 ms"),
    ("BM_ParseScript/", "< 20 ms"),
    ("BM_ParseScript", "< 20 ms"),
    ("BM_LintDemo", "< 100 ms"),
    ("BM_DemoLint", "≤ 20 ms"),
    ("BM_BootToFirstLine100k", "≤ 15 ms, ≤ 62 bytes a line"),
    ("BM_BootToFirstLine", "< 50 ms"),
    ("BM_DemoBootToTitle", "≤ 8 ms, ≤ 12 MiB"),
    ("BM_PackAndCut", "≥ 1 GB/s"),
    ("BM_ReassembleAndRestore/10", "≥ 500 MB/s"),
    ("BM_Lint100kLines", "≥ 10 M lines/s"),
    ("BM_FindLateLabel", "≤ 1 µs"),
    ("BM_TerminalIdleOnAShownLine", "≤ 0.3 % of a core, whatever the backlog holds"),
    ("BM_GalleryListAndGroup", "≤ 2 ms"),
    ("BM_GalleryPageTurn", "≤ 200 µs"),
    ("BM_LanguageSwitch", "≤ 5 ms"),
    ("BM_StoryFrameWithEffects", "≤ 80 µs"),
    ("BM_ChoicePanelLayout", "≤ 50 µs"),
    ("BM_TitleShowToListening", "≤ 1 ms of CPU"),
    ("BM_ContinueFrom1MiBSlot", "≤ 10 ms"),
    ("BM_SaveRepair1MiB", "≤ 5 ms"),
    ("BM_ScratchSwipe", "≤ 0.5 ms"),
    ("BM_QTEFrame20Targets", "≤ 20 µs"),
    ("BM_WindowStart/1", "≤ 60 ms, ≤ 40 MiB"),
    ("BM_WindowIdleOnAShownLine", "≤ 0.5 % of a core; after 250 lines not above the fresh figure"),
    ("BM_DrawStoryFrame/0", "≤ 8 ms"),
    ("BM_MovieFrame", "≤ 16.7 ms"),
]

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def goal_of(name):
    for prefix, goal in GOALS:
        if name.startswith(prefix):
            return goal
    return "—"


def load():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


def human_time(seconds):
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def measured(bench):
    scale = UNITS.get(bench.get("time_unit", "ns"), 1e-9)
    real, cpu = bench["real_time"] * scale, bench["cpu_time"] * scale
    parts = [human_time(real) + (" wall" if abs(real - cpu) > 0.2 * max(real, 1e-12) else "")]
    if abs(real - cpu) > 0.2 * max(real, 1e-12):
        parts.append(human_time(cpu) + " CPU")
    skip = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations", "real_time",
            "cpu_time", "time_unit", "family_index", "per_family_instance_index", "aggregate_name", "aggregate_unit",
            "label", "error_occurred", "error_message", "big_o", "rms"}
    for key, value in bench.items():
        if key in skip or not isinstance(value, (int, float)):
            continue
        if key == "items_per_second":
            parts.append(f"{value / 1e6:.3g} M items/s")
        elif key == "bytes_per_second":
            parts.append(f"{value / 1e6:.3g} MB/s")
        else:
            parts.append(f"{key} {value:.3g}")
    return ", ".join(parts)


def run_benchmarks(binary, extra, xvfb=False):
    if not os.path.exists(binary):
        print(f"tables: no {binary}; build it first (scripts/bench.sh builds the benchmarks)", file=sys.stderr)
        return []
    command = [binary, "--benchmark_format=json", *extra]
    if xvfb and not os.environ.get("DISPLAY"):
        if not shutil.which("xvfb-run"):
            print("tables: no display and no xvfb-run: the window's benchmarks are left out", file=sys.stderr)
            return []
        command = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", *command]
    # The benchmarks' own chatter (the engine's log lines) goes to a file beside the build.
    with open(os.path.join(BENCH, os.path.basename(binary) + ".log"), "w") as chatter:
        out = subprocess.run(command, stdout=subprocess.PIPE, stderr=chatter, check=False, cwd=ROOT).stdout
    try:
        return [b for b in json.loads(out)["benchmarks"] if b.get("run_type") != "aggregate"]
    except (ValueError, KeyError):
        print(f"tables: {binary} gave no figures", file=sys.stderr)
        return []


def table(benches, taken):
    rows = ["| benchmark | goal | measured |", "|---|---|---|"]
    for b in benches:
        if b.get("error_occurred"):
            rows.append(f"| `{b['name']}` | {goal_of(b['name'])} | not run: {b.get('error_message', '')} |")
        else:
            rows.append(f"| `{b['name']}` | {goal_of(b['name'])} | {measured(b)} |")
    return "\n".join([f"Taken {taken}.", "", *rows])


def section(text, name):
    """The body of a generated section, or None."""
    found = re.search(rf"<!-- figures: {re.escape(name)} -->\n(.*?)<!-- /figures -->", text, re.S)
    return found.group(1) if found else None


def merged_table(old_body, benches, taken, filter_text):
    """A filtered run's rows in place of the same benchmarks' old rows; the rest stay as they were
    taken, and the heading says which rows are from when."""
    fresh = {b["name"]: row for b, row in zip(benches, table(benches, taken).splitlines()[4:])}
    lines = old_body.strip("\n").splitlines()
    old_taken = lines[0].removeprefix("Taken ").rstrip(".") if lines and lines[0].startswith("Taken ") else "earlier"
    rows = []
    for line in lines:
        found = re.match(r"\| `([^`]+)` \|", line)
        if found:
            rows.append(fresh.pop(found.group(1), line))
    rows.extend(fresh.values())
    heading = f"Taken {taken} for the benchmarks matching `{filter_text}`; the other rows as taken {old_taken}."
    return "\n".join([heading, "", "| benchmark | goal | measured |", "|---|---|---|", *rows])


def replace_section(text, name, body):
    pattern = re.compile(rf"(<!-- figures: {re.escape(name)} -->\n).*?(<!-- /figures -->)", re.S)
    if not pattern.search(text):
        return text.rstrip("\n") + f"\n\n<!-- figures: {name} -->\n{body}\n<!-- /figures -->\n"
    return pattern.sub(lambda m: m.group(1) + body + "\n" + m.group(2), text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--peers", action="store_true")
    parser.add_argument("--filter", default="")
    args = parser.parse_args()
    extra = [f"--benchmark_filter={args.filter}"] if args.filter else []

    with open(DOC, encoding="utf-8") as f:
        text = f.read()
    sections = [("engine", os.path.join(BENCH, "veyra_bench"), False),
                ("window", os.path.join(BENCH, "veyra_window_bench"), True)]
    for name, binary, xvfb in sections:
        before = load()
        benches = run_benchmarks(binary, extra, xvfb)
        if not benches:
            continue
        when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
        taken = f"{when} on {os.cpu_count()} cores, load average {before:.1f} before and {load():.1f} after"
        old_body = section(text, name) if args.filter else None
        body = merged_table(old_body, benches, taken, args.filter) if old_body else table(benches, taken)
        text = replace_section(text, name, body)
    if args.peers:
        before = load()
        run = subprocess.run([os.path.join(ROOT, "bench", "peers", "run.sh")], stdout=subprocess.PIPE, text=True, cwd=ROOT)
        when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
        if run.returncode == 0:
            body = f"Taken {when}, load average {before:.1f} before and {load():.1f} after.\n\n{run.stdout.strip()}"
            text = replace_section(text, "peers", body)
        else:
            print("tables: bench/peers/run.sh failed; the peers' figures are left as they were", file=sys.stderr)
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
