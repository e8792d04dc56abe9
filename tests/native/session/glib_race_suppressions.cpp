// Linked into every session test program that reaches the Secret Service: GLib, GIO and GObject
// (under the Secret Service client) are not built with ThreadSanitizer, so it cannot see their
// own locking and reports their internals as races.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libglib-2.0.so\n"
         "race:libgio-2.0.so\n"
         "race:libgobject-2.0.so\n"
         "race:libsecret-1.so\n";
}
