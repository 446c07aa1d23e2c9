#!/usr/bin/env python3
"""Runs the same tiny story in Veyra, ONScripter and Ren'Py, interleaved, and prints first-line time,
peak memory and idle CPU side by side with the ratios to Veyra. Started by run.sh, which finds or
installs the peers; see the README beside this file.

Each run starts the engine on a fresh copy of its story and measures:
  first line   process start until the engine begins showing the first line: Veyra prints it to its
               terminal (it plays in a pseudo-terminal of its own); Ren'Py's story writes a marker file from its interaction callback; the
               ONScripter story's "savegame 1" writes save1.dat right before the line
  peak memory  VmHWM of the engine's process once the line is shown and the idle time measured
  idle CPU     CPU time of the engine's processes over IDLE_SECONDS while the line waits for a click
"""

import json
import os
import pty
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
IDLE_SECONDS = float(os.environ.get("PEERS_IDLE_SECONDS", "5"))
ROUNDS = int(os.environ.get("PEERS_ROUNDS", "3"))
LIMIT = 60.0  # seconds an engine gets to show its first line
LINE = "The rain had not stopped for three days."


def process_tree(pid):
    """The pid and every descendant of it, from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError):
            pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def cpu_seconds(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, IndexError):
            pass
    return total / os.sysconf("SC_CLK_TCK")


def on_cpu_seconds(pids):
    """Finer than cpu_seconds: the scheduler's own account, summed over every thread."""
    total = 0
    for p in pids:
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass
    return total / 1e9


def peak_kib(pids):
    peak = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
    return peak


class Engine:
    name = ""

    def prepare(self, work, mode):
        """Copies the story into work; returns (argv, env, cwd). mode: "window" draws in the X server,
        "headless" has no window (SDL's dummy video driver for the peers)."""
        raise NotImplementedError

    def shown(self, work, output):
        raise NotImplementedError


class Veyra(Engine):
    name = "Veyra"

    def __init__(self, binary, content):
        self.binary, self.content = binary, content

    def prepare(self, work, mode):
        content = os.path.join(work, "content")
        shutil.copytree(self.content, content)
        # The tiny story is the start script, and the title screen is left out, so the game opens
        # straight on the story (as the peers' versions skip their menus) with the rest of its
        # interface loaded.
        shutil.copy(os.path.join(HERE, "veyra", "Rain.txt"), os.path.join(content, "scripts", "Rain.txt"))
        with open(os.path.join(content, "game.json")) as f:
            game = json.load(f)
        game["scripts"]["startGameScript"] = "Rain"
        game["ui"]["panels"] = [p for p in game["ui"]["panels"] if p != "Panels/TitleMenu"]
        # Veyra reports a line once it is whole; the peers' markers come as a line starts, and their
        # versions show text at once: so does this one (no letter-by-letter reveal).
        for section in game.values():
            if isinstance(section, dict) and "maxRevealDelay" in section:
                section["maxRevealDelay"] = 0.0001
        with open(os.path.join(content, "game.json"), "w") as f:
            json.dump(game, f, indent=2, ensure_ascii=False)
        self.mode = mode
        argv = [self.binary, "--content", content, "--data", os.path.join(work, "data")]
        if mode == "window":
            # The line counts once the frame that shows it reached the screen: the window logs every
            # frame it presents (on stderr, the terminal here).
            return argv + ["--window", "--verbose"], {"VEYRA_LOG_FRAMES": "1"}, work
        return argv, {}, work

    def shown(self, work, output):
        if self.mode != "window":
            return LINE in output
        at = output.find("Printed: " + LINE)
        if at < 0:
            return False
        # The frame that finished the line may have been presented just before the line was logged
        # (same game time), else it is the next one.
        stamp = output[output.rfind("\n", 0, at) + 1:at].split("]")[0]
        before = output[:at].rfind("Window: frame ")
        if before >= 0 and output[output.rfind("\n", 0, before) + 1:before].split("]")[0] == stamp:
            return True
        return "Window: frame " in output[at:]


class RenPy(Engine):
    name = "Ren'Py"

    def __init__(self, launcher):
        self.launcher = launcher

    def prepare(self, work, mode):
        shutil.copytree(os.path.join(HERE, "renpy"), os.path.join(work, "game-dir"))
        self.mark = os.path.join(work, "first-line")
        return [self.launcher, os.path.join(work, "game-dir")], {"VEYRA_PEER_MARK": self.mark}, work

    def shown(self, work, output):
        return os.path.exists(self.mark)


class ONScripter(Engine):
    name = "ONScripter"

    def __init__(self, binary, font):
        self.binary, self.font = binary, font

    def prepare(self, work, mode):
        root = os.path.join(work, "story")
        shutil.copytree(os.path.join(HERE, "onscripter"), root)
        shutil.copy(self.font, os.path.join(root, "default.ttf"))
        return [self.binary, "-r", root], {}, work

    def shown(self, work, output):
        return os.path.exists(os.path.join(work, "story", "save1.dat"))


def start_x_server():
    """An X server of its own for one run (started before the clock runs); returns (process, display).
    Xvfb picks a free display itself and says which on a pipe once it accepts clients."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,),
                              start_new_session=True)
    os.close(write_end)
    number = b""
    while select.select([read_end], [], [], 30)[0]:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
        if number.endswith(b"\n"):
            break
    os.close(read_end)
    return server, ":" + number.decode().strip()


def measure(engine, mode):
    work = tempfile.mkdtemp(prefix="veyra-peers-")
    server, display = start_x_server()
    try:
        argv, extra, cwd = engine.prepare(work, mode)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", **extra)
        if mode == "headless":
            # No window for anyone: the peers draw into SDL's dummy video driver, Veyra plays in its
            # terminal; the X server stays up only so nothing finds its way to another display.
            env["SDL_VIDEODRIVER"] = "dummy"
        # Every engine gets a terminal of its own: Veyra plays in it, the others ignore it.
        master, slave = pty.openpty()
        start = time.monotonic()
        proc = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, env=env, cwd=cwd,
                                start_new_session=True)
        os.close(slave)
        output, first = "", None
        while time.monotonic() - start < LIMIT and proc.poll() is None:
            if select.select([master], [], [], 0.001)[0]:
                try:
                    output += os.read(master, 65536).decode("utf-8", "replace")
                except OSError:
                    pass
            if engine.shown(work, output):
                first = time.monotonic() - start
                break
        if first is None:
            proc.kill()
            proc.wait()
            tail = output.strip().splitlines()[-3:]
            return {"error": f"no first line within {LIMIT:.0f} s (exit {proc.returncode}): {' | '.join(tail)}"}
        # Let the line settle (its reveal, a loop going idle), then sit still.
        settle_until = time.monotonic() + 1.0
        while time.monotonic() < settle_until:
            if select.select([master], [], [], 0.05)[0]:
                try:
                    os.read(master, 65536)
                except OSError:
                    pass
        pids = process_tree(proc.pid)
        before, wall0 = on_cpu_seconds(pids), time.monotonic()
        idle_until = wall0 + IDLE_SECONDS
        while time.monotonic() < idle_until:
            if select.select([master], [], [], 0.1)[0]:
                try:
                    os.read(master, 65536)
                except OSError:
                    pass
        pids = process_tree(proc.pid)
        idle = (on_cpu_seconds(pids) - before) / (time.monotonic() - wall0) * 100
        peak = peak_kib(pids)
        os.killpg(proc.pid, signal.SIGKILL)
        proc.wait()
        os.close(master)
        return {"first": first, "peak": peak / 1024, "idle": idle}
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


def measure_retrying(engine, mode, attempts=3):
    """A run whose engine could not reach its X server (a busy machine) is tried again."""
    for _ in range(attempts):
        result = measure(engine, mode)
        if "error" not in result or "display" not in result["error"].lower():
            return result
    return result


def main():
    veyra = os.environ.get("VEYRA_BINARY", os.path.join(ROOT, "build", "release", "veyra"))
    engines = [Veyra(veyra, os.path.join(ROOT, "content"))]
    if os.environ.get("PEERS_ONSCRIPTER"):
        engines.append(ONScripter(os.environ["PEERS_ONSCRIPTER"], os.environ["PEERS_FONT"]))
    if os.environ.get("PEERS_RENPY"):
        engines.append(RenPy(os.environ["PEERS_RENPY"]))

    modes = os.environ.get("PEERS_MODES", "window headless").split()
    for mode in modes:
        status = compare(engines, mode)
        if status:
            return status
    return 0


def compare(engines, mode):
    # One run each first: Ren'Py compiles the story and caches it, every engine warms the disk cache.
    # A peer that cannot run this way at all (Ren'Py draws only through OpenGL, which SDL's dummy
    # driver lacks) is listed as such; Veyra must run.
    cannot = {}
    for engine in engines:
        result = measure_retrying(engine, mode)
        if "error" in result:
            print(f"{engine.name} ({mode}): {result['error']}", file=sys.stderr)
            if engine is engines[0]:
                return 1
            cannot[engine.name] = result["error"].split(" | ")[-2:]
    engines = [e for e in engines if e.name not in cannot]
    runs = {engine.name: [] for engine in engines}
    for round_number in range(ROUNDS):
        for engine in engines:
            result = measure_retrying(engine, mode)
            if "error" in result:
                print(f"{engine.name} ({mode}): {result['error']}", file=sys.stderr)
                return 1
            runs[engine.name].append(result)
            print(f"{mode} round {round_number + 1}: {engine.name:<10} first line {result['first'] * 1000:8.1f} ms, "
                  f"peak {result['peak']:6.1f} MiB, idle {result['idle']:5.2f} % of a core", file=sys.stderr)

    def median(name, key):
        return statistics.median(r[key] for r in runs[name])

    base = engines[0].name
    title = {"window": "In a window (Xvfb): Veyra `--window` beside the peers drawing in the same kind of X server",
             "headless": "Without a window: Veyra in its terminal beside the peers on SDL's dummy video driver"}[mode]
    print(f"\n{title}; medians of {ROUNDS} interleaved rounds, idle over {IDLE_SECONDS:g} s.\n")
    print("| engine | first line | × Veyra | peak memory | × Veyra | idle CPU | × Veyra |")
    print("|---|---|---|---|---|---|---|")
    for engine in engines:
        n = engine.name
        first, peak, idle = median(n, "first"), median(n, "peak"), median(n, "idle")
        ratio = lambda value, key: value / median(base, key) if median(base, key) > 0 else float("inf")
        print(f"| {n} | {first * 1000:.1f} ms | {ratio(first, 'first'):.1f} | {peak:.1f} MiB | {ratio(peak, 'peak'):.1f} | "
              f"{idle:.2f} % | {ratio(idle, 'idle'):.1f} |")
    for name in cannot:
        print(f"| {name} | does not run this way | | | | | |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
