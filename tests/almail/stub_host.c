/* A host module that only has to offer names: every plug-in function of an
 * Almail.exe built from this file is this one. */
int stub_host_function(void) {
    return 0;
}
