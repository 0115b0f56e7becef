#!/usr/bin/env bash
# Checks the Debian package that build_deb.sh built: its control fields, its
# dependencies, the tree it unpacks to, and the game started from that tree
# on a private X server, once directly and once through its desktop entry:
# the main window must come up visible under its title and close on Escape
# (with exit status 0 where the game is our child).
#
# With CI=true and root, the package is also installed for real with apt-get
# (as a user would: with what it recommends), /usr/games/dorvessa and the
# installed menu entry are started the same way, and the package is removed
# again.
#
#   deb_check.sh <scratch of build_deb.sh> <debian/changelog> <cmake> <check_tree.cmake> <scratch>
set -euo pipefail

packages=$1 changelog=$2 cmake=$3 check_tree=$4 scratch=$5

readonly title='Dorvessa   BY：Mibbet'
# Libraries found by dpkg-shlibdeps, and what the program loads at run time.
readonly required_depends=(libqt6widgets6 libjpeg62-turbo fonts-arphic-uming fonts-wqy-microhei
                           qt6-translations-l10n xdg-utils)
readonly required_recommends=(qt6-wayland)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/root"

game_pid=''
window_pid=''
xvfb_pid=''
bus_pid=''
installed_for_real=0
cleanup() {
  local pid
  for pid in $game_pid $window_pid; do kill -9 "$pid" 2>/dev/null || true; done
  for pid in $bus_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  if ((installed_for_real)); then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq dorvessa >/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 1' HUP INT PIPE TERM

# --- The package and its control fields ------------------------------------
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
shopt -s nullglob
debs=("$packages"/dorvessa_"$version"_*.deb)
shopt -u nullglob
((${#debs[@]} == 1)) || fail "expected one dorvessa_${version}_*.deb in $packages, found: ${debs[*]:-none}"
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = dorvessa ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected '$version'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
[[ "$(field Maintainer)" == *@example.com\> ]] || fail "Maintainer is '$(field Maintainer)'"
[ -n "$(field Description)" ] || fail "no Description"

# Package names only: split at ',' and '|', drop version constraints.
names() { tr ',|' '\n\n' <<<"$1" | sed -E 's/\(.*\)//; s/[[:space:]]//g; /^$/d'; }
require() {
  local what=$1 list=$2 want
  local -a present
  shift 2
  mapfile -t present < <(names "$list")
  for want in "$@"; do
    printf '%s\n' "${present[@]}" | grep -qxF "$want" || fail "$what lacks $want"
  done
}
depends=$(field Depends)
recommends=$(field Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
require Depends "$depends" "${required_depends[@]}"
require Recommends "$recommends" "${required_recommends[@]}"

# --- Unpacked into a scratch root --------------------------------------------
dpkg-deb -x "$deb" "$scratch/root"
top=$(ls -A "$scratch/root")
[ "$top" = usr ] || fail "package puts files outside /usr: $top"
"$cmake" -DROOT_DIR="$scratch/root" -DPREFIX=/usr -DDEBIAN_PACKAGE=ON -P "$check_tree" ||
  fail "unpacked tree is incomplete"
entry=$scratch/root/usr/share/applications/io.example.dorvessa.desktop
wm_class_wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")

# --- A private X server and session bus ---------------------------------------
# Every wait below polls for a state (a display number written, a window
# shown, a process ended) and gives up only at a ceiling against a hang,
# generous for a loaded machine.
readonly ceiling=60 # seconds
polls=$((ceiling * 10)) # at 0.1 s

# -noreset: otherwise the server resets whenever its last client (an xdotool
# poll) disconnects, and a game starting during the reset finds no display.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq "$polls"); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
  sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not report a display within $ceiling s"
export DISPLAY=":$(head -n1 "$scratch/display")"
# Nothing of the runner's desktop session: the game gets this display, and a
# HOME, runtime directory and D-Bus session bus of its own.
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER XAUTHORITY \
  XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
bus_pid=''
dbus-daemon --session --nofork --print-address=4 4>"$scratch/bus" 2>"$scratch/bus.log" &
bus_pid=$!
for _ in $(seq "$polls"); do
  [ -s "$scratch/bus" ] && break
  kill -0 "$bus_pid" 2>/dev/null || { cat "$scratch/bus.log" >&2; fail "dbus-daemon did not start"; }
  sleep 0.1
done
[ -s "$scratch/bus" ] || fail "dbus-daemon did not report its address within $ceiling s"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$scratch/bus")

# True while the process runs (a zombie waiting for its parent has ended).
running() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$state" != Z ]
}

# Waits for the game's one visible window, checks its title, the window class
# the desktop entry names and the program behind it, presses Escape and waits
# for the process to end. Sets window_pid to the process that owns the window.
close_with_escape() {
  local what=$1 program=$2 log=$3 launcher_pid=${4:-}
  local ids=''
  for _ in $(seq "$polls"); do
    if [ -n "$launcher_pid" ] && ! running "$launcher_pid"; then
      cat "$log" >&2
      fail "$what exited before showing a window"
    fi
    ids=$(xdotool search --onlyvisible --name 'Dorvessa' 2>/dev/null || true)
    [ -n "$ids" ] && break
    sleep 0.1
  done
  [ -n "$ids" ] || { cat "$log" >&2; fail "no visible window from $what within $ceiling s"; }
  (($(wc -l <<<"$ids") == 1)) || fail "more than one visible window: $ids"
  local id=$ids name wm_class
  name=$(xdotool getwindowname "$id")
  [ "$name" = "$title" ] || fail "window title is '$name', expected '$title'"
  wm_class=$(xprop -id "$id" WM_CLASS)
  [[ "$wm_class" == *", \"$wm_class_wanted\"" ]] ||
    fail "window class is $wm_class; the desktop entry expects '$wm_class_wanted'"
  window_pid=$(xdotool getwindowpid "$id")
  local exe
  exe=$(readlink -f "/proc/$window_pid/exe")
  [ "$exe" = "$(readlink -f "$program")" ] || fail "the window belongs to $exe, not $program"
  echo "$what: window $id '$name', $wm_class, process $window_pid ($exe)"

  # Focus it (there is no window manager) and press Escape. A window just
  # mapped may not have taken the focus in the toolkit yet, and the key is
  # then lost: while the process runs, focus and press again every 5 s (a
  # retry of the same harmless request, not a wait), until the ceiling.
  local tries=0 polled
  for ((polled = 0; polled < polls; polled++)); do
    running "$window_pid" || break
    if ((polled % 50 == 0)); then
      xdotool windowfocus --sync "$id" 2>/dev/null || true
      xdotool key Escape 2>/dev/null || true
      tries=$((tries + 1))
    fi
    sleep 0.1
  done
  ! running "$window_pid" || fail "$what still running $ceiling s after the first Escape"
  echo "$what closed on Escape (after $tries key press(es))"
}

# Runs the program as a child of this script, so its exit status is known.
run_game() {
  local program=$1 log=$2
  env -u QT_QPA_PLATFORM -u QT_QPA_FONTDIR LC_ALL=C.UTF-8 "$program" >"$log" 2>&1 &
  game_pid=$!
  close_with_escape "$program" "$program" "$log" "$game_pid"
  [ "$window_pid" = "$game_pid" ] || fail "the window belongs to process $window_pid, not $game_pid"
  local status=0
  wait "$game_pid" || status=$?
  game_pid=''
  ((status == 0)) || { cat "$log" >&2; fail "$program exited with status $status"; }
  echo "$program exit status 0"
}

# Starts the game the way a desktop menu does: GLib reads the entry and runs
# its Exec line. The window must belong to the expected program.
run_from_entry() {
  local entry=$1 program=$2 log=$3
  env -u QT_QPA_PLATFORM -u QT_QPA_FONTDIR LC_ALL=C.UTF-8 \
    gio launch "$entry" >"$log" 2>&1 || { cat "$log" >&2; fail "gio launch $entry failed"; }
  close_with_escape "menu entry $(basename "$entry")" "$program" "$log"
}

run_game "$scratch/root/usr/games/dorvessa" "$scratch/game.log"
# The entry starts /usr/games/dorvessa; its copy for the unpacked tree starts
# the program there (the copy keeps the entry's name: GLib takes the
# application id from it).
mkdir -p "$scratch/entry"
sed "s|^Exec=/usr/|Exec=$scratch/root/usr/|" "$entry" >"$scratch/entry/$(basename "$entry")"
grep -qxF "Exec=$scratch/root/usr/games/dorvessa" "$scratch/entry/$(basename "$entry")" ||
  fail "the entry's Exec line is not /usr/games/dorvessa"
run_from_entry "$scratch/entry/$(basename "$entry")" "$scratch/root/usr/games/dorvessa" "$scratch/entry.log"

# --- Installed for real (CI only) -------------------------------------------
if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  installed_for_real=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$(realpath "$deb")" >"$scratch/apt.log" 2>&1 ||
    { cat "$scratch/apt.log" >&2; fail "apt-get install of the package failed"; }
  [ -x /usr/games/dorvessa ] || fail "/usr/games/dorvessa missing after apt-get install"
  run_game /usr/games/dorvessa "$scratch/game-installed.log"
  run_from_entry /usr/share/applications/io.example.dorvessa.desktop /usr/games/dorvessa \
    "$scratch/entry-installed.log"
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq dorvessa >"$scratch/apt-remove.log" 2>&1 ||
    { cat "$scratch/apt-remove.log" >&2; fail "apt-get remove failed"; }
  installed_for_real=0
  [ ! -e /usr/games/dorvessa ] || fail "/usr/games/dorvessa left behind after apt-get remove"
fi
echo "package checks passed"
