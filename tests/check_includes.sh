#!/usr/bin/env bash
# Fails when code outside src/platform/ includes a host library or POSIX header, or calls a glibc
# extension that the standard headers declare.
# The project's root: the argument, or the folder above this script. A root without src/ would
# leave nothing to check and pass, so it is refused.
root="${1:-$(dirname "$0")/..}"
if [ ! -d "$root/src" ]; then
  echo "$0: no src/ folder in \"$root\": name the project's root" >&2
  exit 2
fi
pattern='^\s*#\s*include\s*[<"](SDL[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*|fluidsynth[^>"]*|vorbis/[^>"]*|iconv\.h|unistd\.h|pthread\.h|dirent\.h|dlfcn\.h|fcntl\.h|signal\.h|sys/[^>"]*|png\.h|jpeglib\.h)[>"]'
hits=$(grep -rnE "$pattern" "$root/src" --include='*.cpp' --include='*.h' | grep -v "^$root/src/platform/")
if [ -n "$hits" ]; then
  echo "Host headers outside src/platform/:"
  echo "$hits"
  exit 1
fi
calls=$(grep -rnwE 'fopencookie|fmemopen|open_memstream|popen' "$root/src" --include='*.cpp' --include='*.h' | grep -v "^$root/src/platform/")
if [ -n "$calls" ]; then
  echo "Host calls outside src/platform/:"
  echo "$calls"
  exit 1
fi
echo "ok"
