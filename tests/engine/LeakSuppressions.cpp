// Leaks of libraries that LeakSanitizer should not blame on us: SDL_image's SVG reader keeps
// 16 bytes when it gives up on a malformed file (the malformed-picture test feeds it one).
// The system libraries have no frame pointers, so only the slow unwinder sees that far up.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:IMG_LoadSizedSVG_RW\n";
}
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
