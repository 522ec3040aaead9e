# Link rules of the R14 build (cmake/r14.cmake): lld-link itself, with no
# default libraries, so that what a binary imports is what the import
# libraries made from r14/imports name and nothing else.
set(VISTREL_R14_LINK "lld-link /nologo /nodefaultlib /machine:x86 /subsystem:windows,4.0 /opt:ref /debug:none")
set(CMAKE_CXX_CREATE_SHARED_LIBRARY
    "${VISTREL_R14_LINK} /dll /out:<TARGET> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")
set(CMAKE_CXX_CREATE_SHARED_MODULE ${CMAKE_CXX_CREATE_SHARED_LIBRARY})
set(CMAKE_CXX_LINK_EXECUTABLE "${VISTREL_R14_LINK} /out:<TARGET> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "")
set(CMAKE_C_STANDARD_LIBRARIES_INIT "")
