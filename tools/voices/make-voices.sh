#!/usr/bin/env bash
# Speaks tools/voices/lines.txt into content/audio (or the folder given): the story's voice lines
# and the settings' previews. Needs espeak-ng (scripts/deps.sh installs it).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec python3 "$here/make-voices.py" "${1:-$here/../../content/audio}"
