# KissFFT's single-precision real transform as Debian ships it (libkissfft-dev). Its CMake
# package is tried first, then pkg-config, then a plain header and library search, so a
# build also works where only one of them is installed. The result is the target Kes::KissFft.
if(NOT TARGET Kes::KissFft)
    # Without a datatype component: asking for one is a hard error where it is missing. The
    # package looks for its static flavour unless told SHARED, and Debian ships only the shared.
    find_package(kissfft CONFIG QUIET COMPONENTS SHARED)
    if(TARGET kissfft::kissfft-float)
        add_library(Kes::KissFft INTERFACE IMPORTED)
        set_target_properties(Kes::KissFft PROPERTIES
            INTERFACE_LINK_LIBRARIES kissfft::kissfft-float)
    else()
        find_package(PkgConfig QUIET)
        if(PKG_CONFIG_FOUND)
            pkg_check_modules(KISSFFT QUIET IMPORTED_TARGET kissfft-float)
        endif()
        if(KISSFFT_FOUND)
            add_library(Kes::KissFft INTERFACE IMPORTED)
            set_target_properties(Kes::KissFft PROPERTIES
                INTERFACE_LINK_LIBRARIES PkgConfig::KISSFFT)
        else()
            find_path(KISSFFT_INCLUDE_DIR kiss_fftr.h PATH_SUFFIXES kissfft)
            find_library(KISSFFT_LIBRARY NAMES kissfft-float kissfft)
            if(NOT KISSFFT_INCLUDE_DIR OR NOT KISSFFT_LIBRARY)
                message(FATAL_ERROR "KissFFT not found (Debian package libkissfft-dev)")
            endif()
            add_library(Kes::KissFft UNKNOWN IMPORTED)
            set_target_properties(Kes::KissFft PROPERTIES
                IMPORTED_LOCATION ${KISSFFT_LIBRARY}
                INTERFACE_INCLUDE_DIRECTORIES ${KISSFFT_INCLUDE_DIR}
                INTERFACE_COMPILE_DEFINITIONS "kiss_fft_scalar=float")
        endif()
    endif()
endif()
