#!/usr/bin/env python3
"""Lists the translatable texts of story scripts with their text ids, as a translation file.

    tools/texts/translation-template.py [--content content] [--into LOCALE] SCRIPT...

Prints, per script, every printed line and every localizable value (@print, @choice,
@CustomChoice, @startPoint's Text) once, as '; source' and '~id: source'. With --into LOCALE it
reads content/text/LOCALE/Scripts/SCRIPT.txt and keeps the translations already there, so only the
new or reworded texts still show English. The id is the engine's: FNV-1a (32 bits) of
'Script\\ntext'; a line that ends in an explicit '~xxxxxxxx' keeps that id.
"""

import argparse
import os
import re

QUOTED = r'"((?:[^"\\]|\\.)*)"'


def text_id(script, text):
    h = 2166136261
    for b in (script + "\n" + text).encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return "~%08x" % h


def unquote(value):
    return re.sub(r"\\(.)", r"\1", value)


def texts(content, script):
    with open(os.path.join(content, "scripts", script + ".txt"), encoding="utf-8-sig") as f:
        for line in f:
            line = line.strip()
            if not line or line[0] in ";#":
                continue
            if line.startswith("@"):
                command = re.match(r"@(\w+)\s*(.*)", line)
                name, rest = command.group(1).lower(), command.group(2)
                if name in ("print", "choice", "customchoice"):
                    value = re.match(QUOTED, rest) or re.match(r"(\S+)", rest)
                    if value:
                        yield unquote(value.group(1)), None
                elif name == "startpoint":
                    value = re.search(r"\bText:" + QUOTED, rest)
                    if value:
                        yield unquote(value.group(1)), None
                continue
            spoken = re.match(r"^[A-Za-z0-9_.\-]+: (.*)$", line)
            text = spoken.group(1) if spoken else line.replace("\\:", ":")
            explicit = re.search(r" (~[0-9a-f]{8})$", text)
            if explicit:
                yield text[:explicit.start()], explicit.group(1)
            else:
                yield text, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default="content")
    parser.add_argument("--into")
    parser.add_argument("scripts", nargs="+")
    options = parser.parse_args()
    for script in options.scripts:
        known = {}
        if options.into:
            path = os.path.join(options.content, "text", options.into, "Scripts", script + ".txt")
            if os.path.exists(path):
                for line in open(path, encoding="utf-8-sig"):
                    record = re.match(r"(~[0-9a-f]{8}):\s*(.*)$", line.rstrip("\n"))
                    if record:
                        known[record.group(1)] = record.group(2)
        print("; Translations of the script %s by text id." % script)
        seen = set()
        for text, explicit in texts(options.content, script):
            key = explicit or text_id(script, text)
            if key in seen:
                continue
            seen.add(key)
            print("; %s\n%s: %s" % (text, key, known.get(key, text)))


if __name__ == "__main__":
    main()
