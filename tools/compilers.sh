# The compilers a new build folder is configured with (sourced by tools/build.sh and
# tools/sanitize.sh): clang where it is installed (tools/setup.sh installs it), else g++.
# clang compiles the program in about the time g++ takes and the tests' code in less than half.
# WVT_CC and WVT_CXX choose others (WVT_CC=gcc WVT_CXX=g++).
cc=${WVT_CC:-$(command -v clang-14 || command -v clang || command -v gcc)}
cxx=${WVT_CXX:-$(command -v clang++-14 || command -v clang++ || command -v g++)}
