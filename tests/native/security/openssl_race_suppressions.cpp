// Linked into the plugin test program, whose updater checks over HTTPS from a detached worker
// thread. OpenSSL frees its locks as the program exits; the worker that last held one has finished
// by then, but a detached thread is never joined, so ThreadSanitizer sees no order between the two
// and reports the freeing as a race.
extern "C" const char* __tsan_default_suppressions() { return "race:CRYPTO_THREAD_lock_free\n"; }
