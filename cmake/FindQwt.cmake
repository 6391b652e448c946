# Qwt 6.1 for Qt 5 as Debian ships it (libqwt-qt5-dev); no config file is installed.
find_path(QWT_INCLUDE_DIR qwt_plot.h PATHS /usr/include/qwt /usr/local/include/qwt)
find_library(QWT_LIBRARY NAMES qwt-qt5 qwt)
if(QWT_INCLUDE_DIR AND QWT_LIBRARY AND NOT TARGET Kes::Qwt)
    add_library(Kes::Qwt UNKNOWN IMPORTED)
    set_target_properties(Kes::Qwt PROPERTIES
        IMPORTED_LOCATION ${QWT_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${QWT_INCLUDE_DIR}
        INTERFACE_LINK_LIBRARIES "Qt5::Widgets;Qt5::Svg;Qt5::OpenGL;Qt5::Concurrent;Qt5::PrintSupport")
    find_package(Qt5 REQUIRED COMPONENTS Concurrent PrintSupport)
elseif(NOT QWT_LIBRARY)
    message(FATAL_ERROR "Qwt for Qt 5 not found (Debian package libqwt-qt5-dev)")
endif()
