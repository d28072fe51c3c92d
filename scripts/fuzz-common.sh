# Shared by scripts/fuzz and scripts/fuzz-regression: the target list, the build and each target's seed folders.
# shellcheck shell=bash

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
targets=(level_text level_json level_cipher config settings preference_value mp3 record_lists picture_file server_answers lane_keys chart_import replay submission)

build_fuzzers() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset fuzz -S "$root" >/dev/null
  fi
  cmake --build --preset fuzz
  # A target built but missing from the list above would silently never run.
  local program name
  for program in "$build"/fuzz/fuzz_*; do
    name="${program##*/fuzz_}"
    [ -x "$program" ] && [ "$name" != mp3_seeds ] || continue
    check_targets "$name"
  done
}

# The folders a target's inputs come from: its corpus in the repository and, for MP3, the seeds the build writes.
seed_folders() {
  local target="$1"
  echo "$root/fuzz/corpus/$target"
  if [ "$target" = mp3 ]; then echo "$build/fuzz/seeds/mp3"; fi
}

check_targets() {
  local name known
  for name in "$@"; do
    for known in "${targets[@]}"; do
      [ "$name" = "$known" ] && continue 2
    done
    echo "unknown fuzz target \"$name\"; the targets are: ${targets[*]}" >&2
    exit 2
  done
}
