// The crash tests install their own fault handler; under the address
// sanitizer it must be allowed to take the faults.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "allow_user_segv_handler=1"; }
#endif
