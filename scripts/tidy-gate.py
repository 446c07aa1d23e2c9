#!/usr/bin/env python3
"""The clang-tidy gate: the checks .clang-tidy names under WarningsAsErrors, over every translation
unit of the engine, the game and the tools, as errors.

A run is cheap when little changed: a file that came out clean is remembered under a key made of
the clang-tidy version, the gate's configuration, the file's compile flags and its preprocessed
text with comments (so a header, a macro, a system header or a NOLINT that changes is seen), the
checkout's own path taken out, so another clone on the same machine hits the same entries. Only
clean results are kept; a file with findings is checked again on every run.

    scripts/tidy-gate.py [-j N] [--build DIR] [--cache DIR] [FILE...]

FILE limits the run to those translation units. The cache is VEYRA_TIDY_CACHE, else
~/.cache/veyra-tidy. Exit status 1 when any finding is left, 2 when the gate cannot run.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
# Production code: the engine, the game, the front ends and the tools. Tests and benchmarks stay advice.
GATED_DIRS = ("src/", "tools/")
EXTRA_ARGS = ["-Wno-unknown-warning-option"]


def which(*names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    return None


def gate_checks(tidy, sample, build):
    """The WarningsAsErrors list of .clang-tidy, as clang-tidy itself reads it."""
    dump = subprocess.run([tidy, "-p", build, "--dump-config", sample], capture_output=True, text=True, cwd=ROOT,
                          check=True).stdout
    match = re.search(r"""^WarningsAsErrors:\s*(['"])(.*?)\1""", dump, re.M | re.S)
    listed = match.group(2).replace("\\n", ",") if match else ""
    checks = ",".join(c.strip() for c in re.split(r"[,\s]+", listed) if c.strip())
    return checks, dump


def compile_args(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocess_args(args, clangxx):
    """The compile command as a preprocessing command run by clang, keeping comments (NOLINT)."""
    out = [clangxx]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD") or arg.startswith("-Werror"):
            continue
        out.append(arg)
    return out + EXTRA_ARGS + ["-E", "-C", "-P", "-o", "-"]


def key_of(entry, clangxx, salt):
    args = compile_args(entry)
    pre = subprocess.run(preprocess_args(args, clangxx), cwd=entry["directory"], capture_output=True, check=False)
    if pre.returncode != 0:
        return None  # let clang-tidy say what is wrong
    h = hashlib.sha256(salt)
    h.update(" ".join(args).replace(ROOT, "@").encode())
    h.update(b"\0")
    h.update(pre.stdout.replace(ROOT.encode(), b"@"))
    return h.hexdigest()


def check(entry, tidy, clangxx, checks, salt, cache, build):
    key = key_of(entry, clangxx, salt)
    stamp = os.path.join(cache, key[:2], key) if key else None
    if stamp and os.path.exists(stamp):
        os.utime(stamp)  # in use: kept by the pruning below
        return entry["file"], True, "", True
    run = subprocess.run(
        [tidy, "-p", build, "--quiet", "--checks=-*," + checks, "--warnings-as-errors=*"]
        + ["--extra-arg=" + a for a in EXTRA_ARGS]
        + [entry["file"]],
        capture_output=True, text=True, cwd=ROOT, check=False)
    # clang-tidy counts the warnings it hid (system headers, unchecked files) on stderr; keep the rest.
    noise = re.compile(r"^\d+ warnings? (and \d+ errors? )?generated\.$|^Suppressed \d+ warnings|^Use -header-filter|^Error while processing")
    text = "\n".join(line for line in (run.stdout + run.stderr).splitlines() if not noise.match(line)).strip()
    clean = run.returncode == 0 and "error:" not in text and "warning:" not in text
    # A file edited while it was checked is not remembered: the result may belong to the new text.
    if clean and stamp and key_of(entry, clangxx, salt) == key:
        os.makedirs(os.path.dirname(stamp), exist_ok=True)
        with open(stamp, "w", encoding="utf-8"):
            pass
    return entry["file"], clean, text, False


def prune(cache, days=30):
    """Forgets clean results not used for a month, so the cache does not grow without end."""
    limit = time.time() - days * 86400
    for folder, _, names in os.walk(cache):
        for name in names:
            path = os.path.join(folder, name)
            try:
                if os.path.getmtime(path) < limit:
                    os.remove(path)
            except OSError:
                pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-j", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--cache", default=os.environ.get("VEYRA_TIDY_CACHE", os.path.expanduser("~/.cache/veyra-tidy")))
    parser.add_argument("files", nargs="*")
    opts = parser.parse_args()

    tidy = which("clang-tidy-14", "clang-tidy")
    clangxx = which("clang++-14", "clang++")
    if not tidy or not clangxx:
        print("tidy gate: clang-tidy-14 and clang++-14 are needed (scripts/deps.sh installs them)", file=sys.stderr)
        return 2
    database = os.path.join(opts.build, "compile_commands.json")
    if not os.path.exists(database):
        print(f"tidy gate: {database} is missing; configure the release preset first", file=sys.stderr)
        return 2
    with open(database, encoding="utf-8") as f:
        entries = json.load(f)
    wanted = {os.path.realpath(p) for p in opts.files}
    units = []
    seen = set()
    for entry in entries:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        rel = os.path.relpath(path, ROOT)
        if path in seen or (wanted and path not in wanted) or (not wanted and not rel.startswith(GATED_DIRS)):
            continue
        seen.add(path)
        units.append(dict(entry, file=path))
    if not units:
        print("tidy gate: no translation unit to check", file=sys.stderr)
        return 2

    checks, config = gate_checks(tidy, units[0]["file"], opts.build)
    if not checks:
        print("tidy gate: .clang-tidy names no WarningsAsErrors checks", file=sys.stderr)
        return 2
    version = subprocess.run([tidy, "--version"], capture_output=True, text=True, check=True).stdout
    salt = (version + "\0" + checks + "\0" + config.replace(ROOT, "@") + "\0").encode()

    start = time.monotonic()
    failed, cached = [], 0
    shown = set()  # a finding in a header comes with every file that includes it: said once
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts.j)) as pool:
        jobs = [pool.submit(check, u, tidy, clangxx, checks, salt, opts.cache, opts.build) for u in units]
        for job in concurrent.futures.as_completed(jobs):
            path, clean, text, hit = job.result()
            cached += hit
            if not clean:
                failed.append(path)
                for block in re.split(r"\n(?=\S[^\n]*: (?:error|warning): )", text or f"{path}: clang-tidy failed"):
                    if block.splitlines()[0] not in shown:
                        shown.add(block.splitlines()[0])
                        print(block, flush=True)
    seconds = time.monotonic() - start
    prune(opts.cache)
    print(f"tidy gate: {len(units)} files, {cached} clean from the cache, {len(failed)} with findings, "
          f"{seconds:.0f} s with {opts.j} jobs")
    for path in sorted(failed):
        print("  " + os.path.relpath(path, ROOT))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
