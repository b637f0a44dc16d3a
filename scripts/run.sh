#!/usr/bin/env bash
# Runs the player: installs what is missing, builds, and starts it in a game folder.
# The game folder is taken from the directory the command is run from; a relative stage file from
# there when it is there, else from the game folder. Without a game folder the sample game in
# build/sample-game is played; it is written by the write-sample-game tool the first time it is
# needed (delete that folder to have it written again). A folder that is not a game, a stage file
# that is not there and a display that is not running are refused before anything is installed,
# built or written (a stage of the sample game, when that is still to be written, once it has been
# written).
set -euo pipefail

usage() {
  echo "usage: scripts/run.sh [--help] [GAME_FOLDER [STAGE_FILE]]"
}

# Writes the command's own lines to standard error. A line that cannot be written (standard error
# closed, or a pipe whose reader has gone) is lost without ending the command: its exit code still
# says what happened.
say() {
  (
    trap '' PIPE
    printf '%s\n' "$@" >&2
  ) || true
}

help() {
  usage
  cat <<'TEXT'
Starts the player in GAME_FOLDER (default: the sample game, build/sample-game, written on first
use). STAGE_FILE, a stage file of that game (for example data/stg4/stage1.stg4), is played at once
instead of the title. GAME_FOLDER is taken from the current directory; a relative STAGE_FILE from
the current directory when it is there, else from GAME_FOLDER. GAME_FOLDER is matched as written;
every other name (the files inside the game, a stage file and the folders on its way) is found
without regard to case, and a stage file name stands for its newest numbered file (stage1.stg4:
stage1.stg4_000).
Needs a display; QB_HEADLESS=1 runs without one (no window, no sound device).
Scripted runs: QB_FRAMES=N closes the player in order after N frames, QB_INPUT=FILE plays
controller 0 from FILE (one decimal bit mask per frame: 1 left, 2 right, 4 up, 8 down, and 16,
32, ... 2048 buttons 1 to 8), QB_STATE=FILE writes the play state as JSON when the player closes,
QB_SHOT=FILE writes the last frame shown (640 x 480) as a PNG picture when the player closes,
and QB_UNPACED=1 (with QB_HEADLESS=1 only; ignored with a display) runs the frames back to back
instead of at 60 a second: the play is the same frame for frame, in a fraction of the time.
Exit codes:
  0  the player closed in order (Esc, the close box, QB_FRAMES, a first SIGINT, SIGTERM or SIGHUP;
     a second one ends it at once), or the user stopped it before the game started
  1  the player could not start or closed because something failed (the reason is in its box and
     in the game folder's Report_Game.txt), a QB_STATE or QB_SHOT file could not be written, or
     the display went away under it (its window destroyed, its X connection lost; these two said
     on standard error)
  2  a command line or environment that cannot be used: a usage error, a folder that is not a
     game, a stage file that is not there, a bad QB_FRAMES or QB_INPUT, no running display (said
     before anything is installed or built)
A failed install or build ends the command with that step's own code.
TEXT
}

case "${1:-}" in
  -h|--help) help; exit 0 ;;
  -*) say "scripts/run.sh: unknown option: $1" "$(usage)"; exit 2 ;;
esac
if [ "$#" -gt 2 ]; then
  say "scripts/run.sh: too many arguments" "$(usage)"
  exit 2
fi

# Minutes the first build takes with $1 cores: about 13 minutes of processor time (gcc -O3, the
# player, its sample-game writer and the OGG library, measured), shared among the cores, and a
# minute more for what runs alone (the configuration, the links at the end).
first_build_minutes() {
  local cores="$1"
  [ "$cores" -ge 1 ] 2>/dev/null || cores=1
  echo $(( (13 + cores - 1) / cores + 1 ))
}

# Ends the command with one line saying what is wrong.
refuse() {
  say "scripts/run.sh: $1"
  exit 2
}

# The entry of folder $1 named $2 without regard to case, as the player finds names (the exact
# spelling first); prints its path, or fails when there is none.
entry_nocase() {
  local folder="$1" name="$2" entry base
  if [ -e "$folder/$name" ]; then
    printf '%s\n' "$folder/$name"
    return 0
  fi
  for entry in "$folder"/* "$folder"/.[!.]*; do
    base="${entry##*/}"
    if [ -e "$entry" ] && [ "${base,,}" = "${name,,}" ]; then
      printf '%s\n' "$entry"
      return 0
    fi
  done
  return 1
}

# The folder named by the relative path $2 inside folder $1, each part found without regard to
# case; prints its path, or fails when a part is missing.
folder_nocase() {
  local path="$1" part
  local -a parts=()
  IFS=/ read -r -a parts <<< "$2"
  for part in "${parts[@]}"; do
    case "$part" in
      "" | .) ;;
      ..) path="$path/.." ;;
      *) path="$(entry_nocase "$path" "$part")" || return 1 ;;
    esac
    [ -d "$path" ] || return 1
  done
  printf '%s\n' "$path"
}

# Whether the stage file $2 (relative to folder $1, or absolute) is there as the player looks for
# it: its extension replaced by stg4 and a three-digit generation appended (any generation), each
# name found without regard to case.
stage_exists() {
  local folder="$1" name="$2" entry entry_name stem
  case "$name" in
    /*) folder="/" ;;
  esac
  case "$name" in
    */*)
      folder="$(folder_nocase "$folder" "${name%/*}")" || return 1
      name="${name##*/}"
      ;;
  esac
  stem="$name"
  case "$name" in
    ?*.*) stem="${name%.*}.stg4" ;;
  esac
  stem="${stem,,}"
  for entry in "$folder"/*; do
    entry_name="${entry##*/}"
    case "${entry_name,,}" in
      "$stem"_[0-9][0-9][0-9]) [ -f "$entry" ] && return 0 ;;
    esac
  done
  return 1
}

root="$(realpath -- "$(dirname "$0")/..")"
sample="$root/build/sample-game"
if [ "$#" -ge 1 ]; then
  game="$(realpath -m -- "$1")"
  if [ "$game" != "$sample" ] && [ ! -d "$game" ]; then
    say "scripts/run.sh: no such game folder: $1" "$(usage)"
    exit 2
  fi
else
  game="$sample"
fi
# The sample game is written below when it is missing; any other folder must already be a game.
if [ "$game" != "$sample" ]; then
  data="$(folder_nocase "$game" data)" && entry_nocase "$data" System.dat > /dev/null ||
    refuse "not a game folder (no data/System.dat in it): $1"
fi

# The stage file's folder: the current one when the file is there, else the game folder. The
# stage of a sample game not written yet is looked for once it has been written.
stage_base=""
if [ "$#" -ge 2 ]; then
  if [ "${2:0:1}" = / ] || stage_exists "$PWD" "$2"; then
    stage_base="$PWD"
  else
    stage_base="$game"
  fi
  if [ "$stage_base" = "$PWD" ] || [ "$game" != "$sample" ] || [ -e "$sample/data/System.dat" ]; then
    stage_exists "$stage_base" "$2" || refuse "no such stage file: $2"
  fi
fi

# The stage file as the player takes it: relative to the game folder when it lies inside it,
# else an absolute path in the player's form (Z:\ and backslashes).
stage=()
if [ "$#" -ge 2 ]; then
  case "$2" in
    /*) path="$(realpath -m -- "$2")" ;;
    *) path="$(realpath -m -- "$stage_base/$2")" ;;
  esac
  case "$path" in
    "$game"/*) stage=("${path#"$game"/}") ;;
    *) stage=("Z:${path//\//\\}") ;;
  esac
fi

# The name $1 made absolute from the directory $2: a relative name gets $2 and "/" put before it,
# and nothing else changes. Nothing is folded and no link resolved, so that the player meets the
# name as it meets the relative one when it is started directly in $2: a ".." after a link leads
# out of the folder the link leads to, as the kernel takes it, and a link at the name is left to
# the player's own rules (a link in the game folder is replaced, never written through).
absolute_name() {
  case "$1" in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "${2%/}/$1" ;;
  esac
}

# The files of a scripted run are named from the caller's directory too: the directory itself, as
# the kernel knows it, since that is what a relative name starts from.
here="$(pwd -P)"
for var in QB_INPUT QB_STATE QB_SHOT; do
  if [ -n "${!var:-}" ]; then
    export "$var=$(absolute_name "${!var}" "$here")"
  fi
done

# Whether the X display $1 (DISPLAY's form: [protocol/][host]:number[.screen]) is running, asked
# of its server's socket with what a fresh machine has before anything is installed: a local
# display's socket in /tmp/.X11-unix or among the abstract ones, a remote one's TCP port through
# bash ("[::1]:1" is the IPv6 host ::1). What the X library cannot open whatever runs ("foo", "81",
# ":81x", an unknown protocol, "host::1") is none.
x_display_running() {
  local name="$1" protocol="" host number
  if [[ "$name" == */* ]]; then
    protocol="${name%/*}"
    name="${name##*/}"
  fi
  [[ "$name" == *:* ]] || return 1
  host="${name%:*}"
  number="${name##*:}"
  [[ "$number" =~ ^[0-9]{1,9}(\.[0-9]{1,9})?$ ]] || return 1
  number="$((10#${number%%.*}))"
  [[ "$host" != *: ]] || return 1
  if [[ "$host" == \[*\] ]]; then
    host="${host:1:${#host}-2}"
  fi
  if [ "$protocol" = unix ] || { [ -z "$protocol" ] && { [ -z "$host" ] || [ "$host" = unix ]; }; }; then
    [ -S "/tmp/.X11-unix/X$number" ] ||
      grep -qE "[[:space:]]@/tmp/\.X11-unix/X$number\$" /proc/net/unix 2>/dev/null
    return
  fi
  case "$protocol" in "" | tcp | inet | inet6) ;; *) return 1 ;; esac
  [ -n "$host" ] && [ "$number" -le 59535 ] || return 1
  # The host goes in as an argument, never as part of the command's text.
  timeout 3 bash -c 'exec 3<>"/dev/tcp/$1/$2"' _ "$host" "$((6000 + number))" 2>/dev/null
}

# Whether the Wayland display $1 (WAYLAND_DISPLAY's form: a socket's name in XDG_RUNTIME_DIR, or
# its path) is running: its socket is there.
wayland_display_running() {
  case "$1" in
    /*) [ -S "$1" ] ;;
    *) [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -S "$XDG_RUNTIME_DIR/$1" ] ;;
  esac
}

# A run with a display needs one that is running: refused before anything is installed or built,
# with the player's own words.
headless="${QB_HEADLESS:-}"
if [ -z "$headless" ] || [ "$headless" = 0 ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    say "quillborn4-player: cannot open a display (neither DISPLAY nor WAYLAND_DISPLAY is set);\
 name a running display in DISPLAY or WAYLAND_DISPLAY, or set QB_HEADLESS=1 to run without one"
    exit 2
  fi
  if ! { [ -n "${WAYLAND_DISPLAY:-}" ] && wayland_display_running "$WAYLAND_DISPLAY"; } &&
    ! { [ -n "${DISPLAY:-}" ] && x_display_running "$DISPLAY"; }; then
    if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then
      what="the displays \"$WAYLAND_DISPLAY\" and \"$DISPLAY\" that WAYLAND_DISPLAY and DISPLAY name"
    elif [ -n "${DISPLAY:-}" ]; then
      what="the display \"$DISPLAY\" that DISPLAY names"
    else
      what="the display \"$WAYLAND_DISPLAY\" that WAYLAND_DISPLAY names"
    fi
    say "quillborn4-player: cannot open a display ($what: none is running);\
 name a running display in DISPLAY or WAYLAND_DISPLAY, or set QB_HEADLESS=1 to run without one"
    exit 2
  fi
fi

# The first run builds the player from nothing, which takes minutes with little to show for it:
# say so before it starts, with the time it should take here.
player="$root/build/release/src/app/quillborn4-player"
if [ ! -x "$player" ]; then
  cores="$(nproc 2>/dev/null || echo 1)"
  say "scripts/run.sh: first run: building the player, about $(first_build_minutes "$cores") minutes\
 with $cores cores, after installing the packages that are missing (later runs start in seconds)"
fi

cd "$root"
bash scripts/deps.sh
# Warnings are errors in the shipped build, as in the test command's build of the same folder: one
# configuration, so that neither command rebuilds what the other built.
export QB_WERROR=ON
bash scripts/build.sh release quillborn4-player write-sample-game vox
if [ "$game" = "$sample" ] && [ ! -e "$sample/data/System.dat" ]; then
  "$root/build/release/tools/write-sample-game" "$sample"
  if [ "$#" -ge 2 ]; then
    stage_exists "$stage_base" "$2" || refuse "no such stage file: $2"
  fi
fi
cd "$game"
# "--" ends the player's options, so that a stage file's name may start with '-'.
exec "$player" -- "${stage[@]}"
