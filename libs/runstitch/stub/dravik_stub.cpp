// The library before its run engines can be built (see CMakeLists.txt).
