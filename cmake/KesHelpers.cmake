# kes_add_module(<name> [LIBS ...])
# One library per module folder (static, or shared with KES_SHARED_LIBS), made of every source in the folder (not sub-folders
# that have their own CMakeLists.txt). The folder's parent is on the include path, so
# headers are included as "devmodel/constants.h".
function(kes_add_module name)
    cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    foreach(ex ${ARG_EXCLUDE})
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
    add_library(${name} ${KES_LIB_KIND} ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# kes_add_test(<name> SOURCES ... LIBS ...)
# A Qt Test executable registered with CTest, run headless with a private HOME
# (the fixture in tests/support makes one per test as well).
function(kes_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt5::Test kes_testsupport ${ARG_LIBS})
    # A test's classes live in its one source, which includes "<name>.moc": moc runs on that
    # source alone, without the two automatic steps (a scan and an empty compile) per program.
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    foreach(source ${ARG_SOURCES})
        get_filename_component(base ${source} NAME_WE)
        get_filename_component(source_path ${source} ABSOLUTE)
        set(moc_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc/${base}.moc)
        qt5_generate_moc(${source_path} ${moc_file} TARGET ${name})
        set_source_files_properties(${source_path} PROPERTIES OBJECT_DEPENDS ${moc_file})
    endforeach()
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${name}_moc)

    add_test(NAME ${name} COMMAND ${name})
    # A ceiling for a loaded sanitizer run on two cores, where a file that builds a main window
    # per case needs several times its usual minute or two; a passing test ends long before.
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 1200)
    endif()
    # CTest's ceiling is the one that counts. Qt Test's own five-minute watchdog is not always
    # restarted between test functions (on a busy machine it counted a whole file's run), so
    # it would end a long file that is still passing.
    # Debian's Qt is not built for ThreadSanitizer; the suppressions cover only its
    # queued-argument copies, which it cannot see are handed over safely.
    set(env "QT_QPA_PLATFORM=offscreen;KES_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "QTEST_FUNCTION_TIMEOUT=3600000"
        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "TSAN_OPTIONS=ignore_noninstrumented_modules=1:halt_on_error=1:suppressions=${PROJECT_SOURCE_DIR}/tests/support/sim-tsan.supp")
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        LABELS "${ARG_LABELS}"
        ENVIRONMENT "${env}")
endfunction()

# kes_add_tests_in_folder(LIBS ...)
# Every tst_<name>.cpp in the calling folder becomes the test executable tst_<name>.
function(kes_add_tests_in_folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(file ${tests})
        get_filename_component(name ${file} NAME_WE)
        kes_add_test(${name} SOURCES ${file} LIBS ${ARG_LIBS})
    endforeach()
endfunction()
