// The executable that owns the test executables' precompiled header: it is built with
// their flags (position-independent executables), which a library's would not match.
int main() { return 0; }
