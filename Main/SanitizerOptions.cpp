// In a sanitizer build the program's crash reports still come from the
// support library's crash filter.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "allow_user_segv_handler=1"; }
#endif
