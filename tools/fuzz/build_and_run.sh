#!/bin/sh
# Builds the libFuzzer target of the RTF reader with clang and runs it.
# Not part of the normal build or the test run.
#   tools/fuzz/build_and_run.sh [seconds]      (default 180)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${FUZZ_OUT:-$root/build-fuzz}
seconds=${1:-180}
mkdir -p "$out/corpus"
cp "$root"/tests/fixtures/rtf/*.rtf "$out/corpus/"

sources="$root/src/platform/RtfReader.cpp $root/src/platform/RtfTokenizer.cpp
         $root/src/platform/RtfCodePage.cpp $root/src/platform/RtfWriter.cpp
         $root/src/platform/RtfPlainText.cpp $root/src/platform/Windows1252.cpp
         $root/src/platform/RtfPicture.cpp $root/src/platform/RtfKeptPart.cpp
         $root/src/platform/RtfTableGrid.cpp $root/src/platform/RtfKeptPartView.cpp"
/usr/lib/qt6/libexec/moc $(pkg-config --cflags-only-I Qt6Gui) "$root/src/platform/RtfKeptPartView.h" \
    -o "$out/moc_RtfKeptPartView.cpp"
# shellcheck disable=SC2086
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined \
    -I"$root/src" $(pkg-config --cflags Qt6Gui) \
    "$here/rtf_reader_fuzzer.cpp" $sources "$out/moc_RtfKeptPartView.cpp" \
    $(pkg-config --libs Qt6Gui) -o "$out/rtf_reader_fuzzer"

QT_QPA_PLATFORM=offscreen "$out/rtf_reader_fuzzer" -max_total_time="$seconds" -max_len=16384 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$out/" -dict="$here/rtf.dict" "$out/corpus"
