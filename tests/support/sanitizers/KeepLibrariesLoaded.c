/* Preloaded into the tests of the sanitizer build only. The GL driver is unloaded at exit, and
   what it still held then shows as leaks of no known library, which could not be told from
   ours. Kept loaded, a library's memory stays reachable from its own globals, as it is in any
   run that ends without unloading it. */
int dlclose(void *handle) {
    (void)handle;
    return 0;
}
