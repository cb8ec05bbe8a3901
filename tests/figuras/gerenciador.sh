#!/usr/bin/env bash
# Runs a command on a display as a user's desktop has one: a virtual X server of the
# size asked (800x600) on a free display, with a small window manager (openbox), so
# that windows get their title bars and borders from the manager. The command runs
# with Qt's X11 platform; its exit status is this script's.
#
#   gerenciador.sh 800x600 comando [argumentos...]
set -euo pipefail
tela="$1"
shift
for programa in Xvfb openbox; do
    if ! command -v "$programa" >/dev/null; then
        echo "$programa não está instalado (scripts/instala-dependencias o instala)" >&2
        exit 1
    fi
done

pasta="$(mktemp -d)"
xvfb=""
gerente=""
encerra() {
    [ -n "$gerente" ] && kill "$gerente" 2>/dev/null && wait "$gerente" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$pasta"
}
trap encerra EXIT

espera() { # a file that appears once the program started is ready
    local arquivo="$1" nome="$2"
    for _ in $(seq 1 200); do
        [ -s "$arquivo" ] && return 0
        sleep 0.05
    done
    echo "$nome não ficou pronto" >&2
    exit 1
}

# The server chooses a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 "${tela}x24" -dpi 96 -nolisten tcp 3>"$pasta/display" 2>"$pasta/xvfb.log" &
xvfb=$!
espera "$pasta/display" Xvfb
export DISPLAY=":$(head -n1 "$pasta/display")"

# The manager reads and writes its own settings in the temporary folder, and says
# when it manages the screen.
XDG_CONFIG_HOME="$pasta" XDG_CACHE_HOME="$pasta" \
    openbox --sm-disable --startup "sh -c 'echo pronto > $pasta/openbox'" 2>"$pasta/openbox.log" &
gerente=$!
espera "$pasta/openbox" openbox

# The X libraries the program loads on this platform only, under the sanitizers of
# the test command.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$(cd "$(dirname "$0")/../.." && pwd)/scripts/asan.supp"
fi

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
