#!/bin/bash
# Installs a build into a scratch prefix and uses it as a user would: the
# filter and its man page, a C program built with pkg-config, and a CMake
# project that finds the package and links zemrak::zemrak.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

test -f "$prefix/share/man/man1/zemrak-unfold.1"
test -f "$prefix/include/zemrak.h"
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

mkdir "$work/consumer"
cp "$work/use.c" "$work/consumer/use.c"
cat >"$work/consumer/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(consumer C)
find_package(zemrak 2 REQUIRED)
add_executable(use use.c)
target_link_libraries(use PRIVATE zemrak::zemrak)
CMAKE
cmake -S "$work/consumer" -B "$work/consumer/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer/build" >/dev/null
test "$("$work/consumer/build/use")" = "2.1 4"
echo "installed package works"
