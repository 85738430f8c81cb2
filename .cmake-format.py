# cmake-format settings for the project's CMake files, checked by
# scripts/checks/lint.sh: the width and indent of the C++ sources.
with section("format"):
    line_width = 100
    tab_size = 4
    dangle_parens = False
    max_subgroups_hwrap = 3
    max_pargs_hwrap = 8

with section("markup"):
    enable_markup = False
