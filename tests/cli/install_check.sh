#!/bin/bash
# Installs a build into a scratch prefix and uses it as a user would: the
# filter and its man page, C programs built with pkg-config (zemrak,
# zemrak-text), and a C project that finds the CMake package and links
# zemrak::zemrak and zemrak::zemrak_text. The text library's program
# (join_stdin.c) must join the folded prose as the filter does.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

test -f "$prefix/share/man/man1/zemrak-unfold.1"
test -f "$prefix/include/zemrak.h"
test -f "$prefix/include/zemrak_text.h"
joined=$(printf 'abc\n' | "$prefix/bin/zemrak-unfold")
test "$joined" = abc

cat >"$work/use.c" <<'C'
#include <stdio.h>
#include <zemrak.h>
int main(void) {
    int32_t major = 0, minor = 0;
    zemrak_getversion0(&major, &minor, 0, 0);
    Unfolder *u = zemrak_open();
    int32_t count = zemrak_end_config(u);
    zemrak_close(u);
    printf("%d.%d %d\n", major, minor, count);
    return 0;
}
C
pc_dir=$(dirname "$(find "$prefix" -name zemrak.pc)")
lib_dir=$(PKG_CONFIG_PATH=$pc_dir pkg-config --variable=libdir zemrak)
cc "$work/use.c" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs zemrak) \
    -Wl,-rpath,"$lib_dir" -o "$work/use-pc"
test "$("$work/use-pc")" = "2.1 4"

# joins PROGRAM: the program joins the folded prose as expected.
joins() {
    "$1" <"$here/data/prose.utf8.txt" | cmp - "$here/data/prose.joined.txt"
}
cc "$here/join_stdin.c" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs zemrak-text) \
    -Wl,-rpath,"$lib_dir" -o "$work/join-pc"
joins "$work/join-pc"

mkdir "$work/consumer"
cp "$work/use.c" "$here/join_stdin.c" "$work/consumer/"
cat >"$work/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(consumer C)
find_package(zemrak 2 REQUIRED)
add_executable(use use.c)
target_link_libraries(use PRIVATE zemrak::zemrak)
add_executable(join_stdin join_stdin.c)
target_link_libraries(join_stdin PRIVATE zemrak::zemrak_text)
CMAKE
cmake -S "$work/consumer" -B "$work/consumer/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer/build" >/dev/null
test "$("$work/consumer/build/use")" = "2.1 4"
joins "$work/consumer/build/join_stdin"
echo "installed package works"
