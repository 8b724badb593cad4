# SPDX-License-Identifier: GPL-3.0-or-later
# The tree's own includes against the link graph, and the check itself on
# small trees that break the layering in each way it knows.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME capas
         COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-includes
                 --graph ${PROJECT_BINARY_DIR}/capas.txt ${PROJECT_SOURCE_DIR})
add_test(NAME tst_check_includes
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/tst_check_includes.py
                 ${PROJECT_SOURCE_DIR}/scripts/check-includes)
