# Link rules of the R14 build (cmake/r14.cmake): lld-link itself, with no
# default libraries, so that what a binary imports is what the import
# libraries made from r14/imports name and nothing else.
# Every binary says it runs on Windows 95 and NT 4.0 (subsystem 4.0).
set(VISTREL_R14_LINK "lld-link /nologo /nodefaultlib /machine:x86 /opt:ref /debug:none")
set(CMAKE_CXX_CREATE_SHARED_LIBRARY
    "${VISTREL_R14_LINK} /dll /subsystem:windows,4.0 /out:<TARGET> /implib:<TARGET_IMPLIB> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")
set(CMAKE_CXX_CREATE_SHARED_MODULE ${CMAKE_CXX_CREATE_SHARED_LIBRARY})
set(CMAKE_CXX_LINK_EXECUTABLE
    "${VISTREL_R14_LINK} /subsystem:console,4.0 /out:<TARGET> <LINK_FLAGS> <OBJECTS> <LINK_LIBRARIES>")
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT "")
set(CMAKE_C_STANDARD_LIBRARIES_INIT "")
# The subsystem is in the link rules above, with its version.
set(CMAKE_CXX_CREATE_CONSOLE_EXE "")
set(CMAKE_CXX_CREATE_WIN32_EXE "")
