#!/usr/bin/env bash
# Runs the command-line tools (kzmap, kzchunk, packtool, gfxtool, texttool) and the program on
# bad input as a hostile or unlucky user would give it, and checks exit
# codes, messages and that no partial or temporary output is left.
#   bash scripts/check-tools.sh build/release
set -uo pipefail
build=$(cd "${1:?build folder}" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
kzmap="$build/tools/mapmaker/kzmap"
kzchunk="$build/tools/chunktool/kzchunk"
packtool="$build/tools/packtool/packtool"
gfxtool="$build/tools/gfxtool/gfxtool"
kscript="$build/tools/kscript/kscript"
keystead="$build/game/Keystead"
for tool in "$kzmap" "$kzchunk" "$packtool" "$gfxtool" "$kscript" "$keystead"; do
  [ -x "$tool" ] || { echo "check-tools: $tool is not built"; exit 1; }
done

work=$(mktemp -d /tmp/ks-check-tools-XXXXXX)
chmod 0777 "$work"
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
export KS_REGISTRY_FILE="$work/registry.txt"
passed=0
failed=0

# Without root's capabilities when run as root, so that permissions hold.
# Root stays the owner of what it runs, which may lie below a folder closed
# to other users (a clone in a 0700 folder). Where root may not give up its
# capabilities (a container without that right), the nobody user instead.
drop_caps=(setpriv --bounding-set=-all --inh-caps=-all --ambient-caps=-all --)
"${drop_caps[@]}" grep -q '^CapEff:[[:space:]]*0*$' /proc/self/status 2>/dev/null ||
  drop_caps=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
unprivileged() {
  if [ "$(id -u)" -eq 0 ]; then
    "${drop_caps[@]}" "$@"
  else
    "$@"
  fi
}

# expect <name> <exit code> <text expected on stderr, or -> <command>...
expect() {
  local name=$1 code=$2 text=$3
  shift 3
  "$@" >out.txt 2>err.txt
  local got=$?
  if [ "$got" -ne "$code" ]; then
    echo "FAIL $name: exit $got, expected $code"; sed 's/^/    /' err.txt; failed=$((failed + 1)); return
  fi
  if [ "$text" != "-" ] && ! grep -qF -- "$text" err.txt; then
    echo "FAIL $name: standard error lacks \"$text\""; sed 's/^/    /' err.txt; failed=$((failed + 1)); return
  fi
  passed=$((passed + 1))
}

# check <name> <condition>...
check() {
  local name=$1
  shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL $name"; failed=$((failed + 1)); fi
}

no_temporary_files() { [ -z "$(find "$work" -name '*.new-*' -print -quit)" ]; }
usage_on_stdout() { grep -q "^usage: $1" out.txt && [ ! -s err.txt ]; }

# ---- usage ------------------------------------------------------------------
for tool in kzmap kzchunk packtool gfxtool kscript; do
  expect "$tool --help" 0 - "$build"/tools/*/"$tool" --help
  check "$tool --help prints the usage on standard output" usage_on_stdout "$tool"
  expect "$tool without arguments" 2 "usage: $tool" "$build"/tools/*/"$tool"
  check "$tool usage error prints nothing on standard output" test ! -s out.txt
done
expect "kzmap unknown command" 2 "usage: kzmap" "$kzmap" frob x
expect "packtool bad source" 2 "bad source" "$packtool" build x.lib header nofolder

# ---- kzmap --------------------------------------------------------------------
printf 'size 16\nplayers 2\nfill ground 5\ncell height 1 1 010\n' >good.txt
printf 'size 16\nfill ground x\n' >bad.txt
mkdir folder
mkfifo pipe
expect "kzmap build" 0 - "$kzmap" build good.txt out.map
cp out.map before.map
expect "kzmap missing source" 2 "missing.txt: cannot be read: does not exist" "$kzmap" build missing.txt out.map
expect "kzmap source is a directory" 2 "folder: cannot be read: is a directory" "$kzmap" build folder out.map
expect "kzmap source is a pipe" 2 "pipe: cannot be read: is not a regular file (a FIFO, a device or a socket)" "$kzmap" build pipe out.map
expect "kzmap bad source" 2 "bad.txt: line 2: not a number for value: x" "$kzmap" build bad.txt out.map
printf 'size 64\n' >noplayers.txt
expect "kzmap map without players" 2 "noplayers.txt: no players line: the game refuses a map without players" "$kzmap" build noplayers.txt out.map
printf 'size 16\nplayers 2\nplayer 1 roman 1 1 "a"\nplayer 1 maya 2 2 "b"\n' >twice.txt
expect "kzmap player given twice" 2 "twice.txt: line 4: player 1 given twice, first on line 3" "$kzmap" build twice.txt out.map
printf 'size 64\nplayers 2\nbuilding 24 24 3 1\nbuilding 28 24 3 2\n' >overlap.txt
expect "kzmap overlapping buildings" 2 "overlap.txt: line 4: the building overlaps the building of line 3 at cell (26, 24)" "$kzmap" build --data "$source/data" overlap.txt out.map
printf 'size 64\nplayers 2\nbuilding 24 24 3 1\nbuilding 24 24 3 2\n' >onecell.txt
expect "kzmap buildings on one cell" 2 "onecell.txt: line 4: the building overlaps the building of line 3 at cell (24, 24)" "$kzmap" build onecell.txt out.map
truncate -s 70M huge.txt
expect "kzmap huge source" 2 "too large for a map source" "$kzmap" build huge.txt out.map
rm huge.txt
expect "kzmap target is a directory" 2 "folder: cannot be written: is a directory" "$kzmap" build good.txt folder
expect "kzmap target folder missing" 2 "cannot be written: its folder nowhere does not exist" "$kzmap" build good.txt nowhere/out.map
check "kzmap failures keep the previous map file" cmp -s out.map before.map
check "kzmap leaves no temporary file" no_temporary_files
mkdir readonly && cp out.map readonly/out.map && chmod 0555 readonly
expect "kzmap read-only folder" 2 "permission denied" unprivileged "$kzmap" build good.txt readonly/out.map
check "kzmap read-only folder keeps the map" cmp -s readonly/out.map before.map
expect "kzmap list missing" 2 "missing.map: cannot be read: does not exist" "$kzmap" list missing.map
expect "kzmap list" 0 - "$kzmap" list out.map

# ---- kzchunk ------------------------------------------------------------------
expect "kzchunk intact" 0 - "$kzchunk" out.map
check "kzchunk says ok" grep -q "  ok$" out.txt
expect "kzchunk missing" 2 "missing.map: cannot be read: does not exist" "$kzchunk" missing.map
expect "kzchunk directory" 2 "folder: cannot be read: is a directory" "$kzchunk" folder
expect "kzchunk pipe" 2 "pipe: cannot be read: is not a regular file (a FIFO, a device or a socket)" timeout 10 "$kzchunk" pipe
expect "kzmap list pipe" 2 "pipe: cannot be read: is not a regular file (a FIFO, a device or a socket)" timeout 10 "$kzmap" list pipe
expect "kzchunk not a container" 2 "good.txt: not a chunk container, or damaged" "$kzchunk" good.txt
expect "kzchunk --help as a file name is help" 0 - "$kzchunk" --help

# ---- packtool -----------------------------------------------------------------
mkdir -p src/Sub
printf 'aaaa' >src/A.txt
printf 'b' >src/Sub/B.txt
chmod -R a+rwX src
expect "packtool build" 0 - "$packtool" build out.lib header src=Game:p
cp out.lib before.lib
expect "packtool missing folder" 1 "source folder missing does not exist" "$packtool" build out.lib header missing=Game
expect "packtool file as folder" 1 "source src/A.txt is not a folder" "$packtool" build out.lib header src/A.txt=Game
ln -s .. src/Sub/Up
expect "packtool link up the tree" 1 "src/Sub/Up is a symbolic link, not a file or folder" "$packtool" build out.lib header src=Game
rm src/Sub/Up
ln -s /etc/passwd src/Sub/Passwd
expect "packtool link to a host file" 1 "src/Sub/Passwd is a symbolic link, not a file or folder" "$packtool" build out.lib header src=Game
rm src/Sub/Passwd
ln -s /etc src/Etc
expect "packtool link to a host folder" 1 "src/Etc is a symbolic link, not a file or folder" "$packtool" build out.lib header src=Game
rm src/Etc
mkfifo src/Pipe
expect "packtool FIFO in a source" 1 "src/Pipe is a FIFO, not a file or folder" "$packtool" build out.lib header src=Game
rm src/Pipe
expect "packtool folder name outside" 1 'is not a name inside the installation' "$packtool" build out.lib header 'src=..\..\x'
expect "packtool output inside a source" 1 "would pack itself" "$packtool" build src/Sub/self.lib header src=Game
check "packtool packs nothing into its source" test ! -e src/Sub/self.lib
printf 'other' >src/Sub/b.TXT
expect "packtool case collision" 1 'The name b.TXT appears twice in folder "Game\Sub"' "$packtool" build out.lib header src=Game
rm src/Sub/b.TXT
chmod 0000 src/Sub
expect "packtool unreadable folder" 1 "Cannot read the folder src/Sub: permission denied" unprivileged "$packtool" build out.lib header src=Game
chmod 0777 src/Sub
chmod 0000 src/Sub/B.txt
expect "packtool unreadable member" 1 "Cannot read src/Sub/B.txt: permission denied" unprivileged "$packtool" build out.lib header src=Game
chmod 0666 src/Sub/B.txt
check "packtool failures keep the previous archive" cmp -s out.lib before.lib
check "packtool leaves no temporary file" no_temporary_files
expect "packtool empty source list" 0 - "$packtool" build empty.lib header
expect "packtool list missing" 1 "missing.lib cannot be read: does not exist" "$packtool" list missing.lib
expect "packtool list directory" 1 "src cannot be read: is a directory" "$packtool" list src
expect "packtool list no archive" 1 "good.txt cannot be read: not an archive, or damaged" "$packtool" list good.txt

# ---- gfxtool ------------------------------------------------------------------
printf 'set 36\nkind 7\nheader 33\ndirections 2\nanimations 4\nanim 1 SMOKE 3\n' >gfx.txt
expect "gfxtool build" 0 - "$gfxtool" build gfx gfx.txt
expect "gfxtool output folder empty" 2 'output folder "" an empty name is no folder' "$gfxtool" build "" gfx.txt
expect "gfxtool output folder is a file" 2 'output folder "good.txt" is not a folder' "$gfxtool" build good.txt gfx.txt
expect "gfxtool output folder cannot be made" 2 'output folder "/proc/nope" cannot be created' "$gfxtool" build /proc/nope gfx.txt
expect "gfxtool source is a pipe" 2 "pipe: cannot be read: is not a regular file (a FIFO, a device or a socket)" "$gfxtool" build gfx pipe
printf 'set 36\nkind 7\nanimations 2000000000\n' >gfx-huge.txt
expect "gfxtool animation count" 2 "gfx-huge.txt: line 3: animation count outside 0..65535" "$gfxtool" build gfx gfx-huge.txt
printf 'set 36\nkind 7\ndirections 100000\n' >gfx-huge.txt
expect "gfxtool direction count" 2 "gfx-huge.txt: line 3: direction count outside 0..16" "$gfxtool" build gfx gfx-huge.txt
check "gfxtool leaves no temporary file" no_temporary_files

# ---- texttool -----------------------------------------------------------------
texttool="$build/tools/texttool/texttool"
printf '; texts\n1 one\n3 three\n' > texts.txt
printf '1 one\n1 again\n' > texts-twice.txt
expect "texttool --help" 0 - "$texttool" --help
check "texttool --help prints the usage on standard output" usage_on_stdout texttool
expect "texttool without arguments" 2 "usage: texttool" "$texttool"
expect "texttool build" 0 - "$texttool" build texts.dat texts.txt
check "texttool writes the records up to the highest number" test "$(stat -c %s texts.dat)" -eq 28
expect "texttool text given twice" 2 "texts-twice.txt: line 2: text 1 given twice" "$texttool" build texts.dat texts-twice.txt
check "texttool keeps the old file after a fault" test "$(stat -c %s texts.dat)" -eq 28
expect "texttool source missing" 2 "missing.txt: cannot be read: does not exist" "$texttool" build texts.dat missing.txt
expect "texttool source is a pipe" 2 "pipe: cannot be read: is not a regular file (a FIFO, a device or a socket)" timeout 10 "$texttool" build texts.dat pipe
expect "texttool output cannot be made" 2 "/proc/nope/t.dat: cannot be written" "$texttool" build /proc/nope/t.dat texts.txt
check "texttool leaves no temporary file" no_temporary_files

# ---- kscript ------------------------------------------------------------------
expect "kscript unknown option" 2 "unknown option --frob" "$kscript" --frob x.lua
expect "kscript two files" 2 "one script file only" "$kscript" a.lua b.lua
expect "kscript missing" 2 "missing.lua: cannot be read: does not exist" "$kscript" missing.lua
expect "kscript directory" 2 "folder: cannot be read: is a directory" "$kscript" folder
expect "kscript pipe" 2 "pipe: cannot be read: not a plain file" timeout 10 "$kscript" pipe
head -c 1048577 /dev/zero | tr '\0' ' ' >long.lua
expect "kscript too long" 2 "long.lua: cannot be read: longer than the 1 MiB" "$kscript" long.lua
printf 'x = 2^10\n' >power.lua
expect "kscript --translate refuses the power operator" 1 "line 1: the power operator" "$kscript" --translate power.lua
# The hostile set: each ends within the timeout with its closing line, alike
# in two processes of different heap layout, and leaves no file.
mkdir hostile
for script in "$source"/tools/kscript/tests/hostile/*.lua; do
  name=$(basename "$script" .lua)
  cp "$script" hostile/
  (cd hostile && timeout 60 "$kscript" "$name.lua" >"../$name.1.txt" 2>/dev/null; echo "exit $?" >>"../$name.1.txt")
  (cd hostile && env MALLOC_PERTURB_=165 MALLOC_TOP_PAD_=1048576 KS_PAD=$(head -c 3000 /dev/zero | tr '\0' x) \
     timeout 60 "$kscript" "$name.lua" >"../$name.2.txt" 2>/dev/null; echo "exit $?" >>"../$name.2.txt")
  check "kscript $name ends alike in two processes" cmp -s "$name.1.txt" "$name.2.txt"
  check "kscript $name ends with its closing line" grep -q "^script \(ended\|stopped after [0-9]* instructions: \)" "$name.1.txt"
  check "kscript $name ends in time" grep -q "^exit [01]$" "$name.1.txt"
  rm "hostile/$name.lua"
  check "kscript $name leaves no file" test -z "$(ls -A hostile)"
done

# ---- Keystead -----------------------------------------------------------------
expect "Keystead --help" 0 - "$keystead" --help
check "Keystead --help prints the usage on standard output" usage_on_stdout Keystead
expect "Keystead unknown option" 2 'unknown option "--frob"; "Keystead --help" lists the options.' "$keystead" --frob
check "Keystead usage error prints nothing on standard output" test ! -s out.txt
expect "Keystead ticks out of range" 2 "--ticks wants a whole number from 0 to 100000000" "$keystead" --ticks 100000001
for map in TestSmall TwoIslands Varied512; do
  expect "Keystead on $map" 0 - "$keystead" --map "$map" --ticks 300 --every 100
  check "Keystead on $map reports the game's end" grep -q "^Keystead: game over, tick 300: sync " out.txt
done
expect "Keystead on a missing map" 1 'there is no map "Nowhere"' "$keystead" --map Nowhere
mkdir starts
(cd starts && for i in 1 2 3 4 5 6; do "$keystead" >"start$i.txt" 2>&1 & done; wait)
check "six parallel starts leave six traces" test "$(ls starts/Log | wc -l)" -eq 6
check "each trace holds one start" test "$(cat starts/Log/Trace00?.txt | grep -c 'Trace file opened')" -eq 6
check "the console names the trace with the host separator" grep -q "start-up done, trace file Log/Trace00[1-6].txt" starts/start1.txt
mkdir readonly-start && chmod 0555 readonly-start
(cd readonly-start && unprivileged "$keystead" >"$work/ro-start.txt" 2>&1)
check "a start without a trace exits 0" test $? -eq 0
check "a start without a trace says so" grep -q "start-up done, no trace file: Trace001.txt could not be created: its folder .: permission denied" ro-start.txt

echo "check-tools: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
