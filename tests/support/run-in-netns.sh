#!/bin/sh
# Runs a test program in a network namespace of its own in which only
# loopback is up, so fixed loopback ports (the simulators' 9099 and up) are
# its alone and nothing it sends can leave the machine. Where no namespace
# can be made (not root), the program runs as it is with
# TQ_TEST_NO_NETNS=1, and the tests that need the namespace skip.
if unshare -n true 2>/dev/null; then
  exec unshare -n sh -c 'ip link set lo up && exec "$0" "$@"' "$@"
fi
echo "run-in-netns: cannot make a network namespace here; running without one" >&2
TQ_TEST_NO_NETNS=1
export TQ_TEST_NO_NETNS
exec "$@"
