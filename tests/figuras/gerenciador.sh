#!/usr/bin/env bash
# Runs a command on a display as a user's desktop has one: a virtual X server of the
# size asked (800x600) on a free display, with a small window manager (openbox), so
# that windows get their title bars and borders from the manager. The command runs
# with Qt's X11 platform; its exit status is this script's. With --sem-gerenciador the
# display has no window manager: nothing frames the windows or gives them the keyboard.
# With --gerenciador=xfwm4 (or metacity, where it is installed) another manager frames
# them, each placing, maximising and restoring windows in its own way. With
# --segunda-tela the display has two screens of that size, and the manager and the
# command are on the second. The command finds the manager's name in VORN_GERENCIADOR,
# empty where there is none.
#
#   gerenciador.sh [--sem-gerenciador | --gerenciador=NOME] [--segunda-tela] 800x600 comando [argumentos...]
set -euo pipefail
gerente_nome=openbox
telas=1
while :; do
    case "$1" in
    --sem-gerenciador) gerente_nome="" ;;
    --gerenciador=*) gerente_nome="${1#--gerenciador=}" ;;
    --segunda-tela) telas=2 ;;
    *) break ;;
    esac
    shift
done
tela="$1"
shift
necessarios=(Xvfb)
case "$gerente_nome" in
"") ;;
openbox) necessarios+=(openbox) ;;
xfwm4) necessarios+=(xfwm4 dbus-run-session xprop) ;;
metacity) necessarios+=(metacity xprop) ;;
*)
    echo "gerenciador desconhecido: $gerente_nome" >&2
    exit 1
    ;;
esac
for programa in "${necessarios[@]}"; do
    if ! command -v "$programa" >/dev/null; then
        echo "$programa não está instalado (scripts/instala-dependencias o instala)" >&2
        exit 1
    fi
done

pasta="$(mktemp -d)"
xvfb=""
gerente=""
sessao=""
encerra() {
    if [ -n "$gerente" ]; then
        kill "$gerente" 2>/dev/null || true
    fi
    if [ -n "$sessao" ]; then
        # The manager's session bus ends with the manager, its child.
        [ -n "$gerente" ] || kill "$sessao" 2>/dev/null || true
        wait "$sessao" 2>/dev/null || true
    elif [ -n "$gerente" ]; then
        wait "$gerente" 2>/dev/null || true
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$pasta"
}
trap encerra EXIT

# Each program says once that it is ready, by a line into a pipe of its own; the line
# is waited for, as long as the tests wait for anything (tests/support/espera.h): three
# minutes, times VORN_ESPERA_FATOR.
limite="$(awk -v f="${VORN_ESPERA_FATOR:-1}" 'BEGIN { if (f + 0 <= 0) f = 1; printf "%d", 180 * f + 0.5 }')"
aviso() { # a pipe, open for reading and writing so that opening it never blocks
    mkfifo "$pasta/$1"
    exec {canal}<>"$pasta/$1"
}
espera() { # the first line the program writes into its pipe
    local nome="$1" linha
    if ! read -r -t "$limite" -u "$canal" linha || [ -z "$linha" ]; then
        echo "$nome não ficou pronto em $limite s" >&2
        exit 1
    fi
    exec {canal}<&-
    pronto="$linha"
}

# The server chooses a free display and writes its number once it takes clients.
aviso display
segunda=()
if [ "$telas" = 2 ]; then
    segunda=(-screen 1 "${tela}x24")
fi
Xvfb -displayfd 3 -screen 0 "${tela}x24" "${segunda[@]}" -dpi 96 -nolisten tcp 3>"$pasta/display" 2>"$pasta/xvfb.log" &
xvfb=$!
espera Xvfb
export DISPLAY=":$pronto"
if [ "$telas" = 2 ]; then
    DISPLAY="$DISPLAY.1"
fi

# The manager reads and writes its own settings in the temporary folder, and says
# when it manages the screen: openbox by a command it runs then, the others by the
# mark every manager leaves on the screen's root window, watched as it comes.
case "$gerente_nome" in
openbox)
    aviso openbox
    XDG_CONFIG_HOME="$pasta" XDG_CACHE_HOME="$pasta" \
        openbox --sm-disable --startup "sh -c 'echo pronto > $pasta/openbox'" 2>"$pasta/openbox.log" &
    gerente=$!
    espera openbox
    ;;
xfwm4 | metacity)
    coproc espia { exec xprop -root -spy 2>/dev/null; }
    if [ "$gerente_nome" = xfwm4 ]; then
        # Its settings come from a service on a session bus of its own, which ends
        # with it.
        XDG_CONFIG_HOME="$pasta" XDG_CACHE_HOME="$pasta" NO_AT_BRIDGE=1 \
            dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >"$pasta/xfwm4.log" 2>&1 &
        sessao=$!
    else
        XDG_CONFIG_HOME="$pasta" XDG_CACHE_HOME="$pasta" \
            metacity --sm-disable --compositor=none >"$pasta/metacity.log" 2>&1 &
        gerente=$!
    fi
    pronto=""
    while IFS= read -r -t "$limite" -u "${espia[0]}" linha; do
        case "$linha" in
        "_NET_SUPPORTING_WM_CHECK(WINDOW)"*)
            pronto=1
            break
            ;;
        esac
    done
    kill "$espia_PID" 2>/dev/null && wait "$espia_PID" 2>/dev/null || true
    if [ -z "$pronto" ]; then
        echo "$gerente_nome não ficou pronto em $limite s" >&2
        exit 1
    fi
    if [ -n "$sessao" ]; then
        gerente="$(pgrep -P "$sessao" -x xfwm4)"
    fi
    ;;
esac

# The X libraries the program loads on this platform only, under the sanitizers of
# the test command.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$(cd "$(dirname "$0")/../.." && pwd)/scripts/asan.supp"
fi

status=0
VORN_GERENCIADOR="$gerente_nome" QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
