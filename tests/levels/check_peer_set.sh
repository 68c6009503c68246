#!/bin/sh
# check_peer_set.sh PROGRAM DIR: the level checker over the peer level set. Problems in
# those files are theirs (status 1 is fine); a crash, a sanitizer report or a refused
# command line is not. Exits 77 (skipped) when DIR is not there.
program=$1
dir=$2
if [ ! -d "$dir" ]; then
    echo "skipped: the peer level set is not at $dir (a clone without ../shared)"
    exit 77
fi
"$program" --check-levels "$dir"
status=$?
if [ "$status" -gt 1 ]; then
    echo "the checker did not finish over $dir (status $status)"
    exit 1
fi
exit 0
