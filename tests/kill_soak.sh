#!/usr/bin/env bash
# Kill soak of the writers: runs `compile`, `pargen init --force`, `gsdml` and `eds` and kills
# each with SIGKILL at a random moment, N times each (default 100), then asserts that
#  - every file a writer replaces is whole: the previous file or the new one, never a mix;
#  - every compile leaves in bin a complete set that its manifest (beside bin) describes, or no manifest,
#    which the next `update` detects and repairs by compiling again;
#  - after the next run of a writer no temporary file (".name.cormander-XXXXXX.tmp") is left beside its
#    target, and the user's own files beside it ("name.backup") are still there.
# Not part of CTest's default run (it takes minutes). Usage:
#   tests/kill_soak.sh [CLI] [N]      CLI defaults to build/asan/src/cli/cormander-cli
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$here/build/asan/src/cli/cormander-cli}"
runs="${2:-100}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
home="$work/home"
cmd=("$cli" --home "$home" --type 8)
c() { "${cmd[@]}" "$@"; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
stray() { find "$1" -maxdepth 1 -regextype posix-extended -regex '.*/\.[^/]*\.cormander-[A-Za-z0-9]{6}\.tmp$' | wc -l; }

c new P >/dev/null || { echo "cannot create the project" >&2; exit 1; }
project="$home/PROJECTS/P"
cp "$here/tests/data/compiler/type8_full/"*.xml "$project/"

# Two states of the project whose compiles differ, and the bank set each compiles to.
cp "$project/ParGen.xml" "$work/ParGen.A"
sed 's/<PROFINET_NB_IN>[^<]*</<PROFINET_NB_IN>512</' "$work/ParGen.A" >"$work/ParGen.B"
for s in A B; do
  cp "$work/ParGen.$s" "$project/ParGen.xml"
  c compile P >/dev/null || { echo "the fixture does not compile" >&2; exit 1; }
  cp "$project/bank.manifest" "$work/manifest.$s"
done
cmp -s "$work/manifest.A" "$work/manifest.B" && { echo "the two states compile alike" >&2; exit 1; }

# The program itself in the background (not a shell around it), so that the kill reaches it.
exec_bg() { ( exec "$@" >/dev/null 2>&1 ) & }

# Milliseconds one run takes, so that kills fall anywhere within it.
span() {
  local t0 t1
  t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 + 1 ))
}

# Runs the program in the background and kills it after a random part of `ms`.
kill_during() {
  local ms="$1"; shift
  exec_bg "$@"
  local pid=$!
  local wait_us=$(( (RANDOM * 32768 + RANDOM) % (ms * 1000) ))
  sleep "$(printf '0.%06d' "$wait_us")" 2>/dev/null || sleep 0
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# A bank set is whole when its manifest is there and the files in bin match it.
set_state() {
  local bin="$project/bin" manifest="$project/bank.manifest"
  [ -f "$manifest" ] || { echo none; return; }
  while read -r name size sum; do
    [ -f "$bin/$name" ] || { echo broken; return; }
    [ "$(stat -c %s "$bin/$name")" = "$size" ] || { echo broken; return; }
    [ "$(sha256sum "$bin/$name" | cut -d' ' -f1)" = "$sum" ] || { echo broken; return; }
  done <"$manifest"
  if cmp -s "$manifest" "$work/manifest.A" || cmp -s "$manifest" "$work/manifest.B"; then
    echo whole
  else
    echo foreign
  fi
}

# --- compile -------------------------------------------------------------------------------
ms=$(span "${cmd[@]}" compile P)
whole=0; detected=0
for i in $(seq 1 "$runs"); do
  s=$([ $((i % 2)) = 0 ] && echo A || echo B)
  cp "$work/ParGen.$s" "$project/ParGen.xml"
  kill_during "$ms" "${cmd[@]}" compile P
  case "$(set_state)" in
    whole) whole=$((whole + 1)) ;;
    none)
      detected=$((detected + 1))
      # The next update compiles again and verifies the set before it writes its job.
      c update P --ip 127.0.0.1 --project --job-only >/dev/null 2>&1 || fail "compile $i: update did not repair the set"
      [ "$(set_state)" = whole ] || fail "compile $i: the set is not whole after the update"
      ;;
    *) fail "compile $i: a manifest that does not match the files" ;;
  esac
  c compile P >/dev/null 2>&1 || fail "compile $i: the next compile failed"
  [ "$(stray "$project/bin")" = 0 ] || fail "compile $i: temporary files left in bin after the next compile"
  [ "$(stray "$project")" = 0 ] || fail "compile $i: temporary files left beside the manifest after the next compile"
  [ "$(find "$project/bin" -type f | wc -l)" = 4 ] || fail "compile $i: bin holds other files than the bank files"
done
echo "compile: $runs kills, $whole left a whole set, $detected left no manifest (repaired by update)"

# --- pargen init --force -------------------------------------------------------------------
cp "$work/ParGen.B" "$project/ParGen.xml"
c pargen init P --force >/dev/null
cp "$project/ParGen.xml" "$work/ParGen.new"
ms=$(span "${cmd[@]}" pargen init P --force)
old=0; new=0
for i in $(seq 1 "$runs"); do
  cp "$work/ParGen.B" "$project/ParGen.xml"
  kill_during "$ms" "${cmd[@]}" pargen init P --force
  if cmp -s "$project/ParGen.xml" "$work/ParGen.B"; then old=$((old + 1))
  elif cmp -s "$project/ParGen.xml" "$work/ParGen.new"; then new=$((new + 1))
  else fail "pargen $i: ParGen.xml is neither the old nor the new file"; fi
  c pargen init P --force >/dev/null 2>&1 || fail "pargen $i: the next run failed"
  [ "$(stray "$project")" = 0 ] || fail "pargen $i: temporary files left beside ParGen.xml"
done
echo "pargen init --force: $runs kills, $old old, $new new"
cp "$work/ParGen.A" "$project/ParGen.xml"

# --- gsdml and eds -------------------------------------------------------------------------
out="$work/out"; mkdir -p "$out"
c gsdml P --date 20260101 --dir "$out" >/dev/null || { echo "gsdml does not run" >&2; exit 1; }
gsdml="$(ls "$out")"
cp "$out/$gsdml" "$work/gsdml.new"
c eds P "$out/P.eds" --now 2026-01-01T00:00 >/dev/null || { echo "eds does not run" >&2; exit 1; }
cp "$out/P.eds" "$work/eds.new"
for writer in gsdml eds; do
  if [ "$writer" = gsdml ]; then target="$out/$gsdml"; run=("${cmd[@]}" gsdml P --date 20260101 --dir "$out")
  else target="$out/P.eds"; run=("${cmd[@]}" eds P "$out/P.eds" --now 2026-01-01T00:00); fi
  ms=$(span "${run[@]}")
  printf "the user's copy\n" >"$target.backup"
  old=0; new=0
  for i in $(seq 1 "$runs"); do
    printf 'the previous file\n' >"$target"
    kill_during "$ms" "${run[@]}"
    if [ "$(cat "$target")" = "the previous file" ]; then old=$((old + 1))
    elif cmp -s "$target" "$work/$writer.new"; then new=$((new + 1))
    else fail "$writer $i: the file is neither the old nor the new one"; fi
    "${run[@]}" >/dev/null 2>&1 || fail "$writer $i: the next run failed"
    [ "$(stray "$out")" = 0 ] || fail "$writer $i: temporary files left beside the file"
    [ "$(cat "$target.backup")" = "the user's copy" ] || fail "$writer $i: the user's file beside it is gone"
  done
  echo "$writer: $runs kills, $old old, $new new"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures" >&2
  exit 1
fi
echo "kill soak passed"
