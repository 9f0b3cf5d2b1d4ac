# Sourced by scripts/sanitize and scripts/fuzz: the one build tree they share, with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer on everything and the fuzz targets beside the
# tests. Optimised lightly (-O1) and without debug info, so that it builds about as fast as the
# release tree; reports still name functions, files and lines through the symbol tables.
sanitizer_tree() {
  local root=$1 tree=$2
  if [ ! -f "$tree/build.ninja" ]; then
    cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
      -DPF_SANITIZE=ON -DPF_FUZZ=ON -DPF_BENCH=OFF >/dev/null
  fi
}
