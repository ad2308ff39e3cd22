# The optimised build, in one place: scripts/run builds it, and scripts/test's sanitizer build is
# the same plus -g1 and the sanitizers, so CI compiles with the flags users run (-O3 brings out
# warnings of its own, and the build turns warnings into errors).

# configure_release FOLDER [cmake options...]: CMake's Release, -O3 -DNDEBUG.
configure_release() {
    local folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}
