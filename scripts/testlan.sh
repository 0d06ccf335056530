#!/usr/bin/env bash
# The private test LAN: a network namespace of its own whose only link is a veth pair. Its own
# System V IPC namespace as well: the suite uses none, so a stray segment of a test stays inside. The daemon side (10.77.0.1 on kivd0) is where the command runs; the
# lights side (10.77.0.11 .. 10.77.0.250 on kivl0) is a second, nested namespace.
# Nothing reaches the machine's real interfaces.
#
# Usage:
#   scripts/testlan.sh COMMAND [ARGS...]            run COMMAND on the daemon side of a new test LAN
#   scripts/testlan.sh --lights COMMAND [ARGS...]   from inside a test LAN: run COMMAND on the lights side
#
# Inside, the command finds:
#   KIV_TESTLAN=1, KIV_TESTLAN_LIGHTS_PID (join the lights side with nsenter -t PID -n),
#   KIV_TESTLAN_DAEMON_IP, KIV_TESTLAN_DAEMON_IF, KIV_TESTLAN_LIGHT_FIRST, KIV_TESTLAN_LIGHT_LAST,
#   KIV_NET_INTERFACES (the adapters the daemon may use), and a private TMPDIR.
set -euo pipefail

self=$(readlink -f "$0")
subnet=10.77.0
daemon_ip=$subnet.1
first_light=11
last_light=250

if [ "${1:-}" = "--lights" ]; then
    shift
    if [ -z "${KIV_TESTLAN_LIGHTS_PID:-}" ]; then
        echo "testlan: --lights works only inside a test LAN" >&2
        exit 2
    fi
    exec nsenter -t "$KIV_TESTLAN_LIGHTS_PID" -n -- "$@"
fi

if [ "${1:-}" != "--inside" ]; then
    if [ $# -eq 0 ]; then
        echo "usage: $0 COMMAND [ARGS...] | --lights COMMAND [ARGS...]" >&2
        exit 2
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "testlan: creating network namespaces needs root" >&2
        exit 2
    fi
    exec unshare --net --ipc -- "$self" --inside "$@"
fi
shift

ip link set lo up
sysctl -q -w net.ipv6.conf.all.disable_ipv6=1 >/dev/null 2>&1 || true

# The temporary folder is shared by every namespace: each test LAN gets a folder of its own.
private_tmp=$(mktemp -d)

unshare --net -- sleep infinity &
lights_pid=$!
cleanup() { kill "$lights_pid" 2>/dev/null || true; rm -rf "$private_tmp"; }
trap cleanup EXIT

# The holder needs a moment to enter its namespace before the link can move there.
for _ in $(seq 1 100); do
    [ "$(readlink /proc/$lights_pid/ns/net)" != "$(readlink /proc/self/ns/net)" ] && break
    sleep 0.01
done

ip link add kivd0 type veth peer name kivl0
ip link set kivl0 netns "$lights_pid"
ip addr add "$daemon_ip/24" dev kivd0
ip link set kivd0 up
ip route add 224.0.0.0/4 dev kivd0

{
    echo "link set lo up"
    for i in $(seq $first_light $last_light); do echo "addr add $subnet.$i/24 dev kivl0"; done
    echo "link set kivl0 up"
    echo "route add 224.0.0.0/4 dev kivl0"
} | nsenter -t "$lights_pid" -n -- ip -batch -
nsenter -t "$lights_pid" -n -- sysctl -q -w net.ipv6.conf.all.disable_ipv6=1 >/dev/null 2>&1 || true

export KIV_TESTLAN=1
export KIV_TESTLAN_LIGHTS_PID=$lights_pid
export KIV_TESTLAN_DAEMON_IP=$daemon_ip
export KIV_TESTLAN_DAEMON_IF=kivd0
export KIV_TESTLAN_LIGHT_FIRST=$subnet.$first_light
export KIV_TESTLAN_LIGHT_LAST=$subnet.$last_light
export KIV_NET_INTERFACES=kivd0
export KIV_TESTLAN_SCRIPT=$self
export TMPDIR=$private_tmp

set +e
"$@"
rc=$?
set -e
exit $rc
