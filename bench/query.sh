#!/usr/bin/env bash
# Times one month's usage report query over a demo club of 5,000 members and 1,000,000
# check-ins, every row fetched, against the sqlite3 shell running the same query in
# SQLite's own SQL on the same files. Both run as whole processes, interleaved, and the
# medians of their wall-clock and CPU times are compared.
#
#   bench/query.sh [RUNS]        (default 21 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
build=${VITALSTEP_BUILD_DIR:-build}
cmake --build "$build" -j 2 --target clubdb query_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TARVELLO_ENGINE_CFG=$work/engine.cfg
"$build/cli/clubdb" demo "$work/club" --members 5000 --visits 1000000 --seed 1 >/dev/null
data=$work/club/Data

# The previous calendar month, as the report's "Last Month" range.
first=$(date -d "$(date +%Y-%m-01) -1 month" +%Y-%m-%d)
last=$(date -d "$(date +%Y-%m-01) -1 day" +%Y-%m-%d)
day0=$(date -u -d 1899-12-30 +%s)
from_days=$(( ($(date -u -d "$first" +%s) - day0) / 86400 ))
to_days=$(( ($(date -u -d "$last" +%s) - day0) / 86400 ))
from=$(date -d "$first" +%m/%d/%Y)
to=$(date -d "$last" +%m/%d/%Y)

cat >"$work/native.sql" <<SQL
ATTACH 'file:$data/lead.db?mode=ro' AS lead;
SELECT l.memberno, l.blue, l.firstname, l.lastname, c.Timestamp
FROM ckusage c JOIN lead.lead l ON c.leadid = l.leadno
 AND c.Timestamp >= $from_days AND c.Timestamp <= $to_days
WHERE l.fitnessenrolled = 1
ORDER BY l.memberno;
SQL

ours() { "$build/bench/query_bench" --from "$from" --to "$to"; }
shell() { sqlite3 -readonly "$data/ckusage.db" <"$work/native.sql"; }

our_rows=$(ours | awk '{print $2}')
shell_rows=$(shell | wc -l)
if [ "$our_rows" != "$shell_rows" ]; then
  echo "row counts differ: query $our_rows, sqlite3 shell $shell_rows" >&2
  exit 1
fi

# One timed run: prints "wall cpu" in milliseconds.
timed() {
  local TIMEFORMAT='%3R %3U %3S'
  { time "$@" >/dev/null; } 2>&1 | awk '{printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000}'
}
ours >/dev/null; shell >/dev/null # warm the file cache
: >"$work/ours.txt"; : >"$work/shell.txt"
for _ in $(seq "$runs"); do
  timed ours >>"$work/ours.txt"
  timed shell >>"$work/shell.txt"
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
our_wall=$(cut -d' ' -f1 "$work/ours.txt" | median)
our_cpu=$(cut -d' ' -f2 "$work/ours.txt" | median)
shell_wall=$(cut -d' ' -f1 "$work/shell.txt" | median)
shell_cpu=$(cut -d' ' -f2 "$work/shell.txt" | median)

echo "Report query for $from-$to over 5,000 members and 1,000,000 check-ins: $our_rows rows"
echo "median of $runs runs (whole process)   wall ms   cpu ms"
printf '%-38s %7s %8s\n' "TQuery (local SQL, translated)" "$our_wall" "$our_cpu"
printf '%-38s %7s %8s\n' "sqlite3 shell (native SQL)" "$shell_wall" "$shell_cpu"
awk -v a="$our_wall" -v b="$shell_wall" -v c="$our_cpu" -v d="$shell_cpu" \
  'BEGIN { printf "%-38s %7.2f %8.2f\n", "ratio", a / (b ? b : 1), c / (d ? d : 1) }'
