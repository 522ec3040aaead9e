# Libraries of the substitute platform, from Debian's -dev packages.
find_package(Boost REQUIRED)  # Boost.Geometry's R-tree (headers only)
find_package(Freetype REQUIRED)
find_package(Fontconfig REQUIRED)
target_link_libraries(vistrelsim PUBLIC Boost::boost Freetype::Freetype Fontconfig::Fontconfig)
# dxflib reads the drawings (sim/dxf/dxf_records.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(DXFLIB REQUIRED IMPORTED_TARGET dxflib)
target_link_libraries(vistrelsim PRIVATE PkgConfig::DXFLIB)
target_compile_definitions(vistrelsim PUBLIC VISTREL_WITH_DXF=1)
# The DXF reader checks a file's structure while dxflib reads it.
find_package(Threads REQUIRED)
target_link_libraries(vistrelsim PRIVATE Threads::Threads)
