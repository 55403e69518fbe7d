#!/bin/sh
# Scores zemrak-unfold's reading rules on one labelled set and fails below
# the thresholds. Usage: score_reading.sh PYTHON CORPUS_DIR SET PROGRAM
# Exit 77 (skipped) when the corpus is not there.
python=$1 corpus=$2 set=$3 program=$4
# The least F1, and the most hard breaks joined, per thousand hard breaks:
# just under what the rules reach on each set.
case $set in
labelled) min_f1=0.976 max_hard_per_mille=3.0 ;;
labelled-b) min_f1=0.952 max_hard_per_mille=2.7 ;;
*) min_f1=0.845 max_hard_per_mille=7 ;;
esac
if [ ! -f "$corpus/score.py" ] || [ ! -d "$corpus/$set" ]; then
    echo "skipped: no labelled mail at $corpus/$set (set ZEMRAK_LABELLED_CORPUS)"
    exit 77
fi
out=$("$python" "$corpus/score.py" --dir "$corpus/$set" --joiner @J@ -- \
    "$program" --encoding=cp932 --joiner=@J@) || exit 1
echo "$out" | sed -n '1,18p'
echo "$out" | awk -v min_f1="$min_f1" -v max_pm="$max_hard_per_mille" '
    $1 == "TOTAL" { breaks = $2; soft = $3; f1 = $7; hard = $8 }
    END {
        per_mille = 1000 * hard / (breaks - soft)
        printf "F1 %s (at least %s), hard breaks joined %.2f per mille (at most %s)\n",
            f1, min_f1, per_mille, max_pm
        exit !(f1 >= min_f1 && per_mille <= max_pm)
    }'
